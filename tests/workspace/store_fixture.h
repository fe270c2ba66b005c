#pragma once

#include "core/typed_file.h"
#include "page_fixture.h"
#include "workspace/project_store.h"
#include "workspace/system_copies.h"

#include <QSet>
#include <map>
#include <deque>
#include <ostream>
#include <functional>
#include <optional>

// Readable QStrings in test failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace workspace::testing {

// The page fixture's language table with the store's messages.
inline core::LangTable storeLang() {
    QStringList lines = fixtureLang().lines();
    while (lines.size() <= 472) lines << QString::number(lines.size()) + u',';
    auto set = [&](int n, const char* text) { lines[n] = QString::number(n) + u',' + text; };
    set(9, "The project holds no page.");
    set(16, "The elements could not be loaded.");
    set(17, "The elements could not be saved.");
    set(60, "Open a page first.");
    set(77, "This project no longer exists.");
    set(90, "Replace the file?");
    set(92, "Save before going on?");
    set(93, "Save the changes?");
    set(150, "Orvalis");
    set(448, "Not on a CD-ROM.");
    set(464, "Not in the work folder.");
    set(466, "Screen saver made.");
    set(468, "Start-up copy made.");
    return core::LangTable(lines);
}

// A window that records what the store asked of it and answers from a
// script; a question without a scripted answer is a failure, answered
// Cancel.
struct FakeStoreHost : ProjectStoreHost {
    QStringList log;
    QStringList failures;
    std::deque<int> answers;
    std::deque<std::optional<platform::VPath>> saveAnswers;
    std::function<void()> onNewPage;
    QString caption;
    int busyDepth = 0;

    void showMessage(const QString& text) override { log << "message: " + text; }
    int askYesNoCancel(const QString& text) override {
        log << "ask: " + text;
        if (answers.empty()) {
            failures << "unexpected question: " + text;
            return 2;
        }
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void showError(const QString& text) override { log << "error: " + text; }
    std::optional<platform::VPath> runSaveDialog() override {
        log << "save dialog";
        if (saveAnswers.empty()) {
            failures << "unexpected save dialog";
            return std::nullopt;
        }
        auto a = saveAnswers.front();
        saveAnswers.pop_front();
        return a;
    }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void setCaption(const QString& text) override { caption = text; }
    void recentProjectsChanged() override {}
    void showGridMode() override {}
    void disablePaste() override { log << "paste off"; }
    void showProjectProperties() override { log << "properties"; }
    void runNewPage() override {
        log << "new page";
        if (onNewPage) onNewPage();
    }

    QStringList errors() const { return log.filter(QStringLiteral("error: ")); }
    QStringList messages() const { return log.filter(QStringLiteral("message: ")); }
};

// System copies that exist once made.
struct FakeSystemCopies : SystemCopies {
    QSet<QString> screenSavers, startups, startupValues;
    bool screenSaverCopyExists(const QString& n) const override { return screenSavers.contains(n); }
    void makeScreenSaverCopies(const QString& n) override { screenSavers.insert(n); }
    bool startupCopyExists(const QString& n) const override { return startups.contains(n); }
    void makeStartupCopies(const QString& n) override { startups.insert(n); }
    void writeStartupValue(const QString& n) override { startupValues.insert(n); }
    void removeScreenSaverCopy(const QString& n) override { screenSavers.remove(n); }
    void removeStartupCopy(const QString& n) override { startups.remove(n); }
    void removeResources(const QString&) override {}
    bool settingsCopyExists(const QString&) const override { return false; }
    void removeSettingsCopy(const QString&) override {}
    void removeStartupValue(const QString& n) override { startupValues.remove(n); }
};

// The program folder C:\prog with its settings and project template, a CD-ROM
// drive D:, the page model and the store over them, in the state start-up
// leaves: untitled, an empty page table open.
struct StoreFixture {
    platform::testing::TempRoot root;
    WorkspaceState state;
    std::unique_ptr<PageModel> page;
    FakeStoreHost host;
    FakeSystemCopies copies;
    std::unique_ptr<ProjectStore> store;

    StoreFixture() {
        root.addDrive(u'D', platform::DriveKind::Cdrom);
        root.writeFile("c/prog/base/.keep", "");
        root.fs().deleteFile(platform::VPath("C:\\prog\\base\\.keep"));
        root.writeFile("c/prog/$ini.ini", "$\r\n123\r\n456\r\n1\r\n0\r\n$\r\n$\r\n$\r\n$\r\n$\r\nnon\r\n"
                                          "$\r\n$\r\n$\r\n$\r\n$\r\n");
        state.AppDir = QStringLiteral("C:\\prog");
        state.MemoLang = storeLang();
        state.GeneralSettings = core::SettingsLines(QStringList(15, QStringLiteral("$")));
        state.ProjectFileName = msg(91);
        state.PresentationBase = QStringLiteral("C:\\prog\\base");
        state.ProjectFolder = QStringLiteral("C:\\prog");
        state.CurrentPage = 0;
        page = std::make_unique<PageModel>(state, root.fs());
        page->AllocRowPositions();
        state.PagesFile.open(root.fs(), base("PAGES.TAE"));
        store = std::make_unique<ProjectStore>(state, root.fs(), *page, host, copies);
    }

    QString msg(int n) const { return state.GetLangText(n); }
    static platform::VPath base(const QString& name) {
        return platform::VPath(QStringLiteral("C:\\prog\\base\\") + name);
    }

    // A new untitled project with one page, as New Project and New Page
    // leave it.
    void newProject() {
        host.onNewPage = [this] { addPage(1, QStringLiteral("Welcome")); };
        store->NewProject();
        host.onNewPage = {};
    }
    // Appends a page to the page table and makes it current with these
    // elements in its element file and journal.
    void addPage(int number, const QString& title, const std::vector<core::TElementRecord>& elements = {}) {
        state.PagesFile.append(core::TPageRecord{number, title});
        state.CurrentPage = number;
        core::writeRecordFile(root.fs(), page->actPath(number), elements);
        page->ClearGrid();
        page->LoadPage(number);
        page->WritePageJournal(number);
        state.Modified = 1;
    }
    // Adds an element to the current page as an element dialog does.
    void addElement(const core::TElementRecord& e) {
        state.ActFile.append(e);
        page->WritePageJournal(state.CurrentPage);
        state.Modified = 1;
    }
    void writeKeywords(const std::vector<core::TKeywordRecord>& keywords) {
        core::writeRecordFile(root.fs(), base("MOTS.PMG"), keywords);
    }

    // The bytes of the files of a folder (relative to the root), by name.
    std::map<QString, QByteArray> filesOf(const QString& folder) {
        std::map<QString, QByteArray> out;
        QString virtualFolder = QStringLiteral("C:\\") + folder;
        virtualFolder.replace(u'/', u'\\');
        for (const QString& name : root.fs().listFiles(platform::VPath(virtualFolder))) {
            out[name] = root.readFile(QStringLiteral("c/") + folder + u'/' + name);
        }
        return out;
    }
};

}  // namespace workspace::testing
