// The cost of each transition step on a 1920 x 1080 page with a 1920 x 1080
// work picture at Speed 10 (increment 1), against one memcpy of a 1920 x 1080
// x 4-byte frame timed in the same run and on the same two images: after
// every step the work picture is copied onto the page with memcpy and timed,
// so the copies and the steps see the same caches and the same machine load.
// The goal, per step: every step at most 3 copies, the median step at most 2.
//
// One iteration of a transition's benchmark runs its whole sequence of steps,
// from progress 0 until the step that ends it; the sequence runs 15 times
// (ORVALIS_BENCH_QUICK=1: once), each time with the same seed for the random
// effects, so step i does the same work every time. Other load on the machine
// only adds time, so for each step index the fastest of the repetitions
// counts, and so does the fastest copy after it. Counters:
//  - "ratio": the mean step over the mean copy, over every step and copy of
//    every repetition;
//  - "median_ratio": the median over the step indices of the fastest step,
//    divided by the frame copy;
//  - "worst_ratio": the slowest step index (its fastest repetition) divided
//    by the frame copy; "worst_step" is that index (0 = the first step);
//  - "ratio_hot": the mean step over the median of 41 back-to-back copies
//    of the same images taken before the steps, when the caches hold nothing
//    else (a stricter figure);
//  - "memcpy_us": the frame copy, "steps": the steps of one sequence.
// "The frame copy" above is the median over the step indices of the fastest
// copy after each step. Every one of those copies does the same work (the
// same 8 MB from the same work picture onto the page, in the same caches),
// so their differences are noise only; the fastest-of-repetitions removes
// most of it and the median gives one steady figure, which every step is
// divided by. The worst ratio then ranks the steps by their own cost, not by
// how lucky the copy after one of them was. BM_MemcpyFrame times the copy on
// its own.
#include "bench/support/ratio_reporter.h"
#include "transitions/transition_engine.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace transitions;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kFrameBytes = std::size_t(kWidth) * kHeight * 4;

QImage Gradient(int seed) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            row[x] = qRgb((x + seed) & 0xFF, (y * 3 + seed) & 0xFF, (x ^ y) & 0x7F);
        }
    }
    return image;
}

struct Frames {
    std::vector<unsigned char> a = std::vector<unsigned char>(kFrameBytes, 1);
    std::vector<unsigned char> b = std::vector<unsigned char>(kFrameBytes, 2);
};

Frames& SharedFrames() {
    static Frames frames;
    return frames;
}

// Seconds one memcpy of a frame from `from` onto `to` takes.
double TimedFrameCopy(void* to, const void* from) {
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(to, from, kFrameBytes);
    benchmark::DoNotOptimize(to);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

void BM_MemcpyFrame(benchmark::State& state) {
    Frames& f = SharedFrames();
    for (auto _ : state) {
        state.SetIterationTime(TimedFrameCopy(f.b.data(), f.a.data()));
    }
    state.counters["ratio"] = 1.0;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrameBytes));
}

