#include "gif_samples.h"

#include <cstdint>

namespace giftest {

namespace {

std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

}  // namespace

const std::vector<QRgb> kFour = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0),
                                 qRgb(0, 0, 255)};

std::vector<QRgb> rainbowPalette() {
    std::vector<QRgb> p;
    for (int i = 0; i < 256; ++i) {
        p.push_back(qRgb((i * 37) & 0xFF, (i * 91 + 40) & 0xFF, (255 - i * 13) & 0xFF));
    }
    return p;
}

Image solidImage(int width, int height, int index, int left, int top) {
    Image img;
    img.left = left;
    img.top = top;
    img.width = width;
    img.height = height;
    img.pixels.assign(std::size_t(width) * std::size_t(height), std::uint8_t(index));
    return img;
}

QByteArray stillPicture(int width, int height) {
    std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t v;
            const int zone = ((x / 240) + (y / 180)) % 3;
            if (zone == 0) {
                v = std::uint32_t(x / 8 + y / 6);  // smooth gradient
            } else if (zone == 1) {
                v = std::uint32_t(((x / 16) ^ (y / 16)) * 23);  // hard edges
            } else {
                v = std::uint32_t(x / 5 + y / 7) +
                    (hash(std::uint32_t(y * width + x)) & 7);  // noise
            }
            px[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint8_t(v & 0xFF);
        }
    }
    GifWriter w;
    w.header().screen(width, height, rainbowPalette());
    Image img;
    img.width = width;
    img.height = height;
    img.pixels = std::move(px);
    w.image(img).trailer();
    return w.bytes();
}

QByteArray movingAnimation(int frames, int width, int height) {
    GifWriter w;
    w.header().screen(width, height, rainbowPalette()).loop(0);
    const int transparent = 255;
    for (int f = 0; f < frames; ++f) {
        std::vector<std::uint8_t> px(std::size_t(width) * std::size_t(height),
                                     std::uint8_t(transparent));
        const int bx = (f * 13) % std::max(1, width - width / 3);
        const int by = (f * 7) % std::max(1, height - height / 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool inBox = x >= bx && x < bx + width / 3 && y >= by && y < by + height / 3;
                if (f == 0 || inBox) {
                    std::uint32_t v = std::uint32_t(x / 4 + y / 3 + f * 3);
                    if (inBox) {
                        v += hash(std::uint32_t(f * 7919 + y * width + x)) & 3;
                    }
                    px[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                        std::uint8_t(v % 255);
                }
            }
        }
        w.control(1, 4, f > 0, transparent);
        Image img;
        img.width = width;
        img.height = height;
        img.pixels = std::move(px);
        w.image(img);
    }
    w.trailer();
    return w.bytes();
}

QByteArray threeFrames(int loopCount, int delayCs) {
    GifWriter w;
    w.header().screen(4, 4, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)});
    if (loopCount >= 0) {
        w.loop(loopCount);
    }
    for (int i = 0; i < 3; ++i) {
        w.control(1, delayCs).image(solidImage(4, 4, i));
    }
    w.trailer();
    return w.bytes();
}

std::vector<std::pair<QString, QByteArray>> seedCorpus() {
    std::vector<std::pair<QString, QByteArray>> out;
    out.emplace_back("three-frames-loop2.gif", threeFrames(2));
    out.emplace_back("three-frames-no-loop.gif", threeFrames(-1, 0));

    {
        GifWriter w;
        w.header("GIF87a").screen(8, 8, kFour);
        Image img;
        img.width = 8;
        img.height = 8;
        for (int i = 0; i < 64; ++i) {
            img.pixels.push_back(std::uint8_t((i / 8 + i) % 4));
        }
        w.image(img).trailer();
        out.emplace_back("gif87a-still.gif", w.bytes());
    }
    {
        GifWriter w;
        w.header().screen(9, 11, kFour);
        Image img;
        img.width = 9;
        img.height = 11;
        img.interlaced = true;
        for (int i = 0; i < 99; ++i) {
            img.pixels.push_back(std::uint8_t(i / 9 % 4));
        }
        w.image(img).trailer();
        out.emplace_back("interlaced.gif", w.bytes());
    }
    {
        // Transparency, every disposal, a local table, a comment, plain text
        // and an unknown extension.
        GifWriter w;
        w.header().screen(6, 6, kFour).loop(3).comment("seed comment");
        w.raw(
            QByteArray("\x21\x99\x02"
                       "xy\x00",
                       6));
        w.plainText("text");
        w.control(0, 5).image(solidImage(6, 6, 1));
        for (int d = 1; d <= 4; ++d) {
            Image img;
            img.left = d - 1;
            img.top = 1;
            img.width = 3;
            img.height = 3;
            img.pixels = {0, 2, 0, 2, 3, 2, 0, 2, 0};
            if (d == 2) {
                img.localTable = {qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90),
                                  qRgb(1, 2, 3)};
            }
            w.control(d, 3, true, 0).image(img);
        }
        w.trailer();
        out.emplace_back("disposals-transparency.gif", w.bytes());
    }
    {
        // Codes at and beyond the free code.
        GifWriter w;
        w.header().screen(4, 3, kFour).descriptor(0, 0, 4, 3);
        w.imageData(2, subBlocks(packCodes({4, 1, 2, 6, 8, 12, 3, 5}, 2))).trailer();
        out.emplace_back("free-code.gif", w.bytes());
    }
    {
        // A picture whose code table fills and clears, cut in the middle.
        const QByteArray still = stillPicture(97, 61);
        out.emplace_back("still-97x61.gif", still);
        out.emplace_back("still-truncated.gif", still.left(still.size() / 2));
    }
    {
        GifWriter w;
        w.header().screen(3, 3);
        Image img;
        img.width = 3;
        img.height = 3;
        img.localTable = {qRgb(1, 1, 1), qRgb(200, 100, 0)};
        img.pixels = {0, 1, 0, 1, 0, 1, 0, 1, 0};
        w.image(img).trailer();
        out.emplace_back("local-table-only.gif", w.bytes());
    }
    out.emplace_back("moving-5.gif", movingAnimation(5, 24, 16));
    {
        // Over 100000 pixels, so that progress is reported row by row.
        GifWriter w;
        w.header().screen(321, 320, kFour);
        Image img;
        img.width = 321;
        img.height = 320;
        img.interlaced = true;
        img.pixels.resize(std::size_t(321) * 320);
        for (std::size_t i = 0; i < img.pixels.size(); ++i) {
            img.pixels[i] = std::uint8_t((i / 321 / 16 + i % 321 / 64) % 4);
        }
        w.control(3, 2, true, 3).image(img).trailer();
        out.emplace_back("large-interlaced.gif", w.bytes());
    }
    return out;
}

}  // namespace giftest
