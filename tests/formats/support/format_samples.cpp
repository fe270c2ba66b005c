#include "format_samples.h"

#include <QtEndian>

namespace formatstest {

QByteArray le16(int v) {
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

QByteArray le32(qint64 v) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(quint32(v), b.data());
    return b;
}

QImage QuadrantsPicture() {
    QImage q(2, 2, QImage::Format_RGB32);
    q.setPixel(0, 0, qRgb(255, 0, 0));
    q.setPixel(1, 0, qRgb(0, 255, 0));
    q.setPixel(0, 1, qRgb(0, 0, 255));
    q.setPixel(1, 1, qRgb(255, 255, 0));
    return q;
}

QByteArray Dib24(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    const int stride = (img.width() * 3 + 3) & ~3;
    QByteArray b = le32(40) + le32(img.width()) + le32(img.height()) + le16(1) + le16(24) +
                   le32(0) + le32(stride * img.height()) + le32(0) + le32(0) + le32(0) + le32(0);
    for (int y = img.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            row[3 * x] = char(qBlue(line[x]));
            row[3 * x + 1] = char(qGreen(line[x]));
            row[3 * x + 2] = char(qRed(line[x]));
        }
        b += row;
    }
    return b;
}

QByteArray Bmp24(const QImage& picture) {
    const QByteArray dib = Dib24(picture);
    return QByteArray("BM") + le32(14 + dib.size()) + le32(0) + le32(14 + 40) + dib;
}

namespace {
QByteArray colourRef(QRgb c) {
    return le32(qint64(qRed(c)) | qint64(qGreen(c)) << 8 | qint64(qBlue(c)) << 16);
}

// The COLORREF of a colour as the two words of a WMF record, low word first.
qint16 colourLow(QRgb c) {
    return qint16(qRed(c) | qGreen(c) << 8);
}
qint16 colourHigh(QRgb c) {
    return qint16(qBlue(c));
}

// The count, then x and y of each point: the parameters of a WMF polygon or
// polyline.
std::vector<qint16> wmfPoints(const std::vector<QPoint>& points) {
    std::vector<qint16> p{qint16(points.size())};
    for (QPoint q : points) {
        p.push_back(qint16(q.x()));
        p.push_back(qint16(q.y()));
    }
    return p;
}

// The empty bounds, the count, then x and y of each point in 16 bits: the
// fields of an EMF polygon16 or polyline16.
QByteArray emfPoints16(const std::vector<QPoint>& points) {
    QByteArray p = le32(0) + le32(0) + le32(0) + le32(0) + le32(qint64(points.size()));
    for (QPoint q : points) {
        p += le16(q.x()) + le16(q.y());
    }
    return p;
}
}  // namespace

WmfBuilder::WmfBuilder(int frameWidth, int frameHeight, int unitsPerInch, int objects)
    : frameWidth_(frameWidth), frameHeight_(frameHeight), unitsPerInch_(unitsPerInch),
      objects_(objects) {}

WmfBuilder& WmfBuilder::rawRecord(const QByteArray& bytes) {
    records_ += bytes;
    largest_ = std::max<quint32>(largest_, quint32(bytes.size() / 2));
    return *this;
}

WmfBuilder& WmfBuilder::record(quint16 function, const std::vector<qint16>& params) {
    QByteArray r = le32(3 + qint64(params.size())) + le16(function);
    for (qint16 p : params) {
        r += le16(p);
    }
    return rawRecord(r);
}

WmfBuilder& WmfBuilder::windowOrg(int x, int y) { return record(0x020B, {qint16(y), qint16(x)}); }
WmfBuilder& WmfBuilder::windowExt(int w, int h) { return record(0x020C, {qint16(h), qint16(w)}); }

WmfBuilder& WmfBuilder::createPen(int style, int width, QRgb colour) {
    return record(0x02FA, {qint16(style), qint16(width), 0, colourLow(colour), colourHigh(colour)});
}

WmfBuilder& WmfBuilder::createBrush(int style, QRgb colour, int hatch) {
    return record(0x02FC, {qint16(style), colourLow(colour), colourHigh(colour), qint16(hatch)});
}

