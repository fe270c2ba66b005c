#include "platform/qt_media_player.h"

#include "platform/fs.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaDevices>
#include <QDir>
#include <QMediaMetaData>
#include <QStandardPaths>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <gst/gst.h>
#include <algorithm>

namespace platform {
namespace {

// Whether GStreamer has its fluidsynth element, which plays MIDI. Asked of
// GStreamer itself (the library Qt's backend plays through), once.
bool midiElementPresent() {
    static const bool present = [] {
        if (!gst_init_check(nullptr, nullptr, nullptr)) {
            return false;
        }
        GstElementFactory* factory = gst_element_factory_find("fluiddec");
        if (!factory) {
            return false;
        }
        gst_object_unref(factory);
        return true;
    }();
    return present;
}

// Whether fluidsynth has a SoundFont to play MIDI with: an .sf2 file in
// sounds/sf2 of a system data folder, where it looks for one.
bool soundFontPresent() {
    static const bool present = [] {
        const QStringList folders = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, QStringLiteral("sounds/sf2"),
            QStandardPaths::LocateDirectory);
        for (const QString& folder : folders + QStringList{QStringLiteral("/usr/share/sounds/sf2")}) {
            if (!QDir(folder).entryList({QStringLiteral("*.sf2")}, QDir::Files).isEmpty()) {
                return true;
            }
        }
        return false;
    }();
    return present;
}

bool isLoaded(QMediaPlayer::MediaStatus status) {
    return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia ||
           status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia;
}

QSize videoSizeOf(const QMediaPlayer& player) {
    if (!player.hasVideo()) {
        return {0, 0};
    }
    QSize size = player.metaData().value(QMediaMetaData::Resolution).toSize();
    if (size.isEmpty()) {
        for (const QMediaMetaData& track : player.videoTracks()) {
            size = track.value(QMediaMetaData::Resolution).toSize();
            if (!size.isEmpty()) {
                break;
            }
        }
    }
    if (size.isEmpty() && player.videoSink()) {
        size = player.videoSink()->videoSize();
    }
    return size.isEmpty() ? QSize(0, 0) : size;
}

}  // namespace

void PrepareMediaBackend() { qputenv("QT_MEDIA_BACKEND", "gstreamer"); }

QtMediaPlayer::QtMediaPlayer(const FileSystem& fs, QObject* parent)
    : MediaPlayer(parent), fs_(fs), audio_(new QAudioOutput(this)),
      player_(new QMediaPlayer(this)) {
    player_->setAudioOutput(audio_);
    posClock_.start();
    loadLimit_.setSingleShot(true);
    endTimer_.setSingleShot(true);
    endTimer_.setTimerType(Qt::PreciseTimer);
    connect(&endTimer_, &QTimer::timeout, this, &QtMediaPlayer::reachEnd);
    connect(&loadLimit_, &QTimer::timeout, this, [this] {
        if (load_ == Load::Loading) {
            fail(QStringLiteral("The media file %1 did not open in time.").arg(file_.text()));
        }
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, &QtMediaPlayer::onStatus);
    connect(player_, &QMediaPlayer::positionChanged, this, &QtMediaPlayer::onPosition);
    connect(player_, &QMediaPlayer::errorOccurred, this, &QtMediaPlayer::onError);
    // The end of a medium is told by its status, except on a replay that
    // ends before the backend has moved its status off EndOfMedia: the
    // status then never changes, but the backend still stops by itself
    // (this class only ever pauses it, and fail() ends the play first).
    connect(player_, &QMediaPlayer::playbackStateChanged, this,
            [this](QMediaPlayer::PlaybackState state) {
                if (state == QMediaPlayer::StoppedState && mode_ == Mode::Playing) {
                    endOfMedia();
                }
            });
    connect(player_, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (load_ == Load::Loaded) {
            emit lengthChanged(ms);
        }
    });
}

QtMediaPlayer::~QtMediaPlayer() {
    // Nothing more is reported while the backend winds down.
    player_->disconnect(this);
    player_->stop();
    player_->setVideoOutput(nullptr);
    delete video_.data();
}

std::optional<QString> QtMediaPlayer::nativeFile(const VPath& path, QString* reason) const {
    const auto native = fs_.resolve(path);
    if (!native || !fs_.isFile(path)) {
        *reason = QStringLiteral("The media file %1 does not exist.").arg(path.text());
        return std::nullopt;
    }
    if (fs_.fileSize(path) <= 0) {
        *reason = QStringLiteral("The media file %1 is empty.").arg(path.text());
        return std::nullopt;
    }
    return native->str();
}

