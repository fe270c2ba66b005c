// The real printers in their PDF mode, the set-up as it goes into a QPrinter
// and comes back from the dialogs, and the print dialogs answered by the
// scripted prompter.
#include "platform/prompter.h"
#include "platform/qt_printer.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "two_page_printout.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;
namespace pt = platform::testing;

namespace {

// The pages of a PDF file, as its page objects say.
int pdfPageCount(const QByteArray& pdf) {
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(page));
}

PrintSetup pdfSetup(const QString& path) {
    PrintSetup setup;
    setup.pdfFile = VPath(path);
    setup.resolutionDpi = 150;
    return setup;
}

}  // namespace

TEST(PdfPrinting, TwoPagesGoToTheFileAndTheRecordingShowsTheirText) {
    pt::TempRoot root;
    const PrintSetup setup = pdfSetup(QStringLiteral("C:\\Listing.pdf"));

    SystemPrinters printers(root.fs());
    auto job = printers.startJob(setup, QStringLiteral("Listing"));
    printing_test::printTwoPages(*job);
    EXPECT_EQ(job->pageCount(), 2);
    const QByteArray pdf = root.readFile(QStringLiteral("c/Listing.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(pdf), 2);

    // The same printout on the recording printers: same pages, same size,
    // and the heading where it was drawn.
    pt::RecordingPrinters recording;
    auto recorded = recording.startJob(setup, QStringLiteral("Listing"));
    EXPECT_EQ(recorded->pageSizePixels(), job->pageSizePixels());
    EXPECT_EQ(recorded->resolutionDpi(), job->resolutionDpi());
    printing_test::printTwoPages(*recorded);
    ASSERT_EQ(recording.jobs().front().pages.size(), 2u);
    const auto* heading = recording.jobs().front().pages[0].findText(printing_test::kHeading);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->position.x(), printing_test::headingTopLeft().x());
}

TEST(PdfPrinting, ACancelledOrAbandonedJobLeavesNoFile) {
    pt::TempRoot root;
    SystemPrinters printers(root.fs());
    {
        auto job = printers.startJob(pdfSetup(QStringLiteral("C:\\cancelled.pdf")),
                                     QStringLiteral("cancelled"));
        job->painter().drawText(10, 10, QStringLiteral("x"));
        job->cancel();
        EXPECT_TRUE(job->isCancelled());
    }
    {
        auto job = printers.startJob(pdfSetup(QStringLiteral("C:\\abandoned.pdf")),
                                     QStringLiteral("abandoned"));
        job->painter().drawText(10, 10, QStringLiteral("x"));
    }
    EXPECT_FALSE(root.fileExists(QStringLiteral("c/cancelled.pdf")));
    EXPECT_FALSE(root.fileExists(QStringLiteral("c/abandoned.pdf")));
}

TEST(PdfPrinting, AnUnreachableTargetRaisesPrintError) {
    pt::TempRoot root;
    SystemPrinters printers(root.fs());
    PrintSetup missingPrinter;
    missingPrinter.printerName = QStringLiteral("orvalis-test-no-such-printer");
    for (const PrintSetup& setup : {
             pdfSetup(QStringLiteral("C:\\no such folder\\out.pdf")),
             pdfSetup(QStringLiteral("Q:\\out.pdf")),
             missingPrinter,
         }) {
        EXPECT_THROW(printers.startJob(setup, QStringLiteral("job")), PrintError);
    }
}

TEST(PrintSetupOfAPrinter, GoesInAndComesBackWhole) {
    pt::TempRoot root;
    struct Case {
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        QMarginsF marginsMm;
        int copies;
    };
    for (const Case& c : {
             Case{QPageSize::A4, QPageLayout::Portrait, {10, 10, 10, 10}, 1},
             Case{QPageSize::Letter, QPageLayout::Landscape, {5, 7, 9, 11}, 3},
             Case{QPageSize::A5, QPageLayout::Portrait, {0, 0, 0, 0}, 2},
         }) {
        PrintSetup setup = pdfSetup(QStringLiteral("C:\\set-up.pdf"));
        setup.pageSize = QPageSize(c.size);
        setup.orientation = c.orientation;
        setup.marginsMm = c.marginsMm;
        setup.copies = c.copies;
        QPrinter printer(QPrinter::HighResolution);
        applyPrintSetup(printer, setup, root.fs());
        const PrintSetup back = printSetupOf(printer, root.fs(), setup);
        EXPECT_EQ(back.pageSize.id(), c.size);
        EXPECT_EQ(back.orientation, c.orientation);
        EXPECT_EQ(back.marginsMm, c.marginsMm);
        EXPECT_EQ(back.copies, c.copies);
        ASSERT_TRUE(back.pdfFile.has_value());
        EXPECT_TRUE(back.pdfFile->sameAs(VPath(QStringLiteral("C:\\set-up.pdf"))))
            << back.pdfFile->text().toStdString();
        EXPECT_EQ(back.pageLayout().paintRectPixels(150), setup.pageLayout().paintRectPixels(150));
    }
}

TEST(ScriptedPrintDialogs, AnswerInOrderAndRefuseWhatWasNotExpected) {
    pt::ScriptedPrompter prompter;
    PrintSetup twoCopies;
    twoCopies.copies = 2;
    prompter.expectPageSetup([](const PrintSetup& initial) {
                PrintSetup landscape = initial;
                landscape.orientation = QPageLayout::Landscape;
                return std::optional<PrintSetup>(landscape);
            })
        .expectPrintDialog(twoCopies)
        .expectPrintDialog(std::nullopt);

    PrintSetup initial;
    initial.printerName = QStringLiteral("Office");
    const auto page = prompter.choosePageSetup(initial);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->orientation, QPageLayout::Landscape);
    EXPECT_EQ(page->printerName, "Office");
    const auto printed = prompter.choosePrinter(*page);
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->copies, 2);
    EXPECT_FALSE(prompter.choosePrinter(initial).has_value());
    EXPECT_TRUE(prompter.failures().isEmpty()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.shown(),
              (QStringList{"pagesetup: A4", "print: Office", "print: Office"}));

    // A print dialog nobody expected is refused and reported.
    EXPECT_FALSE(prompter.choosePrinter(initial).has_value());
    EXPECT_EQ(prompter.failures().size(), 1);
}

