#pragma once

#include "../workspace/fake_context.h"
#include "core/drive_scan.h"
#include "core/typed_file.h"
#include "platform/fs.h"
#include "platform/services.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/fake_shell.h"
#include "platform/testing/fixed_locale.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"
#include "support/media_samples.h"
#include "workspace/page_model.h"
#include "workspace/state.h"

#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QTest>
#include <memory>

namespace elements::testing {

// The authoring tool's program folder C:\prog with the shipped English
// table (line 158, the library program, renamed to the stub of the
// tests), a fixed drive D: for the media, and page 1 of a 640 x 480
// project open in the work folder; every desktop service faked.
struct DialogFixture {
    platform::testing::TempRoot root;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::FakeProcesses processes;
    platform::testing::FakeShell shell;
    platform::testing::FakeCursorControl cursor;
    platform::testing::FixedLocaleInfo locale{u','};
    platform::Services services;
    workspace::WorkspaceState state;
    std::unique_ptr<workspace::PageModel> page;
    std::unique_ptr<workspace::testing::FakeWorkspaceContext> ctx;

    static constexpr auto kBrowser = "stubbrowser";

    DialogFixture() {
        root.addDrive(u'D', platform::DriveKind::Fixed);
        root.writeFile("c/prog/base/PAGES.TAE", QByteArray(208, '\0'));
        services.drives = root.drives;
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.processes = &processes;
        services.shell = &shell;
        services.cursor = &cursor;
        services.locale = &locale;
        state.AppDir = QStringLiteral("C:\\prog");
        state.ProjectWidth = 640;
        state.ProjectHeight = 480;
        state.Language = QStringLiteral("ENGLISH");
        state.MemoLang = englishTable();
        state.Drives = core::ScanDrives(*root.drives, state.AppDir);
        QStringList settings;
        for (int i = 0; i < 15; ++i)
            settings << QStringLiteral("$");
        state.GeneralSettings = core::SettingsLines(settings);
        page = std::make_unique<workspace::PageModel>(state, root.fs());
        page->AllocRowPositions();
        ctx = std::make_unique<workspace::testing::FakeWorkspaceContext>(state, services, *page);
        writeAct({});
    }

    static core::LangTable englishTable() {
        QFile f(platform::testing::programDir() + QStringLiteral("/lang/ENGLISH.asc"));
        f.open(QIODevice::ReadOnly);
        QStringList lines = platform::cp1252::decode(f.readAll()).split(QStringLiteral("\r\n"));
        lines[158] = QStringLiteral("158,") + QLatin1String(kBrowser);
        return core::LangTable(lines);
    }
    QString msg(int n) const { return state.GetLangText(n); }

    platform::VPath act() const { return platform::VPath(QStringLiteral("C:\\prog\\base\\1.ACT")); }
    // Page 1's element file holds these records after record 0, and is the
    // open page.
    void writeAct(const std::vector<core::TElementRecord>& records) {
        state.ActFile.close();
        core::writeRecordFile(root.fs(), act(), records);
        state.CurrentPage = 1;
        page->ClearGrid();
        page->LoadPage(1);
        page->WritePageJournal(1);
    }
    std::vector<core::TElementRecord> records() {
        auto all = core::readRecordFile<core::TElementRecord>(root.fs(), act());
        if (!all.empty())
            all.erase(all.begin());
        return all;
    }
    // A BMP of w x h at a path of the temporary root ("d/A.BMP").
    void picture(const QString& relative, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        root.writeFile(relative, mediatest::EncodeWithQt(image, "BMP"));
    }
    // A BMP of w x h in one colour on drive D: ("R.BMP").
    void frame(const QString& name, int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        root.writeFile("drive-d/" + name, mediatest::EncodeWithQt(image, "BMP"));
    }
    // Shows the dialog as the tool does: its activation runs on show.
    static void open(QDialog& d) {
        d.show();
        QCoreApplication::processEvents();
    }
    // Every window was answered, and as the script expected.
    void noFailures() {
        QVERIFY2(prompter.failures().isEmpty(),
                 qPrintable(prompter.failures().join(QStringLiteral("; "))));
        QVERIFY(prompter.allAnswered());
    }
    // The texts of the OK boxes shown.
    QStringList boxes() {
        QStringList out;
        for (const QString& s : prompter.shown())
            if (s.startsWith(QStringLiteral("MessOk: ")))
                out << s.mid(8);
        return out;
    }
    // The cell to edit.
    void cell(int row, int col, bool hasElement) {
        state.CurrentRow = row;
        state.CurrentCol = col;
        state.CellHasElement = hasElement ? 1 : 0;
    }
};

}  // namespace elements::testing
