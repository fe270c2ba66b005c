#pragma once

#include "core/drive_scan.h"
#include "core/lang_table.h"
#include "core/records.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "platform/printing.h"
#include "platform/vpath.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>

namespace workspace {

// The current rectangle of every layer, indexed by kind 2..63 (entries 0 and
// 1 exist but are never used). Entry 3, the page background, is the whole
// presentation area after any recomputation.
struct RowPositionTable {
    static constexpr int kFirst = 2;
    static constexpr int kLast = 63;
    std::array<int, kLast + 1> RowLeft{};
    std::array<int, kLast + 1> RowTop{};
    std::array<int, kLast + 1> RowWidth{};
    std::array<int, kLast + 1> RowHeight{};
    std::array<int, kLast + 1> RowShownRecord{};
    std::array<int, kLast + 1> RowAutoDisappear{};
    bool allocated = false;

    static bool inRange(int kind) { return kind >= kFirst && kind <= kLast; }
    void clear() {
        RowLeft.fill(0);
        RowTop.fill(0);
        RowWidth.fill(0);
        RowHeight.fill(0);
        RowShownRecord.fill(0);
    }
    void set(int kind, int left, int top, int width, int height) {
        if (!inRange(kind)) {
            return;
        }
        RowLeft[kind] = left;
        RowTop[kind] = top;
        RowWidth[kind] = width;
        RowHeight[kind] = height;
    }
};

// The page state of the authoring tool: what its main window owns and every
// element dialog and the export read and write. One value per running tool,
// passed by reference, never global. The names are those the rest of the
// system uses for these values.
struct WorkspaceState {
    // Program folder, without a trailing backslash ("C:\opt\orvalis").
    QString AppDir;
    core::DriveState Drives;  // MediaDrive, CdDrive, KnownDrives

    int ScreenWidth = 640;
    int ScreenHeight = 480;
    int ProjectWidth = 640;
    int ProjectHeight = 480;
    // The project size changed while no page was current: the page
    // backgrounds are resized at the next OK of the project properties.
    bool SizeChanged = false;

    int Modified = 0;
    QString Language;
    QString CellText = QStringLiteral("0");
    int CellHasElement = 0;
    QString ProjectFileName;      // message 91 while untitled
    QString PresentationBase;     // <AppDir>\base
    QString ProjectFolder;        // AppDir until a project is opened or saved
    int CurrentPage = 1;
    int PreviewPage = 1;
    int PreviewStarted = 0;
    int EditPageMode = 0;
    int CurrentRow = 1;
    int CurrentCol = 1;
    int HasPages = 0;
    int PageIndex = 0;
    RowPositionTable Rows;

    QFont SharedFont;
    int DialogColour1 = 0;
    int DialogColour2 = 255;
    int DialogColour3 = 0;
    bool IntroShown = false;
    bool SkipWelcome = false;
    // Set when the author chose to quit at start-up (the welcome dialog's
    // "Quit" or its close box): the tool ends with code 0 at once, without
    // its close question or save prompt.
    bool QuitRequested = false;
    // What the main window's print dialog PrintDialog1 last accepted: the
    // printer and the copy count of the printouts.
    platform::PrintSetup PrintDialog1;

    // The general settings (orvalis.ini), the project settings ($inip.ini)
    // and the language table, held while the tool runs.
    core::SettingsLines GeneralSettings;
    core::SettingsLines ProjectSettings;
    core::LangTable MemoLang;

    // The open files of the current project and page, each with its record
    // buffer and current index.
    core::TypedFile<core::TPageRecord> PagesFile;
    core::TPageRecord PageRecord;
    core::TypedFile<core::TElementRecord> ActFile;
    core::TElementRecord ActRecord;
    int ActIndex = 0;
    core::TypedFile<core::TElementRecord> JouFile;
    core::TElementRecord JouRecord;
    int JouIndex = 0;
    core::TypedFile<core::TKeywordRecord> KeywordFile;
    core::TKeywordRecord KeywordRecord;
    int KeywordIndex = 0;

    // Visual positioning hand-over.
    int PosiRecordIndex = -1;
    bool PosiPreview = false;
    bool PosiChanged = false;
    // The page picked in the page chooser, 0 for Cancel.
    int ChosenPage = 0;
    // The last modal result of an element dialog or the positioning editor.
    int LastModalResult = 0;

    // The command-line arguments after the program name.
    QStringList Arguments;

    QString GetLangText(int n) const { return MemoLang.text(n); }

    // <AppDir>\<relative>, the way the system spells its own files.
    platform::VPath appPath(const QString& relative) const {
        return platform::VPath(AppDir).child(relative);
    }
    // The work folder <AppDir>\base, where the open project is edited.
    platform::VPath workFolder() const {
        return platform::VPath(AppDir).child(QStringLiteral("base"));
    }
    // <AppDir>\base\<name>.
    platform::VPath basePath(const QString& name) const { return workFolder().child(name); }
    // The work folder's page table, <AppDir>\BASE\PAGES.TAE.
    platform::VPath pagesPath() const {
        return platform::VPath(AppDir).child(QStringLiteral("BASE\\PAGES.TAE"));
    }
    // True while the project is untitled.
    bool isUntitled() const { return ProjectFileName == GetLangText(91); }
};

}  // namespace workspace
