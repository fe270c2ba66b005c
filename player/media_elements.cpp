#include "player/media_elements.h"

#include "core/messages.h"
#include "media/media_toolbox.h"
#include "platform/clock.h"
#include "player/layer_compositor.h"
#include "player/media_access.h"
#include "player/messages.h"
#include "player/page_sequencer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace player {
namespace {

using platform::MediaPlayer;
using Result = MediaPlayer::NotifyResult;

QString resultText(Result r) {
    switch (r) {
        case Result::Successful: return QStringLiteral("Successful");
        case Result::Superseded: return QStringLiteral("Superseded");
        case Result::Aborted: return QStringLiteral("Aborted");
        case Result::Failure: return QStringLiteral("Failure");
    }
    return {};
}

// An end of play that the handlers act on.
bool isEnd(Result r) {
    return r == Result::Successful || r == Result::Failure;
}

// The end position of a play: Colour2 when it lies after the start, else
// the end of the medium.
qint64 endOf(int colour1, int colour2) {
    return colour2 > colour1 ? qint64(colour2) : -1;
}

}  // namespace

MediaElements::MediaElements(media::MediaToolbox& toolbox, std::shared_ptr<LayerCompositor> layers,
                             MediaSurface& surface, platform::Clock& clock)
    : toolbox_(toolbox),
      layers_(std::move(layers)),
      surface_(surface),
      timer2_(clock.createTimer()),
      music_(std::make_shared<MusicChannel>()) {
    connect(timer2_.get(), &platform::Timer::timeout, this, [this] {
        if (seq_)
            seq_->runGuarded([this] { Timer2Timer(); });
    });
    layers_->setMusic(music_);
}

MediaElements::~MediaElements() {
    // The players go first, so no notice reaches a half-destroyed state.
    video_.reset();
    music_->player.reset();
}

void MediaElements::setMediaPlayers(platform::MediaPlayerFactory* players) {
    music_->players = players;
}

void MediaElements::setTrace(std::function<void(const QString&)> trace) {
    music_->trace = std::move(trace);
}

QString MediaElements::msg(int n) const { return toolbox_.msg(n); }

bool MediaElements::hasAction(const core::TElementRecord& r) const {
    return r.Action != msg(msg::kNoAction);
}

void MediaElements::install(const std::shared_ptr<MediaElements>& self, ElementRoutines& routines) {
    struct Routine : ElementRoutine {
        std::shared_ptr<MediaElements> m;
        void (MediaElements::*call)();
        void show(PageSequencer&) override { (m.get()->*call)(); }
    };
    const auto put = [&](ElementRoutineId id, void (MediaElements::*call)()) {
        auto r = std::make_shared<Routine>();
        r->m = self;
        r->call = call;
        routines[std::size_t(id)] = r;
    };
    put(ElementRoutineId::ShowVideoElement, &MediaElements::ShowVideoElement);
    put(ElementRoutineId::StopVideo, &MediaElements::EraseVideoElement);
    put(ElementRoutineId::ShowSoundElement, &MediaElements::ShowSoundElement);
    put(ElementRoutineId::StopSound, &MediaElements::StopSound);
}

// Players and their notices ----------------------------------------------------

void MediaElements::bindVideo(bool bound) { videoBound_ = bound; }
void MediaElements::bindMusic(bool bound) { musicBound_ = bound; }

MediaPlayer::PlayId MediaElements::playVideo() {
    video_->setPositions(videoStartMs_, videoEndMs_);
    music_->log(QStringLiteral("video positions %1 %2").arg(videoStartMs_).arg(videoEndMs_));
    videoPlay_ = video_->play();
    music_->log(QStringLiteral("video play %1").arg(videoPlay_));
    return videoPlay_;
}

MediaPlayer::PlayId MediaElements::playMusic() {
    MediaPlayer& p = *music_->player;
    p.setPositions(musicStartMs_, musicEndMs_);
    music_->log(QStringLiteral("music positions %1 %2").arg(musicStartMs_).arg(musicEndMs_));
    musicPlay_ = p.play();
    music_->log(QStringLiteral("music play %1").arg(musicPlay_));
    return musicPlay_;
}

void MediaElements::goOn() {
    seq_->state().transition.TransitionDone = true;
    seq_->PlayNextElement();
}

