// The frame strips and large pictures of the character, animation and
// panorama dialogs.
//
// "Create Image" on 100 frames of 640 x 480 against loading the same files
// with QImage and saving one 64000 x 480 RGB888 BMP (within 1.5 the time
// and 1.3 the peak memory growth). Choosing a 200-frame 320 x 240 animated
// GIF in the character dialog, to its preview, against gif::DecodeGif of
// the same file (within 1.5). Choosing a 12000 x 3000 JPEG in the panorama
// dialog against a bare media::DecodeJpeg (within 1.5), with the peak memory
// growth within 2 of the decoded size. ORVALIS_BENCH_QUICK=1 uses few and
// small pictures.
#include "bench/support/ratio_reporter.h"
#include "core/drive_scan.h"
#include "core/typed_file.h"
#include "elements/media_routines.h"
#include "elements/panorama_dialog.h"
#include "elements/strip_builder.h"
#include "elements/strip_dialog.h"
#include "gif/gif_decoder.h"
#include "gif_samples.h"
#include "media/picture_decoder.h"
#include "platform/fs.h"
#include "platform/services.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/fake_shell.h"
#include "platform/testing/fixed_locale.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"
#include "support/media_samples.h"
#include "tests/elements/dialog_fixture.h"
#include "widgets/look.h"
#include "workspace/page_model.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

using platform::VPath;

int frameCount() {
    return bench::QuickMode() ? 4 : 100;
}
int gifFrames() {
    return bench::QuickMode() ? 4 : 200;
}
QSize panoramaSize() {
    return bench::QuickMode() ? QSize(1200, 300) : QSize(12000, 3000);
}

long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(std::string(key).size()));
    }
    return -1;
}

// The growth of the peak resident memory over one run of work.
template <typename F>
double peakGrowthMiB(F&& work) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS:");
    work();
    const long peak = statusKb("VmHWM:");
    return double(peak - before) / 1024.0;
}

// The dialogs' test fixture (C:\prog with the English table, page 1 of a
// 640 x 480 project open) with the pictures on the fixed drive D:.
struct Desk : elements::testing::DialogFixture {
    std::unique_ptr<elements::ElementMedia> media;
    QList<VPath> frames;

    Desk() {
        state.CellHasElement = 0;
        state.CurrentCol = 1;
        media = std::make_unique<elements::ElementMedia>(state, root.fs(), prompter);

        for (int i = 0; i < frameCount(); ++i) {
            QImage frame(640, 480, QImage::Format_RGB32);
            frame.fill(QColor::fromHsv((i * 7) % 360, 200, 220));
            QPainter(&frame).drawText(20, 40, QString::number(i));
            const QString name = QStringLiteral("F%1.BMP").arg(i, 3, 10, QLatin1Char('0'));
            root.writeFile("drive-d/" + name, mediatest::EncodeWithQt(frame, "BMP"));
            frames << VPath("D:\\" + name);
        }
        root.writeFile("drive-d/WALK.GIF", giftest::movingAnimation(gifFrames(), 320, 240));
        root.writeFile(
            "drive-d/PANO.JPG",
            mediatest::EncodeJpeg(
                mediatest::PhotoLikePicture(panoramaSize().width(), panoramaSize().height()), 85));
    }
};

Desk& desk() {
    static Desk* d = new Desk;
    return *d;
}

struct NoCaller : elements::StripCaller {
    int frames = 0;
    void AcceptStrip(const elements::StripHandOver& s) override { frames = s.frameCount; }
};

void BM_CreateImage(benchmark::State& bench) {
    Desk& d = desk();
    NoCaller caller;
    elements::TForm17 builder(*d.media, d.root.fs(), d.prompter, &caller);
    d.prompter.expectOpenFiles(d.frames);
    builder.NewClick();
    double growth = 0;
    for (auto _ : bench) {
        d.prompter.expectSaveFile(VPath("D:\\STRIP.BMP"));
        if (d.root.fs().exists(VPath("D:\\STRIP.BMP"))) {
            d.prompter.expectDialog("FYNC", 6);
        }
        growth = std::max(growth, peakGrowthMiB([&] { builder.CreateImageClick(); }));
    }
    bench.counters["peak_growth_MiB"] = growth;
    if (caller.frames != frameCount() || !d.prompter.failures().isEmpty()) {
        bench.SkipWithError("the strip was not made");
    }
}

void BM_QImageStrip(benchmark::State& bench) {
    Desk& d = desk();
    double growth = 0;
    bool ok = true;
    for (auto _ : bench) {
        growth = std::max(
            growth, peakGrowthMiB([&] {
                QImage strip(640 * frameCount(), 480, QImage::Format_RGB888);
                QPainter painter(&strip);
                for (int i = 0; i < d.frames.size(); ++i) {
                    const QImage frame(d.root.native(
                        QStringLiteral("drive-d/F%1.BMP").arg(i, 3, 10, QLatin1Char('0'))));
                    painter.drawImage(640 * i, 0, frame);
                }
                painter.end();
                ok = ok && strip.save(d.root.native("drive-d/QSTRIP.BMP"), "BMP");
            }));
    }
    bench.counters["peak_growth_MiB"] = growth;
    if (!ok) {
        bench.SkipWithError("QImage did not save the strip");
    }
}

