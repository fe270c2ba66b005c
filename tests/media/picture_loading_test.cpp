#include "gif_writer.h"
#include "media/media_toolbox.h"
#include "media/picture_decoder.h"
#include "support/media_samples.h"
#include "support/toolbox_harness.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace media;
using platform::VPath;

namespace {

WinColour at(const QImage& img, int x, int y) { return FromQRgb(img.pixel(x, y)); }

QImage solid(int w, int h, QRgb c) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

bool near(WinColour a, WinColour b, int tolerance = 12) {
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
           std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

giftest::Image gifImage(int left, int top, int width, int height, std::uint8_t index) {
    giftest::Image img;
    img.left = left;
    img.top = top;
    img.width = width;
    img.height = height;
    img.pixels.assign(std::size_t(width) * std::size_t(height), index);
    return img;
}

// An optimised animation of 5 frames of 40 × 30: frame 1 is red, each later
// frame stores only a 10 × 10 square in its own colour and leaves the rest
// (disposal 1), so the raw bitmaps of frames 2 to 5 are 10 × 10.
QByteArray optimisedAnimation() {
    const std::vector<QRgb> palette{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                    qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(0, 0, 0)};
    giftest::GifWriter w;
    w.header().screen(40, 30, palette).loop(0);
    w.control(1, 10).image(gifImage(0, 0, 40, 30, 0));
    for (int k = 1; k <= 4; ++k) {
        w.control(1, 10).image(gifImage((k - 1) * 10, 10, 10, 10, std::uint8_t(k)));
    }
    return w.trailer().bytes();
}

class PictureLoading : public ::testing::Test, protected mediatest::ToolboxHarness {
protected:
    void SetUp() override {
        startToolbox();
        drives.MediaDrive = "C:";
    }

    VPath put(const QString& name, const QByteArray& bytes) {
        root.writeFile(QStringLiteral("c/pics/") + name, bytes);
        return VPath(QStringLiteral("C:\\pics\\") + name);
    }

    LoadResult load(PictureTarget& c, const QString& name, const QByteArray& bytes) {
        return toolbox->LoadPictureFile(c, put(name, bytes));
    }
};

}  // namespace

TEST_F(PictureLoading, JpegIsDecodedAndStretchedOverTheControl) {
    const QImage source = solid(64, 48, qRgb(200, 40, 90));
    PictureTarget c(32, 24);
    ASSERT_EQ(load(c, "a.jpg", mediatest::EncodeJpeg(source)), LoadResult::Loaded);
    EXPECT_EQ(toolbox->PictureWidth, 64);
    EXPECT_EQ(toolbox->PictureHeight, 48);
    EXPECT_EQ(toolbox->PictureFrameCount, 1);
    EXPECT_EQ(c.Picture.size(), QSize(32, 24));
    EXPECT_EQ(c.Picture.format(), QImage::Format_RGB32);
    EXPECT_TRUE(near(at(c.Picture, 16, 12), RgbColour(200, 40, 90)));
    EXPECT_EQ(qAlpha(c.Picture.pixel(3, 3)), 255);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(PictureLoading, JpegVariants) {
    const QImage photo = mediatest::PhotoLikePicture(50, 30);
    const QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
    const struct {
        const char* name;
        QByteArray bytes;
        QImage expected;
    } cases[] = {
        {"b.jpeg", mediatest::EncodeJpeg(photo), photo},
        {"progressive.JPG", mediatest::EncodeJpeg(photo, 80, true), photo},
        {"grey.jpg", mediatest::EncodeJpeg(grey), grey.convertToFormat(QImage::Format_RGB32)},
    };
    for (const auto& c : cases) {
        PictureTarget t(50, 30);
        EXPECT_EQ(load(t, c.name, c.bytes), LoadResult::Loaded) << c.name;
        EXPECT_EQ(toolbox->PictureWidth, 50);
        EXPECT_TRUE(near(at(t.Picture, 10, 10), FromQRgb(c.expected.pixel(10, 10)), 24)) << c.name;
    }
}

TEST_F(PictureLoading, BitmapKeepsItsNaturalSize) {
    QImage source = solid(7, 5, qRgb(10, 20, 30));
    source.setPixel(6, 4, qRgb(250, 0, 0));
    PictureTarget c(100, 100);
    ASSERT_EQ(load(c, "a.bmp", mediatest::EncodeWithQt(source, "BMP")), LoadResult::Loaded);
    EXPECT_EQ(c.Picture.size(), QSize(7, 5));
    EXPECT_EQ(toolbox->PictureWidth, 7);
    EXPECT_EQ(toolbox->PictureHeight, 5);
    EXPECT_EQ(at(c.Picture, 6, 4), RgbColour(250, 0, 0));
}

TEST_F(PictureLoading, IconIsDrawnOverWhiteThenStretched) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            icon.setPixel(x, y, qRgba(0, 0, 255, 255));
        }
    }
    PictureTarget c(32, 32);
    ASSERT_EQ(load(c, "a.ico", mediatest::EncodeWithQt(icon, "ICO")), LoadResult::Loaded);
    EXPECT_EQ(toolbox->PictureWidth, 16);
    EXPECT_EQ(toolbox->PictureHeight, 16);
    EXPECT_EQ(c.Picture.size(), QSize(32, 32));
    EXPECT_EQ(at(c.Picture, 5, 5), kClBlue);
    EXPECT_EQ(at(c.Picture, 5, 30), kClWhite);
}

