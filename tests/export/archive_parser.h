#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace exporting::testing {

// One entry of a page picture archive, read back independently of the
// writer: the name up to its zero byte, the size as decimal digits up to
// theirs, then that many bytes.
struct ArchiveEntry {
    QByteArray name;
    QByteArray bytes;
};

// The entries of an archive; nothing when it is not made of whole entries.
inline std::optional<std::vector<ArchiveEntry>> ParseArchive(const QByteArray& data) {
    std::vector<ArchiveEntry> out;
    qsizetype at = 0;
    while (at < data.size()) {
        if (data.size() - at < 261)
            return std::nullopt;
        const QByteArray nameField = data.mid(at, 250);
        const QByteArray sizeField = data.mid(at + 250, 11);
        const qsizetype nameEnd = nameField.indexOf('\0');
        const qsizetype sizeEnd = sizeField.indexOf('\0');
        if (nameEnd < 0 || sizeEnd <= 0)
            return std::nullopt;
        bool ok = false;
        const qint64 size = sizeField.left(sizeEnd).toLongLong(&ok);
        if (!ok || size < 0 || data.size() - at - 261 < size)
            return std::nullopt;
        out.push_back({nameField.left(nameEnd), data.mid(at + 261, size)});
        at += 261 + size;
    }
    return out;
}

}  // namespace exporting::testing
