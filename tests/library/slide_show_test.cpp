// The slide show and its settings dialog, driven offscreen on a fake clock
// and a scripted media player, over a show 800 pixels wide.
#include "library/slide_show.h"

#include "library_fixture.h"
#include "platform/application.h"
#include "platform/fs.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_media_player.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "widgets/look.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

using library::SlideSettings;
using library::TForm3;
using platform::VPath;

namespace {

class CountingPrompter : public platform::testing::ScriptedPrompter {
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

struct Show {
    platform::testing::TempRoot root;
    CountingPrompter prompter;
    platform::testing::FakeClock clock;
    platform::testing::FixedScreen screen{800};
    platform::testing::FakeMediaPlayerFactory players;
    platform::Services services;

    Show() {
        root.addDrive(u'D', platform::DriveKind::Fixed);
        services.drives = root.drives;
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.clock = &clock;
        services.screen = &screen;
        services.mediaPlayers = &players;
    }
    void picture(const QString& name, int width, int height) {
        root.writeFile("drive-d/S/" + name,
                       mediatest::EncodeJpeg(mediatest::PhotoLikePicture(width, height)));
    }
    void medium(const QString& name, QSize video, bool refused = false) {
        root.writeFile("drive-d/S/" + name, "media");
        platform::testing::FakeMediaPlayer::Medium m;
        m.videoSize = video;
        m.refused = refused;
        players.media.insert("D:\\S\\" + name, m);
    }
    std::unique_ptr<TForm3> start(const QStringList& files, SlideSettings settings) {
        auto show = std::make_unique<TForm3>(services, VPath("D:\\S"), files, settings);
        show->show();
        return show;
    }
    platform::testing::FakeMediaPlayer& player() { return *players.made.back(); }
};

SlideSettings every(int seconds, bool loop = false) {
    SlideSettings s;
    s.SlideInterval = seconds;
    s.SlideLoop = loop;
    return s;
}

}  // namespace

class SlideShowTest : public QObject {
    Q_OBJECT
private slots:
    void pictures_change_at_each_interval_and_the_show_ends_or_loops() {
        for (const bool loop : {false, true}) {
            Show s;
            for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
                s.picture(name, 40, 30);
            }
            auto show = s.start({"1.jpg", "2.jpg", "3.jpg"}, every(2, loop));
            QCOMPARE(show->ShowWidth(), 800);
            QCOMPARE(show->ShowHeight(), 600);
            QCOMPARE(show->SlideIndex(), 0);
            s.clock.advance(1999);
            QCOMPARE(show->SlideIndex(), 0);
            s.clock.advance(1);
            QCOMPARE(show->SlideIndex(), 1);
            s.clock.advance(2000);
            QCOMPARE(show->SlideIndex(), 2);
            s.clock.advance(2000);
            if (loop) {
                QVERIFY(show->isVisible());
                QCOMPARE(show->SlideIndex(), 0);
            } else {
                QVERIFY(!show->isVisible());
                QCOMPARE(show->result(), int(QDialog::Accepted));
            }
        }
    }

    void an_interval_of_zero_or_less_waits_for_clicks() {
        for (const int seconds : {0, -5}) {
            Show s;
            s.picture("1.jpg", 40, 30);
            s.picture("2.jpg", 40, 30);
            auto show = s.start({"1.jpg", "2.jpg"}, every(seconds));
            QVERIFY(!show->timerRunning());
            s.clock.advance(100000);
            QCOMPARE(show->SlideIndex(), 0);
            QTest::mouseClick(show->Image1, Qt::LeftButton);
            QCOMPARE(show->SlideIndex(), 1);
        }
    }

    void a_large_picture_is_fitted_and_centred_from_a_scaled_decode() {
        Show s;
        s.picture("big.jpg", 4000, 3900);
        auto show = s.start({"big.jpg"}, every(-1));
        const QRect shown = show->Image1->geometry();
        QCOMPARE(shown.size(), QSize(597, 582));
        QCOMPARE(shown.topLeft(),
                 QPoint((show->width() - 597) / 2, (show->height() - 582) / 2));
        QVERIFY(show->Image1->isVisible());
        // Decoded at 2/8, the smallest scale not below the fitted size.
        QCOMPARE(show->Image1->picture().size(), QSize(1000, 975));
    }

