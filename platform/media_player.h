#pragma once

#include "platform/errors.h"
#include "platform/vpath.h"

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// A media file the player cannot open or play.
class MediaError : public Error {
public:
    using Error::Error;
};

// A media player with the behaviour the system's code relies on:
//  - open() is synchronous: afterwards length(), naturalSize() and mode()
//    are known; a file that cannot be opened raises MediaError;
//  - play() is asynchronous: mode() becomes Playing later;
//  - setPositions() applies to the next play() only;
//  - notify is one-shot: setNotify(true) asks for one notified() signal when
//    the next command completes (a stop while it is pending completes it),
//    always delivered later on the user-interface thread, never from inside
//    the command;
//  - the display is a widget and a rectangle in it; sound files have none.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    enum class Mode { NotReady, Stopped, Playing, Recording, Seeking, Paused, Open };
    enum class NotifyResult { Successful, Superseded, Aborted, Failure };

    using QObject::QObject;
    ~MediaPlayer() override = default;

    virtual void setFileName(const VPath& file) = 0;
    virtual VPath fileName() const = 0;

    virtual void open() = 0;
    virtual void close() = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // Back to the start (the "previous" button).
    virtual void rewind() = 0;
    // Start and end of the next play, in milliseconds; a negative end plays
    // to the end of the medium.
    virtual void setPositions(qint64 startMs, qint64 endMs) = 0;
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;
    virtual Mode mode() const = 0;
    // The size of the video as it reports it; empty for sound or before the
    // first frame.
    virtual QSize naturalSize() const = 0;
    // nullptr for no display; an empty rectangle is the whole widget.
    virtual void setDisplay(QWidget* display, const QRect& rect = {}) = 0;
    virtual QWidget* display() const = 0;
    virtual void setNotify(bool on) = 0;

signals:
    void notified(platform::MediaPlayer::NotifyResult result);
};

}  // namespace platform
