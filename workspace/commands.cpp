#include "workspace/commands.h"

#include "core/kinds.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "platform/command_line.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "widgets/message_boxes.h"
#include "workspace/context.h"
#include "workspace/grid_commands.h"
#include "workspace/main_window.h"
#include "workspace/page_grid.h"

#include <QAction>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace workspace {

// The commands ---------------------------------------------------------------

MainCommands::MainCommands(TSommaire& window) : QObject(nullptr), window_(window) {
    ListView1 = new QListWidget(window_.StringGrid1->parentWidget());
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setVisible(false);
    window_.StringGrid1->installEventFilter(this);
    window_.NotreSiteWeb1->setVisible(false);
    connect(&window_.gridCommands().editor(), &GridEditor::pageReloaded, this, [this] {
        if (storyboard_) {
            window_.StringGrid1->setFocus();
            ShowStoryboard();
        }
    });
    connectCommands();
}

MainCommands::~MainCommands() = default;

void MainCommands::connectCommands() {
    auto& w = window_;
    for (QPushButton* b : {w.BAjout, w.BVisuel, w.BCopier, w.BJouer, w.BPosition, w.BNewPage,
                           w.BSuppr, w.BOpen, w.BNew, w.BListe, w.BGrille}) {
        connect(b, &QPushButton::clicked, this, [this, b] { PageClick(b->objectName()); });
    }
    auto onItem = [this](QAction* action, auto&& handler) {
        connect(action, &QAction::triggered, this, std::forward<decltype(handler)>(handler));
    };
    onItem(w.Nouveau1, [this] { window_.Nouveau1Click(); });
    onItem(w.Ouvrir1, [this] { PageClick(QStringLiteral("BOpen")); });
    onItem(w.Param1, [this] { Param1Click(); });
    onItem(w.Paramtreduprojet1, [this] { Paramtreduprojet1Click(); });
    onItem(w.Imprimer1, [this] { Imprimer1Click(); });
    onItem(w.Crerexecutable1, [this] { Crerexecutable1Click(); });
    onItem(w.FichiersduProjet1, [this] { FichiersduProjet1Click(); });
    onItem(w.ListedesMotsClefs2, [this] { ListedesMotsClefs2Click(); });
    onItem(w.NouvellePage1, [this] { PageClick(QStringLiteral("BNewPage")); });
    onItem(w.ModifierPage1, [this] { ModifierPage1Click(); });
    onItem(w.Positionnement2, [this] { PageClick(QStringLiteral("BPosition")); });
    onItem(w.Dessiner1, [this] { RunExternalProgram(ExternalProgram::Draw); });
    onItem(w.Scanner1, [this] { RunExternalProgram(ExternalProgram::Scan); });
    onItem(w.EnregistrerSon1, [this] { RunExternalProgram(ExternalProgram::RecordSound); });
    onItem(w.Vido1, [this] { RunExternalProgram(ExternalProgram::ViewVideo); });
    onItem(w.Son1, [this] { RunExternalProgram(ExternalProgram::EditVideo); });
    onItem(w.Editeurdetexte1, [this] { RunExternalProgram(ExternalProgram::EditText); });
    onItem(w.Grille1, [this] { PageClick(QStringLiteral("BGrille")); });
    onItem(w.Storyboard1, [this] { PageClick(QStringLiteral("BListe")); });
    onItem(w.Excuter1, [this] { Excuter1Click(); });
    onItem(w.Tutorial1, [this] { Tutorial1Click(); });
    onItem(w.Aproposde1, [this] { Aproposde1Click(); });
    onItem(w.NotreSiteWeb1, [this] { NotreSiteWeb1Click(); });
    connect(w.Btutor, &QPushButton::clicked, this, &MainCommands::Tutorial1Click);
    connect(w.StringGrid1, &PageGridView::openMediaRequested, this,
            &MainCommands::OuvrirMedia1Click);
}

bool MainCommands::FindMediaFile(const QString& driveLessPath) {
    return finder_ && finder_(driveLessPath);
}

void MainCommands::setWebSiteAddress(const QUrl& address) {
    webSite_ = address;
    window_.NotreSiteWeb1->setVisible(webSite_.isValid() && !webSite_.isEmpty());
}

// A program that did not start at all (missing, not executable) is told;
// what it does once started is its own affair.
void MainCommands::tellIfNotStarted(const platform::StartedProcess& started,
                                    const QString& program) {
    if (!started.started) {
        widgets::ShowMessageOk(*window_.services().prompter,
                      window_.state().GetLangText(kMsgProgramNotStarted) + u' ' + program);
    }
}

void MainCommands::message(int n) {
    widgets::ShowMessageOk(*window_.services().prompter, window_.state().GetLangText(n));
}

