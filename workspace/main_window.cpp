#include "workspace/main_window.h"

#include "core/drive_scan.h"
#include "platform/command_line.h"
#include "platform/desktop_integration.h"
#include "platform/drives.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/instance_lock.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/window_directory.h"
#include "widgets/message_boxes.h"
#include "workspace/commands.h"
#include "workspace/editor_session.h"
#include "workspace/grid_commands.h"
#include "workspace/messages.h"
#include "workspace/page_dialogs.h"
#include "workspace/page_grid.h"
#include "workspace/project_store.h"
#include "workspace/transition_catalogue.h"
#include "workspace/window_context.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QActionGroup>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace workspace {
namespace {

constexpr auto kMutexName = "ZEVFirstIntance";
constexpr auto kPlayerWindowTitle = "Form1";

QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
    auto* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
    }
    return action;
}

}  // namespace

TSommaire::TSommaire(const platform::Services& services, QString appDir, QStringList arguments)
    : prompter_(*services.prompter), services_(services) {
    services_.prompter = &prompter_;
    prompter_.setAfterModal([this] { modalEnded(); });
    setObjectName(QStringLiteral("Sommaire"));
    setWindowTitle(QStringLiteral("Orvalis"));
    state_.AppDir = std::move(appDir);
    state_.Arguments = std::move(arguments);
    page_ = std::make_unique<PageModel>(state_, *services_.fs, this);
    session_ = std::make_unique<EditorSession>(state_, *services_.fs, *page_);
    context_ = std::make_unique<MainWindowContext>(*this);

    connect(page_.get(), &PageModel::warning, this,
            [this](const QString& text) { widgets::ShowMessageOk(*services_.prompter, text); });
    connect(page_.get(), &PageModel::fatalWriteFailure, this, &TSommaire::closeAfterWriteFailure);
    connect(page_.get(), &PageModel::pageListChanged, this, &TSommaire::refreshPageCombo);

    buildMenus();
    buildPanel();
    connect(page_.get(), &PageModel::undoEnabledChanged, Dfaire1, &QAction::setEnabled);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    StringGrid1 = new PageGridView(*page_, central);
    layout->addWidget(Panel1);
    layout->addWidget(StringGrid1, 1);
    setCentralWidget(central);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    ProgressBar1 = new QProgressBar(StatusBar1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    StatusBar1->addPermanentWidget(ProgressBar1);

    connect(StringGrid1, &PageGridView::gridDoubleClicked, this, &TSommaire::Grille1DblClick);
    connect(ComboPage, qOverload<int>(&QComboBox::activated), this, &TSommaire::ComboPageChange);

    grid_ = std::make_unique<GridCommands>(*this);
    commands_ = std::make_unique<MainCommands>(*this);
    connectProjectCommands();

    // The window previews keys: Esc and F1 work wherever the focus is.
    qApp->installEventFilter(this);
}

TSommaire::~TSommaire() {
    prompter_.setAfterModal({});
    qApp->removeEventFilter(this);
    // Hidden while the page state is still there: the base class would hide
    // the grid after it is gone, and the grid's headers read it.
    hide();
}

void TSommaire::buildMenus() {
    FileMenu = menuBar()->addMenu(QStringLiteral("File"));
    Nouveau1 = addItem(FileMenu, "Nouveau1", QStringLiteral("&New Project"), QKeySequence(Qt::CTRL | Qt::Key_N));
    Ouvrir1 = addItem(FileMenu, "Ouvrir1", QStringLiteral("&Open Project..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    Param1 = addItem(FileMenu, "Param1", QStringLiteral("&General properties..."));
    Paramtreduprojet1 = addItem(FileMenu, "Paramtreduprojet1", QStringLiteral("P&roject properties..."));
    Enreg = addItem(FileMenu, "Enreg", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_E));
    Enregistrersous1 = addItem(FileMenu, "Enregistrersous1", QStringLiteral("S&ave as..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    Imprimer1 = addItem(FileMenu, "Imprimer1", QStringLiteral("&Print..."));
    Crerexecutable1 = addItem(FileMenu, "Crerexecutable1", QStringLiteral("E&xport Presentation..."));
    FileMenu->addSeparator();
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "proj" + QByteArray::number(i + 1);
        proj[i] = addItem(FileMenu, name.constData(), QString::number(i + 1) + u'-');
    }
    FileMenu->addSeparator();
    Qitter1 = addItem(FileMenu, "Qitter1", QStringLiteral("&Quit"), QKeySequence(Qt::ALT | Qt::Key_F4));

    EditMenu = menuBar()->addMenu(QStringLiteral("Edit"));
    Dfaire1 = addItem(EditMenu, "Dfaire1", QStringLiteral("Und&o"));
    Copier1 = addItem(EditMenu, "Copier1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Couper1 = addItem(EditMenu, "Couper1", QStringLiteral("C&ut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    Coller1 = addItem(EditMenu, "Coller1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
    Collspec1 = addItem(EditMenu, "Collspec1", QStringLiteral("Paste specia&l..."));
    Supprimer1 = addItem(EditMenu, "Supprimer1", QStringLiteral("Cl&ear"), QKeySequence(Qt::Key_Delete));
    SupprLig = addItem(EditMenu, "SupprLig", QStringLiteral("Clear &Row"));
    SupprCol = addItem(EditMenu, "SupprCol", QStringLiteral("Clear Colu&mn"));
    InsCol = addItem(EditMenu, "InsCol", QStringLiteral("In&sert Column"), QKeySequence(Qt::Key_Insert));
    SupprCol2 = addItem(EditMenu, "SupprCol2", QStringLiteral("&Delete Column"));
    Toutselec1 = addItem(EditMenu, "Toutselec1", QStringLiteral("Select &All"));
    SelecL = addItem(EditMenu, "SelecL", QStringLiteral("Select Ro&w"));
    SelecC = addItem(EditMenu, "SelecC", QStringLiteral("Selec&t Column"));
    for (QAction* a : {Dfaire1, Coller1, Collspec1}) {
        a->setEnabled(false);
    }

    ProjectMenu = menuBar()->addMenu(QStringLiteral("Project"));
    FichiersduProjet1 = addItem(ProjectMenu, "FichiersduProjet1", QStringLiteral("&View Project Files"));
    ListedesMotsClefs2 = addItem(ProjectMenu, "ListedesMotsClefs2", QStringLiteral("View &Keywords List"));

    PagesMenu = menuBar()->addMenu(QStringLiteral("Pages"));
    NouvellePage1 = addItem(PagesMenu, "NouvellePage1", QStringLiteral("&New Page"));
    ModifierPage1 = addItem(PagesMenu, "ModifierPage1", QStringLiteral("Edit &Page Number/Title"));
    CopierPage1 = addItem(PagesMenu, "CopierPage1", QStringLiteral("&Copy Page"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    CollerPage1 = addItem(PagesMenu, "CollerPage1", QStringLiteral("Pa&ste Page"), QKeySequence(Qt::CTRL | Qt::Key_J));
    SupprimerPage1 = addItem(PagesMenu, "SupprimerPage1", QStringLiteral("&Delete Page"));
    Positionnement2 = addItem(PagesMenu, "Positionnement2", QStringLiteral("P&osition Element"), QKeySequence(Qt::CTRL | Qt::Key_P));
    CollerPage1->setEnabled(false);

    CreateMenu = menuBar()->addMenu(QStringLiteral("Create"));
    Scanner1 = addItem(CreateMenu, "Scanner1", QStringLiteral("&Scan"));
    Dessiner1 = addItem(CreateMenu, "Dessiner1", QStringLiteral("&Draw"));
    Vido1 = addItem(CreateMenu, "Vido1", QStringLiteral("&View Video"));
    Son1 = addItem(CreateMenu, "Son1", QStringLiteral("&Edit Video"));
    EnregistrerSon1 = addItem(CreateMenu, "EnregistrerSon1", QStringLiteral("&Record Sound"));
    Editeurdetexte1 = addItem(CreateMenu, "Editeurdetexte1", QStringLiteral("Edit &Text"));

    ModeMenu = menuBar()->addMenu(QStringLiteral("Mode"));
    auto* modes = new QActionGroup(this);
    Grille1 = addItem(ModeMenu, "Grille1", QStringLiteral("&Grid"));
    Storyboard1 = addItem(ModeMenu, "Storyboard1", QStringLiteral("&Storyboard"));
    for (QAction* a : {Grille1, Storyboard1}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    Grille1->setChecked(true);
    ModeMenu->addSeparator();
    Excuter1 = addItem(ModeMenu, "Excuter1", QStringLiteral("&Preview..."));

    HelpMenu = menuBar()->addMenu(QStringLiteral("Help"));
    // F1 is handled by the window's key preview, so the item shows it
    // without owning the shortcut.
    Aide2 = addItem(HelpMenu, "Aide2", QStringLiteral("&Help\tF1"));
    Tutorial1 = addItem(HelpMenu, "Tutorial1", QStringLiteral("&Tutorial"));
    Aproposde1 = addItem(HelpMenu, "Aproposde1", QStringLiteral("&About Orvalis..."));
    NotreSiteWeb1 = addItem(HelpMenu, "NotreSiteWeb1", QStringLiteral("Our &Web Site"));

    connect(Qitter1, &QAction::triggered, this, &QWidget::close);
    connect(Aide2, &QAction::triggered, this, &TSommaire::openMainHelp);
}

void TSommaire::buildPanel() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // Compact buttons: the style's minimum width of a text button would not
    // let the panel fit a 800-pixel screen.
    Panel1->setStyleSheet(QStringLiteral("QPushButton { padding: 3px 7px; }"));
    auto button = [&](const char* name, const QString& caption, const QString& tip,
                      QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        if (icon != QStyle::SP_CustomBase) {
            b->setIcon(style()->standardIcon(icon));
        }
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        row->addWidget(b);
        return b;
    };
    BNew = button("BNew", QString(), QStringLiteral("New project"), QStyle::SP_FileIcon);
    BOpen = button("BOpen", QString(), QStringLiteral("Open a project"), QStyle::SP_DialogOpenButton);
    BSave = button("BSave", QString(), QStringLiteral("Save the project"), QStyle::SP_DialogSaveButton);
    row->addSpacing(8);
    BNewPage = button("BNewPage", QStringLiteral("New page"), QStringLiteral("New page"));
    ComboPage = new QComboBox(Panel1);
    ComboPage->setObjectName(QStringLiteral("ComboPage"));
    ComboPage->setMinimumContentsLength(20);
    ComboPage->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboPage->setToolTip(QStringLiteral("Page shown in the grid"));
    row->addWidget(ComboPage);
    row->addSpacing(8);
    BAjout = button("BAjout", QStringLiteral("Element"), QStringLiteral("Open the element of the cell"));
    BVisuel = button("BVisuel", QString(), QString());
    BVisuel->setVisible(false);
    BCopier = button("BCopier", QStringLiteral("Copy"), QStringLiteral("Copy"));
    BCouper = button("BCouper", QStringLiteral("Cut"), QStringLiteral("Cut"));
    BColler = button("BColler", QStringLiteral("Paste"), QStringLiteral("Paste"));
    BColler->setEnabled(false);
    BSuppr = button("BSuppr", QString(), QStringLiteral("Clear"), QStyle::SP_TrashIcon);
    row->addSpacing(8);
    BPosition = button("BPosition", QStringLiteral("Position"), QStringLiteral("Position the element"));
    BListe = button("BListe", QStringLiteral("Storyboard"), QStringLiteral("Storyboard mode"));
    BGrille = button("BGrille", QStringLiteral("Grid"), QStringLiteral("Grid mode"));
    BGrille->setVisible(false);
    BJouer = button("BJouer", QString(), QStringLiteral("Preview the page"), QStyle::SP_MediaPlay);
    row->addStretch(1);
    Baide = button("Baide", QStringLiteral("Help"), QStringLiteral("Help"));
    Btutor = button("Btutor", QStringLiteral("Tutorial"), QStringLiteral("Tutorial"));
    BitBtn3 = button("BitBtn3", QString(), QStringLiteral("Quit"), QStyle::SP_DialogCloseButton);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(Baide, &QPushButton::clicked, this, &TSommaire::openMainHelp);
}

// Start-up ---------------------------------------------------------------

bool TSommaire::FormCreate() {
    if (!IsFirstInstance()) {
        return false;
    }
    // Found by its caption from now on: a second start raises it, and the
    // player's and the tool's own searches see it.
    if (services_.windows) {
        published_ = services_.windows->publish(this);
    }
    if (!InitEditor()) {
        return false;
    }
    if (!state_.Arguments.isEmpty() && !state_.Arguments.front().isEmpty()) {
        state_.CurrentPage = 0;
        const auto& fs = *services_.fs;
        const QString path = platform::commandLinePath(state_.Arguments, [&fs](const QString& p) {
            return fs.isFile(platform::argumentPath(fs, p));
        });
        if (store_) {
            store_->OpenProject(platform::argumentPath(fs, path).text());
        }
    } else if (state_.GeneralSettings.line(12) == QStringLiteral("O")) {
        if (startup_.showIntro) {
            startup_.showIntro(*this);
        }
    } else {
        if (startup_.showWelcome) {
            startup_.showWelcome(*this);
        }
        state_.SkipWelcome = true;
    }
    // "Quit" before the window ever showed: the program ends with 0.
    return !state_.QuitRequested;
}

bool TSommaire::IsFirstInstance() {
    if (services_.locks->tryAcquire(QString::fromLatin1(kMutexName))) {
        return true;
    }
    // The running holder's window, whatever its caption is now; only the
    // authoring tool's own main window counts (a running player holds the
    // same lock).
    const QString caption = windowTitle();
    setWindowTitle(QString());
    if (services_.windows) {
        auto holder = platform::findWindowOfLockHolder(*services_.locks, *services_.windows,
                                                       QString::fromLatin1(kMutexName));
        const auto player = services_.windows->find(QString::fromLatin1(kPlayerWindowTitle));
        if (holder && !(player && *player == *holder)) {
            widgets::ShowMessageOk(*services_.prompter,
                          QStringLiteral("This application is already open."));
            services_.windows->send(*holder, platform::WindowRequest::RestoreOrRaise);
        }
    }
    setWindowTitle(caption);
    return false;
}

bool TSommaire::InitEditor() {
    const EditorStartup startup = session_->start(services_.screen->fullScreenClientWidth());
    if (!startup.started()) {
        services_.prompter->errorBox(startup.settingsError);
        return false;
    }
    applyWindowSize();
    if (startup.languageTableMissing) {
        services_.prompter->plainMessage(QString::fromLatin1(kLanguageTableMissing));
    }
    setWindowTitle(state_.GetLangText(150));
    refreshRecentCaptions();
    // The grid's row captions come from the language table.
    StringGrid1->tableModel()->refreshCaptions();
    thumbnails_ = LoadTransitionThumbnails(state_, *services_.fs);
    state_.SharedFont = font();
    return true;
}

void TSommaire::applyWindowSize() {
    // The window is as wide as the screen's work area and 4:3 high, but
    // never taller than the screen can show.
    const int width = state_.ScreenWidth;
    int available = state_.ScreenHeight;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        available = screen->availableGeometry().height();
    }
    const int height = std::min(state_.ScreenHeight, available);
    move(0, 0);
    resize(width, std::max(height, 200));
}

void TSommaire::refreshRecentCaptions() {
    for (int i = 0; i < 5; ++i) {
        const QString line = state_.GeneralSettings.line(6 + i);
        if (line != core::SettingsLines::kUnset) {
            proj[i]->setText(QString::number(i + 1) + QStringLiteral("- ") + line);
        } else {
            proj[i]->setText(QString::number(i + 1) + u'-');
        }
    }
}

void TSommaire::refreshPageCombo() {
    const QSignalBlocker block(ComboPage);
    ComboPage->clear();
    ComboPage->addItems(page_->pageComboItems());
    ComboPage->setCurrentIndex(page_->pageComboIndex());
}

void TSommaire::setPasteEnabled(bool enabled) {
    Coller1->setEnabled(enabled);
    Collspec1->setEnabled(enabled);
    BColler->setEnabled(enabled);
}

void TSommaire::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    QTimer::singleShot(0, this, &TSommaire::activateOnce);
}

void TSommaire::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        activateOnce();
    }
}

// The main window becomes the application's active form once, when it
// first appears: only modal dialogs open over it afterwards, and their end
// does not count as an activation.
void TSommaire::activateOnce() {
    if (activated_ || !isVisible()) {
        return;
    }
    activated_ = true;
    FormActivate();
}

void TSommaire::FormActivate() {
    if (state_.IntroShown) {
        Btutor->setText(QString());
        Btutor->setVisible(false);
        Tutorial1->setVisible(false);
    }
    if (state_.SkipWelcome) {
        state_.SkipWelcome = false;
        return;
    }
    RegisterFileAssociations();
    if (state_.Arguments.isEmpty() && startup_.showWelcome) {
        startup_.showWelcome(*this);
        if (state_.QuitRequested) {
            // Ends the tool with 0, without the close question or the
            // save prompt.
            closeAccepted_ = true;
            close();
            QCoreApplication::exit(0);
        }
    }
}

void TSommaire::RegisterFileAssociations() {
    auto* assoc = services_.associations;
    if (!assoc) {
        return;
    }
    try {
        if (assoc->isRegistered(QStringLiteral(".OVJ"))) {
            return;
        }
        const platform::VPath tool = platform::programPath(
            *services_.fs, platform::VPath(state_.AppDir), QStringLiteral("Orvalis.exe"));
        assoc->registerAssociation(QStringLiteral(".OVJ"), QStringLiteral("OVJ_AUTO_FILE"), tool,
                                   QStringLiteral("Orvalis project"));
        if (!assoc->isRegistered(QStringLiteral(".OVP"))) {
            const platform::VPath player = platform::programPath(
                *services_.fs, platform::VPath(state_.AppDir), QStringLiteral("runorva.exe"));
            assoc->registerAssociation(QStringLiteral(".OVP"), QStringLiteral("OVP_AUTO_FILE"),
                                       player, QStringLiteral("Orvalis presentation"));
        }
    } catch (const platform::Error& e) {
        services_.prompter->errorBox(e.message());
    }
}

// Keys, help ---------------------------------------------------------------

bool TSommaire::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && QApplication::activeModalWidget() == nullptr) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                close();
                return true;
            }
            if (key == Qt::Key_F1) {
                openMainHelp();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TSommaire::openHelp(const QString& frenchPage, const QString& englishPage) {
    const platform::VPath page = HelpPagePath(state_, frenchPage, englishPage);
    if (services_.shell && services_.shell->open(page)) {
        return;
    }
    widgets::ShowMessageOk(*services_.prompter,
                           state_.GetLangText(kMsgHelpNotOpened) + u' ' + page.text());
}

void TSommaire::openMainHelp() {
    openHelp(QStringLiteral("sommaire.htm"), QStringLiteral("homeovp.htm"));
}

// Grid and page list -------------------------------------------------------

void TSommaire::Grille1DblClick() {
    if (state_.CurrentPage == 0) {
        widgets::ShowMessageOk(*services_.prompter, state_.GetLangText(59));
        runNewPageCommand();
        return;
    }
    if (state_.CurrentCol != 0 && state_.CurrentRow != 0) {
        state_.CellHasElement = page_->cellEmpty(state_.CurrentCol, state_.CurrentRow) ? 0 : 1;
        commands_->PageClick(QStringLiteral("BVisuel"));
    }
}

void TSommaire::ComboPageChange(int index) {
    if (index < 0 || index >= ComboPage->count() || ComboPage->itemText(index).isEmpty()) {
        return;
    }
    page_->setPageComboIndex(index);
    state_.ActFile.close();
    page_->ClearGrid();
    state_.CurrentPage = page_->PageNumberOfItem(index);
    page_->LoadPage(state_.CurrentPage);
    if (commands_->storyboardMode()) {
        StringGrid1->setFocus();
        commands_->ShowStoryboard();
    }
}

void TSommaire::runNewPageCommand() {
    TForm2 dialog(*context_, this);
    const int result = services_.prompter->runModal(dialog);
    // The dialog ends edit mode when it saves; closed in any other way it
    // must not leave it on for the next New Page.
    const bool editing = state_.EditPageMode != 0;
    state_.EditPageMode = 0;
    if (result != widgets::ResultYes) {
        return;
    }
    state_.Modified = 1;
    if (!editing) {
        page_->ClearGrid();
        page_->FillPageCombo(state_.CurrentPage);
        if (state_.CurrentPage != 0) {
            state_.ActFile.close();
            page_->LoadPage(state_.CurrentPage);
            if (commands_->storyboardMode()) {
                StringGrid1->setFocus();
                commands_->ShowStoryboard();
            }
        }
    }
}

// Saving ---------------------------------------------------------------------

platform::Prompter::FileDialog TSommaire::saveDialogOptions() const {
    platform::Prompter::FileDialog options;
    options.caption = QStringLiteral("Save the project");
    options.filter = QStringLiteral("Project (*.OVJ)|*.OVJ");
    options.defaultExtension = QStringLiteral("OVJ");
    options.initialFolder = platform::VPath(state_.ProjectFolder);
    return options;
}

TSommaire::SaveAsResult TSommaire::SaveAsThroughDialog() {
    const auto options = saveDialogOptions();
    const SaveDialogChoice choice = ChooseProjectSaveFile(
        state_, [&] { return services_.prompter->chooseSaveFile(options); },
        [this](const QString& text) { widgets::ShowMessageOk(*services_.prompter, text); });
    if (choice.workFolderTwice) {
        return SaveAsResult::WorkFolderTwice;
    }
    if (!choice.file) {
        return SaveAsResult::Refused;
    }
    if (!store_) {
        return SaveAsResult::Failed;
    }
    return store_->SaveProjectAs(choice.file->text()) ? SaveAsResult::Saved : SaveAsResult::Failed;
}

TSommaire::SaveAsResult TSommaire::saveCurrentProject() {
    if (state_.isUntitled()) {
        return SaveAsThroughDialog();
    }
    return store_ && store_->SaveProject() ? SaveAsResult::Saved : SaveAsResult::Failed;
}

// Project commands -----------------------------------------------------------

// New and Open come through the dispatcher.
void TSommaire::connectProjectCommands() {
    connect(Enreg, &QAction::triggered, this, &TSommaire::EnregClick);
    connect(BSave, &QPushButton::clicked, this, &TSommaire::EnregClick);
    connect(Enregistrersous1, &QAction::triggered, this, &TSommaire::Enregistrersous1Click);
    for (int i = 0; i < 5; ++i) {
        connect(proj[i], &QAction::triggered, this, [this, i] { proj1Click(i + 1); });
    }
}

bool TSommaire::saveBeforeLeavingProject() {
    if (!state_.Modified) {
        return true;
    }
    const int answer = widgets::AskYesNoCancel(*services_.prompter, state_.GetLangText(92));
    if (answer == widgets::ResultNo) {
        return true;
    }
    if (answer != widgets::ResultYes || !store_) {
        return false;
    }
    // A refused save dialog goes on without saving; a failed save stops.
    switch (saveCurrentProject()) {
    case SaveAsResult::Saved:
    case SaveAsResult::Refused:
        return true;
    case SaveAsResult::WorkFolderTwice:
    case SaveAsResult::Failed:
        return false;
    }
    return false;
}

void TSommaire::Nouveau1Click() {
    if (!saveBeforeLeavingProject()) {
        return;
    }
    if (store_) {
        store_->NewProject();
    }
}

platform::Prompter::FileDialog TSommaire::openDialogOptions() const {
    platform::Prompter::FileDialog options;
    options.caption = QStringLiteral("Open a project");
    options.filter = QStringLiteral("Project (*.OVJ)|*.OVJ");
    options.initialFolder = platform::VPath(state_.ProjectFolder);
    return options;
}

void TSommaire::OpenCommand() {
    if (!saveBeforeLeavingProject()) {
        return;
    }
    const auto chosen = services_.prompter->chooseOpenFile(openDialogOptions());
    if (!chosen) {
        if (windowTitle() == state_.GetLangText(150)) {
            Nouveau1Click();
        }
        return;
    }
    if (core::IsOnCdromDrive(services_.fs->drives(), chosen->text())) {
        widgets::ShowMessageOk(*services_.prompter, state_.GetLangText(448));
        return;
    }
    page_->clearPageCombo();
    if (store_) {
        store_->OpenProject(chosen->text());
    }
    setPasteEnabled(false);
}

void TSommaire::EnregClick() {
    if (state_.CurrentPage == 0) {
        widgets::ShowMessageOk(*services_.prompter, state_.GetLangText(60));
        return;
    }
    saveCurrentProject();
    commands_->returnFocus();
}

void TSommaire::Enregistrersous1Click() {
    if (state_.CurrentPage == 0) {
        widgets::ShowMessageOk(*services_.prompter, state_.GetLangText(60));
        return;
    }
    SaveAsThroughDialog();
    commands_->returnFocus();
}

void TSommaire::proj1Click(int k) {
    if (k < 1 || k > 5 || !store_) {
        return;
    }
    if (!store_->ConfirmSaveBeforeOpen()) {
        commands_->returnFocus();
        return;
    }
    const int line = 5 + k;
    const QString entry = state_.GeneralSettings.line(line);
    if (entry == core::SettingsLines::kUnset) {
        store_->UpdateRecentAfterPrompt(true);
    } else if (services_.fs->isFile(platform::VPath(entry))) {
        store_->OpenProject(entry);
        store_->UpdateRecentAfterPrompt(false);
    } else {
        state_.GeneralSettings.setLine(line, core::SettingsLines::kUnset);
        proj[k - 1]->setText(QString::number(k) + u'-');
        store_->UpdateRecentAfterPrompt(true);
        widgets::ShowMessageOk(*services_.prompter, state_.GetLangText(77));
        OpenCommand();
    }
    commands_->returnFocus();
}

// Shut-down ----------------------------------------------------------------

void TSommaire::closeEvent(QCloseEvent* event) {
    if (closeAccepted_) {
        event->accept();
        return;
    }
    if (closing_) {
        event->ignore();
        return;
    }
    closing_ = true;
    bool close = false;
    try {
        close = FormCloseQuery() && FormClose();
    } catch (...) {
        // An error in the close steps is swallowed; the window closes unless
        // a step kept it open.
        close = true;
    }
    closing_ = false;
    if (close) {
        closeAccepted_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

bool TSommaire::FormCloseQuery() {
    return widgets::AskYesNoCancel(*services_.prompter, state_.GetLangText(148)) == widgets::ResultYes;
}

bool TSommaire::FormClose() {
    auto& s = state_;
    // Unsaved work is offered for saving, also when no page is current.
    if (s.Modified == 1) {
        const int answer = widgets::AskYesNoCancel(*services_.prompter, s.GetLangText(93));
        if (answer == widgets::ResultYes) {
            if (saveCurrentProject() != SaveAsResult::Saved) {
                return false;
            }
        } else if (answer != widgets::ResultNo) {
            return false;
        }
    }
    // A failure to save the settings is told while the work folder still
    // holds the work.
    if (const auto failure = session_->saveSettings()) {
        services_.prompter->errorBox(*failure);
    }
    session_->cleanUp();
    thumbnails_.clear();
    closePreviewPlayer();
    return true;
}

// Modal windows and the close after a write failure --------------------------

void TSommaire::modalEnded() {
    if (isVisible() && commands_) {
        // A box without a parent may leave no window active when it
        // closes; the window's shortcuts need it active and the grid (or
        // the list) focused.
        activateWindow();
        commands_->returnFocus();
    }
    if (closePending_) {
        QTimer::singleShot(0, this, &TSommaire::closeWhenIdle);
    }
}

void TSommaire::closeAfterWriteFailure(const QString& message) {
    // The message is a modal window itself: its end, or the end of the
    // dialog it shows over, queues the close.
    closePending_ = true;
    widgets::ShowMessageOk(*services_.prompter, message);
}

void TSommaire::closeWhenIdle() {
    if (!closePending_ || prompter_.modalRunning()) {
        return;  // the end of the open modal window queues it again
    }
    if (QApplication::activeModalWidget() != nullptr) {
        // A modal window that did not come through the prompter.
        QTimer::singleShot(100, this, &TSommaire::closeWhenIdle);
        return;
    }
    closePending_ = false;
    close();
}

void TSommaire::closePreviewPlayer() {
    if (!services_.windows) {
        return;
    }
    if (auto entry = services_.windows->find(QString::fromLatin1(kPlayerWindowTitle))) {
        services_.windows->send(*entry, platform::WindowRequest::Close);
    }
}

}  // namespace workspace
