#include "workspace/project_store.h"

#include "core/drive_scan.h"
#include "core/element_pack.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace/page_model.h"
#include "workspace/page_table.h"
#include "workspace/system_copies.h"
#include "workspace/work_folder.h"

namespace workspace {
namespace {

constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kFirstRecentLine = 6;
constexpr int kLastRecentLine = 10;
constexpr int kLastProjectLine = 11;

// The hourglass for the life of a scope.
class BusyCursor {
public:
    explicit BusyCursor(ProjectStoreHost& host) : host_(host) { host_.setBusy(true); }
    ~BusyCursor() { release(); }
    void release() {
        if (busy_) {
            busy_ = false;
            host_.setBusy(false);
        }
    }

private:
    ProjectStoreHost& host_;
    bool busy_ = true;
};

// The settings of a new project when the template cannot be read: what the
// shipped template holds in lines 0 to 15.
QStringList defaultProjectSettings() {
    QStringList lines(16, core::SettingsLines::kUnset);
    lines[1] = QStringLiteral("640");
    lines[2] = QStringLiteral("480");
    lines[3] = QStringLiteral("1");
    lines[4] = QStringLiteral("0");
    lines[10] = QStringLiteral("non");
    return lines;
}

// Settings line 1 or 2 as the presentation size; a text that is not a
// number raises ConversionError with the line named.
int sizeLine(const core::SettingsLines& settings, int line, const QString& file) {
    try {
        return platform::toInt(settings.line(line));
    } catch (const platform::ConversionError& e) {
        throw platform::ConversionError(
            QStringLiteral("Line %1 of \"%2\" (the presentation %3) must be a number: %4")
                .arg(line)
                .arg(file, line == 1 ? QStringLiteral("width") : QStringLiteral("height"),
                     e.message()));
    }
}

}  // namespace

// Paths ----------------------------------------------------------------------

ProjectPaths ProjectPaths::of(const QString& projectFile) {
    ProjectPaths p;
    p.file = projectFile;
    const platform::VPath path(projectFile);
    p.folder = path.parent().text();
    while (p.folder.endsWith(u'\\') || p.folder.endsWith(u'/')) {
        p.folder.chop(1);
    }
    const QString fileName = path.fileName();
    p.name = fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
    p.base = p.folder + u'\\' + p.name;
    return p;
}

bool IsWorkFolder(const WorkspaceState& state, const platform::VPath& file) {
    return file.parent().sameAs(state.workFolder());
}

SaveDialogChoice ChooseProjectSaveFile(
    const WorkspaceState& state, const std::function<std::optional<platform::VPath>()>& runDialog,
    const std::function<void(const QString&)>& showMessage) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto chosen = runDialog();
        if (!chosen) {
            return {};
        }
        if (!IsWorkFolder(state, *chosen)) {
            return {std::move(chosen)};
        }
        showMessage(state.GetLangText(464));
    }
    return {std::nullopt, true};
}

void MoveToTopOfRecentList(core::SettingsLines& settings, const QString& path) {
    int match = 0;
    for (int line = kLastRecentLine; line >= kFirstRecentLine; --line) {
        if (settings.line(line) == path) {
            match = line;
            break;
        }
    }
    if (match == kFirstRecentLine) {
        return;
    }
    if (match == 0) {
        // Every entry moves down, "$" included: skipping the unset ones
        // would leave an entry both where it was and one line below.
        for (int line = kLastRecentLine - 1; line >= kFirstRecentLine; --line) {
            settings.setLine(line + 1, settings.line(line));
        }
    } else {
        for (int line = match; line > kFirstRecentLine; --line) {
            settings.setLine(line, settings.line(line - 1));
        }
    }
    settings.setLine(kFirstRecentLine, path);
}

// The store ----------------------------------------------------------------

ProjectStore::ProjectStore(WorkspaceState& state, platform::FileSystem& fs, PageModel& page,
                           ProjectStoreHost& host, SystemCopies& copies)
    : state_(state), fs_(fs), page_(page), host_(host), copies_(copies) {}

