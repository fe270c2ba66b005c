#include "elements/page_replay.h"

#include "core/records.h"
#include "media/colours.h"
#include "support/media_samples.h"
#include "support/toolbox_harness.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace elements;
using core::TElementRecord;

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kGreen = 0xFF00FF00u;
constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kYellow = 0xFFFFFF00u;

// A page of 320 x 240 replayed from a journal built in the test, with solid
// BMPs on drive C:.
class PageReplay : public ::testing::Test, protected mediatest::ToolboxHarness {
protected:
    void SetUp() override {
        startToolbox();
        drives.MediaDrive = "C:";
        journal.push_back(TElementRecord{});  // record 0
    }

    // A solid picture of w x h at \pics\<name>.
    QString picture(const QString& name, int w, int h, QRgb colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        root.writeFile(QStringLiteral("c/pics/") + name, mediatest::EncodeWithQt(image, "BMP"));
        return QStringLiteral("\\pics\\") + name;
    }
    TElementRecord& add(int kind, int column, const QString& file, int x, int y, int w, int h) {
        TElementRecord r;
        r.Kind = kind;
        r.Column = column;
        r.FileName = file;
        r.Effect = lang.text(200);
        r.Transition = lang.text(220);
        r.Left = x;
        r.Top = y;
        r.Width = w;
        r.Height = h;
        r.Speed = 50;
        r.AutoDisappear = QStringLiteral("non");
        r.ToBackground = QStringLiteral("non");
        r.OnClick = QStringLiteral("non");
        r.ReverseNext = QStringLiteral("non");
        journal.push_back(r);
        return journal.back();
    }
    // Replays up to the last record added, positioned there.
    ReplayResult replayToLast() { return replayTo(int(journal.size()) - 1); }
    ReplayResult replayTo(int index) {
        ReplayParameters p;
        p.pageWidth = 320;
        p.pageHeight = 240;
        p.stopIndex = index;
        p.limitColumn = journal[std::size_t(index)].Column;
        p.limitRow = journal[std::size_t(index)].Kind;
        p.paintKeywordList = [](media::PictureTarget& c, const TElementRecord& r) {
            c.Picture.fill(media::ToQRgb(media::FromStored(r.Colour1)));
            return true;
        };
        canvas.reset(320, 240);
        return ReplayPage(journal, p, *toolbox, canvas);
    }
    QRgb at(int x, int y) const { return canvas.page.pixel(x, y); }
    int nonBlackIn(int x, int y, int w, int h) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                n += canvas.page.pixel(i, j) != kBlack;
        return n;
    }

    std::vector<TElementRecord> journal;
    ReplayCanvas canvas;
};

}  // namespace

TEST_F(PageReplay, AColumnJumpTakesAwayWhatDisappearsAndAStepToTheNextColumnDoesNot) {
    struct Case {
        bool middleColumn;
        QRgb firstStays;
    };
    for (const Case& c : {Case{true, kRed}, Case{false, kBlack}}) {
        SCOPED_TRACE(c.middleColumn);
        journal.resize(1);
        add(5, 1, picture("R.BMP", 20, 20, kRed), 0, 0, 20, 20).AutoDisappear = "oui";
        if (c.middleColumn) {
            add(6, 2, picture("G.BMP", 20, 20, kGreen), 100, 0, 20, 20);
        }
        add(7, 3, picture("B.BMP", 20, 20, kBlue), 200, 0, 20, 20);
        const auto result = replayToLast();
        ASSERT_TRUE(result.reached);
        EXPECT_EQ(at(5, 5), c.firstStays);
        EXPECT_EQ(at(105, 5), c.middleColumn ? kGreen : kBlack);
        // The positioned element is handed back, not drawn.
        EXPECT_EQ(at(205, 5), kBlack);
        ASSERT_TRUE(result.element && result.element->drawn);
        EXPECT_EQ(result.element->picture.Picture.pixel(5, 5), kBlue);
        EXPECT_EQ(result.element->left, 200);
    }
}

