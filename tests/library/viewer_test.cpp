// The zoom viewer's window, driven offscreen on a screen 1024 pixels wide,
// with a scripted open dialog and media player.
#include "library/viewer_window.h"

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
#include "widgets/media_control_bar.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using library::ZoomLevel;
using library::viewer::TForm1;
using platform::VPath;

namespace {

struct Viewer {
    platform::testing::TempRoot root;
    platform::testing::ScriptedPrompter prompter;
    platform::testing::FakeClock clock;
    platform::testing::FixedScreen screen{1024};
    platform::testing::FakeMediaPlayerFactory players;
    platform::Services services;
    std::unique_ptr<TForm1> form;

    Viewer() {
        root.addDrive(u'D', platform::DriveKind::Fixed);
        services.drives = root.drives;
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.clock = &clock;
        services.screen = &screen;
        services.mediaPlayers = &players;
        root.fs().setCurrentFolder(VPath("D:\\F"));
    }
    void bmp(const QString& name, int width, int height) {
        root.writeFile("drive-d/F/" + name, library::testing::bmpOf(width, height, Qt::red));
    }
    void start(QStringList arguments) {
        form = std::make_unique<TForm1>(services, arguments);
        form->show();
    }
    QRect window() const { return QRect(form->pos(), form->size()); }
};

}  // namespace

