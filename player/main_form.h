#pragma once

#include "core/drive_scan.h"
#include "core/lang_table.h"
#include "core/records.h"
#include "platform/services.h"
#include "platform/tray_icon.h"
#include "platform/vpath.h"
#include "player/layer_compositor.h"
#include "player/media_elements.h"
#include "player/video_surface.h"
#include "player/page_archive.h"
#include "player/page_sequencer.h"
#include "player/viewer_input.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QTextEdit;

namespace platform {
class PublishedWindow;
class Timer;
}  // namespace platform

namespace player {
class PlayerActions;
class TextControls;
class TextElements;
}  // namespace player

namespace player {

// What a player process is started with.
struct PlayerStart {
    // The program's folder as the system spells it: "C:\prog", no trailing
    // backslash.
    QString programFolder;
    // The program's own file name: "runorva", or "demo.scr" for a
    // screen-saver copy.
    QString programName;
    // The command line without the program.
    QStringList arguments;
    // A folder for a picture of Im1 and a line of snapshots.txt whenever
    // the page starts waiting and at close; none by default.
    std::optional<platform::VPath> snapshotFolder;
    // A script of viewer input replayed through the window's handlers from
    // the first activation on, a command a line: "click X Y", "move X Y",
    // "key N", "choose <keyword>", "wait <ms>"; none by default.
    std::optional<platform::VPath> inputScript;
    // A folder that receives every print job as its own PDF file instead
    // of a printer; none by default.
    std::optional<platform::VPath> printFolder;
};

// The state of a run that start-up sets and the other routines of the
// player read, with their shared names.
struct RunState {
    QString PlayerFolder;     // holds base and rlang.asc
    core::DriveState Drives;  // MediaDrive, CdDrive, KnownDrives
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int PresentationWidth = 640;
    int PresentationHeight = 480;
    int PlayPage = 1;  // until the play state exists; then the sequencer's
    int StartPage = -1;
    QString PresentationFile;
    bool UseArchives = false;
    QString ArchiveFolder;
    bool PreviewMode = false;
    bool SaverMode = false;
    bool HideCursor = false;
    bool TrayMode = false;
    int OpenHour = 0;
    int OpenMinute = 0;
    int CloseHour = 0;
    int CloseMinute = 0;
    bool TrayShown = false;
    bool TrayStopped = false;
    bool SoundAvailable = false;
    // A normal run that goes on while another process holds the
    // single-instance lock (the authoring tool): it plays from a work
    // folder of its own below C:\tempkelv and never touches the program
    // folder's base.
    bool PrivateWorkFolder = false;
};

// Fills the keyword list from the records of a keyword file: disabled and
// empty without records; else every non-empty Keyword of records 1 on, in
// file order, the list enabled and its first item selected.
void FillKeywordList(QComboBox& combo, const std::vector<core::TKeywordRecord>& keywords);

// The page picture on the window: paints the sequencer's Im1.
class PagePicture : public QWidget {
    Q_OBJECT
public:
    explicit PagePicture(QWidget* parent);
    void setImage(const QImage* image) { image_ = image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* image_ = nullptr;
};

// The player's one window: borderless and black, titled "Form1" (the
// authoring tool finds a running preview by that title, a second player
// finds the first one by it), showing the page picture Im1 of the
// presentation's size. FormCreate decides the run mode and puts the
// presentation into its work folder; each time the window is shown (first
// show, tray opening, "Exécuter...") the activation starts the page afresh;
// closing releases everything and removes the work folder of a normal run.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kWindowTitle = "Form1";
    static constexpr auto kInstanceLockName = "ZEVFirstIntance";
    static constexpr int kTrayIntervalMs = 2000;

    TForm1(const platform::Services& services, PlayerStart start, QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up. False when the program is to end at once: a second
    // instance (the first one was raised), the open dialog cancelled, or a
    // failure shown in the standard error box.
    bool FormCreate();
    // Whether the program shows the window once started: not in tray mode,
    // unless no tray can hold the icon and no opening time would ever show
    // the window.
    bool startsShown() const;
    bool IsFirstInstance();

    void FormActivate();
    void FormClose();
    void TimertrayTimer();
    void TrayIconMessage(platform::TrayClick click);
    void Coucou1Click();
    void Fermer1Click();

    // The viewer's input, each under the sequencer's barrier.
    void FormMouseDown(int x, int y);
    void Im1MouseMove(int x, int y);
    void FormKeyDown(int key);
    void ComboBox1Click(const QString& keyword);
    ViewerInput* viewerInput() { return input_.get(); }

    const RunState& run() const { return run_; }
    RunState& run() { return run_; }
    // The application title: "Orvalis Player", the pack's file name, or
    // message 24 in a preview.
    const QString& applicationTitle() const { return applicationTitle_; }
    core::LangTable& MemoLang() { return memoLang_; }
    PageSequencer* sequencer() { return sequencer_.get(); }
    MediaElements* mediaElements() { return media_.get(); }
    int playPage() const;
    bool holdsInstanceLock() const { return holdsLock_; }
    bool closedDone() const { return closed_; }

    PagePicture* Im1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Coucou1 = nullptr;
    QAction* Fermer1 = nullptr;
    std::unique_ptr<platform::Timer> Timer2;
    std::unique_ptr<platform::Timer> Timertray;

signals:
    // FormClose has run: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The application's keys (also those of ComboBox1 and RichEdit1) and
    // Im1's mouse.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False: the program ends (the open dialog was cancelled).
    bool StartNormalRun();
    bool findPresentation();
    void chooseWorkFolder();
    platform::VPath privateFolder() const;
    void loadLanguage();
    void placeWindow();
    void makeSequencer();
    void setPlayPage(int page);
    void showMessageOk(const QString& text);
    void snapshot();
    void requestClose();
    void setViewerCursor(ViewerCursor cursor);
    // The input script: loaded at the first activation, then one command a
    // step.
    void startInputScript();
    void runInputScript();

    const platform::Services& services_;
    PlayerStart start_;
    RunState run_;
    QString applicationTitle_ = QStringLiteral("Orvalis Player");
    core::LangTable memoLang_;
    // The media routines, the page archive and the layers the sequencer's
    // pictures go through; made with the sequencer.
    std::unique_ptr<media::MediaToolbox> toolbox_;
    std::unique_ptr<PageArchive> archive_;
    std::shared_ptr<LayerCompositor> layers_;
    // The video panel and bar, and the video and sound elements over the
    // layers (the sequencer's page routines).
    std::unique_ptr<VideoSurface> videoSurface_;
    std::shared_ptr<MediaElements> media_;
    std::unique_ptr<PageSequencer> sequencer_;
    std::shared_ptr<TextElements> texts_;
    std::shared_ptr<TextControls> controls_;
    std::unique_ptr<PlayerActions> actions_;
    std::unique_ptr<ViewerInput> input_;
    QStringList script_;
    bool scriptStarted_ = false;
    std::unique_ptr<platform::Timer> scriptTimer_;
    std::unique_ptr<platform::PublishedWindow> published_;
    bool holdsLock_ = false;
    bool created_ = false;
    bool activationDue_ = true;
    bool closed_ = false;
    bool closeQueued_ = false;
    int snapshots_ = 0;
};

}  // namespace player