WmfBuilder& WmfBuilder::createFont(int height, const QByteArray& face, int weight) {
    QByteArray r = le16(height) + le16(0) + le16(0) + le16(0) + le16(weight);
    r += QByteArray(8, '\0');
    QByteArray name = face.left(31);
    name += QByteArray(32 - name.size(), '\0');
    r += name;
    return rawRecord(le32(3 + r.size() / 2) + le16(0x02FB) + r);
}

WmfBuilder& WmfBuilder::selectObject(int index) { return record(0x012D, {qint16(index)}); }
WmfBuilder& WmfBuilder::deleteObject(int index) { return record(0x01F0, {qint16(index)}); }
WmfBuilder& WmfBuilder::rectangle(int l, int t, int r, int b) {
    return record(0x041B, {qint16(b), qint16(r), qint16(t), qint16(l)});
}
WmfBuilder& WmfBuilder::ellipse(int l, int t, int r, int b) {
    return record(0x0418, {qint16(b), qint16(r), qint16(t), qint16(l)});
}
WmfBuilder& WmfBuilder::polygon(const std::vector<QPoint>& points) {
    return record(0x0324, wmfPoints(points));
}
WmfBuilder& WmfBuilder::polyline(const std::vector<QPoint>& points) {
    return record(0x0325, wmfPoints(points));
}
WmfBuilder& WmfBuilder::moveTo(int x, int y) { return record(0x0214, {qint16(y), qint16(x)}); }
WmfBuilder& WmfBuilder::lineTo(int x, int y) { return record(0x0213, {qint16(y), qint16(x)}); }
WmfBuilder& WmfBuilder::textColour(QRgb colour) {
    return record(0x0209, {colourLow(colour), colourHigh(colour)});
}
WmfBuilder& WmfBuilder::backgroundMode(int mode) { return record(0x0102, {qint16(mode)}); }

WmfBuilder& WmfBuilder::textOut(int x, int y, const QByteArray& text) {
    QByteArray s = text;
    if (s.size() % 2) {
        s += '\0';
    }
    const QByteArray r = le16(int(text.size())) + s + le16(y) + le16(x);
    return rawRecord(le32(3 + r.size() / 2) + le16(0x0521) + r);
}

WmfBuilder& WmfBuilder::stretchDib(int x, int y, int w, int h, const QImage& picture,
                                   QRect source) {
    if (source.isNull()) {
        source = picture.rect();
    }
    const QByteArray r = le32(0x00CC0020) + le16(0) + le16(source.height()) +
                         le16(source.width()) + le16(source.y()) + le16(source.x()) + le16(h) +
                         le16(w) + le16(y) + le16(x) + Dib24(picture);
    return rawRecord(le32(3 + r.size() / 2) + le16(0x0F43) + r);
}

QByteArray WmfBuilder::bytes(bool withEof) const {
    QByteArray body = records_;
    quint32 largest = largest_;
    if (withEof) {
        body += le32(3) + le16(0);
        largest = std::max<quint32>(largest, 3);
    }
    QByteArray head = le32(0x9AC6CDD7) + le16(0) + le16(0) + le16(0) + le16(frameWidth_) +
                      le16(frameHeight_) + le16(unitsPerInch_) + le32(0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i) {
        sum ^= qFromLittleEndian<quint16>(head.constData() + 2 * i);
    }
    head += le16(sum);
    const qint64 words = (18 + body.size()) / 2;
    head += le16(1) + le16(9) + le16(0x0300) + le32(words) + le16(objects_) + le32(largest) + le16(0);
    return head + body;
}

EmfBuilder::EmfBuilder(int width, int height, int handles)
    : width_(width), height_(height), handles_(handles) {}

EmfBuilder& EmfBuilder::record(quint32 type, const QByteArray& params) {
    QByteArray p = params;
    while (p.size() % 4) {
        p += '\0';
    }
    records_ += le32(type) + le32(8 + p.size()) + p;
    ++count_;
    return *this;
}