class ViewerTest : public QObject {
    Q_OBJECT
private slots:
    void the_window_is_sized_to_the_picture_and_centred() {
        Viewer v;
        v.bmp("p.bmp", 800, 600);
        v.start({"D:\\F\\p.bmp"});
        QCOMPARE(v.window(), QRect(107, 54, 810, 660));
        QCOMPARE(v.form->windowTitle(), QStringLiteral("p.bmp"));
        QCOMPARE(v.form->ScrollBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(v.form->Image1->geometry(), QRect(1, 1, 800, 600));
        QCOMPARE(v.form->Panel1->size(), QSize(806, 606));
        QVERIFY(v.prompter.failures().isEmpty());
    }

    void a_tall_picture_gets_the_vertical_bar() {
        Viewer v;
        v.bmp("tall.bmp", 700, 740);
        v.start({"D:\\F\\tall.bmp"});
        QCOMPARE(v.form->size(), QSize(710, 768));
        QCOMPARE(v.form->ScrollBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(v.form->ScrollBox->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void zoom_items_scale_the_shown_picture_without_decoding_again() {
        Viewer v;
        v.bmp("s.bmp", 101, 101);
        v.start({"D:\\F\\s.bmp"});
        const qint64 decoded = v.form->Image1->picture().cacheKey();
        const std::pair<ZoomLevel, int> cases[] = {
            {ZoomLevel::Zoom75, 75}, {ZoomLevel::Zoom125, 126},
            {ZoomLevel::Zoom25, 25}, {ZoomLevel::Zoom300, 303},
        };
        for (const auto& [level, side] : cases) {
            v.form->zoomItem(level)->trigger();
            QVERIFY(v.form->zoomItem(level)->isChecked());
            QCOMPARE(v.form->Image1->size(), QSize(side, side));
            if (side >= 75) {  // smaller windows are held at the menu bar's width
                QCOMPARE(v.form->size(), QSize(side + 10, side + 6 + 54));
            }
            QCOMPARE(v.form->Image1->picture().cacheKey(), decoded);
            QCOMPARE(v.form->Image1->picture().size(), QSize(101, 101));
        }
    }

    void fit_to_screen_shrinks_in_the_capped_window() {
        struct Case {
            QSize natural;
            QSize fitted;
        };
        const Case cases[] = {{{2000, 1500}, {952, 713}}, {{1500, 2000}, {536, 714}}};
        for (const Case& c : cases) {
            Viewer v;
            v.screen.largestWindow = QSize(1024, 768);
            v.bmp("big.bmp", c.natural.width(), c.natural.height());
            v.start({"D:\\F\\big.bmp"});
            v.form->zoomItem(ZoomLevel::FitToScreen)->trigger();
            QVERIFY(v.form->zoomItem(ZoomLevel::FitToScreen)->isChecked());
            QCOMPARE(v.form->Image1->size(), c.fitted);
        }
        Viewer v;
        v.screen.largestWindow = QSize(200, 40);
        v.bmp("big.bmp", 2000, 1500);
        v.start({"D:\\F\\big.bmp"});
        v.form->Stretcher1Click();  // returns, whatever the window
        QVERIFY(v.form->Image1->width() <= 2000);
    }

    void a_sound_disables_zoom_until_open() {
        Viewer v;
        v.root.writeFile("drive-d/F/d.WAV", "RIFF");
        v.bmp("p.bmp", 50, 40);
        // A bare name is taken in the working folder, as the browser starts it.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(v.root.native("drive-d/F")));
        v.start({"d.WAV"});
        QDir::setCurrent(before);
        QVERIFY(!v.form->Mode2->isEnabled());
        QVERIFY(v.form->MediaPlayer1->isVisible());
        QCOMPARE(v.form->MediaPlayer1->pos(), QPoint(1, 1));
        QCOMPARE(v.players.made.back()->log.value(0), QStringLiteral("open D:\\F\\d.WAV"));
        v.prompter.expectOpenFile(VPath("D:\\F\\p.bmp"));
        v.form->Mode1->trigger();
        QVERIFY(v.form->Mode2->isEnabled());
        QCOMPARE(v.form->Image1->size(), QSize(50, 40));
        QCOMPARE(v.form->windowTitle(), QStringLiteral("p.bmp"));
        QVERIFY(v.prompter.failures().isEmpty());
    }

    void a_video_follows_the_zoom() {
        Viewer v;
        v.root.writeFile("drive-d/F/v.avi", "avi");
        platform::testing::FakeMediaPlayer::Medium m;
        m.videoSize = QSize(160, 120);
        v.players.media.insert("D:\\F\\v.avi", m);
        v.start({"D:\\F\\v.avi"});
        auto& player = *v.players.made.back();
        QCOMPARE(player.displayRect(), QRect(1, 1, 165, 125));
        v.form->zoomItem(ZoomLevel::Zoom200)->trigger();
        QCOMPARE(player.displayRect(), QRect(1, 1, 325, 245));
    }

    void a_cancelled_start_closes_the_window() {
        Viewer v;
        v.prompter.expectOpenFile(std::nullopt);
        v.form = std::make_unique<TForm1>(v.services, QStringList{});
        QSignalSpy cancelled(v.form.get(), &TForm1::startCancelled);
        v.form->show();
        QCOMPARE(cancelled.size(), 1);
        QTRY_VERIFY(!v.form->isVisible());
        QVERIFY(v.prompter.failures().isEmpty());
    }

    void an_activation_cycle_keeps_the_zoom_and_loads_nothing_again() {
        Viewer v;
        v.bmp("p.bmp", 100, 80);
        v.start({"D:\\F\\p.bmp"});
        v.form->zoomItem(ZoomLevel::Zoom200)->trigger();
        // Were the start-up run again, it would read the file (now gone)
        // and show its error box, which the script does not expect.
        QVERIFY(v.root.fs().deleteFile(VPath("D:\\F\\p.bmp")));
        v.form->hide();
        v.form->show();
        QApplication::setActiveWindow(v.form.get());
        QCoreApplication::processEvents();
        QVERIFY(v.form->zoomItem(ZoomLevel::Zoom200)->isChecked());
        QCOMPARE(v.form->Image1->size(), QSize(200, 160));
        QVERIFY(v.prompter.shown().isEmpty());
    }

    void a_broken_jpeg_shows_the_error_box() {
        Viewer v;
        v.root.writeFile("drive-d/F/x.jpg", "not a jpeg");
        v.prompter.expectErrorBox();
        v.start({"D:\\F\\x.jpg"});
        QVERIFY(v.prompter.failures().isEmpty());
        QVERIFY(v.prompter.allAnswered());
    }

    void the_open_dialog_offers_the_filter_verbatim() {
        Viewer v;
        v.prompter.expectOpenFile(std::nullopt);
        v.start({});
        const QStringList filters = platform::toQtNameFilters(library::viewer::OpenFilter());
        QCOMPARE(filters.size(), 9);
        QCOMPARE(filters.value(2), QStringLiteral("Ic\u00f4nes (*.ico)"));
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    ViewerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "viewer_test.moc"
