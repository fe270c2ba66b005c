#pragma once

#include "platform/tray_icon.h"

#include <QStringList>

namespace platform::testing {

// A tray in memory: the test says whether a tray host is there and clicks
// the icon; every add and remove is recorded.
class FakeTrayIcon final : public TrayIcon {
public:
    bool available() const override { return hostAvailable; }
    void add(const QString& tip) override {
        shown_ = true;
        this->tip = tip;
        calls << "add " + tip;
    }
    void remove() override {
        shown_ = false;
        calls << "remove";
    }
    bool isShown() const override { return shown_; }
    void click(TrayClick c) { emit clicked(c); }

    bool hostAvailable = true;
    QString tip;
    QStringList calls;

private:
    bool shown_ = false;
};

}  // namespace platform::testing
