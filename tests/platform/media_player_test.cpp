// The media player's contract, checked on the real player over files made
// here (a WAV, a MIDI file and a short video from GStreamer's test source)
// and on the fake with the same table. The real player needs a sound
// server: without one its tests are skipped with the reason, unless
// ORVALIS_REQUIRE_SOUND=1 (CI), which makes them fail instead.
#include "platform/drives.h"
#include "platform/fs.h"
#include "platform/qt_media_player.h"
#include "platform/testing/fake_media_player.h"
#include "platform/testing/media_files.h"

#include <gtest/gtest.h>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QVideoWidget>
#include <QWidget>
#include <QtEndian>
#include <cmath>
#include <memory>

namespace {

using platform::MediaPlayer;
using platform::VPath;
using Result = MediaPlayer::NotifyResult;
using platform::testing::FakeMediaPlayer;
using platform::testing::MakeMidi;
using platform::testing::MakeWav;

constexpr auto Play = MediaPlayer::OpenMode::Play;
constexpr auto Hold = MediaPlayer::OpenMode::Hold;

// Every wait is bounded; a real medium of a second ends well within this.
constexpr int kNoticeWaitMs = 20000;

constexpr int kToneMs = 1000;
constexpr int kVideoMs = 1000;
const QSize kVideoSize(320, 240);

constexpr int kShortToneMs = 300;

// The media of the table, as files for the real player or as scripts for
// the fake.
struct Media {
    VPath wav{QStringLiteral("C:\\media\\tone.wav")};
    VPath shortWav{QStringLiteral("C:\\media\\short.wav")};
    VPath midi{QStringLiteral("C:\\media\\tune.mid")};
    VPath video{QStringLiteral("C:\\media\\clip.avi")};
    VPath missing{QStringLiteral("C:\\media\\none.wav")};
    VPath empty{QStringLiteral("C:\\media\\empty.wav")};
    VPath corrupt{QStringLiteral("C:\\media\\corrupt.avi")};
};

enum class Kind { Real, Fake };

class MediaPlayerContract : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        window_.resize(kVideoSize);
        if (GetParam() == Kind::Fake) {
            auto fake = std::make_unique<FakeMediaPlayer>();
            FakeMediaPlayer::Medium sound{.lengthMs = kToneMs, .endAfterMs = 100};
            fake->media[m_.wav.text()] = sound;
            fake->media[m_.midi.text()] = sound;
            fake->media[m_.shortWav.text()] = sound;
            fake->media[m_.shortWav.text()].lengthMs = kShortToneMs;
            fake->media[m_.video.text()] = {.lengthMs = kVideoMs, .videoSize = kVideoSize,
                                            .endAfterMs = 100};
            for (const VPath& bad : {m_.missing, m_.empty, m_.corrupt}) {
                fake->media[bad.text()].refused = true;
            }
            player_ = std::move(fake);
            return;
        }
        // A drive of its own rather than a TempRoot: GStreamer's fluidsynth
        // finds its SoundFont through the system's XDG data folders, which
        // a TempRoot replaces.
        ASSERT_TRUE(dir_.isValid());
        drives_->setDrive(u'C', dir_.path(), platform::DriveKind::Fixed);
        fs_ = std::make_unique<platform::FileSystem>(drives_);
        player_ = std::make_unique<platform::QtMediaPlayer>(*fs_);
        if (!player_->SoundAvailable()) {
            const char* why = "no sound server answers (or GStreamer's fluidsynth element is "
                              "missing): start one, as .ci/run does, to test the real player";
            if (qEnvironmentVariable("ORVALIS_REQUIRE_SOUND") == u"1") {
                FAIL() << why;
            }
            GTEST_SKIP() << why;
        }
        writeFile("media/tone.wav", MakeWav(kToneMs));
        writeFile("media/short.wav", MakeWav(kShortToneMs));
        writeFile("media/tune.mid", MakeMidi());
        writeFile("media/empty.wav", {});
        QByteArray junk = "RIFF\x10\0\0\0AVI LIST";
        for (int i = 0; i < 4000; ++i) {
            junk += char((i * 7919) & 0xff);
        }
        writeFile("media/corrupt.avi", junk);
        makeVideo(dir_.filePath("media/clip.avi"));
    }

    void writeFile(const QString& relative, const QByteArray& bytes) {
        QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(relative)).path());
        QFile f(dir_.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // A second of GStreamer's test picture, Motion JPEG in AVI.
    void makeVideo(const QString& native) {
        const QString error = platform::testing::MakeClip(native, kVideoSize, 15 * kVideoMs / 1000);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    // Waits, bounded, until the spy holds n notices, and returns them.
    std::vector<MediaPlayer::Notice> notices(QSignalSpy& spy, int n) {
        QElapsedTimer clock;
        clock.start();
        while (spy.count() < n && clock.elapsed() < kNoticeWaitMs) {
            spy.wait(int(kNoticeWaitMs - clock.elapsed()));
        }
        std::vector<MediaPlayer::Notice> out;
        for (const auto& args : spy) {
            out.push_back(args.at(0).value<MediaPlayer::Notice>());
        }
        return out;
    }

    // Bounded wait for the player to be playing.
    bool waitForPlaying() {
        QElapsedTimer clock;
        clock.start();
        while (player_->mode() != MediaPlayer::Mode::Playing && clock.elapsed() < kNoticeWaitMs) {
            QSignalSpy spy(player_.get(), &MediaPlayer::modeChanged);
            spy.wait(200);
        }
        return player_->mode() == MediaPlayer::Mode::Playing;
    }

    // Runs the event loop a little, for notices that must not come.
    void settle(int ms = 300) {
        QSignalSpy never(player_.get(), &MediaPlayer::destroyed);
        never.wait(ms);
    }

    // A second player of the same kind, over the same media.
    std::unique_ptr<MediaPlayer> another() {
        if (auto* fake = qobject_cast<FakeMediaPlayer*>(player_.get())) {
            auto other = std::make_unique<FakeMediaPlayer>();
            other->media = fake->media;
            return other;
        }
        return std::make_unique<platform::QtMediaPlayer>(*fs_);
    }

    Media m_;
    QWidget window_;
    QTemporaryDir dir_;
    std::shared_ptr<platform::DriveTable> drives_ = std::make_shared<platform::DriveTable>();
    std::unique_ptr<platform::FileSystem> fs_;
    std::unique_ptr<MediaPlayer> player_;
};

TEST_P(MediaPlayerContract, eachMediumPlaysToItsEndWithOneSuccessfulNotice) {
    for (const VPath& file : {m_.wav, m_.midi, m_.video}) {
        SCOPED_TRACE(file.text().toStdString());
        QSignalSpy spy(player_.get(), &MediaPlayer::notified);
        const auto id = player_->open(file, file == m_.video ? &window_ : nullptr, Play);
        EXPECT_NE(id, 0u);
        EXPECT_EQ(spy.count(), 0) << "a notice from inside open()";
        const auto got = notices(spy, 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].play, id);
        EXPECT_EQ(got[0].result, Result::Successful) << got[0].reason.toStdString();
        settle();
        EXPECT_EQ(spy.count(), 1) << "more than one notice for one play";
        EXPECT_EQ(player_->currentPlay(), 0u);
    }
    EXPECT_NE(player_->display(), nullptr) << "the video had no display";
}

