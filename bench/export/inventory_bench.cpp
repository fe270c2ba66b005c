// The project file inventory on 200 pages of 60 picture records over 500
// distinct pictures: "All" (each line once) against "By page" (every line)
// on the same data, measured in the same run. The counter printed at the
// end is All's time over By page's: the goal is 1.5 at most, so keeping
// each line once costs next to nothing beside the lookups both make.
//
// ORVALIS_BENCH_QUICK=1: 10 pages.
#include "bench/support/ratio_reporter.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "export/project_files.h"
#include "media/media_toolbox.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/testing/temp_root.h"
#include "workspace/command_hooks.h"
#include "workspace/context.h"
#include "workspace/page_model.h"
#include "workspace/state.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using platform::VPath;

int pages() { return bench::QuickMode() ? 10 : 200; }
constexpr int kRecordsPerPage = 60;
constexpr int kDistinctPictures = 500;

// A prompter for a run that shows nothing; any window it is asked for is
// counted, and the run then fails.
struct SilentPrompter : platform::Prompter {
    int shown = 0;
    int runModal(QDialog&) override { return ++shown, 2; }
    void plainMessage(const QString&) override { ++shown; }
    void errorBox(const QString&) override { ++shown; }
    void beep() override {}
    std::optional<VPath> chooseOpenFile(const FileDialog&) override { return std::nullopt; }
    std::optional<VPath> chooseSaveFile(const FileDialog&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<platform::PrintSetup> choosePrinter(const platform::PrintSetup&) override {
        return std::nullopt;
    }
    std::optional<platform::PrintSetup> choosePageSetup(const platform::PrintSetup&) override {
        return std::nullopt;
    }
};

class BenchContext final : public workspace::WorkspaceContext {
public:
    BenchContext(workspace::WorkspaceState& state, const platform::Services& services,
                 workspace::PageModel& page)
        : WorkspaceContext(state, services, page) {}
    void openHelp(const QString&, const QString&) override {}
    int choosePage() override { return 0; }
    void FillTransitionCombo(QComboBox&) override {}
    void FillTransitionNames(QComboBox&) override {}
    QWidget* dialogParent() override { return nullptr; }
    workspace::CommandHooks& hooks() override { return hooks_; }
    void closeAfterWriteFailure(const QString&) override {}

private:
    workspace::CommandHooks hooks_;
};

struct Project {
    platform::testing::TempRoot root;
    SilentPrompter prompter;
    platform::Services services;
    workspace::WorkspaceState state;
    std::unique_ptr<workspace::PageModel> page;
    std::unique_ptr<BenchContext> ctx;
    std::unique_ptr<media::MediaToolbox> media;

    Project() {
        QStringList lang;
        for (int n = 0; n < 1000; ++n) lang << QString::number(n) + ",M" + QString::number(n);
        state.MemoLang = core::LangTable(lang);
        state.AppDir = "C:\\prog";
        state.ProjectFileName = "C:\\proj\\show.OVJ";
        state.Drives.MediaDrive = "C:";
        state.Drives.KnownDrives = {"C:", "", "", ""};
        services.fs = &root.fs();
        services.prompter = &prompter;
        page = std::make_unique<workspace::PageModel>(state, root.fs());
        ctx = std::make_unique<BenchContext>(state, services, *page);
        media::MediaHost host;
        host.fs = &root.fs();
        host.drives = &state.Drives;
        media = std::make_unique<media::MediaToolbox>(host);

        root.writeFile("c/prog/base/PAGES.TAE", "");
        for (int k = 0; k < kDistinctPictures; ++k) {
            root.writeFile(QStringLiteral("c/media/p%1.jpg").arg(k), "x");
        }
        std::vector<core::TPageRecord> table;
        for (int p = 1; p <= pages(); ++p) {
            table.push_back({p, QStringLiteral("Page %1").arg(p)});
            std::vector<core::TElementRecord> records;
            for (int i = 0; i < kRecordsPerPage; ++i) {
                core::TElementRecord r;
                r.Kind = 3 + i % 20;
                r.Column = 1 + i % 20;
                r.FileName = QStringLiteral("\\media\\p%1.jpg")
                                 .arg((p * 37 + i * 11) % kDistinctPictures);
                records.push_back(r);
            }
            core::writeRecordFile(root.fs(), VPath(QStringLiteral("C:\\prog\\base\\%1.Jou").arg(p)),
                                  records);
        }
        core::writeRecordFile(root.fs(), VPath("C:\\prog\\base\\PAGES.TAE"), table);
    }
};

Project& project() {
    static Project p;
    return p;
}

void run(benchmark::State& st, exporting::ProjectInventory::Mode mode) {
    Project& p = project();
    exporting::ProjectInventory inventory(*p.ctx, *p.media);
    qsizetype lines = 0;
    for (auto _ : st) {
        lines = inventory.fill(mode).size();
        benchmark::DoNotOptimize(lines);
    }
    if (p.prompter.shown != 0) {
        st.SkipWithError("the inventory told a file it could not find");
    }
    st.counters["lines"] = double(lines);
}

void BM_InventoryByPage(benchmark::State& st) { run(st, exporting::ProjectInventory::Mode::ByPage); }
void BM_InventoryAll(benchmark::State& st) { run(st, exporting::ProjectInventory::Mode::All); }

BENCHMARK(BM_InventoryByPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InventoryAll)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double byPage = reporter.nsPerIteration["BM_InventoryByPage"];
    const double all = reporter.nsPerIteration["BM_InventoryAll"];
    if (byPage > 0) {
        std::fprintf(reporter.summary(), "inventory All / By page: %.2f (goal: 1.5 at most)\n",
                     all / byPage);
    }
    return reporter.exitStatus();
}