TEST_F(PageReplay, AMarkerRestoresWhatTheBackgroundHolds) {
    struct Case {
        const char* name;
        bool pageBackground;  // a row-3 picture under everything
        bool toBackground;    // the row-5 picture goes into the background
        QRgb underMarker;
    };
    const Case cases[] = {
        {"row 3", true, false, kYellow},
        {"inserted", false, true, kRed},
        {"neither", false, false, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.resize(1);
        if (c.pageBackground) {
            add(3, 1, picture("Y.BMP", 320, 240, kYellow), 0, 0, 320, 240);
        } else {
            add(5, 1, picture("R.BMP", 40, 40, kRed), 0, 0, 40, 40).ToBackground =
                c.toBackground ? "oui" : "non";
        }
        add(6, 1, picture("G.BMP", 20, 20, kGreen), 0, 0, 20, 20);
        add(6, 2, lang.text(122), 0, 0, 20, 20);
        add(7, 2, picture("B.BMP", 10, 10, kBlue), 300, 200, 10, 10);
        replayToLast();
        EXPECT_EQ(at(5, 5), c.underMarker);
    }
}

TEST_F(PageReplay, TheColumnOfThePositionedElementIsDrawnOnlyUpToItsRow) {
    add(9, 1, picture("B.BMP", 20, 20, kBlue), 0, 0, 20, 20);        // earlier column, higher kind
    add(4, 2, picture("G.BMP", 20, 20, kGreen), 50, 0, 20, 20);      // same column, lower kind
    add(5, 2, picture("R.BMP", 20, 20, kRed), 100, 0, 20, 20);       // positioned
    add(6, 2, picture("Y.BMP", 20, 20, kYellow), 150, 0, 20, 20);    // same column, higher kind
    const auto result = replayTo(3);
    ASSERT_TRUE(result.reached);
    EXPECT_EQ(at(5, 5), kBlue);
    EXPECT_EQ(at(55, 5), kGreen);
    EXPECT_EQ(at(155, 5), kBlack);
    EXPECT_EQ(canvas.rows.RowShownRecord[6], 0);
    EXPECT_EQ(canvas.rows.RowShownRecord[5], 3);
}

TEST_F(PageReplay, ASecondKeywordListReplacesTheFirstUnlessAJumpSeparatesThem) {
    struct Case {
        int secondColumn;
        QRgb firstStays;
    };
    for (const Case& c : {Case{2, kBlack}, Case{3, kRed}}) {
        SCOPED_TRACE(c.secondColumn);
        journal.resize(1);
        add(60, 1, QStringLiteral("Mot"), 0, 0, 40, 20).Colour1 = media::ToStored(media::kClRed);
        add(60, c.secondColumn, QStringLiteral("Mot"), 100, 0, 40, 20).Colour1 =
            media::ToStored(media::kClBlue);
        const auto result = replayToLast();
        EXPECT_EQ(at(5, 5), c.firstStays);
        ASSERT_TRUE(result.element && result.element->drawn);
        EXPECT_EQ(result.element->picture.Picture.pixel(0, 0), kBlue);
    }
}

TEST_F(PageReplay, AHotZoneIsDrawnOnlyWithoutAJumpBeforeThePositionedElement) {
    for (bool middle : {true, false}) {
        SCOPED_TRACE(middle);
        journal.resize(1);
        add(50, 1, QStringLiteral("Zone"), 0, 0, 120, 40);
        if (middle) {
            add(5, 2, picture("G.BMP", 10, 10, kGreen), 300, 0, 10, 10);
        }
        add(6, 3, picture("B.BMP", 10, 10, kBlue), 300, 200, 10, 10);
        replayToLast();
        if (middle) {
            EXPECT_GT(nonBlackIn(0, 0, 120, 40), 0);
        } else {
            EXPECT_EQ(nonBlackIn(0, 0, 120, 40), 0);
        }
        EXPECT_EQ(canvas.rows.RowShownRecord[50], 1);
    }
}

TEST_F(PageReplay, AnEarlierAnimationIsDrawnAtItsArrivalPoint) {
    auto& anim = add(26, 1, picture("A.BMP", 20, 20, kRed), 0, 0, 20, 20);
    anim.Colour1 = 1;
    anim.Text = QStringLiteral("100");
    anim.Extra = QStringLiteral("50");
    add(5, 2, picture("B.BMP", 10, 10, kBlue), 300, 200, 10, 10);
    replayToLast();
    EXPECT_EQ(at(105, 55), kRed);
    EXPECT_EQ(at(5, 5), kBlack);
    EXPECT_EQ(canvas.rows.RowLeft[26], 100);
    EXPECT_EQ(canvas.rows.RowTop[26], 50);
}

TEST_F(PageReplay, RecordsOutOfRangeArePassedOverWithoutDrawing) {
    add(70, 1, picture("R.BMP", 20, 20, kRed), 0, 0, 20, 20);
    auto& pano = add(25, 1, picture("P.BMP", 60, 40, kGreen), 50, 0, 20, 20);
    pano.Extra = QStringLiteral("abc");
    pano.ActionParam2 = QStringLiteral("40");
    add(24, 1, picture("C.BMP", 20, 20, kBlue), 100, 0, 20, 20).Colour1 = 0;
    add(5, 1, picture("H.BMP", 1, 1, kRed), 0, 0, 100000, 100000);  // too large
    add(6, 2, picture("Y.BMP", 10, 10, kYellow), 300, 200, 10, 10);
    const auto result = replayToLast();
    ASSERT_TRUE(result.reached);
    EXPECT_EQ(at(5, 5), kBlack);
    EXPECT_EQ(at(55, 5), kGreen);   // the panorama's own size stands for "abc"
    EXPECT_EQ(at(105, 5), kBlue);   // no frames read as one
}

TEST_F(PageReplay, AJournalEndingBeforeTheIndexReachesNothing) {
    add(5, 1, picture("R.BMP", 20, 20, kRed), 0, 0, 20, 20);
    ReplayParameters p;
    p.stopIndex = 5;
    p.limitColumn = 1;
    p.limitRow = 5;
    canvas.reset(320, 240);
    const auto result = ReplayPage(journal, p, *toolbox, canvas);
    EXPECT_FALSE(result.reached);
    EXPECT_FALSE(result.element);
    EXPECT_EQ(at(5, 5), kRed);
}
