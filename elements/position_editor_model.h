#pragma once

#include "elements/page_replay.h"
#include "media/masked_image_list.h"
#include "platform/clock.h"
#include "platform/media_player.h"
#include "transitions/transition_engine.h"
#include "media/media_toolbox.h"
#include "workspace/page_model.h"
#include "workspace/state.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// The visual positioning editor without its window: the replayed page, the
// positioned element with its handles, the drag, the resize, the keys, the
// write-back of a new rectangle into the journal and the closing with its
// save. The window TForm200 paints what this holds and forwards the mouse
// and the keys; tests drive it directly.
namespace elements {

// The messages of the editor.
namespace posi_msg {
inline constexpr int kPageFileNotWritten = 14;
inline constexpr int kNoJournal = 19;
inline constexpr int kUnknownTransition = 40;
inline constexpr int kBackgroundFixed = 66;
inline constexpr int kNothingShownThere = 68;
inline constexpr int kSavePage = 113;
inline constexpr int kTextNotResized = 118;
inline constexpr int kStripNotResized = 119;
inline constexpr int kListOnlyWider = 400;
}  // namespace posi_msg

// What the editor's window gives the model: its boxes and the painters of
// the two kinds drawn by a control.
struct PositionEditorHost {
    std::function<void(const QString&)> showMessage;
    // True for OK.
    std::function<bool(const QString&)> askOkCancel;
    std::function<bool(media::PictureTarget&, const core::TElementRecord&)> paintKeywordList;
    std::function<bool(media::PictureTarget&, const core::TElementRecord&)> paintLongText;
    // The hourglass on or off; nothing when empty.
    std::function<void(bool)> busyCursor;
    // The preview's clock (its page timer) and media player, with the
    // display surface of a video (Panel1). Without a clock there is no
    // preview: the element shows its handles.
    platform::Clock* clock = nullptr;
    platform::MediaPlayer* player = nullptr;
    QWidget* videoDisplay = nullptr;
    // The model changed by itself (a tick, the end of a video).
    std::function<void()> changed;
};

// How long a previewed video may take to start playing.
inline constexpr int kVideoStartWaitMs = 10000;

// The eight handles, in the order of their panels.
enum class Handle { PGH, PGB, PDH, PDB, PCG, PCD, PCH, PCB };
inline constexpr std::array<Handle, 8> kHandles{Handle::PGH, Handle::PGB, Handle::PDH,
                                                Handle::PDB, Handle::PCG, Handle::PCD,
                                                Handle::PCH, Handle::PCB};
const char* HandleName(Handle h);

// The palette's values, taken when one of its buttons is pressed: the
// number edits as typed, and the lists' choices (nothing for a list without
// selection, which leaves its record field as it is).
struct PaletteSettings {
    QString Left, Top, Width, Height;  // Edit1..Edit4
    QString Left2, Top2;               // Edit5, Edit7: the other point of an animation
    std::optional<QString> Transition;
    std::optional<int> Speed;
    std::optional<QString> Filter;
    std::optional<int> TransitionParam;
    std::optional<QString> SoundOption;  // character duration option
    std::optional<int> FinalImage;       // list index
    std::optional<int> Times;
    std::optional<int> Segments;
    std::optional<media::WinColour> TextColour;
    std::optional<media::WinColour> ShadowColour;
    std::optional<QString> FontBlock;
    std::optional<QString> LayoutBlock;
};

class PositionEditorModel {
public:
    PositionEditorModel(workspace::WorkspaceState& state, workspace::PageModel& page,
                        media::MediaToolbox& toolbox, PositionEditorHost host);
    ~PositionEditorModel();
    PositionEditorModel(const PositionEditorModel&) = delete;
    PositionEditorModel& operator=(const PositionEditorModel&) = delete;

    // The first build (FormActivate on the first show): the page of the
    // project's size, then LoadPositionedElement and ReplayPageTo with
    // PosiRecordIndex.
    void open();

