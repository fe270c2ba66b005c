#include "player/main_form.h"

#include "core/element_pack.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/transcript.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/instance_lock.h"
#include "platform/media_player.h"
#include "platform/numbers.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/window_directory.h"
#include "player/messages.h"
#include "player/play_unpack.h"
#include "player/media_access.h"
#include "player/presentation_settings.h"
#include "player/actions.h"
#include "player/player_routines.h"
#include "player/text_controls.h"
#include "player/text_elements.h"
#include "widgets/message_boxes.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextEdit>
#include <QMenu>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

namespace player {
namespace {

const QString kTempkelv = QStringLiteral("C:\\tempkelv");
const QString kLanguageFile = QStringLiteral("rlang.asc");
const QString kTrayTip = QStringLiteral("Application Orvalis");

QString lessFour(const QString& text) {
    return text.left(std::max<qsizetype>(0, text.size() - 4));
}

bool isSwitch(const QString& argument) {
    return argument == u"/S" || argument == u"/p" || argument == u"/s";
}

}  // namespace

void FillKeywordList(QComboBox& combo, const std::vector<core::TKeywordRecord>& keywords) {
    combo.setEnabled(false);
    combo.clear();
    if (keywords.empty()) {
        return;
    }
    for (size_t i = 1; i < keywords.size(); ++i) {
        if (!keywords[i].Keyword.isEmpty()) {
            combo.addItem(keywords[i].Keyword);
        }
    }
    combo.setEnabled(true);
    combo.setCurrentIndex(combo.count() > 0 ? 0 : -1);
}

PagePicture::PagePicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Im1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PagePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_ && !image_->isNull()) {
        painter.drawImage(0, 0, *image_);
    } else {
        painter.fillRect(rect(), Qt::black);
    }
}

