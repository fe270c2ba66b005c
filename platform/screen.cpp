#include "platform/screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

int DesktopScreen::fullScreenClientWidth() const {
    if (override_) {
        return *override_;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 640;
}

QSize DesktopScreen::largestWindowSize() const {
    if (override_) {
        return QSize(*override_, *override_ * 3 / 4);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(640, 480);
}

double primaryScreenRefreshRateHz() {
    if (!QGuiApplication::instance() ||
        QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return 0;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->refreshRate() : 0;
}

ApplicationCursor::~ApplicationCursor() {
    if (pushed_ && QGuiApplication::instance()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void ApplicationCursor::setOverride(CursorShape shape) {
    current_ = shape;
    if (shape == CursorShape::Default) {
        if (pushed_) {
            QGuiApplication::restoreOverrideCursor();
            pushed_ = false;
        }
        return;
    }
    const QCursor cursor(shape == CursorShape::Busy ? Qt::WaitCursor : Qt::BlankCursor);
    if (pushed_) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        pushed_ = true;
    }
}

}  // namespace platform
