#pragma once

#include <QFont>
#include <QPalette>

class QApplication;

namespace widgets {

// The one look of every program: Qt's Fusion style, the fixed light palette
// below and the dialog font at 96 dpi, whatever the desktop's theme, style,
// colour scheme or screen resolution. Every program's main applies it right
// after making its application object, and so do the GUI tests' mains, so
// the dialogs look the same everywhere and pictures taken of them in tests
// do not change from one machine to another.
void ApplyOneLook(QApplication& app);

// The palette: light grey windows and buttons, white fields, black text,
// a blue selection, grey text for what is disabled. The same in the active
// and the inactive group, so a window does not change when it loses focus.
QPalette OneLookPalette();

// The font of the windows: "DejaVu Sans", which every set-up installs, at
// kOneLookFontPoints on a 96 dpi screen, as a pixel size (12 pixels).
inline constexpr int kOneLookFontPoints = 9;
QFont OneLookFont();

}  // namespace widgets