TForm1::TForm1(const platform::Services& services, PlayerStart start, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(services),
      start_(std::move(start)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    Im1 = new PagePicture(this);
    Im1->setGeometry(0, 0, 640, 480);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->hide();
    connect(ComboBox1, &QComboBox::activated, this,
            [this](int index) { ComboBox1Click(ComboBox1->itemText(index)); });
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->hide();
    Im1->setMouseTracking(true);
    Im1->installEventFilter(this);
    // The form previews every key, whichever of its controls has the focus.
    QCoreApplication::instance()->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Coucou1 = PopupMenu1->addAction(QStringLiteral("Exécuter..."));
    Coucou1->setObjectName(QStringLiteral("Coucou1"));
    PopupMenu1->addSeparator();
    Fermer1 = PopupMenu1->addAction(QStringLiteral("&Quitter"));
    Fermer1->setObjectName(QStringLiteral("Fermer1"));
    connect(Coucou1, &QAction::triggered, this, &TForm1::Coucou1Click);
    connect(Fermer1, &QAction::triggered, this, &TForm1::Fermer1Click);

    Timer2 = services_.clock->createTimer(this);
    scriptTimer_ = services_.clock->createTimer(this);
    connect(scriptTimer_.get(), &platform::Timer::timeout, this, [this] {
        scriptTimer_->stop();
        runInputScript();
    });
    Timertray = services_.clock->createTimer(this);
    connect(Timertray.get(), &platform::Timer::timeout, this, &TForm1::TimertrayTimer);
    if (services_.trayIcon) {
        connect(services_.trayIcon, &platform::TrayIcon::clicked, this, &TForm1::TrayIconMessage);
    }

    // Found by its title before any work that may block, so the tool can
    // close it and a second player can raise it meanwhile.
    if (services_.windows) {
        published_ = services_.windows->publish(this);
    }
}

TForm1::~TForm1() {
    if (created_ && !closed_) {
        FormClose();
    }
    if (holdsLock_ && services_.locks) {
        services_.locks->release(QString::fromLatin1(kInstanceLockName));
    }
}

int TForm1::playPage() const {
    return sequencer_ ? sequencer_->state().PlayPage : run_.PlayPage;
}

void TForm1::setPlayPage(int page) {
    run_.PlayPage = page;
    if (sequencer_) {
        sequencer_->state().PlayPage = page;
    }
}

// Start-up ------------------------------------------------------------------

bool TForm1::IsFirstInstance() {
    if (run_.PreviewMode) {
        return true;
    }
    const QString lockName = QString::fromLatin1(kInstanceLockName);
    if (!services_.locks || services_.locks->tryAcquire(lockName)) {
        holdsLock_ = services_.locks != nullptr;
        return true;
    }
    // Another process holds the lock: a player shows "Form1", the tool
    // holds it too but shows no such window.
    const QString caption = windowTitle();
    setWindowTitle(QString());
    if (services_.windows) {
        if (auto first = services_.windows->find(caption)) {
            services_.windows->send(*first, platform::WindowRequest::RestoreOrRaise);
            return false;
        }
    }
    setWindowTitle(caption);
    run_.PrivateWorkFolder = true;
    return true;
}

bool TForm1::FormCreate() {
    const platform::FileSystem& fs = *services_.fs;
    created_ = true;
    try {
        run_.PreviewMode = start_.arguments.value(0) == u"somm";
        if (!IsFirstInstance()) {
            created_ = false;
            return false;
        }
        run_.UseArchives = false;
        run_.SaverMode = false;
        run_.StartPage = -1;
        run_.PlayerFolder = start_.programFolder;
        run_.Drives = core::ScanDrives(*services_.drives, run_.PlayerFolder);
        run_.PresentationWidth = 640;
        run_.PresentationHeight = 480;
        run_.ScreenWidth = services_.screen ? services_.screen->fullScreenClientWidth() : 640;
        run_.ScreenHeight = run_.ScreenWidth * 480 / 640;
        run_.PlayPage = 1;
        run_.HideCursor = false;
        fs.deleteFile(platform::VPath(kTempkelv).child(kLanguageFile));

        if (!run_.PreviewMode) {
            if (!StartNormalRun()) {
                created_ = false;
                return false;
            }
        } else {
            run_.PlayPage = platform::toInt(start_.arguments.value(1));
            const platform::VPath ini = PlayWorkFolder(platform::VPath(run_.PlayerFolder))
                                            .child(QStringLiteral("$inip.ini"));
            if (fs.isFile(ini)) {
                fs.clearReadOnly(ini);
                const PresentationSettings s =
                    ReadPreviewSettings(core::SettingsLines::load(fs, ini));
                run_.PresentationWidth = s.PresentationWidth;
                run_.PresentationHeight = s.PresentationHeight;
                run_.HideCursor = s.HideCursor;
            }
            if (run_.HideCursor && services_.cursor) {
                services_.cursor->setOverride(platform::CursorShape::None);
            }
        }
        CheckPresentationSize(run_.PresentationWidth, run_.PresentationHeight);
        placeWindow();
        makeSequencer();

        if (run_.TrayMode) {
            run_.TrayStopped = false;
            Timertray->start(kTrayIntervalMs);
        }
        return true;
    } catch (const platform::Error& e) {
        services_.prompter->errorBox(e.message());
    }
    created_ = false;
    return false;
}

bool TForm1::startsShown() const {
    if (!run_.TrayMode) {
        return true;
    }
    const bool trayHost = services_.trayIcon && services_.trayIcon->available();
    const bool opensByTime = run_.OpenHour < 24 && run_.OpenMinute < 60;
    return !trayHost && !opensByTime;
}

bool TForm1::findPresentation() {
    const platform::FileSystem& fs = *services_.fs;
    const QStringList& args = start_.arguments;
    const QString first = args.value(0);
    if (!first.isEmpty() && !isSwitch(first)) {
        const QString path = platform::commandLinePath(
            args, [&fs](const QString& p) { return fs.isFile(platform::argumentPath(fs, p)); });
        run_.PresentationFile = platform::argumentPath(fs, path).text();
        return true;
    }
    const platform::VPath folder(start_.programFolder);
    const QString stem = platform::programStem(start_.programName);
    run_.PresentationFile = folder.child(stem + QStringLiteral(".OVP")).text();
    if (fs.isFile(platform::VPath(run_.PresentationFile))) {
        return true;
    }
    const platform::VPath programIni = folder.child(stem + QStringLiteral(".INI"));
    if (fs.isFile(programIni)) {
        run_.PresentationFile = core::SettingsLines::load(fs, programIni).line(0);
        if (fs.isFile(platform::VPath(run_.PresentationFile))) {
            return true;
        }
    }
    platform::Prompter::FileDialog dialog;
    dialog.filter = QStringLiteral("OVP  File|*.OVP");
    const platform::VPath examples = folder.child(QStringLiteral("exemples"));
    if (fs.isDir(examples)) {
        dialog.initialFolder = examples;
    }
    const auto chosen = services_.prompter->chooseOpenFile(dialog);
    if (!chosen) {
        run_.PresentationFile.clear();
        return false;
    }
    run_.PresentationFile = chosen->text();
    return true;
}

platform::VPath TForm1::privateFolder() const {
    return platform::VPath(kTempkelv).child(
        QStringLiteral("player-%1").arg(QCoreApplication::applicationPid()));
}

void TForm1::chooseWorkFolder() {
    const platform::FileSystem& fs = *services_.fs;
    const platform::VPath programFolder(start_.programFolder);
    const platform::VPath programLanguage = programFolder.child(kLanguageFile);
    const auto useFolder = [&](const platform::VPath& folder) {
        fs.makePath(PlayWorkFolder(folder));
        if (fs.isFile(programLanguage)) {
            fs.copyFile(programLanguage, folder.child(kLanguageFile), true);
        }
        run_.PlayerFolder = folder.text();
    };
    if (run_.PrivateWorkFolder) {
        useFolder(privateFolder());
    } else if (core::IsOnCdromDrive(*services_.drives, run_.PresentationFile)) {
        useFolder(platform::VPath(kTempkelv));
    } else {
        run_.PlayerFolder = start_.programFolder;
        fs.makePath(PlayWorkFolder(programFolder));
    }
}

void TForm1::loadLanguage() {
    const platform::VPath path = platform::VPath(run_.PlayerFolder).child(kLanguageFile);
    if (services_.fs->isFile(path)) {
        memoLang_ = core::LangTable::load(*services_.fs, path);
    }
}

bool TForm1::StartNormalRun() {
    const platform::FileSystem& fs = *services_.fs;
    run_.PlayPage = 1;
    run_.SaverMode = start_.programName.toUpper().endsWith(QStringLiteral(".SCR"));
    if (!findPresentation()) {
        return false;
    }
    const platform::VPath settingsFile(lessFour(run_.PresentationFile) + QStringLiteral(".INI"));
    if (!fs.isFile(settingsFile)) {
        run_.PresentationFile.clear();
        if (run_.PrivateWorkFolder) {
            // Nothing of another run may be played: the first page is
            // missing, as it is meant to be.
            chooseWorkFolder();
            fs.deletePlainFilesIn(PlayWorkFolder(platform::VPath(run_.PlayerFolder)));
        }
        return true;
    }
    const core::SettingsLines lines = core::SettingsLines::load(fs, settingsFile);
    const PresentationSettings s = ReadPresentationSettings(lines, run_.SaverMode);
    run_.TrayMode = s.tray.TrayMode;
    run_.OpenHour = s.tray.OpenHour;
    run_.OpenMinute = s.tray.OpenMinute;
    run_.CloseHour = s.tray.CloseHour;
    run_.CloseMinute = s.tray.CloseMinute;
    if (run_.TrayMode && services_.trayIcon) {
        services_.trayIcon->add(kTrayTip);
    }
    run_.PresentationWidth = s.PresentationWidth;
    run_.PresentationHeight = s.PresentationHeight;
    run_.StartPage = s.StartPage;
    run_.PlayPage = s.StartPage;
    run_.HideCursor = s.HideCursor;
    if (run_.HideCursor && services_.cursor) {
        services_.cursor->setOverride(platform::CursorShape::None);
    }
    run_.UseArchives = s.UseArchives;
    run_.ArchiveFolder = s.ArchiveFolder;

    applicationTitle_ = platform::VPath(run_.PresentationFile).fileName();
    chooseWorkFolder();
    loadLanguage();
    const core::PackEnvironment env{fs, memoLang_,
                                    [this](const QString& text) { showMessageOk(text); }};
    UnpackForPlay(env, platform::VPath(run_.PresentationFile), platform::VPath(run_.PlayerFolder));
    return true;
}

void TForm1::placeWindow() {
    const int w = run_.PresentationWidth;
    const int h = run_.PresentationHeight;
    setGeometry((run_.ScreenWidth - w) / 2, (run_.ScreenHeight - h) / 2, w, h);
    setFixedSize(w, h);
    Im1->setGeometry(0, 0, w, h);
}

void TForm1::makeSequencer() {
    SequencerSettings settings;
    settings.playerFolder = platform::VPath(run_.PlayerFolder);
    settings.presentationSize = QSize(run_.PresentationWidth, run_.PresentationHeight);
    settings.hideCursor = run_.HideCursor;
    settings.soundAvailable = run_.SoundAvailable;
    SequencerEnvironment env{*services_.fs, memoLang_, *services_.prompter, *services_.clock,
                             [this](const QString& text) { showMessageOk(text); }};
    media::MediaHost host{services_.fs, &run_.Drives,
                          [this](int n) { return memoLang_.text(n); },
                          [this](const QString& text) { showMessageOk(text); },
                          PlayerMediaOptions(), [this] { requestClose(); }};
    toolbox_ = std::make_unique<media::MediaToolbox>(std::move(host));
    // The debug trace, off unless ORVALIS_PLAYER_TRACE names a file: a line
    // per element and per archive open, seek and read.
    std::function<void(const QString&)> trace;
    const QString traceFile = qEnvironmentVariable("ORVALIS_PLAYER_TRACE");
    if (!traceFile.isEmpty()) {
        trace = [transcript = platform::Transcript(platform::NativePath(traceFile))](
                    const QString& line) { transcript.append({line}); };
    }
    archive_ = std::make_unique<PageArchive>(ArchiveEnvironment{
        services_.fs, [this](int n) { return memoLang_.text(n); },
        [this](const QString& text) { showMessageOk(text); },
        [this](const QString& path) { return LocateActionFile(*toolbox_, path); }, trace});
    // A preview plays the project's own files, never an export's archives.
    archive_->UseArchives = run_.UseArchives && !run_.PreviewMode;
    archive_->ArchiveFolder = run_.ArchiveFolder;
    layers_ = std::make_shared<LayerCompositor>(*toolbox_, *archive_);
    layers_->setMediaPlayers(services_.mediaPlayers);
    ElementRoutines routines = StandInRoutines();
    LayerCompositor::install(layers_, routines);
    videoSurface_ = std::make_unique<VideoSurface>(*this);
    media_ = std::make_shared<MediaElements>(*toolbox_, layers_, *videoSurface_, *services_.clock);
    media_->setMediaPlayers(services_.mediaPlayers);
    media_->setTrace(trace);
    MediaElements::install(media_, routines);
    texts_ = std::make_shared<TextElements>(layers_, [this](int n) { return memoLang_.text(n); });
    TextElements::install(texts_, routines);
    controls_ = std::make_shared<TextControls>(*ComboBox1, *RichEdit1, *toolbox_, layers_);
    TextControls::install(controls_, routines);
    auto pageRoutines = std::make_shared<PlayerRoutines>(media_, texts_);
    pageRoutines->hideControls = [this] {
        controls_->HideKeywordList();
        controls_->HideLongText();
    };
    // A drive-less path of an action is taken on the program folder's drive.
    services_.fs->setCurrentFolder(platform::VPath(start_.programFolder));
    ActionEnvironment actions{*services_.fs, services_.processes, services_.shell, *toolbox_,
                              [this] { return grab().toImage(); },
                              [this] { setViewerCursor(ViewerCursor::Default); },
                              nullptr};
    if (services_.printers) {
        actions.printing = std::make_unique<PlayerPrinting>(PrintEnvironment{
            *services_.printers, *services_.prompter,
            [this](bool busy) {
                setViewerCursor(busy ? ViewerCursor::Busy : ViewerCursor::Default);
            },
            start_.printFolder});
    }
    actions_ = std::make_unique<PlayerActions>(std::move(actions));
    pageRoutines->otherAction = [this](int message, const QString& p1, const QString& p2) {
        actions_->run(message, p1, p2);
    };
    sequencer_ = std::make_unique<PageSequencer>(std::move(env), std::move(settings), routines,
                                                 pageRoutines);
    layers_->attach(*sequencer_);
    media_->attach(*sequencer_);
    texts_->attach(*sequencer_);
    controls_->attach(*sequencer_);
    videoSurface_->onPanelClick = [this] {
        sequencer_->runGuarded([this] { media_->PanelVideoClick(); });
    };
    // The pointer over the video moves as over the page: the hand over a
    // zone, the saver's exit.
    videoSurface_->onPanelMove = [this](QPoint globalPos) {
        const QPoint p = Im1->mapFromGlobal(globalPos);
        Im1MouseMove(p.x(), p.y());
    };
    videoSurface_->onBarClick = [this](MediaButton button) {
        sequencer_->runGuarded([&] { media_->barClicked(button); });
    };
    input_ = std::make_unique<ViewerInput>(
        *sequencer_, layers_.get(), *services_.fs, run_.SaverMode,
        ViewerInput::Hooks{[this] { requestClose(); },
                           [this](ViewerCursor c) { setViewerCursor(c); }});
    sequencer_->setTrace(trace);
    sequencer_->state().PlayPage = run_.PlayPage;
    Im1->setImage(&sequencer_->Im1());
    connect(sequencer_.get(), &PageSequencer::repaint, Im1, qOverload<>(&QWidget::update));
    connect(sequencer_.get(), &PageSequencer::cursorRequested, this, [this](PlayerCursor c) {
        if (services_.cursor) {
            services_.cursor->setOverride(c == PlayerCursor::Busy ? platform::CursorShape::Busy
                                                                  : platform::CursorShape::Default);
        }
    });
    connect(sequencer_.get(), &PageSequencer::pageWaiting, this, [this] {
        Im1->update();
        snapshot();
    });
    connect(sequencer_.get(), &PageSequencer::closeRequested, this, &TForm1::requestClose);
}

void TForm1::showMessageOk(const QString& text) {
    widgets::ShowMessageOk(*services_.prompter, text);
}

// Activation and close -------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || !activationDue_ || !created_) {
        return;
    }
    activationDue_ = false;
    QTimer::singleShot(0, this, [this] {
        if (!closed_ && isVisible()) {
            FormActivate();
        }
    });
}

