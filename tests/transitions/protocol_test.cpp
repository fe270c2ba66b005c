// The step protocol: keyword table, counterparts, ending rules and step
// counts, cursor, message 40 and its re-entry guard, the frame-strip hook and
// the faults of bad inputs.

#include "reference_model.h"
#include "test_images.h"
#include "transitions/transition_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <set>

using namespace transitions;
using testimages::Difference;
using testimages::Page;
using testimages::Picture;

namespace {

// A language table whose lines 220-261 and 125 hold distinct keywords
// "kw<line>", and line 40 the unknown-keyword message.
QStringList KeywordLines() {
    QStringList lines;
    for (int i = 0; i < 270; ++i) {
        lines << QString::number(i) + QLatin1String(",line ") + QString::number(i);
    }
    lines[40] = QStringLiteral("40,Unknown transition effect");
    lines[125] = QStringLiteral("125,kw125");
    for (int line = 220; line <= 261; ++line) {
        lines[line] = QString::number(line) + QLatin1String(",kw") + QString::number(line);
    }
    return lines;
}

QString Kw(int line) {
    return QLatin1String("kw") + QString::number(line);
}

struct Recorder {
    QStringList warnings;
    std::vector<TransitionCursor> cursors;
    TransitionHooks hooks() {
        TransitionHooks h;
        h.showWarning = [this](const QString& text) { warnings << text; };
        h.setCursor = [this](TransitionCursor c) { cursors.push_back(c); };
        return h;
    }
};

// Every keyword line of the language table, looked up by its text, gives
// its transition number, and that is the transition the engine then draws:
// step by step the same pages as the reference model draws for the number
// the line stands for (the frame strips, 40 to 42, go to the caller's hook
// with it). Line 125 is taken as 220: no transition. Every number from 1 to
// 42 has a line.
TEST(TransitionNumber, EveryKeywordLineGivesTheTransitionTheEngineThenDraws) {
    const core::LangTable lang(KeywordLines());
    struct Case {
        int line, number;
    } cases[] = {
        {220, 1},  {125, 1},  {221, 2},  {222, 3},  {223, 4},  {225, 5},  {224, 6},  {229, 7},
        {230, 8},  {231, 9},  {232, 10}, {233, 11}, {234, 12}, {235, 13}, {236, 14}, {237, 15},
        {238, 16}, {239, 17}, {240, 18}, {241, 19}, {242, 20}, {243, 21}, {244, 22}, {245, 23},
        {246, 24}, {226, 25}, {227, 26}, {228, 27}, {247, 28}, {248, 29}, {249, 30}, {250, 31},
        {251, 32}, {252, 33}, {253, 34}, {254, 35}, {255, 36}, {256, 37}, {257, 38}, {258, 39},
        {259, 40}, {260, 41}, {261, 42},
    };
    const QImage pic = Picture(8, 6);
    const ref::Grid picGrid = ref::Grid::of(pic);
    const TransitionInputs in{0, 0, 8, 6, 2};
    const ref::Inputs modelIn{0, 0, 8, 6, 2};
    std::set<int> numbers;
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line));
        Recorder rec;
        TransitionHooks hooks = rec.hooks();
        std::vector<int> strips;
        hooks.frameStrips = [&](int number, TransitionState& st, const TransitionInputs&) {
            strips.push_back(number);
            st.TransitionDone = true;
        };
        hooks.random = std::make_shared<ScriptedRandom>(11);
        TransitionEngine engine(lang, hooks);
        const int number = engine.TransitionNumber(Kw(c.line));
        EXPECT_EQ(number, c.number);
        EXPECT_TRUE(rec.warnings.isEmpty());
        // A match leaves the busy cursor on.
        ASSERT_FALSE(rec.cursors.empty());
        EXPECT_EQ(rec.cursors.back(), TransitionCursor::Busy);
        numbers.insert(number);

        TransitionState st{number, 0, 10, false};
        QImage page = Page(8, 6);
        if (c.number >= 40) {
            engine.TransitionStep(st, in, pic, page);
            EXPECT_EQ(strips, std::vector<int>{c.number});
            continue;
        }
        ref::State ms{c.number, 0, 10, false};
        ref::Grid model = ref::Grid::of(page);
        ScriptedRandom modelRandom(11);
        for (int step = 0; step < 100 && !ms.done; ++step) {
            engine.TransitionStep(st, in, pic, page);
            ref::Step(ms, modelIn, picGrid, model, modelRandom);
            const std::string diff = Difference(page, model.toImage());
            if (!diff.empty() || st.TransitionDone != ms.done) {
                ADD_FAILURE() << "step " << step << ": " << diff << " done " << st.TransitionDone
                              << " instead of " << ms.done;
                break;
            }
        }
        EXPECT_TRUE(st.TransitionDone);
        EXPECT_TRUE(strips.empty());
    }
    EXPECT_EQ(numbers.size(), 42u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 42);
}

