// Decoding speed of our GIF decoder against giflib's DGifSlurp and Qt's GIF
// reader, in one process on the same bytes. Four inputs:
//  - a 1920 × 1080 picture and a 100-frame 640 × 480 animation made by the
//    project's test encoder (tests/gif/support/gif_samples). These are full
//    of long runs: the picture's gradient repeats each index 8 times in a
//    row and its edges are 16-pixel blocks (its noise has 3 bits), the
//    animation's frames are mostly one transparent index (0.6 bits a pixel
//    once compressed). The LZW codes then stand for long strings and a
//    decoder does little work per pixel: these inputs flatter the decoder;
//  - two 1920 × 1080 pictures encoded by giflib itself (EGifPutLine into
//    memory): uniform noise over 256 colours, about 11 bits a pixel, so
//    about one pixel per code and a code table that fills and restarts all
//    the time (the hardest case); and a photograph-like picture (gradients,
//    textures at every scale, grain) reduced to a palette of its own 256
//    most frequent colours with Floyd-Steinberg error diffusion, as an
//    encoder reduces a photograph, about 4.5 bits a pixel.
// Every decoder decodes every frame to indexed pixels (Qt's reader also
// composes them to 32-bit images, which is its only way). Before timing, our
// frames are checked once to equal giflib's pixel for pixel, for every input,
// so both do the same work; the program stops with an error when they do
// not. The run ends with the ratios ours / giflib and ours / Qt for each
// input (below 1.0: ours is faster).
#include "bench/support/ratio_reporter.h"
#include "gif/gif_decoder.h"

#include "gif_samples.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Sample {
    const char* name;
    QByteArray bytes;
};

int writeMemory(GifFileType* gif, const GifByteType* bytes, int n) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), n);
    return n;
}

// One image of 8-bit indices over a 256-colour global table, encoded by
// giflib into memory, row by row. Empty when giflib fails.
QByteArray giflibEncode(int width, int height, const std::vector<GifColorType>& palette,
                        const std::vector<GifPixelType>& pixels) {
    QByteArray out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeMemory, &error);
    if (!gif) {
        return {};
    }
    ColorMapObject* map = GifMakeMapObject(int(palette.size()), palette.data());
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height && ok; ++y) {
        // EGifPutLine takes a writable row.
        std::copy_n(pixels.begin() + std::ptrdiff_t(y) * width, width, row.begin());
        ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok) {
        return {};
    }
    return out;
}

// xorshift32: the same noise on every run.
std::uint32_t nextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Every pixel an independent uniform index; the palette a 256-step ramp.
QByteArray noisePicture(int width, int height) {
    std::vector<GifColorType> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[std::size_t(i)] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    }
    std::vector<GifPixelType> pixels(std::size_t(width) * std::size_t(height));
    std::uint32_t state = 2463534242u;
    for (GifPixelType& p : pixels) {
        p = GifPixelType(nextRandom(state) >> 24);
    }
    return giflibEncode(width, height, palette, pixels);
}

