// Packing and unpacking a large project (200 pages of 60 elements, about
// 11.5 MB of pack) against copying the same bytes with
// std::filesystem::copy_file, measured side by side in each iteration. The
// counter "ratio" is the routine's time over the copy's: the goal is 3 at
// most in both directions. The pack is saved durably (the save file is
// flushed to the disk before it replaces the old one), which a plain copy is
// not: "ratio_durable" compares it with the copy flushed the same way, so
// that a slow disk shows as what it is. Each runs at least 2 seconds
// (ORVALIS_BENCH_QUICK=1: as long as --benchmark_min_time asks).
#include "bench/support/durable_copy.h"
#include "bench/support/ratio_reporter.h"
#include "core/element_pack.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/fs.h"
#include "platform/testing/temp_root.h"
#include "workspace/work_folder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>


namespace {

using Clock = std::chrono::steady_clock;
using platform::VPath;

constexpr int kPages = 200;
constexpr int kElementsPerPage = 60;

// One project in a temporary root: C:\w holds the page table and the
// journals, C:\w\out receives the unpacked pages.
struct Project {
    platform::testing::TempRoot root;
    core::LangTable lang;
    std::unique_ptr<core::PackEnvironment> env;
    VPath pages{"C:\\w\\PAGES.TAE"};
    VPath pack{"C:\\w\\big.OVP"};
    VPath out{"C:\\w\\out"};

    Project() {
        root.writeFile("c/w/out/.keep", "");
        root.fs().deleteFile(VPath("C:\\w\\out\\.keep"));
        env = std::make_unique<core::PackEnvironment>(
            core::PackEnvironment{root.fs(), lang, {}});
        std::vector<core::TPageRecord> table;
        for (int p = 1; p <= kPages; ++p) {
            table.push_back({p, QStringLiteral("Page %1").arg(p)});
            std::vector<core::TElementRecord> journal;
            for (int e = 0; e < kElementsPerPage; ++e) {
                core::TElementRecord r;
                r.Kind = 3 + e % 59;
                r.Column = 1 + e / 3;
                r.Transition = QStringLiteral("Balayage vers la droite");
                r.FileName = QStringLiteral("\\presentations\\jardin\\images\\photo%1-%2.jpg").arg(p).arg(e);
                r.Effect = QStringLiteral("Aucun filtre");
                r.Left = e;
                r.Top = 2 * e;
                r.Width = 320;
                r.Height = 240;
                r.Action = QStringLiteral("Aller à la page");
                r.ActionParam1 = QString::number(p % kPages + 1);
                r.Speed = 50;
                r.Pause = 1.5;
                r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
                r.Text = QStringLiteral("Arial,Gras,24");
                journal.push_back(r);
            }
            core::writeRecordFile(root.fs(), VPath(QStringLiteral("C:\\w\\%1.Jou").arg(p)), journal);
        }
        core::writeRecordFile(root.fs(), pages, table);
        core::PackPresentation(*env, pages, pack, VPath("C:\\w"));
    }

    std::filesystem::path native(const VPath& path) {
        return std::filesystem::path(root.fs().resolveForCreate(path).str().toStdString());
    }

    // The baseline: the pack's bytes copied to a file beside it; durable,
    // the copy then flushed to the disk as the save file flushes the pack.
    double copySeconds(bool durable = false) {
        const auto from = native(pack);
        const auto to = native(VPath("C:\\w\\copy.bin"));
        const auto start = Clock::now();
        if (durable) {
            bench::DurableCopy(from, to);
        } else {
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

Project& project() {
    static Project p;
    return p;
}

void report(benchmark::State& state, double routine, double copy) {
    state.counters["ratio"] = routine / copy;
    state.counters["copy_ms"] = benchmark::Counter(copy * 1000.0 / state.iterations());
    state.counters["MB"] = double(project().root.fs().fileSize(project().pack)) / 1e6;
}

void BM_PackPresentation(benchmark::State& state) {
    auto& p = project();
    double routine = 0;
    double copy = 0;
    double durableCopy = 0;
    for (auto _ : state) {
        copy += p.copySeconds();
        durableCopy += p.copySeconds(true);
        const auto start = Clock::now();
        const bool ok = core::PackPresentation(*p.env, p.pages, p.pack, VPath("C:\\w"));
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("PackPresentation failed");
            return;
        }
        routine += seconds;
        state.SetIterationTime(seconds);
    }
    report(state, routine, copy);
    state.counters["ratio_durable"] = routine / durableCopy;
}

void BM_UnpackPresentation(benchmark::State& state) {
    auto& p = project();
    double routine = 0;
    double copy = 0;
    for (auto _ : state) {
        // The store empties the work folder before it unpacks.
        workspace::EmptyWorkFolder(p.root.fs(), p.out);
        copy += p.copySeconds();
        const auto start = Clock::now();
        const bool ok = core::UnpackPresentation(*p.env, p.pack, p.out);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError("UnpackPresentation failed");
            return;
        }
        routine += seconds;
        state.SetIterationTime(seconds);
    }
    report(state, routine, copy);
}

void minTime(benchmark::internal::Benchmark* b) {
    if (!bench::QuickMode()) {
        b->MinTime(2.0);
    }
}

BENCHMARK(BM_PackPresentation)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(minTime);
BENCHMARK(BM_UnpackPresentation)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(minTime);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
