#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

// Device-independent bitmaps: the header of a DIB (as BMP files and
// metafiles hold them) and whether its pixel rows are all there.
namespace formats {

struct DibHeader {
    quint32 size = 0;
    qint64 width = 0;
    qint64 height = 0;  // positive: the rows are stored bottom-up
    int bitCount = 0;
    quint32 compression = 0;
    quint32 coloursUsed = 0;
};

// Nothing when the DIB is too short for its header or the header is of no
// known size.
std::optional<DibHeader> ReadDibHeader(QByteArrayView dib);

// True when the bytes after the header hold every row the header announces.
// Only uncompressed rows can be counted; compressed ones count as complete.
// (Qt's BMP reader leaves the rows it could not read uninitialised.)
bool DibPixelsComplete(const DibHeader& header, qint64 pixelBytes);

// The same for a whole BMP file; false for one too short for its headers.
bool BmpPixelsComplete(QByteArrayView file);

}  // namespace formats