TEST_F(PictureLoading, MetafilesAreDrawnOverTheControl) {
    // 200 × 100 units at 200 per inch: 96 × 48 pixels.
    const QByteArray wmf = mediatest::WmfBuilder(200, 100, 200)
                               .windowOrg(0, 0)
                               .windowExt(200, 100)
                               .createBrush(0, qRgb(0, 128, 0))
                               .selectObject(0)
                               .createPen(5, 0, 0)
                               .selectObject(1)
                               .rectangle(100, 0, 200, 100)
                               .bytes();
    PictureTarget c(40, 20);
    ASSERT_EQ(load(c, "a.wmf", wmf), LoadResult::Loaded);
    EXPECT_EQ(toolbox->PictureWidth, 96);
    EXPECT_EQ(toolbox->PictureHeight, 48);
    EXPECT_EQ(c.Picture.size(), QSize(40, 20));
    EXPECT_EQ(at(c.Picture, 5, 10), kClWhite);
    EXPECT_EQ(at(c.Picture, 30, 10), kClGreen);

    const QByteArray emf = mediatest::EmfBuilder(50, 40)
                               .createBrush(1, 0, qRgb(255, 0, 0))
                               .selectObject(1)
                               .selectObject(0x80000008)  // the null pen
                               .rectangle(0, 0, 25, 40)
                               .bytes();
    PictureTarget e(100, 80);
    ASSERT_EQ(load(e, "b.EMF", emf), LoadResult::Loaded);
    EXPECT_EQ(toolbox->PictureWidth, 50);
    EXPECT_EQ(toolbox->PictureHeight, 40);
    EXPECT_EQ(at(e.Picture, 20, 40), kClRed);
    EXPECT_EQ(at(e.Picture, 80, 40), kClWhite);
}

TEST_F(PictureLoading, StillGifAndLowerCaseExtension) {
    const std::vector<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 255, 0)};
    giftest::GifWriter w;
    w.header().screen(6, 4, palette).image(gifImage(0, 0, 6, 4, 1));
    PictureTarget c(12, 8);
    ASSERT_EQ(load(c, "still.gif", w.trailer().bytes()), LoadResult::Loaded);
    EXPECT_EQ(toolbox->PictureFrameCount, 1);
    EXPECT_EQ(toolbox->PictureWidth, 6);
    EXPECT_EQ(toolbox->PictureHeight, 4);
    EXPECT_EQ(c.Picture.size(), QSize(12, 8));
    EXPECT_EQ(at(c.Picture, 11, 7), kClYellow);
}

TEST_F(PictureLoading, AnimatedGifBecomesAStripOfComposedFrames) {
    PictureTarget c(200, 30);
    ASSERT_EQ(load(c, "anim.GIFF", optimisedAnimation()), LoadResult::Loaded);
    EXPECT_EQ(toolbox->PictureFrameCount, 5);
    EXPECT_EQ(toolbox->PictureWidth, 200);
    EXPECT_EQ(toolbox->PictureHeight, 30);
    ASSERT_EQ(c.Picture.size(), QSize(200, 30));
    // Frame 1: all red.
    EXPECT_EQ(at(c.Picture, 5, 15), kClRed);
    EXPECT_EQ(at(c.Picture, 39, 29), kClRed);
    // Frame 5 lies in the last fifth, composed: frame 1's red where nothing
    // changed, and the squares of frames 2 to 5 side by side.
    const int f5 = 160;
    EXPECT_EQ(at(c.Picture, f5 + 5, 2), kClRed);
    EXPECT_EQ(at(c.Picture, f5 + 5, 15), kClLime);
    EXPECT_EQ(at(c.Picture, f5 + 15, 15), kClBlue);
    EXPECT_EQ(at(c.Picture, f5 + 25, 15), kClYellow);
    EXPECT_EQ(at(c.Picture, f5 + 35, 15), kClAqua);
    // Frame 3 shows the squares of frames 2 and 3 only.
    const int f3 = 80;
    EXPECT_EQ(at(c.Picture, f3 + 15, 15), kClBlue);
    EXPECT_EQ(at(c.Picture, f3 + 25, 15), kClRed);
}

