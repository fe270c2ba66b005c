// FileSystem::copyFile against a plain durable copy, measured in the same
// run: std::filesystem::copy_file (which copies inside the kernel, with
// copy_file_range where it can) followed by fdatasync() of the new file, as
// our copies are on the disk once copyFile returns (goal: at most 1.3×):
//  - 1,000 files of 4 to 64 KB, copied one by one into a folder (the sizes
//    are drawn once, from a fixed seed);
//  - one file of 200 MB.
// Each set is copied two ways:
//  - "new": into an empty folder, as the export and the installer copy;
//    each iteration into folders of its own;
//  - "over": over the copies of the iteration before. Here the plain copy
//    rewrites each file in place, where copyFile writes a new file and
//    renames it over the old one, so that a reader never sees half a file:
//    the ratio shows what that safety costs, and carries no goal.
// In each iteration the plain copy is timed right before copyFile, in the
// same state of the page cache and the same load, and the counter "ratio"
// divides the fastest copyFile by the fastest plain copy ("plain_ms").
// Before timing, the copies of both are checked once to equal their sources
// byte for byte. The files are written below the build folder
// (ORVALIS_BENCH_SCRATCH_DIR), not in /tmp, which may be a small memory file
// system. In quick mode (ORVALIS_BENCH_QUICK) the set has 100 files, the
// large file 8 MB, and each runs once.
// The ratios are printed at the end.
#include "bench/support/durable_copy.h"
#include "bench/support/ratio_reporter.h"
#include "platform/drives.h"
#include "platform/errors.h"
#include "platform/fs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct CopySet {
    const char* name;
    QString folder;        // below the scratch folder: src, ours, plain
    QStringList files;     // names in the folder
};

struct Fixture {
    QTemporaryDir dir{QStringLiteral(ORVALIS_BENCH_SCRATCH_DIR "/copy-XXXXXX")};
    std::shared_ptr<platform::DriveTable> drives = std::make_shared<platform::DriveTable>();
    std::unique_ptr<platform::FileSystem> fs;
    const bool quick = bench::QuickMode();
    CopySet small{quick ? "100 files of 4-64 KB, quick" : "1000 files of 4-64 KB",
                  QStringLiteral("small"), {}};
    CopySet large{quick ? "one file of 8 MB, quick" : "one file of 200 MB",
                  QStringLiteral("large"), {}};
    QString failure;

    Fixture() {
        if (!dir.isValid()) {
            failure = QStringLiteral("cannot make a folder in " ORVALIS_BENCH_SCRATCH_DIR);
            return;
        }
        drives->setDrive(u'C', dir.path(), platform::DriveKind::Fixed);
        fs = std::make_unique<platform::FileSystem>(drives);
        std::mt19937 random(20261231);
        const int count = quick ? 100 : 1000;
        for (int i = 0; i < count; ++i) {
            const int bytes = 4096 + int(random() % (60 * 1024 + 1));
            const QString name = QStringLiteral("f%1.bin").arg(i, 4, 10, QLatin1Char('0'));
            write(small, name, bytes, random);
        }
        write(large, QStringLiteral("big.bin"), (quick ? 8 : 200) << 20, random);
    }

    // A file of the set: its source ("src") or a copy (side: the folder of
    // the copies).
    QString native(const CopySet& set, const QString& side, const QString& name = {}) const {
        return dir.path() + u'/' + set.folder + u'/' + side +
               (name.isEmpty() ? QString() : u'/' + name);
    }
    platform::VPath virtualPath(const CopySet& set, const QString& side, const QString& name) const {
        return platform::VPath(QStringLiteral("C:\\%1\\%2\\%3").arg(set.folder, side, name));
    }

    void write(CopySet& set, const QString& name, qint64 bytes, std::mt19937& random) {
        for (const char* side : {"src", "ours", "plain"}) {
            QDir().mkpath(native(set, QLatin1String(side)));
        }
        QFile file(native(set, QStringLiteral("src"), name));
        if (!file.open(QIODevice::WriteOnly)) {
            failure = QStringLiteral("cannot write ") + file.fileName();
            return;
        }
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (qint64 done = 0; done < bytes;) {
            for (qsizetype i = 0; i + 4 <= chunk.size(); i += 4) {
                const std::uint32_t word = random();
                std::memcpy(chunk.data() + i, &word, 4);
            }
            const qint64 n = std::min<qint64>(chunk.size(), bytes - done);
            if (file.write(chunk.constData(), n) != n) {
                failure = QStringLiteral("cannot write ") + file.fileName();
                return;
            }
            done += n;
        }
        set.files << name;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

template <typename F>
double secondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The plain durable copy of one file.
bool plainCopy(const QString& from, const QString& to) {
    return bench::DurableCopy(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString());
}

const QString kSource = QStringLiteral("src");

bool plainCopies(const Fixture& f, const CopySet& set, const QString& side) {
    for (const QString& name : set.files) {
        if (!plainCopy(f.native(set, kSource, name), f.native(set, side, name))) {
            return false;
        }
    }
    return true;
}

bool ourCopies(const Fixture& f, const CopySet& set, const QString& side) {
    try {
        for (const QString& name : set.files) {
            f.fs->copyFile(f.virtualPath(set, kSource, name), f.virtualPath(set, side, name), true);
        }
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "copyFile: %s\n", qPrintable(e.message()));
        return false;
    }
    return true;
}

bool sameFile(const QString& a, const QString& b) {
    QFile x(a);
    QFile y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size()) {
        return false;
    }
    while (!x.atEnd()) {
        if (x.read(1 << 20) != y.read(1 << 20)) {
            return false;
        }
    }
    return true;
}

