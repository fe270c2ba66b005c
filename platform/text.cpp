#include "platform/text.h"

#include "platform/errors.h"

#include <array>

namespace platform::cp1252 {
namespace {

// Code points of 0x80..0x9F; the rest of the bytes are their own code point.
constexpr std::array<char16_t, 32> kHighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<unsigned char> encodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == c) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

}  // namespace

QChar decodeByte(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return QChar(kHighTable[byte - 0x80]);
    }
    return QChar(static_cast<char16_t>(byte));
}

QString decode(QByteArrayView bytes) {
    QString result;
    result.resize(bytes.size());
    QChar* out = result.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out[i] = decodeByte(static_cast<unsigned char>(bytes[i]));
    }
    return result;
}

std::optional<QByteArray> encode(QStringView text) {
    QByteArray result;
    result.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = encodeChar(text[i].unicode());
        if (!byte) {
            return std::nullopt;
        }
        result[i] = static_cast<char>(*byte);
    }
    return result;
}

QByteArray encodeOrThrow(QStringView text) {
    auto bytes = encode(text);
    if (!bytes) {
        throw EncodingError(
            QStringLiteral("The text \"%1\" holds characters that cannot be stored "
                           "(only Windows-1252 characters can).")
                .arg(text.toString()));
    }
    return *bytes;
}

bool isRepresentable(QStringView text) {
    for (QChar c : text) {
        if (!encodeChar(c.unicode())) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::cp1252

namespace platform {

QStringList splitLines(QByteArrayView bytes) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(cp1252::decode(bytes.sliced(start, i - start)));
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') {
                ++i;
            }
            ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) {
        lines.append(cp1252::decode(bytes.sliced(start)));
    }
    return lines;
}

QByteArray joinLinesCrlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += cp1252::encodeOrThrow(line);
        out += "\r\n";
    }
    return out;
}

QString percentEncodedName(const QString& name, bool keepDots) {
    // toPercentEncoding() leaves letters, digits, '-', '.', '_' and '~' as
    // they are unless told otherwise.
    QByteArray utf8 = name.toUtf8();
    QByteArray out;
    if (keepDots && utf8.startsWith('.')) {
        out = "%2E";
        utf8.remove(0, 1);
    }
    out += utf8.toPercentEncoding({}, keepDots ? QByteArray("~") : QByteArray(".~"));
    return QString::fromLatin1(out);
}

}  // namespace platform
