// Loading a full page (61 rows x 20 steps = 1,220 elements) into the grid and
// rebuilding its journal after one cell change: both happen on every edit,
// so together they must stay well under what a user would feel (20 ms).
//
// The baseline, measured in the same run: reading the same bytes, the page's
// element file (1.ACT, 1,221 records of 952 bytes, record 0 included), with
// the file system's whole-file read, by the same path the page model opens.
// The run ends with the ratio load-and-rebuild / read. The load also rewrites
// the element file and writes the journal (each through a file renamed over
// the old one), so the ratio is well above 1 by nature: it says how much the
// routine adds to the bytes it cannot avoid reading.
#include "bench/support/ratio_reporter.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/testing/temp_root.h"
#include "workspace/page_model.h"
#include "workspace/state.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kElements = 61 * 20;
const platform::VPath kElementFile("C:\\prog\\BASE\\1.ACT");

struct FullPage {
    platform::testing::TempRoot root;
    workspace::WorkspaceState state;
    std::unique_ptr<workspace::PageModel> model;

    FullPage() {
        root.writeFile("c/prog/base/PAGES.TAE", QByteArray(208, '\0'));
        state.AppDir = QStringLiteral("C:\\prog");
        state.ProjectWidth = 640;
        state.ProjectHeight = 480;
        model = std::make_unique<workspace::PageModel>(state, root.fs());
        model->AllocRowPositions();
        std::vector<core::TElementRecord> records;
        // Stored in no particular order, as dialogs append them.
        for (int col = 20; col >= 1; --col) {
            for (int row = 1; row <= 61; ++row) {
                core::TElementRecord r;
                r.Kind = row;
                r.Column = col;
                r.FileName = QStringLiteral("\\media\\images\\picture-%1-%2.jpg").arg(row).arg(col);
                r.Transition = QStringLiteral("Balayage vers le haut");
                r.Width = 320;
                r.Height = 240;
                r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = "non";
                records.push_back(r);
            }
        }
        core::writeRecordFile(root.fs(), platform::VPath("C:\\prog\\base\\1.ACT"), records);
        state.CurrentPage = 1;
    }
};

// One page for both benchmarks: the baseline reads the file the load
// rewrites, which keeps its size (every record stays).
FullPage& fullPage() {
    static FullPage page;
    return page;
}

void BM_LoadPageAndRebuildJournal(benchmark::State& bench) {
    FullPage& page = fullPage();
    for (auto _ : bench) {
        page.model->ClearGrid();
        page.state.ActFile.close();
        page.model->LoadPage(1);
        // One cell changed, as after an element dialog's OK.
        page.model->setCell(5, 7, QStringLiteral("picture.jpg"));
        page.model->WritePageJournal(1);
    }
    // The load went through: the grid holds the page and the element file
    // kept all of it.
    if (page.model->cell(20, 61).isEmpty() ||
        page.root.fs().fileSize(kElementFile) != qint64(kElements + 1) * core::TElementRecord::kSize) {
        bench.SkipWithError("the page did not load whole");
    }
    bench.SetLabel("1,220 elements");
}

void BM_ReadElementFile(benchmark::State& bench) {
    FullPage& page = fullPage();
    qsizetype size = 0;
    for (auto _ : bench) {
        const QByteArray bytes = page.root.fs().readAll(kElementFile);
        benchmark::DoNotOptimize(bytes.constData());
        size = bytes.size();
    }
    if (size != qsizetype(kElements + 1) * core::TElementRecord::kSize) {
        bench.SkipWithError("the element file does not hold 1,221 records");
    }
    bench.SetBytesProcessed(std::int64_t(bench.iterations()) * size);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    benchmark::RegisterBenchmark("BM_ReadElementFile", BM_ReadElementFile)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_LoadPageAndRebuildJournal", BM_LoadPageAndRebuildJournal)
        ->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double read = reporter.nsPerIteration["BM_ReadElementFile"];
    const double load = reporter.nsPerIteration["BM_LoadPageAndRebuildJournal"];
    if (read > 0 && load > 0) {
        std::fprintf(reporter.summary(),
                     "\nLoadPage + WritePageJournal / readAll of 1.ACT (%lld bytes): %.1f\n",
                     static_cast<long long>(fullPage().root.fs().fileSize(kElementFile)),
                     load / read);
    }
    benchmark::Shutdown();
    return reporter.exitStatus();
}
