#include "gif_writer.h"

#include <algorithm>
#include <cstring>

namespace giftest {

int depthFor(int colours) {
    int d = 1;
    while ((1 << d) < colours && d < 8) {
        ++d;
    }
    return d;
}

std::vector<int> lzwCodes(const std::vector<std::uint8_t>& pixels, int minCodeSize) {
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::vector<int> codes;
    codes.reserve(pixels.size() / 2 + 16);
    codes.push_back(clear);
    if (pixels.empty()) {
        codes.push_back(end);
        return codes;
    }
    // child[code * 256 + pixel] = the code of that string plus the pixel.
    std::vector<std::uint16_t> child(std::size_t(4096) * 256, 0);
    std::vector<std::size_t> used;
    int next = clear + 2;
    int w = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        const std::size_t key = std::size_t(w) * 256 + std::size_t(k);
        if (child[key] != 0) {
            w = child[key];
            continue;
        }
        codes.push_back(w);
        if (next < 4096) {
            child[key] = std::uint16_t(next++);
            used.push_back(key);
        }
        if (next == 4096) {
            codes.push_back(clear);
            for (std::size_t u : used) {
                child[u] = 0;
            }
            used.clear();
            next = clear + 2;
        }
        w = k;
    }
    codes.push_back(w);
    codes.push_back(end);
    return codes;
}

QByteArray packCodes(const std::vector<int>& codes, int minCodeSize) {
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    int width = minCodeSize + 1;
    int freeCode = clear + 2;
    int limit = clear * 2;
    bool havePrev = false;
    QByteArray out;
    std::uint64_t buf = 0;
    int bits = 0;
    for (int code : codes) {
        buf |= std::uint64_t(code & ((1 << width) - 1)) << bits;
        bits += width;
        while (bits >= 8) {
            out.append(char(buf & 0xFF));
            buf >>= 8;
            bits -= 8;
        }
        if (code == clear) {
            width = minCodeSize + 1;
            freeCode = clear + 2;
            limit = clear * 2;
            havePrev = false;
        } else if (code == end) {
            // Codes after the end are packed at the same width.
        } else if (!havePrev) {
            havePrev = true;
        } else {
            if (freeCode < 4096) {
                ++freeCode;
            }
            if (freeCode >= limit && limit < 4096) {
                limit <<= 1;
                ++width;
            }
        }
    }
    if (bits > 0) {
        out.append(char(buf & 0xFF));
    }
    return out;
}

QByteArray subBlocks(const QByteArray& data, int blockSize, bool terminate) {
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); i += blockSize) {
        const qsizetype n = std::min<qsizetype>(blockSize, data.size() - i);
        out.append(char(n));
        out.append(data.mid(i, n));
    }
    if (terminate) {
        out.append('\0');
    }
    return out;
}

std::vector<int> interlacedRows(int height) {
    std::vector<int> rows;
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p) {
        for (int y = kStart[p]; y < height; y += kStep[p]) {
            rows.push_back(y);
        }
    }
    return rows;
}

namespace {

void put16(QByteArray& out, int v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void putTable(QByteArray& out, const std::vector<QRgb>& colours, int depth) {
    for (int i = 0; i < (1 << depth); ++i) {
        const QRgb c = i < int(colours.size()) ? colours[std::size_t(i)] : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
}

}  // namespace

GifWriter& GifWriter::header(const char* signature) {
    out_.append(signature, qsizetype(std::strlen(signature)));
    return *this;
}

GifWriter& GifWriter::screen(int width, int height, const std::vector<QRgb>& colours,
                             int background) {
    put16(out_, width);
    put16(out_, height);
    if (colours.empty()) {
        out_.append(char(0));
        globalDepth_ = 0;
    } else {
        globalDepth_ = depthFor(int(colours.size()));
        out_.append(char(0x80 | ((globalDepth_ - 1) << 4) | (globalDepth_ - 1)));
    }
    out_.append(char(background));
    out_.append(char(0));
    if (globalDepth_ > 0) {
        putTable(out_, colours, globalDepth_);
    }
    return *this;
}

GifWriter& GifWriter::control(int disposal, int delayCs, bool transparent, int transparentIndex) {
    out_.append("\x21\xF9\x04", 3);
    out_.append(char(((disposal & 7) << 2) | (transparent ? 1 : 0)));
    put16(out_, delayCs);
    out_.append(char(transparentIndex));
    out_.append(char(0));
    return *this;
}

GifWriter& GifWriter::comment(const QByteArray& text) {
    out_.append("\x21\xFE", 2);
    out_.append(subBlocks(text));
    return *this;
}

GifWriter& GifWriter::loop(int count) {
    out_.append("\x21\xFF\x0B", 3);
    out_.append("NETSCAPE2.0", 11);
    out_.append("\x03\x01", 2);
    put16(out_, count);
    out_.append(char(0));
    return *this;
}

GifWriter& GifWriter::plainText(const QByteArray& text) {
    out_.append("\x21\x01\x0C", 3);
    out_.append(QByteArray(12, '\0'));
    out_.append(subBlocks(text));
    return *this;
}

GifWriter& GifWriter::descriptor(int left, int top, int width, int height,
                                 const std::vector<QRgb>& colours, bool interlaced) {
    out_.append(',');
    put16(out_, left);
    put16(out_, top);
    put16(out_, width);
    put16(out_, height);
    int packed = interlaced ? 0x40 : 0;
    int depth = 0;
    if (!colours.empty()) {
        depth = depthFor(int(colours.size()));
        packed |= 0x80 | (depth - 1);
    }
    out_.append(char(packed));
    if (depth > 0) {
        putTable(out_, colours, depth);
    }
    return *this;
}

GifWriter& GifWriter::imageData(int minCodeSize, const QByteArray& raw) {
    out_.append(char(minCodeSize));
    out_.append(raw);
    return *this;
}

GifWriter& GifWriter::image(const Image& img) {
    descriptor(img.left, img.top, img.width, img.height, img.localTable, img.interlaced);
    int minCodeSize = img.minCodeSize;
    if (minCodeSize == 0) {
        const int depth =
            img.localTable.empty() ? globalDepth_ : depthFor(int(img.localTable.size()));
        minCodeSize = std::max(2, depth);
    }
    std::vector<std::uint8_t> ordered;
    if (img.interlaced) {
        ordered.reserve(img.pixels.size());
        for (int y : interlacedRows(img.height)) {
            const auto row = img.pixels.begin() + std::ptrdiff_t(y) * img.width;
            ordered.insert(ordered.end(), row, row + img.width);
        }
    } else {
        ordered = img.pixels;
    }
    return imageData(minCodeSize,
                     subBlocks(packCodes(lzwCodes(ordered, minCodeSize), minCodeSize)));
}

GifWriter& GifWriter::raw(const QByteArray& bytes) {
    out_.append(bytes);
    return *this;
}

GifWriter& GifWriter::trailer() {
    out_.append(';');
    return *this;
}

}  // namespace giftest
