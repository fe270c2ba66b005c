// The video and sound elements on the fake media player and the fake
// clock: the modes, the bar, the end notices, the jump rules, the end
// action without a sound device and actions 289/290.
#include "player/media_elements.h"
#include "layer_fixture.h"
#include "platform/testing/fake_media_player.h"
#include "player/layer_compositor.h"
#include "player/media_access.h"
#include "player_fixture.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>

namespace {

using platform::MediaPlayer;
using platform::testing::FakeMediaPlayer;
using player::MediaButton;
using player::MediaButtons;
using playertest::PlayerFixture;

// The panel and the bar as plain records.
class RecordingSurface : public player::MediaSurface {
public:
    void createPanel() override {
        panel = true;
        ++panelsMade;
    }
    void releasePanel() override {
        panel = false;
        panelShown = false;
    }
    QWidget* panelWidget() const override { return nullptr; }
    void setPanelGeometry(const QRect& r) override { panelRect = r; }
    QRect panelGeometry() const override { return panelRect; }
    void setPanelVisible(bool v) override { panelShown = v; }
    bool panelVisible() const override { return panelShown; }
    QSize barSize() const override { return barRect.size(); }
    void setBarPosition(const QPoint& p) override { barRect.moveTopLeft(p); }
    QRect barGeometry() const override { return barRect; }
    void setBarVisible(bool v) override { barShown = v; }
    bool barVisible() const override { return barShown; }
    void setEnabledButtons(const MediaButtons& b) override { enabled = b; }
    MediaButtons enabledButtons() const override { return enabled; }

    bool panel = false;
    int panelsMade = 0;
    bool panelShown = false;
    QRect panelRect;
    QRect barRect{0, 0, 30, 6};
    bool barShown = false;
    MediaButtons enabled;
};

struct MediaElementsTest : ::testing::Test {
    PlayerFixture f;
    core::DriveState drives{QStringLiteral("C:"), QString(), {}};
    std::unique_ptr<media::MediaToolbox> toolbox;
    std::unique_ptr<player::PageArchive> archive;
    std::shared_ptr<player::LayerCompositor> layers;
    RecordingSurface surface;
    platform::testing::FakeMediaPlayerFactory players;
    std::shared_ptr<player::MediaElements> media;
    QStringList trace;

    MediaElementsTest() {
        f.lang = playertest::playerLang({{41, "Found nowhere."},
                                         {43, "cannot find"},
                                         {44, "is missing."},
                                         {380, "Play and go on"},
                                         {381, "Play and wait"},
                                         {382, "Prepare"},
                                         {390, "No bar"},
                                         {391, "Bar below"},
                                         {392, "Bar above"},
                                         {395, "Play video and wait"},
                                         {396, "Play video and go on"},
                                         {397, "Wait for the viewer"}});
        auto parts = playertest::MakeLayerParts(f, drives, [] {});
        toolbox = std::move(parts.toolbox);
        archive = std::move(parts.archive);
        layers = std::move(parts.layers);
        media = std::make_shared<player::MediaElements>(*toolbox, layers, surface, f.clock);
        media->setMediaPlayers(&players);
        media->setTrace([this](const QString& line) { trace << line; });
        f.root.writeFile("c/m/clip.avi", "video");
        f.root.writeFile("c/m/tune.wav", "sound");
        players.media["C:\\m\\clip.avi"].lengthMs = 8000;
        players.media["C:\\m\\clip.avi"].videoSize = {32, 24};
        players.media["C:\\m\\tune.wav"].lengthMs = 6000;
    }

    player::PageSequencer& make(bool soundAvailable = true) {
        player::SequencerSettings settings;
        settings.soundAvailable = soundAvailable;
        settings.playerFolder = platform::VPath("C:\\show");
        settings.presentationSize = QSize(64, 48);
        player::ElementRoutines routines;
        routines.fill(std::make_shared<playertest::LoggingRoutine>(f.log));
        player::LayerCompositor::install(layers, routines);
        player::MediaElements::install(media, routines);
        f.seq = std::make_unique<player::PageSequencer>(f.env(), settings, routines, media);
        layers->attach(*f.seq);
        media->attach(*f.seq);
        layers->activate();
        return *f.seq;
    }