TEST(TransitionNumber, TheSameTextOnTwoLinesTakesTheFirstTested) {
    struct Case {
        int first, second, number;  // line tested first, its twin, the result
    } cases[] = {
        {222, 225, 3},   // 222 is tested before 225
        {225, 224, 5},   // 225 before 224
        {224, 229, 6},   // 224 before 229
        {246, 226, 24},  // 229-246 before 226-228
        {228, 247, 27},  // 226-228 before 247-261
        {125, 221, 1},   // 220 and 125 before everything
        {220, 261, 1},
    };
    for (const Case& c : cases) {
        QStringList lines = KeywordLines();
        lines[c.second] = QString::number(c.second) + QLatin1String(",") + Kw(c.first);
        const core::LangTable lang(lines);
        EXPECT_EQ(MatchTransitionKeyword(Kw(c.first), lang), c.number)
            << c.first << " and " << c.second;
    }
}

TEST(TransitionNumber, UnknownOrDifferentlyCasedKeywordShowsMessage40) {
    const core::LangTable lang(KeywordLines());
    for (const QString& keyword : {QStringLiteral("KW221"), QStringLiteral("kw221 "),
                                   QStringLiteral("nothing"), QString()}) {
        Recorder rec;
        TransitionEngine engine(lang, rec.hooks());
        EXPECT_EQ(engine.TransitionNumber(keyword), 0);
        EXPECT_EQ(rec.warnings, QStringList{QStringLiteral("Unknown transition effect")});
        ASSERT_EQ(rec.cursors.size(), 2u);
        EXPECT_EQ(rec.cursors[0], TransitionCursor::Busy);
        EXPECT_EQ(rec.cursors[1], TransitionCursor::Default);
    }
}

TEST(CounterpartTransition, PairsAndTheDefault) {
    const core::LangTable lang(KeywordLines());
    const std::pair<int, int> pairs[] = {
        {221, 223}, {223, 221}, {222, 224}, {224, 222}, {225, 226}, {226, 225},
        {227, 228}, {228, 227}, {229, 230}, {230, 229}, {231, 232}, {232, 231},
        {233, 234}, {234, 233}, {235, 236}, {236, 235}, {237, 238}, {238, 237},
        {239, 240}, {240, 239}, {241, 242}, {242, 241}, {243, 244}, {244, 243},
        {245, 246}, {246, 245}, {247, 248}, {248, 247}, {249, 250}, {250, 249}};
    for (const auto& [from, to] : pairs) {
        EXPECT_EQ(CounterpartTransition(Kw(from), lang), Kw(to)) << from;
    }
    for (const int line : {220, 125, 251, 252, 255, 258, 259, 260, 261}) {
        EXPECT_EQ(CounterpartTransition(Kw(line), lang), Kw(225)) << line;
    }
    EXPECT_EQ(CounterpartTransition(QStringLiteral("unknown"), lang), Kw(225));
}

TEST(CounterpartTransition, Line246IsTestedBefore245) {
    QStringList lines = KeywordLines();
    lines[245] = QStringLiteral("245,kw246");  // the same text on 245 and 246
    const core::LangTable lang(lines);
    EXPECT_EQ(CounterpartTransition(Kw(246), lang), QStringLiteral("kw246"));  // 246 -> 245
}