void BM_ChooseGifCharacter(benchmark::State& bench) {
    Desk& d = desk();
    d.state.CurrentRow = 24;
    d.prompter.expectOpenFile(std::nullopt);
    elements::Tformperso dialog(*d.ctx);
    dialog.show();
    QCoreApplication::processEvents();
    int width = 0;
    for (auto _ : bench) {
        if (gifFrames() > 100) {
            d.prompter.expectDialog("MessOk", 1);  // more frames than the spin holds
        }
        dialog.AcceptChosenStrip(VPath("D:\\WALK.GIF"), false);
        dialog.Image1->repaint();
        width = dialog.media().toolbox().PictureWidth;
    }
    if (width != 320 * gifFrames() || !d.prompter.failures().isEmpty()) {
        bench.SkipWithError("the GIF did not load as its strip");
    }
}

void BM_DecodeGif(benchmark::State& bench) {
    Desk& d = desk();
    std::size_t frames = 0;
    for (auto _ : bench) {
        const QByteArray bytes = d.root.fs().readAll(VPath("D:\\WALK.GIF"));
        const gif::GifDecodeOutcome out = gif::DecodeGif(bytes);
        frames = out.data.Frames.size();
        benchmark::DoNotOptimize(out.ok);
    }
    if (int(frames) != gifFrames()) {
        bench.SkipWithError("the GIF did not decode");
    }
}

void BM_ChoosePanorama(benchmark::State& bench) {
    Desk& d = desk();
    d.state.CurrentRow = 25;
    d.prompter.expectOpenFile(std::nullopt);
    elements::Tvpan dialog(*d.ctx);
    dialog.show();
    QCoreApplication::processEvents();
    double growth = 0;
    for (auto _ : bench) {
        growth = std::max(growth, peakGrowthMiB([&] {
                              dialog.AcceptChosenFile(VPath("D:\\PANO.JPG"));
                              dialog.Image1->repaint();
                          }));
    }
    bench.counters["peak_growth_MiB"] = growth;
    bench.counters["decoded_MiB"] =
        double(media::PixelBytes(panoramaSize().width(), panoramaSize().height())) / (1 << 20);
    if (dialog.PanoWidth != panoramaSize().width()) {
        bench.SkipWithError("the panorama was not taken");
    }
}

void BM_DecodeJpeg(benchmark::State& bench) {
    Desk& d = desk();
    int width = 0;
    for (auto _ : bench) {
        const QByteArray bytes = d.root.fs().readAll(VPath("D:\\PANO.JPG"));
        const media::DecodedImage decoded = media::DecodeJpeg(bytes);
        width = decoded.image.width();
        benchmark::DoNotOptimize(decoded.image.constBits());
    }
    if (width != panoramaSize().width()) {
        bench.SkipWithError("the JPEG did not decode");
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    const int runs = bench::QuickMode() ? 1 : 5;
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> benchmarks[] = {
        {"BM_QImageStrip", BM_QImageStrip}, {"BM_CreateImage", BM_CreateImage},
        {"BM_DecodeGif", BM_DecodeGif},     {"BM_ChooseGifCharacter", BM_ChooseGifCharacter},
        {"BM_DecodeJpeg", BM_DecodeJpeg},   {"BM_ChoosePanorama", BM_ChoosePanorama}};
    for (const auto& [name, fn] : benchmarks) {
        bench::RegisterFixedRuns(name, fn, runs);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto counter = [&](const char* a, const char* c) {
        const auto it = reporter.counters[a].find(c);
        return it == reporter.counters[a].end() ? 0.0 : double(it->second);
    };
    auto memoryRatio = [&](const char* a, const char* b, const char* c) {
        const double x = counter(a, "peak_growth_MiB");
        const double y = counter(b, c);
        return (x > 0 && y > 0) ? x / y : 0.0;
    };
    std::fprintf(reporter.summary(),
                 "\n\"Create Image\" on %d frames / QImage load and save: time %.2f (goal 1.5), "
                 "peak memory %.2f (goal 1.3)\n"
                 "choose a %d-frame GIF to its preview / gif::DecodeGif: %.2f (goal 1.5)\n"
                 "choose a %d x %d JPEG panorama / DecodeJpeg: %.2f (goal 1.5), peak memory / "
                 "decoded size %.2f (goal 2)\n",
                 frameCount(), reporter.ratio("BM_CreateImage", "BM_QImageStrip"),
                 memoryRatio("BM_CreateImage", "BM_QImageStrip", "peak_growth_MiB"), gifFrames(),
                 reporter.ratio("BM_ChooseGifCharacter", "BM_DecodeGif"), panoramaSize().width(),
                 panoramaSize().height(), reporter.ratio("BM_ChoosePanorama", "BM_DecodeJpeg"),
                 memoryRatio("BM_ChoosePanorama", "BM_ChoosePanorama", "decoded_MiB"));
    benchmark::Shutdown();
    return reporter.exitStatus();
}
