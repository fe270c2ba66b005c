#include "core/drive_scan.h"
#include "platform/testing/fake_media_player.h"
#include "platform/testing/temp_root.h"
#include "player/media_access.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using platform::DriveKind;
using platform::VPath;
using platform::testing::TempRoot;

QByteArray entry(const QByteArray& name, const QByteArray& data) {
    return name.leftJustified(250, '\0') + QByteArray::number(data.size()).leftJustified(11, '\0') +
           data;
}

QByteArray png(QColor colour) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The player's media routines over a C: drive (the media drive) and a
// CD-ROM drive D:, every message and each closing of the window recorded.
struct PlayerMedia : ::testing::Test {
    TempRoot root;
    core::DriveState drives;
    QStringList shown;
    int closes = 0;
    media::MediaToolbox toolbox{media::MediaHost{
        &root.fs(), &drives, [](int n) { return QStringLiteral("m%1").arg(n); },
        [this](const QString& text) { shown << text; }, player::PlayerMediaOptions(),
        [this] { ++closes; }}};
    player::PageArchive archive{player::ArchiveEnvironment{
        &root.fs(), [](int n) { return QStringLiteral("m%1").arg(n); },
        [this](const QString& text) { shown << text; },
        [this](const QString& path) { return player::LocateActionFile(toolbox, path); },
        {}}};

    PlayerMedia() {
        root.addDrive(u'D', DriveKind::Cdrom);
        drives.MediaDrive = QStringLiteral("C:");
        drives.CdDrive = QStringLiteral("D:");
        drives.KnownDrives = {QStringLiteral("C:"), QStringLiteral("D:"), QString(), QString()};
    }
};

// A picture on no drive: message 41, then tag 1 and message 44, and the
// window closes; one that cannot be read: tag 2 with the full path and
// message 45, and the player goes on. The control's own transparency stays
// off whatever the filter.
TEST_F(PlayerMedia, ElementPictureMessagesCarryTheirTags) {
    root.writeFile("drive-d/pics/red.png", png(Qt::red));
    root.writeFile("c/pics/bad.jpg", "not a jpeg");
    media::PictureTarget c(4, 3);
    EXPECT_TRUE(toolbox.ShowElementPicture(c, "\\pics\\red.png", player::tags::kReloadFiles1,
                                           player::tags::kReloadFiles2, 0, 0, "", "m203"));
    EXPECT_EQ(c.Picture.pixel(0, 0), QColor(Qt::red).rgb());
    EXPECT_FALSE(c.Transparent);
    EXPECT_EQ(drives.MediaDrive, "D:");
    EXPECT_TRUE(shown.isEmpty());

    drives.MediaDrive = QStringLiteral("C:");
    EXPECT_FALSE(toolbox.ShowElementPicture(c, "\\pics\\bad.jpg", player::tags::kReloadFiles1,
                                            player::tags::kReloadFiles2, 0, 0, "", "m200"));
    EXPECT_EQ(shown, QStringList{"Rechmulti 2m43 C:\\pics\\bad.jpg m45"});
    EXPECT_EQ(closes, 0);

    shown.clear();
    EXPECT_FALSE(toolbox.ShowElementPicture(c, "\\pics\\gone.jpg", player::tags::kReloadFiles1,
                                            player::tags::kReloadFiles2, 0, 0, "", "m200"));
    EXPECT_EQ(shown, (QStringList{"m41", "RechMulti 1m43 \\pics\\gone.jpg m44"}));
    EXPECT_EQ(closes, 1);

    shown.clear();
    EXPECT_TRUE(toolbox.ShowElementPicture(c, "m123", "t1", "t2", 0, 0, "", "m200"));
    EXPECT_TRUE(shown.isEmpty()) << "a marker needs no file";
}