void TForm1::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) {
        activationDue_ = true;
    }
}

void TForm1::FormActivate() {
    if (!sequencer_ || closed_) {
        return;
    }
    raise();
    activateWindow();
    sequencer_->Reset();
    layers_->activate();
    const platform::VPath keywords = platform::VPath(run_.PlayerFolder)
                                         .child(QStringLiteral("BASE"))
                                         .child(QStringLiteral("MOTS.PMG"));
    try {
        if (services_.fs->isFile(keywords)) {
            services_.fs->clearReadOnly(keywords);
            FillKeywordList(*ComboBox1,
                            core::readRecordFile<core::TKeywordRecord>(*services_.fs, keywords));
        }
    } catch (const platform::Error&) {
        // The keyword list is a convenience: the run goes on without it.
    }
    loadLanguage();
    run_.SoundAvailable = false;
    if (services_.mediaPlayers) {
        if (auto probe = services_.mediaPlayers->create()) {
            run_.SoundAvailable = probe->SoundAvailable();
        }
    }
    sequencer_->setSoundAvailable(run_.SoundAvailable);
    if (run_.PreviewMode) {
        applicationTitle_ = memoLang_.text(msg::kPreviewTitle);
    }
    const int page = sequencer_->state().PlayPage;
    sequencer_->runGuarded([&] { sequencer_->ShowPage(page, 1); });
    startInputScript();
}

