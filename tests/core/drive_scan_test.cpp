#include "core/drive_scan.h"

#include <gtest/gtest.h>

using namespace core;
using platform::DriveTable;

namespace {
struct ScanCase {
    const char* name;
    const char* table;  // drives.conf text
    const char* cd;
    std::array<const char*, 4> known;
};

class DriveScan : public ::testing::TestWithParam<ScanCase> {};
}  // namespace

TEST_P(DriveScan, StopsAtTheFourthKnownDrive) {
    const ScanCase& c = GetParam();
    const auto state = ScanDrives(DriveTable::fromText(QString::fromUtf8(c.table)),
                                  QStringLiteral("C:\\Orvalis"));
    EXPECT_EQ(state.MediaDrive, "C:");
    EXPECT_EQ(state.CdDrive, QString::fromUtf8(c.cd));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state.KnownDrives[i], QString::fromUtf8(c.known[i])) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DriveScan,
    ::testing::Values(
        // A CD-ROM drive after four hard disks is never seen.
        ScanCase{"FourDisksThenCd", "C=/c fixed\nD=/d fixed\nE=/e fixed\nF=/f fixed\nG=/g cdrom",
                 "", {"C:", "D:", "E:", "F:"}},
        ScanCase{"CdBetweenDisks", "C=/c fixed\nD=/d cdrom\nE=/e fixed", "D:", {"C:", "D:", "E:", ""}},
        // Removable drives are not a known type.
        ScanCase{"FloppyIsUnknown", "A=/a removable\nC=/c fixed", "", {"C:", "", "", ""}},
        ScanCase{"LaterCdReplacesEarlier", "C=/c fixed\nD=/d cdrom\nE=/e cdrom", "E:",
                 {"C:", "D:", "E:", ""}},
        ScanCase{"NetworkIsKnown", "C=/c fixed\nN=/n network", "", {"C:", "N:", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DriveTypeName, TheFourTexts) {
    const auto t = DriveTable::fromText("A=/a removable\nC=/c fixed\nD=/d cdrom\nN=/n network");
    EXPECT_EQ(DriveTypeName(t, u'A'), "Inconnu");
    EXPECT_EQ(DriveTypeName(t, u'c'), "Disque Dur");
    EXPECT_EQ(DriveTypeName(t, u'D'), "Lecteur CD");
    EXPECT_EQ(DriveTypeName(t, u'N'), u"Lecteur r\u00E9seau"_qs);
    EXPECT_EQ(DriveTypeName(t, u'Q'), "Inconnu");
}

TEST(IsOnCdromDrive, TheFirstCharacterNamesTheDrive) {
    const auto t = DriveTable::fromText("C=/c fixed\nD=/d cdrom\nR=/r removable");
    struct Case {
        const char* path;
        bool onCd;
    };
    for (const Case c : {Case{"D:\\show\\a.ovj", true}, Case{"d:x.ovj", true},
                         Case{"C:\\show\\a.ovj", false}, Case{"R:\\a.ovj", false},
                         Case{"\\show\\a.ovj", false}, Case{"", false}}) {
        EXPECT_EQ(IsOnCdromDrive(t, QString::fromUtf8(c.path)), c.onCd) << c.path;
    }
}
