#include "core/drive_scan.h"
#include "media/media_toolbox.h"
#include "support/toolbox_harness.h"

#include <gtest/gtest.h>

using namespace media;
using platform::DriveKind;

namespace {

// Drives C (fixed, the program's), D (CD-ROM), E and F (fixed), G and H
// (fixed, after the four known drives), R (removable): the start-up scan
// keeps C, D, E, F as known drives and D as the CD-ROM drive.
class MediaSearch : public ::testing::Test, protected mediatest::ToolboxHarness {
protected:
    void SetUp() override {
        for (auto [letter, kind] : {std::pair{u'D', DriveKind::Cdrom}, {u'E', DriveKind::Fixed},
                                    {u'F', DriveKind::Fixed}, {u'G', DriveKind::Fixed},
                                    {u'H', DriveKind::Network}, {u'R', DriveKind::Removable}}) {
            root.addDrive(QChar(letter), kind);
        }
        drives = core::ScanDrives(*root.drives, QStringLiteral("C:\\orvalis"));
        startToolbox();
    }

    void put(QChar drive, const QString& relative) {
        const QString folder = drive == u'C' ? QStringLiteral("c") : QStringLiteral("drive-") + drive.toLower();
        root.writeFile(folder + u'/' + relative, "x");
    }
};

}  // namespace

TEST_F(MediaSearch, TheScanGivesTheExpectedDrives) {
    EXPECT_EQ(drives.MediaDrive, "C:");
    EXPECT_EQ(drives.CdDrive, "D:");
    EXPECT_EQ(drives.KnownDrives, (std::array<QString, 4>{"C:", "D:", "E:", "F:"}));
}

TEST_F(MediaSearch, FoundOnTheMediaDrive) {
    put(u'C', "images/SEA.JPG");
    put(u'E', "images/SEA.JPG");
    EXPECT_TRUE(toolbox->FindMediaFile("\\images\\sea.jpg"));
    EXPECT_EQ(drives.MediaDrive, "C:");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(MediaSearch, FoundOnlyOnTheCdromDriveWhichBecomesTheMediaDrive) {
    put(u'D', "video/intro.avi");
    EXPECT_TRUE(toolbox->FindMediaFile("\\VIDEO\\INTRO.AVI"));
    EXPECT_EQ(drives.MediaDrive, "D:");
    // The next search starts there.
    put(u'D', "video/b.avi");
    EXPECT_TRUE(toolbox->FindMediaFile("\\video\\b.avi"));
    EXPECT_EQ(drives.MediaDrive, "D:");
}

TEST_F(MediaSearch, FoundOnAKnownDrive) {
    put(u'F', "a.bmp");
    EXPECT_TRUE(toolbox->FindMediaFile("\\a.bmp"));
    EXPECT_EQ(drives.MediaDrive, "F:");
}

TEST_F(MediaSearch, TheFullScanLetsTheLaterLetterWin) {
    // G and H lie beyond the four known drives; R is removable, never looked at.
    put(u'G', "snd/x.wav");
    put(u'H', "snd/x.wav");
    put(u'R', "snd/x.wav");
    EXPECT_TRUE(toolbox->FindMediaFile("\\snd\\x.wav"));
    EXPECT_EQ(drives.MediaDrive, "H:");
    EXPECT_TRUE(toolbox->SearchAllDrives("\\snd\\x.wav"));
    EXPECT_EQ(drives.MediaDrive, "H:");
}

TEST_F(MediaSearch, AFileOnCAndEButNotOnTheMediaDriveIsFoundOnE) {
    drives.MediaDrive = "G:";
    drives.KnownDrives = {"D:", "F:", "G:", "H:"};
    put(u'C', "x.jpg");
    put(u'E', "x.jpg");
    EXPECT_TRUE(toolbox->FindMediaFile("\\x.jpg"));
    EXPECT_EQ(drives.MediaDrive, "E:");
}

TEST_F(MediaSearch, NotFoundShowsTheTaggedMessageAndLeavesTheLastKnownDrive) {
    EXPECT_FALSE(toolbox->FindMediaFile("\\none.jpg"));
    EXPECT_EQ(drives.MediaDrive, "F:");
    EXPECT_TRUE(shown.isEmpty());  // the authoring tool's search shows nothing itself

    PictureTarget c(10, 10);
    EXPECT_FALSE(toolbox->ShowElementPicture(c, "\\none.jpg", "Vdial uni 1", kClBlack, kClWhite,
                                             "", "No filter"));
    EXPECT_EQ(shown, QStringList{"Vdial uni 1 File \\none.jpg not found."});
    EXPECT_EQ(drives.MediaDrive, "F:");
}

TEST_F(MediaSearch, ThePlayersBuildReportsAFileFoundNowhere) {
    toolbox->host().options.ReportFoundNowhere = true;
    toolbox->host().options.TagSeparator.clear();
    PictureTarget c(4, 4);
    EXPECT_FALSE(toolbox->ShowElementPicture(c, "\\none.jpg", "Position 1", 0, 0, "", ""));
    EXPECT_EQ(shown, (QStringList{"The file cannot be found on any drive of this computer.",
                                  "Position 1File \\none.jpg not found."}));
}

TEST_F(MediaSearch, AnEmptyDriveIsTheCurrentFolderDrive) {
    drives.MediaDrive.clear();
    put(u'C', "rel.jpg");
    EXPECT_TRUE(toolbox->FindMediaFile("\\rel.jpg"));
    EXPECT_EQ(drives.MediaDrive, "");
}