void MainCommands::run(const std::function<void()>& command) {
    try {
        command();
    } catch (const platform::Error& e) {
        window_.services().prompter->errorBox(e.message());
    }
}

void MainCommands::returnFocus() {
    if (storyboard_) {
        ListView1->setFocus();
    } else {
        window_.StringGrid1->setFocus();
    }
}

// The dispatcher -------------------------------------------------------------

void MainCommands::PageClick(const QString& senderName) {
    auto& s = window_.state();
    if (senderName == QStringLiteral("BAjout")) {
        s.CurrentRow = window_.StringGrid1->gridRow();
        s.CurrentCol = window_.StringGrid1->gridCol();
        if (!storyboard_) {
            window_.Grille1DblClick();
        } else if (hooks_.OpenCurrentListItem) {
            hooks_.OpenCurrentListItem(window_.context());
        }
    } else if (senderName == QStringLiteral("BVisuel")) {
        run([this] { visualBranch(); });
    } else if (senderName == QStringLiteral("BCopier")) {
        window_.gridCommands().Copier1Click(senderName);
    } else if (senderName == QStringLiteral("BJouer")) {
        run([this] { preview(); });
    } else if (senderName == QStringLiteral("BPosition")) {
        run([this] { positionBranch(); });
    } else if (senderName == QStringLiteral("BNewPage")) {
        window_.runNewPageCommand();
    } else if (senderName == QStringLiteral("BSuppr")) {
        window_.gridCommands().Supprimer1Click(senderName);
    } else if (senderName == QStringLiteral("BOpen")) {
        window_.OpenCommand();
    } else if (senderName == QStringLiteral("BNew")) {
        window_.Nouveau1Click();
    } else if (senderName == QStringLiteral("BListe")) {
        storyboardBranch();
    } else if (senderName == QStringLiteral("BGrille")) {
        gridMode(true);
    }
}

int MainCommands::OpenElementDialog(int kind) {
    auto dialog = registry_.create(ElementDialogForKind(kind), window_.context());
    if (!dialog) {
        return widgets::ResultCancel;
    }
    return window_.services().prompter->runModal(*dialog);
}

void MainCommands::visualBranch() {
    auto& s = window_.state();
    auto& page = window_.page();
    if (s.CurrentPage == 0 || s.CurrentRow < 1 || s.CurrentCol < 1) {
        return;
    }
    const int result = OpenElementDialog(s.CurrentRow);
    s.LastModalResult = result;
    if (result != widgets::ResultYes) {
        return;
    }
    s.Modified = 1;
    page.setUndoEnabled(true);
    page.setCell(s.CurrentCol, s.CurrentRow, s.CellText);
    {
        platform::BusyCursor busy(window_.services().cursor);
        page.WritePageJournal(s.CurrentPage);
    }
    if (storyboard_) {
        window_.StringGrid1->setFocus();
        ShowStoryboard();
        ListView1->setFocus();
    }
}

// Preview --------------------------------------------------------------------

void MainCommands::Excuter1Click() {
    if (window_.state().CurrentPage != 0) {
        PageClick(QStringLiteral("BJouer"));
    }
}

void MainCommands::preview() {
    auto& s = window_.state();
    const auto& services = window_.services();
    if (s.CurrentPage == 0) {
        message(60);
        return;
    }
    const platform::VPath folder(s.AppDir);
    const platform::VPath player =
        platform::programPath(*services.fs, folder, QStringLiteral("runorva.exe"));
    const QString page = QString::number(s.CurrentPage);
    s.PreviewPage = s.CurrentPage;
    QStringList arguments{QStringLiteral("somm"), page};
    if (s.PreviewStarted == 0) {
        s.PreviewStarted = 1;
    } else {
        // The player of the last preview closes first.
        window_.closePreviewPlayer();
        arguments << s.AppDir;
    }
    if (services.processes) {
        tellIfNotStarted(services.processes->startDetached(player, arguments, folder),
                         player.text());
    }
    returnFocus();
}

// Positioning ----------------------------------------------------------------

void MainCommands::positionBranch() {
    auto& s = window_.state();
    auto& page = window_.page();
    if (page.cellEmpty(s.CurrentCol, s.CurrentRow)) {
        message(456);
    } else if (s.CurrentPage == 0) {
        message(60);
    } else if (page.GridIsEmpty()) {
        message(19);
    } else {
        OpenPositionEditor();
    }
}

