// The picture layers of the real player window, offscreen, read back
// through the snapshot hook: a keyed stretch, a picture carried into the
// background across a jump, a panorama's first view and a picture without
// transition drawn before the first tick.
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/application.h"
#include "platform/services.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_instance_locks.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/fake_tray_icon.h"
#include "platform/testing/fake_window_directory.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"
#include "player/main_form.h"
#include "player/messages.h"
#include "player_window_fixture.h"
#include "record_samples.h"
#include "widgets/look.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

using platform::VPath;
using player::TForm1;
using playertest::stagedText;

namespace {

QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// An element of page in column at rect, drawn without transition, pause or
// action, without filter, neither disappearing nor carried into the
// background.
core::TPackedElementRecord element(int page, int kind, int column, const QString& name,
                                   QRect rect) {
    core::TPackedElementRecord p;
    p.Element = coretest::element(kind, column, name);
    p.Element.Left = rect.x();
    p.Element.Top = rect.y();
    p.Element.Width = rect.width();
    p.Element.Height = rect.height();
    p.Element.Transition = stagedText(220);
    p.Element.Action = stagedText(player::msg::kNoAction);
    p.Element.Effect = stagedText(200);
    p.Element.OnClick = p.Element.AutoDisappear = p.Element.ToBackground =
        p.Element.ReverseNext = QStringLiteral("non");
    p.Element.Speed = 50;
    p.Element.Pause = 0;
    p.PageNumber = page;
    return p;
}

// The program folder C:\prog with the shipped rlang.asc, the presentation
// C:\shows\demo.OVP of 640 × 480 and every service of the player faked;
// snapshots go to C:\snaps.
struct LayerWindowFixture : playertest::PlayerWindowServices {
    LayerWindowFixture() { root.writeFile("c/shows/.keep", ""); }

    void writeBmp(const QString& relative, const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        root.writeFile(relative, bytes);
    }

    // The presentation of records; true when the window starts.
    bool start(const std::vector<core::TPackedElementRecord>& records) {
        root.writeFile("c/shows/demo.OVP", "");
        core::writeRecordFile(root.fs(), VPath("C:\\shows\\demo.OVP"), records);
        QStringList settings(16, QStringLiteral("$"));
        settings[1] = QStringLiteral("640");
        settings[2] = QStringLiteral("480");
        settings[3] = QStringLiteral("1");
        settings[4] = QStringLiteral("0");
        QByteArray ini;
        for (const QString& l : settings)
            ini += l.toLatin1() + "\r\n";
        root.writeFile("c/shows/demo.INI", ini);
        player::PlayerStart s;
        s.programFolder = QStringLiteral("C:\\prog");
        s.programName = QStringLiteral("runorva");
        s.arguments = QStringList{QStringLiteral("C:\\shows\\demo.OVP")};
        s.snapshotFolder = VPath("C:\\snaps");
        form = std::make_unique<TForm1>(services, s);
        return form->FormCreate();
    }
    // The window shown and activated; its page starts, no tick yet.
    void show() {
        form->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Ticks on the fake clock until the page waits or the window closes.
    void play() { PlayerWindowServices::play(500); }
    QImage snapshot(int n) {
        QImage picture;
        picture.loadFromData(
            root.readFile(QStringLiteral("c/snaps/snap-%1.png").arg(n, 3, 10, QLatin1Char('0'))),
            "PNG");
        return picture.convertToFormat(QImage::Format_RGB32);
    }
    QString snapshotLines() { return QString::fromUtf8(root.readFile("c/snaps/snapshots.txt")); }
};

const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

}  // namespace

class LayerWindowTest : public QObject {
    Q_OBJECT
private slots:
    // A white-keyed checker of 10 × 10 stretched to 37 × 23 over a blue
    // page: its rectangle holds only the checker's red and the page, no
    // blended colour.
    void a_white_keyed_picture_stretched_shows_only_its_colours_and_the_page() {
        LayerWindowFixture f;
        QImage checker(10, 10, QImage::Format_RGB32);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(200, 0, 0));
        f.writeBmp("c/pics/blue.bmp", solid({640, 480}, Qt::blue));
        f.writeBmp("c/pics/checker.bmp", checker);
        auto keyed = element(1, 7, 1, "\\pics\\checker.bmp", {50, 40, 37, 23});
        keyed.Element.Effect = stagedText(201);
        QVERIFY(f.start({element(1, 3, 1, "\\pics\\blue.bmp", {0, 0, 640, 480}), keyed}));
        f.show();
        f.play();
        QVERIFY(f.form->sequencer()->state().PageFinished);
        const QImage snap = f.snapshot(1);
        QCOMPARE(snap.size(), QSize(640, 480));
        std::set<QRgb> inside;
        int red = 0;
        for (int y = 40; y < 63; ++y) {
            for (int x = 50; x < 87; ++x) {
                inside.insert(snap.pixel(x, y));
                red += snap.pixel(x, y) == qRgb(200, 0, 0);
            }
        }
        QCOMPARE(inside, (std::set<QRgb>{qRgb(200, 0, 0), kBlue}));
        // Nearest-neighbour: about half the stretched cells are red.
        QVERIFY2(red > 37 * 23 / 4 && red < 37 * 23 * 3 / 4, qPrintable(QString::number(red)));
        QCOMPARE(snap.pixel(49, 39), kBlue);
        QCOMPARE(snap.pixel(87, 63), kBlue);
        QVERIFY(f.prompter.failures().isEmpty());
        f.form->close();
    }