constexpr int kRepetitions = 15;
// More steps than any transition takes (the hourglass's 201 the most): a
// sequence still running then is a fault.
constexpr int kMaxSteps = 1000;
constexpr std::uint64_t kSeed = 20240611;

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_TransitionStep(benchmark::State& state, int number, std::int32_t param) {
    const QImage work = Gradient(7);
    const QImage start = Gradient(101);
    QImage page = start.copy();
    const core::LangTable lang;
    const TransitionInputs inputs{0, 0, kWidth, kHeight, param};

    std::vector<double> hot;
    for (int i = 0; i < 50; ++i) {
        const double seconds = TimedFrameCopy(page.bits(), work.constBits());
        if (i >= 9) {
            hot.push_back(seconds);
        }
    }
    const double hotCopy = Median(hot);

    // For each step index, the fastest step and the fastest copy after it
    // over the repetitions.
    std::vector<double> fastestStep;
    std::vector<double> fastestCopy;
    double total = 0;
    double copies = 0;
    std::int64_t steps = 0;
    bool first = true;
    for (auto _ : state) {
        std::memcpy(page.bits(), start.constBits(), kFrameBytes);
        TransitionHooks hooks;
        hooks.random = std::make_shared<DefaultRandomSource>(kSeed);
        TransitionEngine engine(lang, hooks);
        TransitionState st{number, 0, 1, false};  // Speed 10: increment 10 div 10
        double sequence = 0;
        std::size_t index = 0;
        while (!st.TransitionDone && index < std::size_t(kMaxSteps)) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.TransitionStep(st, inputs, work, page);
            benchmark::DoNotOptimize(page.constBits());
            const auto t1 = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(t1 - t0).count();
            // The frame copy, right after the step, on the same images. (What
            // it leaves on the page does not change what the next step
            // costs: with the element covering the page, no step reads the
            // page's pixels other than the pure red ones a mask keeps, and
            // there are none.)
            const double copy = TimedFrameCopy(page.bits(), work.constBits());
            if (first) {
                fastestStep.push_back(seconds);
                fastestCopy.push_back(copy);
            } else if (index < fastestStep.size()) {
                fastestStep[index] = std::min(fastestStep[index], seconds);
                fastestCopy[index] = std::min(fastestCopy[index], copy);
            }
            sequence += seconds;
            total += seconds;
            copies += copy;
            ++steps;
            ++index;
        }
        if (!st.TransitionDone) {
            state.SkipWithError("the transition did not end");
            return;
        }
        if (index != fastestStep.size()) {
            state.SkipWithError("the repetitions took different numbers of steps");
            return;
        }
        first = false;
        state.SetIterationTime(sequence);
    }
    const double copy = Median(fastestCopy);
    const auto worst = std::max_element(fastestStep.begin(), fastestStep.end());
    if (copy <= 0 || worst == fastestStep.end()) {
        state.SkipWithError("no step was timed");
        return;
    }
    state.counters["ratio"] = total / copies;
    state.counters["median_ratio"] = Median(fastestStep) / copy;
    state.counters["worst_ratio"] = *worst / copy;
    state.counters["worst_step"] = double(worst - fastestStep.begin());
    state.counters["ratio_hot"] = (total / double(steps)) / hotCopy;
    state.counters["memcpy_us"] = copy * 1e6;
    state.counters["steps"] = double(fastestStep.size());
}

const char* const kRoutines[] = {
    "Unknown",
    "None",
    "StepWipeUp",
    "StepWipeRight",
    "StepWipeDown",
    "StepRandomBlocks",
    "StepWipeLeft",
    "StepFromBottomRight",
    "StepFromTopLeft",
    "StepFromBottomLeft",
    "StepFromTopRight",
    "StepSidesToCentreLine",
    "StepCentreLineToSides",
    "StepTopBottomToCentreLine",
    "StepCentreLineToTopBottom",
    "StepBoxOut",
    "StepBoxIn",
    "StepHorizontalStrips",
    "StepHorizontalStripsReversed",
    "StepVerticalStrips",
    "StepVerticalStripsReversed",
    "StepRandomColumnsUp",
    "StepRandomColumnsDown",
    "StepRandomRowsRight",
    "StepRandomRowsLeft",
    "StepRandomSquares",
    "StepRandomHorizontalLines",
    "StepRandomVerticalLines",
    "StepZoomFromCentre",
    "StepBandsInward",
    "StepBandsAndCentre",
    "StepBandsAndZoom",
    "StepEllipseMask",
    "StepCrossMask",
    "StepTriangleMask",
    "StepDiamondMask",
    "StepStarMask",
    "StepHourglassMask",
    "StepOpposedTrianglesMask",
    "StepHexagonMask",
};

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("BM_MemcpyFrame", BM_MemcpyFrame)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    auto add = [](int number, std::int32_t param, const std::string& suffix) {
        const std::string name =
            "BM_TransitionStep/" + std::to_string(number) + "/" + kRoutines[number] + suffix;
        benchmark::RegisterBenchmark(name.c_str(), BM_TransitionStep, number, param)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(bench::QuickMode() ? 1 : kRepetitions);
    };
    for (int number = 1; number <= 39; ++number) {
        // The strips run with ten strips; the others with Param 0 (reveal).
        add(number, number >= 17 && number <= 20 ? 10 : 0, "");
    }
    for (int number = 2; number <= 14; ++number) {
        if (number != 5) {
            add(number, 1, "/stretch");
        }
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
