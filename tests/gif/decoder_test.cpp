#include "gif/gif_decoder.h"

#include "gif_samples.h"
#include "gif_writer.h"

#include <gtest/gtest.h>

using namespace gif;
using giftest::GifWriter;
using giftest::Image;
using giftest::kFour;
using giftest::packCodes;
using giftest::solidImage;
using giftest::subBlocks;

namespace {

std::vector<std::uint8_t> rowsOf(const IndexedBitmap& b) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            out.push_back(b.pixel(x, y));
        }
    }
    return out;
}

}  // namespace

TEST(GifDecoder, HeaderVersions) {
    struct Case {
        const char* header;
        TGIFVersion version;
    } cases[] = {
        {"GIF87a", TGIFVersion::gvGIF87a},
        {"GIF89a", TGIFVersion::gvGIF89a},
        {"GIF19z", TGIFVersion::gvGIF89a},  // fifth byte '9'
        {"GIF8xa", TGIFVersion::gvGIF87a},
    };
    for (const Case& c : cases) {
        GifWriter w;
        w.header(c.header).screen(2, 2, kFour).image(solidImage(2, 2, 1)).trailer();
        const GifDecodeOutcome r = DecodeGif(w.bytes());
        ASSERT_TRUE(r.ok) << c.header;
        EXPECT_EQ(r.data.Version, c.version) << c.header;
    }
}

TEST(GifDecoder, FailuresOfTheWholeFile) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int status;
        GifFailure failure;
    };
    GifWriter zeroWidth;
    zeroWidth.header().screen(4, 4, kFour).image(solidImage(2, 2, 1)).descriptor(0, 0, 0, 4);
    zeroWidth.imageData(2, subBlocks(packCodes({4, 1, 5}, 2))).trailer();
    const Case cases[] = {
        {"empty", QByteArray(), gsNoData, GifFailure::NoData},
        {"not a gif", QByteArray("PNG89a\x01\x00\x01\x00\x00\x00\x00;", 14), gsLoading,
         GifFailure::NotAGif},
        {"header only", QByteArray("GIF89a"), gsLoading, GifFailure::NotAGif},
        {"zero-width image", zeroWidth.bytes(), gsLoading, GifFailure::EmptyImage},
    };
    for (const Case& c : cases) {
        const GifDecodeOutcome r = DecodeGif(c.bytes);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.failure, c.failure) << c.name;
        EXPECT_TRUE(r.data.Frames.empty()) << c.name;
    }
}

TEST(GifDecoder, InterlacedRowsFillInPassOrder) {
    // Each row of the data stream holds its own position in the stream, so
    // the decoded row y tells in which order it was filled.
    struct Case {
        int height;
        std::vector<int> order;  // image rows in the order they are filled
    } cases[] = {
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2, 1}},
        {5, {0, 4, 2, 1, 3}},
        {9, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> stream;
        for (int i = 0; i < c.height; ++i) {
            stream.insert(stream.end(), 2, std::uint8_t(i));
        }
        std::vector<QRgb> colours(16, qRgb(0, 0, 0));
        GifWriter w;
        w.header().screen(2, c.height, colours).descriptor(0, 0, 2, c.height, {}, true);
        w.imageData(4, subBlocks(packCodes(giftest::lzwCodes(stream, 4), 4))).trailer();
        const GifDecodeOutcome r = DecodeGif(w.bytes());
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.data.Frames.size(), 1u);
        const IndexedBitmap& b = r.data.Frames[0].Bitmap;
        EXPECT_TRUE(r.data.Frames[0].Interlaced);
        EXPECT_TRUE(r.data.AnyInterlaced);
        for (int i = 0; i < c.height; ++i) {
            EXPECT_EQ(b.pixel(0, c.order[std::size_t(i)]), i)
                << "height " << c.height << " fill " << i;
            EXPECT_EQ(b.pixel(1, c.order[std::size_t(i)]), i);
        }
    }
}

