#pragma once

// The player's window over faked services: the program folder C:\prog with
// the shipped rlang.asc in a temporary root, the scripted prompter, a fake
// clock, a fixed screen, cursor, instance locks, window directory and tray
// icon. Kept apart from player_fixture.h, which the widget-free model tests
// build (also under the sanitizers).
#include "core/lang_table.h"
#include "platform/services.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_instance_locks.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/fake_tray_icon.h"
#include "platform/testing/fake_window_directory.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"
#include "player/main_form.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <memory>

namespace playertest {

// A line of the staged language table of the player.
inline QString stagedText(int n) {
    static const core::LangTable table = [] {
        QFile file(platform::testing::programDir() + QStringLiteral("/rlang.asc"));
        file.open(QIODevice::ReadOnly);
        return core::LangTable(
            platform::cp1252::decode(file.readAll().replace("\r\n", "\n")).split(u'\n'));
    }();
    return table.text(n);
}

struct PlayerWindowServices {
    platform::testing::TempRoot root;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::FakeClock clock;
    platform::testing::FixedScreen screen{1024};
    platform::testing::FakeCursorControl cursor;
    platform::testing::FakeInstanceLocks locks;
    platform::testing::FakeWindowDirectory windows;
    platform::testing::FakeTrayIcon tray;
    platform::Services services;
    // A fixture that adds services of its own resets the window before they
    // go.
    std::unique_ptr<player::TForm1> form;

    explicit PlayerWindowServices(QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(8, 0)))
        : clock(now) {
        QFile lang(platform::testing::programDir() + QStringLiteral("/rlang.asc"));
        lang.open(QIODevice::ReadOnly);
        root.writeFile("c/prog/rlang.asc", lang.readAll());
        services.drives = root.drives;
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.clock = &clock;
        services.screen = &screen;
        services.cursor = &cursor;
        services.locks = &locks;
        services.windows = &windows;
        services.trayIcon = &tray;
    }

    // Ticks on the fake clock until the page waits or the window closes,
    // maxTicks at the most.
    void play(int maxTicks) {
        for (int i = 0; i < maxTicks && form && !form->closedDone(); ++i) {
            auto* seq = form->sequencer();
            if (seq && seq->state().PageFinished && !seq->timer1Active()) {
                break;
            }
            clock.advance(20);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }
};

}  // namespace playertest
