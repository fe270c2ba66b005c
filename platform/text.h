#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// Windows-1252, the code page of every record string, language table and
// settings file. Qt's Latin-1 is wrong for 0x80-0x9F (€, œ, ’ ...), so the
// table is our own. The five bytes Windows leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control code points of the same value, as
// Windows itself converts them, so all 256 bytes round-trip.
namespace platform::cp1252 {

QString decode(QByteArrayView bytes);
QChar decodeByte(unsigned char byte);

// The bytes of text, or nothing when one of its characters has no
// Windows-1252 form.
std::optional<QByteArray> encode(QStringView text);

// Like encode(), but raises EncodingError naming the text.
QByteArray encodeOrThrow(QStringView text);

bool isRepresentable(QStringView text);

}  // namespace platform::cp1252

namespace platform {

// Splits the bytes of a text file into lines at CRLF, LF or CR. A final line
// break does not start another line.
QStringList splitLines(QByteArrayView bytes);

// The lines joined with CRLF after each line, in Windows-1252. Raises
// EncodingError when a line cannot be encoded.
QByteArray joinLinesCrlf(const QStringList& lines);

// A name (a user's, a lock's) as a file-name part that no other name shares:
// ASCII letters, digits, '-' and '_' stay, and every other byte of the UTF-8
// form becomes %XX in upper-case hex. With keepDots a dot stays too, except
// a leading one, so the result is never a hidden file, "." or "..".
QString percentEncodedName(const QString& name, bool keepDots);

}  // namespace platform
