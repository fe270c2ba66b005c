// The media toolbox against its baselines, measured in the same run:
//  - LoadPictureFile of a 1920 × 1080 JPEG against a bare libjpeg-turbo
//    decode of the same file (goal: at most 1.2×). The baseline puts each
//    picture in a fresh buffer allocated without being initialised, as our
//    loader does (every loaded picture gets its own bitmap), so both pay the
//    same allocation and first touch of the pages and neither clears the
//    memory it is about to overwrite. Before timing, the loaded picture is
//    checked once to equal the bare decode pixel for pixel (same work). The
//    bare decode is timed right before the load in every iteration, and the
//    counter "ratio" divides the fastest load by the fastest bare decode
//    ("bare_ms");
//  - each blend effect and the inversion on a 1920 × 1080 picture against
//    one in-place pass over the same picture, every pixel read, changed and
//    written back (goal: at most 3×). The baseline does the effects' memory
//    work exactly (the same 8 MB, at the same cache level, in place), so the
//    ratio is what an effect adds to touching the pixels. A memcpy, the
//    former baseline, reads the picture and writes another buffer: on a
//    picture that fits in the last-level cache it is not the same work.
//    The 8 MB share that cache with whatever else runs, so the pass is timed
//    right before the effect in every iteration, in the same state of the
//    caches and the same load, and the counter "ratio" divides the fastest
//    effect by the fastest pass ("pass_us").
//  - the scaled JPEG decode of a 4000 × 3000 picture to a 160 × 120
//    thumbnail against the full decode of the same bytes by the same decoder
//    (goal: at most 0.2×). Both decode from memory, so the ratio is the
//    decode's alone. The full decode is timed right before the scaled one
//    in every iteration, and the counter "ratio" divides the fastest scaled
//    decode by the fastest full one ("full_ms"). The iterations are fixed in
//    code (one in quick mode).
// The ratios are printed at the end.
#include "bench/support/ratio_reporter.h"
#include "media/media_toolbox.h"
#include "media/picture_decoder.h"
#include "media/pixels.h"
#include "platform/drives.h"
#include "platform/fs.h"
#include "support/media_samples.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kW = 1920;
constexpr int kH = 1080;

struct Fixture {
    QTemporaryDir dir;
    QString jpegPath;
    std::shared_ptr<platform::DriveTable> drives = std::make_shared<platform::DriveTable>();
    std::unique_ptr<platform::FileSystem> fs;
    core::DriveState driveState;