void TForm1::requestClose() {
    if (closeQueued_ || closed_) {
        return;
    }
    closeQueued_ = true;
    QTimer::singleShot(0, this, [this] { close(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (created_ && !closed_) {
        FormClose();
    }
    event->accept();
    emit closed();
}

void TForm1::FormClose() {
    closed_ = true;
    const platform::FileSystem& fs = *services_.fs;
    try {
        Timertray->stop();
        if (run_.TrayMode && services_.trayIcon) {
            services_.trayIcon->remove();
        }
        if (sequencer_) {
            sequencer_->StopRun(true);
            media_->CloseAll();
            snapshot();
        }
        if (!run_.PreviewMode) {
            const platform::VPath folder(run_.PlayerFolder);
            const platform::VPath base = PlayWorkFolder(folder);
            if (fs.isDir(base) && !fs.listFiles(base).isEmpty()) {
                fs.deletePlainFilesIn(base);
                fs.removeEmptyFolder(base);
            }
            if (run_.PrivateWorkFolder && run_.PlayerFolder == privateFolder().text()) {
                fs.removeEmptyFolder(base);
                fs.deleteFile(folder.child(kLanguageFile));
                fs.removeEmptyFolder(folder);
            }
        }
        const platform::VPath tempLanguage = platform::VPath(kTempkelv).child(kLanguageFile);
        if (fs.isFile(tempLanguage)) {
            fs.clearReadOnly(tempLanguage);
            fs.deleteFile(tempLanguage);
        }
        if (!run_.HideCursor && services_.cursor) {
            services_.cursor->setOverride(platform::CursorShape::Default);
        }
    } catch (const std::exception&) {
        // Closing always ends the program.
    }
}

// Tray -----------------------------------------------------------------------

void TForm1::TimertrayTimer() {
    const QTime now = services_.clock->now().time();
    const int h = now.hour();
    const int m = now.minute();
    if (h == run_.OpenHour && m == run_.OpenMinute && !run_.TrayShown) {
        run_.TrayShown = true;
        if (run_.TrayStopped) {
            run_.TrayStopped = false;
            const int page = run_.StartPage == -1 ? 1 : run_.StartPage;
            setPlayPage(page);
            if (isVisible() && sequencer_) {
                sequencer_->runGuarded([&] { sequencer_->ShowPage(page, 1); });
            }
        }
        // The activation of the shown window starts the page.
        show();
        raise();
    }
    if (h == run_.CloseHour && m == run_.CloseMinute && run_.TrayShown) {
        hide();
        if (sequencer_) {
            sequencer_->StopRun(true);
        }
        run_.TrayShown = false;
        run_.TrayStopped = true;
    }
}

void TForm1::TrayIconMessage(platform::TrayClick click) {
    if (click == platform::TrayClick::DoubleClick) {
        show();
    } else {
        raise();
        activateWindow();
        PopupMenu1->popup(QCursor::pos());
    }
}

void TForm1::Coucou1Click() {
    if (run_.TrayStopped) {
        run_.TrayStopped = false;
        setPlayPage(1);
        // A hidden window starts the page at its activation; a shown one
        // here, once.
        if (isVisible() && sequencer_) {
            sequencer_->runGuarded([&] { sequencer_->ShowPage(1, 1); });
        }
    }
    show();
    raise();
}

void TForm1::Fermer1Click() {
    if (services_.trayIcon) {
        services_.trayIcon->remove();
    }
    close();
}

// Viewer input ---------------------------------------------------------------

void TForm1::setViewerCursor(ViewerCursor cursor) {
    if (run_.HideCursor) {
        return;
    }
    if (cursor == ViewerCursor::Hand) {
        Im1->setCursor(Qt::PointingHandCursor);
        return;
    }
    Im1->unsetCursor();
    if (services_.cursor) {
        services_.cursor->setOverride(cursor == ViewerCursor::Busy ? platform::CursorShape::Busy
                                                                   : platform::CursorShape::Default);
    }
}

void TForm1::FormMouseDown(int x, int y) {
    if (input_ && !closed_) {
        sequencer_->runGuarded([&] { input_->FormMouseDown(x, y); });
    }
}

void TForm1::Im1MouseMove(int x, int y) {
    if (input_ && !closed_) {
        sequencer_->runGuarded([&] { input_->Im1MouseMove(x, y); });
    }
}

void TForm1::FormKeyDown(int key) {
    if (input_ && !closed_) {
        input_->FormKeyDown(key);
    }
}

void TForm1::ComboBox1Click(const QString& keyword) {
    if (input_ && !closed_) {
        sequencer_->runGuarded([&] { input_->ComboBox1Click(keyword); });
    }
}

void TForm1::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    FormMouseDown(p.x(), p.y());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Im1) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            FormMouseDown(p.x(), p.y());
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            Im1MouseMove(p.x(), p.y());
        }
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The system's key codes: Esc is 27.
        FormKeyDown(key->key() == Qt::Key_Escape ? ViewerInput::kEscape : key->key());
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::startInputScript() {
    if (scriptStarted_ || !start_.inputScript) {
        return;
    }
    scriptStarted_ = true;
    try {
        const QString text = QString::fromUtf8(services_.fs->readAll(*start_.inputScript));
        for (const QString& line : text.split(u'\n')) {
            if (!line.trimmed().isEmpty()) {
                script_ << line.trimmed();
            }
        }
    } catch (const platform::Error&) {
        return;  // a test hook: no script, no input
    }
    QTimer::singleShot(0, this, [this] { runInputScript(); });
}

void TForm1::runInputScript() {
    while (!script_.isEmpty() && !closed_) {
        const QString line = script_.takeFirst();
        const QString command = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1);
        const QStringList numbers = rest.split(u' ', Qt::SkipEmptyParts);
        const auto number = [&](int i) { return platform::safeToInt(numbers.value(i)); };
        if (command == u"wait") {
            scriptTimer_->start(std::max(1, number(0)));
            return;
        }
        if (command == u"click") {
            FormMouseDown(number(0), number(1));
        } else if (command == u"move") {
            Im1MouseMove(number(0), number(1));
        } else if (command == u"key") {
            FormKeyDown(number(0));
        } else if (command == u"choose") {
            ComboBox1Click(rest);
        }
    }
}