platform::VPath ProjectStore::settingsPath() const {
    return state_.basePath(QStringLiteral("$inip.ini"));
}

QString ProjectStore::caption(const QString& project) const {
    return state_.GetLangText(150) + QStringLiteral("  ") + project;
}

void ProjectStore::closeProjectFiles() {
    state_.PagesFile.close();
    state_.ActFile.close();
    state_.JouFile.close();
    state_.KeywordFile.close();
}

void ProjectStore::saveGeneralSettings() {
    try {
        state_.GeneralSettings.save(fs_, state_.appPath(QStringLiteral("orvalis.ini")));
    } catch (const platform::Error& e) {
        host_.showError(QStringLiteral("The settings of Orvalis could not be saved.\n%1")
                            .arg(e.message()));
    }
}

void ProjectStore::AddRecentProject(const QString& path) {
    MoveToTopOfRecentList(state_.GeneralSettings, path);
    state_.GeneralSettings.setLine(kLastProjectLine, path);
    host_.recentProjectsChanged();
}

void ProjectStore::UpdateRecentAfterPrompt(bool flag) {
    if (!deferredRecentFlag_) {
        return;
    }
    deferredRecentFlag_ = false;
    MoveToTopOfRecentList(state_.GeneralSettings, deferredRecentPath_);
    host_.recentProjectsChanged();
    if (flag) {
        state_.GeneralSettings.setLine(kLastProjectLine, deferredRecentPath_);
    }
}

bool ProjectStore::ConfirmSaveBeforeOpen() {
    deferredRecentPath_.clear();
    const int answer =
        state_.Modified ? host_.askYesNoCancel(state_.GetLangText(92)) : kNo;
    if (answer == kNo) {
        return true;
    }
    if (answer != kYes) {
        return false;
    }
    // A save that did not happen stops the command: opening would empty
    // the work folder and lose the work.
    if (!state_.isUntitled()) {
        return SaveProject();
    }
    const SaveDialogChoice choice = ChooseProjectSaveFile(
        state_, [this] { return host_.runSaveDialog(); },
        [this](const QString& text) { host_.showMessage(text); });
    if (choice.workFolderTwice) {
        return false;
    }
    if (!choice.file) {
        return true;
    }
    const platform::VPath& chosen = *choice.file;
    deferredRecentFlag_ = true;
    if (!SaveProjectAs(chosen.text())) {
        deferredRecentFlag_ = false;
        return false;
    }
    deferredRecentPath_ = chosen.text();
    if (chosen.extensionUpper().isEmpty()) {
        deferredRecentPath_ += QStringLiteral(".OVJ");
    }
    return true;
}

// Opening --------------------------------------------------------------------

void ProjectStore::loadIntoWorkFolder(const ProjectPaths& project, core::SettingsLines& settings,
                                      int& width, int& height) {
    // Everything that can refuse the project is checked before the work
    // folder receives anything.
    if (!fs_.isFile(project.ovj())) {
        throw platform::FileError(
            QStringLiteral("The project file \"%1\" does not exist.").arg(project.file));
    }
    // A damaged page table would list garbage, hide the pages it lost or
    // let New Page write over their unpacked files.
    const QString damage = PageTableDamage(fs_.readAll(project.ovj()));
    if (!damage.isEmpty()) {
        throw platform::FileError(
            QStringLiteral("The project file \"%1\" is damaged: %2").arg(project.file, damage));
    }
    settings = core::SettingsLines::load(fs_, project.ini());
    width = sizeLine(settings, 1, project.ini().text());
    height = sizeLine(settings, 2, project.ini().text());
    const qint64 packSize = fs_.fileSize(project.ovp());
    if (packSize > 0 && packSize % core::TPackedElementRecord::kSize != 0) {
        throw platform::FileError(
            QStringLiteral("The element pack \"%1\" is damaged: its size, %2 bytes, is not a "
                           "whole number of %3-byte records.")
                .arg(project.ovp().text())
                .arg(packSize)
                .arg(core::TPackedElementRecord::kSize));
    }

    fs_.copyFile(project.ovj(), state_.pagesPath(), true);
    settings.setLine(0, project.base + QStringLiteral(".ovp"));
    settings.save(fs_, settingsPath());
    fs_.clearReadOnly(settingsPath());

    const core::PackEnvironment env{fs_, state_.MemoLang,
                              [this](const QString& text) { host_.showMessage(text); }};
    if (!core::UnpackPresentation(env, project.ovp(), state_.workFolder())) {
        host_.showMessage(state_.GetLangText(16));
    }
}

