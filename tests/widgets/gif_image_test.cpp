#include "platform/testing/temp_root.h"
#include "widgets/gif_image.h"

#include "gif_samples.h"
#include "gif_writer.h"
#include "platform/testing/fake_clock.h"
#include "widgets/look.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace gif;
using giftest::GifWriter;
using giftest::Image;
using platform::testing::FakeClock;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlue = qRgb(0, 0, 255);

QRgb shown(const TGIFImage& g) {
    return g.Compositor().ComposedImage().pixel(0, 0) | 0xFF000000u;
}

// A square of one colour with a transparent centre pixel at (1, 1) when
// transparent is set.
QByteArray square(int side, QRgb colour, bool transparent = false) {
    GifWriter w;
    w.header().screen(side, side, {colour, qRgb(1, 2, 3)});
    Image img;
    img.width = side;
    img.height = side;
    img.pixels.assign(std::size_t(side * side), 0);
    if (transparent) {
        img.pixels[std::size_t(side + 1)] = 1;
        w.control(0, 0, true, 1);
    }
    w.image(img).trailer();
    return w.bytes();
}

QImage render(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class GifImageTest : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        TGIFImage g;
        QCOMPARE(g.size(), QSize(105, 105));
        QCOMPARE(g.Speed(), 100);
        QVERIFY(!g.Animate());
        QVERIFY(!g.Loop());
        QVERIFY(g.DoubleBuffered());
        QCOMPARE(g.CurrentFrame(), 1);
        QCOMPARE(g.FrameCount(), 0);
        QVERIFY(g.Compositor().IsEmpty());
        QCOMPARE(g.GetBitmap(), nullptr);
    }

    // Frame 1 is drawn by the load, so the first tick only re-arms the
    // timer; then every tick draws the next frame at its delay.
    void composedFramesAfterEachTick() {
        FakeClock clock;
        TGIFImage g(nullptr, &clock);
        QVERIFY(g.LoadFromStream(giftest::threeFrames(0, 10)));
        QSignalSpy changes(&g, &TGIFImage::OnChange);
        QSignalSpy wraps(&g, &TGIFImage::OnWrapAnimation);
        g.setAnimate(true);
        QVERIFY(g.FrameTimer());
        QCOMPARE(g.FrameTimer()->Interval(), 100u);
        const QRgb expected[] = {kRed, kGreen, kBlue, kRed, kGreen};
        const int next[] = {2, 3, 1, 2, 3};
        for (int i = 0; i < 5; ++i) {
            clock.advance(99);
            QCOMPARE(changes.count(), i);
            clock.advance(1);
            QCOMPARE(changes.count(), i + 1);
            QCOMPARE(shown(g), expected[i]);
            QCOMPARE(g.CurrentFrame(), next[i]);
        }
        QCOMPARE(wraps.count(), 1);
        // Animate off shows frame 1 again and stops the timer.
        g.setAnimate(false);
        QCOMPARE(g.FrameTimer(), nullptr);
        QCOMPARE(g.CurrentFrame(), 1);
        QCOMPARE(shown(g), kRed);
    }

    void loopCountAndPasses() {
        struct Case {
            int loopCount;  // -1: none in the file (plays once)
            std::vector<QRgb> sequence;
            int wraps;
        };
        const Case cases[] = {
            {2, {kRed, kGreen, kBlue, kRed, kGreen, kBlue}, 2},
            {-1, {kRed, kGreen, kBlue}, 1},
        };
        for (const Case& c : cases) {
            FakeClock clock;
            TGIFImage g(nullptr, &clock);
            QVERIFY(g.LoadFromStream(giftest::threeFrames(c.loopCount, 5)));
            QSignalSpy wraps(&g, &TGIFImage::OnWrapAnimation);
            std::vector<QRgb> seen;
            connect(&g, &TGIFImage::OnChange, &g, [&] { seen.push_back(shown(g)); });
            g.setAnimate(true);
            clock.advance(5000);
            QCOMPARE(seen, c.sequence);
            QCOMPARE(wraps.count(), c.wraps);
            QCOMPARE(g.FrameTimer(), nullptr);  // stopped on the last frame
            QCOMPARE(g.CurrentFrame(), 4);
            QCOMPARE(shown(g), kBlue);

            // Loop restarts it from frame 1.
            seen.clear();
            g.setLoop(true);
            QVERIFY(g.FrameTimer());
            QCOMPARE(g.CurrentFrame(), 1);
            QCOMPARE(g.Passes(), 1);
            clock.advance(50);
            QCOMPARE(seen, std::vector<QRgb>{kRed});
            clock.advance(5000);
            QVERIFY(g.FrameTimer());  // for ever now
        }
    }

    void speedScalesTheDelay() {
        struct Case {
            int speed;
            int storedSpeed;
            quint32 interval;  // for a delay of 0, counted as 50 ms
        } cases[] = {{100, 100, 50}, {200, 200, 25}, {50, 50, 100},
                     {0, 1, 5000},   {-7, 1, 5000},  {10000, 10000, 1}};
        for (const Case& c : cases) {
            FakeClock clock;
            TGIFImage g(nullptr, &clock);
            QVERIFY(g.LoadFromStream(giftest::threeFrames(0, 0)));
            g.setSpeed(c.speed);
            QCOMPARE(g.Speed(), c.storedSpeed);
            g.setAnimate(true);
            QCOMPARE(g.FrameTimer()->Interval(), c.interval);
        }
        // A speed change while animating makes the next tick come at once and
        // recompute the interval.
        FakeClock clock;
        TGIFImage g(nullptr, &clock);
        QVERIFY(g.LoadFromStream(giftest::threeFrames(0, 10)));
        g.setAnimate(true);
        g.setSpeed(50);
        QCOMPARE(g.FrameTimer()->Interval(), 1u);
        clock.advance(1);
        QCOMPARE(g.FrameTimer()->Interval(), 200u);
    }

    void singleFrameDoesNotAnimate() {
        FakeClock clock;
        TGIFImage g(nullptr, &clock);
        QVERIFY(g.LoadFromStream(square(4, kRed)));
        g.setAnimate(true);
        QCOMPARE(g.FrameTimer(), nullptr);
        QVERIFY(!g.IsAnimated());
    }

    void currentFrameOutOfRange() {
        TGIFImage g;
        QVERIFY(g.LoadFromStream(giftest::threeFrames(0)));
        QSignalSpy changing(&g, &TGIFImage::OnChanging);
        g.setCurrentFrame(4);
        QCOMPARE(g.Status(), int(gsFrameOutOfRange));
        g.setCurrentFrame(0);
        QCOMPARE(g.Status(), int(gsFrameOutOfRange));
        QCOMPARE(g.CurrentFrame(), 1);
        QCOMPARE(changing.count(), 0);
        g.setCurrentFrame(3);
        QCOMPARE(changing.count(), 1);
        QCOMPARE(shown(g), kBlue);
    }

    void paintRectangles() {
        struct Case {
            const char* name;
            bool stretch, ratio, bigOnly, tile, center;
            QSize control;
            QRect rect;
            bool stretched;
        } cases[] = {
            {"ratio 200 x 100",
             false,
             true,
             false,
             false,
             false,
             {200, 100},
             {50, 0, 100, 100},
             true},
            {"ratio odd, halves to even",
             false,
             true,
             false,
             false,
             false,
             {201, 100},
             {50, 0, 100, 100},
             true},
            {"ratio odd height",
             false,
             true,
             false,
             false,
             false,
             {100, 203},
             {0, 52, 100, 100},
             true},
            {"stretch", true, false, false, false, false, {150, 40}, {0, 0, 150, 40}, true},
            {"big only, larger",
             true,
             false,
             true,
             false,
             false,
             {150, 140},
             {0, 0, 100, 100},
             false},
            {"big only, smaller",
             true,
             false,
             true,
             false,
             false,
             {50, 140},
             {0, 0, 50, 140},
             true},
            {"centre", false, false, false, false, true, {151, 120}, {25, 10, 100, 100}, false},
            {"tile", false, false, false, true, false, {150, 120}, {0, 0, 150, 120}, false},
        };
        for (const Case& c : cases) {
            TGIFImage g;
            QVERIFY(g.LoadFromStream(square(100, kRed)));
            g.setStretch(c.stretch);
            g.setStretchRatio(c.ratio);
            g.setStretchBigOnly(c.bigOnly);
            g.setTile(c.tile);
            g.setCenter(c.center);
            g.resize(c.control);
            QVERIFY2(g.PaintRect() == c.rect, c.name);
            QVERIFY2(g.IsStretched() == c.stretched, c.name);
        }
    }

    void ratioStretchDrawsInsideItsRectangle() {
        TGIFImage g;
        QVERIFY(g.LoadFromStream(square(10, kRed)));
        g.setStretchRatio(true);
        g.setOpaque(true);
        g.setColor(kGreen);
        // Margin 6.5: the edges 6.5 and 16.5 round to 6 and 16 (halves to
        // even; rounding halves up would give 7 and 17).
        g.resize(23, 10);
        const QImage img = render(g);
        QCOMPARE(img.pixel(5, 5), kGreen);
        QCOMPARE(img.pixel(6, 5), kRed);
        QCOMPARE(img.pixel(15, 5), kRed);
        QCOMPARE(img.pixel(16, 5), kGreen);
    }

    void tilingRepeatsTheImage() {
        GifWriter w;
        w.header().screen(30, 30, {kRed, kBlue});
        Image img;
        img.width = 30;
        img.height = 30;
        img.pixels.assign(900, 0);
        img.pixels[0] = 1;  // a blue top-left corner marks each copy
        w.image(img).trailer();
        TGIFImage g;
        QVERIFY(g.LoadFromStream(w.bytes()));
        g.setTile(true);
        g.resize(100, 70);
        const QImage out = render(g);
        int corners = 0;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 100; ++x) {
                if (out.pixel(x, y) == kBlue) {
                    ++corners;
                    QCOMPARE(x % 30, 0);
                    QCOMPARE(y % 30, 0);
                }
            }
        }
        QCOMPARE(corners, 12);  // 4 × 3 copies
        QCOMPARE(out.pixel(99, 69), kRed);
    }

    void transparentPixelsShowTheParentOrTheColour() {
        QWidget parent;
        parent.resize(20, 20);
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, kBlue);
        parent.setPalette(pal);
        TGIFImage* g = new TGIFImage(&parent);
        QVERIFY(g->LoadFromStream(square(4, kRed, true)));
        g->setGeometry(0, 0, 10, 10);
        QVERIFY(!g->IsOpaqueDrawing());
        QImage out = render(parent);
        QCOMPARE(out.pixel(0, 0), kRed);
        QCOMPARE(out.pixel(1, 1), kBlue);  // the parent shows through
        QCOMPARE(out.pixel(8, 8), kBlue);  // outside the image
        g->setOpaque(true);
        g->setColor(kGreen);
        out = render(parent);
        QCOMPARE(out.pixel(1, 1), kGreen);  // Color shows through
        QCOMPARE(out.pixel(8, 8), kGreen);
        QCOMPARE(out.pixel(0, 0), kRed);
        QCOMPARE(out.pixel(15, 15), kBlue);
    }

    void opaqueImageCoveringTheControl() {
        QWidget parent;
        parent.resize(20, 20);
        TGIFImage* g = new TGIFImage(&parent);
        QVERIFY(g->LoadFromStream(square(10, kRed)));
        g->setGeometry(0, 0, 10, 10);
        parent.show();
        QVERIFY(g->IsOpaqueDrawing());
        g->resize(12, 10);
        QVERIFY(!g->IsOpaqueDrawing());
        g->setStretch(true);
        QVERIFY(g->IsOpaqueDrawing());
    }

    void autoSize() {
        TGIFImage g;
        g.move(7, 9);
        g.setAutoSize(true);
        QVERIFY(g.LoadFromStream(giftest::threeFrames(0)));
        QCOMPARE(g.geometry(), QRect(7, 9, 4, 4));
        TGIFImage h;
        QVERIFY(h.LoadFromStream(square(30, kRed)));
        h.setAutoSize(true);
        QCOMPARE(h.size(), QSize(30, 30));
    }

    void assignAndBitmap() {
        TGIFImage a;
        QVERIFY(a.LoadFromStream(giftest::threeFrames(2)));
        const QImage* b = a.GetBitmap();
        QVERIFY(b);
        QCOMPARE(a.GetBitmap(), b);
        QImage copy;
        a.AssignTo(copy);
        QCOMPARE(copy, *b);

        TGIFImage c;
        c.Assign(&a);
        QCOMPARE(c.FrameCount(), 3);
        QCOMPARE(c.Compositor().LoopCount(), 2);
        QCOMPARE(c.Compositor().ComposedImage(), a.Compositor().ComposedImage());
        TGIFImage empty;
        c.Assign(&empty);
        QCOMPARE(c.FrameCount(), 0);
        QVERIFY(c.Compositor().IsEmpty());
        c.AssignTo(copy);
        QVERIFY(copy.isNull());
    }

    void failedLoadClearsMissingFileKeeps() {
        FakeClock clock;
        TGIFImage g(nullptr, &clock);
        QVERIFY(g.LoadFromStream(giftest::threeFrames(0)));
        g.setAnimate(true);
        QVERIFY(g.FrameTimer());
        platform::testing::TempRoot root;
        QVERIFY(!g.LoadFromFile(root.fs(), platform::VPath("C:\\nonexistent\\x.gif")));
        QCOMPARE(g.Status(), int(gsFileNotFound));
        QCOMPARE(g.FrameCount(), 3);
        QVERIFY(g.FrameTimer());
        QVERIFY(!g.LoadFromStream(QByteArray("not a gif")));
        QCOMPARE(g.FrameCount(), 0);
        QCOMPARE(g.FrameTimer(), nullptr);
    }

    void progressHandlerCancels() {
        TGIFImage g;
        QObject* sender = nullptr;
        g.setOnProgress([&](QObject* s, qint64, qint64, int, bool& keep) {
            sender = s;
            keep = false;
        });
        QVERIFY(!g.LoadFromStream(giftest::threeFrames(0)));
        QCOMPARE(sender, &g);
        QCOMPARE(g.Status(), int(gsCancelled));
    }

    void threadedFrameTimerAnimates() {
        TGIFImage g;
        g.setThreaded(true);
        QVERIFY(g.LoadFromStream(giftest::threeFrames(0, 1)));
        QSignalSpy changes(&g, &TGIFImage::OnChange);
        g.setAnimate(true);
        QVERIFY(g.FrameTimer()->Threaded());
        QTRY_VERIFY_WITH_TIMEOUT(changes.count() >= 4, 10000);
        g.setThreaded(false);
        QVERIFY(!g.FrameTimer()->Threaded());
        const int before = int(changes.count());
        QTRY_VERIFY_WITH_TIMEOUT(changes.count() >= before + 2, 10000);
    }

    // Destroying the control ends its frame timer with it: the timer object
    // is gone and no timer of the clock runs on, so no tick can reach the
    // destroyed control, between ticks or from a handler of its own tick
    // (there the timer, still running that tick, goes once the tick is over).
    void destroyedWhileAnimatingReleasesItsFrameTimer() {
        enum class When { BetweenTicks, InItsOnChanging, InItsOnChange };
        for (const When when : {When::BetweenTicks, When::InItsOnChanging, When::InItsOnChange}) {
            FakeClock clock;
            QPointer<TGIFImage> g = new TGIFImage(nullptr, &clock);
            QVERIFY(g->LoadFromStream(giftest::threeFrames(0, 10)));
            int changes = 0;
            QObject receiver;
            connect(g, &TGIFImage::OnChange, &receiver, [&] { ++changes; });
            g->setAnimate(true);
            bool timerGone = false;
            connect(g->FrameTimer(), &QObject::destroyed, [&] { timerGone = true; });
            clock.advance(200);
            QCOMPARE(changes, 2);
            QCOMPARE(clock.activeTimers(), 1);
            if (when == When::BetweenTicks) {
                delete g;
            } else {
                const auto signal =
                    when == When::InItsOnChanging ? &TGIFImage::OnChanging : &TGIFImage::OnChange;
                connect(g, signal, g, [&] { delete g; });
                clock.advance(100);
            }
            QVERIFY(g.isNull());
            QCOMPARE(clock.activeTimers(), 0);
            clock.advance(1000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(timerGone);
            QCOMPARE(changes, when == When::InItsOnChange ? 3 : 2);
        }
    }

    // The same with the frame timer's worker thread ticking every
    // millisecond: destruction returns, and the ticks the worker had handed
    // over are dropped with the timer.
    void destroyedWhileAnimatingThreaded() {
        auto* g = new TGIFImage;
        g->setThreaded(true);
        QVERIFY(g->LoadFromStream(giftest::threeFrames(0, 1)));
        int changes = 0;
        QObject receiver;
        connect(g, &TGIFImage::OnChange, &receiver, [&] { ++changes; });
        g->setAnimate(true);
        QVERIFY(g->FrameTimer()->Threaded());
        bool timerGone = false;
        connect(g->FrameTimer(), &QObject::destroyed, [&] { timerGone = true; });
        QTRY_VERIFY_WITH_TIMEOUT(changes >= 2, 10000);
        delete g;
        QVERIFY(timerGone);
        // Events still queued for the timer, if any, go with it.
        QTest::qWait(50);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    GifImageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "gif_image_test.moc"
