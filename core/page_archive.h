#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace core {

// The picture archive of one page, <ImagesFolder>\<page>.cds: entries back
// to back up to the end of the file, without a header. Each entry is
//   a 250-byte name field: the record's FileName as stored (a drive-less
//     path, at most 249 Windows-1252 characters), then a 0x00, the rest
//     zeros;
//   an 11-byte size field: the picture's size in ASCII decimal digits (at
//     most 10), then a 0x00, the rest zeros;
//   the picture's bytes, unchanged.
// A picture used by several records of a page has one entry per record.
namespace page_archive {

inline constexpr int kNameFieldBytes = 250;
inline constexpr int kSizeFieldBytes = 11;
inline constexpr int kHeaderBytes = kNameFieldBytes + kSizeFieldBytes;
// The longest name and the largest picture an entry can hold.
inline constexpr int kMaxNameBytes = kNameFieldBytes - 1;
inline constexpr qint64 kMaxPictureBytes = Q_INT64_C(9999999999);

// The 261 header bytes of an entry; nothing when the name has no
// Windows-1252 form or is too long, or the size does not fit its field.
std::optional<QByteArray> EntryHeader(const QString& name, qint64 sizeBytes);

}  // namespace page_archive
}  // namespace core