namespace {

// Answers the next modal dialog the real prompter shows, from a timer that
// looks for it until it is there, so the test goes on whatever the dialog.
void answerNextModal(bool accept) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, accept] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            accept ? dialog->accept() : dialog->reject();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

}  // namespace

TEST(RealPrintDialogs, GiveBackTheSetUpTheyWereOpenedOnOrNothing) {
    pt::TempRoot root;
    RealPrompter prompter(root.fs());
    PrintSetup initial = pdfSetup(QStringLiteral("C:\\Dialog.pdf"));
    initial.pageSize = QPageSize(QPageSize::Letter);
    initial.orientation = QPageLayout::Landscape;
    initial.copies = 3;

    answerNextModal(true);
    const auto printed = prompter.choosePrinter(initial);
    ASSERT_TRUE(printed.has_value());
    EXPECT_EQ(printed->copies, 3);
    EXPECT_EQ(printed->pageSize.id(), QPageSize::Letter);
    EXPECT_EQ(printed->orientation, QPageLayout::Landscape);
    ASSERT_TRUE(printed->pdfFile.has_value());
    EXPECT_TRUE(printed->pdfFile->sameAs(VPath(QStringLiteral("C:\\Dialog.pdf"))));

    answerNextModal(true);
    const auto page = prompter.choosePageSetup(initial);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->pageSize.id(), QPageSize::Letter);
    EXPECT_EQ(page->orientation, QPageLayout::Landscape);
    EXPECT_EQ(page->marginsMm, initial.marginsMm);
    EXPECT_EQ(page->copies, 3);
    EXPECT_EQ(page->pdfFile, initial.pdfFile);

    answerNextModal(false);
    EXPECT_FALSE(prompter.choosePrinter(initial).has_value());
    answerNextModal(false);
    EXPECT_FALSE(prompter.choosePageSetup(initial).has_value());
}
