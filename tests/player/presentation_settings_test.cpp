// The player's reading of a presentation's settings lines.
#include "player/presentation_settings.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

using core::SettingsLines;
using player::PresentationSettings;

namespace {

// Settings lines 0..15, "$" unless given.
SettingsLines lines(std::initializer_list<std::pair<int, const char*>> set) {
    SettingsLines s(QStringList(16, QStringLiteral("$")));
    s.setLine(1, "800");
    s.setLine(2, "600");
    s.setLine(3, "1");
    for (const auto& [n, text] : set)
        s.setLine(n, QString::fromUtf8(text));
    return s;
}

}  // namespace

TEST(PresentationSettings, TrayTimesAreHourColonMinuteOrUnset) {
    const struct {
        const char* name;
        const char* open;
        const char* close;
        player::TrayTimes expected;
    } cases[] = {
        {"no tray", "$", "$", {false, 0, 0, 0, 0}},
        {"opens only", "7:05", "$", {true, 7, 5, 45, 65}},
        {"closes only", "$", "18:30", {true, 45, 65, 18, 30}},
        {"both", "08:00", "23:59", {true, 8, 0, 23, 59}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = player::ReadTrayTimes(lines({{14, c.open}, {15, c.close}}));
        EXPECT_EQ(t.TrayMode, c.expected.TrayMode);
        EXPECT_EQ(t.OpenHour, c.expected.OpenHour);
        EXPECT_EQ(t.OpenMinute, c.expected.OpenMinute);
        EXPECT_EQ(t.CloseHour, c.expected.CloseHour);
        EXPECT_EQ(t.CloseMinute, c.expected.CloseMinute);
    }
    for (const char* bad : {"705", "7h05", ":05", "7:", "x:1"}) {
        EXPECT_THROW(player::ReadTrayTimes(lines({{14, bad}})), platform::ConversionError) << bad;
    }
}

TEST(PresentationSettings, ANormalRunReadsSizeStartPageCursorAndArchives) {
    const PresentationSettings s = player::ReadPresentationSettings(
        lines({{3, "4"}, {4, "1"}, {6, "\\images"}, {10, "1"}}), false);
    EXPECT_EQ(s.PresentationWidth, 800);
    EXPECT_EQ(s.PresentationHeight, 600);
    EXPECT_EQ(s.StartPage, 4);
    EXPECT_TRUE(s.HideCursor);
    EXPECT_TRUE(s.UseArchives);
    EXPECT_EQ(s.ArchiveFolder, "\\images");
    EXPECT_FALSE(s.tray.TrayMode);

    // A screen saver never hides the cursor; archives only for "1".
    const PresentationSettings saver =
        player::ReadPresentationSettings(lines({{4, "oui"}, {6, "\\images"}, {10, "1"}}), true);
    EXPECT_FALSE(saver.HideCursor);
    EXPECT_FALSE(saver.UseArchives);
    EXPECT_TRUE(saver.ArchiveFolder.isEmpty());
}

TEST(PresentationSettings, APreviewReadsLines1210Only) {
    const PresentationSettings s =
        player::ReadPreviewSettings(lines({{3, "not read"}, {4, "1"}, {10, "x"}, {14, "7:05"}}));
    EXPECT_EQ(s.PresentationWidth, 800);
    EXPECT_EQ(s.PresentationHeight, 600);
    EXPECT_TRUE(s.HideCursor);
    EXPECT_FALSE(s.UseArchives);
    EXPECT_EQ(s.StartPage, -1);
    EXPECT_FALSE(s.tray.TrayMode);
}

// A size outside 1..16384, or a size line that is no number, is the
// conversion error that ends the start-up.
TEST(PresentationSettings, ASizeOutside1To16384IsAConversionError) {
    const std::pair<const char*, const char*> bad[] = {
        {"0", "480"},      {"640", "0"},    {"-640", "480"}, {"16385", "480"},
        {"640", "100000"}, {"wide", "480"}, {"640", "$"},    {"99999999999", "1"},
    };
    for (const auto& [w, h] : bad) {
        SCOPED_TRACE(std::string(w) + "x" + h);
        EXPECT_THROW(player::ReadPresentationSettings(lines({{1, w}, {2, h}}), false),
                     platform::ConversionError);
        EXPECT_THROW(player::ReadPreviewSettings(lines({{1, w}, {2, h}})),
                     platform::ConversionError);
    }
    const auto largest = player::ReadPreviewSettings(lines({{1, "16384"}, {2, "1"}}));
    EXPECT_EQ(largest.PresentationWidth, 16384);
    EXPECT_EQ(largest.PresentationHeight, 1);
}
