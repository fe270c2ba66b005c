#include "platform/drives.h"
#include "platform/testing/temp_root.h"
#include "platform/xdg.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::TempRoot;

// The XDG rules: an empty or relative value is as if the variable were unset.
TEST(XdgFolders, EmptyOrRelativeValuesFallBackToTheHomeFolders) {
    TempRoot root;
    qputenv("HOME", root.native(QStringLiteral("home")).toUtf8());
    qputenv("XDG_DATA_HOME", "");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    qputenv("XDG_CACHE_HOME", (root.native(QStringLiteral("cache")) + "/../cache2/").toUtf8());
    const XdgFolders folders = XdgFolders::fromEnvironment();
    EXPECT_EQ(folders.dataHome.str(), root.native(QStringLiteral("home/.local/share")));
    EXPECT_EQ(folders.configHome.str(), root.native(QStringLiteral("home/.config")));
    EXPECT_EQ(folders.cacheHome.str(), root.native(QStringLiteral("cache2")));
}

// drives.conf and the default C:\tempkelv folder follow the same folders as
// every other file of the user's.
TEST(XdgFolders, TheDriveTableFilesFollowThem) {
    TempRoot root;
    qputenv("HOME", root.native(QStringLiteral("home")).toUtf8());
    EXPECT_EQ(driveTableConfigPath(), root.native(QStringLiteral("config/orvalis/drives.conf")));
    EXPECT_EQ(defaultTempkelvFolder(), root.native(QStringLiteral("cache/orvalis/tempkelv")));
    EXPECT_EQ(defaultProgramFilesFolder(), root.native(QStringLiteral("data/orvalis/program-files")));
    // Both folders are aliases of every detected table, drives.conf or not.
    root.writeFile(QStringLiteral("config/orvalis/drives.conf"), "C=/ fixed\n");
    const DriveTable table = DriveTable::detect();
    EXPECT_TRUE(table.hasAliasFor(QStringLiteral("C:\\tempkelv")));
    EXPECT_TRUE(table.hasAliasFor(QStringLiteral("c:\\Program Files")));
    EXPECT_EQ(table.toNative(VPath(QStringLiteral("C:\\PROGRAM FILES\\SHOW")))->str(),
              root.native(QStringLiteral("data/orvalis/program-files/SHOW")));
    qputenv("XDG_CONFIG_HOME", "config");
    qputenv("XDG_CACHE_HOME", "cache");
    EXPECT_EQ(driveTableConfigPath(), root.native(QStringLiteral("home/.config/orvalis/drives.conf")));
    EXPECT_EQ(defaultTempkelvFolder(), root.native(QStringLiteral("home/.cache/orvalis/tempkelv")));
}
