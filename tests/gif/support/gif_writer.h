#pragma once

#include <QByteArray>
#include <QRgb>
#include <cstdint>
#include <vector>

// A small GIF encoder for tests, benchmarks and the fuzz corpus: builds files
// block by block, with real LZW compression or with code sequences and
// sub-blocks given by hand, so that every decoder rule can be reached.
namespace giftest {

// The codes of an LZW compression of pixels: a clear code first, a clear
// whenever the code table is full, the end code last.
std::vector<int> lzwCodes(const std::vector<std::uint8_t>& pixels, int minCodeSize);

// Packs codes least significant bit first, each with the width the decoder
// reads it at (the width grows as the decoder's table fills).
QByteArray packCodes(const std::vector<int>& codes, int minCodeSize);

// Frames data into sub-blocks of at most blockSize bytes, then the
// zero-length terminator (unless terminate is false).
QByteArray subBlocks(const QByteArray& data, int blockSize = 255, bool terminate = true);

// Interlaced row order of an image of the given height.
std::vector<int> interlacedRows(int height);

struct Image {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // row by row, top row first
    std::vector<QRgb> localTable;      // none when empty
    bool interlaced = false;
    int minCodeSize = 0;  // 0: from the colour table's depth (at least 2)
};

class GifWriter {
public:
    GifWriter& header(const char* signature = "GIF89a");
    // The logical screen, with a global table when colours is not empty (its
    // size rounded up to a power of two, at least 2).
    GifWriter& screen(int width, int height, const std::vector<QRgb>& colours = {},
                      int background = 0);
    GifWriter& control(int disposal, int delayCs, bool transparent = false,
                       int transparentIndex = 0);
    GifWriter& comment(const QByteArray& text);
    GifWriter& loop(int count);
    GifWriter& plainText(const QByteArray& text);
    GifWriter& image(const Image& img);
    // An image descriptor with a local table when colours is not empty.
    GifWriter& descriptor(int left, int top, int width, int height,
                          const std::vector<QRgb>& colours = {}, bool interlaced = false);
    // Image data as given: the minimum code size byte and raw bytes (usually
    // sub-blocks).
    GifWriter& imageData(int minCodeSize, const QByteArray& raw);
    GifWriter& raw(const QByteArray& bytes);
    GifWriter& trailer();

    const QByteArray& bytes() const { return out_; }

private:
    QByteArray out_;
    int globalDepth_ = 0;
};

// Bits per pixel of a colour table of n colours (1..8).
int depthFor(int colours);

}  // namespace giftest
