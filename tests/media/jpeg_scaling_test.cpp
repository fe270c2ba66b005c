// The scaled JPEG decode and the header-only size read that thumbnails and
// slides use, and the decode into the memory of a picture no longer shown.
#include "media/picture_decoder.h"
#include "support/media_samples.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace media;

namespace {

// Four flat quadrants (red, green, blue, white), so a picture decoded at any
// scale still shows each colour in its quarter.
QImage quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = width / 2, h = height / 2;
    p.fillRect(0, 0, w, h, QColor(220, 20, 20));
    p.fillRect(w, 0, width - w, h, QColor(20, 200, 20));
    p.fillRect(0, h, w, height - h, QColor(20, 20, 220));
    p.fillRect(w, h, width - w, height - h, QColor(250, 250, 250));
    return image;
}

bool near(QRgb a, QRgb b, int tolerance = 24) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

struct ScaleCase {
    const char* name;
    QSize source;
    bool progressive;
    QSize minSize;
    QSize expected;  // libjpeg-turbo's n/8 size, rounded up
};

const ScaleCase kScales[] = {
    {"eighth-fits", {800, 600}, false, {100, 75}, {100, 75}},
    {"quarter-for-a-thumbnail", {800, 600}, false, {160, 120}, {200, 150}},
    {"one-pixel-more-takes-the-next-scale", {800, 600}, false, {101, 1}, {200, 150}},
    {"height-decides", {800, 600}, false, {10, 76}, {200, 150}},
    {"three-eighths", {800, 600}, false, {300, 225}, {300, 225}},
    {"odd-sides-round-up", {801, 601}, false, {100, 75}, {101, 76}},
    {"whole-size-asked", {800, 600}, false, {800, 600}, {800, 600}},
    {"larger-than-the-picture-is-not-enlarged", {800, 600}, false, {2000, 2000}, {800, 600}},
    {"no-size-is-the-full-picture", {800, 600}, false, {0, 0}, {800, 600}},
    {"progressive", {640, 480}, true, {160, 120}, {160, 120}},
};

class JpegScaling : public ::testing::TestWithParam<ScaleCase> {};

}  // namespace

TEST_P(JpegScaling, SmallestScaleAtLeastTheAskedSize) {
    const ScaleCase& c = GetParam();
    const QImage source = quadrants(c.source.width(), c.source.height());
    const QByteArray jpeg = mediatest::EncodeJpeg(source, 90, c.progressive);
    const DecodedImage d = DecodeJpegScaled(jpeg, c.minSize);
    ASSERT_TRUE(d.ok()) << d.detail.toStdString();
    EXPECT_EQ(d.image.size(), c.expected);
    EXPECT_EQ(d.image.format(), QImage::Format_RGB32);
    const int w = d.image.width(), h = d.image.height();
    EXPECT_TRUE(near(d.image.pixel(w / 4, h / 4), qRgb(220, 20, 20)));
    EXPECT_TRUE(near(d.image.pixel(3 * w / 4, h / 4), qRgb(20, 200, 20)));
    EXPECT_TRUE(near(d.image.pixel(w / 4, 3 * h / 4), qRgb(20, 20, 220)));
    EXPECT_TRUE(near(d.image.pixel(3 * w / 4, 3 * h / 4), qRgb(250, 250, 250)));
}

INSTANTIATE_TEST_SUITE_P(Scales, JpegScaling, ::testing::ValuesIn(kScales),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == '-') ch = '_';
                             }
                             return name;
                         });

TEST(JpegScalingBudget, TheScaledPictureIsWhatCounts) {
    // 2000 × 2000 takes 16 MB decoded, its eighth 250 000 bytes.
    const QByteArray jpeg = mediatest::EncodeJpeg(quadrants(2000, 2000), 80);
    const std::size_t budget = 1u << 20;
    EXPECT_EQ(DecodeJpeg(jpeg, budget).status, DecodeStatus::TooLarge);
    const DecodedImage small = DecodeJpegScaled(jpeg, QSize(160, 120), budget);
    ASSERT_TRUE(small.ok()) << small.detail.toStdString();
    EXPECT_EQ(small.image.size(), QSize(250, 250));
    // Asked for more than the budget holds, it is refused as the full decode is.
    EXPECT_EQ(DecodeJpegScaled(jpeg, QSize(1000, 1000), budget).status, DecodeStatus::TooLarge);
    // A progressive file keeps its full-size coefficients whatever the scale.
    const QByteArray progressive = mediatest::EncodeJpeg(quadrants(2000, 2000), 80, true);
    EXPECT_EQ(DecodeJpegScaled(progressive, QSize(160, 120), budget).status,
              DecodeStatus::TooLarge);
    EXPECT_TRUE(DecodeJpegScaled(progressive, QSize(160, 120), 64u << 20).ok());
}