TEST_P(MediaPlayerContract, aReplayIsANewPlayWithItsOwnNotice) {
    QSignalSpy spy(player_.get(), &MediaPlayer::notified);
    const auto first = player_->open(m_.wav, nullptr, Play);
    ASSERT_EQ(notices(spy, 1).size(), 1u);
    const auto again = player_->play();
    EXPECT_NE(again, first);
    const auto got = notices(spy, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].play, again);
    EXPECT_EQ(got[1].result, Result::Successful) << got[1].reason.toStdString();
}

TEST_P(MediaPlayerContract, stopAbortsThePlay) {
    QSignalSpy spy(player_.get(), &MediaPlayer::notified);
    const auto id = player_->open(m_.video, &window_, Play);
    ASSERT_TRUE(waitForPlaying());
    player_->stop();
    EXPECT_EQ(spy.count(), 0) << "a notice from inside stop()";
    const auto got = notices(spy, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].play, id);
    EXPECT_EQ(got[0].result, Result::Aborted);
    EXPECT_EQ(player_->mode(), MediaPlayer::Mode::Stopped);
    settle(1500);
    EXPECT_EQ(spy.count(), 1) << "the stopped play ended twice";
}

TEST_P(MediaPlayerContract, aHeldMediumWaitsForPlayAndCloseAbortsIt) {
    QSignalSpy spy(player_.get(), &MediaPlayer::notified);
    const auto held = player_->open(m_.wav, nullptr, Hold);
    settle(1500);
    EXPECT_EQ(spy.count(), 0) << "a held medium played by itself";
    EXPECT_EQ(player_->mode(), MediaPlayer::Mode::Stopped);
    player_->close();
    const auto got = notices(spy, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].play, held);
    EXPECT_EQ(got[0].result, Result::Aborted);
}

