#pragma once

#include "core/settings_lines.h"

#include <QString>

namespace player {

// The largest presentation side the player accepts, in pixels.
inline constexpr int kLargestPresentationSide = 16384;

// Raises platform::ConversionError when either side lies outside
// 1..kLargestPresentationSide, as for a line that is no number: the
// start-up ends with the standard error box instead of allocating a page
// picture of gigabytes.
void CheckPresentationSize(int width, int height);

// The opening and closing times of the tray mode. A time that is not set
// holds 45:65, which no clock reaches.
struct TrayTimes {
    bool TrayMode = false;
    int OpenHour = 0;
    int OpenMinute = 0;
    int CloseHour = 0;
    int CloseMinute = 0;
};

// The settings of a presentation's <name>.INI as the player reads them.
struct PresentationSettings {
    int PresentationWidth = 640;   // line 1
    int PresentationHeight = 480;  // line 2
    int StartPage = -1;            // line 3 (-1 when not read)
    bool HideCursor = false;       // line 10 set, never in a screen saver
    bool UseArchives = false;      // line 4 "1"
    QString ArchiveFolder;         // line 6, with UseArchives
    TrayTimes tray;                // lines 14 and 15
};

// Lines 14 and 15: "H:M" (the decimal numbers before and after the colon)
// or "$". Either set: tray mode, the other at 45:65; both "$": no tray mode
// and all times 0. A time that is not "H:M" raises
// platform::ConversionError.
TrayTimes ReadTrayTimes(const core::SettingsLines& lines);

// A normal run's settings. A number line that is not a number raises
// platform::ConversionError, as does a size CheckPresentationSize refuses.
PresentationSettings ReadPresentationSettings(const core::SettingsLines& lines, bool saverMode);

// A preview's settings from the work folder's $inip.ini: lines 1, 2 and 10
// only.
PresentationSettings ReadPreviewSettings(const core::SettingsLines& lines);

}  // namespace player
