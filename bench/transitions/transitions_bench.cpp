// The cost of one transition step on a 1920 x 1080 page with a 1920 x 1080
// work picture at Speed 10 (increment 1), each transition run from 0 to the
// end over and over. Every transition reports the mean cost of a step as
// "ratio", a multiple of one memcpy of a 1920 x 1080 x 4-byte frame timed in
// the same run and on the same two images: after every step the work picture
// is copied onto the page with memcpy and timed, so the copy and the steps see
// the same caches and the same machine load (the ratio divides the mean step
// by the mean copy). "ratio_hot" divides instead by the median of 41
// back-to-back copies of the same images taken before the steps, when the
// caches hold nothing else (the stricter figure). BM_MemcpyFrame times the copy
// on its own.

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

void BM_TransitionStep(benchmark::State& state, int number, std::int32_t param) {
    const QImage work = Gradient(7);
    const QImage start = Gradient(101);
    QImage page = start.copy();
    const core::LangTable lang;
    TransitionHooks hooks;
    hooks.random = std::make_shared<DefaultRandomSource>();
    TransitionEngine engine(lang, hooks);
    const TransitionInputs inputs{0, 0, kWidth, kHeight, param};
    TransitionState st{number, 0, 1, false};  // Speed 10: increment 10 div 10

    std::vector<double> hot;
    for (int i = 0; i < 50; ++i) {
        const double seconds = TimedFrameCopy(page.bits(), work.constBits());
        if (i >= 9) {
            hot.push_back(seconds);
        }
    }
    std::nth_element(hot.begin(), hot.begin() + hot.size() / 2, hot.end());
    const double hotCopy = hot[hot.size() / 2];
    std::memcpy(page.bits(), start.constBits(), kFrameBytes);

    double total = 0;
    double copies = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (st.TransitionDone) {
            std::memcpy(page.bits(), start.constBits(), kFrameBytes);
            st = TransitionState{number, 0, 1, false};
        }
        const auto t0 = std::chrono::steady_clock::now();
        engine.TransitionStep(st, inputs, work, page);
        benchmark::DoNotOptimize(page.constBits());
        const auto t1 = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++steps;
        // The frame copy, right after the step, on the same images. (What it
        // leaves on the page does not change what the next step costs: with
        // the element covering the page, no step reads the page's pixels
        // other than the pure red ones a mask keeps, and there are none.)
        copies += TimedFrameCopy(page.bits(), work.constBits());
    }
    state.counters["ratio"] = copies > 0 ? total / copies : 0.0;
    state.counters["ratio_hot"] = steps > 0 ? (total / double(steps)) / hotCopy : 0.0;
    state.counters["memcpy_us"] = steps > 0 ? copies / double(steps) * 1e6 : 0.0;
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
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.3);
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
