#include "gif/gif_compositor.h"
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
};

const Fixture kFixtures[] = {
    {"code-beyond-free-then-literal.gif", true, gsSuccess, 1},
    {"first-code-not-literal.gif", true, gsSuccess, 1},
    {"min-code-size-zero.gif", true, gsSuccess, 1},
    {"code-size-11-index-past-table.gif", true, gsSuccess, 1},
    {"netscape-short-subblock.gif", true, gsSuccess, 1},
    {"graphic-control-short-block.gif", true, gsSuccess, 1},
    {"huge-logical-screen.gif", false, gsLoading, 0},
    {"frame-far-outside-screen.gif", false, gsLoading, 0},
    {"trailer-byte-only.gif", true, gsSuccess, 0},
    {"extension-cut.gif", true, gsSuccess, 1},
    {"long-string-across-rows.gif", true, gsSuccess, 1},
    {"string-past-last-row.gif", true, gsSuccess, 1},
    {"progress-rows-of-a-large-frame.gif", true, gsSuccess, 1},
};

QString fixtureDir() {
    return QDir(platform::testing::sourceDir()).filePath("tests/gif/fixtures/fuzz");
}

}  // namespace

TEST(GifFuzzRegressions, EveryFixtureLoadsAsExpected) {
    for (const Fixture& f : kFixtures) {
        QFile file(QDir(fixtureDir()).filePath(f.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.file;
        GifCompositor c;
        // A progress handler, as the fuzz target sets one: large frames then
        // report rows as they fill.
        c.OnProgress = [](qint64 done, qint64 total, int, bool&) { ASSERT_LE(done, total); };
        EXPECT_EQ(c.LoadFromStream(file.readAll()), f.loads) << f.file;
        EXPECT_EQ(c.Status(), f.status) << f.file;
        EXPECT_EQ(c.FrameCount(), f.frames) << f.file;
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