    // A picture carried into the background stays through the jump its
    // page makes to another page or another column; one that only
    // disappears is erased to the page background before the next run.
    void to_background_survives_a_jump_to_another_page_or_column() {
        struct Case {
            const char* name;
            int action;
            const char* param;
            int nextPage, nextColumn;
        };
        const std::vector<Case> cases = {
            {"to page 2", player::msg::kGoToPage, "2", 2, 1},
            {"to column 4", player::msg::kGoToColumn, "4", 1, 4},
        };
        for (const Case& c : cases) {
            LayerWindowFixture f;
            f.writeBmp("c/pics/green.bmp", solid({640, 480}, Qt::green));
            f.writeBmp("c/pics/red.bmp", solid({8, 8}, Qt::red));
            f.writeBmp("c/pics/blue.bmp", solid({8, 8}, Qt::blue));
            f.writeBmp("c/pics/yellow.bmp", solid({8, 8}, Qt::yellow));
            auto kept = element(1, 5, 1, "\\pics\\red.bmp", {0, 0, 8, 8});
            kept.Element.ToBackground = kept.Element.AutoDisappear = QStringLiteral("oui");
            auto gone = element(1, 6, 1, "\\pics\\blue.bmp", {20, 20, 8, 8});
            gone.Element.AutoDisappear = QStringLiteral("oui");
            gone.Element.Action = stagedText(c.action);
            gone.Element.ActionParam1 = QString::fromLatin1(c.param);
            // The run after the jump shows a picture of its own.
            const auto next =
                element(c.nextPage, 7, c.nextColumn, "\\pics\\yellow.bmp", {40, 40, 8, 8});
            QVERIFY2(f.start({element(1, 3, 1, "\\pics\\green.bmp", {0, 0, 640, 480}), kept, gone,
                              next}),
                     c.name);
            f.show();
            f.play();
            const auto& s = f.form->sequencer()->state();
            QVERIFY2(s.PageFinished, c.name);
            QCOMPARE(s.PlayPage, c.nextPage);
            QCOMPARE(s.RunFirstColumn, c.nextColumn);
            // The page waits once: after the jump.
            QCOMPARE(f.snapshotLines().count(u'\n'), 1);
            const QImage snap = f.snapshot(1);
            QCOMPARE(snap.pixel(2, 2), kRed);
            QCOMPARE(snap.pixel(7, 7), kRed);
            QCOMPARE(snap.pixel(22, 22), kGreen);
            QCOMPARE(snap.pixel(27, 27), kGreen);
            QCOMPARE(snap.pixel(42, 42), qRgb(255, 255, 0));
            QCOMPARE(snap.pixel(100, 100), kGreen);
            QVERIFY2(f.prompter.failures().isEmpty(), c.name);
            f.form->close();
        }
    }

