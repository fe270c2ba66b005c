#include "format_samples.h"
#include "formats/dib.h"
#include "formats/metafile.h"

#include <QPainter>
#include <gtest/gtest.h>

using formats::Metafile;
using formatstest::EmfBuilder;
using formatstest::le16;
using formatstest::le32;
using formatstest::QuadrantsPicture;
using formatstest::WmfBuilder;

namespace {

QRgb px(const QImage& img, int x, int y) { return img.pixel(x, y) | 0xFF000000u; }

QImage render(const QByteArray& bytes, QSize size) {
    auto m = Metafile::parse(bytes);
    EXPECT_TRUE(m.has_value());
    if (!m) {
        return {};
    }
    return m->toImage(size);
}

// The bounding box of the pixels that are not white.
QRect inkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (px(img, x, y) != qRgb(255, 255, 255)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace

TEST(Wmf, NaturalSizeFromThePlaceableHeader) {
    auto m = Metafile::parse(WmfBuilder(1440, 720, 1440).bytes());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind(), Metafile::Kind::Wmf);
    EXPECT_EQ(m->size(), QSize(96, 48));
}

TEST(Wmf, WindowOriginAndExtentMapOntoTheTarget) {
    // Frame 100 × 100 units; the window shows (50, 50)-(150, 150), so a
    // rectangle from (50, 50) to (100, 100) fills the top-left quarter.
    const QByteArray wmf = WmfBuilder(100, 100)
                               .windowOrg(50, 50)
                               .windowExt(100, 100)
                               .createBrush(0, qRgb(0, 0, 255))
                               .selectObject(0)
                               .createPen(5, 0, 0)
                               .selectObject(1)
                               .rectangle(50, 50, 100, 100)
                               .bytes();
    const QImage img = render(wmf, QSize(40, 40));
    EXPECT_EQ(px(img, 5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(px(img, 18, 18), qRgb(0, 0, 255));
    EXPECT_EQ(px(img, 30, 30), qRgb(255, 255, 255));
    EXPECT_EQ(inkBox(img), QRect(0, 0, 20, 20));
}

TEST(Wmf, PensBrushesPolygonsEllipsesAndLines) {
    const QByteArray wmf = WmfBuilder(100, 100)
                               .windowExt(100, 100)
                               .createPen(0, 0, qRgb(255, 0, 0))      // object 0
                               .createBrush(0, qRgb(0, 128, 0))       // object 1
                               .selectObject(0)
                               .selectObject(1)
                               .polygon({{0, 0}, {40, 0}, {40, 40}, {0, 40}})
                               .ellipse(60, 60, 100, 100)
                               .moveTo(0, 80)
                               .lineTo(50, 80)
                               .createBrush(1, 0)                     // object 2: none
                               .selectObject(2)
                               .polyline({{60, 10}, {90, 10}})
                               .bytes();
    const QImage img = render(wmf, QSize(100, 100));
    EXPECT_EQ(px(img, 20, 20), qRgb(0, 128, 0));   // polygon inside
    EXPECT_EQ(px(img, 80, 80), qRgb(0, 128, 0));   // ellipse centre
    EXPECT_EQ(px(img, 61, 61), qRgb(255, 255, 255));  // outside the ellipse, in its box
    EXPECT_EQ(px(img, 25, 80), qRgb(255, 0, 0));   // the line
    EXPECT_EQ(px(img, 75, 10), qRgb(255, 0, 0));   // the polyline
}

TEST(Wmf, StretchedDibKeepsItsOrientation) {
    const QByteArray wmf = WmfBuilder(100, 100).windowExt(100, 100).stretchDib(0, 0, 100, 100, QuadrantsPicture()).bytes();
    const QImage img = render(wmf, QSize(20, 20));
    EXPECT_EQ(px(img, 2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(px(img, 17, 2), qRgb(0, 255, 0));
    EXPECT_EQ(px(img, 2, 17), qRgb(0, 0, 255));
    EXPECT_EQ(px(img, 17, 17), qRgb(255, 255, 0));
}

// A bottom-up DIB's source rectangle counts its rows from the bottom: the
// 1 × 1 source at (0, 0) is the lower-left pixel.
TEST(Metafile, ABottomUpDibsSourceCountsFromTheBottom) {
    const QImage q = QuadrantsPicture();
    const QByteArray files[] = {
        WmfBuilder(100, 100).windowExt(100, 100).stretchDib(0, 0, 100, 100, q, QRect(0, 0, 1, 1)).bytes(),
        EmfBuilder(100, 100).stretchDiBits(0, 0, 100, 100, q, QRect(0, 0, 1, 1)).bytes(),
        EmfBuilder(100, 100).stretchDiBits(0, 0, 100, 100, q, QRect(1, 1, 1, 1)).bytes(),
    };
    const QRgb expected[] = {qRgb(0, 0, 255), qRgb(0, 0, 255), qRgb(0, 255, 0)};
    for (int i = 0; i < 3; ++i) {
        const QImage img = render(files[i], QSize(20, 20));
        EXPECT_EQ(px(img, 2, 2), expected[i]) << i;
        EXPECT_EQ(px(img, 17, 17), expected[i]) << i;
    }
}

// A DIB whose pixel rows are cut short is refused before Qt's reader, which
// would leave the missing rows uninitialised.
TEST(Dib, RowsCutShortAreCounted) {
    const QByteArray bmp = formatstest::Bmp24(QuadrantsPicture());
    EXPECT_TRUE(formats::BmpPixelsComplete(bmp));
    EXPECT_FALSE(formats::BmpPixelsComplete(bmp.chopped(1)));
    EXPECT_FALSE(formats::BmpPixelsComplete(bmp.left(10)));
    formats::DibHeader header;
    header.width = 3;
    header.height = -2;
    header.bitCount = 24;
    EXPECT_TRUE(formats::DibPixelsComplete(header, 2 * 12));  // rows padded to 4 bytes
    EXPECT_FALSE(formats::DibPixelsComplete(header, 2 * 12 - 1));
    header.compression = 1;  // run-length rows cannot be counted
    EXPECT_TRUE(formats::DibPixelsComplete(header, 0));
}

TEST(Wmf, TextIsDrawnAtItsReferencePoint) {
    const QByteArray wmf = WmfBuilder(200, 100)
                               .windowExt(200, 100)
                               .createFont(-20, "Arial")
                               .selectObject(0)
                               .textColour(qRgb(0, 0, 0))
                               .backgroundMode(1)
                               .textOut(50, 30, "Hello")
                               .bytes();
    const QImage img = render(wmf, QSize(200, 100));
    const QRect box = inkBox(img);
    ASSERT_FALSE(box.isEmpty());
    // Top-aligned at (50, 30): the ink starts just right of x = 50, below
    // y = 30, and stays within one line of 20-pixel characters.
    EXPECT_GE(box.left(), 50);
    EXPECT_LE(box.left(), 54);
    EXPECT_GE(box.top(), 30);
    EXPECT_LE(box.bottom(), 30 + 24);
    EXPECT_GT(box.width(), 30);
}

TEST(Emf, NaturalSizeAndShapes) {
    const QByteArray emf = EmfBuilder(80, 60)
                               .createBrush(1, 0, qRgb(0, 0, 255))
                               .createPen(2, 0, 0, qRgb(255, 0, 0))
                               .selectObject(1)
                               .selectObject(2)
                               .polygon16({{0, 0}, {30, 0}, {30, 30}, {0, 30}})
                               .ellipse(40, 20, 80, 60)
                               .polyline16({{0, 50}, {30, 50}})
                               .bytes();
    auto m = Metafile::parse(emf);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind(), Metafile::Kind::Emf);
    EXPECT_EQ(m->size(), QSize(80, 60));
    const QImage img = m->toImage(QSize(80, 60));
    EXPECT_EQ(px(img, 15, 15), qRgb(0, 0, 255));
    EXPECT_EQ(px(img, 60, 40), qRgb(0, 0, 255));
    EXPECT_EQ(px(img, 15, 50), qRgb(255, 0, 0));
    EXPECT_EQ(px(img, 35, 10), qRgb(255, 255, 255));
    // Drawn at twice the size, everything doubles.
    const QImage big = m->toImage(QSize(160, 120));
    EXPECT_EQ(px(big, 120, 80), qRgb(0, 0, 255));
    EXPECT_EQ(px(big, 70, 20), qRgb(255, 255, 255));
}

TEST(Emf, WindowOriginDibAndText) {
    const QByteArray emf = EmfBuilder(100, 100)
                               .windowOrg(-50, 0)  // logical x = -50 is the left edge
                               .stretchDiBits(-50, 0, 50, 50, QuadrantsPicture())
                               .createFont(1, -16, "Arial")
                               .selectObject(1)
                               .backgroundMode(1)
                               .textOutW(10, 60, QStringLiteral("Été"))
                               .bytes();
    const QImage img = render(emf, QSize(100, 100));
    EXPECT_EQ(px(img, 5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(px(img, 45, 5), qRgb(0, 255, 0));
    EXPECT_EQ(px(img, 5, 45), qRgb(0, 0, 255));
    EXPECT_EQ(px(img, 45, 45), qRgb(255, 255, 0));
    const QImage lower = img.copy(0, 55, 100, 45);
    const QRect box = inkBox(lower);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 60);  // logical 10 is pixel 60
    EXPECT_LE(box.bottom() + 55, 60 + 20);
}

TEST(Metafile, BrokenFilesFailCleanly) {
    const QByteArray good = WmfBuilder(10, 10).rectangle(0, 0, 5, 5).bytes();
    const struct {
        const char* name;
        QByteArray bytes;
        bool parses;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"no placeable key", QByteArray(64, '\x01'), false},
        {"frame of no size", WmfBuilder(0, 10).bytes(), false},
        {"units per inch 0", WmfBuilder(10, 10, 0).bytes(), false},
        {"record size past the end",
         WmfBuilder(10, 10).rawRecord(le32(0x7FFFFFFF) + le16(0x041B)).bytes(false), false},
        {"record size below its header", WmfBuilder(10, 10).rawRecord(le32(1) + le16(0x041B)).bytes(false), false},
        {"cut in a record header", good.left(good.size() - 3), false},
        {"emf header size past the end",
         [] { QByteArray b = EmfBuilder(10, 10).bytes(); b.replace(4, 4, le32(100000)); return b; }(), false},
        {"emf record of size 0", EmfBuilder(10, 10).bytes(false) + le32(43) + le32(0), false},
        {"emf record size not a multiple of 4", EmfBuilder(10, 10).bytes(false) + le32(43) + le32(10) + QByteArray(2, '\0'), false},
    };
    for (const auto& c : cases) {
        QString why;
        EXPECT_EQ(Metafile::parse(c.bytes, &why).has_value(), c.parses) << c.name;
        if (!c.parses) {
            EXPECT_FALSE(why.isEmpty()) << c.name;
        }
    }
}

TEST(Metafile, RecordsWhoseFieldsRunPastTheirEndStopTheDrawing) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        // A polygon that claims 1000 points in a record holding 2.
        {"wmf polygon count", WmfBuilder(10, 10).record(0x0324, {1000, 1, 1, 2, 2}).bytes()},
        {"wmf rectangle short", WmfBuilder(10, 10).record(0x041B, {1, 2}).bytes()},
        {"wmf text count", WmfBuilder(10, 10).record(0x0521, {500, 0x4141}).bytes()},
        {"wmf poly-polygon counts", WmfBuilder(10, 10).record(0x0538, {3, 100, 100, 100}).bytes()},
        {"emf polygon count", EmfBuilder(10, 10).record(86, le32(0) + le32(0) + le32(0) + le32(0) + le32(100000)).bytes()},
        {"emf text offset", EmfBuilder(10, 10).record(84, QByteArray(36, '\0') + le32(5) + le32(9999) + QByteArray(24, '\0')).bytes()},
        {"emf dib offset", EmfBuilder(10, 10).record(81, QByteArray(40, '\0') + le32(10000) + le32(40) + le32(0) + le32(0) + le32(0) + le32(0x00CC0020) + le32(5) + le32(5)).bytes()},
        {"emf poly-polygon total", EmfBuilder(10, 10).record(91, QByteArray(16, '\0') + le32(2) + le32(7) + le32(3) + le32(3)).bytes()},
    };
    for (const auto& c : cases) {
        auto m = Metafile::parse(c.bytes);
        ASSERT_TRUE(m) << c.name;
        QImage img(10, 10, QImage::Format_RGB32);
        QPainter p(&img);
        QString why;
        EXPECT_FALSE(m->render(p, img.rect(), &why)) << c.name;
        EXPECT_FALSE(why.isEmpty()) << c.name;
        EXPECT_TRUE(m->toImage(QSize(10, 10)).isNull()) << c.name;
    }
}

TEST(Metafile, OutOfRangeObjectsAndStatesAreIgnored) {
    WmfBuilder b(10, 10, 96, 1);
    b.selectObject(30000).deleteObject(-1).record(0x0127, {-5000});  // restore past the stack
    for (int i = 0; i < 400; ++i) {
        b.record(0x001E, {});  // save, past the bound
    }
    // A DIB whose colour table claims more entries than it holds.
    QByteArray dib = le32(40) + le32(2) + le32(2) + le16(1) + le16(8) + le32(0) + le32(0) +
                     le32(0) + le32(0) + le32(0x7FFFFFFF) + le32(0);
    b.rawRecord(le32(3 + (22 + dib.size()) / 2) + le16(0x0F43) + le32(0x00CC0020) + le16(0) +
                le16(2) + le16(2) + le16(0) + le16(0) + le16(10) + le16(10) + le16(0) + le16(0) + dib);
    auto m = Metafile::parse(b.bytes());
    ASSERT_TRUE(m);
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    m->render(p, img.rect());  // no crash, no read outside
    EmfBuilder e(10, 10);
    e.selectObject(0x7FFFFFF0).record(40, le32(0xFFFFFFFF)).createPen(70000, 0, 1, 0);
    auto em = Metafile::parse(e.bytes());
    ASSERT_TRUE(em);
    EXPECT_FALSE(em->toImage(QSize(10, 10)).isNull());
}
