// The media control bar over the fake player: the buttons follow the
// player's mode and send it their commands, the slider and the time label
// follow its position, and a slider the user moves seeks.
#include "platform/testing/fake_media_player.h"
#include "widgets/media_control_bar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

using platform::MediaPlayer;
using platform::VPath;
using platform::testing::FakeMediaPlayer;
using widgets::MediaControlBar;

class MediaControlBarTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeMediaPlayer> player;
    std::unique_ptr<MediaControlBar> bar;

    template <class T>
    T* part(const char* name) {
        T* w = bar->findChild<T*>(QLatin1String(name));
        if (!w) {
            qFatal("no %s", name);
        }
        return w;
    }
    QToolButton* button(const char* name) { return part<QToolButton>(name); }
    // Which of play, pause and stop can be pressed, as "PPS" letters or "-".
    QString enabled() {
        return QString(button("PlayButton")->isEnabled() ? u'P' : u'-') +
               (button("PauseButton")->isEnabled() ? u'P' : u'-') +
               (button("StopButton")->isEnabled() ? u'S' : u'-');
    }

private slots:
    void init() {
        player = std::make_unique<FakeMediaPlayer>();
        player->defaultMedium.lengthMs = 125000;
        bar = std::make_unique<MediaControlBar>();
        bar->setPlayer(player.get());
        bar->show();
    }

    void cleanup() {
        bar.reset();
        player.reset();
    }

    void buttonsFollowTheModeAndCommandThePlayer() {
        QCOMPARE(enabled(), QString("---"));
        QVERIFY(!part<QSlider>("PositionSlider")->isEnabled());
        player->open(VPath("C:\\clip.avi"), nullptr, MediaPlayer::OpenMode::Hold);
        QCOMPARE(enabled(), QString("P--"));
        QVERIFY(part<QSlider>("PositionSlider")->isEnabled());

        QSignalSpy notices(player.get(), &MediaPlayer::notified);
        const auto held = player->currentPlay();
        QTest::mouseClick(button("PlayButton"), Qt::LeftButton);
        QCOMPARE(player->log.last(), QString("play 0-125000"));
        QCOMPARE(enabled(), QString("-PS"));
        const auto playing = player->currentPlay();

        QTest::mouseClick(button("PauseButton"), Qt::LeftButton);
        QCOMPARE(player->log.last(), QString("pause"));
        QCOMPARE(enabled(), QString("P-S"));
        // Play after a pause goes on with the same play.
        QTest::mouseClick(button("PlayButton"), Qt::LeftButton);
        QCOMPARE(player->log.last(), QString("resume"));
        QCOMPARE(player->currentPlay(), playing);

        QTest::mouseClick(button("StopButton"), Qt::LeftButton);
        QCOMPARE(player->log.last(), QString("stop"));
        QCOMPARE(enabled(), QString("P--"));
        // The held play ended when Play started its own, which Stop ended.
        QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 2, 2000);
        const auto first = notices.at(0).at(0).value<MediaPlayer::Notice>();
        const auto second = notices.at(1).at(0).value<MediaPlayer::Notice>();
        QCOMPARE(first.play, held);
        QCOMPARE(first.result, MediaPlayer::NotifyResult::Superseded);
        QCOMPARE(second.play, playing);
        QCOMPARE(second.result, MediaPlayer::NotifyResult::Aborted);
    }

    // The owner hears of a click before the player gets the command.
    void theClickIsAnnouncedBeforeTheCommand() {
        player->open(VPath("C:\\clip.avi"), nullptr, MediaPlayer::OpenMode::Hold);
        QStringList seen;
        connect(bar.get(), &MediaControlBar::buttonClicked, this,
                [&](MediaControlBar::Button b) {
                    QCOMPARE(b, MediaControlBar::Button::Play);
                    seen << player->log.last();
                    player->setPositions(2000, 3000);
                });
        QTest::mouseClick(button("PlayButton"), Qt::LeftButton);
        QCOMPARE(seen, QStringList{"open C:\\clip.avi"});
        QCOMPARE(player->log.last(), QString("play 2000-3000"));
    }

    void positionAndTimeFollowThePlayer() {
        player->open(VPath("C:\\clip.avi"), nullptr, MediaPlayer::OpenMode::Play);
        player->moveTo(65000);
        QCOMPARE(part<QSlider>("PositionSlider")->maximum(), 125000);
        QCOMPARE(part<QSlider>("PositionSlider")->value(), 65000);
        QCOMPARE(part<QLabel>("TimeLabel")->text(), QString("1:05 / 2:05"));
        // Following the player is no seek.
        QVERIFY(!player->log.join(',').contains("seek"));
    }

    void theUsersSliderSeeks() {
        player->open(VPath("C:\\clip.avi"), nullptr, MediaPlayer::OpenMode::Play);
        auto* slider = part<QSlider>("PositionSlider");
        // A drag seeks once, where it is let go.
        slider->setSliderDown(true);
        slider->setSliderPosition(30000);
        slider->setSliderPosition(40000);
        QVERIFY(!player->log.join(',').contains("seek"));
        slider->setSliderDown(false);
        QCOMPARE(player->log.filter("seek"), QStringList{"seek 40000"});
        // A key seeks at once.
        QTest::keyClick(slider, Qt::Key_PageUp);
        QCOMPARE(player->log.last(), QString("seek 52500"));
    }

    void timeText_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("below a second") << qint64(999) << "0:00";
        QTest::newRow("below a minute") << qint64(59999) << "0:59";
        QTest::newRow("a minute") << qint64(60000) << "1:00";
        QTest::newRow("an hour") << qint64(3600000) << "1:00:00";
        QTest::newRow("over an hour") << qint64(3725000) << "1:02:05";
        QTest::newRow("negative") << qint64(-5) << "0:00";
    }

    void timeText() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(MediaControlBar::TimeText(ms), text);
    }

    // The player's bar: Play, Stop and Eject only, enabled as its owner
    // says whatever the mode, and no command of its own.
    void anOwnersBarShowsItsButtonsEnablesThemAsToldAndOnlyReports() {
        using B = MediaControlBar::Button;
        bar->setVisibleButtons({B::Play, B::Stop, B::Eject});
        bar->setPositionVisible(false);
        bar->setCommandsByOwner(true);
        bar->setEnabledButtons({B::Play});
        QVERIFY(!button("PauseButton")->isVisible());
        QVERIFY(button("EjectButton")->isVisible());
        QVERIFY(!part<QSlider>("PositionSlider")->isVisible());
        QVERIFY(!part<QLabel>("TimeLabel")->isVisible());
        player->open(VPath("C:\\clip.avi"), nullptr, MediaPlayer::OpenMode::Hold);
        QVERIFY(button("PlayButton")->isEnabled());
        QVERIFY(!button("StopButton")->isEnabled());
        QVERIFY(!button("EjectButton")->isEnabled());
        QSignalSpy clicks(bar.get(), &MediaControlBar::buttonClicked);
        QTest::mouseClick(button("PlayButton"), Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).value<B>(), B::Play);
        QCOMPARE(player->mode(), MediaPlayer::Mode::Stopped);
        QVERIFY(player->log.filter(QStringLiteral("play")).isEmpty());
        bar->setEnabledButtons({B::Stop, B::Eject});
        QTest::mouseClick(button("EjectButton"), Qt::LeftButton);
        QCOMPARE(clicks.last().at(0).value<B>(), B::Eject);
    }

    void aPlayerThatGoesAwayLeavesTheBarDisabled() {
        player->open(VPath("C:\\clip.avi"), nullptr, MediaPlayer::OpenMode::Hold);
        player.reset();
        QCOMPARE(enabled(), QString("---"));
        QTest::mouseClick(button("PlayButton"), Qt::LeftButton);
    }
};

QTEST_MAIN(MediaControlBarTest)
#include "media_control_bar_test.moc"
