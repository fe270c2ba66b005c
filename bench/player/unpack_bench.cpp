// The player's unpack of a presentation (100 pages of 40 elements, about
// 3.8 MB of pack) into its work folder, against copying the same pack with
// std::filesystem::copy_file and flushing the copy to the disk
// (fdatasync), measured side by side in each iteration. The counter
// "ratio" is the unpack's time over the flushed copy's: the goal is 3 at
// most. Each runs at least 2 seconds (ORVALIS_BENCH_QUICK=1: as long as
// --benchmark_min_time asks).
#include "bench/support/durable_copy.h"
#include "bench/support/ratio_reporter.h"
#include "core/element_pack.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/fs.h"
#include "platform/testing/temp_root.h"
#include "player/play_unpack.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>


namespace {

using Clock = std::chrono::steady_clock;
using platform::VPath;

constexpr int kPages = 100;
constexpr int kElementsPerPage = 40;

// One presentation in a temporary root: C:\show\demo.OVP, played from the
// player folder C:\player.
struct Presentation {
    platform::testing::TempRoot root;
    core::LangTable lang;
    std::unique_ptr<core::PackEnvironment> env;
    VPath pack{"C:\\show\\demo.OVP"};
    VPath player{"C:\\player"};

    Presentation() {
        root.writeFile("c/show/.keep", "");
        env = std::make_unique<core::PackEnvironment>(core::PackEnvironment{root.fs(), lang, {}});
        std::vector<core::TPackedElementRecord> records;
        for (int p = 1; p <= kPages; ++p) {
            for (int e = 0; e < kElementsPerPage; ++e) {
                core::TPackedElementRecord packed;
                core::TElementRecord& r = packed.Element;
                r.Kind = 3 + e % 59;
                r.Column = 1 + e / 3;
                r.Transition = QStringLiteral("Balayage vers la droite");
                r.FileName =
                    QStringLiteral("\\presentations\\jardin\\images\\photo%1-%2.jpg").arg(p).arg(e);
                r.Effect = QStringLiteral("Aucun filtre");
                r.Left = e;
                r.Top = 2 * e;
                r.Width = 320;
                r.Height = 240;
                r.Action = QStringLiteral("Aller à la page");
                r.ActionParam1 = QString::number(p % kPages + 1);
                r.Speed = 50;
                r.Pause = 1.5;
                r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground =
                    QStringLiteral("non");
                r.Text = QStringLiteral("Arial,Gras,24");
                packed.PageNumber = p;
                records.push_back(packed);
            }
        }
        core::writeRecordFile(root.fs(), pack, records);
    }

    std::filesystem::path native(const VPath& path) {
        return std::filesystem::path(root.fs().resolveForCreate(path).str().toStdString());
    }

    // The baseline: the pack copied beside it and flushed to the disk.
    double durableCopySeconds() {
        const auto from = native(pack);
        const auto to = native(VPath("C:\\show\\copy.bin"));
        const auto start = Clock::now();
        bench::DurableCopy(from, to);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

Presentation& presentation() {
    static Presentation p;
    return p;
}

void BM_PlayerUnpack(benchmark::State& state) {
    auto& p = presentation();
    double routine = 0;
    double copy = 0;
    for (auto _ : state) {
        copy += p.durableCopySeconds();
        core::UnpackReport report;
        const auto start = Clock::now();
        const bool ok = player::UnpackForPlay(*p.env, p.pack, p.player, &report);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok || report.pages != kPages || report.elements != kPages * kElementsPerPage) {
            state.SkipWithError("the player's unpack did not write every page");
            return;
        }
        routine += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = routine / copy;
    state.counters["copy_ms"] = benchmark::Counter(copy * 1000.0 / double(state.iterations()));
    state.counters["MB"] = double(p.root.fs().fileSize(p.pack)) / 1e6;
}

void minTime(benchmark::internal::Benchmark* b) {
    if (!bench::QuickMode()) {
        b->MinTime(2.0);
    }
}

BENCHMARK(BM_PlayerUnpack)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(minTime);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