// Both ways copy the set whole, so they do the same work.
bool copiesAreWhole(const Fixture& f, const CopySet& set) {
    if (!plainCopies(f, set, QStringLiteral("plain")) || !ourCopies(f, set, QStringLiteral("ours"))) {
        std::fprintf(stderr, "%s: a copy failed\n", set.name);
        return false;
    }
    for (const QString& name : set.files) {
        for (const char* side : {"ours", "plain"}) {
            if (!sameFile(f.native(set, kSource, name), f.native(set, QLatin1String(side), name))) {
                std::fprintf(stderr, "%s: the %s copy of %s differs from its source\n", set.name,
                             side, qPrintable(name));
                return false;
            }
        }
    }
    return true;
}

enum class Target { New, Over };

struct Case {
    const CopySet* set;
    Target target;
};

// copyFile's time for the whole set; the plain copy of the same set is
// timed right before it.
void copySet(benchmark::State& state, Case c) {
    const Fixture& f = fixture();
    const CopySet* set = c.set;
    double fastestPlain = std::numeric_limits<double>::infinity();
    double fastestOurs = std::numeric_limits<double>::infinity();
    int iteration = 0;
    for (auto _ : state) {
        QString plainSide = QStringLiteral("plain");
        QString ourSide = QStringLiteral("ours");
        if (c.target == Target::New) {
            // Folders of their own, made outside the times taken by hand.
            // Nothing is deleted while the run lasts: a file system that has
            // just freed many inodes takes longer to allocate new ones, and
            // whichever copy came second would pay more of it.
            ++iteration;
            plainSide = QStringLiteral("plain-%1").arg(iteration);
            ourSide = QStringLiteral("ours-%1").arg(iteration);
            if (!QDir().mkpath(f.native(*set, plainSide)) || !QDir().mkpath(f.native(*set, ourSide))) {
                state.SkipWithError("cannot make the folders of the copies");
                break;
            }
        }
        bool plainOk = false;
        fastestPlain = std::min(fastestPlain, secondsOf([&] { plainOk = plainCopies(f, *set, plainSide); }));
        bool oursOk = false;
        const double ours = secondsOf([&] { oursOk = ourCopies(f, *set, ourSide); });
        if (!plainOk || !oursOk) {
            state.SkipWithError(plainOk ? "copyFile failed" : "the plain copy failed");
            break;
        }
        fastestOurs = std::min(fastestOurs, ours);
        state.SetIterationTime(ours);
    }
    state.counters["ratio"] = fastestOurs / fastestPlain;
    state.counters["plain_ms"] = fastestPlain * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    Fixture& f = fixture();
    if (!f.failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(f.failure));
        return 1;
    }
    if (!copiesAreWhole(f, f.small) || !copiesAreWhole(f, f.large)) {
        return 1;
    }
    const bool quick = bench::QuickMode();
    struct Run {
        const char* name;
        Case c;
        int iterations;
    };
    const Run runs[] = {
        {"copy/small-files/new", {&f.small, Target::New}, quick ? 1 : 10},
        {"copy/large-file/new", {&f.large, Target::New}, quick ? 1 : 5},
        {"copy/small-files/over", {&f.small, Target::Over}, quick ? 1 : 10},
        {"copy/large-file/over", {&f.large, Target::Over}, quick ? 1 : 5},
    };
    for (const Run& r : runs) {
        benchmark::RegisterBenchmark(r.name, copySet, r.c)
            ->UseManualTime()
            ->Iterations(r.iterations)
            ->Unit(benchmark::kMillisecond);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::FILE* out = reporter.summary();
    const auto ratioOf = [&reporter](const std::string& name) {
        const auto found = reporter.counters.find(name);
        return found != reporter.counters.end() && found->second.count("ratio")
                   ? double(found->second.at("ratio"))
                   : 0.0;
    };
    std::fprintf(out, "\n");
    for (const Run& r : runs) {
        if (const double ratio = ratioOf(r.name); ratio > 0) {
            std::fprintf(out, "copyFile / copy_file + fdatasync, %s, %s: %.3f%s\n", r.c.set->name,
                         r.c.target == Target::New ? "into an empty folder" : "over the old copies",
                         ratio, r.c.target == Target::New ? " (goal <= 1.3)" : "");
        }
    }
    benchmark::Shutdown();
    return reporter.exitStatus();
}