void ProjectStore::OpenProject(const QString& path) {
    BusyCursor busy(host_);
    closeProjectFiles();
    EmptyWorkFolder(fs_, state_.workFolder());

    const ProjectPaths project = ProjectPaths::of(path);
    core::SettingsLines settings;
    int width = 0;
    int height = 0;
    try {
        loadIntoWorkFolder(project, settings, width, height);
    } catch (const platform::Error& e) {
        becomeUntitled(false);
        busy.release();
        host_.showError(QStringLiteral("The project \"%1\" could not be opened.\n%2\n"
                                       "Orvalis goes on with a new, empty project.")
                            .arg(path, e.message()));
        return;
    }

    state_.ProjectFileName = path;
    state_.ProjectFolder = project.folder;
    state_.PresentationBase = project.base;
    state_.ProjectSettings = settings;
    state_.ProjectWidth = width;
    state_.ProjectHeight = height;
    host_.setCaption(caption(path));

    const auto pages = state_.pagesPath();
    fs_.clearReadOnly(pages);
    state_.PagesFile.open(fs_, pages);
    state_.PageIndex = 0;
    state_.ActIndex = 0;
    page_.ClearGrid();
    if (state_.PagesFile.size() == 0) {
        state_.CurrentPage = 0;
        page_.clearPageCombo();
    } else {
        page_.FillPageCombo(-100);
        if (state_.CurrentPage != 0) {
            page_.LoadPage(state_.CurrentPage);
        }
    }

    state_.Modified = 0;
    AddRecentProject(path);
    page_.setUndoEnabled(false);
    host_.showGridMode();
    state_.GeneralSettings.setLine(kLastProjectLine, state_.ProjectFileName);
    saveGeneralSettings();
    fs_.setCurrentFolder(platform::VPath(state_.ProjectFolder));
}

// New and untitled -------------------------------------------------------------

core::SettingsLines ProjectStore::newProjectSettings(bool writeTemplateBack, QString& problem) {
    const auto templatePath = state_.appPath(QStringLiteral("$ini.ini"));
    core::SettingsLines settings;
    try {
        settings = core::SettingsLines::load(fs_, templatePath);
        settings.setLine(1, QStringLiteral("640"));
        settings.setLine(2, QStringLiteral("480"));
        if (writeTemplateBack) {
            try {
                settings.save(fs_, templatePath);
            } catch (const platform::Error&) {
                // A template that cannot be written (a read-only program
                // folder) still gives its lines.
            }
        }
    } catch (const platform::Error& e) {
        problem = QStringLiteral("The settings template \"%1\" cannot be read; the new project "
                                 "starts from the usual settings.\n%2")
                      .arg(templatePath.text(), e.message());
        settings = core::SettingsLines(defaultProjectSettings());
    }
    settings.setLine(0, state_.GetLangText(91));
    settings.setLine(1, QStringLiteral("640"));
    settings.setLine(2, QStringLiteral("480"));
    settings.setLine(3, QStringLiteral("1"));
    return settings;
}

