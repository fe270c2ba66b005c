#include "library/viewer_sizing.h"

#include "library/slides.h"
#include "media/pixels.h"

#include <algorithm>

namespace library {

namespace {

constexpr int kFrame = 6;          // the panel's border around the picture
constexpr int kSideMargin = 10;    // window width over the picture's
constexpr int kHeightTest = 24;    // below this room the bar shows
constexpr int kHeightMargin = 54;  // window height over the panel's

}  // namespace

ViewerWindow SizeViewerWindow(QSize image, int screenWidth) {
    const int w = screenWidth;
    const int h = ShowHeightFor(screenWidth);
    ViewerWindow out;
    out.panel = image + QSize(kFrame, kFrame);
    if (w < image.width() + kSideMargin) {
        out.window.setWidth(w);
        out.horizontalBar = true;
    } else {
        out.window.setWidth(image.width() + kSideMargin);
    }
    if (h < out.panel.height() + kHeightTest) {
        out.window.setHeight(h);
        out.verticalBar = true;
    } else {
        out.window.setHeight(out.panel.height() + kHeightMargin);
    }
    out.topLeft = QPoint((w - out.window.width()) / 2, (h - out.window.height()) / 2);
    return out;
}

QSize ZoomSize(QSize natural, ZoomLevel level) {
    auto each = [&](auto f) { return QSize(f(natural.width()), f(natural.height())); };
    switch (level) {
    case ZoomLevel::FullSize:
    case ZoomLevel::FitToScreen:
        return natural;
    case ZoomLevel::Zoom25:
        return each([](int n) { return n / 4; });
    case ZoomLevel::Zoom50:
        return each([](int n) { return n / 2; });
    case ZoomLevel::Zoom75:
        return each([](int n) { return n * 3 / 4; });
    case ZoomLevel::Zoom125:
        return each([](int n) { return n * 125 / 100; });
    case ZoomLevel::Zoom150:
        return each([](int n) { return n * 150 / 100; });
    case ZoomLevel::Zoom200:
        return each([](int n) { return n * 2; });
    case ZoomLevel::Zoom300:
        return each([](int n) { return n * 3; });
    }
    return natural;
}

QSize WindowForNatural(QSize natural) {
    return natural + QSize(kSideMargin, kHeightMargin);
}

QSize FitToScreen(QSize natural, QSize windowGot) {
    const int roomW = windowGot.width() - kSideMargin;
    const int roomH = windowGot.height() - kHeightMargin;
    const int nw = natural.width();
    const int nh = natural.height();
    if ((roomW >= nw && roomH >= nh) || nw <= 0 || nh <= 0) {
        return natural;
    }
    long long iw = 0;
    long long ih = 0;
    auto fits = [&] { return nw > nh ? ih <= roomH : iw <= roomW; };
    if (nw > nh) {
        ih = media::RoundHalfEven(static_cast<long long>(roomW) * nh, nw);
        iw = roomW;
    } else {
        iw = media::RoundHalfEven(static_cast<long long>(nw) * roomH, nh);
        ih = roomH;
    }
    int d = 100;
    while (!fits() && d > 1 && iw > 0 && ih > 0) {
        --d;
        iw = d * iw / 100;
        ih = d * ih / 100;
    }
    return QSize(static_cast<int>(std::max(iw, 0LL)), static_cast<int>(std::max(ih, 0LL)));
}

}  // namespace library
