#pragma once

#include "platform/media_player.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QElapsedTimer>
#include <QTimer>
#include <QVideoSink>
#include <optional>

class QAudioOutput;
class QVideoWidget;

namespace platform {

class FileSystem;

// Chooses the GStreamer backend of Qt Multimedia, which plays MIDI through
// its fluidsynth element (Debian's Qt also ships an FFmpeg backend, which
// does not). Every program's main calls it before its application object.
void PrepareMediaBackend();

// The media player over Qt Multimedia: a QMediaPlayer with an audio
// output, and a QVideoWidget made inside the window of open() for video.
class QtMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    explicit QtMediaPlayer(const FileSystem& fs, QObject* parent = nullptr);
    ~QtMediaPlayer() override;

    // A medium that has not loaded after this long fails.
    static constexpr int kLoadTimeoutMs = 15000;

    PlayId open(const VPath& path, QWidget* window, OpenMode mode) override;
    void close() override;
    PlayId play() override;
    void pause() override;
    void resume() override;
    void stop() override;
    void setPositions(qint64 startMs, qint64 endMs) override;
    void seek(qint64 positionMs) override;

    VPath fileName() const override { return file_; }
    qint64 position() const override;
    qint64 length() const override;
    QSize naturalSize() const override;
    Mode mode() const override { return mode_; }
    PlayId currentPlay() const override { return current_; }

    QWidget* display() const override;
    void setDisplayRect(const QRect& rect) override;

    MediaProbe probe(const VPath& path, int timeoutMs) override;
    bool SoundAvailable() const override;

private:
    enum class Load { None, Loading, Loaded, Failed };

    PlayId newPlay();
    void end(NotifyResult result, const QString& reason = {});
    void fail(const QString& reason);
    void setMode(Mode mode);
    void startPlaying();
    void placeDisplay();
    void dropDisplay();
    // The native file of path, or the reason it cannot be played.
    std::optional<QString> nativeFile(const VPath& path, QString* reason) const;

    void onStatus(QMediaPlayer::MediaStatus status);
    // The backend reached the end of the medium: the play ends Successful.
    void endOfMedia();
    void onPosition(qint64 positionMs);
    void onError(QMediaPlayer::Error error, const QString& text);
    // The single-shot timer of the end position, armed from the position.
    void armEnd(qint64 positionMs);
    void reachEnd();
    void onFrame();
    // The position stops where the play is.
    void freeze();

    const FileSystem& fs_;
    QAudioOutput* audio_;
    QMediaPlayer* player_;
    QPointer<QVideoWidget> video_;
    QRect displayRect_;
    VPath file_;
    Load load_ = Load::None;
    Mode mode_ = Mode::NotOpen;
    PlayId lastId_ = 0;
    PlayId current_ = 0;
    // The current play has started playing (it is not held or loading).
    bool started_ = false;
    bool playWhenLoaded_ = false;
    qint64 start_ = -1;
    qint64 end_ = -1;
    qint64 playEnd_ = -1;
    QTimer loadLimit_;
    QTimer endTimer_;
    QVideoSink hiddenSink_;
    static constexpr qint64 kEndSlackMs = 5;
    // The position as last reported, and when.
    QElapsedTimer posClock_;
    qint64 posMs_ = 0;
    qint64 posAt_ = 0;
    qint64 startAt_ = -1;
    bool frozen_ = false;
    bool reported_ = false;
    qint64 seekWhenLoaded_ = -1;
    bool awaitingFrame_ = false;
};

// The real players of a program.
class QtMediaPlayerFactory : public MediaPlayerFactory {
public:
    explicit QtMediaPlayerFactory(const FileSystem& fs) : fs_(fs) {}
    std::unique_ptr<MediaPlayer> create() override;

private:
    const FileSystem& fs_;
};

}  // namespace platform
