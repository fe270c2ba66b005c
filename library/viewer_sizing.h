#pragma once

#include <QPoint>
#include <QSize>

// The zoom viewer's sizing rules without widgets. Every size here is a
// window's outer size.
namespace library {

// The viewer's window around a picture of a size, on a screen W wide and
// W * 480 div 640 high.
struct ViewerWindow {
    QSize panel;          // the picture's frame: the picture + 6
    QSize window;
    QPoint topLeft;
    bool horizontalBar = false;
    bool verticalBar = false;
};
ViewerWindow SizeViewerWindow(QSize image, int screenWidth);

// The zoom levels of the "Zoom" menu, in its order.
enum class ZoomLevel { FullSize, FitToScreen, Zoom75, Zoom50, Zoom25, Zoom125, Zoom150, Zoom200, Zoom300 };

// A picture's size at a percentage level, each side by itself (FullSize
// and FitToScreen give the natural size).
QSize ZoomSize(QSize natural, ZoomLevel level);

// The window a picture asks for to be shown whole at its natural size.
QSize WindowForNatural(QSize natural);

// "Fit to Screen": the picture's size in the window it actually got (the
// window asked for WindowForNatural(), capped by the system). Only shrinks:
// the long side takes the room, the other by the ratio, then compounding
// steps of 99 %, 98 %, ... until the other side fits too, ending at the 1 %
// step or at a side of 0 whatever the window.
QSize FitToScreen(QSize natural, QSize windowGot);

}  // namespace library
