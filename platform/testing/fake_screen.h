#pragma once

#include "platform/screen.h"

#include <optional>
#include <vector>

namespace platform::testing {

// A screen of a given width.
class FixedScreen final : public Screen {
public:
    explicit FixedScreen(int width) : width(width) {}
    int fullScreenClientWidth() const override { return width; }
    // The width and its 4:3 height unless a test sets another size.
    QSize largestWindowSize() const override {
        return largestWindow.value_or(QSize(width, width * 3 / 4));
    }
    int width;
    std::optional<QSize> largestWindow;
};

// Keeps the cursor value and every change of it.
class FakeCursorControl final : public CursorControl {
public:
    void setOverride(CursorShape shape) override {
        current_ = shape;
        changes.push_back(shape);
    }
    CursorShape current() const override { return current_; }

    std::vector<CursorShape> changes;

private:
    CursorShape current_ = CursorShape::Default;
};

}  // namespace platform::testing
