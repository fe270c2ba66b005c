#include "core/lang_table.h"

namespace core {

QString messageOfLine(const QString& line) {
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QString() : line.mid(comma + 1);
}

QString ToolLanguage(const SettingsLines& generalSettings) {
    const QString line = generalSettings.line(14);
    return line == SettingsLines::kUnset ? kDefaultLanguage : line;
}

platform::VPath LanguageTablePath(const platform::VPath& appDir, const QString& language) {
    return appDir.child(QStringLiteral("lang\\") + language + QStringLiteral(".asc"));
}

LangTable LangTable::load(const platform::FileSystem& fs, const platform::VPath& path) {
    return LangTable(fs.readTextLines(path));
}

QString LangTable::text(int n) const {
    if (n < 0 || n >= lines_.size()) {
        return {};
    }
    return messageOfLine(lines_[n]);
}

}  // namespace core
