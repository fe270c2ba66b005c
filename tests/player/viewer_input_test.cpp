// The viewer's input without a window: the hit test and its tie-breaks, the
// hand cursor, the screen saver's pointer rule, the panorama's arithmetic,
// the keyword search, and the click handler over a real sequencer.
#include "player/viewer_input.h"
#include "player/layer_compositor.h"
#include "player_fixture.h"

#include "platform/errors.h"

#include <gtest/gtest.h>
#include <climits>

namespace {

using player::HitZones;
using player::ZoneHit;
using player::ZoneTable;

struct Rect {
    int kind, left, top, width, height, record;
};

ZoneTable tableOf(const std::vector<Rect>& rects) {
    ZoneTable t;
    for (const Rect& r : rects)
        t.store(r.kind, r.left, r.top, r.width, r.height, r.record);
    return t;
}

TEST(ViewerHitTest, EdgesCountAndTheLastZoneWithAnActionDecides) {
    struct Case {
        const char* name;
        std::vector<Rect> zones;
        bool panorama;
        int x, y;
        ZoneHit expected;
    };
    const std::vector<Case> cases = {
        {"inside", {{52, 100, 100, 50, 50, 3}}, false, 120, 120, {true, 52, 3, 0}},
        {"right bottom edge", {{52, 100, 100, 50, 50, 3}}, false, 150, 150, {true, 52, 3, 0}},
        {"left top edge", {{52, 100, 100, 50, 50, 3}}, false, 100, 100, {true, 52, 3, 0}},
        {"past the right edge", {{52, 100, 100, 50, 50, 3}}, false, 151, 150, {}},
        {"later zone wins",
         {{30, 0, 0, 100, 100, 5}, {52, 50, 50, 100, 100, 7}},
         false,
         60,
         60,
         {true, 52, 7, 0}},
        {"no action never undoes",
         {{30, 0, 0, 100, 100, 5}, {52, 50, 50, 100, 100, 0}},
         false,
         60,
         60,
         {true, 30, 5, 0}},
        {"no action alone", {{52, 0, 0, 100, 100, 0}}, false, 10, 10, {}},
        {"empty panorama zone without a panorama", {}, false, 0, 0, {}},
        {"panorama zone without a panorama", {{25, 0, 0, 640, 480, 0}}, false, 320, 100, {}},
        {"panorama right", {{25, 0, 0, 640, 480, 0}}, true, 500, 240, {true, 25, 0, 1}},
        {"panorama left", {{25, 0, 0, 640, 480, 0}}, true, 320, 240, {true, 25, 0, 0}},
        {"panorama up", {{25, 0, 0, 640, 480, 0}}, true, 500, 120, {true, 25, 0, 2}},
        {"panorama down", {{25, 0, 0, 640, 480, 0}}, true, 10, 360, {true, 25, 0, 3}},
        {"panorama over a zone",
         {{3, 0, 0, 640, 480, 9}, {25, 0, 0, 640, 480, 0}},
         true,
         1,
         240,
         {true, 25, 0, 0}},
        {"edges summed in 64 bits",
         {{52, INT_MAX - 10, 0, 100, INT_MAX, 4}},
         false,
         INT_MAX,
         INT_MAX,
         {true, 52, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZoneHit hit = HitZones(tableOf(c.zones), c.x, c.y, c.panorama);
        EXPECT_EQ(hit.hit, c.expected.hit);
        EXPECT_EQ(hit.kind, c.expected.kind);
        EXPECT_EQ(hit.record, c.expected.record);
        EXPECT_EQ(hit.direction, c.expected.direction);
    }
}

TEST(ViewerHitTest, TheHandShowsOverZonesWithARecordAndTheSetUpPanoramaOnly) {
    const ZoneTable t = tableOf({{30, 10, 10, 20, 20, 4}, {40, 100, 100, 20, 20, 0}});
    EXPECT_TRUE(player::HandZoneAt(t, 30, 30, false));
    EXPECT_FALSE(player::HandZoneAt(t, 110, 110, false));
    // The empty panorama zone at (0, 0, 0, 0): no hand without a panorama.
    EXPECT_FALSE(player::HandZoneAt(t, 0, 0, false));
    EXPECT_TRUE(player::HandZoneAt(t, 0, 0, true));
}

TEST(ViewerSaver, MovesOfFivePixelsKeepItAndSixEndIt) {
    const std::vector<std::pair<QPoint, bool>> moves = {
        {{5, 0}, false}, {{-5, 5}, false}, {{0, -5}, false}, {{-6, 0}, true}, {{0, 6}, true}};
    for (const auto& [offset, ends] : moves) {
        player::SaverMoveWatch watch;
        EXPECT_FALSE(watch.moved({200, 200}));  // the reference
        EXPECT_EQ(watch.moved(QPoint(200, 200) + offset), ends) << offset.x() << "," << offset.y();
    }
}

TEST(ViewerPanorama, PositionsWrapByModuloAndClampUpperBoundFirst) {
    struct Case {
        int x;
        qint64 step;
        int pw, width;
        bool wrap;
        int expected;
    };
    const std::vector<Case> cases = {
        {680, 64, 2000, 640, false, 744}, {1350, 64, 2000, 640, false, 1360},
        {10, -64, 2000, 640, false, 0},   {0, -64, 2000, 640, true, 1936},
        {1990, 64, 2000, 640, true, 54},  {0, -qint64(5) * 2000 - 1, 2000, 640, true, 1999},
        {0, 64, 300, 640, false, 0},      {0, -64, 0, 640, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(player::ScrolledPanoramaX(c.x, c.step, c.pw, c.width, c.wrap), c.expected)
            << c.x << " " << c.step << " " << c.wrap;
    }
    EXPECT_EQ(player::ScrolledPanoramaY(0, -48, 960, 480), 0);
    EXPECT_EQ(player::ScrolledPanoramaY(470, 48, 960, 480), 480);
}

// Every column of the picture has its own colour, so the view's columns
// name the picture's.
QImage columnPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            picture.setPixel(x, y, qRgb(x & 0xFF, (x >> 8) & 0xFF, 7));
    return picture;
}
int columnOf(const QImage& view, int x) {
    const QRgb c = view.pixel(x, 0);
    return qRed(c) | qGreen(c) << 8;
}

TEST(ViewerPanorama, AWrappedViewGoesOnWithThePicturesFirstColumns) {
    const QImage picture = columnPicture(2000, 4);
    const QImage view = player::PanoramaView(picture, 1936, 0, 640, 4, true);
    EXPECT_EQ(columnOf(view, 0), 1936);
    EXPECT_EQ(columnOf(view, 63), 1999);
    EXPECT_EQ(columnOf(view, 64), 0);
    EXPECT_EQ(columnOf(view, 639), 575);
    const QImage plain = player::PanoramaView(picture, 680, 0, 640, 4, false);
    EXPECT_EQ(columnOf(plain, 0), 680);
    EXPECT_EQ(columnOf(plain, 639), 1319);
}

TEST(ViewerKeywords, TheMatchIsExactAndAnEmptyColumnGoesToColumn1) {
    std::vector<core::TKeywordRecord> keywords(4);
    keywords[0].Keyword = "Alpha";  // record 0 is never read
    keywords[0].Page = "9";
    keywords[1].Keyword = "alpha";
    keywords[1].Page = "2";
    keywords[2].Keyword = "Alpha";
    keywords[2].Page = "3";
    keywords[2].Column = "4";
    keywords[3].Keyword = "Beta";
    keywords[3].Page = "5";
    const auto alpha = player::FindKeyword(keywords, "Alpha");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->message, player::msg::kGoToPageAndColumn);
    EXPECT_EQ(alpha->page, "3");
    EXPECT_EQ(alpha->column, "4");
    const auto lower = player::FindKeyword(keywords, "alpha");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->message, player::msg::kGoToPage);
    EXPECT_EQ(lower->page, "2");
    EXPECT_FALSE(player::FindKeyword(keywords, "ALPHA"));
    EXPECT_FALSE(player::FindKeyword(keywords, "Alpha "));
}

// The click handler over the sequencer with the logging routines.
struct ViewerClicks : ::testing::Test {
    playertest::PlayerFixture f;
    QStringList closes;