TEST_P(MediaPlayerContract, aSecondOpenSupersedesTheFirst) {
    QSignalSpy spy(player_.get(), &MediaPlayer::notified);
    const auto first = player_->open(m_.wav, nullptr, Play);
    const auto second = player_->open(m_.midi, nullptr, Play);
    EXPECT_NE(first, second);
    const auto got = notices(spy, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].play, first);
    EXPECT_EQ(got[0].result, Result::Superseded);
    EXPECT_EQ(got[1].play, second);
    EXPECT_EQ(got[1].result, Result::Successful) << got[1].reason.toStdString();
}

TEST_P(MediaPlayerContract, missingEmptyOrCorruptFilesFailWithAReason) {
    for (const VPath& file : {m_.missing, m_.empty, m_.corrupt}) {
        SCOPED_TRACE(file.text().toStdString());
        QSignalSpy spy(player_.get(), &MediaPlayer::notified);
        const auto id = player_->open(file, &window_, Play);
        EXPECT_EQ(spy.count(), 0) << "a notice from inside open()";
        const auto got = notices(spy, 1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].play, id);
        EXPECT_EQ(got[0].result, Result::Failure);
        EXPECT_FALSE(got[0].reason.isEmpty());
        EXPECT_THROW(player_->probe(file, 5000), platform::MediaError);
    }
    // play() with nothing open fails the same way.
    QSignalSpy spy(player_.get(), &MediaPlayer::notified);
    const auto id = player_->play();
    const auto got = notices(spy, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].play, id);
    EXPECT_EQ(got[0].result, Result::Failure);
}

TEST_P(MediaPlayerContract, probeGivesTheVideoSizeAndTheSoundLength) {
    const platform::MediaProbe video = player_->probe(m_.video, 10000);
    EXPECT_EQ(video.videoSize, kVideoSize);
    EXPECT_NEAR(double(video.lengthMs), kVideoMs, kVideoMs * 0.05);
    for (const VPath& sound : {m_.wav, m_.midi}) {
        SCOPED_TRACE(sound.text().toStdString());
        const platform::MediaProbe probe = player_->probe(sound, 10000);
        EXPECT_EQ(probe.videoSize, QSize(0, 0));
        EXPECT_NEAR(double(probe.lengthMs), kToneMs, kToneMs * 0.05);
    }
}

TEST_P(MediaPlayerContract, theModeFollowsTheMediumAndItsPlay) {
    EXPECT_EQ(player_->mode(), MediaPlayer::Mode::NotOpen);
    QSignalSpy spy(player_.get(), &MediaPlayer::notified);
    const auto id = player_->open(m_.shortWav, nullptr, Play);
    EXPECT_EQ(player_->mode() == MediaPlayer::Mode::Playing ||
                  player_->mode() == MediaPlayer::Mode::NotReady,
              true);
    const auto got = notices(spy, 1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].play, id);
    EXPECT_EQ(got[0].result, Result::Successful) << got[0].reason.toStdString();
    EXPECT_EQ(player_->mode(), MediaPlayer::Mode::Stopped);
    player_->close();
    EXPECT_EQ(player_->mode(), MediaPlayer::Mode::NotOpen);
}

// The end position of setPositions() ends the play close to it, for that
// play only; stop() halts where the play is.
TEST_P(MediaPlayerContract, theEndPositionHoldsForOnePlayAndStopHaltsInPlace) {
    QSignalSpy spy(player_.get(), &MediaPlayer::notified);
    player_->open(m_.wav, nullptr, Hold);
    player_->setPositions(0, 300);
    const auto id = player_->play();
    const auto got = notices(spy, 2);  // the held play superseded, then this one
    ASSERT_EQ(got.size(), 2u);
    ASSERT_EQ(got[1].play, id);
    EXPECT_EQ(got[1].result, Result::Successful) << got[1].reason.toStdString();
    EXPECT_NEAR(double(player_->position()), 300.0, 50.0);
    EXPECT_EQ(player_->mode(), MediaPlayer::Mode::Stopped);

    player_->setPositions(100, -1);
    player_->play();
    ASSERT_TRUE(waitForPlaying());
    settle(50);
    player_->stop();
    const qint64 at = player_->position();
    EXPECT_GE(at, 100) << "stop() rewound";
    settle(200);
    EXPECT_EQ(player_->position(), at);
    EXPECT_EQ(player_->mode(), MediaPlayer::Mode::Stopped);
}

// A notice goes only to the handlers bound when it is delivered, and none
// comes from a player that is gone.
TEST_P(MediaPlayerContract, noticesAreDroppedForUnboundHandlersAndGonePlayers) {
    int received = 0;
    QObject context;
    auto connection = QObject::connect(player_.get(), &MediaPlayer::notified, &context,
                                       [&](const MediaPlayer::Notice&) { ++received; });
    player_->open(m_.wav, nullptr, Play);
    player_->stop();
    QObject::disconnect(connection);
    settle();
    EXPECT_EQ(received, 0);

    auto other = another();
    QObject::connect(other.get(), &MediaPlayer::notified, &context,
                     [&](const MediaPlayer::Notice&) { ++received; });
    other->open(m_.wav, nullptr, Play);
    other->close();
    other.reset();
    settle();
    EXPECT_EQ(received, 0);
}