TEST(Catalogue, ThumbnailIndexToNumber) {
    EXPECT_EQ(CatalogueTransitionNumber(0), 1);
    EXPECT_EQ(CatalogueTransitionNumber(1), 2);
    EXPECT_EQ(CatalogueTransitionNumber(4), 6);
    EXPECT_EQ(CatalogueTransitionNumber(5), 5);
    EXPECT_EQ(CatalogueTransitionNumber(6), 25);
    EXPECT_EQ(CatalogueTransitionNumber(9), 7);
    EXPECT_EQ(CatalogueTransitionNumber(26), 24);
    EXPECT_EQ(CatalogueTransitionNumber(27), 28);
    EXPECT_EQ(CatalogueTransitionNumber(38), 39);
}

// ---------------------------------------------------------------------------
// Step counts.

struct Runner {
    core::LangTable lang;
    std::unique_ptr<TransitionEngine> engine;
    QImage pic = Picture(8, 6);
    QImage page = Page(8, 6);
    TransitionInputs in{0, 0, 8, 6, 3};
    TransitionState st;
    std::vector<int> progress;  // after each tick

    Runner(int number, int increment) : st{number, 0, increment, false} {
        TransitionHooks hooks;
        hooks.random = std::make_shared<DefaultRandomSource>(5);
        engine = std::make_unique<TransitionEngine>(lang, hooks);
    }
    int runToEnd(int limit = 1000) {
        int ticks = 0;
        while (!st.TransitionDone && ticks < limit) {
            engine->TransitionStep(st, in, pic, page);
            progress.push_back(st.TransitionProgress);
            ++ticks;
        }
        return ticks;
    }
};

TEST(StepCount, RuleAWithIncrement3Draws3To99Then102ThenTheFinalCopy) {
    Runner r(3, 3);
    const int ticks = r.runToEnd();
    EXPECT_EQ(ticks, 35);
    for (int i = 0; i < 34; ++i) {
        EXPECT_EQ(r.progress[std::size_t(i)], 3 * (i + 1));
    }
    EXPECT_EQ(r.progress[34], 102);  // the final copy's tick adds nothing
    EXPECT_EQ(Difference(r.page, r.pic), "");
}

TEST(StepCount, WipeRightAt102IsDrawnAs100) {
    Runner r(3, 3);
    r.in.W = 8;
    for (int i = 0; i < 34; ++i) {
        r.engine->TransitionStep(r.st, r.in, r.pic, r.page);
    }
    EXPECT_EQ(r.st.TransitionProgress, 102);
    EXPECT_FALSE(r.st.TransitionDone);
    EXPECT_EQ(Difference(r.page, r.pic), "");  // the whole width already
}

TEST(StepCount, RuleCWithIncrement10EndsAt100InTenTicks) {
    for (const int number : {5, 28, 29, 30, 31, 32, 33, 34, 35}) {
        Runner r(number, 10);
        EXPECT_EQ(r.runToEnd(), 10) << number;
        EXPECT_EQ(r.progress.back(), 100) << number;
        EXPECT_EQ(Difference(r.page, r.pic), "") << number;  // the final copy
    }
}

TEST(StepCount, RuleDWithIncrement10EndsAt110InElevenTicks) {
    for (const int number : {36, 38, 39}) {
        Runner r(number, 10);
        EXPECT_EQ(r.runToEnd(), 11) << number;
        EXPECT_EQ(r.progress.back(), 110) << number;
    }
}

TEST(StepCount, EveryRuleForEveryIncrement) {
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    for (int s = 1; s <= 120; ++s) {
        SCOPED_TRACE("increment " + std::to_string(s));
        EXPECT_EQ(Runner(3, s).runToEnd(), ceilDiv(100, s) + 1);   // A
        EXPECT_EQ(Runner(25, s).runToEnd(), ceilDiv(99, s) + 1);   // B
        EXPECT_EQ(Runner(28, s).runToEnd(), ceilDiv(100, s));      // C
        EXPECT_EQ(Runner(36, s).runToEnd(), 100 / s + 1);          // D
        EXPECT_EQ(Runner(15, s).runToEnd(), ceilDiv(100, s) + 1);  // E
        EXPECT_EQ(Runner(1, s).runToEnd(), 1);                     // none
    }
}

