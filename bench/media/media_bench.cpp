// The media toolbox against its baselines, measured in the same run:
//  - LoadPictureFile of a 1920 × 1080 JPEG against a bare libjpeg-turbo
//    decode of the same file (goal: at most 1.2×);
//  - each blend effect and the inversion on a 1920 × 1080 picture against a
//    memcpy of that picture (goal: at most 3×).
// The ratios are printed at the end.
#include "media/media_toolbox.h"
#include "media/pixels.h"
#include "platform/drives.h"
#include "platform/fs.h"
#include "bench/support/ratio_reporter.h"
#include "support/media_samples.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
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

// The file read and decoded as a program would do it with libjpeg-turbo
// alone: into a fresh buffer of 32-bit pixels.
void bareLibjpeg(benchmark::State& state) {
    const QByteArray path = fixture().jpegPath.toLocal8Bit();
    for (auto _ : state) {
        FILE* file = std::fopen(path.constData(), "rb");
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        std::vector<unsigned char> pixels(std::size_t(cinfo.output_width) * cinfo.output_height * 4);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void loadPictureFile(benchmark::State& state) {
    Fixture& f = fixture();
    media::MediaHost host;
    host.fs = f.fs.get();
    host.drives = &f.driveState;
    host.message = [](int) { return QString(); };
    media::MediaToolbox toolbox(host);
    const platform::VPath path(QStringLiteral("C:\\photo.jpg"));
    for (auto _ : state) {
        media::PictureTarget c(kW, kH);
        if (toolbox.LoadPictureFile(c, path) != media::LoadResult::Loaded) {
            state.SkipWithError("the picture did not load");
            break;
        }
        benchmark::DoNotOptimize(c.Picture.constBits());
    }
}

QImage& picture() {
    static QImage p = mediatest::PhotoLikePicture(kW, kH);
    return p;
}

void copyPicture(benchmark::State& state) {
    const QImage& src = picture();
    static std::vector<unsigned char> dst(std::size_t(src.sizeInBytes()));
    for (auto _ : state) {
        std::memcpy(dst.data(), src.constBits(), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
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

void applyEffect(benchmark::State& state, const Effect* e) {
    QImage& p = picture();
    p.detach();
    for (auto _ : state) {
        media::ApplyPictureEffect(p, e->effect);
        benchmark::DoNotOptimize(p.constBits());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("jpeg/bare-libjpeg", bareLibjpeg)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("jpeg/LoadPictureFile", loadPictureFile)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("pixels/memcpy", copyPicture)->Unit(benchmark::kMicrosecond);
    for (const Effect& e : effects()) {
        benchmark::RegisterBenchmark((std::string("pixels/") + e.name).c_str(), applyEffect, &e)
            ->Unit(benchmark::kMicrosecond);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.nsPerIteration["jpeg/bare-libjpeg"];
    const double load = reporter.nsPerIteration["jpeg/LoadPictureFile"];
    if (bare > 0 && load > 0) {
        std::printf("\nLoadPictureFile / bare libjpeg-turbo (1920x1080): %.3f (goal <= 1.2)\n",
                    load / bare);
    }
    const double copy = reporter.nsPerIteration["pixels/memcpy"];
    for (const Effect& e : effects()) {
        const double t = reporter.nsPerIteration[std::string("pixels/") + e.name];
        if (copy > 0 && t > 0) {
            std::printf("%-16s / memcpy (1920x1080): %.3f (goal <= 3)\n", e.name, t / copy);
        }
    }
    benchmark::Shutdown();
    return 0;
}
