#include "player/presentation_settings.h"

#include "platform/errors.h"
#include "platform/numbers.h"

namespace player {
namespace {

constexpr int kNeverHour = 45;
constexpr int kNeverMinute = 65;

// "H:M": the numbers before and after the first colon; without a colon the
// hour is empty, which is no number.
void readTime(const QString& text, int& hour, int& minute) {
    const qsizetype colon = text.indexOf(u':');
    hour = platform::toInt(colon < 0 ? QString() : text.left(colon));
    minute = platform::toInt(text.mid(colon + 1));
}

void readSize(const core::SettingsLines& lines, PresentationSettings& s) {
    s.PresentationWidth = platform::toInt(lines.line(1));
    s.PresentationHeight = platform::toInt(lines.line(2));
    CheckPresentationSize(s.PresentationWidth, s.PresentationHeight);
}

}  // namespace

void CheckPresentationSize(int width, int height) {
    const auto inRange = [](int side) { return side >= 1 && side <= kLargestPresentationSide; };
    if (!inRange(width) || !inRange(height)) {
        throw platform::ConversionError(
            QStringLiteral("'%1 x %2' is not a valid presentation size.").arg(width).arg(height));
    }
}

TrayTimes ReadTrayTimes(const core::SettingsLines& lines) {
    TrayTimes t;
    const bool opens = lines.isSet(14);
    const bool closes = lines.isSet(15);
    if (!opens && !closes) {
        return t;
    }
    t.TrayMode = true;
    t.OpenHour = t.CloseHour = kNeverHour;
    t.OpenMinute = t.CloseMinute = kNeverMinute;
    if (opens) {
        readTime(lines.line(14), t.OpenHour, t.OpenMinute);
    }
    if (closes) {
        readTime(lines.line(15), t.CloseHour, t.CloseMinute);
    }
    return t;
}

PresentationSettings ReadPresentationSettings(const core::SettingsLines& lines, bool saverMode) {
    PresentationSettings s;
    s.tray = ReadTrayTimes(lines);
    readSize(lines, s);
    s.StartPage = platform::toInt(lines.line(3));
    s.HideCursor = lines.isSet(10) && !saverMode;
    s.UseArchives = lines.line(4) == u"1";
    if (s.UseArchives) {
        s.ArchiveFolder = lines.line(6);
    }
    return s;
}

PresentationSettings ReadPreviewSettings(const core::SettingsLines& lines) {
    PresentationSettings s;
    readSize(lines, s);
    s.HideCursor = lines.isSet(10);
    return s;
}

}  // namespace player