// From the page's archive, found under <ArchiveFolder>\<page>.CDS in any
// letter case: the entries decode as their files would; a name missing
// from it gives message 41 and the tagged 50, and the window closes.
TEST_F(PlayerMedia, ArchivePicturesDecodeAndAMissingOneClosesTheWindow) {
    root.writeFile("drive-d/IMAGES/2.cds",
                   entry("\\a.png", png(Qt::red)) + entry("\\b.png", png(Qt::blue)));
    archive.ArchiveFolder = QStringLiteral("C:\\IMAGES");
    ASSERT_TRUE(archive.OpenPageArchive(2)) << "found on the CD-ROM drive";
    media::PictureTarget c(4, 3);
    ASSERT_TRUE(player::ShowElementPictureFromArchive(toolbox, archive, c, "\\a.png", "t1", "t2",
                                                      0, 0, "", "m200"));
    EXPECT_EQ(c.Picture.pixel(1, 1), QColor(Qt::red).rgb());
    ASSERT_TRUE(player::ShowElementPictureFromArchive(toolbox, archive, c, "\\b.png", "t1", "t2",
                                                      0, 0, "", "m200"));
    EXPECT_EQ(c.Picture.pixel(1, 1), QColor(Qt::blue).rgb());
    EXPECT_TRUE(shown.isEmpty());

    EXPECT_FALSE(player::ShowElementPictureFromArchive(toolbox, archive, c, "\\A.png",
                                                       player::tags::kReloadArchive1,
                                                       player::tags::kReloadArchive2, 0, 0, "",
                                                       "m200"));
    EXPECT_EQ(shown, (QStringList{"m41", "Rechmulti 3m43 \\A.png m50"}));
    EXPECT_EQ(closes, 1);
}

// A file of an action: as written, else less its drive on the drives in
// their order, else message 59 with the last path tried and "0".
TEST_F(PlayerMedia, ActionFilesAreLocatedOverTheDrives) {
    root.writeFile("c/docs/here.txt", "c");
    root.writeFile("drive-d/docs/cd.txt", "d");
    EXPECT_EQ(player::LocateActionFile(toolbox, "C:\\docs\\here.txt"), "C:\\docs\\here.txt");
    EXPECT_EQ(player::LocateActionFile(toolbox, "Q:\\docs\\cd.txt"), "D:\\docs\\cd.txt");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(player::LocateActionFile(toolbox, "Q:\\docs\\none.txt"), "0");
    EXPECT_EQ(shown, QStringList{"m59 \\docs\\none.txt"});
}

// Media files open without a probe; MpegVideo follows the upper-cased
// extension; the markers 122 and 123 open nothing; a file on no drive gives
// message 41 and the tagged 44.
TEST_F(PlayerMedia, MediaFilesOpenAsThePlayerOpensThem) {
    root.writeFile("c/v/clip.mpg", "v");
    root.writeFile("c/v/clip.avi", "v");
    platform::testing::FakeMediaPlayer mp;
    struct Case {
        const char* file;
        bool mpeg;
    };
    for (const Case& c : {Case{"\\v\\clip.mpg", true}, Case{"\\v\\clip.avi", false}}) {
        EXPECT_TRUE(toolbox.OpenElementMedia(c.file, mp, player::tags::kVideo1, nullptr,
                                             platform::MediaPlayer::OpenMode::Play));
        EXPECT_EQ(toolbox.MpegVideo, c.mpeg) << c.file;
    }
    EXPECT_EQ(mp.log.filter("probe").size(), 0);
    mp.log.clear();
    EXPECT_TRUE(toolbox.OpenElementMedia("m122", mp, "t1", nullptr,
                                         platform::MediaPlayer::OpenMode::Play));
    EXPECT_TRUE(toolbox.OpenElementMedia("m123", mp, "t1", nullptr,
                                         platform::MediaPlayer::OpenMode::Play));
    EXPECT_TRUE(mp.log.isEmpty());
    EXPECT_FALSE(toolbox.OpenElementMedia("\\v\\none.wav", mp, player::tags::kMusic1, nullptr,
                                          platform::MediaPlayer::OpenMode::Play));
    EXPECT_EQ(shown, (QStringList{"m41", "jouson1m43 \\v\\none.wav m44"}));
}

}  // namespace