TEST(StepCount, HourglassRunsTo200) {
    Runner ten(37, 10);
    EXPECT_EQ(ten.runToEnd(), 21);
    EXPECT_EQ(ten.progress[9], 100);
    EXPECT_EQ(ten.progress[19], 200);
    EXPECT_EQ(ten.progress.back(), 210);

    Runner three(37, 3);
    three.runToEnd();
    EXPECT_EQ(three.progress[three.progress.size() - 2], 198);  // the last side bands

    // Increments of 15 and more raise the progress once more in the second
    // phase: 30, 60, 90, 120 + 2, 152 + 2, 184 + 2, then 216 ends.
    Runner thirty(37, 30);
    thirty.runToEnd();
    EXPECT_EQ(thirty.progress, (std::vector<int>{30, 60, 90, 122, 154, 186, 216}));
}

TEST(StepCount, BoxOutDrawsItsLastQuadrantsAt100AndEndsWithoutCopy) {
    Runner r(15, 10);
    r.in = {0, 0, 8, 6, 0};
    for (int i = 0; i < 10; ++i) {
        r.engine->TransitionStep(r.st, r.in, r.pic, r.page);
    }
    EXPECT_EQ(r.st.TransitionProgress, 100);
    const QImage last = r.page;
    r.engine->TransitionStep(r.st, r.in, r.pic, r.page);
    EXPECT_TRUE(r.st.TransitionDone);
    EXPECT_EQ(Difference(r.page, last), "");
}

TEST(StepCount, IncrementsBelowOneCountAsOneAndHugeOnesSaturate) {
    for (const int s : {0, -5, INT_MIN}) {
        Runner r(3, s);
        EXPECT_EQ(r.runToEnd(), 101) << s;
    }
    for (const int number : {3, 25, 28, 36, 37, 15}) {
        Runner r(number, INT_MAX);
        EXPECT_LE(r.runToEnd(), 2) << number;
        EXPECT_TRUE(r.st.TransitionDone);
    }
}

// ---------------------------------------------------------------------------
// Unknown keywords and message 40.

TEST(UnknownKeyword, MessageTwiceEndsTheElementAndDrawsNothing) {
    const core::LangTable lang(KeywordLines());
    Recorder rec;
    TransitionEngine engine(lang, rec.hooks());
    TransitionState st;
    st.TransitionType = engine.TransitionNumber(QStringLiteral("no such effect"));
    const QImage pic = Picture(8, 6);
    QImage page = Page(8, 6);
    const QImage before = page;
    engine.TransitionStep(st, {0, 0, 8, 6, 0}, pic, page);
    EXPECT_TRUE(st.TransitionDone);
    EXPECT_EQ(rec.warnings.size(), 2);
    EXPECT_EQ(Difference(page, before), "");
    EXPECT_EQ(rec.cursors.back(), TransitionCursor::Default);
}

