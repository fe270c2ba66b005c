// Arbitrary bytes as a settings line file (orvalis.ini, a project's .ini,
// $inip.ini) and as a language table. Every line is read as the programs read
// their values (numbers, the tool's language), the file is saved and loaded
// again, and a language table is looked up by every number: a saved file
// loads to the same lines, and saving those again gives the same bytes.
#include "core/lang_table.h"
#include "core/settings_lines.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/testing/fixed_locale.h"
#include "platform/testing/temp_root.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using platform::VPath;

platform::testing::TempRoot& root() {
    static platform::testing::TempRoot r;
    return r;
}

void readNumbers(const QString& line) {
    static const platform::testing::FixedLocaleInfo comma(u',');
    static const platform::testing::FixedLocaleInfo point(u'.');
    (void)platform::safeToInt(line);
    try {
        (void)platform::toInt(line);
    } catch (const platform::ConversionError&) {
    }
    for (const platform::LocaleInfo* locale : {static_cast<const platform::LocaleInfo*>(&comma),
                                               static_cast<const platform::LocaleInfo*>(&point)}) {
        try {
            (void)platform::toFloat(line, *locale);
        } catch (const platform::ConversionError&) {
        }
        try {
            (void)platform::toFloat(platform::pointToComma(line), *locale);
        } catch (const platform::ConversionError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& fs = root().fs();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const VPath file("C:\\settings.ini");
    const VPath saved("C:\\saved.ini");
    fs.writeAllAtomic(file, bytes);

    const core::SettingsLines settings = core::SettingsLines::load(fs, file);
    for (int n = -1; n <= settings.lineCount(); ++n) {
        readNumbers(settings.line(n));
    }
    const QString language = core::ToolLanguage(settings);
    (void)core::LanguageTablePath(VPath("C:\\program"), language);

    settings.save(fs, saved);
    const core::SettingsLines again = core::SettingsLines::load(fs, saved);
    if (!(again == settings)) {
        __builtin_trap();
    }
    core::SettingsLines changed = again;
    changed.setLine(again.lineCount() + 2, QStringLiteral("x"));
    if (changed.line(again.lineCount()) != core::SettingsLines::kUnset) {
        __builtin_trap();
    }
    const QByteArray first = fs.readAll(saved);
    again.save(fs, saved);
    if (fs.readAll(saved) != first) {
        __builtin_trap();
    }

    const core::LangTable table = core::LangTable::load(fs, file);
    for (int n = -1; n <= table.lineCount(); ++n) {
        (void)table.text(n);
    }
    return 0;
}
