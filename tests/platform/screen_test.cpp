#include "platform/screen.h"

#include <gtest/gtest.h>
#include <QCursor>
#include <QGuiApplication>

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

// The width a test or a setting gives wins over the screen's, a new one
// replaces it, and clearing it goes back to the screen's width.
TEST(Screen, AGivenWidthWinsUntilCleared) {
    const int screenWidth = DesktopScreen().fullScreenClientWidth();
    ASSERT_GT(screenWidth, 0);
    const int given = screenWidth + 100;  // no screen's width
    DesktopScreen screen(given);
    EXPECT_EQ(screen.fullScreenClientWidth(), given);
    screen.setWidthOverride(640);
    EXPECT_EQ(screen.fullScreenClientWidth(), 640);
    screen.setWidthOverride(std::nullopt);
    EXPECT_EQ(screen.fullScreenClientWidth(), screenWidth);
    EXPECT_EQ(DesktopScreen(std::nullopt).fullScreenClientWidth(), screenWidth);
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

// Busy scopes do not nest: the end of an inner one already gives the
// default cursor back (one value, replaced), and without a cursor service
// a scope does nothing.
TEST(CursorControl, TheEndOfABusyScopeResetsTheCursorEvenInsideAnother) {
    ApplicationCursor cursor;
    {
        const BusyCursor outer(&cursor);
        {
            const BusyCursor inner(&cursor);
            EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        }
        EXPECT_EQ(cursor.current(), CursorShape::Default);
        EXPECT_EQ(overrideShape(), std::nullopt);
    }
    EXPECT_EQ(overrideShape(), std::nullopt);
    const BusyCursor none(nullptr);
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
