// The pictures and templates drawn at build time into the staged program
// folder: each is there, and loads the way the program that needs it reads
// it.
#include "media/picture_decoder.h"
#include "platform/drives.h"
#include "platform/fs.h"
#include "platform/testing/gtest_main.h"
#include "platform/testing/temp_root.h"

#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::testing::programDir;

QByteArray staged(const QString& name) {
    QFile file(programDir() + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing from the program folder: " << name.toStdString();
        return {};
    }
    return file.readAll();
}

// What a picture is read as, and the size it must have.
struct Picture {
    const char* name;
    enum Reader { Jpeg, Bitmap, Png } reader;
    QSize size;
};

// The intro (stretched over its window) and the credits are read as JPEG
// pictures, the browser's stand-in thumbnails as bitmaps, and the icons by
// the desktop as PNG whatever their extension.
const Picture kPictures[] = {
    {"logo.jpg", Picture::Jpeg, {640, 480}},   {"gene01.jpg", Picture::Jpeg, {320, 240}},
    {"video.bmp", Picture::Bitmap, {96, 72}},  {"son.bmp", Picture::Bitmap, {96, 72}},
    {"runorva.res", Picture::Png, {128, 128}}, {"$setup.res", Picture::Png, {128, 128}},
};

// Not one flat colour: something was drawn.
bool drawn(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(StagedFiles, EveryPictureLoadsWithItsReader) {
    for (const Picture& p : kPictures) {
        const QByteArray bytes = staged(QString::fromLatin1(p.name));
        QImage image;
        switch (p.reader) {
            case Picture::Jpeg: {
                const media::DecodedImage d = media::DecodeJpeg(bytes);
                EXPECT_TRUE(d.ok()) << p.name << ": " << d.detail.toStdString();
                image = d.image;
                break;
            }
            case Picture::Bitmap: {
                const media::DecodedImage d = media::DecodeWithQt(bytes, "bmp");
                EXPECT_TRUE(d.ok()) << p.name << ": " << d.detail.toStdString();
                image = d.image;
                break;
            }
            case Picture::Png: {
                QBuffer buffer;
                buffer.setData(bytes);
                QImageReader reader(&buffer);
                EXPECT_EQ(reader.format(), QByteArray("png")) << p.name;
                image = reader.read();
                EXPECT_TRUE(image.hasAlphaChannel()) << p.name;
                break;
            }
        }
        EXPECT_EQ(image.size(), p.size) << p.name;
        EXPECT_TRUE(!image.isNull() && drawn(image)) << p.name;
    }
}

TEST(StagedFiles, TheHandCursorMakesACursorWithItsHotSpot) {
    const QByteArray bytes = staged(QStringLiteral("handflat.cur"));
    ASSERT_GE(bytes.size(), 22);
    // A cursor file (type 2) with one image; the hot spot is in its entry.
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 2), 2);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 4), 1);
    const int hotX = qFromLittleEndian<quint16>(bytes.constData() + 10);
    const int hotY = qFromLittleEndian<quint16>(bytes.constData() + 12);

    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "cur");
    const QPixmap pixmap = QPixmap::fromImage(reader.read());
    ASSERT_FALSE(pixmap.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    EXPECT_TRUE(pixmap.hasAlphaChannel());
    const QCursor cursor(pixmap, hotX, hotY);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(hotX, hotY));
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));

    // The hot spot lies on the hand itself (the fingertip), and the ground
    // around the hand shows the screen through.
    const QImage image = pixmap.toImage();
    EXPECT_GT(qAlpha(image.pixel(hotX, std::min(hotY + 1, 31))), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(31, 0)), 0);
}

TEST(StagedFiles, TheInstallerSettingsTemplateHoldsItsFourLines) {
    auto drives = std::make_shared<platform::DriveTable>();
    drives->setDrive(u'C', programDir(), platform::DriveKind::Fixed);
    const platform::FileSystem fs(drives);
    // The export sets lines 0 to 3 and keeps the rest; the installer reads
    // lines 0 to 3. A line the file lacks is neither read nor written.
    const QStringList lines = fs.readTextLines(platform::VPath(QStringLiteral("C:\\$setup.ini")));
    ASSERT_EQ(lines.size(), 4);
    for (const QString& line : lines) {
        EXPECT_EQ(line, QStringLiteral("$"));
    }
}

int main(int argc, char** argv) {
    return platform::testing::RunGoogleTests<QGuiApplication>(argc, argv);
}