    core::TElementRecord video(int column, const char* mode, const char* bar = "No bar",
                               QRect r = {10, 10, 20, 10}) {
        core::TElementRecord e = f.element(2, column, "\\m\\clip.avi");
        e.Left = r.x();
        e.Top = r.y();
        e.Width = r.width();
        e.Height = r.height();
        e.Text = QString::fromUtf8(mode);
        e.Effect = QString::fromUtf8(bar);
        e.Speed = 0;
        e.Pause = 0;
        return e;
    }
    core::TElementRecord sound(int column, const char* mode, int colour1 = 0, int colour2 = 5000) {
        core::TElementRecord e = f.element(1, column, "\\m\\tune.wav");
        e.Text = QString::fromUtf8(mode);
        e.Colour1 = colour1;
        e.Colour2 = colour2;
        e.Speed = 0;
        e.Pause = 0;
        return e;
    }
    // A hot zone, which the logging routine ends at once.
    core::TElementRecord step(int column, const char* name, double pauseSeconds = 0) {
        core::TElementRecord e = f.element(50, column, QString::fromUtf8(name));
        e.Pause = pauseSeconds;
        return e;
    }

    FakeMediaPlayer* videoPlayer() const {
        return qobject_cast<FakeMediaPlayer*>(media->VideoPlayer());
    }
    FakeMediaPlayer* musicPlayer() const {
        return qobject_cast<FakeMediaPlayer*>(media->MusicPlayer());
    }
    // Queued notices arrive.
    static void deliver() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // A play ends by itself and its notice arrives; the clock moves on.
    void end(FakeMediaPlayer* p) {
        ASSERT_NE(p, nullptr);
        p->finishPlaying();
        deliver();
        f.clock.advance(1000);
    }
    QStringList playsOf(const FakeMediaPlayer* p) const {
        return p ? p->log.filter(QRegularExpression("^play")) : QStringList{};
    }
};

// Mode 395 with action 281 "3" and OnClick "non": the page waits for the
// video, plays it from Colour1 to Colour2, and goes to page 3 at its end.
TEST_F(MediaElementsTest, AWaitingVideoRunsItsActionAtItsEnd) {
    auto v = f.withAction(video(1, "Play video and wait"), player::msg::kGoToPage, "3");
    v.Colour1 = 500;
    v.Colour2 = 3000;
    f.writeJournal(1, {v, step(1, "after")});
    f.writeJournal(3, {step(1, "page three")});
    auto& seq = make();
    f.play(1);
    f.clock.advance(100);
    ASSERT_NE(videoPlayer(), nullptr);
    EXPECT_EQ(playsOf(videoPlayer()), QStringList{"play 500-3000"});
    EXPECT_FALSE(seq.state().PageFinished) << "it waits for the video";
    EXPECT_FALSE(surface.panelShown) << "hidden until the first frame";
    emit videoPlayer()->firstFrame();
    EXPECT_TRUE(surface.panelShown);
    EXPECT_TRUE(f.log->played.isEmpty());
    end(videoPlayer());
    EXPECT_EQ(seq.state().PlayPage, 3);
    EXPECT_EQ(f.log->played, QStringList{"3:page three"});
    EXPECT_TRUE(trace.contains("media video open C:\\m\\clip.avi"))
        << trace.join("\n").toStdString();
    EXPECT_TRUE(trace.contains("media video positions 500 3000"));
    EXPECT_TRUE(trace.filter(QRegularExpression("^media video notice \\d+ Successful$")).size() ==
                1);
}

// Mode 397: the page goes on at once, nothing plays until the bar's Play,
// and only Play is enabled until then.
TEST_F(MediaElementsTest, AVideoWaitingForTheViewerPlaysOnlyFromTheBar) {
    f.writeJournal(1, {video(1, "Wait for the viewer", "Bar below"), step(1, "after")});
    auto& seq = make();
    f.play(1);
    f.clock.advance(100);
    EXPECT_EQ(f.log->played, QStringList{"1:after"});
    EXPECT_TRUE(seq.state().PageFinished);
    ASSERT_NE(videoPlayer(), nullptr);
    EXPECT_TRUE(playsOf(videoPlayer()).isEmpty());
    EXPECT_TRUE(surface.panelShown);
    EXPECT_TRUE(surface.barShown);
    EXPECT_EQ(surface.enabled, (MediaButtons{.play = true, .stop = false, .eject = false}));
    media->barClicked(MediaButton::Play);
    EXPECT_EQ(playsOf(videoPlayer()), QStringList{"play 0-8000"});
    EXPECT_EQ(surface.enabled, (MediaButtons{.play = false, .stop = true, .eject = true}));
    media->barClicked(MediaButton::Stop);
    EXPECT_EQ(videoPlayer()->mode(), MediaPlayer::Mode::Stopped);
    EXPECT_EQ(surface.enabled, (MediaButtons{.play = true, .stop = false, .eject = true}));
}

// The bar is centred on the panel, above it, below it, or not shown.
TEST_F(MediaElementsTest, TheBarSitsAboveOrBelowThePanelOrNowhere) {
    struct Case {
        const char* effect;
        bool shown;
        QPoint at;
    };
    const QRect panel(20, 30, 41, 12);
    for (const Case& c : {Case{"Bar above", true, {26, 24}}, Case{"Bar below", true, {26, 42}},
                          Case{"Anything else", true, {26, 42}}, Case{"No bar", false, {}}}) {
        SCOPED_TRACE(c.effect);
        surface.barShown = false;
        surface.barRect = QRect(0, 0, 30, 6);
        f.writeJournal(1, {video(1, "Play video and go on", c.effect, panel)});
        make();
        f.play(1);
        EXPECT_EQ(surface.panelRect, panel);
        EXPECT_EQ(surface.barShown, c.shown);
        if (c.shown) {
            EXPECT_EQ(surface.barRect.topLeft(), c.at);
            EXPECT_EQ(surface.enabled, (MediaButtons{.play = false, .stop = true, .eject = true}));
        }
        media->StopVideo();
    }
}

// Eject closes the video, hides bar and panel and gives their area back to
// the page (black without a background).
TEST_F(MediaElementsTest, EjectHidesBarAndPanelAndRestoresTheirArea) {
    f.writeJournal(1, {video(1, "Play video and go on", "Bar below")});
    auto& seq = make();
    f.play(1);
    f.clock.advance(100);
    seq.Im1().fill(Qt::red);
    emit videoPlayer()->firstFrame();
    media->barClicked(MediaButton::Eject);
    EXPECT_FALSE(surface.barShown);
    EXPECT_FALSE(surface.panelShown);
    EXPECT_FALSE(videoPlayer()->isOpen());
    // Panel (10, 10, 20 × 10) and bar (5, 20, 30 × 6): (5, 10, 30 × 16).
    const QRect area(5, 10, 30, 16);
    for (const QPoint p : {area.topLeft(), area.bottomRight(), QPoint(20, 15)})
        EXPECT_EQ(seq.Im1().pixel(p), QColor(Qt::black).rgb()) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(4, 10), QPoint(35, 10), QPoint(10, 26), QPoint(10, 9)})
        EXPECT_EQ(seq.Im1().pixel(p), QColor(Qt::red).rgb()) << p.x() << "," << p.y();
    EXPECT_TRUE(trace.contains("media video close"));
}

