#include "core/page_archive.h"

#include <algorithm>

namespace core {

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
