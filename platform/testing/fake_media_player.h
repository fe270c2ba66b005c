#pragma once

#include "platform/media_player.h"

#include <QStringList>

namespace platform::testing {

// A scripted media player: tests set what opening gives (length, natural
// size, or a refusal) and end the playing themselves; every command is
// written to a log. Notifications are queued, as a real player delivers
// them, and arrive when the event loop runs.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    explicit FakeMediaPlayer(QObject* parent = nullptr) : MediaPlayer(parent) {}

    // Script.
    qint64 scriptedLength = 10000;
    QSize scriptedNaturalSize;
    bool refuseOpen = false;

    // Log: "open C:\x.avi", "play 0-5000", "stop", "close", "rewind",
    // "display" or "display none".
    QStringList log;

    void setFileName(const VPath& file) override { file_ = file; }
    VPath fileName() const override { return file_; }
    void open() override;
    void close() override;
    void play() override;
    void stop() override;
    void rewind() override;
    void setPositions(qint64 startMs, qint64 endMs) override;
    qint64 position() const override { return position_; }
    qint64 length() const override { return open_ ? scriptedLength : 0; }
    Mode mode() const override { return mode_; }
    QSize naturalSize() const override { return open_ ? scriptedNaturalSize : QSize(); }
    void setDisplay(QWidget* display, const QRect& rect = {}) override;
    QWidget* display() const override { return display_; }
    QRect displayRect() const { return displayRect_; }
    void setNotify(bool on) override { notify_ = on; }
    bool isOpen() const { return open_; }

    // The medium reached the end position of the current play.
    void finishPlaying();

private:
    void complete(NotifyResult result);

    VPath file_;
    bool open_ = false;
    bool notify_ = false;
    Mode mode_ = Mode::NotReady;
    qint64 position_ = 0;
    qint64 start_ = 0;
    qint64 end_ = -1;
    qint64 pendingEnd_ = 0;
    QWidget* display_ = nullptr;
    QRect displayRect_;
};

}  // namespace platform::testing
