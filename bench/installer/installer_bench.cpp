// The installer's two long steps against baselines measured side by side in
// each iteration:
//
// BM_RelinkPass: the relink pass over a pack of 100,000 records (a tenth of
// them sounds and videos moved without a search, one in a hundred a
// character sound found on the medium) against a plain sequential read and
// write of the same file. Goal: ratio within 2.
//
// BM_FolderCopies: the folder copy of a tree of a few large and 1,000 small
// files against a copy of the same files that flushes each one (copy_file +
// fdatasync). Goal: ratio within 1.2.
//
// ORVALIS_BENCH_QUICK=1: 2,000 records, small files only, one iteration.
#include "bench/support/durable_copy.h"
#include "bench/support/ratio_reporter.h"
#include "core/records.h"
#include "installer/setup_model.h"
#include "platform/testing/temp_root.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;
using platform::VPath;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Medium {
    platform::testing::TempRoot root;
    QByteArray pack;
    int records = 0;

    Medium() {
        root.addDrive(u'E', platform::DriveKind::Cdrom);
        root.writeFile("drive-e/PRES/setup.ini", "\\PRES\\SHOW.OVP\r\n$\r\n$\r\n$\r\n");
        root.writeFile("drive-e/PRES/SHOW.ini", "x\r\n$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n$\r\n");
        root.writeFile("drive-e/PRES/rlang.asc", "0,a\r\n");
        root.writeFile("drive-e/PRES/sounds/voice.wav", "RIFF");
        records = bench::QuickMode() ? 2000 : 100000;
        pack = QByteArray(core::TPackedElementRecord::kSize, '\0');
        pack.reserve(qsizetype(records + 1) * core::TPackedElementRecord::kSize);
        for (int i = 0; i < records; ++i) {
            core::TPackedElementRecord rec;
            rec.PageNumber = i / 20 + 1;
            rec.Element.Left = i;
            if (i % 100 == 0) {
                rec.Element.Kind = 24;
                rec.Element.FileName = QStringLiteral("\\PRES\\images\\c.gif");
                rec.Element.Text = QStringLiteral("\\PRES\\sounds\\voice.wav");
            } else if (i % 10 == 0) {
                rec.Element.Kind = 1 + (i / 10) % 2;
                rec.Element.FileName = QStringLiteral("\\PRES\\sounds\\s%1.wav").arg(i);
            } else {
                rec.Element.Kind = 4;
                rec.Element.FileName = QStringLiteral("\\PRES\\images\\p%1.jpg").arg(i);
                rec.Element.Transition = QStringLiteral("Fade");
            }
            const auto raw = rec.toBytes();
            pack.append(reinterpret_cast<const char*>(raw.data()), raw.size());
        }
    }

    QString packNative() const { return root.native("c/SHOW.OVP"); }
    void freshPack() const { root.writeFile("c/SHOW.OVP", pack); }
};

Medium& medium() {
    static Medium m;
    return m;
}

void BM_RelinkPass(benchmark::State& state) {
    Medium& m = medium();
    installer::SetupHost host;
    host.fs = &m.root.fs();
    int warnings = 0;
    host.warning = [&](const QString&) { ++warnings; };
    installer::SetupSession session(host);
    session.start(VPath("E:\\PRES"));
    session.InstallFolder = QStringLiteral("C:\\INST\\SHOW");
    double routine = 0;
    double plain = 0;
    for (auto _ : state) {
        m.freshPack();
        auto start = Clock::now();
        {
            QFile f(m.packNative());
            f.open(QIODevice::ReadWrite);
            const QByteArray all = f.readAll();
            f.seek(0);
            f.write(all);
        }
        plain += since(start);

        m.freshPack();
        start = Clock::now();
        const int rewritten = session.relinkPack(VPath("C:\\SHOW.OVP"));
        const double seconds = since(start);
        if (rewritten != m.records / 10 || warnings != 0) {
            state.SkipWithError("the relink pass did not rewrite the records it should");
            return;
        }
        routine += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = routine / plain;
    state.counters["plain_ms"] = benchmark::Counter(plain * 1000.0 / double(state.iterations()));
}

struct Tree {
    platform::testing::TempRoot root;
    std::vector<std::filesystem::path> files;

    Tree() {
        const int large = bench::QuickMode() ? 0 : 3;
        const QByteArray big(32 << 20, 'L');
        for (int i = 0; i < large; ++i) {
            root.writeFile(QStringLiteral("c/from/large%1.avi").arg(i), big);
        }
        const QByteArray small(4096, 's');
        for (int i = 0; i < 1000; ++i) {
            root.writeFile(QStringLiteral("c/from/small%1.txt").arg(i), small);
        }
        for (const auto& e : std::filesystem::directory_iterator(root.native("c/from").toStdString())) {
            files.push_back(e.path());
        }
    }
};

void BM_FolderCopies(benchmark::State& state) {
    static Tree t;
    const std::filesystem::path durable = t.root.native("c/durable").toStdString();
    double routine = 0;
    double baseline = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(durable);
        std::filesystem::create_directories(durable);
        auto start = Clock::now();
        for (const auto& from : t.files) {
            bench::DurableCopy(from, durable / from.filename());
        }
        baseline += since(start);

        QDir(t.root.native("c/to")).removeRecursively();
        QDir().mkpath(t.root.native("c/to"));
        start = Clock::now();
        const installer::FolderCopyResult r =
            installer::CopyFolderFiles(t.root.fs(), VPath("C:\\from"), VPath("C:\\to"));
        const double seconds = since(start);
        if (r.failed != 0 || r.copied != int(t.files.size())) {
            state.SkipWithError("the folder copy did not copy every file");
            return;
        }
        routine += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = routine / baseline;
    state.counters["durable_ms"] =
        benchmark::Counter(baseline * 1000.0 / double(state.iterations()));
}

void shortRun(benchmark::internal::Benchmark* b) {
    b->Iterations(bench::QuickMode() ? 1 : 3);
}

BENCHMARK(BM_RelinkPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(shortRun);
BENCHMARK(BM_FolderCopies)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(shortRun);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunBenchmarks(argc, argv);
}