// Smooth noise: a random value 0 .. 1 at every corner of a grid of square
// cells, blended between the corners.
float valueNoise(int x, int y, int cell, std::uint32_t salt) {
    const auto corner = [salt](int cx, int cy) {
        std::uint32_t h = std::uint32_t(cx) * 0x8da6b343u ^ std::uint32_t(cy) * 0xd8163841u ^
                          salt * 0xcb1ab31fu;
        h ^= h >> 13;
        h *= 0x85ebca6bu;
        h ^= h >> 16;
        return float(h >> 8) / 16777216.0f;
    };
    const int cx = x / cell;
    const int cy = y / cell;
    const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    const float fx = smooth(float(x % cell) / float(cell));
    const float fy = smooth(float(y % cell) / float(cell));
    const float top = corner(cx, cy) + (corner(cx + 1, cy) - corner(cx, cy)) * fx;
    const float bottom = corner(cx, cy + 1) + (corner(cx + 1, cy + 1) - corner(cx, cy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// The colour of a photograph-like picture at (x, y): smooth colour gradients
// with a soft bright spot, a texture at every scale (four octaves of smooth
// noise, as foliage or stone has) and a faint grain.
std::array<float, 3> photographColour(int x, int y, int width, int height, std::uint32_t& grain) {
    const float u = float(x) / float(width);
    const float v = float(y) / float(height);
    const float dx = u - 0.65f;
    const float dy = v - 0.4f;
    const float spot = 90.0f * std::exp(-(dx * dx + dy * dy) * 18.0f);
    float texture = float(int(nextRandom(grain) >> 28) - 8);  // -8 .. 7
    float amplitude = 64.0f;
    for (int cell = 128; cell >= 2; cell /= 4) {
        texture += amplitude * (valueNoise(x, y, cell, std::uint32_t(cell)) - 0.5f);
        amplitude *= 0.75f;
    }
    return {
        40.0f + 150.0f * v + spot + 20.0f * std::sin(u * 9.0f) + texture,
        70.0f + 110.0f * (1.0f - v) * u + spot * 0.8f + 15.0f * std::sin(v * 7.0f + u * 3.0f) + texture,
        200.0f - 120.0f * v + spot * 0.5f + 25.0f * std::cos(u * 5.0f) + texture * 0.6f,
    };
}

// The photograph-like picture reduced to 256 colours as a GIF encoder does
// it: a palette of the picture's own most frequent colours (the 256 fullest
// cells of a 16 x 16 x 16 grid of the colour cube, each the mean of its
// pixels) and Floyd-Steinberg error diffusion onto it, which turns the
// gradients and textures into speckled indices.
QByteArray ditheredPhotograph(int width, int height) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::vector<std::array<float, 3>> colours(count);
    std::uint32_t grain = 88675123u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto c = photographColour(x, y, width, height, grain);
            for (float& channel : c) {
                channel = std::clamp(channel, 0.0f, 255.0f);
            }
            colours[std::size_t(y) * std::size_t(width) + std::size_t(x)] = c;
        }
    }
    const auto cellOf = [](const std::array<float, 3>& c, int bits) {
        const int shift = 8 - bits;
        return (int(c[0]) >> shift) << (2 * bits) | (int(c[1]) >> shift) << bits | int(c[2]) >> shift;
    };
    struct Cell {
        double sum[3] = {0, 0, 0};
        std::size_t pixels = 0;
    };
    std::vector<Cell> cells(4096);
    for (const auto& c : colours) {
        Cell& cell = cells[std::size_t(cellOf(c, 4))];
        for (int i = 0; i < 3; ++i) {
            cell.sum[i] += c[std::size_t(i)];
        }
        ++cell.pixels;
    }
    std::sort(cells.begin(), cells.end(),
              [](const Cell& a, const Cell& b) { return a.pixels > b.pixels; });
    std::vector<GifColorType> palette(256);
    std::vector<std::array<float, 3>> entries(256);
    for (std::size_t i = 0; i < 256; ++i) {
        const Cell& cell = cells[i];
        for (int c = 0; c < 3; ++c) {
            entries[i][std::size_t(c)] =
                cell.pixels ? float(std::lround(cell.sum[c] / double(cell.pixels))) : 0.0f;
        }
        palette[i] = {GifByteType(entries[i][0]), GifByteType(entries[i][1]), GifByteType(entries[i][2])};
    }
    // The nearest entry of every colour at 5 bits a channel.
    std::vector<GifPixelType> nearest(32768);
    for (int key = 0; key < 32768; ++key) {
        const float c[3] = {float((key >> 10) * 8 + 4), float(((key >> 5) & 31) * 8 + 4),
                            float((key & 31) * 8 + 4)};
        float best = 1e9f;
        for (std::size_t i = 0; i < 256; ++i) {
            float d = 0;
            for (int k = 0; k < 3; ++k) {
                const float e = c[k] - entries[i][std::size_t(k)];
                d += e * e;
            }
            if (d < best) {
                best = d;
                nearest[std::size_t(key)] = GifPixelType(i);
            }
        }
    }
    // The error of the current row and of the next, three channels each,
    // with one spare pixel at either end.
    std::vector<float> current(std::size_t(width + 2) * 3, 0.0f);
    std::vector<float> next(current.size(), 0.0f);
    std::vector<GifPixelType> pixels(count);
    for (int y = 0; y < height; ++y) {
        std::fill(next.begin(), next.end(), 0.0f);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(x + 1) * 3;
            std::array<float, 3> wanted = colours[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            for (std::size_t c = 0; c < 3; ++c) {
                wanted[c] = std::clamp(wanted[c] + current[at + c], 0.0f, 255.0f);
            }
            const GifPixelType index = nearest[std::size_t(cellOf(wanted, 5))];
            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = index;
            for (std::size_t c = 0; c < 3; ++c) {
                const float error = wanted[c] - entries[index][c];
                current[at + 3 + c] += error * 7.0f / 16.0f;
                next[at - 3 + c] += error * 3.0f / 16.0f;
                next[at + c] += error * 5.0f / 16.0f;
                next[at + 3 + c] += error * 1.0f / 16.0f;
            }
        }
        std::swap(current, next);
    }
    return giflibEncode(width, height, palette, pixels);
}

