#include "core/settings_lines.h"

namespace core {

SettingsLines SettingsLines::load(const platform::FileSystem& fs, const platform::VPath& path) {
    return SettingsLines(fs.readTextLines(path));
}

void SettingsLines::save(const platform::FileSystem& fs, const platform::VPath& path) const {
    fs.writeTextLines(path, lines_);
}

QString SettingsLines::line(int n) const {
    if (n < 0 || n >= lines_.size()) {
        return kUnset;
    }
    return lines_[n];
}

void SettingsLines::setLine(int n, const QString& text) {
    if (n < 0) {
        return;
    }
    while (lines_.size() <= n) {
        lines_.append(kUnset);
    }
    lines_[n] = text;
}

}  // namespace core
