#include "core/lang_table.h"
#include "core/settings_lines.h"
#include "platform/errors.h"
#include "platform/testing/temp_root.h"

#include <gtest/gtest.h>

using namespace core;
using platform::VPath;
using platform::testing::TempRoot;

TEST(LangTable, MessageIsTheTextAfterTheFirstComma) {
    const LangTable t({"0,zero", "1,a, b, c", ",starts with a comma", "no comma", "", "5,"});
    EXPECT_EQ(t.text(0), "zero");
    EXPECT_EQ(t.text(1), "a, b, c");
    EXPECT_EQ(t.text(2), "starts with a comma");
    EXPECT_EQ(t.text(3), "");
    EXPECT_EQ(t.text(4), "");
    EXPECT_EQ(t.text(5), "");
    EXPECT_EQ(t.text(6), "");
    EXPECT_EQ(t.text(-1), "");
}

TEST(LangTable, LoadsWindows1252) {
    TempRoot root;
    root.writeFile("c/lang/FRENCH.asc", "0,D\xE9j\xE0 \x9C" "uvre\r\n1,x\r\n");
    const auto t = LangTable::load(root.fs(), VPath("C:\\LANG\\french.ASC"));
    EXPECT_EQ(t.text(0), u"D\u00E9j\u00E0 \u0153uvre"_qs);
    EXPECT_THROW(LangTable::load(root.fs(), VPath("C:\\lang\\NONE.asc")), platform::FileError);
}

TEST(SettingsLines, UnsetPastTheEndAndPaddedWrites) {
    SettingsLines s({"a", "b"});
    EXPECT_EQ(s.line(1), "b");
    EXPECT_EQ(s.line(2), "$");
    EXPECT_EQ(s.line(-1), "$");
    s.setLine(5, "five");
    EXPECT_EQ(s.lines(), (QStringList{"a", "b", "$", "$", "$", "five"}));
    EXPECT_FALSE(s.isSet(3));
}

TEST(SettingsLines, SaveReloadRoundTrip) {
    TempRoot root;
    SettingsLines s({"E:\\PRES\\SHOW.OVP", "640", "480", u"\u00E9"_qs});
    s.save(root.fs(), VPath("C:\\orvalis.ini"));
    EXPECT_EQ(root.readFile("c/orvalis.ini"), QByteArray("E:\\PRES\\SHOW.OVP\r\n640\r\n480\r\n\xE9\r\n"));
    EXPECT_EQ(SettingsLines::load(root.fs(), VPath("C:\\ORVALIS.INI")), s);
    EXPECT_THROW(SettingsLines::load(root.fs(), VPath("C:\\missing.ini")), platform::FileError);
}
