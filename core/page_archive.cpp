#include "core/page_archive.h"

#include "platform/text.h"

#include <algorithm>

namespace core {

std::optional<QByteArray> ArchiveEntryHeader(const QString& name, qint64 sizeBytes) {
    const auto encoded = platform::cp1252::encode(name);
    if (!encoded || encoded->size() > kArchiveNameMaxChars || sizeBytes < 0 ||
        sizeBytes > kArchiveMaxPictureBytes) {
        return std::nullopt;
    }
    QByteArray header(kArchiveHeaderBytes, '\0');
    header.replace(0, encoded->size(), *encoded);
    const QByteArray digits = QByteArray::number(sizeBytes);
    header.replace(kArchiveNameBytes, digits.size(), digits);
    return header;
}

std::optional<qint64> ParseArchiveSize(QByteArrayView field, qint64 bytesLeft) {
    const qsizetype end = std::min<qsizetype>(field.size(), kArchiveSizeBytes);
    qint64 value = 0;
    qsizetype digits = 0;
    for (qsizetype i = 0; i < end && field[i] != '\0'; ++i) {
        const char c = field[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // At most 11 digits: below 10^11, far inside 64 bits.
        value = value * 10 + (c - '0');
        ++digits;
    }
    if (digits == 0 || value > bytesLeft) {
        return std::nullopt;
    }
    return value;
}

QByteArrayView ArchiveEntryName(QByteArrayView field) {
    const qsizetype zero = field.indexOf('\0');
    return zero < 0 ? field : field.first(zero);
}

}  // namespace core
