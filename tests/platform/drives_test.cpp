#include "platform/drives.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(DriveTable, ParsesTheConfigurationFile) {
    const auto t = DriveTable::fromText(QStringLiteral(
        "# comment\nC=/ fixed\nd=/media/cd rom cdrom\nN=/srv/share network\nQ=/x bogus\n"
        "alias C:\\tempkelv=/tmp/tk\n"));
    EXPECT_EQ(t.kind(u'C'), DriveKind::Fixed);
    EXPECT_EQ(t.kind(u'D'), DriveKind::Cdrom);
    EXPECT_EQ(t.drive(u'd')->root, QStringLiteral("/media/cd rom"));
    EXPECT_EQ(t.kind(u'N'), DriveKind::Network);
    EXPECT_EQ(t.drive(u'Q'), nullptr);
    EXPECT_EQ(t.kind(u'Z'), DriveKind::None);
    EXPECT_EQ(t.toNative(VPath(QStringLiteral("c:\\TEMPKELV\\base\\1.jou")))->str(),
              QStringLiteral("/tmp/tk/base/1.jou"));
}

TEST(DriveTable, MountsGetLettersFromDInMountPointOrder) {
    const auto t = DriveTable::fromMounts({
        {"/", "ext4", false},
        {"/proc", "proc", false},
        {"/media/usb", "vfat", true},
        {"/home", "ext4", false},
        {"/media/cdrom", "iso9660", true},
        {"/mnt/nas", "nfs4", false},
        {"/run", "tmpfs", false},
    });
    ASSERT_EQ(t.drives().size(), 5u);
    EXPECT_EQ(t.drive(u'C')->root, QStringLiteral("/"));
    EXPECT_EQ(t.drive(u'D')->root, QStringLiteral("/home"));
    EXPECT_EQ(t.kind(u'E'), DriveKind::Cdrom);
    EXPECT_EQ(t.kind(u'F'), DriveKind::Removable);
    EXPECT_EQ(t.kind(u'G'), DriveKind::Network);
}

TEST(DriveTable, LongestRootWinsBothWays) {
    DriveTable t;
    t.setDrive(u'C', "/", DriveKind::Fixed);
    t.setDrive(u'D', "/media/cd", DriveKind::Cdrom);
    t.addAlias("C:\\tempkelv", "/home/u/.cache/tk");
    struct Case {
        const char* native;
        const char* virt;
    };
    for (const Case c : {Case{"/media/cd/images/a.jpg", "D:\\images\\a.jpg"},
                         Case{"/media/cdx/a", "C:\\media\\cdx\\a"},
                         Case{"/media/cd", "D:\\"},
                         Case{"/", "C:\\"},
                         Case{"/home/u/.cache/tk/base", "C:\\tempkelv\\base"}}) {
        const auto v = t.toVirtual(NativePath(c.native));
        ASSERT_TRUE(v.has_value()) << c.native;
        EXPECT_EQ(v->text(), QString::fromUtf8(c.virt));
        EXPECT_EQ(t.toNative(*v)->str(), QString::fromUtf8(c.native));
    }
    EXPECT_FALSE(t.toNative(VPath(QStringLiteral("\\no\\drive"))).has_value());
    EXPECT_FALSE(t.toNative(VPath(QStringLiteral("K:\\x"))).has_value());
}

// "." and ".." fold before the alias search; a ".." at the root stays there.
TEST(DriveTable, DotDotFoldsBeforeTheAliasSearchAndStopsAtTheRoot) {
    DriveTable t;
    t.setDrive(u'C', "/srv/c", DriveKind::Fixed);
    t.addAlias("C:\\tempkelv", "/home/u/.cache/tk");
    struct Case {
        const char* virt;
        const char* native;
    };
    for (const Case c : {Case{"C:\\..\\config\\secret.txt", "/srv/c/config/secret.txt"},
                         Case{"C:\\..", "/srv/c"},
                         Case{"C:\\tempkelv\\..\\x.txt", "/srv/c/x.txt"},
                         Case{"C:\\TEMPKELV\\.\\base\\..\\1.jou", "/home/u/.cache/tk/1.jou"},
                         Case{"C:\\a\\.\\..\\tempkelv\\b", "/home/u/.cache/tk/b"},
                         Case{"C:\\tempkelv\\..\\..\\..\\etc", "/srv/c/etc"}}) {
        const auto n = t.toNative(VPath(QString::fromUtf8(c.virt)));
        ASSERT_TRUE(n.has_value()) << c.virt;
        EXPECT_EQ(n->str(), QString::fromUtf8(c.native)) << c.virt;
    }
}

// One virtual folder, one alias: the letter case, "/" or "\" and a trailing
// separator do not make another.
TEST(DriveTable, AnAliasInAnotherSpellingReplacesTheFirst) {
    DriveTable t;
    t.addAlias("C:\\tempkelv", "/a");
    t.addAlias("c:/TEMPKELV/", "/b");
    ASSERT_EQ(t.aliases().size(), 1u);
    EXPECT_EQ(t.aliases().front().nativeFolder, QStringLiteral("/b"));
    EXPECT_TRUE(t.hasAliasFor("C:/TempKelv\\"));
    EXPECT_FALSE(t.hasAliasFor("C:\\tempkelv2"));
    EXPECT_FALSE(t.hasAliasFor("D:\\tempkelv"));
}
