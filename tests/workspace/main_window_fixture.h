#pragma once

#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/services.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_desktop.h"
#include "platform/testing/fake_instance_locks.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/fake_shell.h"
#include "platform/testing/fake_window_directory.h"
#include "platform/testing/fixed_locale.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "workspace/main_window.h"
#include "workspace/project_store_api.h"

#include <QCoreApplication>
#include <QFile>
#include <memory>

namespace workspace::testing {

// A store that records what the window asked of it.
struct FakeProjectStore : ProjectStoreApi {
    QStringList calls;
    bool saveSucceeds = true;
    void OpenProject(const QString& path) override { calls << "open " + path; }
    bool SaveProject() override {
        calls << "save";
        return saveSucceeds;
    }
    bool SaveProjectAs(const QString& path) override {
        calls << "save as " + path;
        return saveSucceeds;
    }
    void NewProject() override { calls << "new"; }
    bool ConfirmSaveBeforeOpen() override {
        calls << "confirm";
        return true;
    }
    void UpdateRecentAfterPrompt(bool flag) override {
        calls << QStringLiteral("recent after prompt %1").arg(flag);
    }
};

// The authoring tool's program folder C:\prog in a temporary root, with its
// settings and the shipped language tables, and every desktop service faked.
struct MainWindowFixture {
    platform::testing::TempRoot root;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::FakeClock clock;
    platform::testing::FixedScreen screen{1024};
    platform::testing::FakeCursorControl cursor;
    platform::testing::FakeProcesses processes;
    platform::testing::FakeShell shell;
    platform::testing::FakeInstanceLocks locks;
    platform::testing::FakeWindowDirectory windows;
    platform::testing::FakeAssociations associations;
    platform::testing::FakeAutostart autostart;
    platform::testing::FixedLocaleInfo locale{u','};
    FakeProjectStore store;
    platform::Services services;
    std::unique_ptr<TSommaire> window;
    int introShown = 0;
    int welcomeShown = 0;

    explicit MainWindowFixture(bool withLanguage = true) {
        QStringList ini;
        for (int i = 0; i < 15; ++i) ini << "$";
        writeSettings(ini);
        if (withLanguage) {
            for (const char* lang : {"FRENCH", "ENGLISH"}) {
                QFile f(platform::testing::programDir() + "/lang/" + lang + ".asc");
                f.open(QIODevice::ReadOnly);
                root.writeFile(QStringLiteral("c/prog/lang/") + lang + ".asc", f.readAll());
            }
        }
        root.writeFile("c/prog/base/stale.tmp", "left by a crash");
        services.drives = root.drives;
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.clock = &clock;
        services.screen = &screen;
        services.cursor = &cursor;
        services.processes = &processes;
        services.shell = &shell;
        services.locks = &locks;
        services.windows = &windows;
        services.associations = &associations;
        services.autostart = &autostart;
        services.locale = &locale;
    }

    void writeSettings(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
        root.writeFile("c/prog/orvalis.ini", bytes);
    }
    QStringList settingsOnDisk() {
        return root.fs().readTextLines(platform::VPath("C:\\prog\\orvalis.ini"));
    }

    // Makes the window and runs its start-up; true when it may show.
    bool start(QStringList arguments = {}) {
        window = std::make_unique<TSommaire>(services, "C:\\prog", arguments);
        window->setProjectStore(&store);
        window->setStartupDialogs({[this](TSommaire&) { ++introShown; },
                                   [this](TSommaire&) { ++welcomeShown; }});
        return window->FormCreate();
    }
    // Shows the window and lets its activation run.
    void show() {
        window->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QString msg(int n) const { return window->state().GetLangText(n); }
};

}  // namespace workspace::testing