    // What the window shows.
    const QImage& page() const { return canvas_.page; }
    const media::PictureTarget& element() const { return element_; }
    QRect elementRect() const { return elementRect_; }
    bool elementVisible() const { return elementVisible_; }
    bool handlesVisible() const { return handlesVisible_; }
    QRect handleRect(Handle h) const { return handles_[std::size_t(h)]; }
    bool busy() const { return busy_; }
    bool dragging() const { return dragging_; }
    // The editor is to close (Esc, the palette's Close, a journal that ends
    // too soon); the window then runs FormClose.
    bool closeRequested() const { return closeRequested_; }
    // The palette: shown beside the element, parked out of sight by its own
    // buttons (kept for the next handle placement), or released.
    enum class PaletteState { Shown, Parked, Released };
    PaletteState paletteState() const { return paletteState_; }
    bool paletteShown() const { return paletteState_ == PaletteState::Shown; }
    // Counts the handle placements: the window sets the palette up again
    // for each.
    int placements() const { return placements_; }
    const PaletteSettings& palette() const { return palette_; }
    PaletteSettings& palette() { return palette_; }
    const workspace::RowPositionTable& rows() const { return canvas_.rows; }
    media::WinColour CurrentTransparentColour() const { return transparent_; }
    int PosiRow = 0;
    int PosiColumn = 0;
    bool arrivalMode() const { return arrivalMode_; }

    // LoadPositionedElement and ReplayPageTo with the given index, ending
    // with the handles (or closing when the journal is missing or ends too
    // soon).
    void LoadAndReplay(int index);

    // Mouse on the element (x, y relative to it), on a handle, on the page.
    void Image1MouseDown();
    void Image1MouseMove(int x, int y);
    void Image1MouseUp();
    // A press on a handle: false when it is ignored or refused (message
    // shown); then the window does not move the handle.
    bool PGHMouseDown(Handle h);
    // The handle released at its new place (its left and top in the page).
    void HandleReleased(Handle h, int handleLeft, int handleTop);
    void Image2MouseDown(int x, int y);
    // Keys: Qt::Key values.
    void FormKeyDown(int key);
    // The palette's "Move" with its values; false (the field restored,
    // the editor idle) when a number edit holds no number.
    bool BApplicClick(const PaletteSettings& settings);
    // "Apply effet": the settings written, the page replayed and the
    // element's appearance previewed.
    bool BeffetClick(const PaletteSettings& settings);
    // "See arrival": the animation shown at its other point.
    bool BitBtn3Click(const PaletteSettings& settings);
    // The second "Move", while an animation's arrival point is shown.
    bool BBougPoint2Click(const PaletteSettings& settings);
    // A colour or font changed: the text block's new size in the settings'
    // width and height, written with a replay.
    bool ApplyResizedText(const PaletteSettings& settings);
    // "Go to" a row and a column.
    void BitBtn1Click(int row, int column);
    // The palette's Close: the editor closes.
    void BitBtn2Click();

    // Draws the dragged element at (x, y) over the page copy.
    void refreshimage(int x, int y);
    void ApplyElementGeometry(int left, int top, int width, int height);
    // The rows 2..63 that a click at (x, y) matches: the highest wins; 0
    // for none.
    int HitTest(int x, int y) const;
    // Closing: false when it is refused. Saves at message 113 OK.
    bool FormClose();

    // The one way out of a failed operation: the page copy put back, the
    // handles around the element's current rectangle, idle.
    void endOperation();

    int PosiRewrittenCount = 0;

