// The media library programs against bare decodes of the same files, in
// the same run.
//
// The browser's thumbnails of a folder of 3000 x 2000 JPEGs (2,000 of them,
// ORVALIS_BENCH_QUICK=1: 60) in the 64 x 64 box: the first 50 thumbnails,
// and the whole rebuild, each against full-size media::DecodeJpeg decodes
// of the same files (goal 0.5 at most), with the peak memory growth of the
// rebuild. A fitted slide change to a 6000 x 4000 JPEG at show width 1920
// against its bare decode (goal 1.2). The viewer's first paint of that
// picture, and a one-screen scroll at 300 %, against a paint at 100 % (goal
// 3); a zoom change decodes nothing, and the viewer's peak memory growth is
// reported against the decoded picture (goal 1.5).
#include "bench/support/ratio_reporter.h"
#include "library/browser_window.h"
#include "library/slide_show.h"
#include "library/viewer_window.h"
#include "media/picture_decoder.h"
#include "platform/fs.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_media_player.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "support/media_samples.h"
#include "widgets/look.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using platform::VPath;

namespace {

int thumbnailFiles() {
    return bench::QuickMode() ? 60 : 2000;
}

long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(std::string(key).size()));
        }
    }
    return -1;
}

// Resets the peak to the present resident size; the resident size.
long resetPeakKb() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKb("VmRSS:");
}

struct Library {
    platform::testing::TempRoot root;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::FakeClock clock;
    platform::testing::FixedScreen screen{1920};
    platform::testing::FakeMediaPlayerFactory players;
    platform::Services services;
    QStringList names;

    Library() {
        root.addDrive(u'D', platform::DriveKind::Fixed);
        services.drives = root.drives;
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.clock = &clock;
        services.screen = &screen;
        services.mediaPlayers = &players;
        // One photo-like picture, linked under every name: the files are
        // read as they would be, without gigabytes of disk.
        root.writeFile("drive-d/L/p0000.jpg",
                       mediatest::EncodeJpeg(mediatest::PhotoLikePicture(3000, 2000)));
        const std::filesystem::path first = root.native("drive-d/L/p0000.jpg").toStdString();
        names << QStringLiteral("p0000.jpg");
        for (int i = 1; i < thumbnailFiles(); ++i) {
            const QString name = QStringLiteral("p%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
            std::filesystem::create_hard_link(first, root.native("drive-d/L/" + name).toStdString());
            names << name;
        }
        root.writeFile("drive-d/S/big.jpg",
                       mediatest::EncodeJpeg(mediatest::PhotoLikePicture(6000, 4000)));
        std::filesystem::create_hard_link(root.native("drive-d/S/big.jpg").toStdString(),
                                          root.native("drive-d/S/big2.jpg").toStdString());
    }
};

Library& library() {
    static Library lib;
    return lib;
}

void decodeFull(benchmark::State& state, int count) {
    auto& lib = library();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const QByteArray bytes = lib.root.fs().readAll(VPath("D:\\L").child(lib.names[i]));
            const media::DecodedImage image = media::DecodeJpeg(bytes);
            if (!image.ok()) {
                state.SkipWithError("a JPEG did not decode");
            }
            benchmark::DoNotOptimize(image.image.constBits());
        }
    }
}

void BM_DecodeFirst50(benchmark::State& state) {
    decodeFull(state, 50);
}
void BM_DecodeAll(benchmark::State& state) {
    decodeFull(state, thumbnailFiles());
}

// A rebuild of the browser's thumbnails, stopped before file stopAt.
void rebuild(benchmark::State& state, int stopAt) {
    auto& lib = library();
    library::TForm1 form(lib.services, VPath("C:\\prog"), {"D:\\L"});
    form.show();
    QObject::connect(&form, &library::TForm1::thumbnailStarting, &form, [&](int index) {
        if (index == stopAt) {
            form.Form2->BitBtn3->click();
        }
    });
    // The first rebuild, queued at the first show.
    QElapsedTimer wait;
    wait.start();
    while (!form.captions().size() || form.rebuilding()) {
        QCoreApplication::processEvents();
        if (wait.elapsed() > 600000) {
            state.SkipWithError("the first rebuild did not end");
            return;
        }
    }
    double growthMiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const long before = resetPeakKb();
        state.ResumeTiming();
        form.Button1Click();
        state.PauseTiming();
        growthMiB = std::max(growthMiB, double(statusKb("VmHWM:") - before) / 1024.0);
        state.ResumeTiming();
        if (form.captions().size() != std::min(stopAt, thumbnailFiles())) {
            state.SkipWithError("the rebuild made another number of thumbnails");
        }
    }
    state.counters["peak_growth_MiB"] = growthMiB;
    state.counters["image_list_MiB"] =
        double(form.captions().size()) * 64 * 64 * 4 / (1 << 20);
}

void BM_First50Thumbnails(benchmark::State& state) {
    rebuild(state, 50);
}
void BM_WholeRebuild(benchmark::State& state) {
    rebuild(state, thumbnailFiles());
}

void BM_DecodeSlide(benchmark::State& state) {
    auto& lib = library();
    for (auto _ : state) {
        const media::DecodedImage image =
            media::DecodeJpeg(lib.root.fs().readAll(VPath("D:\\S\\big2.jpg")));
        benchmark::DoNotOptimize(image.image.constBits());
    }
}