TEST_F(PictureLoading, OtherFormatsThroughQt) {
    PictureTarget c(10, 10);
    ASSERT_EQ(load(c, "a.png", mediatest::EncodeWithQt(solid(9, 3, qRgb(1, 2, 3)), "PNG")),
              LoadResult::Loaded);
    EXPECT_EQ(c.Picture.size(), QSize(9, 3));
    EXPECT_EQ(toolbox->PictureWidth, 9);
    // JPEG content under another extension is still decoded by libjpeg-turbo.
    ASSERT_EQ(load(c, "photo.jfif", mediatest::EncodeJpeg(solid(8, 8, qRgb(0, 0, 255)))),
              LoadResult::Loaded);
    EXPECT_EQ(c.Picture.size(), QSize(8, 8));
}

TEST_F(PictureLoading, BrokenFilesFailWithTheirMessage) {
    const QString error = "Error 6: File C:\\pics\\%1 could not be loaded.";
    const QByteArray jpeg = mediatest::EncodeJpeg(solid(16, 16, qRgb(1, 2, 3)));
    const QByteArray bmp = mediatest::EncodeWithQt(solid(16, 16, qRgb(1, 2, 3)), "BMP");
    const std::pair<const char*, QByteArray> broken[] = {
        // Qt would take it and leave the missing rows as memory held them.
        {"rows-cut-short.bmp", bmp.chopped(100)},
        {"garbage.jpg", QByteArray("not a picture at all")},
        {"cut-header.jpg", jpeg.left(20)},
        {"garbage.bmp", QByteArray("BM this is no bitmap")},
        {"garbage.ico", QByteArray(40, '\x07')},
        {"no-key.wmf", QByteArray(64, '\0')},
        {"record-outside.wmf",
         mediatest::WmfBuilder(10, 10).rawRecord(mediatest::le32(1000) + mediatest::le16(0x041B)).bytes(false)},
        {"record-outside.emf",
         mediatest::EmfBuilder(10, 10).bytes(false) + mediatest::le32(43) + mediatest::le32(4000)},
        {"garbage.gif", QByteArray("GIF89a")},
        {"not-gif.gif", QByteArray("PNG but not")},
        {"empty.jpg", QByteArray()},
    };
    for (const auto& [name, bytes] : broken) {
        shown.clear();
        toolbox->PictureWidth = 11;
        toolbox->PictureHeight = 12;
        toolbox->PictureFrameCount = 7;
        PictureTarget c(10, 10);
        EXPECT_EQ(load(c, name, bytes), LoadResult::Unreadable) << name;
        EXPECT_EQ(shown, QStringList{error.arg(name)}) << name;
        EXPECT_EQ(toolbox->PictureFrameCount, 1) << name;
        EXPECT_EQ(toolbox->PictureWidth, 11) << name;
        EXPECT_EQ(toolbox->PictureHeight, 12) << name;
    }
    // Another extension that no reader takes: message 42.
    shown.clear();
    PictureTarget c(10, 10);
    EXPECT_EQ(load(c, "a.xyz", "nothing"), LoadResult::Unsupported);
    EXPECT_EQ(shown, QStringList{"This picture format is not supported."});
    // A missing file of a known kind.
    shown.clear();
    EXPECT_EQ(toolbox->LoadPictureFile(c, VPath("C:\\pics\\missing.jpg")), LoadResult::Unreadable);
    EXPECT_EQ(shown, QStringList{"Error 6: File C:\\pics\\missing.jpg could not be loaded."});
}

TEST_F(PictureLoading, ThePlayersBuildLeavesDecodingFailuresToItsCaller) {
    toolbox->host().options.ReportLoadFailures = false;
    PictureTarget c(10, 10);
    EXPECT_EQ(load(c, "garbage.jpg", "junk"), LoadResult::Unreadable);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(load(c, "a.xyz", "junk"), LoadResult::Unsupported);
    EXPECT_EQ(shown, QStringList{"This picture format is not supported."});
}

TEST_F(PictureLoading, AbsurdSizesFailCleanly) {
    // Headers that claim 60000 × 60000 and 100000 × 100000 pixels (14 and 40
    // GB): refused before anything is allocated.
    const std::pair<const char*, QByteArray> claims[] = {
        {"huge.jpg", mediatest::JpegHeaderClaiming(60000, 60000)},
        {"huge.bmp", mediatest::BmpHeaderClaiming(100000, 100000)},
        {"huge-down.bmp", mediatest::BmpHeaderClaiming(100000, -100000)},
    };
    for (const auto& [name, bytes] : claims) {
        shown.clear();
        PictureTarget c(10, 10);
        EXPECT_EQ(load(c, name, bytes), LoadResult::Unreadable) << name;
        EXPECT_EQ(shown.size(), 1) << name;
    }
    EXPECT_EQ(DecodeJpeg(mediatest::JpegHeaderClaiming(60000, 60000)).status,
              DecodeStatus::TooLarge);
    EXPECT_FALSE(DecodeWithQt(mediatest::BmpHeaderClaiming(100000, 100000), "bmp").ok());
    // A header Qt itself would take (10000 × 10000, 400 MB) is refused by the
    // budget before Qt reads on.
    EXPECT_EQ(DecodeWithQt(mediatest::BmpHeaderClaiming(10000, 10000), "bmp", 100u << 20).status,
              DecodeStatus::TooLarge);
}

