#pragma once

#include "platform/prompter.h"
#include "platform/services.h"
#include "workspace/context.h"
#include "workspace/page_model.h"
#include "workspace/project_store_api.h"
#include "workspace/state.h"
#include "workspace/window_prompter.h"

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWidget;

namespace platform {
class PublishedWindow;
}

namespace workspace {

class EditorSession;
class GridCommands;
class MainCommands;
class PageGridView;

// The authoring tool's main window: one page of the open project as a grid,
// the menus and buttons of every command, and the page state the dialogs
// share. Its life follows the tool's: single-instance check, settings,
// drives, language and work folder at start; close confirmation, save
// prompt, settings and clean-up at the end (the state's part of both is
// the EditorSession's).
//
// Every modal window of the tool goes through the window's prompter
// (services().prompter), which passes it on to the program's: when the last
// one ends, the focus goes back to the grid, or to the storyboard list.
class TSommaire : public QMainWindow {
    Q_OBJECT
public:
    // The windows of the start-up that other parts of the tool provide (the
    // intro splash and the welcome dialog); each runs one modal window.
    struct StartupDialogs {
        std::function<void(TSommaire&)> showIntro;
        std::function<void(TSommaire&)> showWelcome;
    };

    TSommaire(const platform::Services& services, QString appDir, QStringList arguments);
    ~TSommaire() override;

    // The store the open and save commands use; the main window does not own
    // it.
    void setProjectStore(ProjectStoreApi* store) { store_ = store; }
    void setStartupDialogs(StartupDialogs dialogs) { startup_ = std::move(dialogs); }

    // Runs the start-up (single instance, InitEditor, the command-line
    // project or the intro/welcome). False when the program must end (a
    // second instance, or a start-up failure already reported).
    bool FormCreate();

    WorkspaceState& state() { return state_; }
    PageModel& page() { return *page_; }
    // What the dialogs get: the window's state, services and page model,
    // help, page chooser, transition lists and hooks.
    WorkspaceContext& context() { return *context_; }
    // The program's services, with the window's prompter in place of the
    // program's.
    const platform::Services& services() const { return services_; }

    // Components, by the names the rest of the system uses.
    QWidget* Panel1 = nullptr;
    PageGridView* StringGrid1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QComboBox* ComboPage = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    QMenu* FileMenu = nullptr;
    QAction *Nouveau1 = nullptr, *Ouvrir1 = nullptr, *Param1 = nullptr,
            *Paramtreduprojet1 = nullptr, *Enreg = nullptr, *Enregistrersous1 = nullptr,
            *Imprimer1 = nullptr, *Crerexecutable1 = nullptr, *Qitter1 = nullptr;
    std::array<QAction*, 5> proj{};  // proj1 .. proj5
    QMenu* EditMenu = nullptr;
    QAction *Dfaire1 = nullptr, *Copier1 = nullptr, *Couper1 = nullptr, *Coller1 = nullptr,
            *Collspec1 = nullptr, *Supprimer1 = nullptr, *SupprLig = nullptr, *SupprCol = nullptr,
            *InsCol = nullptr, *SupprCol2 = nullptr, *Toutselec1 = nullptr, *SelecL = nullptr,
            *SelecC = nullptr;
    QMenu* ProjectMenu = nullptr;
    QAction *FichiersduProjet1 = nullptr, *ListedesMotsClefs2 = nullptr;
    QMenu* PagesMenu = nullptr;
    QAction *NouvellePage1 = nullptr, *ModifierPage1 = nullptr, *CopierPage1 = nullptr,
            *CollerPage1 = nullptr, *SupprimerPage1 = nullptr, *Positionnement2 = nullptr;
    QMenu* CreateMenu = nullptr;
    QAction *Scanner1 = nullptr, *Dessiner1 = nullptr, *Vido1 = nullptr, *Son1 = nullptr,
            *EnregistrerSon1 = nullptr, *Editeurdetexte1 = nullptr;
    QMenu* ModeMenu = nullptr;
    QAction *Grille1 = nullptr, *Storyboard1 = nullptr, *Excuter1 = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction *Aide2 = nullptr, *Tutorial1 = nullptr, *Aproposde1 = nullptr,
            *NotreSiteWeb1 = nullptr;

    QPushButton *BNew = nullptr, *BOpen = nullptr, *BSave = nullptr, *BitBtn3 = nullptr,
                *BCopier = nullptr, *BCouper = nullptr, *BColler = nullptr, *BSuppr = nullptr,
                *BNewPage = nullptr, *BPosition = nullptr, *BListe = nullptr,
                *BGrille = nullptr, *BJouer = nullptr, *BAjout = nullptr, *BVisuel = nullptr,
                *Baide = nullptr, *Btutor = nullptr;