void BM_SlideChange(benchmark::State& state) {
    auto& lib = library();
    library::SlideSettings settings;
    settings.SlideLoop = true;
    library::TForm3 show(lib.services, VPath("D:\\S"), {"big.jpg", "big2.jpg"}, settings);
    show.show();
    for (auto _ : state) {
        show.Image1Click();
        benchmark::DoNotOptimize(show.grab());
    }
    if (show.Image1->size() != QSize(1920, 1280)) {
        state.SkipWithError("the slide is not fitted to the show");
    }
}

struct ViewerRun {
    std::unique_ptr<library::viewer::TForm1> form;
    void start() {
        auto& lib = library();
        form = std::make_unique<library::viewer::TForm1>(lib.services,
                                                         QStringList{"D:\\S\\big.jpg"});
        form->show();
    }
};

void BM_ViewerPaint100(benchmark::State& state) {
    ViewerRun v;
    v.start();
    benchmark::DoNotOptimize(v.form->grab());
    for (auto _ : state) {
        benchmark::DoNotOptimize(v.form->grab());
    }
}

void BM_ViewerFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ViewerRun v;
        v.start();
        state.ResumeTiming();
        benchmark::DoNotOptimize(v.form->grab());
        state.PauseTiming();
        v.form.reset();
        state.ResumeTiming();
    }
    // Memory, and no decode on a zoom change.
    const long before = resetPeakKb();
    ViewerRun measured;
    measured.start();
    benchmark::DoNotOptimize(measured.form->grab());
    const qint64 key = measured.form->Image1->picture().cacheKey();
    for (const auto level : {library::ZoomLevel::Zoom300, library::ZoomLevel::Zoom25,
                             library::ZoomLevel::FitToScreen}) {
        measured.form->zoomClick(level);
        benchmark::DoNotOptimize(measured.form->grab());
    }
    if (measured.form->Image1->picture().cacheKey() != key) {
        state.SkipWithError("a zoom change decoded the picture again");
    }
    state.counters["peak_growth_MiB"] = double(statusKb("VmHWM:") - before) / 1024.0;
    state.counters["picture_MiB"] = 6000.0 * 4000 * 4 / (1 << 20);
}

void BM_ViewerScroll300(benchmark::State& state) {
    ViewerRun v;
    v.start();
    v.form->zoomClick(library::ZoomLevel::Zoom300);
    QScrollBar* bar = v.form->ScrollBox->verticalScrollBar();
    const int page = v.form->ScrollBox->viewport()->height();
    benchmark::DoNotOptimize(v.form->grab());
    for (auto _ : state) {
        bar->setValue(bar->value() + page > bar->maximum() ? 0 : bar->value() + page);
        benchmark::DoNotOptimize(v.form->grab());
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    const int runs = bench::QuickMode() ? 1 : 3;
    bench::RegisterFixedRuns("BM_DecodeFirst50", BM_DecodeFirst50, runs);
    bench::RegisterFixedRuns("BM_First50Thumbnails", BM_First50Thumbnails, runs);
    bench::RegisterFixedRuns("BM_DecodeAll", BM_DecodeAll, 1);
    bench::RegisterFixedRuns("BM_WholeRebuild", BM_WholeRebuild, 1);
    bench::RegisterFixedRuns("BM_DecodeSlide", BM_DecodeSlide, runs);
    bench::RegisterFixedRuns("BM_SlideChange", BM_SlideChange, runs);
    bench::RegisterFixedRuns("BM_ViewerPaint100", BM_ViewerPaint100, runs * 3);
    bench::RegisterFixedRuns("BM_ViewerFirstPaint", BM_ViewerFirstPaint, runs);
    bench::RegisterFixedRuns("BM_ViewerScroll300", BM_ViewerScroll300, runs * 3);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fprintf(reporter.summary(),
                 "\nfirst 50 thumbnails / 50 full decodes: %.3f (goal 0.5)\n"
                 "whole rebuild of %d / %d full decodes: %.3f (goal 0.5), peak growth %.1f MiB "
                 "for an image list of %.1f MiB\n"
                 "fitted slide change / bare decode of 6000 x 4000: %.3f (goal 1.2)\n"
                 "viewer first paint / 100 %% paint: %.3f (goal 3)\n"
                 "viewer scroll at 300 %% / 100 %% paint: %.3f (goal 3)\n"
                 "viewer peak growth %.1f MiB / decoded picture %.1f MiB: %.3f (goal 1.5)\n",
                 reporter.ratio("BM_First50Thumbnails", "BM_DecodeFirst50"), thumbnailFiles(),
                 thumbnailFiles(), reporter.ratio("BM_WholeRebuild", "BM_DecodeAll"),
                 reporter.counters["BM_WholeRebuild"]["peak_growth_MiB"].value,
                 reporter.counters["BM_WholeRebuild"]["image_list_MiB"].value,
                 reporter.ratio("BM_SlideChange", "BM_DecodeSlide"),
                 reporter.ratio("BM_ViewerFirstPaint", "BM_ViewerPaint100"),
                 reporter.ratio("BM_ViewerScroll300", "BM_ViewerPaint100"),
                 reporter.counters["BM_ViewerFirstPaint"]["peak_growth_MiB"].value,
                 reporter.counters["BM_ViewerFirstPaint"]["picture_MiB"].value,
                 reporter.counters["BM_ViewerFirstPaint"]["picture_MiB"].value > 0
                     ? reporter.counters["BM_ViewerFirstPaint"]["peak_growth_MiB"].value /
                           reporter.counters["BM_ViewerFirstPaint"]["picture_MiB"].value
                     : 0.0);
    benchmark::Shutdown();
    return reporter.exitStatus();
}