void MainCommands::OpenPositionEditor() {
    auto& s = window_.state();
    auto& page = window_.page();
    const QString text = page.cell(s.CurrentCol, s.CurrentRow);
    if (text == s.GetLangText(122) || text == s.GetLangText(123) || text == s.GetLangText(124)) {
        widgets::ShowMessageOk(*window_.services().prompter, text + s.GetLangText(82));
        return;
    }
    if (s.CurrentRow == core::kind::Sound) {
        message(83);
        return;
    }
    if (s.CurrentRow == core::kind::Background) {
        message(66);
        return;
    }
    // Without a journal the search has said so already (message 19).
    if (!page.FindElementBeforeCell(s.CurrentCol, s.CurrentRow)) {
        return;
    }
    if (s.PosiRecordIndex == -1) {
        message(68);
        return;
    }
    s.PosiPreview = false;
    if (hooks_.PositionEditor) {
        hooks_.PositionEditor(window_.context());
    }
    s.PosiChanged = false;
}

// External programs and the tutorial -----------------------------------------

QString MainCommands::CellMediaPath(int row, int col) {
    auto& s = window_.state();
    if (!s.ActFile.isOpen()) {
        return {};
    }
    const int size = s.ActFile.size();
    for (int i = 1; i < size; ++i) {
        const auto r = s.ActFile.read(i);
        if (r.FileName.isEmpty() || r.Kind != row || r.Column != col) {
            continue;
        }
        if (r.FileName.startsWith(u'\\') && FindMediaFile(r.FileName)) {
            // A file found on the current folder's drive leaves MediaDrive
            // empty; the path is given with its drive all the same.
            return window_.services()
                .fs->absolute(platform::VPath(s.Drives.MediaDrive + r.FileName))
                .text();
        }
        return {};
    }
    return {};
}

void MainCommands::RunExternalProgram(ExternalProgram program) {
    run([&] {
        auto& s = window_.state();
        const int line = ExternalProgramLine(program);
        QString command = s.GeneralSettings.line(line);
        if (command == core::SettingsLines::kUnset) {
            if (hooks_.GeneralProperties) {
                hooks_.GeneralProperties(window_.context(), program);
            }
            if (program == ExternalProgram::Scan || program == ExternalProgram::EditVideo) {
                return;
            }
            command = s.GeneralSettings.line(line);
            if (command == core::SettingsLines::kUnset) {
                return;
            }
        }
        QString media;
        if (ExternalProgramTakesMedia(program, s.CurrentRow) &&
            !window_.page().cellEmpty(s.CurrentCol, s.CurrentRow)) {
            media = CellMediaPath(s.CurrentRow, s.CurrentCol);
        }
        startProgramLine(command, media);
    });
}

void MainCommands::startProgramLine(const QString& line, const QString& mediaPath) {
    const auto& services = window_.services();
    if (!services.processes) {
        return;
    }
    const platform::ProgramLineStart started =
        platform::startProgramLine(*services.fs, *services.processes, line, mediaPath);
    if (started.attempted) {
        tellIfNotStarted(started.process, started.program);
    }
}

void MainCommands::OuvrirMedia1Click() {
    const int row = window_.state().CurrentRow;
    if (row >= core::kind::FirstPicture && row <= core::kind::LastAnimation) {
        RunExternalProgram(ExternalProgram::Draw);
    } else if (row == core::kind::Sound) {
        RunExternalProgram(ExternalProgram::RecordSound);
    } else if (row == core::kind::Video) {
        RunExternalProgram(ExternalProgram::ViewVideo);
    } else {
        RunExternalProgram(ExternalProgram::EditText);
    }
}

void MainCommands::Tutorial1Click() {
    run([this] {
        auto& s = window_.state();
        const auto& services = window_.services();
        // Our programs are built without the ".exe" of the stored name.
        for (const QString& name :
             {QStringLiteral("\\tutor\\tutor.exe"), QStringLiteral("\\tutor\\tutor")}) {
            if (FindMediaFile(name)) {
                if (services.processes) {
                    const platform::VPath tutorial(s.Drives.MediaDrive + name);
                    tellIfNotStarted(
                        services.processes->startDetached(tutorial, {}, platform::VPath()),
                        tutorial.text());
                }
                return;
            }
        }
        message(41);
    });
}

// The launchers of the other dialogs ------------------------------------------

void MainCommands::Param1Click() {
    if (hooks_.GeneralProperties) {
        hooks_.GeneralProperties(window_.context(), std::nullopt);
    }
    window_.StringGrid1->setFocus();
}

void MainCommands::Paramtreduprojet1Click() {
    if (hooks_.ProjectProperties) {
        hooks_.ProjectProperties(window_.context());
    }
}

void MainCommands::Imprimer1Click() {
    if (hooks_.Print) {
        hooks_.Print(window_.context());
    }
}

void MainCommands::Crerexecutable1Click() {
    auto& s = window_.state();
    if (s.CurrentPage == 0) {
        message(60);
        return;
    }
    if (s.Modified != 0) {
        const int answer = widgets::AskYesNoCancel(*window_.services().prompter, s.GetLangText(93));
        if (answer == widgets::ResultYes) {
            if (window_.saveCurrentProject() != TSommaire::SaveAsResult::Saved) {
                return;
            }
            s.Modified = 0;
        }
    }
    if (hooks_.RunExportDialogs) {
        hooks_.RunExportDialogs(window_.context());
    }
}