void ProjectStore::becomeUntitled(bool newProject) {
    closeProjectFiles();
    EmptyWorkFolder(fs_, state_.workFolder());
    state_.ProjectFileName = state_.GetLangText(91);
    state_.PresentationBase = state_.AppDir + QStringLiteral("\\base");
    state_.ProjectFolder = state_.AppDir;
    host_.setCaption(caption(state_.ProjectFileName));

    QString problem;
    state_.ProjectSettings = newProjectSettings(newProject, problem);
    try {
        state_.ProjectSettings.save(fs_, settingsPath());
    } catch (const platform::Error& e) {
        problem += (problem.isEmpty() ? QString() : QStringLiteral("\n")) +
                   QStringLiteral("The project settings could not be written.\n") + e.message();
    }
    state_.ProjectWidth = 640;
    state_.ProjectHeight = 480;

    state_.PagesFile.open(fs_, state_.pagesPath());
    state_.CurrentPage = 0;
    state_.PageIndex = 1;
    state_.ActIndex = 0;
    page_.ClearGrid();
    page_.clearPageCombo();
    state_.Modified = 0;
    page_.setUndoEnabled(false);
    host_.showGridMode();
    fs_.setCurrentFolder(platform::VPath(state_.AppDir));
    if (newProject && !problem.isEmpty()) {
        host_.showError(problem);
    }
}

void ProjectStore::NewProject() {
    BusyCursor busy(host_);
    becomeUntitled(true);
    busy.release();
    host_.showProjectProperties();
    host_.runNewPage();
    host_.disablePaste();
}

// Saving -----------------------------------------------------------------------

void ProjectStore::reopenAfterSaving() {
    const auto pages = state_.pagesPath();
    state_.PagesFile.close();
    if (fs_.isFile(pages)) {
        state_.PagesFile.open(fs_, pages);
        if (state_.PagesFile.size() == 0) {
            state_.CurrentPage = 0;
        } else {
            page_.FillPageCombo(state_.CurrentPage);
        }
    } else {
        state_.PagesFile.open(fs_, pages);
        state_.CurrentPage = 0;
        state_.PageIndex = 1;
    }
    state_.ActIndex = 0;
    page_.ClearGrid();
    if (state_.PagesFile.size() > 0 && state_.CurrentPage != 0) {
        page_.LoadPage(state_.CurrentPage);
    }
}

bool ProjectStore::saveTo(const ProjectPaths& target) {
    closeProjectFiles();
    const auto workKeywords = state_.workFolder().child(QStringLiteral("MOTS.PMG"));
    core::SettingsLines settings;
    core::BuiltPack pack;
    int width = 0;
    int height = 0;
    QString failure;
    try {
        // Everything is read and built before the first byte is written.
        QByteArray pages = fs_.readAll(state_.pagesPath());
        if (pages.isEmpty()) {
            // No page was ever made: the project file still holds record 0,
            // without which it would not open again.
            pages = QByteArray(core::TPageRecord::kSize, '\0');
        }
        if (fs_.isFile(settingsPath())) {
            settings = core::SettingsLines::load(fs_, settingsPath());
        } else {
            // Pages made straight after start-up, before any new project:
            // the work folder has no settings yet, the template gives them.
            QString ignored;
            settings = newProjectSettings(false, ignored);
        }
        settings.setLine(0, target.base + QStringLiteral(".OVP"));
        width = sizeLine(settings, 1, settingsPath().text());
        height = sizeLine(settings, 2, settingsPath().text());
        pack = core::BuildPack(fs_, pages, state_.workFolder());

        std::vector<platform::ReplacedFile> files;
        std::vector<platform::VPath> obsolete;
        files.push_back({target.ini(), platform::joinLinesCrlf(settings.lines())});
        files.push_back({target.ovp(), pack.bytes});
        if (!pack.pageTableEmpty) {
            if (fs_.isFile(workKeywords)) {
                files.push_back({target.pmg(), fs_.readAll(workKeywords)});
            } else if (fs_.isFile(target.pmg())) {
                // The keywords of a project saved there before are not ours.
                obsolete.push_back(target.pmg());
            }
        }
        files.push_back({target.ovj(), pages});
        fs_.replaceFilesTogether(files, obsolete);
    } catch (const platform::Error& e) {
        failure = e.message();
    }

    if (!failure.isEmpty()) {
        reopenAfterSaving();
        host_.showError(QStringLiteral("The project could not be saved as \"%1\".\n%2\n"
                                       "The project files on disk are as they were before, and "
                                       "your changes are kept: free some space or choose "
                                       "another folder, then save again.")
                            .arg(target.file, failure));
        return false;
    }

    state_.ProjectSettings = settings;
    state_.ProjectWidth = width;
    state_.ProjectHeight = height;
    try {
        settings.save(fs_, settingsPath());
    } catch (const platform::Error& e) {
        // The project itself is saved; its next save writes line 0 again.
        host_.showError(
            QStringLiteral("The project is saved, but the work copy of its settings could not "
                           "be updated.\n%1")
                .arg(e.message()));
    }
    if (pack.pageTableEmpty) {
        host_.showMessage(state_.GetLangText(9));
        state_.CurrentPage = 0;
        host_.showMessage(state_.GetLangText(17));
    }
    reopenAfterSaving();
    return true;
}