// A video that is on no drive: message 41, the tagged message, then its
// name with message 44; the next element plays.
TEST_F(MediaElementsTest, AMissingVideoIsReportedAndTheNextElementPlays) {
    auto v = video(1, "Play video and wait");
    v.FileName = "\\m\\none.avi";
    f.writeJournal(1, {v, step(1, "after")});
    make();
    f.play(1);
    f.clock.advance(100);
    EXPECT_EQ(f.okBoxes,
              (QStringList{"Found nowhere.", "jouvideo1cannot find \\m\\none.avi is missing.",
                           "\\m\\none.avi is missing."}));
    EXPECT_EQ(f.log->played, QStringList{"1:after"});
    EXPECT_EQ(media->VideoRecord(), 0);
    EXPECT_FALSE(surface.panel) << "the panel is released";
}

// A 397 video that ends, hiding itself, while a picture is in its pause
// erases its area directly: the picture's pause goes on untouched.
TEST_F(MediaElementsTest, AVideoEndingDuringAPauseLeavesThePauseAlone) {
    auto v = video(1, "Wait for the viewer");
    v.Speed = 1;  // hide at the end
    f.writeJournal(1, {v, step(1, "picture", 2.0), step(1, "after")});
    auto& seq = make();
    f.play(1);
    f.clock.advance(50);
    ASSERT_EQ(f.log->played, QStringList{"1:picture"});
    ASSERT_TRUE(seq.state().ContinueRequest) << "the picture's pause runs";
    seq.Im1().fill(Qt::red);
    media->barClicked(MediaButton::Play);
    videoPlayer()->finishPlaying();
    deliver();
    EXPECT_EQ(seq.state().ElementRec.FileName, "picture");
    EXPECT_TRUE(seq.state().ContinueRequest);
    EXPECT_TRUE(seq.timer1Active());
    EXPECT_EQ(seq.Im1().pixel(15, 15), QColor(Qt::black).rgb()) << "its area erased";
    EXPECT_FALSE(surface.panelShown);
    f.clock.advance(1900);
    EXPECT_EQ(f.log->played, QStringList{"1:picture"});
    f.clock.advance(200);
    EXPECT_EQ(f.log->played, (QStringList{"1:picture", "1:after"}));
}

