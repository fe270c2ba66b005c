// The export run of a generated project (100 pages of 20 picture records
// over 50 distinct pictures of 500 KB, and 20 sounds of 5 MB) against
// copying the same bytes file by file with std::filesystem::copy_file and
// flushing each copy (fdatasync), as every file the export commits is
// flushed: each picture once per record that uses it, and each sound once.
// Both are measured side by side in each iteration; the counter "ratio" is
// the export's time over the copies': the goal is 2 at most.
//
// BM_ExportPeakMemory adds a picture of 1 GB to the first page and reports
// the growth of the process's peak resident memory during the export
// ("peak_growth_MiB"; the goal is 64 at most): pictures are streamed into
// their archives, never read whole.
//
// ORVALIS_BENCH_QUICK=1: 5 pages, 2 sounds, a picture of 128 MB, one
// iteration.
#include "bench/support/durable_copy.h"
#include "bench/support/ratio_reporter.h"
#include "core/drive_scan.h"
#include "core/element_pack.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "export/export_run.h"
#include "media/media_toolbox.h"
#include "platform/fs.h"
#include "platform/testing/temp_root.h"
#include "workspace/state.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using platform::VPath;

int pages() {
    return bench::QuickMode() ? 5 : 100;
}
constexpr int kPicturesPerPage = 20;
constexpr int kDistinctPictures = 50;
constexpr int kPictureBytes = 500 * 1000;
int sounds() {
    return bench::QuickMode() ? 2 : 20;
}
constexpr int kSoundBytes = 5 * 1000 * 1000;
qint64 largePictureBytes() {
    return bench::QuickMode() ? qint64(128) << 20 : qint64(1) << 30;
}

struct QuietHost : exporting::RunHost {
    QStringList shown;
    void setStatus(const QString&) override {}
    void setProgressMaximum(int) override {}
    void setProgress(int) override {}
    void showMessage(const QString& text) override { shown << text; }
    void showError(const QString& text) override { shown << "error: " + text; }
    void letEventsRun() override {}
};

QByteArray patterned(int size, int seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(seed * 31 + i * 7);
    return b;
}

core::TElementRecord element(int kind, int column, const QString& file) {
    core::TElementRecord r;
    r.Kind = kind;
    r.Column = column;
    r.FileName = file;
    r.Transition = QStringLiteral("Balayage vers la droite");
    r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
    return r;
}

// The tool's folder C:\prog with stand-ins of the player and the installer,
// the project C:\proj\show.OVJ and its media under C:\media.
struct Project {
    platform::testing::TempRoot root;
    workspace::WorkspaceState state;
    std::unique_ptr<media::MediaToolbox> media;
    QuietHost host;
    std::vector<std::filesystem::path> baselineSources;  // one per copy the export makes

    platform::FileSystem& fs() { return root.fs(); }

    Project() {
        QStringList lang;
        for (int i = 0; i <= 470; ++i)
            lang << QString::number(i) + QStringLiteral(",m") + QString::number(i);
        state.MemoLang = core::LangTable(lang);
        state.AppDir = QStringLiteral("C:\\prog");
        state.ProjectFileName = QStringLiteral("C:\\proj\\show.OVJ");
        state.ProjectFolder = QStringLiteral("C:\\proj");
        state.Drives = core::ScanDrives(*root.drives, state.AppDir);
        for (const char* name :
             {"runorva", "runorva.res", "rlang.asc", "$setup.ex_", "$setup.res"}) {
            root.writeFile(QStringLiteral("c/prog/") + name, "stand-in");
        }
        root.writeFile("c/prog/$setup.ini", "$\r\n$\r\n$\r\n$\r\n");
        QByteArray ini;
        for (int i = 0; i < 16; ++i)
            ini += "$\r\n";
        root.writeFile("c/proj/show.ini", ini);
        for (int i = 0; i < kDistinctPictures; ++i) {
            root.writeFile(QStringLiteral("c/media/p%1.jpg").arg(i), patterned(kPictureBytes, i));
        }
        for (int i = 0; i < sounds(); ++i) {
            root.writeFile(QStringLiteral("c/media/s%1.wav").arg(i),
                           patterned(kSoundBytes, 100 + i));
        }
        const VPath base("C:\\prog\\base");
        fs().makePath(base);
        std::vector<core::TPageRecord> table;
        for (int p = 1; p <= pages(); ++p) {
            table.push_back({p, QStringLiteral("Page %1").arg(p)});
            std::vector<core::TElementRecord> records;
            for (int e = 0; e < kPicturesPerPage; ++e) {
                const int picture = (p * kPicturesPerPage + e) % kDistinctPictures;
                records.push_back(
                    element(3 + e, 1 + e % 20, QStringLiteral("\\media\\p%1.jpg").arg(picture)));
                baselineSources.push_back(
                    native(QStringLiteral("C:\\media\\p%1.jpg").arg(picture)));
            }
            if (p <= sounds()) {
                records.push_back(element(1, 1, QStringLiteral("\\media\\s%1.wav").arg(p - 1)));
                baselineSources.push_back(native(QStringLiteral("C:\\media\\s%1.wav").arg(p - 1)));
            }
            core::writeRecordFile(fs(), base.child(QStringLiteral("%1.jou").arg(p)), records);
        }
        core::writeRecordFile(fs(), base.child("PAGES.TAE"), table);
        core::writeRecordFile(fs(), VPath("C:\\proj\\show.OVJ"), table);
        const core::PackEnvironment env{fs(), state.MemoLang, {}};
        core::PackPresentation(env, base.child("PAGES.TAE"), VPath("C:\\proj\\show.ovp"), base);
        state.PagesFile.open(fs(), state.pagesPath());

        media::MediaHost mh;
        mh.fs = &fs();
        mh.drives = &state.Drives;
        mh.message = [this](int n) { return state.GetLangText(n); };
        mh.showMessage = [this](const QString& t) { host.shown << t; };
        media = std::make_unique<media::MediaToolbox>(mh);
    }