// The warning box runs a modal loop in which the page timer keeps ticking:
// the fixture delivers those ticks from inside the box.
TEST(UnknownKeyword, TicksDuringTheWarningBoxOpenNoSecondBox) {
    const core::LangTable lang(KeywordLines());
    TransitionEngine* engine = nullptr;
    TransitionState st;
    const QImage pic = Picture(8, 6);
    QImage page = Page(8, 6);
    const QImage before = page;
    const TransitionInputs in{0, 0, 8, 6, 0};
    int shown = 0, depth = 0, deepest = 0;
    std::vector<bool> doneDuringBox;
    TransitionHooks hooks;
    hooks.showWarning = [&](const QString&) {
        ++shown;
        deepest = std::max(deepest, ++depth);
        for (int tick = 0; tick < 5; ++tick) {
            engine->TransitionStep(st, in, pic, page);
            doneDuringBox.push_back(st.TransitionDone);
            // Another element's keyword lookup while the box is up opens no box either.
            EXPECT_EQ(engine->TransitionNumber(QStringLiteral("other unknown")), 0);
        }
        --depth;
    };
    TransitionEngine real(lang, hooks);
    engine = &real;

    st.TransitionType = real.TransitionNumber(QStringLiteral("no such effect"));
    EXPECT_EQ(shown, 1);
    int ticks = 0;
    while (!st.TransitionDone && ticks < 10) {
        real.TransitionStep(st, in, pic, page);
        ++ticks;
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(deepest, 1);
    for (const bool done : doneDuringBox) {
        EXPECT_FALSE(done);  // the element ends when the box closes
    }
    EXPECT_TRUE(st.TransitionDone);
    EXPECT_FALSE(real.warningOpen());
    EXPECT_EQ(Difference(page, before), "");
}

TEST(UnknownKeyword, NumbersOutOfRangeEndLikeAnUnknownKeyword) {
    const core::LangTable lang(KeywordLines());
    for (const int type : {-1, 43, 1000, INT_MIN}) {
        Recorder rec;
        TransitionEngine engine(lang, rec.hooks());
        TransitionState st{type, 0, 1, false};
        QImage page = Page(8, 6);
        engine.TransitionStep(st, {0, 0, 8, 6, 0}, Picture(8, 6), page);
        EXPECT_TRUE(st.TransitionDone);
        EXPECT_EQ(rec.warnings.size(), 1);
    }
}

TEST(Cursor, EveryStepSetsTheBusyCursorAndAHiddenCursorIsLeftAlone) {
    const core::LangTable lang(KeywordLines());
    Recorder rec;
    TransitionEngine engine(lang, rec.hooks());
    TransitionState st{3, 0, 50, false};
    QImage page = Page(8, 6);
    for (int i = 0; i < 3; ++i) {
        engine.TransitionStep(st, {0, 0, 8, 6, 0}, Picture(8, 6), page);
    }
    EXPECT_EQ(rec.cursors, std::vector<TransitionCursor>(3, TransitionCursor::Busy));

    TransitionHooks hidden;  // no cursor callback: the cursor is hidden
    TransitionEngine quiet(lang, hidden);
    EXPECT_EQ(quiet.TransitionNumber(QStringLiteral("x")), 0);  // no box either
}

TEST(FrameStrips, NumbersFortyToFortyTwoGoToTheCallersHook) {
    const core::LangTable lang(KeywordLines());
    std::vector<int> calls;
    TransitionHooks hooks;
    hooks.frameStrips = [&](int number, TransitionState& st, const TransitionInputs& in) {
        calls.push_back(number);
        EXPECT_EQ(in.Param, 2);
        st.TransitionProgress += st.TransitionIncrement;
        st.TransitionDone = st.TransitionProgress >= 100;
    };
    TransitionEngine engine(lang, hooks);
    QImage page = Page(8, 6);
    for (const int number : {40, 41, 42}) {
        TransitionState st{number, 0, 50, false};
        while (!st.TransitionDone) {
            engine.TransitionStep(st, {0, 0, 8, 6, 2}, Picture(8, 6), page);
        }
    }
    EXPECT_EQ(calls, (std::vector<int>{40, 40, 41, 41, 42, 42}));

    TransitionEngine bare(lang, TransitionHooks{});
    TransitionState st{41, 0, 1, false};
    bare.TransitionStep(st, {0, 0, 8, 6, 2}, Picture(8, 6), page);
    EXPECT_TRUE(st.TransitionDone);  // no animation to run: the element ends
}

// ---------------------------------------------------------------------------
// Bad inputs neither hang, nor divide by zero, nor reach outside a buffer
// (the sanitizer build checks the last).

int RunAll(int number, const TransitionInputs& in, const QImage& pic, QImage& page, int s = 7) {
    const core::LangTable lang;
    TransitionHooks hooks;
    hooks.random = std::make_shared<DefaultRandomSource>(number);
    TransitionEngine engine(lang, hooks);
    TransitionState st{number, 0, s, false};
    int ticks = 0;
    while (!st.TransitionDone && ticks < 500) {
        engine.TransitionStep(st, in, pic, page);
        ++ticks;
    }
    EXPECT_TRUE(st.TransitionDone) << number;
    return ticks;
}

TEST(BadInputs, ZeroSizePicturesDrawNothingAndEnd) {
    for (int number = 1; number <= 39; ++number) {
        for (const QImage& pic :
             {QImage(), QImage(0, 5, QImage::Format_RGB32), QImage(5, 0, QImage::Format_RGB32)}) {
            QImage page = Page(8, 6);
            const QImage before = page;
            RunAll(number, {1, 1, 5, 4, 3}, pic, page, 1);
            EXPECT_EQ(Difference(page, before), "") << number;
        }
    }
}

TEST(BadInputs, ZeroSizePagesAndRectanglesEnd) {
    for (int number = 1; number <= 39; ++number) {
        QImage empty;
        RunAll(number, {0, 0, 8, 6, 2}, Picture(8, 6), empty);
        EXPECT_TRUE(empty.isNull());
        // An empty rectangle: the final copy draws nothing (some effects
        // still draw by the picture's size, as their rectangles say).
        QImage page = Page(8, 6);
        RunAll(number, {3, 3, 0, 0, 2}, Picture(8, 6), page);
    }
    QImage page = Page(8, 6);
    const QImage before = page;
    RunAll(1, {3, 3, 0, 5, 0}, Picture(8, 6), page);
    EXPECT_EQ(Difference(page, before), "");
}

TEST(BadInputs, ExtremeRecordFieldsStayInsideTheBuffers) {
    const TransitionInputs cases[] = {
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, 1},
        {-3, -3, INT_MAX, INT_MAX, 1},
        {5, 4, INT_MIN, INT_MIN, INT_MAX},
        {2, 2, -1000000, 3, 65536},
    };
    for (int number = 1; number <= 39; ++number) {
        for (const TransitionInputs& in : cases) {
            QImage page = Page(8, 6);
            RunAll(number, in, Picture(7, 5), page, 13);
        }
    }
}

