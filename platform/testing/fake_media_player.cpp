#include "platform/testing/fake_media_player.h"

#include <QMetaObject>

namespace platform::testing {

FakeMediaPlayer::FakeMediaPlayer(QObject* parent) : MediaPlayer(parent) {
    endTimer_.setSingleShot(true);
    connect(&endTimer_, &QTimer::timeout, this, &FakeMediaPlayer::finishPlaying);
}

const FakeMediaPlayer::Medium& FakeMediaPlayer::mediumOf(const VPath& path) const {
    const auto it = media.find(path.text());
    return it == media.end() ? defaultMedium : *it;
}

void FakeMediaPlayer::notifyLater(Notice notice) {
    QMetaObject::invokeMethod(
        this, [this, notice] { emit notified(notice); }, Qt::QueuedConnection);
}

void FakeMediaPlayer::end(NotifyResult result, const QString& reason) {
    endTimer_.stop();
    if (current_ == 0) {
        return;
    }
    notifyLater({current_, result, reason});
    current_ = 0;
}

void FakeMediaPlayer::setMode(Mode mode) {
    if (mode_ != mode) {
        mode_ = mode;
        emit modeChanged(mode);
    }
}

MediaPlayer::PlayId FakeMediaPlayer::newPlay() {
    end(NotifyResult::Superseded);
    current_ = ++lastId_;
    return current_;
}

void FakeMediaPlayer::startPlaying() {
    if (start_ >= 0) {
        position_ = start_;
    } else if (position_ >= medium_.lengthMs) {
        position_ = 0;
    }
    playEnd_ = end_ < 0 ? medium_.lengthMs : end_;
    log << QStringLiteral("play %1-%2").arg(position_).arg(playEnd_);
    start_ = -1;
    end_ = -1;
    emit positionChanged(position_);
    setMode(Mode::Playing);
    if (medium_.endAfterMs >= 0) {
        endTimer_.start(medium_.endAfterMs);
    }
    if (display_ && !medium_.videoSize.isEmpty() && !frameShown_) {
        frameShown_ = true;
        QMetaObject::invokeMethod(this, [this] { emit firstFrame(); }, Qt::QueuedConnection);
    }
}

MediaPlayer::PlayId FakeMediaPlayer::open(const VPath& path, QWidget* window, OpenMode mode) {
    log << QStringLiteral("open ") + path.text();
    const PlayId id = newPlay();
    file_ = path;
    medium_ = mediumOf(path);
    display_ = medium_.refused ? nullptr : window;
    frameShown_ = false;
    position_ = 0;
    if (medium_.refused) {
        open_ = false;
        setMode(Mode::NotReady);
        end(NotifyResult::Failure,
            medium_.reason.isEmpty()
                ? QStringLiteral("Cannot open the media file %1.").arg(path.text())
                : medium_.reason);
        return id;
    }
    open_ = true;
    emit lengthChanged(medium_.lengthMs);
    if (mode == OpenMode::Play) {
        startPlaying();
    } else {
        if (start_ >= 0) {
            position_ = start_;
        }
        setMode(Mode::Stopped);
    }
    return id;
}

void FakeMediaPlayer::close() {
    log << QStringLiteral("close");
    end(NotifyResult::Aborted);
    open_ = false;
    display_ = nullptr;
    position_ = 0;
    setMode(Mode::NotOpen);
}

MediaPlayer::PlayId FakeMediaPlayer::play() {
    const PlayId id = newPlay();
    if (!open_) {
        end(NotifyResult::Failure, QStringLiteral("No media file is open."));
        return id;
    }
    startPlaying();
    return id;
}

void FakeMediaPlayer::pause() {
    log << QStringLiteral("pause");
    if (mode_ == Mode::Playing) {
        endTimer_.stop();
        setMode(Mode::Paused);
    }
}

void FakeMediaPlayer::resume() {
    log << QStringLiteral("resume");
    if (mode_ == Mode::Paused) {
        setMode(Mode::Playing);
        if (medium_.endAfterMs >= 0) {
            endTimer_.start(medium_.endAfterMs);
        }
    }
}

void FakeMediaPlayer::stop() {
    log << QStringLiteral("stop");
    end(NotifyResult::Aborted);
    if (open_) {
        setMode(Mode::Stopped);
    }
}

void FakeMediaPlayer::setPositions(qint64 startMs, qint64 endMs) {
    start_ = startMs;
    end_ = endMs;
}

void FakeMediaPlayer::seek(qint64 positionMs) {
    log << QStringLiteral("seek %1").arg(positionMs);
    moveTo(positionMs);
}

void FakeMediaPlayer::moveTo(qint64 positionMs) {
    position_ = qBound<qint64>(0, positionMs, open_ ? medium_.lengthMs : 0);
    emit positionChanged(position_);
}

void FakeMediaPlayer::finishPlaying() {
    if (mode_ != Mode::Playing || current_ == 0) {
        return;
    }
    position_ = playEnd_;
    emit positionChanged(position_);
    setMode(Mode::Stopped);
    end(medium_.outcome, medium_.reason);
}

MediaProbe FakeMediaPlayer::probe(const VPath& path, int /*timeoutMs*/) {
    log << QStringLiteral("probe ") + path.text();
    const Medium& m = mediumOf(path);
    if (m.refused) {
        throw MediaError(m.reason.isEmpty()
                             ? QStringLiteral("Cannot open the media file %1.").arg(path.text())
                             : m.reason);
    }
    return {m.lengthMs, m.videoSize};
}

std::unique_ptr<MediaPlayer> FakeMediaPlayerFactory::create() {
    auto player = std::make_unique<FakeMediaPlayer>();
    player->media = media;
    player->defaultMedium = defaultMedium;
    player->soundAvailable = soundAvailable;
    made.emplace_back(player.get());
    return player;
}

}  // namespace platform::testing