    std::filesystem::path native(const QString& path) {
        return std::filesystem::path(fs().resolveForCreate(VPath(path)).str().toStdString());
    }

    // A fresh, empty presentation folder C:\out\PRES with its sub-folders.
    exporting::ExportGlobals freshFolders() {
        std::filesystem::remove_all(native("C:\\out"));
        exporting::ExportGlobals g;
        g.ExportFolder = QStringLiteral("C:\\out\\PRES");
        g.VideoFolder = g.ExportFolder + "\\videos";
        g.SoundFolder = g.ExportFolder + "\\sounds";
        g.ImagesFolder = g.ExportFolder + "\\images";
        g.TextFolder = g.ExportFolder + "\\texts";
        g.PresentationTitle = QStringLiteral("SHOW");
        for (const QString& f : {g.VideoFolder, g.SoundFolder, g.ImagesFolder, g.TextFolder}) {
            fs().makePath(VPath(f));
        }
        return g;
    }

    bool exportOnce(exporting::ExportGlobals& g) {
        host.shown.clear();
        exporting::ExportRun run(state, fs(), g, host, *media);
        return run.run() == exporting::RunOutcome::Finished && host.shown.size() == 1 &&
               host.shown[0].startsWith("m23");
    }

    // The baseline: the same bytes, file by file, each copy flushed.
    double durableCopiesSeconds() {
        const auto folder = native("C:\\copies");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const auto start = Clock::now();
        int n = 0;
        for (const auto& from : baselineSources) {
            bench::DurableCopy(from, folder / std::to_string(n++));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::filesystem::remove_all(folder);
        return seconds;
    }
};

Project& project() {
    static Project p;
    return p;
}

void BM_Export(benchmark::State& state) {
    auto& p = project();
    double routine = 0;
    double copies = 0;
    for (auto _ : state) {
        copies += p.durableCopiesSeconds();
        auto g = p.freshFolders();
        const auto start = Clock::now();
        const bool ok = p.exportOnce(g);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) {
            state.SkipWithError(
                ("the export did not finish: " + p.host.shown.join(" | ")).toStdString().c_str());
            return;
        }
        routine += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = routine / copies;
    state.counters["copies_ms"] = benchmark::Counter(copies * 1000.0 / double(state.iterations()));
}

// Kilobytes of a line of /proc/self/status ("VmHWM:", "VmRSS:").
long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    }
    return -1;
}

void BM_ExportPeakMemory(benchmark::State& state) {
    auto& p = project();
    // One more picture, large, on the first page (a sparse file: no time
    // goes into making it).
    const VPath journal("C:\\prog\\base\\1.jou");
    const QByteArray originalJournal = p.fs().readAll(journal);
    const QByteArray originalPack = p.fs().readAll(VPath("C:\\proj\\show.ovp"));
    {
        QFile large(QString::fromStdString(p.native("C:\\media\\large.jpg").string()));
        large.open(QIODevice::WriteOnly);
        large.resize(largePictureBytes());
    }
    auto records = core::readRecordFile<core::TElementRecord>(p.fs(), journal);
    records.erase(records.begin());
    records.push_back(element(23, 20, QStringLiteral("\\media\\large.jpg")));
    core::writeRecordFile(p.fs(), journal, records);
    const core::PackEnvironment env{p.fs(), p.state.MemoLang, {}};
    core::PackPresentation(env, p.state.pagesPath(), VPath("C:\\proj\\show.ovp"),
                           VPath("C:\\prog\\base"));
    p.state.PagesFile.open(p.fs(), p.state.pagesPath());

    double growthMiB = 0;
    for (auto _ : state) {
        auto g = p.freshFolders();
        // Resets the peak to the present resident size.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKb("VmRSS:");
        const bool ok = p.exportOnce(g);
        const long peak = statusKb("VmHWM:");
        if (!ok) {
            state.SkipWithError("the export with the large picture did not finish");
            break;
        }
        growthMiB = std::max(growthMiB, double(peak - before) / 1024.0);
    }
    state.counters["peak_growth_MiB"] = growthMiB;
    state.counters["picture_MiB"] = double(largePictureBytes()) / (1 << 20);
    p.fs().writeAllAtomic(journal, originalJournal);
    p.fs().writeAllAtomic(VPath("C:\\proj\\show.ovp"), originalPack);
    p.fs().deleteFile(VPath("C:\\media\\large.jpg"));
    std::filesystem::remove_all(p.native("C:\\out"));
}

void shortRun(benchmark::internal::Benchmark* b) {
    b->Iterations(bench::QuickMode() ? 1 : 3);
}

BENCHMARK(BM_Export)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(shortRun);
BENCHMARK(BM_ExportPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
