#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <optional>

// The entry layout of a page's picture archive <n>.cds, shared by the
// export that writes it and the player that reads it. An archive is a plain
// sequence of entries up to its end, without header:
//
//   offset 0    250 bytes  the entry name: the element's drive-less FileName
//                          as stored (Windows-1252), ended by a zero byte
//   offset 250   11 bytes  the picture's size in bytes as decimal digits,
//                          ended by a zero byte
//   offset 261   size      the picture file's bytes, unchanged
//
// The bytes after either terminator carry no meaning (the writer puts
// zeros). A picture used by several records of a page has one entry per
// record, so the same name may occur more than once.
namespace core {

inline constexpr qint64 kArchiveNameBytes = 250;
inline constexpr qint64 kArchiveSizeBytes = 11;
inline constexpr qint64 kArchiveHeaderBytes = kArchiveNameBytes + kArchiveSizeBytes;
// The longest name the name field holds with its terminator.
inline constexpr qint64 kArchiveNameMaxChars = kArchiveNameBytes - 1;
// The largest picture the size field holds with its terminator (10 digits).
inline constexpr qint64 kArchiveMaxPictureBytes = Q_INT64_C(9999999999);

// The 261 header bytes of an entry; nothing when the name has no
// Windows-1252 form or is too long, or the size does not fit its field.
std::optional<QByteArray> ArchiveEntryHeader(const QString& name, qint64 sizeBytes);

// The size field read strictly: the decimal digits up to the first zero
// byte (the whole field when it holds none), at least one of them; anything
// else before the zero (a blank, a sign, a letter) makes it invalid. The
// value is computed in 64 bits and is never above the bytes left after the
// field (bytesLeft): a larger one is invalid too, so a reader never skips or
// allocates beyond its file.
std::optional<qint64> ParseArchiveSize(QByteArrayView field, qint64 bytesLeft);

// The name field's text: the bytes up to the first zero byte, or the whole
// field when it holds none.
QByteArrayView ArchiveEntryName(QByteArrayView field);

}  // namespace core
