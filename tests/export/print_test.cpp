// The printouts of the Print dialog on the recording printers: listings of
// one page and of every page, the storyboard printout, at 100 dpi.
#include "../workspace/fake_context.h"
#include "../workspace/page_fixture.h"
#include "export/page_printouts.h"
#include "export/print_dialog.h"
#include "platform/application.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/scripted_prompter.h"
#include "widgets/look.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace exporting;
using namespace workspace;
using namespace workspace::testing;
using coretest::element;

namespace {

constexpr int kDpi = 100;

core::LangTable numberedLang() {
    QStringList lines;
    for (int n = 0; n < 1000; ++n) lines << QString::number(n) + ",M" + QString::number(n);
    return core::LangTable(lines);
}

struct PrintFixture : PageFixture {
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingPrinters printers{kDpi};
    platform::testing::FakeClock clock;
    platform::Services services;
    std::unique_ptr<FakeWorkspaceContext> ctx;

    PrintFixture() {
        state.MemoLang = numberedLang();
        state.ProjectFileName = "C:\\proj\\show.OVJ";
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.printers = &printers;
        services.clock = &clock;
        ctx = std::make_unique<FakeWorkspaceContext>(state, services, *model);
        writePages({{1, "Start"}, {4, "Intro"}});
        state.CurrentPage = 1;
    }
    void writeJournal(int page, const std::vector<core::TElementRecord>& records) {
        core::writeRecordFile(root.fs(), base(QString::number(page) + ".Jou"), records);
    }
    void printWith(int copies, const std::function<void(PagePrintouts&)>& run,
                   StoryboardBuilder storyboard = {}) {
        prompter.expectPrintDialog([copies](const platform::PrintSetup& s) {
            auto chosen = s;
            chosen.copies = copies;
            return std::optional(chosen);
        });
        PagePrintouts printouts(*ctx, std::move(storyboard));
        run(printouts);
    }
    QStringList lines(int job) const {
        return platform::testing::OperationLines(printers.jobs().at(job), kDpi);
    }
    // The texts of a job's lines that start at x, in order.
    QStringList textsAt(int job, int x) const {
        QStringList found;
        for (const QString& l : lines(job)) {
            if (l.startsWith(QStringLiteral("text %1 ").arg(x))) found << l;
        }
        return found;
    }
    QString failures() const { return prompter.failures().join('\n'); }
};

// The metrics of the sheets at 100 dpi: 8 and 14 points.
struct Sheet {
    int height, L8, L14, body;
};
Sheet sheetOf(const platform::testing::RecordedJob& job) {
    const int h = job.pages.at(0).image.height();
    const int l8 = LineMetrics::of(8, kDpi, h).lineHeight;
    const int l14 = LineMetrics::of(14, kDpi, h).lineHeight;
    return {h, l8, l14, 3 * l8 + 2 * l14};
}

QString textLine(int x, int y, int pt, const QString& text) {
    return QStringLiteral("text %1 %2 %3 \"%4\"").arg(x).arg(y).arg(pt).arg(text);
}

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void metrics_follow_the_font_height_and_never_divide_by_zero() {
        struct Case {
            int points, dpi, sheet, fontHeight, lines, lineHeight;
        };
        const Case cases[] = {
            {8, 300, 3200, 33, 74, 43},
            {14, 300, 3200, 58, 47, 68},
            {8, 100, 0, 11, 1, 1},
            {0, 100, 500, 1, 45, 11},
        };
        for (const Case& c : cases) {
            const auto m = LineMetrics::of(c.points, c.dpi, c.sheet);
            QCOMPARE(m.fontHeightPixels, c.fontHeight);
            QCOMPARE(m.linesPerSheet, c.lines);
            QCOMPARE(m.lineHeight, c.lineHeight);
        }
    }