void MainCommands::FichiersduProjet1Click() {
    auto& s = window_.state();
    if (s.CurrentPage == 0) {
        message(60);
    } else if (s.isUntitled()) {
        message(61);
    } else if (hooks_.ProjectFiles) {
        hooks_.ProjectFiles(window_.context());
    }
}

void MainCommands::ListedesMotsClefs2Click() {
    if (window_.state().CurrentPage == 0) {
        message(60);
    } else if (hooks_.KeywordList) {
        hooks_.KeywordList(window_.context());
    }
}

void MainCommands::ModifierPage1Click() {
    auto& s = window_.state();
    if (s.CurrentPage == 0) {
        message(80);
        return;
    }
    s.EditPageMode = 1;
    PageClick(QStringLiteral("BNewPage"));
}

void MainCommands::Aproposde1Click() {
    if (hooks_.About) {
        hooks_.About(window_.context());
    }
}

void MainCommands::NotreSiteWeb1Click() {
    if (webSite_.isValid() && !webSite_.isEmpty() && window_.services().shell) {
        window_.services().shell->open(webSite_);
    }
}

// Storyboard mode ------------------------------------------------------------

void MainCommands::storyboardBranch() {
    if (window_.state().CurrentPage == 0) {
        message(60);
        window_.Grille1->setChecked(!storyboard_);
        window_.Storyboard1->setChecked(storyboard_);
        return;
    }
    window_.BListe->setVisible(false);
    window_.BGrille->setVisible(true);
    window_.Storyboard1->setChecked(true);
    window_.StringGrid1->setFocus();
    run([this] { ShowStoryboard(); });
}

void MainCommands::ShowStoryboard() {
    auto& s = window_.state();
    if (!window_.services().fs->isFile(window_.page().jouPath(s.CurrentPage))) {
        message(19);
        gridMode(false);
        return;
    }
    platform::BusyCursor busy(window_.services().cursor);
    ListView1->setEnabled(true);
    ListView1->setGeometry(window_.StringGrid1->geometry());
    ListView1->setVisible(true);
    ListView1->raise();
    window_.StringGrid1->lower();
    QFont font(s.GetLangText(142));
    font.setPointSize(7);
    ListView1->setFont(font);
    ListView1->clear();
    if (hooks_.BuildPageListView) {
        hooks_.BuildPageListView(window_.context(), *ListView1);
    }
    setGridEditingEnabled(false);
    storyboard_ = true;
    if (ListView1->count() > 0) {
        ListView1->setCurrentRow(0);
    }
    ListView1->setFocus();
}

void MainCommands::gridMode(bool clearList) {
    window_.BListe->setVisible(true);
    window_.BGrille->setVisible(false);
    window_.Grille1->setChecked(true);
    ListView1->lower();
    if (clearList) {
        ListView1->clear();
        if (hooks_.ClearPageListView) {
            hooks_.ClearPageListView(window_.context());
        }
    }
    window_.StringGrid1->raise();
    ListView1->setVisible(false);
    setGridEditingEnabled(true);
    storyboard_ = false;
}

void MainCommands::setGridEditingEnabled(bool enabled) {
    window_.BCopier->setEnabled(enabled);
    window_.BCouper->setEnabled(enabled);
    window_.BSuppr->setEnabled(enabled);
    // The paste button also needs something to paste.
    window_.BColler->setEnabled(enabled && window_.Coller1->isEnabled());
    window_.EditMenu->menuAction()->setEnabled(enabled);
}

void MainCommands::ListViewClick(bool separator, int value) {
    auto& s = window_.state();
    if (separator) {
        s.CurrentRow = 1;
        s.CurrentCol = value;
    } else {
        const auto& fs = *window_.services().fs;
        const auto journal = window_.page().jouPath(s.CurrentPage);
        if (!fs.isFile(journal)) {
            return;
        }
        const auto records = core::readRecordFile<core::TElementRecord>(fs, journal);
        if (value < 1 || value >= static_cast<int>(records.size())) {
            return;
        }
        s.CurrentRow = records[value].Kind;
        s.CurrentCol = records[value].Column;
    }
    window_.StringGrid1->setCurrentCell(s.CurrentCol, s.CurrentRow);
}

void MainCommands::ListViewDblClick(bool separator, int value) {
    ListViewClick(separator, value);
    if (!separator) {
        window_.state().CellHasElement = 1;
        PageClick(QStringLiteral("BVisuel"));
    }
}

bool MainCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.StringGrid1 && ListView1->isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        ListView1->setGeometry(window_.StringGrid1->geometry());
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace workspace