    player::ViewerInput input(player::PageSequencer& seq, bool saver = false) {
        return player::ViewerInput(seq, nullptr, f.root.fs(), saver,
                                   {[this] { closes << "close"; }, {}});
    }
    core::TElementRecord zone(int kind, int column, const QString& name, int message,
                              const QString& p1) {
        core::TElementRecord r = f.withAction(f.element(kind, column, name), message, p1, "oui");
        r.Left = 10;
        r.Top = 10;
        r.Width = 20;
        r.Height = 20;
        return r;
    }
};

TEST_F(ViewerClicks, AClickOnAZoneJumpsAndOneBesideItOrAtTheOriginIsAMiss) {
    f.writeJournal(
        1, {zone(52, 1, "zone", player::msg::kGoToColumn, "3"), f.element(4, 3, "column 3")});
    auto& seq = f.make();
    f.play(1);
    auto in = input(seq);
    in.FormMouseDown(0, 0);  // the empty panorama zone: no panorama
    in.FormMouseDown(31, 30);
    EXPECT_EQ(f.log->played, QStringList{"1:zone"});
    EXPECT_FALSE(seq.state().ActionRunning);
    EXPECT_TRUE(f.prompter.errors.isEmpty());
    in.FormMouseDown(30, 30);
    EXPECT_EQ(f.log->played, (QStringList{"1:zone", "1:column 3"}));
    EXPECT_EQ(seq.state().RunFirstColumn, 3);
}

TEST_F(ViewerClicks, AZoneInALaterColumnAnswersWhileTheFirstPlays) {
    core::TElementRecord slow = f.element(4, 1, "slow");
    slow.Pause = 60;
    f.writeJournal(1, {slow, zone(52, 2, "zone", player::msg::kGoToPage, "2")});
    f.writeJournal(2, {f.element(4, 1, "page 2")});
    auto& seq = f.make();
    f.play(1);
    ASSERT_FALSE(seq.state().PageFinished);
    input(seq).FormMouseDown(20, 20);
    EXPECT_EQ(f.log->played, (QStringList{"1:slow", "2:page 2"}));
    EXPECT_EQ(seq.state().PlayPage, 2);
}

TEST_F(ViewerClicks, ARecordBeyondTheJournalAndANonNumberRaiseTheirErrors) {
    f.writeJournal(1, {zone(52, 1, "zone", player::msg::kGoToPage, "two")});
    auto& seq = f.make();
    f.play(1);
    auto in = input(seq);
    EXPECT_THROW(in.FormMouseDown(20, 20), platform::ConversionError);
    EXPECT_FALSE(seq.state().ActionRunning);
    seq.zones().store(53, 0, 0, 5, 5, 7);  // the journal holds one record
    EXPECT_THROW(in.FormMouseDown(2, 2), platform::FileError);
    // Under the barrier: the standard error box, and the next click works.
    EXPECT_FALSE(seq.runGuarded([&] { in.FormMouseDown(2, 2); }));
    EXPECT_EQ(f.prompter.errors.size(), 1);
    EXPECT_FALSE(seq.state().ActionRunning);
}

TEST_F(ViewerClicks, EscapeEndsARunAnyKeyEndsASaverRun) {
    f.writeJournal(1, {f.element(4, 1, "a")});
    auto& seq = f.make();
    auto normal = input(seq);
    normal.FormKeyDown(65);
    EXPECT_TRUE(closes.isEmpty());
    normal.FormKeyDown(player::ViewerInput::kEscape);
    EXPECT_EQ(closes.size(), 1);
    auto saver = input(seq, true);
    saver.FormKeyDown(65);
    EXPECT_EQ(closes.size(), 2);
}

}  // namespace
