// The video dialog's file choice on the real player.
//
// From the open dialog's answer to Width and Height filled, for a small
// generated clip, against a bare QMediaPlayer load of the same clip to
// LoadedMedia in the same run: within 1.2. The choice opens the clip once
// (its probe gives the length and the size). The probe alone is measured
// too.
#include "bench/support/ratio_reporter.h"
#include "elements/form_vid.h"
#include "elements/media_preview.h"
#include "platform/qt_media_player.h"
#include "platform/testing/media_files.h"
#include "tests/elements/dialog_fixture.h"
#include "widgets/look.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QAudioOutput>
#include <QEventLoop>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

const platform::VPath kClip("D:\\CLIP.AVI");

// The dialogs' fixture with the clip on D: and the real players, on the
// desktop's sound server (the fixture's own runtime folder would hide it).
struct Desk : elements::testing::DialogFixture {
    QString error;
    std::unique_ptr<platform::QtMediaPlayerFactory> players;

    explicit Desk(const QByteArray& runtimeDir) {
        qputenv("XDG_RUNTIME_DIR", runtimeDir);
        root.writeFile("drive-d/.keep", "");
        error = platform::testing::MakeClip(root.native("drive-d/CLIP.AVI"), QSize(160, 120), 15);
        players = std::make_unique<platform::QtMediaPlayerFactory>(root.fs());
        services.mediaPlayers = players.get();
        cell(2, 1, false);
    }
};

Desk& desk() {
    static Desk* d = new Desk(qgetenv("XDG_RUNTIME_DIR"));
    return *d;
}

void BM_BareLoad(benchmark::State& bench) {
    Desk& d = desk();
    if (!d.error.isEmpty()) {
        bench.SkipWithError(qPrintable(d.error));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(d.root.native("drive-d/CLIP.AVI"));
    bool loaded = true;
    for (auto _ : bench) {
        QMediaPlayer player;
        QAudioOutput output;
        player.setAudioOutput(&output);
        QEventLoop loop;
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop,
                         [&](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::LoadedMedia ||
                                 s == QMediaPlayer::InvalidMedia) {
                                 loop.quit();
                             }
                         });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        player.setSource(url);
        if (player.mediaStatus() != QMediaPlayer::LoadedMedia) {
            loop.exec();
        }
        loaded = loaded && player.mediaStatus() == QMediaPlayer::LoadedMedia;
    }
    if (!loaded) {
        bench.SkipWithError("the clip did not load");
    }
}

// The probe alone, the part of the choice that waits: the rest is the
// preview player's own open.
void BM_Probe(benchmark::State& bench) {
    Desk& d = desk();
    if (!d.error.isEmpty()) {
        bench.SkipWithError(qPrintable(d.error));
        return;
    }
    auto player = d.players->create();
    bool sized = true;
    for (auto _ : bench) {
        const platform::MediaProbe probe = player->probe(kClip, platform::kMediaProbeTimeoutMs);
        sized = sized && probe.videoSize == QSize(160, 120);
    }
    if (!sized) {
        bench.SkipWithError("the probe did not tell the size");
    }
}

void BM_ChooseClip(benchmark::State& bench) {
    Desk& d = desk();
    if (!d.error.isEmpty()) {
        bench.SkipWithError(qPrintable(d.error));
        return;
    }
    elements::TFormvid dialog(*d.ctx);
    dialog.show();
    QCoreApplication::processEvents();
    bool filled = true;
    for (auto _ : bench) {
        dialog.Edit4->clear();
        dialog.AcceptChosenFile(kClip, false);
        filled = filled && dialog.Edit4->text() == QStringLiteral("160");
    }
    if (!filled || !d.prompter.failures().isEmpty()) {
        bench.SkipWithError("the clip's size was not taken");
    }
    dialog.preview().close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    const int runs = bench::QuickMode() ? 3 : 20;
    // The baseline and the choice in turns, so the machine's load falls on both.
    for (int i = 0; i < 3; ++i) {
        bench::RegisterFixedRuns("BM_BareLoad", BM_BareLoad, runs);
        bench::RegisterFixedRuns("BM_Probe", BM_Probe, runs);
        bench::RegisterFixedRuns("BM_ChooseClip", BM_ChooseClip, runs);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fprintf(reporter.summary(),
                 "\nchoose a clip to Width/Height filled / bare QMediaPlayer load: %.2f "
                 "(goal 1.2)\n"
                 "the probe alone / bare QMediaPlayer load: %.2f\n",
                 reporter.ratio("BM_ChooseClip", "BM_BareLoad"),
                 reporter.ratio("BM_Probe", "BM_BareLoad"));
    benchmark::Shutdown();
    return reporter.exitStatus();
}