bool ProjectStore::SaveProject() {
    if (state_.isUntitled()) {
        return false;
    }
    BusyCursor busy(host_);
    if (!saveTo(ProjectPaths::of(state_.ProjectFileName))) {
        return false;
    }
    state_.Modified = 0;
    page_.setUndoEnabled(false);
    state_.GeneralSettings.setLine(kLastProjectLine, state_.ProjectFileName);
    saveGeneralSettings();
    return true;
}

bool ProjectStore::SaveProjectAs(const QString& pathIn) {
    if (core::IsOnCdromDrive(fs_.drives(), pathIn)) {
        host_.showMessage(state_.GetLangText(448));
        return false;
    }
    QString path = pathIn;
    if (platform::VPath(path).extensionUpper().isEmpty()) {
        path += QStringLiteral(".OVJ");
    }
    if (fs_.exists(platform::VPath(path)) &&
        host_.askYesNoCancel(state_.GetLangText(90)) != kYes) {
        return false;
    }

    BusyCursor busy(host_);
    const ProjectPaths project = ProjectPaths::of(path);
    if (!saveTo(project)) {
        return false;
    }
    state_.ProjectFileName = path;
    state_.ProjectFolder = project.folder;
    state_.PresentationBase = project.base;
    host_.setCaption(caption(path));
    state_.Modified = 0;
    if (!deferredRecentFlag_) {
        AddRecentProject(state_.ProjectFileName);
    }
    page_.setUndoEnabled(false);
    state_.GeneralSettings.setLine(kLastProjectLine, state_.ProjectFileName);
    saveGeneralSettings();
    busy.release();
    // The project is saved whatever becomes of its copies; one that cannot
    // be made is told instead of its success.
    try {
        installSystemCopies(project.name);
    } catch (const platform::Error&) {
        host_.showMessage(state_.GetLangText(64));
    }
    return true;
}

void ProjectStore::installSystemCopies(const QString& name) {
    const auto& settings = state_.ProjectSettings;
    // Told only for a copy that is there now and was not before.
    if (settings.isSet(13)) {
        const bool existed = copies_.screenSaverCopyExists(name);
        copies_.makeScreenSaverCopies(name);
        if (!existed && copies_.screenSaverCopyExists(name)) {
            host_.showMessage(state_.GetLangText(466));
        }
    }
    if (settings.isSet(14) || settings.isSet(15)) {
        const bool existed = copies_.startupCopyExists(name);
        copies_.makeStartupCopies(name);
        if (!existed && copies_.startupCopyExists(name)) {
            copies_.writeStartupValue(name);
            host_.showMessage(state_.GetLangText(468));
        }
    }
}

}  // namespace workspace
