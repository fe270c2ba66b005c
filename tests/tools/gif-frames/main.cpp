// gif-frames <file.gif> <output folder>
//
// Loads the file with the animated GIF control, walks its frames the way the
// control composes them (CurrentFrame 1, 2, ...), writes each composed frame
// as frame-NNN.png (RGBA, transparent where the composed mask is) and prints,
// one line per frame, the file name and the frame's delay in milliseconds,
// then "loop <count>":
//
//   frame-001.png 100
//   frame-002.png 50
//   loop 0
//
// Exit status: 0 on success, 1 on bad arguments, 2 when the file does not
// load (the reason on standard error), 3 when a frame cannot be written.
#include "widgets/gif_image.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: gif-frames <file.gif> <output folder>\n");
        return 1;
    }
    const QString input = args[1];
    const QDir out(args[2]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "gif-frames: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    gif::TGIFImage control;
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "gif-frames: cannot read %s\n", qPrintable(input));
        return 2;
    }
    if (!control.LoadFromStream(file.readAll())) {
        std::fprintf(stderr, "gif-frames: %s: %s (status %d)\n", qPrintable(input),
                     qPrintable(control.Compositor().LastFailureText()), control.Status());
        return 2;
    }
    for (int n = 1; n <= control.FrameCount(); ++n) {
        control.setCurrentFrame(n);
        const QString name = QStringLiteral("frame-%1.png").arg(n, 3, 10, QLatin1Char('0'));
        const QImage frame = control.Compositor().ComposedFrame();
        if (!frame.save(out.filePath(name), "PNG")) {
            std::fprintf(stderr, "gif-frames: cannot write %s\n", qPrintable(out.filePath(name)));
            return 3;
        }
        std::printf("%s %d\n", qPrintable(name), control.Compositor().Frame(n)->Delay);
    }
    std::printf("loop %d\n", control.Compositor().LoopCount());
    return 0;
}
