// The pre-loading of a page against its baseline, measured in the same run:
// ShowPage of a page of 20 pictures of 1024 × 768 JPEG, up to its first
// element started (every picture decoded, keyed and put in its layer),
// from the picture files and from the page's archive, against a bare
// libjpeg-turbo decode of the same 20 files into fresh buffers (goal: at
// most 1.3× each, the archive no slower than the files). The bare decodes
// are timed right before each page in every iteration, and the counters
// "ratio" divide the fastest page by the fastest bare decodes ("bare_ms").
// Every page after the first decodes into the memory of the pictures the
// page before released, as a run after another does in the player (the
// bare decodes get theirs back from the allocator).
// Also one tick of a moving animation (number 42: the page restored under
// the last position, saved under the next, the frame drawn there) of a
// 320 × 240 frame on a 1024 × 768 page, without and with a transparency
// filter, against one QPainter::drawImage of a 320 × 240 picture onto the
// same page, timed right before the tick (goal: a few times it).
// The ratios are printed at the end.
#include "bench/support/ratio_reporter.h"
#include "player/layer_compositor.h"
#include "player/media_access.h"
#include "player_fixture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

#include <jpeglib.h>

namespace {

constexpr int kPictures = 20;
constexpr int kW = 1024;
constexpr int kH = 768;

QByteArray jpegOf(int i) {
    QImage image(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kW; ++x) {
            line[x] = qRgb((x + 7 * i) & 0xFF, (y * 3 + i) & 0xFF, ((x ^ y) + 11 * i) & 0xFF);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

std::size_t bareDecode(const QString& native) {
    FILE* file = std::fopen(native.toLocal8Bit().constData(), "rb");
    if (!file) {
        return 0;
    }
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = std::size_t(cinfo.output_width) * 4;
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[stride * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.get() + std::size_t(cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    const std::size_t bytes = stride * cinfo.output_height;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return bytes;
}

template <typename F>
double secondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A page of 20 pictures, one per layer 3 to 22, with its files and its
// archive; the player's media routines, archive and layers over it.
struct Page {
    playertest::PlayerFixture f;
    core::DriveState drives{QStringLiteral("C:"), QString(), {}};
    std::unique_ptr<media::MediaToolbox> toolbox;
    std::unique_ptr<player::PageArchive> archive;
    std::shared_ptr<player::LayerCompositor> layers;
    QStringList natives;

    Page() {
        QStringList lines;
        for (int i = 0; i <= 420; ++i) {
            lines << QString::number(i) + u',' + f.lang.text(i);
        }
        lines[200] = QStringLiteral("200,No filter");
        lines[201] = QStringLiteral("201,White transparent");
        lines[202] = QStringLiteral("202,Black transparent");
        lines[203] = QStringLiteral("203,Corner transparent");
        lines[259] = QStringLiteral("259,Frames while the sound plays");
        lines[260] = QStringLiteral("260,Counted frames");
        lines[261] = QStringLiteral("261,Moving frames");
        f.lang = core::LangTable(lines);
        QByteArray cds;
        std::vector<core::TElementRecord> journal;
        for (int i = 0; i < kPictures; ++i) {
            const QString name = QStringLiteral("\\pics\\p%1.jpg").arg(i);
            const QByteArray bytes = jpegOf(i);
            f.root.writeFile(QStringLiteral("c/pics/p%1.jpg").arg(i), bytes);
            natives << f.root.native(QStringLiteral("c/pics/p%1.jpg").arg(i));
            cds += name.toLatin1().leftJustified(250, '\0') +
                   QByteArray::number(bytes.size()).leftJustified(11, '\0') + bytes;
            core::TElementRecord e = f.element(3 + i, 1, name);
            e.Width = kW;
            e.Height = kH;
            e.Effect = f.lang.text(200);
            e.OnClick = e.AutoDisappear = e.ToBackground = e.ReverseNext = QStringLiteral("non");
            journal.push_back(e);
        }
        f.root.writeFile("c/show/IMAGES/1.cds", cds);
        f.writeJournal(1, journal);
        media::MediaHost host{&f.root.fs(), &drives, [this](int n) { return f.lang.text(n); },
                              [](const QString& text) {
                                  std::fprintf(stderr, "message: %s\n", qPrintable(text));
                              },
                              player::PlayerMediaOptions(), {}};
        toolbox = std::make_unique<media::MediaToolbox>(host);
        archive = std::make_unique<player::PageArchive>(player::ArchiveEnvironment{
            &f.root.fs(), [this](int n) { return f.lang.text(n); }, {},
            [this](const QString& p) { return player::LocateActionFile(*toolbox, p); }, {}});
        archive->ArchiveFolder = QStringLiteral("C:\\show\\IMAGES");
        layers = std::make_shared<player::LayerCompositor>(*toolbox, *archive);
        player::SequencerSettings settings;
        settings.playerFolder = platform::VPath("C:\\show");
        settings.presentationSize = QSize(kW, kH);
        player::ElementRoutines routines = player::StandInRoutines();
        player::LayerCompositor::install(layers, routines);
        f.seq = std::make_unique<player::PageSequencer>(f.env(), settings, routines, layers);
        layers->attach(*f.seq);
    }

    // ShowPage to the first element; the number of pictures pre-loaded.
    int show() {
        f.seq->Reset();
        layers->activate();
        f.play(1, 1);
        int held = 0;
        for (int k = 3; k < 3 + kPictures; ++k) {
            held += layers->layer(k).list.Count();
        }
        return held;  // the background shown stays in its list
    }
};

Page& page() {
    static Page p;
    return p;
}

void PreloadPage(benchmark::State& state, bool fromArchive) {
    Page& p = page();
    p.archive->UseArchives = fromArchive;
    double fastestBare = std::numeric_limits<double>::max();
    double fastestPage = std::numeric_limits<double>::max();
    if (p.show() != kPictures) {
        state.SkipWithError("not every picture was pre-loaded");
        return;
    }
    for (auto _ : state) {
        const double bare = secondsOf([&] {
            std::size_t bytes = 0;
            for (const QString& n : p.natives) {
                bytes += bareDecode(n);
            }
            benchmark::DoNotOptimize(bytes);
        });
        const double shown = secondsOf([&] { benchmark::DoNotOptimize(p.show()); });
        fastestBare = std::min(fastestBare, bare);
        fastestPage = std::min(fastestPage, shown);
        state.SetIterationTime(shown);
    }
    state.counters["bare_ms"] = fastestBare * 1e3;
    state.counters["ratio"] = fastestPage / fastestBare;
}

// A page with one moving animation that never arrives, its first tick done.
struct Moving {
    Page page;
    QImage frame{320, 240, QImage::Format_RGB32};
    explicit Moving(bool keyed) {
        QImage strip(320, 240, QImage::Format_RGB32);
        strip.fill(Qt::red);
        for (int y = 0; y < 240; y += 2) {
            for (int x = 0; x < 320; x += 3) {
                strip.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        strip.save(&buffer, "BMP");
        page.f.root.writeFile("c/pics/walk.bmp", bytes);
        core::TElementRecord e = page.f.element(26, 1, QStringLiteral("\\pics\\walk.bmp"));
        e.Left = 10;
        e.Top = 10;
        e.Width = 320;
        e.Height = 240;
        e.Colour1 = 1;
        e.Colour2 = 1000000;
        e.Text = QStringLiteral("700");
        e.Extra = QStringLiteral("500");
        e.Effect = page.f.lang.text(keyed ? 201 : 200);
        e.OnClick = e.AutoDisappear = e.ToBackground = e.ReverseNext = QStringLiteral("non");
        page.f.writeJournal(2, {e});
        page.archive->UseArchives = false;
        page.f.seq->Reset();
        page.layers->activate();
        page.f.play(2, 1);
        page.f.seq->Timer1Timer();
        frame.fill(Qt::blue);
    }
};

void TickMoving(benchmark::State& state, bool keyed) {
    Moving m(keyed);
    if (!m.page.layers->strip() ||
        m.page.f.seq->state().transition.TransitionType != transitions::kStepFramesMoving) {
        state.SkipWithError("the animation did not start");
        return;
    }
    QImage& im1 = m.page.f.seq->Im1();
    double fastestDraw = std::numeric_limits<double>::max();
    double fastestTick = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const double draw = secondsOf([&] {
            QPainter p(&im1);
            p.drawImage(400, 300, m.frame);
        });
        const double tick = secondsOf([&] { m.page.f.seq->Timer1Timer(); });
        fastestDraw = std::min(fastestDraw, draw);
        fastestTick = std::min(fastestTick, tick);
        state.SetIterationTime(tick);
    }
    state.counters["draw_us"] = fastestDraw * 1e6;
    state.counters["ratio"] = fastestTick / fastestDraw;
}

void BM_TickMoving(benchmark::State& state) { TickMoving(state, false); }
void BM_TickMovingKeyed(benchmark::State& state) { TickMoving(state, true); }

BENCHMARK(BM_TickMoving)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(
    bench::QuickMode() ? 1 : 2000);
BENCHMARK(BM_TickMovingKeyed)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(
    bench::QuickMode() ? 1 : 2000);

void BM_PreloadFromFiles(benchmark::State& state) { PreloadPage(state, false); }
void BM_PreloadFromArchive(benchmark::State& state) { PreloadPage(state, true); }

BENCHMARK(BM_PreloadFromFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(
    bench::QuickMode() ? 1 : 15);
BENCHMARK(BM_PreloadFromArchive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(
    bench::QuickMode() ? 1 : 15);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::FILE* out = reporter.summary();
    for (const char* name : {"BM_PreloadFromFiles", "BM_PreloadFromArchive"}) {
        const auto& c = reporter.counters[name];
        if (c.count("ratio")) {
            std::fprintf(out, "%s: %.3f x the bare decode (goal 1.3)\n", name,
                         double(c.at("ratio")));
        }
    }
    for (const char* name : {"BM_TickMoving", "BM_TickMovingKeyed"}) {
        const auto& c = reporter.counters[name];
        if (c.count("ratio")) {
            std::fprintf(out, "%s: %.3f x one drawImage of the frame (goal a few)\n", name,
                         double(c.at("ratio")));
        }
    }
    if (reporter.nsPerIteration.count("BM_PreloadFromFiles") &&
        reporter.nsPerIteration.count("BM_PreloadFromArchive")) {
        std::fprintf(out, "archive / files: %.3f (goal at most 1)\n",
                     reporter.nsPerIteration["BM_PreloadFromArchive"] /
                         reporter.nsPerIteration["BM_PreloadFromFiles"]);
    }
    return reporter.exitStatus();
}
