#include "gif/gif_compositor.h"
#include "gif_samples.h"
#include "gif_writer.h"
#include "platform/testing/fixture_table.h"
#include "platform/testing/temp_root.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace gif;

// Every file that once crashed, hung or misread in the decoder, kept under
// tests/gif/fixtures/fuzz and named after the fault. Each is loaded and
// walked the way the fuzz target does it.
namespace {

struct Fixture {
    const char* file;
    bool loads;
    int status;
    int frames;
    GifFailure failure = GifFailure::None;
    // Frame 1, which covers the logical screen, as indices into the four
    // colours the fixtures are written with (giftest::kFour), row by row:
    // its decoded bitmap and the composed image; empty: not checked.
    std::vector<std::uint8_t> pixels = {};
    // A frame written after the fixture's own still loads.
    bool nextFrameLoads = false;
};

// The pixels of LZW codes, decoded here on their own: every code is a
// literal, a string of the table, or the free code (the previous string
// and its first pixel); each string after the first adds the previous one
// and its own first pixel to the table.
std::vector<std::uint8_t> lzwPixels(int minCodeSize, const std::vector<int>& codes) {
    const int clear = 1 << minCodeSize;
    std::vector<std::vector<std::uint8_t>> table;
    std::vector<std::uint8_t> previous;
    std::vector<std::uint8_t> out;
    for (const int code : codes) {
        if (code == clear || table.empty()) {
            table.assign(std::size_t(clear) + 2, {});
            for (int i = 0; i < clear; ++i) {
                table[std::size_t(i)] = {std::uint8_t(i)};
            }
            previous.clear();
            if (code == clear) {
                continue;
            }
        }
        if (code == clear + 1) {
            break;
        }
        std::vector<std::uint8_t> string;
        if (std::size_t(code) < table.size()) {
            string = table[std::size_t(code)];
        } else {
            string = previous;
            string.push_back(previous.front());
        }
        if (!previous.empty()) {
            table.push_back(previous);
            table.back().push_back(string.front());
        }
        out.insert(out.end(), string.begin(), string.end());
        previous = string;
    }
    return out;
}

std::vector<std::uint8_t> firstPixels(std::vector<std::uint8_t> pixels, std::size_t count) {
    pixels.resize(count);
    return pixels;
}

const Fixture kFixtures[] = {
    {"code-beyond-free-then-literal.gif", true, gsSuccess, 1},
    {"first-code-not-literal.gif", true, gsSuccess, 1},
    // Codes after a minimum code size of 0 are not read: the frame stays
    // blank, and the file goes on.
    {"min-code-size-zero.gif", true, gsSuccess, 1, GifFailure::None, {0, 0, 0, 0}, true},
    // Codes 2048 (clear), 1, 2000, 3, 2049 (end): 2000 is a literal past the
    // four colours, which ends the frame after its first pixel.
    {"code-size-11-index-past-table.gif", true, gsSuccess, 1, GifFailure::None, {1, 0, 0, 0}, true},
    {"netscape-short-subblock.gif", true, gsSuccess, 1},
    {"graphic-control-short-block.gif", true, gsSuccess, 1},
    {"huge-logical-screen.gif", false, gsLoading, 0, GifFailure::TooLarge},
    {"frame-far-outside-screen.gif", false, gsLoading, 0, GifFailure::TooLarge},
    {"trailer-byte-only.gif", true, gsSuccess, 0},
    {"extension-cut.gif", true, gsSuccess, 1},
    // Written from 300 pixels of colour 1 in a column one pixel wide.
    {"long-string-across-rows.gif", true, gsSuccess, 1, GifFailure::None,
     std::vector<std::uint8_t>(300, 1)},
    // Written from the codes below for a 2 × 2 image: their strings run past
    // its last row, and only the first four pixels are shown.
    {"string-past-last-row.gif", true, gsSuccess, 1, GifFailure::None,
     firstPixels(lzwPixels(2, {4, 1, 6, 7, 8, 9, 5}), 4)},
    {"progress-rows-of-a-large-frame.gif", true, gsSuccess, 1},
};

QString fixtureDir() {
    return QDir(platform::testing::sourceDir()).filePath("tests/gif/fixtures/fuzz");
}

QByteArray fixtureBytes(const char* name) {
    QFile file(QDir(fixtureDir()).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(GifFuzzRegressions, EveryFixtureLoadsAsExpected) {
    for (const Fixture& f : kFixtures) {
        QFile file(QDir(fixtureDir()).filePath(f.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.file;
        const QByteArray bytes = file.readAll();
        // The decoder alone tells the same.
        const GifDecodeOutcome r = DecodeGif(bytes);
        EXPECT_EQ(r.ok, f.loads) << f.file;
        EXPECT_EQ(r.status, f.status) << f.file;
        EXPECT_EQ(r.failure, f.failure) << f.file;
        EXPECT_EQ(int(r.data.Frames.size()), f.frames) << f.file;
        GifCompositor c;
        // A progress handler, as the fuzz target sets one: large frames then
        // report rows as they fill.
        c.OnProgress = [](qint64 done, qint64 total, int, bool&) { ASSERT_LE(done, total); };
        EXPECT_EQ(c.LoadFromStream(bytes), f.loads) << f.file;
        EXPECT_EQ(c.Status(), f.status) << f.file;
        EXPECT_EQ(c.FrameCount(), f.frames) << f.file;
        EXPECT_EQ(c.LastFailure(), f.failure) << f.file;
        if (!f.pixels.empty()) {
            const QImage& composed = c.ComposedImage();
            const IndexedBitmap& decoded = r.data.Frames.at(0).Bitmap;
            ASSERT_EQ(composed.size(), QSize(c.LogicalWidth(), c.LogicalHeight())) << f.file;
            ASSERT_EQ(QSize(decoded.width(), decoded.height()), composed.size()) << f.file;
            ASSERT_EQ(std::size_t(composed.width()) * std::size_t(composed.height()),
                      f.pixels.size())
                << f.file;
            for (std::size_t i = 0; i < f.pixels.size(); ++i) {
                const int x = int(i) % composed.width();
                const int y = int(i) / composed.width();
                EXPECT_EQ(decoded.pixel(x, y), f.pixels[i])
                    << f.file << " pixel (" << x << ", " << y << ")";
                EXPECT_EQ(composed.pixel(x, y), giftest::kFour[f.pixels[i]])
                    << f.file << " pixel (" << x << ", " << y << ")";
            }
        }
        for (int n = 2; n <= c.FrameCount(); ++n) {
            EXPECT_TRUE(c.SetCurrentFrame(n));
        }
        TFrameInfo info;
        for (int n = 1; n <= c.FrameCount(); ++n) {
            EXPECT_TRUE(c.GetFrameInfo(n, info));
        }
        (void)c.ComposedFrame();
        (void)c.GetBitmap();
    }
}

TEST(GifFuzzRegressions, EveryFixtureFileIsInTheTable) {
    platform::testing::ExpectEveryFixtureInTable(fixtureDir(), kFixtures);
}

TEST(GifFuzzRegressions, FixtureDetails) {
    auto load = [](const char* name, GifCompositor& c) {
        QFile file(QDir(fixtureDir()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(c.LoadFromStream(file.readAll()));
    };
    {
        GifCompositor c;
        load("code-beyond-free-then-literal.gif", c);
        const IndexedBitmap& b = c.Frame(1)->Bitmap;
        EXPECT_EQ(std::vector<int>({b.pixel(0, 0), b.pixel(1, 0), b.pixel(2, 0), b.pixel(3, 0)}),
                  std::vector<int>({1, 1, 1, 2}));
    }
    {
        GifCompositor c;
        load("netscape-short-subblock.gif", c);
        EXPECT_EQ(c.LoopCount(), 1);
    }
    {
        GifCompositor c;
        load("graphic-control-short-block.gif", c);
        EXPECT_EQ(c.Frame(1)->Delay, 50);
        EXPECT_TRUE(c.Frame(1)->Transparent);
    }
}

// The fixtures of a frame the decoder cuts short: a frame written after it,
// before the trailer, still loads with its own pixels.
TEST(GifFuzzRegressions, AFrameAfterACutShortOneStillLoads) {
    for (const Fixture& f : kFixtures) {
        if (!f.nextFrameLoads) {
            continue;
        }
        QByteArray bytes = fixtureBytes(f.file);
        ASSERT_TRUE(bytes.endsWith(';')) << f.file;
        bytes.chop(1);
        giftest::GifWriter next;
        next.image(giftest::solidImage(1, 1, 3)).trailer();
        GifCompositor c;
        ASSERT_TRUE(c.LoadFromStream(bytes + next.bytes())) << f.file;
        ASSERT_EQ(c.FrameCount(), f.frames + 1) << f.file;
        EXPECT_EQ(c.Frame(1)->Bitmap.pixel(0, 0), f.pixels.front()) << f.file;
        EXPECT_EQ(c.Frame(f.frames + 1)->Bitmap.pixel(0, 0), 3) << f.file;
    }
}
