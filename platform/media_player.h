#pragma once

#include "platform/errors.h"
#include "platform/vpath.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QWidget;

namespace platform {

// A media file the player cannot open or probe.
class MediaError : public Error {
public:
    using Error::Error;
};

// What probe() learns of a media file without playing it.
struct MediaProbe {
    qint64 lengthMs = 0;
    // The video's own size; 0 × 0 for sound.
    QSize videoSize{0, 0};
};

// A media player, one medium at a time. Every start of playing is a play
// with an id of its own, and every play ends in exactly one notice:
//
//  - open(path, window, mode) returns at once with the id of a new play;
//    the medium loads afterwards. With OpenMode::Play it plays from the
//    start position to the end position as soon as it is loaded; with
//    OpenMode::Hold it waits at the start position for play().
//  - The notice of a play carries its id and one result:
//      Successful  played to its end position (the end of the medium
//                  unless setPositions() said otherwise);
//      Failure     the medium could not be opened or played, with the
//                  reason (a missing, empty or corrupt file, no medium
//                  open for play(), or a medium that does not load in time);
//      Aborted     ended by stop() or close();
//      Superseded  ended by a newer open() or play() on the same player.
//    A play held by OpenMode::Hold that is never played ends like any
//    other: Aborted at the stop or close, Superseded by the play() that
//    starts it.
//  - Notices are always delivered later, on the user-interface thread,
//    never from inside the call that caused them; they arrive in the order
//    the plays ended. A player that is destroyed sends no more notices.
//  - play() on a medium already open (a replay, a loop) starts a new play
//    with a new id, from the start position of setPositions() when one was
//    set since the last play, else from the current position (from the
//    beginning when the medium was played to its end). An earlier play
//    still running ends with Superseded. pause() and resume() keep the play
//    and its id.
//  - setPositions() holds for the next play only; the end position is
//    kept within 50 ms.
//  - open() never runs a nested event loop: commands given while the
//    medium loads (play, stop, setPositions, seek) take effect once it
//    has loaded.
//  - probe(path, timeoutMs) blocks until the length and the video size are
//    known, at most timeoutMs; a file it cannot read in that time raises
//    MediaError. It does not disturb the medium that is open.
//  - The display is a video surface made inside the window given to
//    open(), over the display rectangle (the whole window when it is
//    empty), which the picture fills without keeping its aspect; it
//    stays hidden until the first frame (firstFrame()). Sound, or a
//    null window, has none. A video plays without an audio device.
//  - close() releases the file at once; neither it nor the player's
//    destruction waits for the backend.
//  - SoundAvailable() says whether an audio output exists and MIDI files
//    can be played.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    // NotOpen: nothing open (never opened, or closed); NotReady: still
    // loading, or failed; Stopped: open and not playing (held, stopped
    // where it was, or played to its end); Playing from play() until the
    // end, a stop or an error.
    enum class Mode { NotReady, Stopped, Playing, Paused, NotOpen };
    enum class NotifyResult { Successful, Superseded, Aborted, Failure };
    enum class OpenMode { Play, Hold };
    // Ids count from 1; 0 is no play.
    using PlayId = quint64;

    struct Notice {
        PlayId play = 0;
        NotifyResult result = NotifyResult::Failure;
        QString reason;  // for Failure
    };

    using QObject::QObject;
    ~MediaPlayer() override = default;

    virtual PlayId open(const VPath& path, QWidget* window, OpenMode mode) = 0;
    // The medium released; a running play ends with Aborted.
    virtual void close() = 0;
    virtual PlayId play() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Playing stops where it is; a running play ends with Aborted.
    virtual void stop() = 0;
    // Start and end of the next play, in milliseconds; a negative end plays
    // to the end of the medium.
    virtual void setPositions(qint64 startMs, qint64 endMs) = 0;
    // Moves the current position, playing or not.
    virtual void seek(qint64 positionMs) = 0;

    virtual VPath fileName() const = 0;
    virtual qint64 position() const = 0;
    // 0 until the medium has loaded.
    virtual qint64 length() const = 0;
    // The video's size once it has loaded; 0 × 0 for sound.
    virtual QSize naturalSize() const = 0;
    virtual Mode mode() const = 0;
    // The play that has not ended yet, 0 when none.
    virtual PlayId currentPlay() const = 0;

    // The video surface, nullptr when there is none.
    virtual QWidget* display() const = 0;
    // Where the video is shown in the window, in its coordinates.
    virtual void setDisplayRect(const QRect& rect) = 0;

    virtual MediaProbe probe(const VPath& path, int timeoutMs) = 0;
    virtual bool SoundAvailable() const = 0;

signals:
    void notified(const platform::MediaPlayer::Notice& notice);
    void positionChanged(qint64 positionMs);
    void lengthChanged(qint64 lengthMs);
    void modeChanged(platform::MediaPlayer::Mode mode);
    // The first picture of a play's video is on its display (never for
    // sound or without a display).
    void firstFrame();
};

// Makes the media players of a program; Services carries one.
class MediaPlayerFactory {
public:
    virtual ~MediaPlayerFactory() = default;
    virtual std::unique_ptr<MediaPlayer> create() = 0;
};

// How long the dialogs wait for a probe.
inline constexpr int kMediaProbeTimeoutMs = 10000;

}  // namespace platform