TEST(JpegScalingBudget, AbsurdHeaderRefusedBeforeAnyAllocation) {
    EXPECT_EQ(DecodeJpegScaled(mediatest::JpegHeaderClaiming(60000, 60000), QSize(160, 120),
                               std::size_t(64) << 20)
                  .status,
              DecodeStatus::TooLarge);
}

TEST(JpegSizeRead, SizeFromTheHeaderAlone) {
    const QByteArray jpeg = mediatest::EncodeJpeg(quadrants(321, 123));
    struct Case {
        const char* name;
        QByteArray bytes;
        DecodeStatus status;
        QSize size;
    };
    const Case cases[] = {
        {"whole file", jpeg, DecodeStatus::Ok, {321, 123}},
        // The header is all it reads: the pixels may be missing.
        {"header only", mediatest::JpegHeaderClaiming(60000, 60000), DecodeStatus::Ok, {60000, 60000}},
        {"cut in the header", jpeg.left(20), DecodeStatus::Unreadable, {}},
        {"empty", QByteArray(), DecodeStatus::Unreadable, {}},
        {"not a JPEG", QByteArray("GIF89a not a jpeg at all"), DecodeStatus::Unreadable, {}},
    };
    for (const Case& c : cases) {
        const JpegSize s = ReadJpegSize(c.bytes);
        EXPECT_EQ(s.status, c.status) << c.name;
        EXPECT_EQ(s.size, c.size) << c.name;
        EXPECT_EQ(s.ok(), s.status == DecodeStatus::Ok) << c.name;
        if (!s.ok()) {
            EXPECT_FALSE(s.detail.isEmpty()) << c.name;
        }
    }
}

// A spare of the decoded size, held nowhere else, receives the picture in
// its own memory; any other spare is left alone. Whatever happens, every
// pixel is the plain decode's, whatever the spare held.
TEST(JpegReusing, DecodesIntoAFittingSpareWithThePlainDecodesPixels) {
    QImage grey(64, 48, QImage::Format_Grayscale8);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            grey.scanLine(y)[x] = uchar((x * 4 + y) & 0xFF);
    const QByteArray colour = mediatest::EncodeJpeg(mediatest::PhotoLikePicture(64, 48));
    const QByteArray progressive =
        mediatest::EncodeJpeg(mediatest::PhotoLikePicture(64, 48), 90, true);
    const QByteArray greyJpeg = mediatest::EncodeJpeg(grey);
    const auto spare = [](QSize size, QImage::Format format) {
        QImage image(size, format);
        image.fill(QColor(255, 0, 255));
        return image;
    };
    struct Case {
        const char* name;
        const QByteArray* bytes;
        QImage spare;
        bool shared;  // another picture holds the spare too
        bool reused;
    };
    const Case cases[] = {
        {"colour", &colour, spare({64, 48}, QImage::Format_RGB32), false, true},
        {"progressive", &progressive, spare({64, 48}, QImage::Format_RGB32), false, true},
        {"grey", &greyJpeg, spare({64, 48}, QImage::Format_RGB32), false, true},
        {"other size", &colour, spare({48, 64}, QImage::Format_RGB32), false, false},
        {"other format", &colour, spare({64, 48}, QImage::Format_ARGB32), false, false},
        {"shared", &colour, spare({64, 48}, QImage::Format_RGB32), true, false},
        {"none", &colour, QImage(), false, false},
    };
    for (const Case& c : cases) {
        const DecodedImage plain = DecodeJpeg(*c.bytes);
        ASSERT_TRUE(plain.ok()) << c.name;
        QImage input = c.spare.copy();
        const QImage other = c.shared ? input : QImage();
        const QImage before = input.copy();
        const uchar* memory = input.constBits();
        const DecodedImage d = DecodeJpegReusing(*c.bytes, std::move(input));
        ASSERT_TRUE(d.ok()) << c.name;
        EXPECT_EQ(d.image.format(), QImage::Format_RGB32) << c.name;
        EXPECT_EQ(d.image, plain.image) << c.name;
        EXPECT_EQ(d.image.constBits() == memory, c.reused) << c.name;
        if (c.shared) {
            EXPECT_EQ(other, before) << c.name;
        }
    }
    // A broken file fails as the plain decode does.
    QImage broken = spare({64, 48}, QImage::Format_RGB32);
    EXPECT_EQ(DecodeJpegReusing(colour.left(40), std::move(broken)).status,
              DecodeJpeg(colour.left(40)).status);
}
