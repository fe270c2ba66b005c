#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Writes a file so that a test polling for it sees it whole or not at all:
// QSaveFile writes beside it and renames over it. False when that fails.
inline bool writeWhole(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
