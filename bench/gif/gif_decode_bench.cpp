// Decoding speed of our GIF decoder against giflib's DGifSlurp and Qt's GIF
// reader, in one process on the same bytes: a 1920 × 1080 picture and a
// 100-frame 640 × 480 animation, both made by the test encoder. Every
// decoder decodes every frame to indexed pixels (Qt's reader also composes
// them to 32-bit images, which is its only way). Before timing, our frames
// are checked to equal giflib's pixel for pixel. The run ends with the
// ratios ours / giflib and ours / Qt (below 1.0: ours is faster).
#include "bench/support/ratio_reporter.h"
#include "gif/gif_decoder.h"

#include "gif_samples.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Sample {
    const char* name;
    QByteArray bytes;
};

const Sample& still() {
    static const Sample s{"still-1920x1080", giftest::stillPicture(1920, 1080)};
    return s;
}

const Sample& animation() {
    static const Sample s{"anim-100x640x480", giftest::movingAnimation(100, 640, 480)};
    return s;
}

struct MemoryReader {
    const QByteArray* bytes;
    qsizetype pos = 0;
};

int readMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const qsizetype take = std::min<qsizetype>(n, r->bytes->size() - r->pos);
    std::memcpy(out, r->bytes->constData() + r->pos, std::size_t(take));
    r->pos += take;
    return int(take);
}

// giflib's whole-file decode; returns the number of images.
int giflibSlurp(const QByteArray& bytes, GifFileType** keep = nullptr) {
    MemoryReader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readMemory, &error);
    if (!gif) {
        return -1;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return -1;
    }
    const int count = gif->ImageCount;
    if (keep) {
        *keep = gif;
    } else {
        DGifCloseFile(gif, &error);
    }
    return count;
}

// Our frames equal giflib's, so both do the same work.
bool sameAsGiflib(const Sample& s) {
    const gif::GifDecodeOutcome ours = gif::DecodeGif(s.bytes);
    GifFileType* theirs = nullptr;
    const int count = giflibSlurp(s.bytes, &theirs);
    if (!ours.ok || count != int(ours.data.Frames.size())) {
        std::fprintf(stderr, "%s: frame counts differ\n", s.name);
        return false;
    }
    bool same = true;
    for (int i = 0; i < count && same; ++i) {
        const SavedImage& t = theirs->SavedImages[i];
        const gif::TGIFFrame& f = ours.data.Frames[std::size_t(i)];
        same = t.ImageDesc.Width == f.Width && t.ImageDesc.Height == f.Height;
        for (int y = 0; y < f.Height && same; ++y) {
            same = std::memcmp(f.Bitmap.scanLine(y),
                               t.RasterBits + std::size_t(y) * std::size_t(f.Width),
                               std::size_t(f.Width)) == 0;
        }
    }
    int error = 0;
    DGifCloseFile(theirs, &error);
    if (!same) {
        std::fprintf(stderr, "%s: decoded pixels differ from giflib's\n", s.name);
    }
    return same;
}

void oursDecode(benchmark::State& state, const Sample* s) {
    for (auto _ : state) {
        gif::GifDecodeOutcome r = gif::DecodeGif(s->bytes);
        benchmark::DoNotOptimize(r.data.Frames.data());
        if (!r.ok) {
            state.SkipWithError("decode failed");
        }
    }
}

void giflibDecode(benchmark::State& state, const Sample* s) {
    for (auto _ : state) {
        const int n = giflibSlurp(s->bytes);
        benchmark::DoNotOptimize(n);
        if (n <= 0) {
            state.SkipWithError("DGifSlurp failed");
        }
    }
}

void qtDecode(benchmark::State& state, const Sample* s) {
    for (auto _ : state) {
        QByteArray copy = s->bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        QImage image;
        int frames = 0;
        while (reader.read(&image)) {
            benchmark::DoNotOptimize(image.constBits());
            ++frames;
        }
        if (frames == 0) {
            state.SkipWithError("Qt read no frame");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const Sample* s : {&still(), &animation()}) {
        if (!sameAsGiflib(*s)) {
            return 1;
        }
        const std::string n = s->name;
        benchmark::RegisterBenchmark(("ours/" + n).c_str(), oursDecode, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("giflib/" + n).c_str(), giflibDecode, s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("qt/" + n).c_str(), qtDecode, s)
            ->Unit(benchmark::kMillisecond);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nsizes: %s %lld bytes, %s %lld bytes\n", still().name,
                static_cast<long long>(still().bytes.size()), animation().name,
                static_cast<long long>(animation().bytes.size()));
    for (const Sample* s : {&still(), &animation()}) {
        const std::string n = s->name;
        const double ours = reporter.nsPerIteration["ours/" + n];
        const double giflib = reporter.nsPerIteration["giflib/" + n];
        const double qt = reporter.nsPerIteration["qt/" + n];
        if (ours > 0 && giflib > 0 && qt > 0) {
            std::printf("%s: ours/giflib %.3f  ours/qt %.3f\n", n.c_str(), ours / giflib,
                        ours / qt);
        }
    }
    benchmark::Shutdown();
    return 0;
}