void QtMediaPlayer::setMode(Mode mode) {
    if (mode_ != mode) {
        mode_ = mode;
        emit modeChanged(mode);
    }
}

void QtMediaPlayer::end(NotifyResult result, const QString& reason) {
    if (current_ == 0) {
        return;
    }
    const Notice notice{current_, result, reason};
    endTimer_.stop();
    current_ = 0;
    started_ = false;
    playWhenLoaded_ = false;
    QMetaObject::invokeMethod(
        this, [this, notice] { emit notified(notice); }, Qt::QueuedConnection);
}

MediaPlayer::PlayId QtMediaPlayer::newPlay() {
    end(NotifyResult::Superseded);
    current_ = ++lastId_;
    return current_;
}

void QtMediaPlayer::fail(const QString& reason) {
    loadLimit_.stop();
    load_ = Load::Failed;
    end(NotifyResult::Failure, reason);
    player_->stop();
    setMode(Mode::NotReady);
}

void QtMediaPlayer::placeDisplay() {
    if (!video_) {
        return;
    }
    QWidget* window = video_->parentWidget();
    video_->setGeometry(displayRect_.isEmpty() && window ? window->rect() : displayRect_);
}

void QtMediaPlayer::dropDisplay() {
    player_->setVideoOutput(nullptr);
    delete video_.data();
}

MediaPlayer::PlayId QtMediaPlayer::open(const VPath& path, QWidget* window, OpenMode mode) {
    const PlayId id = newPlay();
    loadLimit_.stop();
    player_->stop();
    file_ = path;
    QString reason;
    const auto native = nativeFile(path, &reason);
    if (!native) {
        dropDisplay();
        player_->setSource(QUrl());
        fail(reason);
        return id;
    }
    if (window) {
        if (!video_ || video_->parentWidget() != window) {
            dropDisplay();
            video_ = new QVideoWidget(window);
            video_->setAspectRatioMode(Qt::IgnoreAspectRatio);
            connect(video_->videoSink(), &QVideoSink::videoFrameChanged, this,
                    &QtMediaPlayer::onFrame);
        }
        placeDisplay();
        // Hidden until its first frame, so nothing shows before the video.
        video_->hide();
        awaitingFrame_ = true;
        player_->setVideoOutput(video_.data());
    } else {
        // No display: a video's pictures go to a sink nobody shows.
        dropDisplay();
        player_->setVideoSink(&hiddenSink_);
    }
    // Without an audio device a video still plays, silent.
    player_->setAudioOutput(QMediaDevices::audioOutputs().isEmpty() ? nullptr : audio_);
    load_ = Load::Loading;
    seekWhenLoaded_ = -1;
    playWhenLoaded_ = mode == OpenMode::Play;
    setMode(Mode::NotReady);
    loadLimit_.start(kLoadTimeoutMs);
    // The same file again loads afresh: the backend ignores a source it has.
    player_->setSource(QUrl());
    player_->setSource(QUrl::fromLocalFile(*native));
    return id;
}

void QtMediaPlayer::close() {
    end(NotifyResult::Aborted);
    loadLimit_.stop();
    load_ = Load::None;
    player_->stop();
    player_->setSource(QUrl());
    dropDisplay();
    start_ = -1;
    end_ = -1;
    seekWhenLoaded_ = -1;
    setMode(Mode::NotOpen);
}

void QtMediaPlayer::startPlaying() {
    const qint64 length = player_->duration();
    startAt_ = start_ >= 0 ? start_ : -1;
    if (start_ >= 0) {
        player_->setPosition(start_);
    } else if (player_->mediaStatus() == QMediaPlayer::EndOfMedia ||
               (length > 0 && player_->position() >= length)) {
        player_->setPosition(0);
    }
    playEnd_ = end_;
    start_ = -1;
    end_ = -1;
    started_ = true;
    playWhenLoaded_ = false;
    player_->play();
    posMs_ = startAt_ >= 0 ? startAt_ : player_->position();
    frozen_ = false;
    reported_ = false;
    posAt_ = posClock_.elapsed();
    setMode(Mode::Playing);
}