// Only the play a handler waits on moves the page: an end after the page
// went on plays nothing twice, and an unplayable sound in a waiting mode
// ends the wait like an end, with no box.
TEST_F(MediaElementsTest, OnlyTheAwaitedPlayMovesThePage) {
    {
        SCOPED_TRACE("a video that went on");
        f.writeJournal(
            1, {f.withAction(video(1, "Play video and go on"), player::msg::kGoToPage, "3", "oui"),
                step(1, "after")});
        make();
        f.play(1);
        f.clock.advance(100);
        end(videoPlayer());
        EXPECT_EQ(f.log->played, QStringList{"1:after"});
    }
    {
        SCOPED_TRACE("an unplayable waiting sound");
        f.log->played.clear();
        players.media["C:\\m\\tune.wav"].refused = true;
        f.writeJournal(1, {sound(1, "Play and wait"), step(1, "after")});
        auto& seq = make();
        f.play(1);
        EXPECT_TRUE(f.log->played.isEmpty());
        deliver();
        f.clock.advance(100);
        EXPECT_EQ(f.log->played, QStringList{"1:after"});
        EXPECT_TRUE(seq.state().PageFinished);
        EXPECT_TRUE(f.okBoxes.isEmpty());
    }
}

// A click on the video panel counts only while the page waits: then the
// video stops and its action runs.
TEST_F(MediaElementsTest, APanelClickCountsOnlyWhileThePageWaits) {
    f.writeJournal(
        1, {f.withAction(video(1, "Play video and go on"), player::msg::kGoToPage, "3", "oui"),
            step(1, "picture", 1.0)});
    f.writeJournal(3, {step(1, "page three")});
    auto& seq = make();
    f.play(1);
    f.clock.advance(50);
    ASSERT_FALSE(seq.state().PageFinished);
    media->PanelVideoClick();
    EXPECT_EQ(videoPlayer()->mode(), MediaPlayer::Mode::Playing);
    EXPECT_EQ(seq.state().PlayPage, 1);
    f.clock.advance(2000);
    ASSERT_TRUE(seq.state().PageFinished);
    media->PanelVideoClick();
    EXPECT_EQ(seq.state().PlayPage, 3);
    EXPECT_EQ(f.log->played.last(), "3:page three");
    ASSERT_EQ(players.made.size(), 1u);
    EXPECT_TRUE(players.made[0].isNull()) << "the jump freed the video";
    EXPECT_FALSE(surface.panel);
}

// A looping background sound sets its positions again and plays after
// each end, and plays on across a jump to a page without sound.
TEST_F(MediaElementsTest, ALoopingBackgroundSoundPlaysOnAfterEachEndAndAJump) {
    auto s = sound(1, "Play and go on", 1000, 4000);
    s.Speed = 1;
    s.Extra2 = 1;
    f.writeJournal(1, {s, step(1, "after")});
    f.writeJournal(2, {step(1, "page two")});
    auto& seq = make();
    f.play(1);
    f.clock.advance(100);
    auto* p = musicPlayer();
    ASSERT_NE(p, nullptr);
    end(p);
    end(p);
    EXPECT_EQ(playsOf(p), QStringList(3, "play 1000-4000"));
    seq.runGuarded([&] { seq.RunAction("Go to page", "2", ""); });
    f.clock.advance(100);
    EXPECT_EQ(f.log->played.last(), "2:page two");
    ASSERT_EQ(musicPlayer(), p) << "the same player plays on";
    EXPECT_EQ(p->mode(), MediaPlayer::Mode::Playing);
    end(p);
    EXPECT_EQ(playsOf(p).size(), 4);
    EXPECT_EQ(players.made.size(), 1u);
}

// Without a sound device a sound with an end action runs it Colour2 -
// Colour1 ms after it is reached (1 ms at least), and no player is made.
TEST_F(MediaElementsTest, WithoutSoundTheEndActionRunsAfterTheSoundsDuration) {
    struct Case {
        int colour1;
        int colour2;
        int afterMs;
    };
    for (const Case& c : {Case{2000, 7000, 5000}, Case{3000, 3000, 1}, Case{5000, 1000, 1}}) {
        SCOPED_TRACE(c.afterMs);
        f.log->played.clear();
        f.writeJournal(1, {f.withAction(sound(1, "Play and wait", c.colour1, c.colour2),
                                        player::msg::kGoToPage, "2"),
                           step(1, "after")});
        f.writeJournal(2, {step(1, "page two")});
        auto& seq = make(false);
        f.play(1);
        EXPECT_EQ(f.log->played, QStringList{"1:after"}) << "the page goes on";
        f.clock.advance(c.afterMs - 1);
        EXPECT_EQ(seq.state().PlayPage, 1);
        f.clock.advance(1);
        EXPECT_EQ(seq.state().PlayPage, 2);
        EXPECT_EQ(f.log->played.last(), "2:page two");
        EXPECT_TRUE(players.made.empty());
    }
}

