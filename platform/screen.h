#pragma once

#include <QSize>

#include <optional>

namespace platform {

// The screen size the system lays its windows out by.
class Screen {
public:
    virtual ~Screen() = default;
    // The width of the primary screen's area for windows (without panels
    // and docks), in pixels.
    virtual int fullScreenClientWidth() const = 0;
    // The largest outer size the system gives a window: a window asked to
    // be larger is capped at it.
    virtual QSize largestWindowSize() const = 0;
};

// The primary screen of the running QGuiApplication, or a fixed width when
// one is given (a test, or a setting). Without a screen the width is 640.
class DesktopScreen final : public Screen {
public:
    DesktopScreen() = default;
    explicit DesktopScreen(std::optional<int> widthOverride) : override_(widthOverride) {}

    void setWidthOverride(std::optional<int> width) { override_ = width; }
    int fullScreenClientWidth() const override;
    // The primary screen's area for windows; with a width override, that
    // width and its 4:3 height. Without a screen 640 x 480.
    QSize largestWindowSize() const override;

private:
    std::optional<int> override_;
};

// The primary screen's refresh rate in Hz, for the page timers' frame; 0 when
// there is no screen or the platform has no real display (offscreen), whose
// rate means nothing.
double primaryScreenRefreshRateHz();

enum class CursorShape {
    Default,  // the window's own cursor
    Busy,     // the hourglass
    None,     // no cursor at all
};

// The application-wide cursor: one value, set and replaced, never stacked,
// so a busy state that is set twice is undone by one reset.
class CursorControl {
public:
    virtual ~CursorControl() = default;
    virtual void setOverride(CursorShape shape) = 0;
    virtual CursorShape current() const = 0;
};

// Over QGuiApplication's override cursor, of which it keeps at most one of
// its own on the stack (Busy = Qt::WaitCursor, None = Qt::BlankCursor,
// Default = none).
class ApplicationCursor final : public CursorControl {
public:
    ApplicationCursor() = default;
    ~ApplicationCursor() override;
    ApplicationCursor(const ApplicationCursor&) = delete;
    ApplicationCursor& operator=(const ApplicationCursor&) = delete;

    void setOverride(CursorShape shape) override;
    CursorShape current() const override { return current_; }

private:
    CursorShape current_ = CursorShape::Default;
    bool pushed_ = false;
};

// The hourglass for the life of a scope; nothing without a cursor service.
class BusyCursor {
public:
    explicit BusyCursor(CursorControl* cursor) : cursor_(cursor) {
        if (cursor_) {
            cursor_->setOverride(CursorShape::Busy);
        }
    }
    ~BusyCursor() {
        if (cursor_) {
            cursor_->setOverride(CursorShape::Default);
        }
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    CursorControl* cursor_;
};

}  // namespace platform