    // The transition thumbnails, index i for the transition of message
    // 220 + i; a missing picture is a null image.
    const std::vector<QImage>& transitionThumbnails() const { return thumbnails_; }

    // Start-up and window events.
    bool IsFirstInstance();
    bool InitEditor();
    void FormActivate();
    void RegisterFileAssociations();
    // Opens a window's help page (HelpPagePath) with the desktop; a page
    // the desktop cannot open is told in the OK box (message 502 and the
    // page's path).
    void openHelp(const QString& frenchPage, const QString& englishPage);
    // Opens the main window's help page.
    void openMainHelp();

    // Recent-project menu items from general settings lines 6 to 10.
    void refreshRecentCaptions();
    // Reflects the page list of the page model in ComboPage.
    void refreshPageCombo();
    // Paste, Paste special and the paste button.
    void setPasteEnabled(bool enabled);

    // The save dialog with the work-folder rule (ChooseProjectSaveFile), then
    // Save As of the chosen file.
    enum class SaveAsResult { Saved, Refused, WorkFolderTwice, Failed };
    SaveAsResult SaveAsThroughDialog();
    // The Yes of every save prompt: a named project saved under its name,
    // an untitled one through the save dialog.
    SaveAsResult saveCurrentProject();
    // Closes a running preview player (the window titled "Form1") and
    // returns once its close handler has run.
    void closePreviewPlayer();
    // The options of the project save dialog SaveMae.
    platform::Prompter::FileDialog saveDialogOptions() const;

    // Project commands. New and Open ask message 92 first when the project
    // is modified; a save that does not happen stops the command. BNew,
    // BOpen, Nouveau1 and Ouvrir1 reach them through the dispatcher.
    // New Project.
    void Nouveau1Click();
    // Open Project: the open dialog OpenMAE; a project on a CD-ROM drive is
    // refused (message 448); a refused dialog before any project was opened
    // makes a new project.
    void OpenCommand();
    // The options of the project open dialog OpenMAE, starting in the
    // project folder.
    platform::Prompter::FileDialog openDialogOptions() const;
    // Save and Save as; both need a current page (message 60).
    void EnregClick();
    void Enregistrersous1Click();
    // The recent project k (1-5) of the File menu.
    void proj1Click(int k);

    // The store the commands save through (none until one is set).
    ProjectStoreApi* projectStore() const { return store_; }

    // The grid editing commands and the other commands of the window, with
    // the element dialogs and the hooks the program registers.
    GridCommands& gridCommands() { return *grid_; }
    MainCommands& commands() { return *commands_; }

    // Grille1DblClick: the cell's element dialog, or New Page without a page.
    void Grille1DblClick();
    void ComboPageChange(int index);
    // The New Page command (and Edit Page Number/Title in edit mode).
    void runNewPageCommand();

    // A write of the page files failed (messages 12 and 14): the message
    // shows at once; the window then closes through its close question and
    // save prompt, but only once no modal window is open any more (a
    // dialog's failure closes nothing under the dialog), so the author may
    // still save the project elsewhere. Answering No keeps the tool open.
    void closeAfterWriteFailure(const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildPanel();
    void applyWindowSize();
    bool FormCloseQuery();
    // The close sequence; false when the window must stay open.
    bool FormClose();
    void connectProjectCommands();
    // The save prompt of New and Open (message 92); false ends the command.
    bool saveBeforeLeavingProject();

    void activateOnce();
    // After the outermost modal window: the focus back to the window, and a
    // close that waited for it.
    void modalEnded();
    void closeWhenIdle();

    WindowPrompter prompter_;
    platform::Services services_;
    WorkspaceState state_;
    std::unique_ptr<PageModel> page_;
    std::unique_ptr<EditorSession> session_;
    std::unique_ptr<WorkspaceContext> context_;
    ProjectStoreApi* store_ = nullptr;
    StartupDialogs startup_;
    std::unique_ptr<GridCommands> grid_;
    std::unique_ptr<MainCommands> commands_;
    std::vector<QImage> thumbnails_;
    std::unique_ptr<platform::PublishedWindow> published_;
    bool activated_ = false;
    bool closing_ = false;
    bool closeAccepted_ = false;
    bool closePending_ = false;
};

}  // namespace workspace
