// The gif-frames tool: output lines and composed frames.
#include "gif_writer.h"
#include "platform/testing/temp_root.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using giftest::GifWriter;
using giftest::Image;

class GifFramesToolTest : public QObject {
    Q_OBJECT

    QString tool() const { return QDir(platform::testing::testBinDir()).filePath("gif-frames"); }

    QByteArray run(const QStringList& args, int& exitCode) {
        QProcess p;
        p.start(tool(), args);
        if (!p.waitForFinished(30000)) {
            exitCode = -1;
            return {};
        }
        exitCode = p.exitCode();
        return p.readAllStandardOutput();
    }

private slots:
    void writesComposedFramesAndDelays() {
        // A red 4 × 4 background, then a transparent frame whose only opaque
        // pixel is blue at (1, 1), disposal 2, then a frame over (2,2)-(3,3).
        GifWriter w;
        w.header()
            .screen(4, 4, {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(0, 0, 0)})
            .loop(0);
        Image base;
        base.width = 4;
        base.height = 4;
        base.pixels.assign(16, 0);
        w.control(0, 10, true, 3).image(base);
        Image dot;
        dot.width = 2;
        dot.height = 2;
        dot.pixels = {3, 3, 3, 1};
        w.control(2, 5, true, 3).image(dot);
        Image corner;
        corner.left = 2;
        corner.top = 2;
        corner.width = 2;
        corner.height = 2;
        corner.pixels = {2, 2, 2, 2};
        w.control(0, 0).image(corner).trailer();

        QTemporaryDir dir;
        const QString gifPath = dir.filePath("in.gif");
        QFile f(gifPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(w.bytes());
        f.close();

        int code = 0;
        const QByteArray out = run({gifPath, dir.filePath("out")}, code);
        QCOMPARE(code, 0);
        QCOMPARE(out, QByteArray("frame-001.png 100\nframe-002.png 50\nframe-003.png 0\nloop 0\n"));

        const QImage f1 =
            QImage(dir.filePath("out/frame-001.png")).convertToFormat(QImage::Format_ARGB32);
        const QImage f2 =
            QImage(dir.filePath("out/frame-002.png")).convertToFormat(QImage::Format_ARGB32);
        const QImage f3 =
            QImage(dir.filePath("out/frame-003.png")).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(f1.hasAlphaChannel());
        QCOMPARE(f1.pixel(0, 0), qRgba(255, 0, 0, 255));
        QCOMPARE(f2.pixel(1, 1), qRgba(0, 0, 255, 255));
        QCOMPARE(f2.pixel(0, 0), qRgba(255, 0, 0, 255));
        // Frame 2's rectangle went transparent with its disposal.
        QCOMPARE(qAlpha(f3.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(f3.pixel(1, 1)), 0);
        QCOMPARE(f3.pixel(3, 0), qRgba(255, 0, 0, 255));
        QCOMPARE(f3.pixel(3, 3), qRgba(0, 255, 0, 255));
    }

    void failures() {
        QTemporaryDir dir;
        int code = 0;
        run({dir.filePath("missing.gif"), dir.filePath("out")}, code);
        QCOMPARE(code, 2);
        QFile f(dir.filePath("bad.gif"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a gif");
        f.close();
        run({f.fileName(), dir.filePath("out")}, code);
        QCOMPARE(code, 2);
        run({f.fileName()}, code);
        QCOMPARE(code, 1);
    }
};

QTEST_GUILESS_MAIN(GifFramesToolTest)
#include "gif_frames_tool_test.moc"