    void the_fourth_column_names_effect_transition_and_action() {
        PrintFixture f;
        struct Case {
            const char* name;
            core::TElementRecord record;
            QString column4;
        };
        auto picture = [&](const QString& effect, const QString& transition) {
            auto r = element(5, 1, "\\a.jpg");
            r.Effect = effect;
            r.Transition = transition;
            return r;
        };
        auto withAction = [&](core::TElementRecord r, int action, const QString& p1,
                              const QString& p2, const QString& onClick) {
            r.Action = f.ctx->msg(action);
            r.ActionParam1 = p1;
            r.ActionParam2 = p2;
            r.OnClick = onClick;
            return r;
        };
        const Case cases[] = {
            {"no effect, no transition", picture("M200", "M220"), ""},
            {"effect and transition", picture("M201", "M225"), "M201  M225  "},
            {"a sound has neither", [&] { auto r = picture("M201", "M225"); r.Kind = 1; return r; }(), ""},
            {"no action", withAction(picture("M200", "M220"), 280, "", "", "oui"), ""},
            {"go to page and column",
             withAction(picture("M200", "M220"), 283, "4", "7", "oui"), "M417 M281 4 Intro M957"},
            {"go to page by time", withAction(picture("M200", "M220"), 281, "1", "", "non"),
             "M418 M281 1 Start"},
            {"a page that is not a number", withAction(picture("M200", "M220"), 281, "x", "", "non"),
             "M418 M281 x "},
            {"run with a file", withAction(picture("M200", "M220"), 285, "a.exe", "b.txt", "non"),
             "M418 M285 a.exe b.txt"},
            {"an action alone", withAction(picture("M200", "M220"), 290, "p", "", "non"),
             "M418 M290"},
            {"an action with one parameter", withAction(picture("M200", "M220"), 284, "f.doc", "", "oui"),
             "M417 M284 f.doc"},
        };
        for (const Case& c : cases) {
            QCOMPARE(ListingTexts(*f.ctx, c.record)[3], c.column4);
        }
        auto keywords = element(60, 2, "anything");
        const auto t = ListingTexts(*f.ctx, keywords);
        QCOMPARE(t[0], QStringLiteral("M1562 M15760"));
        QCOMPARE(t[1], QStringLiteral("M170"));
        QCOMPARE(t[2], QStringLiteral("M170"));
    }