void MediaElements::freeVideo() {
    videoBound_ = false;
    videoPlay_ = 0;
    videoWaiting_ = 0;
    panelOnFrame_ = false;
    if (video_) {
        music_->log(QStringLiteral("video close"));
        video_.reset();
    }
    surface_.setBarVisible(false);
    surface_.releasePanel();
}

void MediaElements::closeMusic() {
    musicBound_ = false;
    musicPlay_ = 0;
    musicWaiting_ = 0;
    if (music_->player) {
        music_->log(QStringLiteral("music close"));
        music_->player.reset();
    }
}

// The video --------------------------------------------------------------------

void MediaElements::ShowVideoElement() {
    PlayState& s = seq_->state();
    const core::TElementRecord e = s.ElementRec;
    s.transition.TransitionDone = false;
    if (MediaPlayer* m = music_->player.get()) {
        musicBound_ = false;
        if (m->mode() == MediaPlayer::Mode::Playing) {
            music_->log(QStringLiteral("music stop"));
            m->stop();
        }
    }
    if (video_) {
        goOn_ = ejected_ = hideAtEnd_ = eraseAtJump_ = viewerStopped_ = false;
        videoBound_ = false;
        videoPlay_ = videoWaiting_ = 0;
    } else {
        video_ = music_->players ? music_->players->create() : nullptr;
        if (!video_) {
            goOn();
            return;
        }
        surface_.createPanel();
        videoRecord_ = -1;
        connect(video_.get(), &MediaPlayer::notified, this,
                [this](const MediaPlayer::Notice& n) {
                    seq_->runGuarded([&] { MediaPlNotify(n); });
                });
        connect(video_.get(), &MediaPlayer::firstFrame, this, [this] {
            if (panelOnFrame_) {
                panelOnFrame_ = false;
                surface_.setPanelVisible(true);
            }
        });
    }
    surface_.setPanelVisible(false);
    surface_.setPanelGeometry(QRect(e.Left, e.Top, e.Width, e.Height));
    if (!toolbox_.OpenElementMedia(e.FileName, *video_, tags::kVideo1, surface_.panelWidget(),
                                   MediaPlayer::OpenMode::Hold)) {
        if (toolbox_.host().showMessage)
            toolbox_.host().showMessage(e.FileName + u' ' + msg(kCannotBeFound));
        freeVideo();
        videoRecord_ = 0;
        goOn();
        return;
    }
    music_->log(QStringLiteral("video open ") + video_->fileName().text());
    video_->setDisplayRect(QRect(0, 0, e.Width, e.Height));

    if (e.Effect != msg(kBarNone)) {
        const QRect panel = surface_.panelGeometry();
        const QSize bar = surface_.barSize();
        const bool above = e.Effect == msg(kBarAbove);
        barPosition_ = above ? 1 : 2;
        const int left = panel.left() + int(std::lround((panel.width() - bar.width()) / 2.0));
        const int top = above ? panel.top() - bar.height() : panel.top() + panel.height();
        surface_.setBarPosition(QPoint(left, top));
        surface_.setEnabledButtons({.play = false, .stop = true, .eject = true});
        surface_.setBarVisible(true);
    } else {
        barPosition_ = 0;
        surface_.setBarVisible(false);
    }

    const bool action = hasAction(e);
    if (action) {
        videoRecord_ = s.PageIndex;
        videoRec_ = e;
        if (e.OnClick == u"non") {
            s.ActionPending = true;
        }
    } else {
        videoRecord_ = -1;
    }
    hideAtEnd_ = e.Speed == 1;
    eraseAtJump_ = e.Pause == 1.0;
    videoStartMs_ = std::max(0, e.Colour1);
    videoEndMs_ = endOf(e.Colour1, e.Colour2);

    const QString mode = e.Text;
    if (mode == msg(kVideoPlayAndGoOn) || mode == msg(kVideoPlayAndWait)) {
        const bool wait = mode == msg(kVideoPlayAndWait);
        bindVideo(wait || action);
        panelOnFrame_ = true;
        playVideo();
        if (wait) {
            videoWaiting_ = videoPlay_;
            return;
        }
        goOn();
        return;
    }
    bindVideo(true);
    goOn_ = true;
    video_->setPositions(videoStartMs_, videoEndMs_);
    surface_.setEnabledButtons({.play = true, .stop = false, .eject = false});
    surface_.setPanelVisible(true);
    goOn();
}

