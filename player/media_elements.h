#pragma once

#include "core/records.h"
#include "platform/media_player.h"
#include "player/element_routines.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

class QWidget;

namespace media {
class MediaToolbox;
}
namespace platform {
class Clock;
class Timer;
}  // namespace platform

namespace player {

class LayerCompositor;
class PageSequencer;

// The music player, which also plays a character's sound: the layers and
// the media routines share it.
struct MusicChannel {
    platform::MediaPlayerFactory* players = nullptr;
    std::unique_ptr<platform::MediaPlayer> player;  // MusicPlayer
    // MusicRecord: 0 none, -1 without action, else the record index.
    int record = 0;
    // The player plays a character's sound.
    bool characterSound = false;
    // The debug trace of media commands and notices (none when empty).
    std::function<void(const QString&)> trace;

    void log(const QString& line) const {
        if (trace)
            trace(QStringLiteral("media ") + line);
    }
};

// The buttons of the video's control bar.
enum class MediaButton { Play, Stop, Eject };
struct MediaButtons {
    bool play = false;
    bool stop = false;
    bool eject = false;
    bool operator==(const MediaButtons&) const = default;
};

// The video's panel and control bar as the media routines drive them; the
// window makes them from widgets, the tests from records.
class MediaSurface {
public:
    virtual ~MediaSurface() = default;
    // The panel, made hidden; released at StopVideo and at close.
    virtual void createPanel() = 0;
    virtual void releasePanel() = 0;
    // The display the video player draws in; nullptr without a panel.
    virtual QWidget* panelWidget() const = 0;
    virtual void setPanelGeometry(const QRect& rect) = 0;
    virtual QRect panelGeometry() const = 0;
    virtual void setPanelVisible(bool visible) = 0;
    virtual bool panelVisible() const = 0;
    // The bar: Play, Stop and Eject visible; the player whose time it shows.
    virtual QSize barSize() const = 0;
    virtual void setBarPosition(const QPoint& topLeft) = 0;
    virtual QRect barGeometry() const = 0;
    virtual void setBarVisible(bool visible) = 0;
    virtual bool barVisible() const = 0;
    virtual void setEnabledButtons(const MediaButtons& enabled) = 0;
    virtual MediaButtons enabledButtons() const = 0;
};

// The video and sound elements of the player: the video (kind 2) in a
// panel with its optional bar, the music (kind 1) without a display, their
// end notices, the end action of a sound without a sound device (Timer2),
// the jump rules and the background music across pages. Served as the
// sequencer's page routines over the layers, which it passes every call
// on to.
//
// Notices count only for the play they belong to and only as Successful
// or Failure (an unplayable file ends a wait like an end, with no box);
// the sequence goes on from a notice only when it waits on that very play
// (modes 395 and 381), so a late end never plays the next element twice.
class MediaElements : public QObject, public PageRoutines {
    Q_OBJECT
public:
    // The modes of the record's Text.
    static constexpr int kVideoPlayAndWait = 395;
    static constexpr int kVideoPlayAndGoOn = 396;
    static constexpr int kVideoWaitForViewer = 397;
    static constexpr int kSoundPlayAndGoOn = 380;
    static constexpr int kSoundPlayAndWait = 381;
    // The bar placement of the record's Effect.
    static constexpr int kBarNone = 390;
    static constexpr int kBarAbove = 392;
    // The missing media file's trailer.
    static constexpr int kCannotBeFound = 44;
    // The transition of the erasure.
    static constexpr int kNoTransition = 220;

    MediaElements(media::MediaToolbox& toolbox, std::shared_ptr<LayerCompositor> layers,
                  MediaSurface& surface, platform::Clock& clock);
    ~MediaElements() override;

    // The sequencer played; set once, before the first run.
    void attach(PageSequencer& sequencer) { seq_ = &sequencer; }
    void setMediaPlayers(platform::MediaPlayerFactory* players);
    void setTrace(std::function<void(const QString&)> trace);
    const std::shared_ptr<MusicChannel>& music() const { return music_; }