TEST(GifDecoder, RowsAreStoredBottomUpWithPaddedStride) {
    GifWriter w;
    Image img;
    img.width = 3;
    img.height = 2;
    img.pixels = {1, 2, 3, 0, 1, 2};
    w.header().screen(3, 2, kFour).image(img).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    const IndexedBitmap& b = r.data.Frames[0].Bitmap;
    EXPECT_EQ(b.stride(), 4);
    // The image's first row is the buffer's last.
    EXPECT_EQ(b.bits()[4], 1);
    EXPECT_EQ(b.bits()[5], 2);
    EXPECT_EQ(b.bits()[0], 0);
    EXPECT_EQ(rowsOf(b), (std::vector<std::uint8_t>{1, 2, 3, 0, 1, 2}));
}

TEST(GifDecoder, LoopCount) {
    struct Case {
        int written;  // -1: no NETSCAPE2.0 extension
        int expected;
    } cases[] = {{-1, 1}, {0, 0}, {2, 2}, {65535, 65535}};
    for (const Case& c : cases) {
        const GifDecodeOutcome r = DecodeGif(giftest::threeFrames(c.written));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.data.LoopCount, c.expected) << c.written;
    }
}

TEST(GifDecoder, GraphicControlAppliesToTheNextImageOnly) {
    GifWriter w;
    w.header().screen(4, 4, kFour).control(2, 7, true, 3);
    w.image(solidImage(4, 4, 1)).image(solidImage(4, 4, 2)).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.data.Frames.size(), 2u);
    const TGIFFrame& a = r.data.Frames[0];
    const TGIFFrame& b = r.data.Frames[1];
    EXPECT_EQ(a.Delay, 70);
    EXPECT_EQ(a.Disposal, 2);
    EXPECT_TRUE(a.Transparent);
    EXPECT_EQ(a.TransparentIndex, 3);
    EXPECT_EQ(a.transparentColourValue(), 0xFF0000u);  // blue: B × 65536
    EXPECT_EQ(b.Delay, 0);
    EXPECT_EQ(b.Disposal, 0);
    EXPECT_FALSE(b.Transparent);
    EXPECT_TRUE(b.Mask.isNull());
}

TEST(GifDecoder, DisposalMapping) {
    const int expected[8] = {0, 1, 2, 3, 2, 2, 2, 2};
    for (int d = 0; d < 8; ++d) {
        GifWriter w;
        w.header().screen(2, 2, kFour).control(d, 0).image(solidImage(2, 2, 1)).trailer();
        const GifDecodeOutcome r = DecodeGif(w.bytes());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.data.Frames[0].Disposal, expected[d]) << "written " << d;
    }
}

TEST(GifDecoder, CommentBelongsToTheFirstImageOnly) {
    GifWriter w;
    w.header().screen(2, 2, kFour).comment("caf\xe9 ").comment("two");
    w.image(solidImage(2, 2, 1)).image(solidImage(2, 2, 2)).comment("after").trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.data.Frames.size(), 2u);
    EXPECT_EQ(r.data.Frames[0].Comment, QString::fromUtf8("café two"));
    EXPECT_EQ(r.data.Frames[1].Comment, QString());
}

TEST(GifDecoder, ImageWiderThanTheLimitIsDroppedWithWhatFollows) {
    GifWriter w;
    w.header().screen(4, 4, kFour).image(solidImage(4, 4, 1));
    w.descriptor(0, 0, 20000, 1).imageData(2, subBlocks(packCodes({4, 1, 5}, 2)));
    w.image(solidImage(4, 4, 2)).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.status, gsSuccess);
    EXPECT_EQ(r.data.Frames.size(), 1u);
    EXPECT_EQ(r.data.LogicalWidth, 4);
}