void MediaElements::MediaPlNotify(const MediaPlayer::Notice& n) {
    music_->log(QStringLiteral("video notice %1 %2").arg(n.play).arg(resultText(n.result)));
    if (!videoBound_ || n.play == 0 || n.play != videoPlay_ || !isEnd(n.result)) {
        return;
    }
    videoPlay_ = 0;
    const bool waiting = videoWaiting_ == n.play;
    videoWaiting_ = 0;
    if (viewerStopped_) {
        viewerStopped_ = false;
        return;
    }
    PlayState& s = seq_->state();
    if (waiting && s.ActionPending) {
        seq_->RunCurrentAction();
        return;
    }
    if (ejected_) {
        return;
    }
    if (hideAtEnd_) {
        eraseVideo(waiting ? Erase::ByTransition : Erase::Direct);
        return;
    }
    if (waiting && !s.PageFinished) {
        goOn();
    }
}

void MediaElements::barClicked(MediaButton button) {
    if (!video_) {
        return;
    }
    MediaPlClick(button);
    if (!video_) {
        return;
    }
    switch (button) {
        case MediaButton::Play:
            if (surface_.panelVisible()) {
                playVideo();
            } else {
                panelOnFrame_ = true;
                playVideo();
            }
            break;
        case MediaButton::Stop:
            music_->log(QStringLiteral("video stop"));
            video_->stop();
            break;
        case MediaButton::Eject: break;  // EraseVideo closed it
    }
}

void MediaElements::MediaPlClick(MediaButton button) {
    if (!video_) {
        return;
    }
    video_->setPositions(videoStartMs_, videoEndMs_);
    switch (button) {
        case MediaButton::Play:
            viewerStopped_ = false;
            surface_.setEnabledButtons({.play = false, .stop = true, .eject = true});
            break;
        case MediaButton::Stop:
            viewerStopped_ = true;
            surface_.setEnabledButtons({.play = true, .stop = false, .eject = true});
            break;
        case MediaButton::Eject: {
            viewerStopped_ = true;
            ejected_ = true;
            const bool waiting = videoWaiting_ != 0 && videoWaiting_ == videoPlay_;
            eraseVideo(waiting ? Erase::ByTransition : Erase::Direct);
            break;
        }
    }
}

void MediaElements::PanelVideoClick() {
    PlayState& s = seq_->state();
    if (!video_ || !s.PageFinished) {
        return;
    }
    music_->log(QStringLiteral("video stop"));
    videoPlay_ = 0;
    video_->stop();
    const bool cursor = !seq_->settings().hideCursor;
    if (cursor) {
        emit seq_->cursorRequested(PlayerCursor::Busy);
    }
    if (videoRecord_ > 0) {
        videoRecord_ = -1;
        runRecordAction(videoRec_);
    }
    if (cursor) {
        emit seq_->cursorRequested(PlayerCursor::Default);
    }
}

void MediaElements::EraseVideoElement() { eraseVideo(Erase::ByTransition); }

void MediaElements::EraseVideo() { eraseVideo(Erase::ByTransition); }

void MediaElements::eraseVideo(Erase how) {
    if (!video_ || videoRecord_ == 0) {
        if (how == Erase::ByTransition) {
            seq_->ContinueAfterMedia();
        }
        return;
    }
    QRect area = surface_.panelGeometry();
    if (barPosition_ != 0) {
        const QRect bar = surface_.barGeometry();
        area = QRect(std::min(area.left(), bar.left()), std::min(area.top(), bar.top()),
                     std::max(area.width(), bar.width()), area.height() + bar.height());
    }
    music_->log(QStringLiteral("video close"));
    video_->close();
    videoPlay_ = 0;
    videoWaiting_ = 0;
    panelOnFrame_ = false;
    videoRecord_ = -1;
    surface_.setBarVisible(false);
    const QRect panel = surface_.panelGeometry();
    surface_.setPanelGeometry(QRect(-10000, panel.top(), panel.width(), panel.height()));
    surface_.setPanelVisible(false);
    if (how == Erase::Direct) {
        eraseDirectly(area);
        return;
    }
    core::TElementRecord& e = seq_->state().ElementRec;
    e.Left = area.left();
    e.Top = area.top();
    e.Width = area.width();
    e.Height = area.height();
    e.Transition = msg(kNoTransition);
    layers_->ClearPictureElement();
}

