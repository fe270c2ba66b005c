#include "platform/screen.h"

#include <gtest/gtest.h>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

using namespace platform;

namespace {

std::optional<Qt::CursorShape> overrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (!cursor) {
        return std::nullopt;
    }
    return cursor->shape();
}

}  // namespace

TEST(Screen, WidthIsThePrimaryScreensAvailableWidthUnlessOverridden) {
    DesktopScreen screen;
    EXPECT_EQ(screen.fullScreenClientWidth(),
              QGuiApplication::primaryScreen()->availableGeometry().width());
    screen.setWidthOverride(1024);
    EXPECT_EQ(screen.fullScreenClientWidth(), 1024);
    EXPECT_EQ(DesktopScreen(1280).fullScreenClientWidth(), 1280);
}

TEST(CursorControl, AnOverrideReplacesTheLastOneInsteadOfStacking) {
    {
        ApplicationCursor cursor;
        EXPECT_EQ(cursor.current(), CursorShape::Default);
        cursor.setOverride(CursorShape::Busy);
        cursor.setOverride(CursorShape::Busy);
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        cursor.setOverride(CursorShape::None);
        EXPECT_EQ(cursor.current(), CursorShape::None);
        EXPECT_EQ(overrideShape(), Qt::BlankCursor);
        // One reset undoes however many overrides were set.
        cursor.setOverride(CursorShape::Default);
        EXPECT_EQ(cursor.current(), CursorShape::Default);
        EXPECT_EQ(overrideShape(), std::nullopt);
        cursor.setOverride(CursorShape::Default);
        EXPECT_EQ(overrideShape(), std::nullopt);
        cursor.setOverride(CursorShape::Busy);
    }
    // Ending with the busy cursor set leaves no override behind.
    EXPECT_EQ(overrideShape(), std::nullopt);
}

TEST(CursorControl, LeavesAnotherOverrideInPlace) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    ApplicationCursor cursor;
    cursor.setOverride(CursorShape::Busy);
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    cursor.setOverride(CursorShape::Default);
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}