    // The element routines of the dispatch table.
    void ShowVideoElement();
    void ShowSoundElement();
    void StopSound();
    // Kind 2 with the disappearance marker.
    void EraseVideoElement();
    static void install(const std::shared_ptr<MediaElements>& self, ElementRoutines& routines);

    // The handlers bound at run time.
    void MediaPlNotify(const platform::MediaPlayer::Notice& notice);
    void MediaMusNotify(const platform::MediaPlayer::Notice& notice);
    // The bar's button: this handler first, then the button's own command.
    void barClicked(MediaButton button);
    void MediaPlClick(MediaButton button);
    void PanelVideoClick();
    void Timer2Timer();

    // Closes the video and erases its area; with no video the sequence goes
    // on (ContinueAfterMedia).
    void EraseVideo();
    void StopVideo();
    void StopMusic();
    // At the window's close: Timer2 off, the video and the music (background
    // music too) released.
    void CloseAll();

    // The page routines.
    void releaseLayers() override;
    void stopElements() override;
    void clearBackgroundMusic() override;
    void preloadStarting() override;
    void preloadDone() override;
    void preload(int index, const core::TElementRecord& element) override;
    void frameStrips(int number, transitions::TransitionState& state,
                     const transitions::TransitionInputs& inputs) override;
    int slotOf(int kind) const override;
    void ClearAllLayers() override;
    void runOtherAction(int message, const QString& p1, const QString& p2) override;
    void toggleVideo() override;
    void toggleMusic() override;

    // State, for the window and the tests.
    platform::MediaPlayer* VideoPlayer() const { return video_.get(); }
    platform::MediaPlayer* MusicPlayer() const { return music_->player.get(); }
    int VideoRecord() const { return videoRecord_; }
    int MusicRecord() const { return music_->record; }
    bool BackgroundMusic() const { return backgroundMusic_; }
    bool musicLoops() const { return loop_; }
    platform::Timer& Timer2() { return *timer2_; }

private:
    enum class Erase { ByTransition, Direct };
    void eraseVideo(Erase how);
    void eraseDirectly(const QRect& area);
    void freeVideo();
    void closeMusic();
    void bindVideo(bool bound);
    void bindMusic(bool bound);
    platform::MediaPlayer::PlayId playVideo();
    platform::MediaPlayer::PlayId playMusic();
    void showPanelOnFrame();
    // The page counts as finished; the action of record index runs (none
    // for 0 or -1).
    void finishPageWithAction(int record);
    void runRecordAction(const core::TElementRecord& r);
    bool hasAction(const core::TElementRecord& r) const;
    QString msg(int n) const;
    void goOn();

    media::MediaToolbox& toolbox_;
    std::shared_ptr<LayerCompositor> layers_;
    MediaSurface& surface_;
    PageSequencer* seq_ = nullptr;
    std::unique_ptr<platform::Timer> timer2_;
    std::shared_ptr<MusicChannel> music_;

    // Video state.
    std::unique_ptr<platform::MediaPlayer> video_;
    int videoRecord_ = 0;
    core::TElementRecord videoRec_;  // the video's record, for its action
    int barPosition_ = 0;  // 0 none, 1 above, 2 below
    bool goOn_ = false;
    bool ejected_ = false;
    bool hideAtEnd_ = false;
    bool eraseAtJump_ = false;
    bool viewerStopped_ = false;
    bool videoBound_ = false;
    qint64 videoStartMs_ = 0;
    qint64 videoEndMs_ = -1;
    platform::MediaPlayer::PlayId videoPlay_ = 0;
    platform::MediaPlayer::PlayId videoWaiting_ = 0;  // the wait of mode 395
    bool panelOnFrame_ = false;

    // Music state.
    core::TElementRecord musicRec_;  // the sound's record, for its action
    bool loop_ = false;
    bool stopAtJump_ = false;
    bool endAction_ = false;
    bool backgroundMusic_ = false;
    bool musicBound_ = false;
    qint64 musicStartMs_ = 0;
    qint64 musicEndMs_ = -1;
    platform::MediaPlayer::PlayId musicPlay_ = 0;
    platform::MediaPlayer::PlayId musicWaiting_ = 0;  // the wait of mode 381
};

}  // namespace player
