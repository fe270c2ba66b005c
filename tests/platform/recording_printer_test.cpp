// The recording printers: every page kept as a picture and as its drawing
// operations, at the set-up's size and resolution.
#include "platform/testing/recording_printer.h"
#include "two_page_printout.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

using namespace platform;
using platform::testing::PrintedOp;
using platform::testing::RecordedPage;
using platform::testing::RecordingPrinters;

namespace {

PrintSetup smallSetup() {
    PrintSetup setup;
    setup.resolutionDpi = 72;
    return setup;
}

// Whether some pixel of the area is far from white.
bool inkIn(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) return true;
        }
    }
    return false;
}

}  // namespace

TEST(RecordingPrinters, KeepsEveryPageWithItsTextsLinesAndPictures) {
    RecordingPrinters printers;
    auto job = printers.startJob(smallSetup(), QStringLiteral("Listing"));
    printing_test::printTwoPages(*job);

    EXPECT_EQ(job->pageCount(), 2);
    ASSERT_EQ(printers.jobs().size(), 1u);
    const auto& recorded = printers.jobs().front();
    EXPECT_EQ(recorded.name, "Listing");
    EXPECT_TRUE(recorded.finished);
    EXPECT_FALSE(recorded.cancelled);
    ASSERT_EQ(recorded.pages.size(), 2u);

    const RecordedPage& first = recorded.pages[0];
    EXPECT_EQ(first.texts(), QStringList{printing_test::kHeading});
    const PrintedOp* heading = first.findText(printing_test::kHeading);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font.family(), printing_test::headingFont().family());
    EXPECT_EQ(heading->font.pointSize(), 14);
    // The position is the start of the baseline: the top-left corner the
    // printout asked for, one ascent down.
    const QFontMetrics metrics(heading->font, &first.image);
    EXPECT_EQ(heading->position.toPoint(),
              printing_test::headingTopLeft() + QPoint(0, metrics.ascent()));
    const auto lines = first.opsOf(PrintedOp::Kind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].line.toLine(), QLine(0, 100, first.image.width() - 1, 100));

    // The picture holds what was drawn: ink where the text and the rule are,
    // white elsewhere.
    const QRect textArea(printing_test::headingTopLeft(),
                         QSize(metrics.horizontalAdvance(printing_test::kHeading), metrics.height()));
    EXPECT_TRUE(inkIn(first.image, textArea));
    EXPECT_TRUE(inkIn(first.image, QRect(0, 100, first.image.width(), 1)));
    EXPECT_FALSE(inkIn(first.image, QRect(0, 200, first.image.width(), 100)));

    const RecordedPage& second = recorded.pages[1];
    EXPECT_EQ(second.texts(), QStringList{printing_test::kClosing});
    const auto pictures = second.opsOf(PrintedOp::Kind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect, QRectF(10, 20, 48, 36));
    EXPECT_EQ(pictures[0].picture, printing_test::thumbnail());
    EXPECT_EQ(QColor(second.image.pixel(30, 40)), QColor(200, 0, 0));
}

TEST(RecordingPrinters, PagesHaveThePrintableSizeOfTheSetUp) {
    struct Case {
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        QMarginsF marginsMm;
        int dpi;
        QSize pixels;
    };
    for (const Case& c : {
             // A4 is 210 x 297 mm; at 72 dpi a millimetre is 72 / 25.4 pixels.
             Case{QPageSize::A4, QPageLayout::Portrait, {0, 0, 0, 0}, 72, {595, 842}},
             Case{QPageSize::A4, QPageLayout::Landscape, {0, 0, 0, 0}, 72, {842, 595}},
             Case{QPageSize::A4, QPageLayout::Portrait, {25.4, 25.4, 25.4, 25.4}, 72, {451, 698}},
             Case{QPageSize::Letter, QPageLayout::Portrait, {0, 0, 0, 0}, 100, {850, 1100}},
         }) {
        PrintSetup setup;
        setup.pageSize = QPageSize(c.size);
        setup.orientation = c.orientation;
        setup.marginsMm = c.marginsMm;
        setup.resolutionDpi = c.dpi;
        RecordingPrinters printers;
        auto job = printers.startJob(setup, QStringLiteral("size"));
        EXPECT_EQ(job->pageSizePixels(), c.pixels) << setup.pageSize.name().toStdString();
        EXPECT_EQ(job->resolutionDpi(), c.dpi);
        EXPECT_EQ(job->painter().device()->width(), c.pixels.width());
        job->finish();
        EXPECT_EQ(printers.jobs().front().pages.front().image.size(), c.pixels);
    }
}

TEST(RecordingPrinters, EveryPageStartsWithAFreshPainter) {
    RecordingPrinters printers;
    auto job = printers.startJob(smallSetup(), QStringLiteral("state"));
    QFont big = job->painter().font();
    const QFont initial = big;
    big.setPointSize(40);
    job->painter().setFont(big);
    job->painter().translate(100, 100);
    job->newPage();
    EXPECT_EQ(job->painter().font(), initial);
    EXPECT_TRUE(job->painter().transform().isIdentity());
    job->painter().drawText(5, 50, QStringLiteral("x"));
    job->finish();
    const auto& text = printers.jobs().front().pages[1].ops.front();
    EXPECT_EQ(text.position, QPointF(5, 50));
}

TEST(RecordingPrinters, AJobAbandonedOrCancelledIsNotFinished) {
    RecordingPrinters printers;
    {
        auto job = printers.startJob(smallSetup(), QStringLiteral("thrown"));
        job->painter().drawText(5, 50, QStringLiteral("x"));
    }
    auto cancelled = printers.startJob(smallSetup(), QStringLiteral("cancelled"));
    cancelled->cancel();
    EXPECT_TRUE(cancelled->isCancelled());
    cancelled->newPage();
    cancelled->finish();
    EXPECT_EQ(cancelled->pageCount(), 1);

    ASSERT_EQ(printers.jobs().size(), 2u);
    for (const auto& job : printers.jobs()) {
        EXPECT_TRUE(job.cancelled) << job.name.toStdString();
        EXPECT_FALSE(job.finished) << job.name.toStdString();
    }
}

TEST(RecordingPrinters, AFailingPrinterRaisesOnce) {
    RecordingPrinters printers;
    printers.failNextJob(QStringLiteral("The printer is out of paper."));
    try {
        printers.startJob(smallSetup(), QStringLiteral("first"));
        FAIL() << "no PrintError";
    } catch (const PrintError& e) {
        EXPECT_EQ(e.message(), "The printer is out of paper.");
    }
    EXPECT_TRUE(printers.jobs().empty());
    EXPECT_NO_THROW(printers.startJob(smallSetup(), QStringLiteral("second"))->finish());
}