void MediaElements::eraseDirectly(const QRect& area) {
    QImage& page = seq_->Im1();
    QPainter painter(&page);
    if (layers_->BackgroundPresent()) {
        const QImage background = layers_->backgroundPicture();
        painter.drawImage(area.topLeft(), background, area);
    } else {
        painter.fillRect(area, Qt::black);
    }
    painter.end();
    emit seq_->repaint();
}

void MediaElements::StopVideo() {
    if (!video_) {
        return;
    }
    freeVideo();
    videoRecord_ = 0;
    goOn_ = ejected_ = hideAtEnd_ = eraseAtJump_ = viewerStopped_ = false;
    barPosition_ = 0;
}

// The music ----------------------------------------------------------------------

void MediaElements::ShowSoundElement() {
    PlayState& s = seq_->state();
    const core::TElementRecord e = s.ElementRec;
    s.transition.TransitionDone = false;
    const bool action = hasAction(e);
    if (!seq_->settings().soundAvailable) {
        if (action && e.OnClick == u"non") {
            music_->record = s.PageIndex;
            musicRec_ = e;
            const qint64 ms = qint64(e.Colour2) - qint64(e.Colour1);
            timer2_->start(int(std::clamp<qint64>(ms, 1, std::numeric_limits<int>::max())));
        }
        goOn();
        return;
    }
    if (video_) {
        music_->log(QStringLiteral("video stop"));
        video_->stop();
    }
    if (music_->player) {
        loop_ = stopAtJump_ = endAction_ = backgroundMusic_ = false;
        music_->record = 0;
        music_->characterSound = false;
        musicBound_ = false;
        musicPlay_ = musicWaiting_ = 0;
        MediaPlayer& p = *music_->player;
        if (p.mode() == MediaPlayer::Mode::Playing) {
            music_->log(QStringLiteral("music stop"));
            p.stop();
        }
        music_->log(QStringLiteral("music close"));
        p.close();
    } else {
        music_->player = music_->players ? music_->players->create() : nullptr;
        if (music_->player) {
            connect(music_->player.get(), &MediaPlayer::notified, this,
                    [this](const MediaPlayer::Notice& n) {
                        seq_->runGuarded([&] { MediaMusNotify(n); });
                    });
        }
    }
    if (!music_->player ||
        !toolbox_.OpenElementMedia(e.FileName, *music_->player, tags::kMusic1,
                                   surface_.panelWidget(), MediaPlayer::OpenMode::Hold)) {
        backgroundMusic_ = false;
        closeMusic();
        music_->record = 0;
        goOn();
        return;
    }
    music_->log(QStringLiteral("music open ") + music_->player->fileName().text());
    if (action) {
        music_->record = s.PageIndex;
        musicRec_ = e;
        endAction_ = e.OnClick == u"non";
    } else {
        music_->record = -1;
    }
    loop_ = e.Speed == 1;
    stopAtJump_ = e.Pause == 1.0;
    backgroundMusic_ = e.Extra2 == 1;
    musicStartMs_ = std::max(0, e.Colour1);
    musicEndMs_ = endOf(e.Colour1, e.Colour2);
    if (e.Text == msg(kSoundPlayAndGoOn)) {
        // A looping sound needs its end to play again.
        bindMusic(action || loop_);
        playMusic();
        goOn();
    } else if (e.Text == msg(kSoundPlayAndWait)) {
        bindMusic(true);
        musicWaiting_ = playMusic();
    } else {
        bindMusic(false);
        goOn();
    }
}

void MediaElements::MediaMusNotify(const MediaPlayer::Notice& n) {
    music_->log(QStringLiteral("music notice %1 %2").arg(n.play).arg(resultText(n.result)));
    if (!musicBound_ || n.play == 0 || n.play != musicPlay_ || !isEnd(n.result) ||
        music_->characterSound) {
        return;
    }
    musicPlay_ = 0;
    const bool waiting = musicWaiting_ == n.play;
    musicWaiting_ = 0;
    if (endAction_) {
        endAction_ = false;
        if (!backgroundMusic_ && !loop_) {
            finishPageWithAction(music_->record);
        }
        return;
    }
    const bool replay = loop_ && n.result == Result::Successful && music_->player;
    if (replay) {
        playMusic();
    }
    if (waiting && !replay && !seq_->state().PageFinished) {
        goOn();
    }
}

void MediaElements::finishPageWithAction(int record) {
    seq_->CountPageFinished();
    if (record > 0) {
        runRecordAction(musicRec_);
    }
}