TEST(GifDecoder, TruncatedDataKeepWhatWasDecoded) {
    // Literal codes 0, 1, 2, 3, 0, 1, ... for 16 pixels. The clear code and
    // the first three codes take 3 bits each, the next ones 4, so the first
    // three bytes hold exactly six pixels; the file ends there.
    std::vector<int> codes = {4};
    for (int i = 0; i < 16; ++i) {
        codes.push_back(i % 4);
    }
    codes.push_back(5);
    const QByteArray packed = packCodes(codes, 2);
    GifWriter w;
    w.header().screen(4, 4, kFour).control(0, 0, true, 3).descriptor(0, 0, 4, 4);
    w.imageData(2, QByteArray(1, char(3)) + packed.left(3));
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.data.Frames.size(), 1u);
    const TGIFFrame& f = r.data.Frames[0];
    std::vector<std::uint8_t> expected(16, 0);
    for (int i = 0; i < 6; ++i) {
        expected[std::size_t(i)] = std::uint8_t(i % 4);
    }
    EXPECT_EQ(rowsOf(f.Bitmap), expected);
    // Decoded pixels are transparent only at the transparent index; the
    // pixels the data did not reach are all transparent.
    for (int i = 0; i < 16; ++i) {
        const bool transparent = i >= 6 || i == 3;
        EXPECT_EQ(f.Mask.isSet(i % 4, i / 4), transparent) << i;
    }
}

TEST(GifDecoder, CodesAtAndBeyondTheFreeCode) {
    // Minimum code size 2: clear 4, end 5, first free code 6.
    // 1 -> "1"; 2 -> "2" (6 = "12"); 6 -> "12" (7 = "21"); 8 at the free
    // code -> "121"; 12 beyond the free code (9) -> the previous string and
    // its first character, "1211"; 3 -> "3".
    GifWriter w;
    w.header().screen(4, 3, kFour).descriptor(0, 0, 4, 3);
    w.imageData(2, subBlocks(packCodes({4, 1, 2, 6, 8, 12, 3, 5}, 2))).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(rowsOf(r.data.Frames[0].Bitmap),
              (std::vector<std::uint8_t>{1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 1, 3}));
}

TEST(GifDecoder, CorruptCodeStreamsKeepTheFrame) {
    struct Case {
        const char* name;
        int minCodeSize;
        std::vector<int> codes;
        int colours;                       // global table size
        std::vector<std::uint8_t> pixels;  // the 4 pixels of a 4 × 1 image
    } cases[] = {
        // The first code after a clear must be a literal.
        {"non-literal after clear", 2, {4, 1, 2, 4, 7, 1, 5}, 4, {1, 2, 0, 0}},
        {"non-literal first code", 2, {7, 1, 5}, 4, {0, 0, 0, 0}},
        // Clear then end is simply the end.
        {"clear then end", 2, {4, 3, 4, 5}, 4, {3, 0, 0, 0}},
        // Code size 9: literals above the colour table are corrupt.
        // (Code size 11: the fixture code-size-11-index-past-table.gif.)
        {"code size 9 index past the table", 9, {512, 3, 1, 300, 2, 513}, 4, {3, 1, 0, 0}},
        // The end code stops the data; what follows is not decoded.
        {"end code", 2, {4, 1, 5, 2, 2}, 4, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<QRgb> colours(std::size_t(c.colours), qRgb(9, 9, 9));
        GifWriter w;
        w.header().screen(4, 1, colours).descriptor(0, 0, 4, 1);
        w.imageData(c.minCodeSize, subBlocks(packCodes(c.codes, c.minCodeSize)));
        w.image(solidImage(4, 1, 2)).trailer();  // a frame after the corrupt one still loads
        const GifDecodeOutcome r = DecodeGif(w.bytes());
        ASSERT_TRUE(r.ok) << c.name;
        ASSERT_EQ(r.data.Frames.size(), 2u) << c.name;
        EXPECT_EQ(rowsOf(r.data.Frames[0].Bitmap), c.pixels) << c.name;
        EXPECT_EQ(rowsOf(r.data.Frames[1].Bitmap), (std::vector<std::uint8_t>{2, 2, 2, 2}))
            << c.name;
    }
}

// A minimum code size of 0 leaves the frame blank and the file goes on: the
// fixture min-code-size-zero.gif of the fuzz regression table.

TEST(GifDecoder, MinimumCodeSizeAbove11DropsTheFrameAndEndsTheLoad) {
    GifWriter w;
    w.header().screen(4, 1, kFour).image(solidImage(4, 1, 1)).descriptor(0, 0, 4, 1);
    w.imageData(12, subBlocks(QByteArray(4, '\0'))).image(solidImage(4, 1, 2)).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.Frames.size(), 1u);
}

