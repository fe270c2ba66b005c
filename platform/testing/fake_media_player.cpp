#include "platform/testing/fake_media_player.h"

#include <QMetaObject>

namespace platform::testing {

void FakeMediaPlayer::open() {
    log << QStringLiteral("open ") + file_.text();
    if (refuseOpen) {
        open_ = false;
        mode_ = Mode::NotReady;
        throw MediaError(QStringLiteral("Cannot open the media file %1.").arg(file_.text()));
    }
    open_ = true;
    mode_ = Mode::Stopped;
    position_ = 0;
    start_ = 0;
    end_ = -1;
}

void FakeMediaPlayer::close() {
    log << QStringLiteral("close");
    open_ = false;
    mode_ = Mode::NotReady;
}

void FakeMediaPlayer::play() {
    if (!open_) {
        throw MediaError(QStringLiteral("No media file is open."));
    }
    const qint64 end = end_ < 0 ? scriptedLength : end_;
    log << QStringLiteral("play %1-%2").arg(start_).arg(end);
    position_ = start_;
    mode_ = Mode::Playing;
    // The end position holds for this play only.
    end_ = -1;
    pendingEnd_ = end;
}

void FakeMediaPlayer::stop() {
    log << QStringLiteral("stop");
    if (mode_ == Mode::Playing) {
        mode_ = Mode::Stopped;
    }
    complete(NotifyResult::Successful);
}

void FakeMediaPlayer::rewind() {
    log << QStringLiteral("rewind");
    position_ = 0;
    start_ = 0;
    complete(NotifyResult::Successful);
}

void FakeMediaPlayer::setPositions(qint64 startMs, qint64 endMs) {
    start_ = startMs;
    end_ = endMs;
}

void FakeMediaPlayer::setDisplay(QWidget* display, const QRect& rect) {
    display_ = display;
    displayRect_ = rect;
    log << (display ? QStringLiteral("display") : QStringLiteral("display none"));
}

void FakeMediaPlayer::finishPlaying() {
    if (mode_ != Mode::Playing) {
        return;
    }
    position_ = pendingEnd_;
    mode_ = Mode::Stopped;
    complete(NotifyResult::Successful);
}

void FakeMediaPlayer::complete(NotifyResult result) {
    if (!notify_) {
        return;
    }
    notify_ = false;
    QMetaObject::invokeMethod(
        this, [this, result] { emit notified(result); }, Qt::QueuedConnection);
}

}  // namespace platform::testing
