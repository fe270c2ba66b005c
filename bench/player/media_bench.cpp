// The player's video and sound through QtMediaPlayer, on files made here
// with GStreamer's test sources:
//
//  - open to first frame of a 640 × 480 Motion JPEG AVI through
//    QtMediaPlayer, against a bare QMediaPlayer with a QVideoWidget on the
//    same file in the same run; the goal is 50 ms more at most (the
//    difference of the means of ten is printed after the run);
//  - the end position of a play of 0-1000 ms of a 5 s WAV, ten times: the
//    counter "stopMs" is the median position at which the play ended, the
//    goal 1000 ± 50.
//
// It needs a sound server (a null sink will do).
#include "bench/support/ratio_reporter.h"
#include "platform/drives.h"
#include "platform/fs.h"
#include "platform/qt_media_player.h"
#include "platform/testing/media_files.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAudioOutput>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWaitMs = 20000;

struct Files {
    QTemporaryDir dir;
    std::shared_ptr<platform::DriveTable> drives = std::make_shared<platform::DriveTable>();
    std::unique_ptr<platform::FileSystem> fs;
    QString error;

    Files() {
        drives->setDrive(u'C', dir.path(), platform::DriveKind::Fixed);
        fs = std::make_unique<platform::FileSystem>(drives);
        if (!platform::testing::MakeClip(dir.filePath(QStringLiteral("clip.avi")), QSize(640, 480),
                                         60, 30)
                 .isEmpty()) {
            error = QStringLiteral("gst-launch-1.0 could not make the video");
        }
        QFile wav(dir.filePath(QStringLiteral("tone.wav")));
        if (wav.open(QIODevice::WriteOnly)) {
            wav.write(platform::testing::MakeWav(5000));
        }
    }
};

Files& files() {
    static Files f;
    return f;
}

// Runs the event loop until done() or the wait runs out; false then.
template <class Done>
bool waitFor(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kWaitMs) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

void BM_QtMediaPlayerFirstFrame(benchmark::State& state) {
    if (!files().error.isEmpty()) {
        state.SkipWithError(files().error.toStdString().c_str());
        return;
    }
    QWidget window;
    window.resize(640, 480);
    window.show();
    for (auto _ : state) {
        platform::QtMediaPlayer player(*files().fs);
        bool shown = false;
        QObject::connect(&player, &platform::MediaPlayer::firstFrame, [&] { shown = true; });
        QElapsedTimer t;
        t.start();
        player.open(platform::VPath(QStringLiteral("C:\\clip.avi")), &window,
                    platform::MediaPlayer::OpenMode::Play);
        if (!waitFor([&] { return shown; })) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        player.close();
    }
}

void BM_BareQMediaPlayerFirstFrame(benchmark::State& state) {
    if (!files().error.isEmpty()) {
        state.SkipWithError(files().error.toStdString().c_str());
        return;
    }
    QWidget window;
    window.resize(640, 480);
    window.show();
    const QUrl url = QUrl::fromLocalFile(files().dir.filePath(QStringLiteral("clip.avi")));
    for (auto _ : state) {
        QMediaPlayer player;
        QAudioOutput audio;
        player.setAudioOutput(&audio);
        QVideoWidget video(&window);
        video.setGeometry(window.rect());
        video.show();
        player.setVideoOutput(&video);
        bool shown = false;
        QObject::connect(video.videoSink(), &QVideoSink::videoFrameChanged,
                         [&](const QVideoFrame& f) { shown = shown || f.isValid(); });
        QElapsedTimer t;
        t.start();
        player.setSource(url);
        player.play();
        if (!waitFor([&] { return shown; })) {
            state.SkipWithError("no first frame");
            return;
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        player.stop();
    }
}

void BM_WavPlayStopsAtItsEnd(benchmark::State& state) {
    std::vector<double> stops;
    platform::QtMediaPlayer player(*files().fs);
    const platform::VPath wav(QStringLiteral("C:\\tone.wav"));
    for (auto _ : state) {
        platform::MediaPlayer::NotifyResult result = platform::MediaPlayer::NotifyResult::Aborted;
        platform::MediaPlayer::PlayId id = 0;
        bool ended = false;
        qint64 at = 0;
        auto c = QObject::connect(&player, &platform::MediaPlayer::notified,
                                  [&](const platform::MediaPlayer::Notice& n) {
                                      if (n.play == id) {
                                          ended = true;
                                          result = n.result;
                                          at = player.position();
                                      }
                                  });
        player.open(wav, nullptr, platform::MediaPlayer::OpenMode::Hold);
        player.setPositions(0, 1000);
        id = player.play();
        const bool ok = waitFor([&] { return ended; });
        QObject::disconnect(c);
        if (!ok || result != platform::MediaPlayer::NotifyResult::Successful) {
            state.SkipWithError("the play did not end by itself");
            return;
        }
        stops.push_back(double(at));
    }
    std::sort(stops.begin(), stops.end());
    state.counters["stopMs"] = stops.empty() ? 0 : stops[stops.size() / 2];
}

BENCHMARK(BM_QtMediaPlayerFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareQMediaPlayerFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WavPlayStopsAtItsEnd)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    platform::PrepareMediaBackend();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto& ns = reporter.nsPerIteration;
    if (ns.count("BM_QtMediaPlayerFirstFrame") && ns.count("BM_BareQMediaPlayerFirstFrame")) {
        const double ours = ns["BM_QtMediaPlayerFirstFrame"] / 1e6;
        const double bare = ns["BM_BareQMediaPlayerFirstFrame"] / 1e6;
        std::fprintf(reporter.summary(),
                     "first frame: QtMediaPlayer %.1f ms, bare QMediaPlayer %.1f ms, "
                     "difference %.1f ms (goal: 50 at most), ratio %.2f\n",
                     ours, bare, ours - bare, bare > 0 ? ours / bare : 0.0);
    }
    if (reporter.counters.count("BM_WavPlayStopsAtItsEnd")) {
        std::fprintf(reporter.summary(), "0-1000 ms of a 5 s WAV ends at %.0f ms (median; goal "
                                         "1000 +/- 50)\n",
                     double(reporter.counters["BM_WavPlayStopsAtItsEnd"]["stopMs"]));
    }
    return reporter.exitStatus();
}