    // The preview (the appearance of the element): whether one runs, and
    // its protocol state (PosiProgress, PosiStep, PosiStopRequest).
    bool previewing() const { return previewing_; }
    const transitions::TransitionState& previewState() const { return tstate_; }
    // A previewed video is playing (Panel1 shown).
    bool videoShown() const;
    // Where the moving animation's last frame was drawn.
    QPoint movingPoint() const { return lastMovingPoint_; }
    int PosiFrame = 0;
    int PosiSegment = 0;
    int PosiSegments = 0;
    // Timer1's tick.
    void Timer1Timer();
    // The media player's end of a previewed video.
    void MediaPlayer1Notify(const platform::MediaPlayer::Notice& notice);

private:
    QString msg(int n) const { return state_.GetLangText(n); }
    void show(const QString& text) const {
        if (host_.showMessage) {
            host_.showMessage(text);
        }
    }
    void setBusy(bool on);
    void LoadPositionedElement(int index);
    void ReplayPageTo(int index);
    void BougePanelsPosi2(int left, int top, int width, int height);
    void fillPalette();
    bool LoadDragImageList();
    // The journal read whole (record 0 first); nothing (message 19 shown)
    // when it is missing.
    std::optional<std::vector<core::TElementRecord>> readJournal();
    void writeRecords(std::vector<core::TElementRecord>& journal);
    void copyJournalOverPage();
    // Starts the preview of the element the replay reached; false when the
    // element has none (its handles are shown instead).
    bool startPreview(const ReplayedElement& e);
    void startVideoPreview(const ReplayedElement& e);
    void endPreview();
    void stopPreview();
    void previewFrames(int number, transitions::TransitionState& state,
                       const transitions::TransitionInputs& in);
    void drawFrame(int index, int x, int y);
    void drawEndFrame();
    std::optional<media::WinColour> filterColour(const QString& effect, const QImage& picture) const;

    workspace::WorkspaceState& state_;
    workspace::PageModel& pageModel_;
    media::MediaToolbox& toolbox_;
    PositionEditorHost host_;

    ReplayCanvas canvas_;
    media::PictureTarget element_;
    QRect elementRect_;
    bool elementVisible_ = false;
    media::WinColour transparent_ = media::kClNone;
    std::array<QRect, 8> handles_{};
    bool handlesVisible_ = false;

    bool busy_ = false;
    bool closeRequested_ = false;
    bool replayNeeded_ = false;
    bool arrivalMode_ = false;
    bool arrivalToggle_ = false;
    int arrivalX_ = 0;
    int arrivalY_ = 0;
    bool dragging_ = false;
    int dragLeft_ = 0;
    int dragTop_ = 0;
    int halfWidth_ = 0;
    int halfHeight_ = 0;
    std::optional<QImage> pageCopy_;
    media::MaskedImageList elementList_;
    // The palette's numbers parsed before anything changes; false when
    // one holds no number.
    struct PaletteNumbers {
        int left = 0, top = 0, width = 1, height = 1, left2 = 0, top2 = 0;
    };
    std::optional<PaletteNumbers> parsePalette(const PaletteSettings& s) const;
    // The common start of the palette's buttons: busy, parked, applied.
    void startPaletteButton(const PaletteSettings& s);
    PaletteState paletteState_ = PaletteState::Released;
    int placements_ = 0;
    PaletteSettings palette_;
    // The palette's settings to write into the record, set by its buttons.
    std::optional<PaletteSettings> paletteApply_;

    std::unique_ptr<transitions::TransitionEngine> engine_;
    std::unique_ptr<platform::Timer> timer_;
    std::unique_ptr<platform::Timer> videoWait_;
    transitions::TransitionState tstate_;
    transitions::TransitionInputs tin_;
    QImage work_;
    bool previewing_ = false;
    bool videoPlaying_ = false;
    platform::MediaPlayer::PlayId videoPlay_ = 0;
    media::MaskedImageList frames_;
    bool framesTransparent_ = false;
    int loops_ = 0;
    int loopsDone_ = 0;
    int finalImage_ = 0;
    int startX_ = 0;
    int startY_ = 0;
    QPoint lastMovingPoint_;
};

}  // namespace elements