void MediaElements::runRecordAction(const core::TElementRecord& r) {
    seq_->state().ReverseNextPending = r.ReverseNext == u"oui";
    seq_->RunAction(r.Action, r.ActionParam1, r.ActionParam2);
}

void MediaElements::Timer2Timer() {
    timer2_->stop();
    if (music_->record <= 0) {
        return;
    }
    seq_->CountPageFinished();
    music_->record = 0;
    runRecordAction(musicRec_);
}

void MediaElements::StopSound() {
    if (!seq_->settings().soundAvailable) {
        goOn();
        return;
    }
    if (!endAction_) {
        if (MediaPlayer* p = music_->player.get()) {
            backgroundMusic_ = loop_ = false;
            musicBound_ = false;
            musicPlay_ = musicWaiting_ = 0;
            music_->log(QStringLiteral("music stop"));
            p->stop();
            music_->record = -1;
        }
        seq_->ContinueAfterMedia();
        return;
    }
    endAction_ = false;
    if (backgroundMusic_ || loop_) {
        seq_->ContinueAfterMedia();
        return;
    }
    finishPageWithAction(music_->record);
}

void MediaElements::StopMusic() {
    if (seq_ && !seq_->settings().soundAvailable) {
        // Timer2 stands in for the music that cannot play: it stops where
        // the music would, so a sound left behind by a jump never runs its
        // end action on the page that followed.
        timer2_->stop();
        music_->record = 0;
        return;
    }
    if (!seq_ || !music_->player) {
        return;
    }
    if (music_->characterSound) {
        closeMusic();
        music_->characterSound = false;
        music_->record = 0;
        return;
    }
    if (!backgroundMusic_) {
        closeMusic();
        music_->record = 0;
    }
}

void MediaElements::CloseAll() {
    timer2_->stop();
    StopVideo();
    closeMusic();
    music_->record = 0;
    music_->characterSound = false;
    backgroundMusic_ = loop_ = endAction_ = false;
}

// Actions 289 and 290 -------------------------------------------------------------

void MediaElements::toggleVideo() {
    if (!video_ || videoRecord_ == 0) {
        return;
    }
    if (video_->mode() == MediaPlayer::Mode::Playing) {
        videoPlay_ = 0;
        videoWaiting_ = 0;
        music_->log(QStringLiteral("video stop"));
        video_->stop();
        return;
    }
    viewerStopped_ = false;
    playVideo();
}

void MediaElements::toggleMusic() {
    MediaPlayer* p = music_->player.get();
    if (!p || music_->record == 0 || music_->characterSound) {
        return;
    }
    if (p->mode() == MediaPlayer::Mode::Playing) {
        musicPlay_ = 0;
        musicWaiting_ = 0;
        music_->log(QStringLiteral("music stop"));
        p->stop();
        return;
    }
    playMusic();
}

// The page routines -----------------------------------------------------------------

void MediaElements::releaseLayers() { layers_->releaseLayers(); }

void MediaElements::stopElements() {
    StopVideo();
    StopMusic();
    layers_->stopElements();
}

void MediaElements::clearBackgroundMusic() {
    backgroundMusic_ = false;
    loop_ = false;
    layers_->clearBackgroundMusic();
}

void MediaElements::preloadStarting() { layers_->preloadStarting(); }
void MediaElements::preloadDone() { layers_->preloadDone(); }
void MediaElements::preload(int index, const core::TElementRecord& element) {
    layers_->preload(index, element);
}
void MediaElements::frameStrips(int number, transitions::TransitionState& state,
                                const transitions::TransitionInputs& inputs) {
    layers_->frameStrips(number, state, inputs);
}
int MediaElements::slotOf(int kind) const { return layers_->slotOf(kind); }

void MediaElements::ClearAllLayers() {
    if (video_ && videoRecord_ == -1 && eraseAtJump_) {
        eraseAtJump_ = false;
        eraseVideo(Erase::Direct);
    }
    if (MediaPlayer* p = music_->player.get();
        p && music_->record == -1 && !backgroundMusic_ && stopAtJump_ && !music_->characterSound) {
        stopAtJump_ = false;
        musicBound_ = false;
        musicPlay_ = musicWaiting_ = 0;
        music_->log(QStringLiteral("music stop"));
        p->stop();
    }
    layers_->ClearAllLayers();
}

void MediaElements::runOtherAction(int message, const QString& p1, const QString& p2) {
    layers_->runOtherAction(message, p1, p2);
}

}  // namespace player