// A video and a music play at once, each to its end; the video fills its
// display rectangle, which shows from its first frame; a null display is
// accepted.
TEST_P(MediaPlayerContract, aVideoAndAMusicPlayAtOnce) {
    window_.show();
    auto music = another();
    QSignalSpy videoSpy(player_.get(), &MediaPlayer::notified);
    QSignalSpy musicSpy(music.get(), &MediaPlayer::notified);
    QSignalSpy frames(player_.get(), &MediaPlayer::firstFrame);
    player_->open(m_.video, &window_, Hold);
    player_->setDisplayRect(QRect(10, 20, 200, 50));
    if (auto* widget = player_->display(); widget && GetParam() == Kind::Real) {
        EXPECT_TRUE(widget->isHidden()) << "shown before its first frame";
        EXPECT_EQ(widget->geometry(), QRect(10, 20, 200, 50));
        auto* video = qobject_cast<QVideoWidget*>(widget);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(video->aspectRatioMode(), Qt::IgnoreAspectRatio);
    }
    player_->play();
    music->open(m_.wav, nullptr, Play);
    ASSERT_EQ(notices(videoSpy, 2).size(), 2u);
    ASSERT_EQ(notices(musicSpy, 1).size(), 1u);
    EXPECT_EQ(videoSpy.last().at(0).value<MediaPlayer::Notice>().result, Result::Successful);
    EXPECT_EQ(musicSpy.last().at(0).value<MediaPlayer::Notice>().result, Result::Successful);
    EXPECT_GE(frames.count(), 1);
    if (GetParam() == Kind::Real) {
        EXPECT_FALSE(player_->display()->isHidden());
    }
    EXPECT_EQ(music->display(), nullptr);

    player_->open(m_.video, nullptr, Play);
    EXPECT_EQ(player_->display(), nullptr);
    ASSERT_EQ(notices(videoSpy, 3).size(), 3u);
    const auto last = videoSpy.last().at(0).value<MediaPlayer::Notice>();
    EXPECT_EQ(last.result, Result::Successful) << last.reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Players, MediaPlayerContract, ::testing::Values(Kind::Real, Kind::Fake),
                         [](const auto& info) {
                             return std::string(info.param == Kind::Real ? "Real" : "Fake");
                         });

// Without an audio device (a sound server that does not answer, as
// ORVALIS_NO_AUDIO_DEVICE=1 runs it) a video still plays to its end.
TEST(NoAudioDevice, aVideoPlaysToItsEnd) {
    if (!QMediaDevices::audioOutputs().isEmpty()) {
        if (qEnvironmentVariable("ORVALIS_NO_AUDIO_DEVICE") == u"1") {
            FAIL() << "an audio device answers where none should";
        }
        GTEST_SKIP() << "an audio device exists; run with ORVALIS_NO_AUDIO_DEVICE=1";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    ASSERT_FALSE(gst.isEmpty());
    QProcess p;
    p.start(gst, {QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=8"),
                  QStringLiteral("!"), QStringLiteral("video/x-raw,width=160,height=120,framerate=15/1"),
                  QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("!"),
                  QStringLiteral("avimux"), QStringLiteral("!"), QStringLiteral("filesink"),
                  QStringLiteral("location=") + dir.filePath(QStringLiteral("clip.avi"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    auto drives = std::make_shared<platform::DriveTable>();
    drives->setDrive(u'C', dir.path(), platform::DriveKind::Fixed);
    platform::FileSystem fs(drives);
    platform::QtMediaPlayer player(fs);
    EXPECT_FALSE(player.SoundAvailable());
    QWidget window;
    window.resize(160, 120);
    QSignalSpy spy(&player, &MediaPlayer::notified);
    const auto id = player.open(VPath(QStringLiteral("C:\\clip.avi")), &window, Play);
    QElapsedTimer clock;
    clock.start();
    while (spy.isEmpty() && clock.elapsed() < kNoticeWaitMs) {
        spy.wait(int(kNoticeWaitMs - clock.elapsed()));
    }
    ASSERT_EQ(spy.count(), 1);
    const auto notice = spy.at(0).at(0).value<MediaPlayer::Notice>();
    EXPECT_EQ(notice.play, id);
    EXPECT_EQ(notice.result, Result::Successful) << notice.reason.toStdString();
}

}  // namespace