    void full_size_shows_the_bars_at_their_start_where_the_picture_is_larger() {
        Show s;
        s.picture("wide.jpg", 1000, 100);
        s.picture("small.jpg", 40, 30);
        SlideSettings settings = every(-1);
        settings.SlideFullSize = true;
        auto show = s.start({"wide.jpg", "small.jpg"}, settings);
        QCOMPARE(show->windowTitle(), QStringLiteral("Slide Show"));
        QCOMPARE(show->ScrollBox->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(show->ScrollBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(show->ScrollBox->horizontalScrollBar()->value(), 0);
        QCOMPARE(show->Image1->geometry(),
                 QRect(0, (show->height() - 20 - 100) / 2, 1000, 100));
        show->Image1Click();
        QCOMPARE(show->ScrollBox->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(show->Image1->geometry(),
                 QRect((show->width() - 40) / 2, (show->height() - 20 - 30) / 2, 40, 30));
    }

    void a_small_picture_keeps_its_size_and_mp3_is_a_blank_slide() {
        Show s;
        s.picture("small.jpg", 40, 30);
        s.root.writeFile("drive-d/S/x.MP3", "id3");
        auto show = s.start({"small.jpg", "x.MP3"}, every(1));
        QCOMPARE(show->Image1->geometry().size(), QSize(40, 30));
        s.clock.advance(1000);
        QCOMPARE(show->SlideIndex(), 1);
        QVERIFY(show->Image1->picture().isNull());
        QVERIFY(s.players.made.back()->log.filter("open").isEmpty());
        s.clock.advance(1000);  // it advances like a picture
        QVERIFY(!show->isVisible());
    }

    void a_video_waits_for_its_end_and_a_failing_one_advances() {
        Show s;
        s.medium("v.avi", {320, 240});
        s.medium("bad.avi", {320, 240}, true);
        s.picture("p.jpg", 40, 30);
        auto show = s.start({"v.avi", "bad.avi", "p.jpg"}, every(2));
        QCOMPARE(s.player().log.value(0), QStringLiteral("open D:\\S\\v.avi"));
        QVERIFY(show->Panel1->isVisible());
        QCOMPARE(show->Panel1->size(), QSize(320, 240));
        s.clock.advance(10000);
        QCOMPARE(show->SlideIndex(), 0);
        s.player().finishPlaying();
        QTRY_VERIFY(show->timerRunning());
        s.clock.advance(2000);
        QCOMPARE(show->SlideIndex(), 1);
        QTRY_COMPARE(s.prompter.beeps, 1);  // its Failure notice
        QVERIFY(show->timerRunning());
        s.clock.advance(2000);
        QCOMPARE(show->SlideIndex(), 2);
    }

    void leaving_a_video_starts_no_timer_from_its_stop() {
        Show s;
        s.medium("v.avi", {320, 240});
        s.medium("w.avi", {320, 240});
        auto show = s.start({"v.avi", "w.avi"}, every(2));
        QTest::mouseClick(show.get(), Qt::LeftButton);
        QCOMPARE(show->SlideIndex(), 1);
        QTest::qWait(20);  // the left video's notice arrives
        QCoreApplication::processEvents();
        QVERIFY(!show->timerRunning());
        QCOMPARE(s.player().log.filter("open").size(), 2);
    }

    void esc_stops_and_closes_the_medium() {
        Show s;
        s.medium("v.avi", {320, 240});
        auto show = s.start({"v.avi"}, every(-1));
        QTest::keyClick(show.get(), Qt::Key_Escape);
        QVERIFY(!show->isVisible());
        QCOMPARE(show->result(), int(QDialog::Rejected));
        QVERIFY(s.player().log.contains("stop"));
        QVERIFY(s.player().log.contains("close"));
        QVERIFY(!s.player().isOpen());
    }

    void an_empty_list_closes_the_show() {
        Show s;
        auto show = s.start({}, every(2));
        QTRY_VERIFY(!show->isVisible());
    }

    void the_activation_runs_once() {
        Show s;
        s.picture("1.jpg", 40, 30);
        s.picture("2.jpg", 40, 30);
        auto show = s.start({"1.jpg", "2.jpg"}, every(-1));
        show->Image1Click();
        show->hide();
        show->show();
        QCOMPARE(show->SlideIndex(), 1);
    }

    void settings_start_the_show_with_the_scripted_colour() {
        Show s;
        s.picture("1.jpg", 40, 30);
        library::TForm4 settings(s.services, VPath("D:\\S"), {"1.jpg"});
        QColor background;
        s.prompter.expectDialog("TForm4", [&](QDialog& d) {
            auto& form = static_cast<library::TForm4&>(d);
            QTest::mouseClick(form.PaintBox1, Qt::LeftButton);
            form.RadioButton2->setChecked(true);
            form.Edit1->setText("3");
            form.CheckBox1->setChecked(true);
            form.BitBtn1->click();
            return d.result();
        });
        s.prompter.expectColour(QColor(Qt::red));
        s.prompter.expectDialog("TForm3", [&](QDialog& d) {
            background = d.palette().color(QPalette::Window);
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        });
        QCOMPARE(s.prompter.runModal(settings), int(QDialog::Accepted));
        QCOMPARE(background, QColor(Qt::red));
        QCOMPARE(settings.settings().SlideInterval, 3);
        QVERIFY(settings.settings().SlideLoop);
        QVERIFY(s.prompter.failures().isEmpty());
    }

    void a_text_that_is_no_number_gives_the_conversion_error_and_no_show() {
        Show s;
        library::TForm4 settings(s.services, VPath("D:\\S"), {"1.jpg"});
        s.prompter.expectDialog("TForm4", [&](QDialog& d) {
            auto& form = static_cast<library::TForm4&>(d);
            form.RadioButton2->setChecked(true);
            form.Edit1->setText("abc");
            form.BitBtn1->click();
            return d.result();
        });
        s.prompter.expectErrorBox();
        s.prompter.runModal(settings);
        QCOMPARE(s.prompter.texts().last(), QStringLiteral("'abc' is not a valid integer value."));
        QVERIFY(s.players.made.empty());
        QVERIFY(s.prompter.failures().isEmpty());
    }

    void cancel_closes_without_a_show() {
        Show s;
        library::TForm4 settings(s.services, VPath("D:\\S"), {"1.jpg"});
        s.prompter.expectDialog("TForm4", [&](QDialog& d) {
            static_cast<library::TForm4&>(d).BitBtn2->click();
            return d.result();
        });
        QCOMPARE(s.prompter.runModal(settings), int(QDialog::Rejected));
        QVERIFY(s.prompter.failures().isEmpty());
        QVERIFY(s.players.made.empty());
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    SlideShowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "slide_show_test.moc"
