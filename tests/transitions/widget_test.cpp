// The engine driving a real widget from a timer, on the offscreen platform.

#include "test_images.h"
#include "transitions/transition_engine.h"
#include "widgets/look.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QtTest>

using namespace transitions;

namespace {

// Shows the page picture one to one, as the player's page does.
class PageView : public QWidget {
public:
    explicit PageView(QImage* page) : page_(page) { setFixedSize(page->size()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, *page_);
    }

private:
    QImage* page_;
};

}  // namespace

class TransitionOnWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void wipeStepsOnAWidgetFromATimer() {
        const QImage pic = testimages::Picture(64, 48, false);
        QImage page = testimages::Page(64, 48);
        const QImage original = page;
        PageView view(&page);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const core::LangTable lang;
        TransitionEngine engine(lang, TransitionHooks{});
        TransitionState st{3, 0, 10, false};  // wipe right, Speed 100
        const TransitionInputs in{0, 0, 64, 48, 0};
        QImage halfWay;
        int ticks = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &view, [&] {
            engine.TransitionStep(st, in, pic, page);
            view.update();
            if (++ticks == 5) {
                halfWay = view.grab().toImage();
            }
            if (st.TransitionDone) {
                timer.stop();
            }
        });
        timer.start(2);
        QTRY_VERIFY_WITH_TIMEOUT(st.TransitionDone, 10000);
        QCOMPARE(ticks, 11);  // ten drawing steps, then the final copy

        // Half-way the widget shows the picture's left half over the page.
        QVERIFY(!halfWay.isNull());
        QCOMPARE(halfWay.size(), QSize(64, 48));
        for (int y = 0; y < 48; y += 7) {
            for (int x = 0; x < 64; ++x) {
                const QRgb expected = x < 32 ? pic.pixel(x, y) : original.pixel(x, y);
                QCOMPARE(halfWay.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF);
            }
        }
        const QImage end = view.grab().toImage();
        QCOMPARE(end.pixel(63, 47) & 0xFFFFFF, pic.pixel(63, 47) & 0xFFFFFF);
    }

    // The warning box's modal loop keeps the page timer ticking: message 40
    // still shows twice in all and the element ends once the box is closed.
    void unknownKeywordUnderALiveTimer() {
        QStringList lines;
        for (int i = 0; i < 262; ++i) {
            lines << QStringLiteral("%1,kw%1").arg(i);
        }
        lines[40] = QStringLiteral("40,Unknown effect");
        const core::LangTable lang(lines);
        const QImage pic = testimages::Picture(16, 12);
        QImage page = testimages::Page(16, 12);
        const QImage original = page;
        const TransitionInputs in{0, 0, 16, 12, 0};
        TransitionState st;
        int shown = 0, depth = 0, deepest = 0, ticks = 0;
        TransitionHooks hooks;
        hooks.showWarning = [&](const QString& text) {
            QCOMPARE(text, QStringLiteral("Unknown effect"));
            ++shown;
            deepest = std::max(deepest, ++depth);
            // What a modal box does: run events until the user closes it.
            QElapsedTimer open;
            open.start();
            while (open.elapsed() < 60) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
            --depth;
        };
        TransitionEngine engine(lang, hooks);
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &timer, [&] {
            ++ticks;
            if (!st.TransitionDone) {
                engine.TransitionStep(st, in, pic, page);
            }
        });
        timer.start(2);
        st.TransitionType = engine.TransitionNumber(QStringLiteral("no such effect"));
        QTRY_VERIFY_WITH_TIMEOUT(st.TransitionDone, 10000);
        timer.stop();
        QCOMPARE(shown, 2);
        QCOMPARE(deepest, 1);
        QVERIFY(ticks > 2);  // ticks did arrive while a box was open
        QCOMPARE(page, original);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    TransitionOnWidgetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "widget_test.moc"