// The inputs, in the order they are reported.
const std::vector<Sample>& samples() {
    static const std::vector<Sample> list = {
        {"still-1920x1080", giftest::stillPicture(kWidth, kHeight)},
        {"anim-100x640x480", giftest::movingAnimation(100, 640, 480)},
        {"giflib-noise-1920x1080", noisePicture(kWidth, kHeight)},
        {"giflib-dithered-1920x1080", ditheredPhotograph(kWidth, kHeight)},
    };
    return list;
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
    if (s.bytes.isEmpty() || count <= 0) {
        std::fprintf(stderr, "%s: giflib could not encode or decode the input\n", s.name);
        if (theirs) {
            int error = 0;
            DGifCloseFile(theirs, &error);
        }
        return false;
    }
    if (!ours.ok || count != int(ours.data.Frames.size())) {
        std::fprintf(stderr, "%s: our decoder gives %d frames, giflib %d\n", s.name,
                     ours.ok ? int(ours.data.Frames.size()) : -1, count);
        int error = 0;
        DGifCloseFile(theirs, &error);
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
        std::fprintf(stderr, "%s: our decoded pixels differ from giflib's: the decoders "
                     "would not do the same work, nothing is timed\n", s.name);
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
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    for (const Sample& s : samples()) {
        if (!sameAsGiflib(s)) {
            return 1;
        }
        const std::string n = s.name;
        benchmark::RegisterBenchmark(("ours/" + n).c_str(), oursDecode, &s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("giflib/" + n).c_str(), giflibDecode, &s)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("qt/" + n).c_str(), qtDecode, &s)
            ->Unit(benchmark::kMillisecond);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::FILE* out = reporter.summary();
    std::fprintf(out, "\n");
    for (const Sample& s : samples()) {
        const std::string n = s.name;
        const double ours = reporter.nsPerIteration["ours/" + n];
        const double giflib = reporter.nsPerIteration["giflib/" + n];
        const double qt = reporter.nsPerIteration["qt/" + n];
        if (ours > 0 && giflib > 0) {
            std::fprintf(out, "%-26s %9lld bytes  ours/giflib %.3f", n.c_str(),
                         static_cast<long long>(s.bytes.size()), ours / giflib);
            if (qt > 0) {
                std::fprintf(out, "  ours/qt %.3f", ours / qt);
            }
            std::fprintf(out, "\n");
        }
    }
    benchmark::Shutdown();
    return reporter.exitStatus();
}
