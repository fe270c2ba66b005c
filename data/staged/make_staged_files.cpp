// Draws the pictures and writes the templates that the programs load from
// their own folder, all made here at build time:
//
//   logo.jpg      the authoring tool's intro picture, 640 × 480, stretched
//                 over the intro window;
//   handflat.cur  the positioning editor's hand cursor (format below);
//   video.bmp     the media browser's stand-in thumbnail of a video file and
//   son.bmp       of a sound file, 96 × 72, 24-bit BMP;
//   gene01.jpg    the media browser's credits picture, 320 × 240;
//   $setup.ini    the installer settings template that the export copies
//                 into every presentation: lines 0 to 3 (the pack's path,
//                 the screen saver, the opening and the closing time), each
//                 "$" (not set) until the export writes them;
//   runorva.res   the player's icon and
//   $setup.res    the installer's, 128 × 128 PNG (on Linux the resource
//                 files hold the icons that the installer's desktop entries
//                 name).
//
// handflat.cur is a Windows cursor file: the 6-byte header with type 2, one
// 16-byte directory entry whose two middle words are the hot spot (x, y),
// then one 32 × 32 image as a 32-bit DIB with alpha (BITMAPINFOHEADER with
// the height doubled, the BGRA rows bottom-up, then the 1-bit AND mask).
// Qt's "cur" image reader takes it as it is, so the editor reads the picture
// with QImageReader and the hot spot from the entry, and makes its QCursor
// of the two. The hot spot is the tip of the index finger.
//
// Usage: orvalis_make_staged_files <program folder>
//
// Only shapes are drawn, no text, so the files do not depend on the fonts of
// the machine that builds them.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <cstdio>

