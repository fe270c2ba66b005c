// Renders the thumbnails of the transition catalogue: each transition half-way
// (progress 50) from a gradient scene to a contrasting pattern, written as
// <folder>/0.bmp .. 38.bmp (thumbnail i shows the transition of line 220 + i).
//
// Usage: orvalis_make_thumbnails <folder> [--size WIDTHxHEIGHT]

#include "transitions/transition_engine.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <memory>

namespace {

// The page before the transition: a sky-to-sand gradient with a dark sun.
// No pure red anywhere: the catalogue list keys red out of its thumbnails.
QImage Scene(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double t = height > 1 ? double(y) / (height - 1) : 0.0;
            const double u = width > 1 ? double(x) / (width - 1) : 0.0;
            int r = int(40 + 200 * t);
            int g = int(110 + 100 * t - 30 * u);
            int b = int(230 - 170 * t);
            const double dx = x - width * 0.72, dy = y - height * 0.3;
            if (dx * dx + dy * dy < (height * 0.18) * (height * 0.18)) {
                r = 250;
                g = 210;
                b = 40;
            }
            row[x] = qRgb(r, g, b);
        }
    }
    return image;
}

// The picture that appears: a dark green and white checkerboard with a
// border, so every part of it is told from the scene.
QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const int cell = std::max(2, height / 4);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            row[x] = border ? qRgb(20, 20, 20) : dark ? qRgb(20, 120, 60) : qRgb(245, 245, 235);
        }
    }
    return image;
}

QImage HalfWay(int number, const QImage& scene, const QImage& pattern) {
    using namespace transitions;
    static const core::LangTable kNoTexts;
    TransitionHooks hooks;
    hooks.random = std::make_shared<DefaultRandomSource>(20240501);  // same files every build
    TransitionEngine engine(kNoTexts, hooks);
    TransitionState state;
    state.TransitionType = number;
    state.TransitionIncrement = 10;
    QImage page = scene.copy();
    // The strips show four strips; every other transition runs without its
    // parameter (reveal rather than stretch).
    const int param = number >= 17 && number <= 20 ? 4 : 0;
    const TransitionInputs inputs{0, 0, pattern.width(), pattern.height(), param};
    while (!state.TransitionDone && state.TransitionProgress < 50) {
        engine.TransitionStep(state, inputs, pattern, page);
    }
    return page;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [--size WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    int width = 24;
    int height = 16;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--size") && i + 1 < argc) {
            const QStringList parts = QString::fromLocal8Bit(argv[++i]).split(u'x');
            bool okW = false, okH = false;
            if (parts.size() == 2) {
                width = parts[0].toInt(&okW);
                height = parts[1].toInt(&okH);
            }
            if (!okW || !okH || width < 1 || height < 1 || width > 4096 || height > 4096) {
                std::fprintf(stderr, "%s: bad size\n", argv[0]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "%s: unknown argument %s\n", argv[0], argv[i]);
            return 2;
        }
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[1]);
        return 1;
    }
    const QImage scene = Scene(width, height);
    const QImage pattern = Pattern(width, height);
    for (int i = 0; i < transitions::kCatalogueSize; ++i) {
        const QImage thumbnail = HalfWay(transitions::CatalogueTransitionNumber(i), scene, pattern);
        const QString path = QDir(folder).filePath(QString::number(i) + QLatin1String(".bmp"));
        if (!thumbnail.save(path, "BMP")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