    // A panorama of 800 × 600 seen through 400 × 300 first shows its
    // centre: the part from (200, 150).
    void a_panorama_starts_at_its_centre() {
        LayerWindowFixture f;
        QImage whole(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                whole.setPixel(x, y, qRgb(x / 4, y / 4, 7));
        f.writeBmp("c/pics/pano.bmp", whole);
        auto pano = element(1, 25, 1, "\\pics\\pano.bmp", {100, 50, 400, 300});
        pano.Element.Extra = QStringLiteral("800");
        pano.Element.ActionParam2 = QStringLiteral("600");
        QVERIFY(f.start({pano}));
        f.show();
        f.play();
        QVERIFY(f.form->sequencer()->state().PageFinished);
        const QImage snap = f.snapshot(1);
        for (const QPoint p : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299),
                               QPoint(123, 77)}) {
            QCOMPARE(snap.pixel(100 + p.x(), 50 + p.y()), whole.pixel(200 + p.x(), 150 + p.y()));
        }
        // Nothing of it outside its element.
        QCOMPARE(snap.pixel(99, 50), qRgb(0, 0, 0));
        QCOMPARE(snap.pixel(500, 349), qRgb(0, 0, 0));
        QVERIFY(f.prompter.failures().isEmpty());
        f.form->close();
    }

    // Without transition (220) a picture is on the page as soon as its
    // element starts, before Timer1 has ticked once; a wipe has drawn
    // nothing of it by then. Both are whole when the page waits.
    void a_picture_without_transition_is_drawn_before_the_first_tick() {
        struct Case {
            int transition;
            bool drawnAtStart;
        };
        for (const Case& c : {Case{220, true}, Case{221, false}}) {
            LayerWindowFixture f;
            f.writeBmp("c/pics/green.bmp", solid({640, 480}, Qt::green));
            f.writeBmp("c/pics/red.bmp", solid({40, 40}, Qt::red));
            auto red = element(1, 5, 2, "\\pics\\red.bmp", {20, 20, 40, 40});
            red.Element.Transition = stagedText(c.transition);
            red.Element.Pause = 1;
            // The background waits a second, so the red element starts on
            // its own tick of the clock.
            auto green = element(1, 3, 1, "\\pics\\green.bmp", {0, 0, 640, 480});
            green.Element.Pause = 1;
            QVERIFY(f.start({green, red}));
            const QString where = QStringLiteral("transition %1").arg(c.transition);
            f.show();
            auto* seq = f.form->sequencer();
            QCOMPARE(seq->state().PageIndex, 1);
            // Tick to the end of the background's pause, until the red
            // element is the one playing.
            for (int i = 0; i < 200 && seq->state().PageIndex < 2; ++i) {
                f.clock.advance(10);
                QCoreApplication::processEvents();
            }
            QCOMPARE(seq->state().PageIndex, 2);
            QVERIFY(seq->timer1Active());
            // Its first tick is still to come.
            const QRgb expected = c.drawnAtStart ? kRed : kGreen;
            QVERIFY2(seq->Im1().pixel(20, 20) == expected, qPrintable(where));
            QVERIFY2(seq->Im1().pixel(59, 59) == expected, qPrintable(where));
            f.play();
            QVERIFY2(seq->state().PageFinished, qPrintable(where));
            const QImage snap = f.snapshot(1);
            QCOMPARE(snap.pixel(20, 20), kRed);
            QCOMPARE(snap.pixel(59, 59), kRed);
            QCOMPARE(snap.pixel(60, 60), kGreen);
            QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(where));
            f.form->close();
        }
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    LayerWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "layer_window_test.moc"