    void steps_after_an_empty_step_are_preceded_by_message_160() {
        PrintFixture f;
        f.writeJournal(1, {element(3, 1, "\\a.jpg"), element(1, 1, "\\s.wav"),
                           element(5, 4, "\\b.jpg")});
        f.printWith(1, [](PagePrintouts& p) { p.PrintPageListing(); });
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.printers.jobs().size(), size_t(1));
        const auto& job = f.printers.jobs()[0];
        QVERIFY(job.finished);
        QCOMPARE(job.pages.size(), size_t(1));
        const Sheet s = sheetOf(job);
        const int y0 = s.body;
        QCOMPARE(f.textsAt(0, 10),
                 (QStringList{textLine(10, y0, 8, "M1561 M1573"),
                              textLine(10, y0 + s.L8, 8, "M1561 M1571"),
                              textLine(10, y0 + 3 * s.L8, 8, "M160"),
                              textLine(10, y0 + 5 * s.L8, 8, "M1564 M1575")}));
        // The heading, and the frame's bottom line after the counted empty
        // line at the end of the journal.
        const QStringList all = f.lines(0);
        QCOMPARE(all.first(), QStringLiteral("job-begin"));
        QCOMPARE(all[1], QStringLiteral("sheet"));
        QCOMPARE(all[2], textLine(0, 0, 8, "M151 C:\\proj\\show.OVJ."));
        QVERIFY(all[3].startsWith(QStringLiteral("text 0 %1 8 \"M152 ").arg(s.L8)));
        QVERIFY(all[3].endsWith("M154\""));
        QCOMPARE(all[4], textLine(1000, 3 * s.L8, 14, "M155 1  Start"));
        const int width = job.pages[0].image.width();
        QVERIFY(all.contains(QStringLiteral("line 0 %1 %2 %1").arg(3 * s.L8).arg(width - 1)));
        QVERIFY(all.contains(QStringLiteral("line 0 %1 %2 %1").arg(y0 + 7 * s.L8).arg(width - 1)));
        QCOMPARE(all.last(), QStringLiteral("job-end"));
    }

    void a_long_listing_breaks_to_a_second_sheet_with_its_heading() {
        PrintFixture f;
        std::vector<core::TElementRecord> records;
        for (int i = 0; i < 60; ++i) records.push_back(element(3, 1, "\\a.jpg"));
        f.writeJournal(1, records);
        f.printWith(1, [](PagePrintouts& p) { p.PrintPageListing(); });
        const auto& job = f.printers.jobs().at(0);
        QCOMPARE(job.pages.size(), size_t(2));
        QVERIFY(job.pages[0].texts().value(1).endsWith("M154"));
        QVERIFY(job.pages[1].texts().value(1).endsWith("M159 2."));
        // Every line of the body lies on its sheet.
        const Sheet s = sheetOf(job);
        for (const QString& l : f.textsAt(0, 10)) {
            QVERIFY2(l.section(' ', 2, 2).toInt() + s.L8 <= s.height, qPrintable(l));
        }
        QCOMPARE(f.textsAt(0, 10).size(), 60);
    }

    void two_copies_are_two_identical_jobs_and_none_is_printed_for_zero() {
        PrintFixture f;
        f.writeJournal(1, {element(3, 1, "\\a.jpg")});
        f.printWith(2, [](PagePrintouts& p) { p.PrintPageListing(); });
        QCOMPARE(f.printers.jobs().size(), size_t(2));
        QCOMPARE(f.lines(0), f.lines(1));
        f.printWith(0, [](PagePrintouts& p) { p.PrintPageListing(); });
        QCOMPARE(f.printers.jobs().size(), size_t(2));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void all_pages_print_in_page_table_order_and_the_position_is_restored() {
        PrintFixture f;
        f.writePages({{5, "Five"}, {2, "Two"}, {3, " "}, {9, "Nine"}});
        f.state.CurrentPage = 2;
        f.state.PageIndex = 2;
        f.writeJournal(5, {element(3, 1, "\\a.jpg")});
        f.printWith(2, [](PagePrintouts& p) { p.PrintAllPagesListing(); });
        QStringList headings;
        for (const auto& job : f.printers.jobs()) headings << job.pages.at(0).texts().value(2);
        QCOMPARE(headings, (QStringList{"M155 5  Five", "M155 5  Five", "M155 2  Two",
                                        "M155 2  Two", "M155 9  Nine", "M155 9  Nine"}));
        QCOMPARE(f.state.CurrentPage, 2);
        QCOMPARE(f.state.PageIndex, 2);
    }

    void without_a_page_message_60_and_no_print_dialog() {
        PrintFixture f;
        f.state.CurrentPage = 0;
        f.prompter.expectWarningBox();
        PagePrintouts(*f.ctx).PrintPageListing();
        QCOMPARE(f.prompter.texts(), QStringList{"M60"});
        QVERIFY(f.printers.jobs().empty());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void the_storyboard_prints_its_thumbnails_three_times_enlarged() {
        PrintFixture f;
        auto thumb = [](int w, int h) {
            QImage i(w, h, QImage::Format_RGB32);
            i.fill(Qt::red);
            return i;
        };
        int builtFor = 0;
        StoryboardBuilder stub = [&](WorkspaceContext&, int page) {
            builtFor = page;
            std::vector<StoryboardItem> items{
                {"a", 1, thumb(100, 75), false}, {"M160", 3, thumb(100, 20), true},
                {"b", 2, thumb(75, 100), false}};
            return items;
        };
        f.printWith(1, [](PagePrintouts& p) { p.PrintPageStoryboard(); }, stub);
        QCOMPARE(builtFor, 1);
        const Sheet s = sheetOf(f.printers.jobs().at(0));
        QStringList images;
        for (const QString& l : f.lines(0))
            if (l.startsWith("image")) images << l;
        const int y2 = s.body + 225 + 10;
        const int y3 = y2 + 60 + 10;
        QCOMPARE(images, (QStringList{QStringLiteral("image 10 %1 300 225").arg(s.body),
                                      QStringLiteral("image 10 %1 300 60").arg(y2),
                                      QStringLiteral("image 10 %1 225 300").arg(y3)}));

        // Thumbnails past the sheet's bottom start a new sheet.
        PrintFixture g;
        StoryboardBuilder tall = [&](WorkspaceContext&, int) {
            return std::vector<StoryboardItem>(6, {"a", 1, thumb(75, 100), false});
        };
        g.printWith(1, [](PagePrintouts& p) { p.PrintPageStoryboard(); }, tall);
        const auto& job = g.printers.jobs().at(0);
        QCOMPARE(job.pages.size(), size_t(2));
        QVERIFY(job.pages[1].texts().value(1).endsWith("M159 2."));
        QCOMPARE(job.pages[0].opsOf(platform::testing::PrintedOp::Kind::Picture).size() +
                     job.pages[1].opsOf(platform::testing::PrintedOp::Kind::Picture).size(),
                 size_t(6));
    }

    void the_dialog_dispatches_by_its_choices() {
        PrintFixture f;
        f.writeJournal(1, {element(3, 1, "\\a.jpg")});
        f.prompter.expectDialog("TFormPrint", [](QDialog& d) {
            auto& p = static_cast<TFormPrint&>(d);
            if (p.GroupBox2->geometry().right() >= 0) return -1;
            p.RadioButton2->setChecked(true);
            p.BitBtn1->click();
            return d.result();
        });
        f.prompter.expectPrintDialog(std::optional(platform::PrintSetup{}));
        ShowPrintDialog(*f.ctx, {});
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.printers.jobs().size(), size_t(2));  // pages 1 and 4
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    PrintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_test.moc"
