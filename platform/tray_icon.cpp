#include "platform/tray_icon.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace platform {

SystemTrayIcon::SystemTrayIcon(QObject* parent) : TrayIcon(parent) {}

SystemTrayIcon::~SystemTrayIcon() {
    remove();
}

bool SystemTrayIcon::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::add(const QString& tip) {
    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>(QGuiApplication::windowIcon());
        connect(icon_.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::DoubleClick) {
                        emit clicked(TrayClick::DoubleClick);
                    } else if (reason == QSystemTrayIcon::Context) {
                        emit clicked(TrayClick::Context);
                    }
                });
    }
    icon_->setToolTip(tip);
    icon_->show();
}

void SystemTrayIcon::remove() {
    if (icon_) {
        icon_->hide();
        icon_.reset();
    }
}

bool SystemTrayIcon::isShown() const {
    return icon_ && icon_->isVisible();
}

}  // namespace platform
