#include "platform/vpath.h"

#include <gtest/gtest.h>

using platform::VPath;

TEST(VPath, DriveAndDriveLessParts) {
    const VPath p(QStringLiteral("e:\\Pres\\SHOW.ovp"));
    EXPECT_TRUE(p.hasDrive());
    EXPECT_EQ(p.drive(), QChar(u'E'));
    EXPECT_EQ(p.drivePart(), QStringLiteral("e:"));
    EXPECT_EQ(p.withoutDrive(), QStringLiteral("\\Pres\\SHOW.ovp"));
    EXPECT_EQ(p.fileName(), QStringLiteral("SHOW.ovp"));
    EXPECT_EQ(p.extensionUpper(), QStringLiteral(".OVP"));
    EXPECT_EQ(p.parent().text(), QStringLiteral("e:\\Pres"));
    EXPECT_EQ(p.parent().parent().text(), QStringLiteral("e:\\"));
    EXPECT_TRUE(VPath(QStringLiteral("\\images\\a.jpg")).isDriveLess());
    EXPECT_TRUE(VPath(QStringLiteral("a.jpg")).isRelative());
    EXPECT_FALSE(VPath(QStringLiteral("1:\\x")).hasDrive());
}

TEST(VPath, JoinAndCompare) {
    EXPECT_EQ(VPath(QStringLiteral("C:\\a\\")).child(QStringLiteral("\\b.txt")).text(),
              QStringLiteral("C:\\a\\b.txt"));
    EXPECT_TRUE(VPath(QStringLiteral("C:\\Base\\PAGES.TAE"))
                    .sameAs(VPath(QStringLiteral("c:/base/pages.tae"))));
    EXPECT_FALSE(VPath(QStringLiteral("C:\\base")).sameAs(VPath(QStringLiteral("C:\\base2"))));
    EXPECT_EQ(VPath(QStringLiteral("C:\\a\\\\b")).components(), (QStringList{"a", "b"}));
}
