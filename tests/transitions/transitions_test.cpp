// Every picture transition against the reference model, step by step, over
// tiny buffers, and hand-computed pages for the cases where the rounding,
// the mirroring or the keying shows.

#include "reference_model.h"
#include "test_images.h"
#include "transitions/transition_engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using namespace transitions;
using testimages::Difference;
using testimages::Map;
using testimages::Page;
using testimages::Picture;

namespace {

struct Geometry {
    const char* name;
    int pageW, pageH, picW, picH;
    std::int32_t X, Y, W, H;
};

const Geometry kGeometries[] = {
    {"same size", 8, 6, 8, 6, 0, 0, 8, 6},
    {"odd picture scaled", 8, 6, 5, 7, 1, 0, 6, 5},
    {"odd, past the bottom", 9, 7, 5, 7, 2, 1, 5, 7},
    {"larger than the page", 8, 6, 7, 5, -3, -2, 10, 9},
    {"reversed rectangle", 8, 6, 6, 4, 7, 5, -6, -4},
    {"small inside", 6, 5, 3, 3, 1, 1, 3, 3},
    {"extreme fields", 8, 6, 8, 6, INT_MIN + 5, 2, INT_MAX, 3},
    {"far off the page", 8, 6, 5, 7, 1000000, -70000, 8, 6},
};

const int kIncrements[] = {1, 3, 7, 10, 34, 150};

std::vector<std::int32_t> ParamsOf(int number) {
    if (number >= 2 && number <= 14) {
        return {0, 1, -7};  // reveal, stretch
    }
    if (number >= 17 && number <= 20) {
        return {0, -2, 1, 2, 3, 4, 7, 1000};  // strip counts
    }
    return {0, 99};
}

// Runs the engine and the model side by side from 0 to the end; every step
// must leave the same page, progress and end flag.
void RunAgainstModel(int number, const Geometry& g, int increment, std::int32_t param,
                     bool preview = false) {
    SCOPED_TRACE(std::string(g.name) + ", increment " + std::to_string(increment) + ", param " +
                 std::to_string(param) + (preview ? ", preview" : ""));
    const QImage pic = Picture(g.picW, g.picH);
    QImage page = Page(g.pageW, g.pageH);
    const ref::Grid picGrid = ref::Grid::of(pic);
    ref::Grid model = ref::Grid::of(page);

    const core::LangTable lang;
    TransitionHooks hooks;
    auto engineRandom = std::make_shared<ScriptedRandom>(77 + number);
    hooks.random = engineRandom;
    hooks.preview = preview;
    TransitionEngine engine(lang, hooks);
    ScriptedRandom modelRandom(77 + number);

    TransitionState st{number, 0, increment, false};
    ref::State ms{number, 0, increment, false, preview};
    const TransitionInputs in{g.X, g.Y, g.W, g.H, param};
    const ref::Inputs min{g.X, g.Y, g.W, g.H, param};
    int step = 0;
    for (; step < 400 && !st.TransitionDone; ++step) {
        engine.TransitionStep(st, in, pic, page);
        ref::Step(ms, min, picGrid, model, modelRandom);
        ASSERT_EQ(st.TransitionProgress, ms.progress) << "step " << step;
        ASSERT_EQ(st.TransitionDone, ms.done) << "step " << step;
        const std::string diff = Difference(page, model.toImage());
        ASSERT_TRUE(diff.empty()) << "step " << step << " at progress " << ms.progress << ": "
                                  << diff;
    }
    EXPECT_TRUE(st.TransitionDone);
    EXPECT_EQ(engineRandom->steps, modelRandom.steps);
    EXPECT_EQ(engineRandom->drawn, modelRandom.drawn);
}

class EveryTransition : public ::testing::TestWithParam<int> {};

TEST_P(EveryTransition, MatchesTheModelAtEveryStep) {
    const int number = GetParam();
    for (const Geometry& g : kGeometries) {
        for (const int s : kIncrements) {
            for (const std::int32_t param : ParamsOf(number)) {
                RunAgainstModel(number, g, s, param);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

// The random effects copy covered pixels word by word (64 pixels): pictures
// wider than one word, clipped on both sides, with a partial last word.
TEST(RandomEffects, MatchTheModelOnPicturesWiderThanAWord) {
    const Geometry wide[] = {
        {"wide, clipped left and below", 140, 60, 130, 70, -5, 3, 130, 70},
        {"wide, clipped right", 100, 40, 130, 30, 20, 5, 90, 20},
    };
    for (const int number : {5, 25, 26, 27}) {
        for (const Geometry& g : wide) {
            for (const int s : {1, 10, 45}) {
                SCOPED_TRACE("number " + std::to_string(number));
                RunAgainstModel(number, g, s, 0);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

// Many squares cover nearly the whole picture: the step copies it all at once
// and puts the few uncovered pixels back.
TEST(RandomEffects, NearlyCoveringSquaresMatchTheModel) {
    const Geometry cases[] = {
        {"whole page", 100, 100, 100, 100, 0, 0, 100, 100},
        {"offset on a larger page", 110, 105, 100, 100, 5, 2, 100, 100},
        {"clipped", 90, 95, 100, 100, -4, -3, 100, 100},
    };
    for (const Geometry& g : cases) {
        for (const int s : {1, 2}) {
            RunAgainstModel(25, g, s, 0);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers1To39, EveryTransition, ::testing::Range(1, 40),
                         [](const auto& info) { return "T" + std::to_string(info.param); });

// The positioning preview's two differences, against the model's.
TEST(PreviewRules, HourglassAndOpposedTrianglesMatchTheModel) {
    for (const int number : {37, 38}) {
        for (const Geometry& g : kGeometries) {
            for (const int s : kIncrements) {
                RunAgainstModel(number, g, s, 0, true);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

TEST(PreviewRules, TheHourglassAtStepFiveEndsItsSecondPhaseInSixTicks) {
    const core::LangTable lang;
    TransitionHooks hooks;
    hooks.preview = true;
    TransitionEngine engine(lang, hooks);
    TransitionState st{37, 0, 5, false};
    const QImage pic = Picture(20, 20);
    QImage page = Page(40, 40);
    std::vector<int> second;
    int ticks = 0;
    while (!st.TransitionDone && ticks < 100) {
        engine.TransitionStep(st, {0, 0, 20, 20, 0}, pic, page);
        ++ticks;
        if (!st.TransitionDone && st.TransitionProgress > 100) {
            second.push_back(st.TransitionProgress);
        }
    }
    EXPECT_EQ(second, (std::vector<int>{106, 122, 138, 154, 170, 186}));
    EXPECT_EQ(ticks, 20 + 6 + 1);
}

TEST(PreviewRules, TheKeywordOfLine125IsUnknownToThePreview) {
    QStringList lines;
    for (int n = 0; n <= 261; ++n) {
        lines << QString::number(n) + QStringLiteral(",k") + QString::number(n);
    }
    const core::LangTable lang(lines);
    EXPECT_EQ(MatchTransitionKeyword(lang.text(125), lang), std::optional<int>(1));
    EXPECT_EQ(MatchTransitionKeyword(lang.text(125), lang, true), std::nullopt);
    EXPECT_EQ(MatchTransitionKeyword(lang.text(220), lang, true), std::optional<int>(1));
}

// ---------------------------------------------------------------------------
// Hand-computed pages.

struct Steps {
    QImage pic, original, page;
    TransitionState st;
    TransitionInputs in;
    std::shared_ptr<RandomSource> random;
    core::LangTable lang;
    std::unique_ptr<TransitionEngine> engine;

    Steps(int number, int increment, QImage picture, QImage pageImage, TransitionInputs inputs,
          std::shared_ptr<RandomSource> source = nullptr)
        : pic(std::move(picture)),
          original(pageImage),
          page(std::move(pageImage)),
          st{number, 0, increment, false},
          in(inputs),
          random(std::move(source)) {
        TransitionHooks hooks;
        hooks.random = random;
        engine = std::make_unique<TransitionEngine>(lang, hooks);
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            engine->TransitionStep(st, in, pic, page);
        }
    }
    std::string map() const { return Map(page, original, pic, in.X, in.Y); }
};

Steps Identity(int number, int increment, int w, int h, std::int32_t param = 0) {
    return Steps(number, increment, Picture(w, h, false), Page(w, h), {0, 0, w, h, param});
}

TEST(HandComputed, WipeRightAtHalfWayRoundsTheHalfToEven) {
    Steps r = Identity(3, 50, 5, 7);  // w = Round(2.5) = 2
    r.step();
    EXPECT_EQ(r.map(), "##...\n##...\n##...\n##...\n##...\n##...\n##...\n");
}

TEST(HandComputed, WipeDownAtHalfWayRoundsTheHalfToEven) {
    Steps r = Identity(4, 50, 5, 7);  // h = Round(3.5) = 4
    r.step();
    EXPECT_EQ(r.map(), "#####\n#####\n#####\n#####\n.....\n.....\n.....\n");
}

TEST(HandComputed, BoxOutOnAnOddPictureGrowsUnevenly) {
    // w = 2, h = 4, half(5) = 2, half(7) = 4: the left quadrants are empty
    // (half(3) = 2), the right ones cover columns 2-3.
    Steps r = Identity(15, 50, 5, 7);
    r.step();
    EXPECT_EQ(r.map(), ".....\n.....\n..##.\n..##.\n..##.\n..##.\n.....\n");
}

TEST(HandComputed, CentreLineOutStretchedMirrorsTheLeftCopy) {
    // A 4 x 1 picture A B C D at p = 100: the left copy is stretched into the
    // reversed (2 -> 0) rectangle, the right one into (2 -> 4).
    QImage pic(4, 1, QImage::Format_RGB32);
    const QRgb A = qRgb(1, 2, 3), B = qRgb(4, 5, 6), C = qRgb(7, 8, 9), D = qRgb(10, 11, 12);
    pic.setPixel(0, 0, A);
    pic.setPixel(1, 0, B);
    pic.setPixel(2, 0, C);
    pic.setPixel(3, 0, D);
    Steps r(12, 100, pic, Page(4, 1), {0, 0, 4, 1, 1});
    r.step();
    EXPECT_EQ(r.page.pixel(0, 0), C);
    EXPECT_EQ(r.page.pixel(1, 0), A);
    EXPECT_EQ(r.page.pixel(2, 0), A);
    EXPECT_EQ(r.page.pixel(3, 0), C);
    // In reveal mode the picture keeps its orientation.
    Steps reveal(12, 100, pic, Page(4, 1), {0, 0, 4, 1, 0});
    reveal.step();
    EXPECT_EQ(reveal.map(), "####\n");
}

TEST(HandComputed, CentreLineToTopAndBottomStretchedIsNotMirrored) {
    // A 1 x 4 picture A B C D squeezed into each half (rows 0-1 and 2-3), top
    // to bottom: A C, A C (mirrored, the upper half would read C A).
    QImage pic(1, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        pic.setPixel(0, y, qRgb(y + 1, y + 1, y + 1));
    }
    Steps r(14, 100, pic, Page(1, 4), {0, 0, 1, 4, 1});
    r.step();
    EXPECT_EQ(r.page.pixel(0, 0), qRgb(1, 1, 1));
    EXPECT_EQ(r.page.pixel(0, 1), qRgb(3, 3, 3));
    EXPECT_EQ(r.page.pixel(0, 2), qRgb(1, 1, 1));
    EXPECT_EQ(r.page.pixel(0, 3), qRgb(3, 3, 3));
}

TEST(HandComputed, ThreeStripsOnAHundredRowsLeaveTheLastRowToTheFinalCopy) {
    Steps r = Identity(17, 100, 2, 100, 3);  // strips of Round(33.33) = 33 rows
    r.step();
    std::string expected;
    for (int y = 0; y < 99; ++y) {
        expected += "##\n";
    }
    expected += "..\n";
    EXPECT_EQ(r.map(), expected);
    r.step();  // the final copy
    EXPECT_TRUE(r.st.TransitionDone);
    EXPECT_EQ(Difference(r.page, r.pic), "");
}

TEST(HandComputed, StripCountBelowOneDrawsNothingUntilTheFinalCopy) {
    for (const int number : {17, 18, 19, 20}) {
        for (const std::int32_t n : {0, -1, INT_MIN}) {
            SCOPED_TRACE(std::to_string(number) + " with " + std::to_string(n));
            Steps r = Identity(number, 7, 8, 6, n);
            while (r.st.TransitionProgress < 100) {
                r.step();
                ASSERT_EQ(Difference(r.page, r.original), "");
            }
            EXPECT_FALSE(r.st.TransitionDone);
            r.step();
            EXPECT_TRUE(r.st.TransitionDone);
            EXPECT_EQ(Difference(r.page, r.pic), "");
        }
    }
}

TEST(HandComputed, HugeStripCountsEndWithoutDrawing) {
    // Round(6 / n) = 0 for every count above 12: the strips are empty.
    for (const int number : {17, 18, 19, 20}) {
        Steps r = Identity(number, 1, 8, 6, INT_MAX);
        r.step(100);
        EXPECT_EQ(Difference(r.page, r.original), "");
        r.step();
        EXPECT_TRUE(r.st.TransitionDone);
        EXPECT_EQ(Difference(r.page, r.pic), "");
    }
}

TEST(HandComputed, EllipseAtHalfWayIsInscribedAndKeysRedOut) {
    QImage pic = Picture(8, 6, false);
    pic.setPixel(3, 2, qRgb(255, 0, 0));
    Steps r(32, 50, pic, Page(8, 6), {0, 0, 8, 6, 0});
    r.step();
    EXPECT_EQ(r.map(),
              "..####..\n"
              ".######.\n"
              "###.####\n"
              "########\n"
              ".######.\n"
              "..####..\n");
    r.step();  // 100: the final copy draws the red pixel too
    EXPECT_TRUE(r.st.TransitionDone);
    EXPECT_EQ(r.page.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(Difference(r.page, r.pic), "");
}

TEST(HandComputed, EllipseAt71ReachesTheCorners) {
    Steps r = Identity(32, 71, 8, 6);
    r.step();
    EXPECT_EQ(r.map(), "########\n########\n########\n########\n########\n########\n");
}

TEST(HandComputed, TriangleAtHalfWay) {
    // Apex (4, 1), base (2, 5) - (6, 5).
    Steps r = Identity(34, 50, 8, 6);
    r.step();
    EXPECT_EQ(r.map(),
              "........\n"
              "........\n"
              "...##...\n"
              "...##...\n"
              "..####..\n"
              "........\n");
}

TEST(HandComputed, StarCoversThePictureAt100AndEndsWithoutAFinalCopy) {
    Steps r(36, 10, Picture(8, 6), Page(8, 6), {0, 0, 8, 6, 0});
    r.step(10);
    EXPECT_EQ(r.st.TransitionProgress, 100);
    EXPECT_FALSE(r.st.TransitionDone);
    // The whole picture, except its red pixel, which keys the page through.
    EXPECT_EQ(r.map(), "########\n#.######\n########\n########\n########\n########\n");
    const QImage last = r.page;
    r.step();
    EXPECT_TRUE(r.st.TransitionDone);
    EXPECT_EQ(r.st.TransitionProgress, 110);
    EXPECT_EQ(Difference(r.page, last), "");
}

TEST(HandComputed, ZoomStretchesTheWholePictureAroundTheCentre) {
    Steps r = Identity(28, 10, 10, 10);
    r.step();  // hw = Round(0.5) = 0: nothing yet
    EXPECT_EQ(Difference(r.page, r.original), "");
    r.step();  // hw = 1: the picture in (4, 4, 6, 6)
    EXPECT_EQ(r.page.pixel(4, 4), r.pic.pixel(0, 0));
    EXPECT_EQ(r.page.pixel(5, 4), r.pic.pixel(5, 0));
    EXPECT_EQ(r.page.pixel(4, 5), r.pic.pixel(0, 5));
    EXPECT_EQ(r.page.pixel(5, 5), r.pic.pixel(5, 5));
    EXPECT_EQ(r.page.pixel(3, 4), r.original.pixel(3, 4));
    EXPECT_EQ(r.page.pixel(6, 6), r.original.pixel(6, 6));
}

TEST(HandComputed, BandsFromTheEdgesCoverTheElementAt60) {
    Steps r = Identity(29, 60, 8, 6);
    r.step();
    EXPECT_EQ(Difference(r.page, r.pic), "");
}

class AlwaysZero : public RandomSource {
public:
    int next(int) override {
        ++drawn;
        return 0;
    }
    long drawn = 0;
};

class Repeating : public RandomSource {
public:
    explicit Repeating(std::vector<int> values) : values_(std::move(values)) {}
    int next(int bound) override { return values_[i_++ % values_.size()] % bound; }

private:
    std::vector<int> values_;
    std::size_t i_ = 0;
};

TEST(HandComputed, RandomSquareSideAndCountFollowThePictureArea) {
    struct Case {
        int w, h, s, side;
    } cases[] = {
        {40, 20, 1, 1}, {40, 20, 7, 1}, {100, 100, 1, 8}, {50, 50, 3, 5}, {400, 300, 2, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto zero = std::make_shared<AlwaysZero>();
        Steps r(25, c.s, Picture(c.w, c.h, false), Page(c.w, c.h), {0, 0, c.w, c.h, 0}, zero);
        r.step();
        const long count = long(c.w) * c.h / (c.s * 10) + 1;
        EXPECT_EQ(zero->drawn, 2 * count);
        // Every square lands at (0, 0): one side x side square is shown.
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const bool inSquare = x < c.side && y < c.side;
                ASSERT_EQ(r.page.pixel(x, y), inSquare ? r.pic.pixel(x, y) : r.original.pixel(x, y))
                    << x << "," << y;
            }
        }
    }
}

TEST(HandComputed, RandomBlocksAreAtLeastOnePixelAndRoundHalvesToEven) {
    // 50 pixels wide: bw = 0.5 is raised to 1.
    {
        auto zero = std::make_shared<AlwaysZero>();
        Steps r(5, 10, Picture(50, 50, false), Page(50, 50), {0, 0, 50, 50, 0}, zero);
        r.step();
        EXPECT_EQ(zero->drawn, 2 * (5000 / 10 + 1));
        EXPECT_EQ(r.page.pixel(0, 0), r.pic.pixel(0, 0));
        EXPECT_EQ(r.page.pixel(1, 0), r.original.pixel(1, 0));
        EXPECT_EQ(r.page.pixel(0, 1), r.original.pixel(0, 1));
    }
    // 250 wide: bw = 2.5; a block at o = 1 runs to Round(3.5) = 4, at o = 0
    // to Round(2.5) = 2.
    {
        Steps r(5, 50, Picture(250, 50, false), Page(250, 50), {0, 0, 250, 50, 0},
                std::make_shared<Repeating>(std::vector<int>{1, 0}));
        r.step();
        EXPECT_EQ(r.page.pixel(0, 0), r.original.pixel(0, 0));
        for (int x = 1; x < 4; ++x) {
            EXPECT_EQ(r.page.pixel(x, 0), r.pic.pixel(x, 0));
        }
        EXPECT_EQ(r.page.pixel(4, 0), r.original.pixel(4, 0));
        EXPECT_EQ(r.page.pixel(1, 1), r.original.pixel(1, 1));
    }
}

TEST(HandComputed, RandomColumnsShowAtLeastTheLastPercent) {
    // r = 99 for every band: 243 shows the last row of a 100-row picture.
    Steps r(21, 1, Picture(3, 100, false), Page(3, 100), {0, 0, 3, 100, 0},
            std::make_shared<Repeating>(std::vector<int>{99}));
    r.step();
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 3; ++x) {
            ASSERT_EQ(r.page.pixel(x, y), y == 99 ? r.pic.pixel(x, y) : r.original.pixel(x, y));
        }
    }
    // 244 with r = 0 shows nothing.
    Steps down(22, 1, Picture(3, 100, false), Page(3, 100), {0, 0, 3, 100, 0},
               std::make_shared<Repeating>(std::vector<int>{0}));
    down.step();
    EXPECT_EQ(Difference(down.page, down.original), "");
}

}  // namespace
