#include "workspace/editor_session.h"

#include "core/drive_scan.h"
#include "core/lang_table.h"
#include "core/settings_lines.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "workspace/page_model.h"
#include "workspace/state.h"
#include "workspace/work_folder.h"

namespace workspace {

QString QtLanguageCode(const QString& language) {
    if (language == QStringLiteral("FRENCH")) {
        return QStringLiteral("fr");
    }
    if (language == QStringLiteral("ENGLISH")) {
        return QStringLiteral("en");
    }
    return {};
}

EditorSession::EditorSession(WorkspaceState& state, const platform::FileSystem& fs,
                             PageModel& page)
    : state_(state), fs_(fs), page_(page) {}

EditorStartup EditorSession::start(int screenWidth) {
    auto& s = state_;
    EditorStartup startup;
    try {
        fs_.makePath(s.workFolder());
    } catch (const platform::Error&) {
        // Reported by the first write that needs it.
    }
    if (!loadSettings(startup)) {
        return startup;
    }
    s.Drives = core::ScanDrives(fs_.drives(), s.AppDir);
    s.ScreenWidth = screenWidth;
    s.ScreenHeight = s.ScreenWidth * 480 / 640;
    s.Modified = 0;
    s.ProjectWidth = s.ScreenWidth;
    s.ProjectHeight = s.ScreenHeight;
    chooseLanguage(startup);
    setInitialValues();
    // The work folder starts empty: what a crash left there is not a
    // project.
    EmptyWorkFolder(fs_, s.workFolder());
    fs_.deleteFile(s.basePath(QStringLiteral("pages.tae")));
    openPageTable();
    s.ActIndex = 0;
    if (s.Arguments.isEmpty() && s.HasPages == 1) {
        page_.LoadPage(s.CurrentPage);
    }
    return startup;
}

bool EditorSession::loadSettings(EditorStartup& startup) {
    const auto ini = state_.appPath(QStringLiteral("orvalis.ini"));
    try {
        state_.GeneralSettings = core::SettingsLines::load(fs_, ini);
    } catch (const platform::Error& e) {
        startup.settingsError =
            QStringLiteral("The settings file \"%1\" cannot be read, so Orvalis cannot start.\n%2")
                .arg(ini.text(), e.message());
        return false;
    }
    return true;
}

void EditorSession::chooseLanguage(EditorStartup& startup) {
    auto& s = state_;
    s.Language = core::ToolLanguage(s.GeneralSettings);
    s.GeneralSettings.setLine(14, s.Language);
    const auto langFile = core::LanguageTablePath(platform::VPath(s.AppDir), s.Language);
    if (fs_.isFile(langFile)) {
        try {
            s.MemoLang = core::LangTable::load(fs_, langFile);
        } catch (const platform::Error&) {
            s.MemoLang = {};
        }
    }
    startup.languageTableMissing = s.MemoLang.isEmpty();
    translations_.install(QtLanguageCode(s.Language));
}

void EditorSession::setInitialValues() {
    auto& s = state_;
    s.CellText = QStringLiteral("0");
    s.CellHasElement = 0;
    s.ProjectFileName = s.GetLangText(91);
    s.PresentationBase = s.AppDir + QStringLiteral("\\base");
    s.ProjectFolder = s.AppDir;
    s.CurrentPage = 1;
    s.PreviewPage = 1;
    s.PreviewStarted = 0;
    s.EditPageMode = 0;
    s.CurrentRow = 1;
    s.CurrentCol = 1;
    s.HasPages = 0;
    s.PageIndex = 0;
    s.DialogColour1 = 0;
    s.DialogColour2 = 255;
    s.DialogColour3 = 0;
    page_.AllocRowPositions();
}

void EditorSession::openPageTable() {
    auto& s = state_;
    const auto pages = s.pagesPath();
    fs_.clearReadOnly(pages);
    if (fs_.isFile(pages)) {
        s.PagesFile.open(fs_, pages);
        if (s.PagesFile.size() == 0) {
            s.CurrentPage = 0;
        } else {
            s.PageRecord = s.PagesFile.read(0);
            page_.FillPageCombo(-100);
            s.HasPages = 1;
        }
    } else {
        s.CurrentPage = 0;
        s.PagesFile.open(fs_, pages);
        s.PageIndex = 1;
    }
}

std::optional<QString> EditorSession::saveSettings() {
    auto& s = state_;
    if (!s.isUntitled()) {
        s.GeneralSettings.setLine(11, s.ProjectFileName);
    }
    try {
        s.GeneralSettings.save(fs_, s.appPath(QStringLiteral("orvalis.ini")));
    } catch (const platform::Error& e) {
        return QStringLiteral("The settings could not be saved.\n%1").arg(e.message());
    }
    return std::nullopt;
}

void EditorSession::cleanUp() {
    auto& s = state_;
    s.PagesFile.close();
    s.ActFile.close();
    s.JouFile.close();
    s.KeywordFile.close();
    try {
        EmptyWorkFolder(fs_, s.workFolder());
        fs_.deleteFile(s.basePath(QStringLiteral("pages.tae")));
        fs_.deleteFile(s.basePath(QStringLiteral("mots.pmg")));
        fs_.deleteFile(s.appPath(QStringLiteral("copy.cop")));
        fs_.deleteFile(s.basePath(QStringLiteral("def.cop")));
    } catch (...) {
        // What cannot be deleted stays; the next start empties the work
        // folder again.
    }
    page_.FreeRowPositions();
}

}  // namespace workspace