// Without a sound device, a jump before the sound's duration is over
// stops its end action with it, as it stops a music that plays.
TEST_F(MediaElementsTest, WithoutSoundAJumpDropsTheEndActionThatWasToFollow) {
    f.writeJournal(1,
                   {f.withAction(sound(1, "Play and go on", 0, 5000), player::msg::kGoToPage, "2"),
                    step(1, "after")});
    f.writeJournal(2, {step(1, "page two")});
    f.writeJournal(3, {step(1, "page three")});
    auto& seq = make(false);
    f.play(1);
    f.clock.advance(1000);
    seq.runGuarded([&] { seq.RunAction("Go to page", "3", ""); });
    f.clock.advance(100);
    EXPECT_EQ(f.log->played.last(), "3:page three");
    f.clock.advance(10000);
    EXPECT_EQ(seq.state().PlayPage, 3);
    EXPECT_EQ(f.log->played.last(), "3:page three");
}

// A sound's end action: the page counts as finished (journal closed) and
// the action runs.
TEST_F(MediaElementsTest, ASoundsEndActionFinishesThePageAndRuns) {
    f.writeJournal(1, {f.withAction(sound(1, "Play and go on"), player::msg::kGoToPage, "2"),
                       step(1, "picture", 3.0)});
    f.writeJournal(2, {step(1, "page two")});
    auto& seq = make();
    f.play(1);
    f.clock.advance(100);
    ASSERT_FALSE(seq.state().PageFinished);
    musicPlayer()->finishPlaying();
    deliver();
    EXPECT_EQ(seq.state().PlayPage, 2);
    EXPECT_EQ(f.log->played, (QStringList{"1:picture", "2:page two"}));
}

// Actions 289 and 290: a stopped player plays again from its stored start
// and end, a playing one stops; without the element nothing happens.
TEST_F(MediaElementsTest, ActionsToggleTheVideoAndTheMusic) {
    make();
    media->toggleVideo();
    media->toggleMusic();
    EXPECT_TRUE(players.made.empty());

    f.writeJournal(1, {video(1, "Wait for the viewer"), sound(1, "Play and go on", 1000, 4000)});
    make();
    f.play(1);
    f.clock.advance(100);
    auto* v = videoPlayer();
    auto* m = musicPlayer();
    ASSERT_TRUE(v && m);
    EXPECT_EQ(m->mode(), MediaPlayer::Mode::Playing);
    media->toggleMusic();
    EXPECT_EQ(m->mode(), MediaPlayer::Mode::Stopped);
    media->toggleMusic();
    EXPECT_EQ(playsOf(m), QStringList(2, "play 1000-4000"));
    EXPECT_EQ(m->mode(), MediaPlayer::Mode::Playing);

    EXPECT_NE(v->mode(), MediaPlayer::Mode::Playing);
    media->toggleVideo();
    EXPECT_EQ(v->mode(), MediaPlayer::Mode::Playing);
    media->toggleVideo();
    EXPECT_EQ(v->mode(), MediaPlayer::Mode::Stopped);
    v->finishPlaying();
    deliver();
    EXPECT_EQ(v->mode(), MediaPlayer::Mode::Stopped);
}

// At a jump, a video without action that erases at the jump is erased and a
// sound without action that stops at the jump is stopped.
TEST_F(MediaElementsTest, AJumpErasesTheVideoAndStopsTheSoundThatAskIt) {
    auto v = video(1, "Play video and go on");
    v.Pause = 1.0;
    auto s = sound(1, "Play and go on");
    s.Pause = 1.0;
    f.writeJournal(1, {v, s});
    auto& seq = make();
    f.play(1);
    f.clock.advance(5000);
    seq.Im1().fill(Qt::red);
    auto* m = musicPlayer();
    ASSERT_EQ(m->mode(), MediaPlayer::Mode::Playing);
    media->ClearAllLayers();
    EXPECT_EQ(m->mode(), MediaPlayer::Mode::Stopped);
    EXPECT_FALSE(videoPlayer()->isOpen());
    EXPECT_EQ(seq.Im1().pixel(15, 15), QColor(Qt::black).rgb());
}

}  // namespace
