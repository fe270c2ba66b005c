#include "formats/dib.h"

#include <QtEndian>
#include <cstdlib>

namespace formats {
namespace {

quint16 get16(const uchar* p) { return qFromLittleEndian<quint16>(p); }
quint32 get32(const uchar* p) { return qFromLittleEndian<quint32>(p); }

constexpr quint32 kUncompressed = 0;  // BI_RGB
constexpr quint32 kBitFields = 3;     // BI_BITFIELDS
constexpr quint32 kAlphaBitFields = 6;
constexpr qsizetype kFileHeaderSize = 14;

}  // namespace

std::optional<DibHeader> ReadDibHeader(QByteArrayView dib) {
    if (dib.size() < 12) {
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const uchar*>(dib.data());
    DibHeader h;
    h.size = get32(p);
    if (h.size == 12) {
        h.width = get16(p + 4);
        h.height = get16(p + 6);
        h.bitCount = get16(p + 10);
    } else if (h.size >= 40 && h.size <= quint32(dib.size())) {
        h.width = qint32(get32(p + 4));
        h.height = qint32(get32(p + 8));
        h.bitCount = get16(p + 14);
        h.compression = get32(p + 16);
        h.coloursUsed = get32(p + 32);
    } else {
        return std::nullopt;
    }
    return h;
}

bool DibPixelsComplete(const DibHeader& header, qint64 pixelBytes) {
    if (header.compression != kUncompressed && header.compression != kBitFields &&
        header.compression != kAlphaBitFields) {
        return true;
    }
    // Width and height are 32-bit values from the file and the bit count a
    // 16-bit one, so a row takes at most 2^47 bits; their product with the
    // height would pass 64 bits, so the rows are counted by division.
    const qint64 stride = (std::llabs(header.width) * header.bitCount + 31) / 32 * 4;
    if (pixelBytes < 0) {
        return false;
    }
    return stride == 0 || std::llabs(header.height) <= pixelBytes / stride;
}

bool BmpPixelsComplete(QByteArrayView file) {
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') {
        return false;
    }
    const auto header = ReadDibHeader(file.sliced(kFileHeaderSize));
    if (!header) {
        return false;
    }
    const qint64 offBits = get32(reinterpret_cast<const uchar*>(file.data()) + 10);
    return DibPixelsComplete(*header, file.size() - offBits);
}

}  // namespace formats