TEST_F(PictureLoading, OneBudgetForEveryDecoder) {
    // 300 × 300 pixels take 360 000 bytes decoded.
    const QImage picture = solid(300, 300, qRgb(9, 9, 9));
    const QByteArray files[] = {mediatest::EncodeJpeg(picture),
                                mediatest::EncodeWithQt(picture, "BMP"),
                                mediatest::EncodeWithQt(picture, "PNG")};
    const char* names[] = {"b.jpg", "b.bmp", "b.png"};
    for (int i = 0; i < 3; ++i) {
        toolbox->host().options.PictureMemoryBudgetBytes = 300000;
        PictureTarget c(300, 300);
        EXPECT_NE(load(c, names[i], files[i]), LoadResult::Loaded) << names[i];
        toolbox->host().options.PictureMemoryBudgetBytes = 2000000;
        EXPECT_EQ(load(c, names[i], files[i]), LoadResult::Loaded) << names[i];
    }
    // The GIF decoder too.
    toolbox->host().options.PictureMemoryBudgetBytes = 20000;
    PictureTarget c(20, 20);
    EXPECT_EQ(load(c, "anim.gif", optimisedAnimation()), LoadResult::Unreadable);
}

TEST_F(PictureLoading, TheBudgetLiftsQtsOwnLimit) {
    // 6000 × 6000 pixels need 137 MiB, past the 128 MiB that Qt's readers
    // allow by default, but within the budget.
    const QByteArray png = mediatest::EncodeWithQt(solid(6000, 6000, qRgb(3, 4, 5)), "PNG");
    PictureTarget c(10, 10);
    ASSERT_EQ(load(c, "panorama.png", png), LoadResult::Loaded);
    EXPECT_EQ(toolbox->PictureWidth, 6000);
    EXPECT_EQ(at(c.Picture, 5999, 5999), RgbColour(3, 4, 5));
}

TEST_F(PictureLoading, AFileLargerThanTheBudgetIsRefusedUnread) {
    toolbox->host().options.PictureMemoryBudgetBytes = 100;
    PictureTarget c(10, 10);
    EXPECT_EQ(load(c, "big.bmp", QByteArray(1000, 'x')), LoadResult::Unreadable);
}

TEST_F(PictureLoading, ElementPictureMarkersAndFilters) {
    PictureTarget c(20, 10);
    EXPECT_TRUE(toolbox->ShowElementPicture(c, "solid colour", "t", kClMaroon, kClWhite, "", "No filter"));
    EXPECT_EQ(at(c.Picture, 19, 9), kClMaroon);
    EXPECT_FALSE(c.Transparent);

    EXPECT_TRUE(toolbox->ShowElementPicture(c, "gradient", "t", kClBlack, kClWhite, "Left to right", "No filter"));
    // Over 20 pixels bands 0 and 1 are empty; x = 0 is band 2, x = 19 band 97.
    EXPECT_EQ(at(c.Picture, 0, 0), GradientStepColour(kClBlack, kClWhite, 2));
    EXPECT_EQ(at(c.Picture, 19, 0), GradientStepColour(kClBlack, kClWhite, 97));

    EXPECT_TRUE(toolbox->ShowElementPicture(c, "disappearance", "t", kClRed, kClRed, "", "No filter"));
    EXPECT_EQ(at(c.Picture, 3, 3), kClBlack);

    // 123 draws nothing; filter 202 only switches the transparency on.
    c.Picture = solid(20, 10, qRgb(100, 100, 100));
    EXPECT_TRUE(toolbox->ShowElementPicture(c, "background disappearance", "t", kClRed, kClRed, "",
                                            "Transparent black"));
    EXPECT_TRUE(c.Transparent);
    EXPECT_EQ(at(c.Picture, 3, 3), RgbColour(100, 100, 100));

    // A picture file with an effect.
    put("w.bmp", mediatest::EncodeWithQt(solid(4, 4, qRgb(255, 255, 255)), "BMP"));
    EXPECT_TRUE(toolbox->ShowElementPicture(c, "\\pics\\w.bmp", "t", 0, 0, "", "Darken 50%"));
    EXPECT_FALSE(c.Transparent);
    EXPECT_EQ(at(c.Picture, 1, 1), RgbColour(127, 127, 127));
    EXPECT_TRUE(shown.isEmpty());
}