TEST(GifDecoder, ZeroLengthSubBlockEndsTheData) {
    GifWriter w;
    w.header().screen(4, 1, kFour).descriptor(0, 0, 4, 1).imageData(2, QByteArray(1, '\0'));
    w.image(solidImage(4, 1, 2)).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.data.Frames.size(), 2u);
    EXPECT_EQ(rowsOf(r.data.Frames[0].Bitmap), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(rowsOf(r.data.Frames[1].Bitmap), (std::vector<std::uint8_t>{2, 2, 2, 2}));
}

TEST(GifDecoder, CodesReadAcrossSubBlocksOfAnySize) {
    const QByteArray still = giftest::stillPicture(61, 37);
    const GifDecodeOutcome ref = DecodeGif(still);
    ASSERT_TRUE(ref.ok);
    // The same codes, re-framed in sub-blocks of 1 and 7 bytes.
    std::vector<std::uint8_t> pixels = [&] {
        std::vector<std::uint8_t> p;
        for (int y = 0; y < 37; ++y) {
            for (int x = 0; x < 61; ++x) {
                p.push_back(ref.data.Frames[0].Bitmap.pixel(x, y));
            }
        }
        return p;
    }();
    const QByteArray packed = packCodes(giftest::lzwCodes(pixels, 8), 8);
    for (int blockSize : {1, 7, 254}) {
        GifWriter w;
        w.header().screen(61, 37, giftest::rainbowPalette()).descriptor(0, 0, 61, 37);
        w.imageData(8, subBlocks(packed, blockSize)).trailer();
        const GifDecodeOutcome r = DecodeGif(w.bytes());
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(rowsOf(r.data.Frames[0].Bitmap), pixels) << blockSize;
    }
}

TEST(GifDecoder, LocalAndGlobalColourTables) {
    GifWriter w;
    w.header().screen(2, 1, {qRgb(1, 2, 3), qRgb(4, 5, 6)});
    Image global = solidImage(2, 1, 1);
    Image local = solidImage(2, 1, 1);
    local.localTable = {qRgb(10, 0, 0), qRgb(20, 0, 0), qRgb(30, 0, 0), qRgb(40, 0, 0),
                        qRgb(50, 0, 0)};
    w.image(global).image(local).image(global).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.data.Frames.size(), 3u);
    const TGIFFrame& g = r.data.Frames[0];
    const TGIFFrame& l = r.data.Frames[1];
    EXPECT_FALSE(g.HasLocalTable);
    EXPECT_EQ(g.LocalDepth, 0);
    EXPECT_EQ(g.Bitmap.palette().size(), 2);  // 2^global depth
    EXPECT_EQ(g.Bitmap.palette()[1], qRgb(4, 5, 6));
    EXPECT_TRUE(l.HasLocalTable);
    EXPECT_EQ(l.LocalDepth, 3);
    EXPECT_EQ(l.Bitmap.palette().size(), 8);
    EXPECT_EQ(l.Bitmap.palette()[1], qRgb(20, 0, 0));
    EXPECT_EQ(l.Bitmap.palette()[7], qRgb(0, 0, 0));
    // The colour depth rises to the local table's; a later frame on the
    // global table gets a palette of that depth.
    EXPECT_EQ(r.data.ColourDepth, 3);
    EXPECT_EQ(r.data.Frames[2].Bitmap.palette().size(), 8);
    EXPECT_EQ(r.data.Frames[2].Bitmap.palette()[1], qRgb(4, 5, 6));
}

TEST(GifDecoder, NoGlobalTableGivesBlack) {
    GifWriter w;
    w.header().screen(2, 1).image(solidImage(2, 1, 0)).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.ColourDepth, 0);
    EXPECT_EQ(r.data.Frames[0].Bitmap.palette(), QList<QRgb>{qRgb(0, 0, 0)});
}