    Fixture() {
        jpegPath = dir.path() + QStringLiteral("/photo.jpg");
        QFile f(jpegPath);
        f.open(QIODevice::WriteOnly);
        f.write(mediatest::EncodeJpeg(mediatest::PhotoLikePicture(kW, kH), 85));
        f.close();
        drives->setDrive(u'C', dir.path(), platform::DriveKind::Fixed);
        fs = std::make_unique<platform::FileSystem>(drives);
        driveState.MediaDrive = QStringLiteral("C:");
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// A picture's 32-bit pixels (B, G, R, X), rows without padding.
struct BarePicture {
    std::unique_ptr<unsigned char[]> pixels;
    int width = 0;
    int height = 0;
};

// The file read and decoded as a program would do it with libjpeg-turbo
// alone: into a fresh buffer of 32-bit pixels, left uninitialised until the
// decoder writes it.
BarePicture decodeWithLibjpeg(const QByteArray& path) {
    BarePicture out;
    FILE* file = std::fopen(path.constData(), "rb");
    if (!file) {
        return out;
    }
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    out.width = int(cinfo.output_width);
    out.height = int(cinfo.output_height);
    const std::size_t stride = std::size_t(out.width) * 4;
    out.pixels.reset(new unsigned char[stride * std::size_t(out.height)]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.pixels.get() + std::size_t(cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return out;
}

template <typename F>
double secondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}


media::MediaHost mediaHost() {
    Fixture& f = fixture();
    media::MediaHost host;
    host.fs = f.fs.get();
    host.drives = &f.driveState;
    host.message = [](int) { return QString(); };
    return host;
}

// LoadPictureFile gives the bare decode's pixels, so both do the same work.
bool sameAsLibjpeg() {
    media::MediaToolbox toolbox(mediaHost());
    media::PictureTarget c(kW, kH);
    if (toolbox.LoadPictureFile(c, platform::VPath(QStringLiteral("C:\\photo.jpg"))) !=
        media::LoadResult::Loaded) {
        std::fprintf(stderr, "LoadPictureFile did not load the JPEG\n");
        return false;
    }
    const BarePicture bare = decodeWithLibjpeg(fixture().jpegPath.toLocal8Bit());
    const QImage& ours = c.Picture;
    bool same = bare.pixels && ours.format() == QImage::Format_RGB32 &&
                ours.width() == bare.width && ours.height() == bare.height;
    for (int y = 0; y < bare.height && same; ++y) {
        const auto* theirs = reinterpret_cast<const std::uint32_t*>(
            bare.pixels.get() + std::size_t(y) * std::size_t(bare.width) * 4);
        const auto* row = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        for (int x = 0; x < bare.width && same; ++x) {
            // The fourth byte carries nothing in either.
            same = (row[x] & 0xFFFFFFu) == (theirs[x] & 0xFFFFFFu);
        }
    }
    if (!same) {
        std::fprintf(stderr, "LoadPictureFile's picture differs from libjpeg-turbo's decode: "
                             "the two would not do the same work, nothing is timed\n");
    }
    return same;
}

// LoadPictureFile's time; the bare decode of the same file is timed right
// before it.
void loadPictureFile(benchmark::State& state) {
    media::MediaToolbox toolbox(mediaHost());
    const platform::VPath path(QStringLiteral("C:\\photo.jpg"));
    const QByteArray nativePath = fixture().jpegPath.toLocal8Bit();
    double fastestBare = std::numeric_limits<double>::infinity();
    double fastestLoad = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        bool bareOk = false;
        fastestBare = std::min(fastestBare, secondsOf([&] {
                                   BarePicture p = decodeWithLibjpeg(nativePath);
                                   benchmark::DoNotOptimize(p.pixels.get());
                                   bareOk = bool(p.pixels);
                               }));
        media::LoadResult result = media::LoadResult::Loaded;
        const double load = secondsOf([&] {
            media::PictureTarget c(kW, kH);
            result = toolbox.LoadPictureFile(c, path);
            benchmark::DoNotOptimize(c.Picture.constBits());
        });
        if (!bareOk || result != media::LoadResult::Loaded) {
            state.SkipWithError(bareOk ? "the picture did not load"
                                       : "libjpeg-turbo could not read the file");
            break;
        }
        fastestLoad = std::min(fastestLoad, load);
        state.SetIterationTime(load);
    }
    state.counters["ratio"] = fastestLoad / fastestBare;
    state.counters["bare_ms"] = fastestBare * 1e3;
}

// The scaled decode's picture: 4000 × 3000, as a camera gives it.
constexpr int kLargeW = 4000;
constexpr int kLargeH = 3000;
const QSize kThumbnail(160, 120);

const QByteArray& largeJpeg() {
    static const QByteArray bytes =
        mediatest::EncodeJpeg(mediatest::PhotoLikePicture(kLargeW, kLargeH), 85);
    return bytes;
}

// The scaled decode gives the eighth (500 × 375, the smallest at least the
// thumbnail) and the full decode the whole picture.
bool scaledDecodeChecks() {
    const media::DecodedImage full = media::DecodeJpeg(largeJpeg());
    const media::DecodedImage scaled = media::DecodeJpegScaled(largeJpeg(), kThumbnail);
    if (!full.ok() || full.image.size() != QSize(kLargeW, kLargeH) || !scaled.ok() ||
        scaled.image.size() != QSize(kLargeW / 8, kLargeH / 8)) {
        std::fprintf(stderr, "the 4000x3000 JPEG did not decode at both sizes: nothing is timed\n");
        return false;
    }
    return true;
}

// The scaled decode's time; the full decode of the same bytes is timed right
// before it.
void scaledJpegDecode(benchmark::State& state) {
    const QByteArray& bytes = largeJpeg();
    double fastestFull = std::numeric_limits<double>::infinity();
    double fastestScaled = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        bool ok = true;
        fastestFull = std::min(fastestFull, secondsOf([&] {
                                   const media::DecodedImage d = media::DecodeJpeg(bytes);
                                   benchmark::DoNotOptimize(d.image.constBits());
                                   ok = d.ok();
                               }));
        const double scaled = secondsOf([&] {
            const media::DecodedImage d = media::DecodeJpegScaled(bytes, kThumbnail);
            benchmark::DoNotOptimize(d.image.constBits());
            ok = ok && d.ok();
        });
        if (!ok) {
            state.SkipWithError("the JPEG did not decode");
            break;
        }
        fastestScaled = std::min(fastestScaled, scaled);
        state.SetIterationTime(scaled);
    }
    state.counters["ratio"] = fastestScaled / fastestFull;
    state.counters["full_ms"] = fastestFull * 1e3;
}

QImage& picture() {
    static QImage p = mediatest::PhotoLikePicture(kW, kH);
    return p;
}

// The least an effect can do: one pass over the picture in place, each
// pixel read, changed by one operation (an exclusive or with a value hidden
// from the compiler, so the pass cannot be folded away) and written back,
// eight pixels per step in two 16-byte vectors as the effects go.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));

void inPlacePass(QImage& p) {
    auto* px = reinterpret_cast<std::uint32_t*>(p.bits());
    const std::size_t n = std::size_t(p.sizeInBytes()) / 4;
    std::uint32_t hidden = 0x00FFFFFFu;
    benchmark::DoNotOptimize(hidden);
    const Pixels4 key = hidden - Pixels4{};
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Pixels4 a;
        Pixels4 b;
        std::memcpy(&a, px + i, sizeof a);
        std::memcpy(&b, px + i + 4, sizeof b);
        a ^= key;
        b ^= key;
        std::memcpy(px + i, &a, sizeof a);
        std::memcpy(px + i + 4, &b, sizeof b);
    }
    for (; i < n; ++i) {
        px[i] ^= hidden;
    }
    benchmark::DoNotOptimize(px);
    benchmark::ClobberMemory();
}