EmfBuilder& EmfBuilder::createPen(int index, int style, int width, QRgb colour) {
    return record(38, le32(index) + le32(style) + le32(width) + le32(0) + colourRef(colour));
}
EmfBuilder& EmfBuilder::createBrush(int index, int style, QRgb colour, int hatch) {
    return record(39, le32(index) + le32(style) + colourRef(colour) + le32(hatch));
}
EmfBuilder& EmfBuilder::createFont(int index, int height, const QString& face, int weight) {
    QByteArray f = le32(index) + le32(height) + le32(0) + le32(0) + le32(0) + le32(weight);
    f += QByteArray(8, '\0');
    for (int i = 0; i < 32; ++i) {
        f += le16(i < face.size() ? face[i].unicode() : 0);
    }
    return record(82, f);
}
EmfBuilder& EmfBuilder::selectObject(quint32 index) { return record(37, le32(index)); }
EmfBuilder& EmfBuilder::rectangle(int l, int t, int r, int b) {
    return record(43, le32(l) + le32(t) + le32(r) + le32(b));
}
EmfBuilder& EmfBuilder::ellipse(int l, int t, int r, int b) {
    return record(42, le32(l) + le32(t) + le32(r) + le32(b));
}
EmfBuilder& EmfBuilder::polygon16(const std::vector<QPoint>& points) {
    return record(86, emfPoints16(points));
}
EmfBuilder& EmfBuilder::polyline16(const std::vector<QPoint>& points) {
    return record(87, emfPoints16(points));
}
EmfBuilder& EmfBuilder::windowOrg(int x, int y) { return record(10, le32(x) + le32(y)); }
EmfBuilder& EmfBuilder::textColour(QRgb colour) { return record(24, colourRef(colour)); }
EmfBuilder& EmfBuilder::backgroundMode(int mode) { return record(18, le32(mode)); }

EmfBuilder& EmfBuilder::textOutW(int x, int y, const QString& text) {
    // bounds, graphics mode, scales, reference, count, offString, options,
    // rectangle, offDx; the string follows (record offset 76).
    QByteArray p = le32(0) + le32(0) + le32(0) + le32(0) + le32(1) + le32(0) + le32(0);
    p += le32(x) + le32(y) + le32(text.size()) + le32(76) + le32(0);
    p += le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
    for (QChar c : text) {
        p += le16(c.unicode());
    }
    return record(84, p);
}

EmfBuilder& EmfBuilder::stretchDiBits(int x, int y, int w, int h, const QImage& picture,
                                      QRect source) {
    if (source.isNull()) {
        source = picture.rect();
    }
    const QByteArray dib = Dib24(picture);
    const QByteArray header = dib.left(40);
    const QByteArray bits = dib.mid(40);
    // Fixed part: 8 header bytes + 72 bytes of fields = 80.
    QByteArray p = le32(0) + le32(0) + le32(0) + le32(0);
    p += le32(x) + le32(y) + le32(source.x()) + le32(source.y()) + le32(source.width()) +
         le32(source.height());
    p += le32(80) + le32(40) + le32(120) + le32(bits.size()) + le32(0) + le32(0x00CC0020);
    p += le32(w) + le32(h);
    p += header + bits;
    return record(81, p);
}

QByteArray EmfBuilder::bytes(bool withEof) const {
    QByteArray body = records_;
    int count = count_ + 1;
    if (withEof) {
        body += le32(14) + le32(20) + le32(0) + le32(16) + le32(20);
        ++count;
    }
    // 96 dpi reference device: 1 pixel = 2540 / 96 hundredths of a mm.
    const qint64 frameW = qint64(width_) * 2540 / 96, frameH = qint64(height_) * 2540 / 96;
    QByteArray h = le32(1) + le32(88);
    h += le32(0) + le32(0) + le32(width_ - 1) + le32(height_ - 1);
    h += le32(0) + le32(0) + le32(frameW) + le32(frameH);
    h += le32(0x464D4520) + le32(0x10000) + le32(88 + body.size()) + le32(count) + le16(handles_) +
         le16(0) + le32(0) + le32(0) + le32(0);
    // szlDevice 1920 × 1080 pixels over 508 × 285.75 mm is 96 dpi.
    h += le32(960) + le32(960) + le32(254) + le32(254);
    return h + body;
}

}  // namespace formatstest
