#include "core/page_archive.h"

#include "platform/text.h"

namespace core::page_archive {

std::optional<QByteArray> EntryHeader(const QString& name, qint64 sizeBytes) {
    const auto encoded = platform::cp1252::encode(name);
    if (!encoded || encoded->size() > kMaxNameBytes || sizeBytes < 0 ||
        sizeBytes > kMaxPictureBytes) {
        return std::nullopt;
    }
    QByteArray header(kHeaderBytes, '\0');
    header.replace(0, encoded->size(), *encoded);
    const QByteArray digits = QByteArray::number(sizeBytes);
    header.replace(kNameFieldBytes, digits.size(), digits);
    return header;
}

}  // namespace core::page_archive
