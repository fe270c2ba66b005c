#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSystemTrayIcon;

namespace platform {

// What the viewer did on the tray icon.
enum class TrayClick {
    DoubleClick,  // the left button, twice
    Context,      // the right button: the program pops up its menu
};

// The icon a program keeps in the desktop's system tray while it runs
// hidden. Without a tray host (no status notifier, no system tray) nothing
// is shown and available() says so, so the program can show its window
// instead of running invisible.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TrayIcon() override = default;

    // A tray host is there to show the icon.
    virtual bool available() const = 0;
    // Shows the icon with its tip (the application's icon); again: the tip
    // changes.
    virtual void add(const QString& tip) = 0;
    virtual void remove() = 0;
    virtual bool isShown() const = 0;

signals:
    void clicked(platform::TrayClick click);
};

// Over QSystemTrayIcon, with the application's window icon.
class SystemTrayIcon final : public TrayIcon {
    Q_OBJECT
public:
    explicit SystemTrayIcon(QObject* parent = nullptr);
    ~SystemTrayIcon() override;

    bool available() const override;
    void add(const QString& tip) override;
    void remove() override;
    bool isShown() const override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace platform