TEST(GifDecoder, TransparencyMask) {
    GifWriter w;
    Image img;
    img.width = 9;  // crosses a mask byte
    img.height = 2;
    img.pixels = {2, 0, 2, 1, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    w.header().screen(9, 2, kFour).control(0, 0, true, 2).image(img).trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    const TGIFFrame& f = r.data.Frames[0];
    ASSERT_FALSE(f.Mask.isNull());
    EXPECT_EQ(f.Mask.stride(), 4);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(f.Mask.isSet(i % 9, i / 9), img.pixels[std::size_t(i)] == 2) << i;
    }
    EXPECT_TRUE(r.data.AnyTransparent);
    EXPECT_EQ(f.transparentColourValue(), 0x0000FFu);  // red
    // The mask's first image row is its last in memory, most significant bit first.
    EXPECT_EQ(f.Mask.scanLine(0) - f.Mask.scanLine(1), 4);
    EXPECT_EQ(f.Mask.scanLine(0)[0], 0xAF);
    EXPECT_EQ(f.Mask.scanLine(0)[1] & 0x80, 0x80);  // padding bits carry no meaning
}

TEST(GifDecoder, TrailerOnlyAndNoImage) {
    GifWriter w;
    w.header().screen(5, 3, kFour).trailer();
    GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.data.Frames.empty());
    EXPECT_EQ(r.data.LogicalWidth, 5);
    // Without a trailer at all.
    GifWriter bare;
    bare.header().screen(5, 3);
    r = DecodeGif(bare.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.data.Frames.empty());
}

TEST(GifDecoder, FileEndingWithTheSingleTrailerByteLoads) {
    GifWriter w;
    w.header().screen(2, 2, kFour).image(solidImage(2, 2, 1)).trailer();
    ASSERT_EQ(w.bytes().back(), ';');
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.Frames.size(), 1u);
}

TEST(GifDecoder, EndOfDataInsideAnExtensionKeepsTheFrames) {
    GifWriter base;
    base.header().screen(2, 2, kFour).image(solidImage(2, 2, 1));
    const QByteArray cuts[] = {
        QByteArray("\x21", 1),              // introducer alone
        QByteArray("\x21\xF9\x04\x01", 4),  // graphic control cut
        QByteArray("\x21\xFE\x05"
                   "ab",
                   5),  // comment cut
        QByteArray("\x21\xFF\x0B"
                   "NETSC",
                   8),  // application cut
        QByteArray("\x21\xFF\x0B"
                   "NETSCAPE2.0\x03\x01",
                   16),
        QByteArray("\x21\x01\x0C\x00\x00", 5),  // plain text cut
        QByteArray("\x21\x77\x04"
                   "ab",
                   5),  // unknown extension cut
    };
    for (const QByteArray& cut : cuts) {
        const GifDecodeOutcome r = DecodeGif(base.bytes() + cut);
        ASSERT_TRUE(r.ok) << cut.toHex().constData();
        EXPECT_EQ(r.data.Frames.size(), 1u) << cut.toHex().constData();
    }
}

TEST(GifDecoder, TruncatedHeadersDropTheFrame) {
    GifWriter base;
    base.header().screen(2, 2, kFour).image(solidImage(2, 2, 1));
    GifWriter withLocal;
    withLocal.descriptor(0, 0, 2, 2, {qRgb(1, 1, 1), qRgb(2, 2, 2)});
    const QByteArray cuts[] = {
        QByteArray(",\x00\x00", 3),  // descriptor cut
        withLocal.bytes().left(12),  // local table cut
        withLocal.bytes(),           // minimum code size missing
    };
    for (const QByteArray& cut : cuts) {
        const GifDecodeOutcome r = DecodeGif(base.bytes() + cut);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.data.Frames.size(), 1u);
    }
}

TEST(GifDecoder, AtMost256Frames) {
    GifWriter w;
    w.header().screen(1, 1, kFour);
    for (int i = 0; i < 258; ++i) {
        w.image(solidImage(1, 1, i % 4));
    }
    w.trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.Frames.size(), 256u);
}