void QtMediaPlayer::armEnd(qint64 positionMs) {
    if (positionMs <= 0) {
        positionMs = 0;
    }
    if (started_ && current_ != 0 && playEnd_ >= 0 && mode_ == Mode::Playing) {
        endTimer_.start(int(std::clamp<qint64>(playEnd_ - positionMs, 0, 1 << 30)));
    }
}

void QtMediaPlayer::reachEnd() {
    if (started_ && current_ != 0 && playEnd_ >= 0 && mode_ == Mode::Playing) {
        // The backend starts late and reports late: the timer is a guess
        // until the position itself says the end is reached.
        const qint64 at = position();
        if (at < playEnd_ - kEndSlackMs) {
            endTimer_.start(int(std::min<qint64>(playEnd_ - at, 1 << 30)));
            return;
        }
        player_->pause();
        freeze();
        setMode(Mode::Stopped);
        end(NotifyResult::Successful);
    }
}

void QtMediaPlayer::freeze() {
    posMs_ = position();
    frozen_ = true;
}

void QtMediaPlayer::onFrame() {
    if (awaitingFrame_ && video_ && load_ == Load::Loaded) {
        awaitingFrame_ = false;
        video_->show();
        emit firstFrame();
    }
}

MediaPlayer::PlayId QtMediaPlayer::play() {
    const PlayId id = newPlay();
    switch (load_) {
        case Load::Loaded: startPlaying(); break;
        case Load::Loading: playWhenLoaded_ = true; break;
        case Load::None:
        case Load::Failed: end(NotifyResult::Failure, QStringLiteral("No media file is open.")); break;
    }
    return id;
}

void QtMediaPlayer::pause() {
    if (mode_ == Mode::Playing) {
        player_->pause();
        freeze();
        setMode(Mode::Paused);
    }
}

void QtMediaPlayer::resume() {
    if (mode_ == Mode::Paused) {
        player_->play();
        frozen_ = false;
        reported_ = false;
        posAt_ = posClock_.elapsed();
        setMode(Mode::Playing);
    }
}

void QtMediaPlayer::stop() {
    end(NotifyResult::Aborted);
    if (load_ == Load::Loaded) {
        if (player_->playbackState() == QMediaPlayer::PlayingState) {
            player_->pause();
        }
        freeze();
        setMode(Mode::Stopped);
    }
}

void QtMediaPlayer::setPositions(qint64 startMs, qint64 endMs) {
    start_ = std::max<qint64>(startMs, 0);
    end_ = endMs;
}

void QtMediaPlayer::seek(qint64 positionMs) {
    if (load_ == Load::Loading) {
        seekWhenLoaded_ = std::max<qint64>(positionMs, 0);
        return;
    }
    player_->setPosition(std::max<qint64>(positionMs, 0));
    posMs_ = std::max<qint64>(positionMs, 0);
    posAt_ = posClock_.elapsed();
    frozen_ = false;
    armEnd(posMs_);
}

qint64 QtMediaPlayer::position() const {
    if (load_ != Load::Loaded) {
        return player_->position();
    }
    // The backend reports its position now and then: between reports a
    // play's position runs on with the clock.
    qint64 at = posMs_;
    if (mode_ == Mode::Playing && reported_) {
        at += posClock_.elapsed() - posAt_;
    }
    const qint64 length = player_->duration();
    return length > 0 ? std::min(at, length) : at;
}

qint64 QtMediaPlayer::length() const { return load_ == Load::Loaded ? player_->duration() : 0; }

QSize QtMediaPlayer::naturalSize() const {
    return load_ == Load::Loaded ? videoSizeOf(*player_) : QSize(0, 0);
}

QWidget* QtMediaPlayer::display() const { return video_.data(); }

void QtMediaPlayer::setDisplayRect(const QRect& rect) {
    displayRect_ = rect;
    placeDisplay();
}

void QtMediaPlayer::onStatus(QMediaPlayer::MediaStatus status) {
    if (load_ == Load::Loading && isLoaded(status)) {
        loadLimit_.stop();
        load_ = Load::Loaded;
        emit lengthChanged(player_->duration());
        if (seekWhenLoaded_ >= 0) {
            player_->setPosition(seekWhenLoaded_);
            seekWhenLoaded_ = -1;
        }
        if (playWhenLoaded_ && current_ != 0) {
            startPlaying();
        } else {
            if (start_ >= 0) {
                player_->setPosition(start_);
            }
            setMode(Mode::Stopped);
        }
        return;
    }
    if (status == QMediaPlayer::InvalidMedia && load_ != Load::Failed && load_ != Load::None) {
        const QString error = player_->errorString();
        fail(error.isEmpty() ? QStringLiteral("The media file %1 cannot be played.").arg(file_.text())
                             : error);
        return;
    }
    if (status == QMediaPlayer::EndOfMedia) {
        endOfMedia();
    }
}