struct Effect {
    const char* name;
    media::PictureEffect effect;
};

const std::vector<Effect>& effects() {
    using K = media::PictureEffect::Kind;
    static const std::vector<Effect> list = {
        {"blend50-red", {K::Blend50, media::kClRed}},       {"blend50-lime", {K::Blend50, media::kClLime}},
        {"blend50-green", {K::Blend50, media::kClGreen}},   {"blend50-aqua", {K::Blend50, media::kClAqua}},
        {"blend50-blue", {K::Blend50, media::kClBlue}},     {"blend50-maroon", {K::Blend50, media::kClMaroon}},
        {"blend50-yellow", {K::Blend50, media::kClYellow}}, {"blend50-purple", {K::Blend50, media::kClPurple}},
        {"blend50-white", {K::Blend50, media::kClWhite}},   {"blend25-white", {K::Blend25, media::kClWhite}},
        {"blend50-black", {K::Blend50, media::kClBlack}},   {"blend25-black", {K::Blend25, media::kClBlack}},
        {"inversion", {K::Inversion, media::kClBlack}},
    };
    return list;
}

// The effect's time; the pass over the same picture is timed right before
// it. (What either leaves in the pixels does not change what the other
// costs.)
void applyEffect(benchmark::State& state, const Effect* e) {
    QImage& p = picture();
    p.detach();
    double fastestPass = std::numeric_limits<double>::infinity();
    double fastestEffect = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        fastestPass = std::min(fastestPass, secondsOf([&] { inPlacePass(p); }));
        const double effect = secondsOf([&] {
            media::ApplyPictureEffect(p, e->effect);
            benchmark::DoNotOptimize(p.constBits());
            benchmark::ClobberMemory();
        });
        fastestEffect = std::min(fastestEffect, effect);
        state.SetIterationTime(effect);
    }
    state.counters["ratio"] = fastestEffect / fastestPass;
    state.counters["pass_us"] = fastestPass * 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    if (!sameAsLibjpeg() || !scaledDecodeChecks()) {
        return 1;
    }
    benchmark::RegisterBenchmark("jpeg/LoadPictureFile", loadPictureFile)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("jpeg/scaled-160x120", scaledJpegDecode)
        ->UseManualTime()
        ->Iterations(bench::QuickMode() ? 1 : 20)
        ->Unit(benchmark::kMillisecond);
    for (const Effect& e : effects()) {
        benchmark::RegisterBenchmark((std::string("pixels/") + e.name).c_str(), applyEffect, &e)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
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
    if (const double jpeg = ratioOf("jpeg/LoadPictureFile"); jpeg > 0) {
        std::fprintf(out, "\nLoadPictureFile / bare libjpeg-turbo (1920x1080): %.3f (goal <= 1.2)\n",
                     jpeg);
    }
    if (const double scaled = ratioOf("jpeg/scaled-160x120"); scaled > 0) {
        std::fprintf(out, "scaled JPEG decode to 160x120 / full decode (4000x3000): %.3f (goal <= 0.2)\n",
                     scaled);
    }
    for (const Effect& e : effects()) {
        if (const double effect = ratioOf(std::string("pixels/") + e.name); effect > 0) {
            std::fprintf(out, "%-16s / in-place pass (1920x1080): %.3f (goal <= 3)\n", e.name, effect);
        }
    }
    benchmark::Shutdown();
    return reporter.exitStatus();
}
