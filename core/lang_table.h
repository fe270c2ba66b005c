#pragma once

#include "core/settings_lines.h"
#include "platform/fs.h"

#include <QString>
#include <QStringList>

namespace core {

// The language table: numbered texts, one per line, "n,text". Message n is
// what follows the first comma of line n (lines count from 0); a line
// without a comma, and a line past the end, give the empty text.
class LangTable {
public:
    LangTable() = default;
    explicit LangTable(QStringList lines) : lines_(std::move(lines)) {}

    // Raises FileError when the file cannot be read.
    static LangTable load(const platform::FileSystem& fs, const platform::VPath& path);

    QString text(int n) const;
    QString operator()(int n) const { return text(n); }

    bool isEmpty() const { return lines_.isEmpty(); }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

// The message text of a line: everything after its first comma.
QString messageOfLine(const QString& line);

// The authoring tool's language: line 14 of its general settings, "FRENCH"
// while that line is unset.
inline const QString kDefaultLanguage = QStringLiteral("FRENCH");
QString ToolLanguage(const SettingsLines& generalSettings);
// The tool's table of a language: <appDir>\lang\<language>.asc.
platform::VPath LanguageTablePath(const platform::VPath& appDir, const QString& language);

}  // namespace core
