// Resizing the page backgrounds of a large project (200 pages of 60
// elements, each with its element file and journal) against copying the
// same files byte for byte with std::filesystem::copy_file, measured side by
// side in each iteration. The counter "ratio" is the routine's time over the
// copy's: the goal is 3 at most. Each iteration changes the size, so every
// background is written. Each runs at least 2 seconds (ORVALIS_BENCH_QUICK=1:
// as long as --benchmark_min_time asks).
#include "bench/support/ratio_reporter.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/fs.h"
#include "platform/testing/temp_root.h"
#include "workspace/page_backgrounds.h"
#include "workspace/page_model.h"
#include "workspace/state.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using platform::VPath;

constexpr int kPages = 200;
constexpr int kElementsPerPage = 60;

// A work folder C:\prog\base with the page table, the element files and the
// journals, and the page state over it with page 1 current.
struct Project {
    platform::testing::TempRoot root;
    workspace::WorkspaceState state;
    std::unique_ptr<workspace::PageModel> page;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies;
    int width = 640;  // the backgrounds' width now

    Project() {
        root.writeFile("c/prog/base/copy/.keep", "");
        state.AppDir = QStringLiteral("C:\\prog");
        page = std::make_unique<workspace::PageModel>(state, root.fs());
        std::vector<core::TPageRecord> table;
        for (int p = 1; p <= kPages; ++p) {
            table.push_back({p, QStringLiteral("Page %1").arg(p)});
            std::vector<core::TElementRecord> journal;
            for (int e = 0; e < kElementsPerPage; ++e) {
                core::TElementRecord r;
                r.Kind = 3 + e % 59;
                r.Column = 1 + e / 3;
                r.FileName =
                    QStringLiteral("\\presentations\\jardin\\images\\photo%1-%2.jpg").arg(p).arg(e);
                r.Width = 640;
                r.Height = 480;
                r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground =
                    QStringLiteral("non");
                journal.push_back(r);
            }
            for (const QString& name : {QStringLiteral("%1.ACT"), QStringLiteral("%1.Jou")}) {
                const VPath file(QStringLiteral("C:\\prog\\base\\") + name.arg(p));
                core::writeRecordFile(root.fs(), file, journal);
                copies.emplace_back(
                    native(file),
                    native(VPath(QStringLiteral("C:\\prog\\base\\copy\\") + name.arg(p))));
            }
        }
        core::writeRecordFile(root.fs(), state.pagesPath(), table);
        state.PagesFile.open(root.fs(), state.pagesPath());
        state.CurrentPage = 1;
        state.ActFile.open(root.fs(), page->actPath(1));
    }

    std::filesystem::path native(const VPath& path) {
        return std::filesystem::path(root.fs().resolveForCreate(path).str().toStdString());
    }

    double copySeconds() {
        const auto start = Clock::now();
        for (const auto& [from, to] : copies) {
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

Project& project() {
    static Project p;
    return p;
}

void BM_ResizePageBackgrounds(benchmark::State& state) {
    auto& p = project();
    double routine = 0;
    double copy = 0;
    for (auto _ : state) {
        copy += p.copySeconds();
        p.width = p.width == 640 ? 800 : 640;
        const auto start = Clock::now();
        const bool changed =
            workspace::ResizePageBackgrounds(p.state, p.root.fs(), *p.page, p.width, 480);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!changed) {
            state.SkipWithError("ResizePageBackgrounds changed nothing");
            return;
        }
        routine += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = routine / copy;
    state.counters["copy_ms"] = benchmark::Counter(copy * 1000.0 / state.iterations());
}

void minTime(benchmark::internal::Benchmark* b) {
    if (!bench::QuickMode()) {
        b->MinTime(2.0);
    }
}

BENCHMARK(BM_ResizePageBackgrounds)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(minTime);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