namespace {

// The hand's hot spot, the tip of the index finger.
constexpr int kHotX = 11;
constexpr int kHotY = 1;

void antialiased(QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }

// The drop of the programs' emblem: a rounded tear, lit from the top left.
void drawDrop(QPainter& p, const QRectF& box, const QColor& light, const QColor& dark) {
    QPainterPath drop;
    const qreal cx = box.center().x();
    const qreal r = box.width() / 2;
    drop.moveTo(cx, box.top());
    drop.cubicTo(cx + r * 0.35, box.top() + box.height() * 0.30, cx + r,
                 box.bottom() - r * 1.25, cx + r, box.bottom() - r);
    drop.arcTo(QRectF(cx - r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -180);
    drop.cubicTo(cx - r, box.bottom() - r * 1.25, cx - r * 0.35,
                 box.top() + box.height() * 0.30, cx, box.top());
    QRadialGradient shade(QPointF(cx - r * 0.35, box.bottom() - r * 1.3), r * 1.6);
    shade.setColorAt(0, light);
    shade.setColorAt(1, dark);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(drop);
}

QImage logo() {
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    antialiased(p);
    QLinearGradient sky(0, 0, 0, 480);
    sky.setColorAt(0, QColor(18, 40, 110));
    sky.setColorAt(1, QColor(4, 10, 36));
    p.fillRect(image.rect(), sky);
    // Rings widening from the drop, as on water.
    for (int i = 0; i < 5; ++i) {
        p.setPen(QPen(QColor(120, 170, 240, 150 - 25 * i), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(320, 340), 80.0 + 45 * i, 18.0 + 10 * i);
    }
    drawDrop(p, QRectF(270, 90, 100, 200), QColor(200, 230, 255), QColor(30, 110, 220));
    // A bar under the emblem, where a title would stand.
    QLinearGradient bar(0, 420, 640, 420);
    bar.setColorAt(0, QColor(20, 60, 160, 0));
    bar.setColorAt(0.5, QColor(120, 180, 255));
    bar.setColorAt(1, QColor(20, 60, 160, 0));
    p.fillRect(QRect(60, 418, 520, 4), bar);
    return image;
}

QImage credits() {
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter p(&image);
    antialiased(p);
    QLinearGradient back(0, 0, 320, 240);
    back.setColorAt(0, QColor(250, 244, 226));
    back.setColorAt(1, QColor(214, 196, 160));
    p.fillRect(image.rect(), back);
    p.setPen(QPen(QColor(120, 84, 40), 6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, 8, 304, 224));
    drawDrop(p, QRectF(130, 40, 60, 120), QColor(200, 230, 255), QColor(30, 110, 220));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 84, 40));
    for (int i = 0; i < 3; ++i) {
        p.drawRoundedRect(QRectF(70, 176 + 16 * i, 180 - 40 * i, 6), 3, 3);
    }
    return image;
}

// A strip of film with a frame in the middle.
QImage videoThumbnail() {
    QImage image(96, 72, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    antialiased(p);
    p.fillRect(QRect(8, 10, 80, 52), QColor(30, 30, 30));
    p.setBrush(QColor(255, 255, 255));
    p.setPen(Qt::NoPen);
    for (int x = 12; x < 84; x += 10) {
        p.drawRect(QRect(x, 13, 5, 5));
        p.drawRect(QRect(x, 54, 5, 5));
    }
    QLinearGradient frame(0, 22, 0, 50);
    frame.setColorAt(0, QColor(90, 160, 230));
    frame.setColorAt(1, QColor(40, 120, 60));
    p.fillRect(QRect(20, 22, 56, 28), frame);
    QPolygonF play;
    play << QPointF(42, 28) << QPointF(42, 44) << QPointF(56, 36);
    p.setBrush(QColor(255, 255, 255));
    p.drawPolygon(play);
    return image;
}

// A loudspeaker with its sound waves.
QImage soundThumbnail() {
    QImage image(96, 72, QImage::Format_RGB32);
    image.fill(QColor(255, 255, 255));
    QPainter p(&image);
    antialiased(p);
    QPolygonF speaker;
    speaker << QPointF(18, 28) << QPointF(30, 28) << QPointF(46, 14) << QPointF(46, 58)
            << QPointF(30, 44) << QPointF(18, 44);
    p.setPen(QPen(QColor(20, 20, 80), 2));
    p.setBrush(QColor(60, 90, 200));
    p.drawPolygon(speaker);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(60, 90, 200), 3));
        const qreal r = 10 + 9 * i;
        p.drawArc(QRectF(46 - r, 36 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    return image;
}

// A round badge with the programs' drop, and a sign on it: the player's
// triangle or the installer's arrow into a tray.
QImage icon(bool installer) {
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    antialiased(p);
    QRadialGradient disc(QPointF(48, 40), 100);
    disc.setColorAt(0, installer ? QColor(120, 210, 130) : QColor(110, 170, 255));
    disc.setColorAt(1, installer ? QColor(20, 110, 40) : QColor(16, 50, 150));
    p.setPen(QPen(QColor(255, 255, 255), 4));
    p.setBrush(disc);
    p.drawEllipse(QRectF(6, 6, 116, 116));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    if (installer) {
        QPolygonF arrow;
        arrow << QPointF(54, 26) << QPointF(74, 26) << QPointF(74, 58) << QPointF(90, 58)
              << QPointF(64, 84) << QPointF(38, 58) << QPointF(54, 58);
        p.drawPolygon(arrow);
        p.drawRoundedRect(QRectF(30, 90, 68, 10), 4, 4);
    } else {
        QPolygonF play;
        play << QPointF(48, 34) << QPointF(48, 94) << QPointF(98, 64);
        p.drawPolygon(play);
    }
    return image;
}

// The flat hand, pointing up, in white with a black outline, on a
// transparent ground.
QImage hand() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    antialiased(p);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    // Four fingers side by side, the index the longest, then the palm and
    // the thumb.
    const QRectF fingers[] = {{8.5, 1.5, 5, 17}, {13.5, 4.5, 5, 14}, {18.5, 6.5, 5, 12},
                              {23.5, 9.5, 4, 10}};
    for (const QRectF& f : fingers) {
        shape.addRoundedRect(f, 2.4, 2.4);
    }
    shape.addRoundedRect(QRectF(8.5, 14.5, 19, 15), 4, 4);
    QPainterPath thumb;
    thumb.moveTo(9, 22);
    thumb.lineTo(3, 15);
    thumb.quadTo(1.5, 12.5, 4, 12);
    thumb.lineTo(10, 17);
    thumb.closeSubpath();
    shape.addPath(thumb);
    p.setPen(QPen(QColor(0, 0, 0), 1.2));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(shape.simplified());
    return image;
}

void put16(QByteArray& out, int value) {
    char b[2];
    qToLittleEndian<quint16>(quint16(value), b);
    out.append(b, 2);
}
void put32(QByteArray& out, qint64 value) {
    char b[4];
    qToLittleEndian<quint32>(quint32(value), b);
    out.append(b, 4);
}

// The cursor file described at the top.
QByteArray cursorFile(const QImage& picture, int hotX, int hotY) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray dib;
    put32(dib, 40);
    put32(dib, w);
    put32(dib, 2 * h);  // the colour rows and the mask rows
    put16(dib, 1);
    put16(dib, 32);
    put32(dib, 0);
    put32(dib, qint64(w) * h * 4 + qint64(maskStride) * h);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    put32(dib, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const char px[4] = {char(qBlue(row[x])), char(qGreen(row[x])), char(qRed(row[x])),
                                char(qAlpha(row[x]))};
            dib.append(px, 4);
        }
    }
    // The AND mask: 1 where the screen shows through.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray bits(maskStride, '\0');
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0) {
                bits[x / 8] = char(uchar(bits[x / 8]) | (0x80 >> (x % 8)));
            }
        }
        dib.append(bits);
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 2);  // a cursor
    put16(out, 1);
    out.append(char(w < 256 ? w : 0));
    out.append(char(h < 256 ? h : 0));
    out.append('\0');  // no palette
    out.append('\0');
    put16(out, hotX);
    put16(out, hotY);
    put32(out, dib.size());
    put32(out, 6 + 16);
    out.append(dib);
    return out;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool save(const QImage& image, const QString& path, const char* format, int quality = -1) {
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const auto in = [&folder](const char* name) { return folder + u'/' + QLatin1String(name); };
    bool ok = save(logo(), in("logo.jpg"), "JPEG", 90) &&
              save(credits(), in("gene01.jpg"), "JPEG", 90) &&
              save(videoThumbnail(), in("video.bmp"), "BMP") &&
              save(soundThumbnail(), in("son.bmp"), "BMP") &&
              save(icon(false), in("runorva.res"), "PNG") &&
              save(icon(true), in("$setup.res"), "PNG");
    if (ok && !writeBytes(in("handflat.cur"), cursorFile(hand(), kHotX, kHotY))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(in("handflat.cur")));
        ok = false;
    }
    // A settings line file: one value a line, CRLF.
    if (ok && !writeBytes(in("$setup.ini"), QByteArray("$\r\n$\r\n$\r\n$\r\n"))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(in("$setup.ini")));
        ok = false;
    }
    return ok ? 0 : 1;
}
