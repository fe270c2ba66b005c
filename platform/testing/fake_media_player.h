#pragma once

#include "platform/media_player.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <vector>

namespace platform::testing {

// A scripted media player with the contract of MediaPlayer: tests say what
// each medium is (its length and video size, whether it opens, how and when
// a play of it ends) and may end a play themselves. Every command is
// written to a log. Notices are queued, as the real player delivers them,
// and arrive when the event loop runs, as does the first frame of a video
// played on a display.
class FakeMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    struct Medium {
        qint64 lengthMs = 10000;
        QSize videoSize{0, 0};
        // A refused medium: probe() raises MediaError and a play of it ends
        // with Failure at once.
        bool refused = false;
        // How a play of it ends when it reaches its end by itself.
        NotifyResult outcome = NotifyResult::Successful;
        QString reason;
        // A play ends by itself this long after it starts; a negative value
        // leaves it running until finishPlaying().
        int endAfterMs = -1;
    };

    explicit FakeMediaPlayer(QObject* parent = nullptr);

    // Script: media by the text of their path, the others are defaultMedium.
    QHash<QString, Medium> media;
    Medium defaultMedium;
    bool soundAvailable = true;

    // Log: "open C:\x.avi", "play 0-5000", "pause", "resume", "stop",
    // "close", "seek 300", "probe C:\x.avi".
    QStringList log;

    PlayId open(const VPath& path, QWidget* window, OpenMode mode) override;
    void close() override;
    PlayId play() override;
    void pause() override;
    void resume() override;
    void stop() override;
    void setPositions(qint64 startMs, qint64 endMs) override;
    void seek(qint64 positionMs) override;

    VPath fileName() const override { return file_; }
    qint64 position() const override { return position_; }
    qint64 length() const override { return open_ ? medium_.lengthMs : 0; }
    QSize naturalSize() const override { return open_ ? medium_.videoSize : QSize(0, 0); }
    Mode mode() const override { return mode_; }
    PlayId currentPlay() const override { return current_; }

    QWidget* display() const override { return display_; }
    void setDisplayRect(const QRect& rect) override { displayRect_ = rect; }
    QRect displayRect() const { return displayRect_; }

    MediaProbe probe(const VPath& path, int timeoutMs) override;
    bool SoundAvailable() const override { return soundAvailable; }

    bool isOpen() const { return open_; }
    // The running play reaches its end position: it ends as its medium says.
    void finishPlaying();
    // The position moves on while playing, as the real player reports it.
    void moveTo(qint64 positionMs);

private:
    const Medium& mediumOf(const VPath& path) const;
    PlayId newPlay();
    void startPlaying();
    void setMode(Mode mode);
    // The running play, if any, ends with result.
    void end(NotifyResult result, const QString& reason = {});
    void notifyLater(Notice notice);

    VPath file_;
    Medium medium_;
    bool open_ = false;
    Mode mode_ = Mode::NotOpen;
    PlayId lastId_ = 0;
    PlayId current_ = 0;
    qint64 position_ = 0;
    qint64 start_ = -1;
    qint64 end_ = -1;
    qint64 playEnd_ = 0;
    QWidget* display_ = nullptr;
    bool frameShown_ = false;
    QRect displayRect_;
    QTimer endTimer_;
};

// Makes fake players that share one script, and keeps them for the test.
class FakeMediaPlayerFactory : public MediaPlayerFactory {
public:
    std::unique_ptr<MediaPlayer> create() override;

    QHash<QString, FakeMediaPlayer::Medium> media;
    FakeMediaPlayer::Medium defaultMedium;
    bool soundAvailable = true;
    // Every player made, in order; a player destroyed leaves nullptr.
    std::vector<QPointer<FakeMediaPlayer>> made;
};

}  // namespace platform::testing