TEST(BadInputs, OtherImageFormatsAreConverted) {
    QImage page = Page(8, 6).convertToFormat(QImage::Format_RGB888);
    const QImage pic = Picture(8, 6).convertToFormat(QImage::Format_ARGB32);
    RunAll(3, {0, 0, 8, 6, 0}, pic, page);
    EXPECT_EQ(page.format(), QImage::Format_RGB32);
    EXPECT_EQ(Difference(page, Picture(8, 6)), "");
}

// ---------------------------------------------------------------------------
// The default random source.

TEST(DefaultRandomSource, StaysInRangeAndIsReproducibleFromASeed) {
    DefaultRandomSource a(42), b(42);
    std::vector<int> out(1000);
    const int bounds[] = {7, 1, 1920};
    a.fill(out, bounds);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_GE(out[i], 0);
        EXPECT_LT(out[i], bounds[i % 3]);
        EXPECT_EQ(out[i], b.next(bounds[i % 3]));
    }
    // Unseeded sources start from the run's entropy: two differ.
    DefaultRandomSource c, d;
    std::vector<int> x(16), y(16);
    const int big[] = {1 << 30};
    c.fill(x, big);
    d.fill(y, big);
    EXPECT_NE(x, y);
}

// Pairs (o, t) drawn many at a time, on the vector unit the processor has
// and on plain SSE2: in range and evenly spread over both bounds.
TEST(DefaultRandomSource, PairsAreInRangeAndEvenOnEveryPath) {
    for (const bool avx2 : {true, false}) {
        DefaultRandomSource::allowAvx2(avx2);
        DefaultRandomSource source(7);
        const int bounds[] = {7, 5};
        std::vector<int> out(70003);  // not a multiple of a round
        source.fill(out, bounds);
        std::array<int, 7> seenO{};
        std::array<int, 5> seenT{};
        std::map<std::pair<int, int>, int> seenPairs;
        for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
            ASSERT_GE(out[i], 0);
            ASSERT_LT(out[i], 7);
            ASSERT_GE(out[i + 1], 0);
            ASSERT_LT(out[i + 1], 5);
            ++seenO[std::size_t(out[i])];
            ++seenT[std::size_t(out[i + 1])];
            ++seenPairs[{out[i], out[i + 1]}];
        }
        ASSERT_LT(out.back(), 7);
        for (const int n : seenO) {
            EXPECT_NEAR(n, 35001 / 7, 35001 / 7 / 10) << avx2;
        }
        for (const int n : seenT) {
            EXPECT_NEAR(n, 35001 / 5, 35001 / 5 / 10) << avx2;
        }
        EXPECT_EQ(seenPairs.size(), 35u);  // o and t are not tied to each other
        for (const auto& [pair, n] : seenPairs) {
            EXPECT_NEAR(n, 35001 / 35, 35001 / 35 / 4) << avx2;
        }
    }
    DefaultRandomSource::allowAvx2(true);
}

}  // namespace
