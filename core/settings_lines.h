#pragma once

#include "platform/fs.h"

#include <QString>
#include <QStringList>

namespace core {

// A settings line file: plain text whose meaning lies in the line number
// (from 0), "$" meaning not set. Reading past the end gives "$"; writing past
// the end pads with "$" lines. Saved in Windows-1252 with CRLF, through a
// temporary file renamed over the old one.
class SettingsLines {
public:
    static inline const QString kUnset = QStringLiteral("$");

    SettingsLines() = default;
    explicit SettingsLines(QStringList lines) : lines_(std::move(lines)) {}

    // Raises FileError when the file is missing or unreadable.
    static SettingsLines load(const platform::FileSystem& fs, const platform::VPath& path);
    void save(const platform::FileSystem& fs, const platform::VPath& path) const;

    QString line(int n) const;
    void setLine(int n, const QString& text);
    bool isSet(int n) const { return line(n) != kUnset; }

    int lineCount() const { return static_cast<int>(lines_.size()); }
    const QStringList& lines() const { return lines_; }

    bool operator==(const SettingsLines&) const = default;

private:
    QStringList lines_;
};

}  // namespace core