void QtMediaPlayer::endOfMedia() {
    if (started_ && current_ != 0) {
        posMs_ = player_->duration();
        frozen_ = true;
        setMode(Mode::Stopped);
        end(NotifyResult::Successful);
    }
}

void QtMediaPlayer::onPosition(qint64 positionMs) {
    if (!frozen_) {
        if (mode_ != Mode::Playing || positionMs != posMs_ || !reported_) {
            posMs_ = positionMs;
            posAt_ = posClock_.elapsed();
        }
        if (mode_ == Mode::Playing) {
            reported_ = true;
        }
    }
    emit positionChanged(positionMs);
    if (started_ && current_ != 0 && playEnd_ >= 0 && positionMs >= playEnd_ &&
        mode_ == Mode::Playing) {
        reachEnd();
        return;
    }
    armEnd(positionMs);
}

void QtMediaPlayer::onError(QMediaPlayer::Error error, const QString& text) {
    if (error == QMediaPlayer::NoError || load_ == Load::None) {
        return;
    }
    fail(text.isEmpty() ? QStringLiteral("The media file %1 cannot be played.").arg(file_.text())
                        : text);
}

MediaProbe QtMediaPlayer::probe(const VPath& path, int timeoutMs) {
    QString reason;
    const auto native = nativeFile(path, &reason);
    if (!native) {
        throw MediaError(reason);
    }
    // A player of its own, silent: the backend loads sound only with an
    // audio output, and a video's size is known from its first frame.
    QMediaPlayer prober;
    QAudioOutput silent;
    silent.setVolume(0);
    prober.setAudioOutput(&silent);
    QVideoSink sink;
    prober.setVideoSink(&sink);

    enum class Step { Loading, Framing, Done, Failed } step = Step::Loading;
    QString error;
    QSize videoSize(0, 0);
    QEventLoop loop;
    connect(&prober, &QMediaPlayer::mediaStatusChanged, &loop,
            [&](QMediaPlayer::MediaStatus status) {
                if (step == Step::Loading && isLoaded(status)) {
                    if (prober.hasVideo()) {
                        step = Step::Framing;
                        // The frame needs no sound: without the audio
                        // output the pipeline does not wait for its sink.
                        prober.setAudioOutput(nullptr);
                        prober.play();
                    } else {
                        step = Step::Done;
                        loop.quit();
                    }
                } else if (status == QMediaPlayer::InvalidMedia && step != Step::Done) {
                    step = Step::Failed;
                    loop.quit();
                }
            });
    connect(&sink, &QVideoSink::videoFrameChanged, &loop, [&](const QVideoFrame& frame) {
        if (step == Step::Framing && frame.isValid() && !frame.size().isEmpty()) {
            videoSize = frame.size();
            step = Step::Done;
            loop.quit();
        }
    });
    connect(&prober, &QMediaPlayer::errorOccurred, &loop,
            [&](QMediaPlayer::Error, const QString& text) {
                if (step != Step::Done) {
                    step = Step::Failed;
                    error = text;
                    loop.quit();
                }
            });
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(std::max(timeoutMs, 0));
    prober.setSource(QUrl::fromLocalFile(*native));
    if (step == Step::Loading || step == Step::Framing) {
        loop.exec();
    }
    const qint64 lengthMs = prober.duration();
    prober.stop();
    switch (step) {
        case Step::Done: return {lengthMs, videoSize};
        case Step::Failed:
            throw MediaError(error.isEmpty()
                                 ? QStringLiteral("The media file %1 cannot be played.").arg(path.text())
                                 : error);
        case Step::Loading:
        case Step::Framing: break;
    }
    throw MediaError(QStringLiteral("The media file %1 did not open in time.").arg(path.text()));
}

bool QtMediaPlayer::SoundAvailable() const {
    return !QMediaDevices::audioOutputs().isEmpty() && midiElementPresent() && soundFontPresent();
}

std::unique_ptr<MediaPlayer> QtMediaPlayerFactory::create() {
    return std::make_unique<QtMediaPlayer>(fs_);
}

}  // namespace platform