TEST(GifDecoder, LogicalSizeGrowsToContainEveryFrame) {
    GifWriter w;
    w.header()
        .screen(4, 4, kFour)
        .image(solidImage(2, 3, 1, 5, 2))
        .image(solidImage(1, 1, 1, 0, 9))
        .trailer();
    const GifDecodeOutcome r = DecodeGif(w.bytes());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data.ScreenWidth, 4);
    EXPECT_EQ(r.data.LogicalWidth, 7);
    EXPECT_EQ(r.data.LogicalHeight, 10);
}

TEST(GifDecoder, FirstImageOnly) {
    GifWriter w;
    w.header()
        .screen(2, 2, kFour)
        .comment("c")
        .image(solidImage(2, 2, 1))
        .image(solidImage(2, 2, 2))
        .trailer();
    GifDecodeOptions o;
    o.FirstImageOnly = true;
    const GifDecodeOutcome r = DecodeGif(w.bytes(), o);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.data.Frames.size(), 1u);
    EXPECT_EQ(r.data.Frames[0].Comment, "c");
}

TEST(GifDecoder, MemoryBudgetIsCheckedBeforeAllocating) {
    struct Case {
        const char* name;
        QByteArray bytes;
        std::size_t budget;
    };
    // (A screen of 65535 × 65535: the fixture huge-logical-screen.gif.)
    // 16384 × 16384 frames on a screen of that size: 1 GiB of composed image
    // alone, plus the frame.
    GifWriter hugeFrames;
    hugeFrames.header().screen(16384, 16384, kFour);
    for (int i = 0; i < 3; ++i) {
        hugeFrames.descriptor(0, 0, 16384, 16384).imageData(2, subBlocks(packCodes({4, 1, 5}, 2)));
    }
    hugeFrames.trailer();
    GifWriter many;
    many.header().screen(10, 10, kFour);
    for (int i = 0; i < 20; ++i) {
        many.image(solidImage(10, 10, 1));
    }
    many.trailer();
    const Case cases[] = {
        {"frames of 16384 x 16384", hugeFrames.bytes(), kDefaultMemoryBudgetBytes},
        {"many small frames over a small budget", many.bytes(), 2000},
    };
    for (const Case& c : cases) {
        GifDecodeOptions o;
        o.MemoryBudgetBytes = c.budget;
        const GifDecodeOutcome r = DecodeGif(c.bytes, o);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.failure, GifFailure::TooLarge) << c.name;
        EXPECT_EQ(r.status, gsLoading) << c.name;
    }
    GifDecodeOptions roomy;
    roomy.MemoryBudgetBytes = 100000;
    EXPECT_TRUE(DecodeGif(many.bytes(), roomy).ok);
}

TEST(GifDecoder, ProgressAndCancellation) {
    const QByteArray big = giftest::stillPicture(400, 300);  // 120000 pixels, 32-row reports
    int calls = 0;
    qint64 last = -1;
    GifDecodeOptions o;
    o.OnProgress = [&](qint64 done, qint64 total, int percent, bool&) {
        ++calls;
        EXPECT_EQ(total, big.size());
        EXPECT_GE(done, last);
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
        last = done;
    };
    ASSERT_TRUE(DecodeGif(big, o).ok);
    // Two blocks (image, trailer), the final report and 300 / 32 row reports.
    EXPECT_EQ(calls, 2 + 1 + 300 / 32);
    EXPECT_EQ(last, big.size());

    int reports = 0;
    o.OnProgress = [&](qint64, qint64, int, bool& keep) {
        if (++reports == 3) {
            keep = false;  // in the middle of the image
        }
    };
    const GifDecodeOutcome r = DecodeGif(big, o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, gsCancelled);
    EXPECT_EQ(r.failure, GifFailure::Cancelled);
}

TEST(GifDecoder, SmallFramesReportNoRows) {
    const QByteArray small = giftest::stillPicture(300, 300);  // 90000 pixels
    int calls = 0;
    GifDecodeOptions o;
    o.OnProgress = [&](qint64, qint64, int, bool&) { ++calls; };
    ASSERT_TRUE(DecodeGif(small, o).ok);
    EXPECT_EQ(calls, 3);
}