// Snapshots ------------------------------------------------------------------

void TForm1::snapshot() {
    if (!start_.snapshotFolder || !sequencer_) {
        return;
    }
    const platform::FileSystem& fs = *services_.fs;
    const platform::VPath folder = *start_.snapshotFolder;
    try {
        ++snapshots_;
        const QString number = QStringLiteral("%1").arg(snapshots_, 3, 10, QLatin1Char('0'));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        sequencer_->Im1().save(&buffer, "PNG");
        fs.makePath(folder);
        fs.writeAllAtomic(folder.child(QStringLiteral("snap-%1.png").arg(number)), png);
        const PlayState& s = sequencer_->state();
        const QString line = QStringLiteral("%1 %2 %3-%4 %5 %6\n")
                                 .arg(number)
                                 .arg(s.PlayPage)
                                 .arg(s.RunFirstColumn)
                                 .arg(s.RunLastColumn)
                                 .arg(s.PageFinished ? 1 : 0)
                                 .arg(s.transition.TransitionType);
        const platform::VPath list = folder.child(QStringLiteral("snapshots.txt"));
        QByteArray text = fs.isFile(list) ? fs.readAll(list) : QByteArray();
        fs.writeAllAtomic(list, text + line.toUtf8());
    } catch (const platform::Error&) {
        // A test hook: a failure here never changes the run.
    }
}

}  // namespace player
