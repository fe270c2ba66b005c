#include "formats/metafile.h"

#include "formats/dib.h"

#include "platform/fonts.h"
#include "platform/text.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace formats {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr quint32 kEmfSignature = 0x464D4520u;
constexpr int kMaxRecords = 1 << 20;
constexpr int kMaxObjects = 1 << 16;
constexpr int kMaxSavedStates = 256;
constexpr int kMaxFontPixels = 2048;
constexpr int kPlaceableSize = 22;
constexpr int kWmfHeaderSize = 18;
constexpr int kEmfHeaderSize = 88;
// The EMF header's rectangles lie within ±2^30 units and span at most 2^30
// units (real pictures span a few hundred thousand at most); within these
// bounds every edge, width and height of a QRect made from them fits an int.
constexpr qint64 kMaxFrameUnits = qint64(1) << 30;

// WMF functions.
enum : quint16 {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_CREATEPALETTE = 0x00F7,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_ROUNDRECT = 0x061C,
    META_CREATEREGION = 0x06FF,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41,
    META_STRETCHDIB = 0x0F43,
};

// EMF record types.
enum : quint32 {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_LINETO = 54,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
};

constexpr quint32 SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                  SRCINVERT = 0x00660046, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;

quint16 get16(const uchar* p) { return qFromLittleEndian<quint16>(p); }
quint32 get32(const uchar* p) { return qFromLittleEndian<quint32>(p); }

// The side of a rectangle from one inclusive edge to the other, in 64 bits.
qint64 sideOf(int from, int to) { return qint64(to) - qint64(from) + 1; }

// One side of a header rectangle, from one edge to the other, in 64 bits.
struct Span64 {
    qint64 from = 0;
    qint64 to = 0;

    qint64 extent() const { return std::llabs(to - from); }
    bool sensible() const {
        return std::llabs(from) <= kMaxFrameUnits && std::llabs(to) <= kMaxFrameUnits &&
               extent() <= kMaxFrameUnits;
    }
    // In order, both edges multiplied by num / den (den > 0, the edges
    // sensible and |num| < 2^31, so nothing overflows).
    Span64 scaled(qint64 num, qint64 den) const {
        return {std::min(from, to) * num / den, std::max(from, to) * num / den};
    }
    // The edges as QRect::normalized() puts those of one side: swapped when
    // the side is of negative size, the far edge kept inclusive.
    Span64 normalized() const { return to < from - 1 ? Span64{to + 1, from - 1} : *this; }
};

// The bytes of one record. A field that lies past the record's end marks it
// broken and reads as 0; the caller then stops.
class Fields {
public:
    Fields(const uchar* p, qsizetype size) : p_(p), size_(size) {}

    qsizetype size() const { return size_; }
    bool broken() const { return broken_; }
    bool has(qsizetype off, qsizetype len) const {
        return off >= 0 && len >= 0 && off <= size_ && len <= size_ - off;
    }
    const uchar* bytes(qsizetype off, qsizetype len) {
        if (!has(off, len)) {
            broken_ = true;
            return nullptr;
        }
        return p_ + off;
    }
    quint16 u16(qsizetype off) {
        const uchar* b = bytes(off, 2);
        return b ? get16(b) : 0;
    }
    qint16 s16(qsizetype off) { return qint16(u16(off)); }
    quint32 u32(qsizetype off) {
        const uchar* b = bytes(off, 4);
        return b ? get32(b) : 0;
    }
    qint32 s32(qsizetype off) { return qint32(u32(off)); }
    void fail() { broken_ = true; }

private:
    const uchar* p_;
    qsizetype size_;
    bool broken_ = false;
};

QColor colourRef(quint32 v) { return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)); }

struct LogFont {
    int height = -13;
    int escapement = 0;  // tenths of a degree
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face = QStringLiteral("Arial");
};

struct Object {
    enum class Type { Free, Pen, Brush, Font, Other } type = Type::Free;
    QPen pen;
    QBrush brush;
    LogFont font;
};

struct DcState {
    QPen pen{QColor(Qt::black), 0};
    QBrush brush{Qt::white};
    LogFont font;
    QColor textColour{Qt::black};
    QColor backColour{Qt::white};
    bool opaqueBackground = true;
    int textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF current;
    int mapMode = 1;  // MM_TEXT
    QPointF windowOrg;
    QSizeF windowExt{1, 1};
    QPointF viewportOrg;
    QSizeF viewportExt{1, 1};
};

QPen penOf(quint32 style, double width, QColor colour) {
    QPen pen(colour);
    switch (style & 0x0F) {
        case 1: pen.setStyle(Qt::DashLine); break;
        case 2: pen.setStyle(Qt::DotLine); break;
        case 3: pen.setStyle(Qt::DashDotLine); break;
        case 4: pen.setStyle(Qt::DashDotDotLine); break;
        case 5: pen.setStyle(Qt::NoPen); break;
        default: pen.setStyle(Qt::SolidLine); break;
    }
    if (width <= 0) {
        pen.setWidth(0);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(width);
    }
    return pen;
}

QBrush brushOf(quint32 style, QColor colour, quint32 hatch) {
    switch (style) {
        case 0: return QBrush(colour);
        case 2: {
            static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                         Qt::FDiagPattern,  Qt::BDiagPattern,
                                                         Qt::CrossPattern,  Qt::DiagCrossPattern};
            return QBrush(colour, hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
        }
        default: return QBrush(Qt::NoBrush);  // none, and pattern brushes
    }
}

QBrush stockBrush(quint32 index) {
    switch (index) {
        case 0: return QBrush(Qt::white);
        case 1: return QBrush(QColor(192, 192, 192));
        case 2: return QBrush(QColor(128, 128, 128));
        case 3: return QBrush(QColor(64, 64, 64));
        case 4: return QBrush(Qt::black);
        default: return QBrush(Qt::NoBrush);
    }
}

// A DIB (BITMAPINFO and bits) as a picture, through a BMP file built around
// it. bitsOffset is where the bits start within dib. Null when the DIB is
// broken, short of pixel rows, uses palette indices or passes the budget.
QImage dibImage(QByteArrayView dib, qsizetype bitsOffset, std::size_t budget) {
    const std::optional<DibHeader> header = ReadDibHeader(dib);
    if (!header) {
        return {};
    }
    const qint64 width = std::llabs(header->width);
    const qint64 height = std::llabs(header->height);
    if (width == 0 || height == 0 || width > 65535 || height > 65535 ||
        quint64(width) * quint64(height) * 4 > budget) {
        return {};
    }
    if (bitsOffset < qsizetype(header->size) || bitsOffset > dib.size() ||
        !DibPixelsComplete(*header, dib.size() - bitsOffset)) {
        return {};
    }
    QByteArray file;
    file.reserve(14 + dib.size());
    file.append("BM", 2);
    uchar head[12];
    qToLittleEndian<quint32>(quint32(14 + dib.size()), head);
    qToLittleEndian<quint32>(0, head + 4);
    qToLittleEndian<quint32>(quint32(14 + bitsOffset), head + 8);
    file.append(reinterpret_cast<const char*>(head), 12);
    file.append(dib.data(), dib.size());
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image)) {
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// The offset of the bits in a packed DIB: header, bit masks and colour
// table. -1 when they do not fit.
qsizetype packedBitsOffset(QByteArrayView dib) {
    const std::optional<DibHeader> h = ReadDibHeader(dib);
    if (!h) {
        return -1;
    }
    quint64 offset = h->size;
    if (h->size == 12) {
        offset += h->bitCount <= 8 ? quint64(3) << h->bitCount : 0;
    } else {
        if (h->size == 40 && (h->compression == 3 || h->compression == 6)) {
            offset += h->compression == 3 ? 12 : 16;
        }
        const quint64 colours =
            h->coloursUsed ? h->coloursUsed : (h->bitCount <= 8 ? quint64(1) << h->bitCount : 0);
        offset += colours * 4;
    }
    return offset <= quint64(dib.size()) ? qsizetype(offset) : -1;
}

// A blit's source rectangle, given in the rows of a DIB as stored, in the
// rows of its picture: a bottom-up DIB counts them from the bottom.
QRectF sourceInPicture(QRectF source, QByteArrayView dib, const QImage& picture) {
    if (const auto header = ReadDibHeader(dib); header && header->height > 0) {
        source.moveTop(picture.height() - source.bottom());
    }
    return source;
}

// The italic, underline and strike-out bytes of a LOGFONT, at offset at of
// the record.
void readFontFlags(Fields& f, qsizetype at, LogFont& font) {
    if (const uchar* flags = f.bytes(at, 8)) {
        font.italic = flags[0];
        font.underline = flags[1];
        font.strikeOut = flags[2];
    }
}

class Player {
public:
    Player(QPainter& painter, const QRect& target, std::size_t budget, int objects)
        : p_(painter), target_(target), budget_(budget) {
        objects_.resize(std::size_t(std::clamp(objects, 0, kMaxObjects)));
    }

    void setWmfFrame(const QRect& frame) {
        emf_ = false;
        dc_.windowOrg = frame.topLeft();
        dc_.windowExt = QSizeF(frame.width(), frame.height());
    }
    void setEmfFrame(const QRect& deviceFrame) {
        emf_ = true;
        deviceFrame_ = deviceFrame;
    }

    bool playWmf(Fields& f, quint16 function);
    bool playEmf(Fields& f, quint32 type);

private:
    QTransform transform() const;
    void apply();
    QPointF pt(double x, double y) const { return {x, y}; }
    QRectF rect(double l, double t, double r, double b) const {
        return QRectF(QPointF(l, t), QPointF(r, b)).normalized();
    }
    int createSlot();
    void store(int index, Object object);
    // An EMF object at the handle index its record names, when the record
    // was whole and the index is in range.
    void storeEmf(const Fields& f, quint32 handle, Object object) {
        if (!f.broken() && handle < quint32(kMaxObjects)) {
            store(int(handle), std::move(object));
        }
    }
    void select(int index);
    void remove(int index);
    void saveDc();
    void restoreDc(int n);
    // The drawing that WMF and EMF records share. The line and the shapes
    // are drawn only when their record was whole.
    enum class Shape { Rectangle, Ellipse, RoundRect };
    void lineTo(const Fields& f, QPointF to);
    void shape(const Fields& f, Shape kind, const QRectF& r, QSizeF corner = {});
    void drawPoly(const QPolygonF& points, bool closed);
    void text(QPointF at, const QString& s, quint32 options, const QRectF* clip);
    void blit(const QImage& image, QRectF dest, QRectF source, quint32 rop);
    void fillDest(QRectF dest, quint32 rop);

    QPainter& p_;
    QRect target_;
    std::size_t budget_;
    bool emf_ = false;
    QRect deviceFrame_;
    DcState dc_;
    std::vector<DcState> saved_;
    std::vector<Object> objects_;
};

QTransform Player::transform() const {
    // Logical → device: the mapping mode's window and viewport.
    QTransform logical;
    if (emf_) {
        double sx = 1, sy = 1;
        if (dc_.mapMode == 7 || dc_.mapMode == 8) {
            sx = dc_.viewportExt.width() / dc_.windowExt.width();
            sy = dc_.viewportExt.height() / dc_.windowExt.height();
            if (dc_.mapMode == 7) {  // isotropic: one scale, signs kept
                const double s = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
        }
        logical = QTransform::fromTranslate(-dc_.windowOrg.x(), -dc_.windowOrg.y()) *
                  QTransform::fromScale(sx, sy) *
                  QTransform::fromTranslate(dc_.viewportOrg.x(), dc_.viewportOrg.y());
        // Device (the reference device's pixels) → the frame over target.
        // The sides are taken in 64 bits: QRect's own width() is an int sum.
        const qint64 frameW = std::max<qint64>(1, sideOf(deviceFrame_.left(), deviceFrame_.right()));
        const qint64 frameH = std::max<qint64>(1, sideOf(deviceFrame_.top(), deviceFrame_.bottom()));
        const double fx = double(target_.width()) / double(frameW);
        const double fy = double(target_.height()) / double(frameH);
        return logical * QTransform::fromTranslate(-deviceFrame_.left(), -deviceFrame_.top()) *
               QTransform::fromScale(fx, fy) *
               QTransform::fromTranslate(target_.left(), target_.top());
    }
    // A placeable WMF maps its window straight onto the frame.
    return QTransform::fromTranslate(-dc_.windowOrg.x(), -dc_.windowOrg.y()) *
           QTransform::fromScale(target_.width() / dc_.windowExt.width(),
                                 target_.height() / dc_.windowExt.height()) *
           QTransform::fromTranslate(target_.left(), target_.top());
}

void Player::apply() {
    p_.setTransform(transform());
    p_.setPen(dc_.pen);
    p_.setBrush(dc_.brush);
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

int Player::createSlot() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i].type == Object::Type::Free) {
            return int(i);
        }
    }
    if (objects_.size() < std::size_t(kMaxObjects)) {
        objects_.emplace_back();
        return int(objects_.size()) - 1;
    }
    return -1;
}

void Player::store(int index, Object object) {
    if (index < 0 || index >= kMaxObjects) {
        return;
    }
    if (std::size_t(index) >= objects_.size()) {
        objects_.resize(std::size_t(index) + 1);
    }
    objects_[std::size_t(index)] = std::move(object);
}

void Player::select(int index) {
    if (index < 0 || std::size_t(index) >= objects_.size()) {
        return;
    }
    const Object& o = objects_[std::size_t(index)];
    switch (o.type) {
        case Object::Type::Pen: dc_.pen = o.pen; break;
        case Object::Type::Brush: dc_.brush = o.brush; break;
        case Object::Type::Font: dc_.font = o.font; break;
        default: break;
    }
}

void Player::remove(int index) {
    if (index >= 0 && std::size_t(index) < objects_.size()) {
        objects_[std::size_t(index)] = Object{};
    }
}

void Player::saveDc() {
    if (saved_.size() < std::size_t(kMaxSavedStates)) {
        saved_.push_back(dc_);
    }
}

void Player::restoreDc(int n) {
    std::size_t keep;
    if (n < 0) {
        const std::size_t up = std::size_t(-qint64(n));
        if (up > saved_.size()) {
            return;
        }
        keep = saved_.size() - up;
    } else if (n >= 1 && std::size_t(n) <= saved_.size()) {
        keep = std::size_t(n) - 1;
    } else {
        return;
    }
    dc_ = saved_[keep];
    saved_.resize(keep);
}

void Player::text(QPointF at, const QString& s, quint32 options, const QRectF* clip) {
    const bool updateCp = dc_.textAlign & 1;
    if (updateCp) {
        at = dc_.current;
    }
    const QTransform t = transform();
    const QPointF device = t.map(at);
    const double scaleY = std::hypot(t.m12(), t.m22());
    // The height is in logical units: the size is set in device pixels below.
    QFont font = platform::MakeFont(dc_.font.face, 1,
                          platform::FontStyle{dc_.font.weight >= 600, dc_.font.italic, dc_.font.underline,
                                    dc_.font.strikeOut});
    const double height = dc_.font.height == 0 ? 13.0 : std::abs(double(dc_.font.height));
    double pixels = height * scaleY;
    if (dc_.font.height > 0) {
        // A positive height is the cell (ascent + descent), not the em.
        pixels *= 0.8;
    }
    // Clamped as a double first: a degenerate transform can make it
    // infinite or not a number, which no integer holds.
    pixels = std::isfinite(pixels) ? std::clamp(pixels, 1.0, double(kMaxFontPixels)) : 1.0;
    font.setPixelSize(int(std::lround(pixels)));
    const QFontMetricsF fm(font);
    const double w = fm.horizontalAdvance(s);
    double dx = 0;
    switch (dc_.textAlign & 6) {
        case 2: dx = -w; break;
        case 6: dx = -w / 2; break;
        default: break;
    }
    double baseline = fm.ascent();  // top
    switch (dc_.textAlign & 24) {
        case 8: baseline = -fm.descent(); break;
        case 24: baseline = 0; break;
        default: break;
    }
    p_.save();
    p_.resetTransform();
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (clip && (options & 2)) {  // opaque rectangle
        p_.fillRect(t.mapRect(*clip), dc_.backColour);
    }
    if (clip && (options & 4)) {
        p_.setClipRect(t.mapRect(*clip));
    }
    p_.translate(device);
    // The escapement is the file's 32-bit value: negated as a double.
    p_.rotate(-double(dc_.font.escapement) / 10.0);
    if (dc_.opaqueBackground && !(options & 2)) {
        p_.fillRect(QRectF(dx, baseline - fm.ascent(), w, fm.height()), dc_.backColour);
    }
    p_.setFont(font);
    p_.setPen(dc_.textColour);
    p_.drawText(QPointF(dx, baseline), s);
    p_.restore();
    if (updateCp && scaleY > 0) {
        const double sx = std::hypot(t.m11(), t.m21());
        dc_.current = at + QPointF(sx > 0 ? w / sx : 0, 0);
    }
}

void Player::lineTo(const Fields& f, QPointF to) {
    if (f.broken()) {
        return;
    }
    apply();
    p_.drawLine(dc_.current, to);
    dc_.current = to;
}

void Player::shape(const Fields& f, Shape kind, const QRectF& r, QSizeF corner) {
    if (f.broken()) {
        return;
    }
    apply();
    switch (kind) {
        case Shape::Rectangle: p_.drawRect(r); break;
        case Shape::Ellipse: p_.drawEllipse(r); break;
        case Shape::RoundRect:
            p_.drawRoundedRect(r, std::abs(corner.width()), std::abs(corner.height()));
            break;
    }
}

void Player::drawPoly(const QPolygonF& points, bool closed) {
    apply();
    if (closed) {
        p_.drawPolygon(points, dc_.fillRule);
    } else {
        p_.drawPolyline(points);
    }
}

void Player::fillDest(QRectF dest, quint32 rop) {
    apply();
    if (rop == BLACKNESS) {
        p_.fillRect(dest, Qt::black);
    } else if (rop == WHITENESS) {
        p_.fillRect(dest, Qt::white);
    } else {
        p_.fillRect(dest, dc_.brush);
    }
}

void Player::blit(const QImage& image, QRectF dest, QRectF source, quint32 rop) {
    if (image.isNull()) {
        return;
    }
    QImage img = image;
    if (dest.width() < 0) {
        img = img.mirrored(true, false);
        source.moveLeft(img.width() - source.right());
    }
    if (dest.height() < 0) {
        img = img.mirrored(false, true);
        source.moveTop(img.height() - source.bottom());
    }
    apply();
    switch (rop) {
        case SRCAND: p_.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
        case SRCPAINT: p_.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
        case SRCINVERT: p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
        default: break;
    }
    p_.drawImage(dest.normalized(), img, source);
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QString wmfString(const uchar* b, int n) {
    if (!b || n <= 0) {
        return {};
    }
    return platform::cp1252::decode(QByteArrayView(reinterpret_cast<const char*>(b), n));
}

bool Player::playWmf(Fields& f, quint16 function) {
    // Parameters start after the 6-byte record header; coordinates come in
    // reverse order (y before x).
    auto w = [&](int i) { return f.s16(6 + 2 * qsizetype(i)); };
    auto uw = [&](int i) { return f.u16(6 + 2 * qsizetype(i)); };
    auto dw = [&](int i) { return f.u32(6 + 2 * qsizetype(i)); };
    const int params = int((f.size() - 6) / 2);
    switch (function) {
        case META_SAVEDC: saveDc(); break;
        case META_RESTOREDC: restoreDc(w(0)); break;
        case META_SETBKMODE: dc_.opaqueBackground = uw(0) == 2; break;
        case META_SETMAPMODE: break;
        case META_SETPOLYFILLMODE: dc_.fillRule = uw(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
        case META_SETTEXTALIGN: dc_.textAlign = uw(0); break;
        case META_SETBKCOLOR: dc_.backColour = colourRef(dw(0)); break;
        case META_SETTEXTCOLOR: dc_.textColour = colourRef(dw(0)); break;
        case META_SETWINDOWORG: dc_.windowOrg = QPointF(w(1), w(0)); break;
        case META_SETWINDOWEXT:
            if (w(0) != 0 && w(1) != 0) {
                dc_.windowExt = QSizeF(w(1), w(0));
            }
            break;
        case META_SELECTOBJECT: select(uw(0)); break;
        case META_DELETEOBJECT: remove(uw(0)); break;
        case META_CREATEPENINDIRECT: {
            Object o;
            o.type = Object::Type::Pen;
            o.pen = penOf(uw(0), w(1), colourRef(dw(3)));
            store(createSlot(), o);
            break;
        }
        case META_CREATEBRUSHINDIRECT: {
            Object o;
            o.type = Object::Type::Brush;
            o.brush = brushOf(uw(0), colourRef(dw(1)), uw(3));
            store(createSlot(), o);
            break;
        }
        case META_CREATEFONTINDIRECT: {
            Object o;
            o.type = Object::Type::Font;
            o.font.height = w(0);
            o.font.escapement = w(2);
            o.font.weight = w(4);
            readFontFlags(f, 6 + 10, o.font);
            const qsizetype faceAt = 6 + 18;
            const qsizetype faceLen = std::min<qsizetype>(32, std::max<qsizetype>(0, f.size() - faceAt));
            if (const uchar* face = f.bytes(faceAt, faceLen)) {
                int n = 0;
                while (n < faceLen && face[n]) {
                    ++n;
                }
                if (n > 0) {
                    o.font.face = wmfString(face, n);
                }
            }
            store(createSlot(), o);
            break;
        }
        case META_CREATEPALETTE:
        case META_CREATEPATTERNBRUSH:
        case META_DIBCREATEPATTERNBRUSH:
        case META_CREATEREGION: {
            Object o;
            o.type = function == META_CREATEPALETTE || function == META_CREATEREGION
                         ? Object::Type::Other
                         : Object::Type::Brush;
            o.brush = QBrush(Qt::NoBrush);
            store(createSlot(), o);
            break;
        }
        case META_MOVETO: dc_.current = pt(w(1), w(0)); break;
        case META_LINETO: lineTo(f, pt(w(1), w(0))); break;
        case META_POLYLINE:
        case META_POLYGON: {
            const int n = uw(0);
            if (n > (params - 1) / 2) {
                f.fail();
                break;
            }
            QPolygonF poly;
            poly.reserve(n);
            for (int i = 0; i < n; ++i) {
                poly << pt(w(1 + 2 * i), w(2 + 2 * i));
            }
            drawPoly(poly, function == META_POLYGON);
            break;
        }
        case META_POLYPOLYGON: {
            const int polygons = uw(0);
            if (polygons > params - 1) {
                f.fail();
                break;
            }
            qint64 total = 0;
            for (int i = 0; i < polygons; ++i) {
                total += uw(1 + i);
            }
            if (total > (params - 1 - polygons) / 2) {
                f.fail();
                break;
            }
            QPainterPath path;
            path.setFillRule(dc_.fillRule);
            int at = 1 + polygons;
            for (int i = 0; i < polygons; ++i) {
                const int n = uw(1 + i);
                QPolygonF poly;
                for (int k = 0; k < n; ++k, at += 2) {
                    poly << pt(w(at), w(at + 1));
                }
                path.addPolygon(poly);
                path.closeSubpath();
            }
            apply();
            p_.drawPath(path);
            break;
        }
        case META_RECTANGLE: shape(f, Shape::Rectangle, rect(w(3), w(2), w(1), w(0))); break;
        case META_ELLIPSE: shape(f, Shape::Ellipse, rect(w(3), w(2), w(1), w(0))); break;
        case META_ROUNDRECT:
            shape(f, Shape::RoundRect, rect(w(5), w(4), w(3), w(2)), QSizeF(w(1) / 2.0, w(0) / 2.0));
            break;
        case META_TEXTOUT: {
            const int n = uw(0);
            const int padded = (n + 1) & ~1;
            const uchar* s = f.bytes(8, n);
            const int y = w(1 + padded / 2), x = w(2 + padded / 2);
            if (!f.broken()) {
                text(pt(x, y), wmfString(s, n), 0, nullptr);
            }
            break;
        }
        case META_EXTTEXTOUT: {
            const int y = w(0), x = w(1), n = uw(2), options = uw(3);
            qsizetype at = 6 + 8;
            QRectF clip;
            bool hasClip = false;
            if (options & 6) {
                clip = rect(w(4), w(5), w(6), w(7));
                hasClip = true;
                at += 8;
            }
            const uchar* s = f.bytes(at, n);
            if (!f.broken()) {
                text(pt(x, y), wmfString(s, n), options, hasClip ? &clip : nullptr);
            }
            break;
        }
        case META_DIBBITBLT:
        case META_DIBSTRETCHBLT:
        case META_STRETCHDIB: {
            const quint32 rop = dw(0);
            QRectF dest, source;
            qsizetype dibAt = 0;
            bool stretchDib = false;
            if (function == META_STRETCHDIB) {
                // rop, usage, srcH, srcW, ySrc, xSrc, destH, destW, yDest, xDest
                if (uw(2) != 0) {
                    break;  // palette indices: no colours to draw
                }
                source = QRectF(w(6), w(5), w(4), w(3));
                dest = QRectF(w(10), w(9), w(8), w(7));
                dibAt = 6 + 22;
                stretchDib = true;
            } else {
                const bool withBitmap = function == META_DIBBITBLT ? params > 9 : params > 11;
                // Without a bitmap there is one more reserved word.
                const int o = withBitmap ? 0 : 1;
                if (function == META_DIBBITBLT) {
                    // rop, ySrc, xSrc, height, width, yDest, xDest
                    dest = QRectF(w(o + 7), w(o + 6), w(o + 5), w(o + 4));
                    source = QRectF(w(o + 3), w(o + 2), dest.width(), dest.height());
                    dibAt = 6 + 2 * 8;
                } else {
                    // rop, srcH, srcW, ySrc, xSrc, destH, destW, yDest, xDest
                    dest = QRectF(w(o + 9), w(o + 8), w(o + 7), w(o + 6));
                    source = QRectF(w(o + 5), w(o + 4), w(o + 3), w(o + 2));
                    dibAt = 6 + 2 * 10;
                }
                if (!withBitmap) {
                    if (!f.broken()) {
                        fillDest(dest, rop);
                    }
                    break;
                }
            }
            if (f.broken() || !f.has(dibAt, 0)) {
                f.fail();
                break;
            }
            const QByteArrayView dib(reinterpret_cast<const char*>(f.bytes(dibAt, f.size() - dibAt)),
                                     f.size() - dibAt);
            const qsizetype bits = packedBitsOffset(dib);
            if (bits < 0) {
                f.fail();
                break;
            }
            const QImage image = dibImage(dib, bits, budget_);
            if (image.isNull()) {
                break;
            }
            blit(image, dest, stretchDib ? sourceInPicture(source, dib, image) : source, rop);
            break;
        }
        default: break;
    }
    return !f.broken();
}

bool Player::playEmf(Fields& f, quint32 type) {
    switch (type) {
        case EMR_HEADER:
        case EMR_EOF: break;
        case EMR_SAVEDC: saveDc(); break;
        case EMR_RESTOREDC: restoreDc(f.s32(8)); break;
        case EMR_SETMAPMODE: dc_.mapMode = int(f.u32(8)); break;
        case EMR_SETBKMODE: dc_.opaqueBackground = f.u32(8) == 2; break;
        case EMR_SETPOLYFILLMODE:
            dc_.fillRule = f.u32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case EMR_SETTEXTALIGN: dc_.textAlign = int(f.u32(8)); break;
        case EMR_SETTEXTCOLOR: dc_.textColour = colourRef(f.u32(8)); break;
        case EMR_SETBKCOLOR: dc_.backColour = colourRef(f.u32(8)); break;
        case EMR_SETWINDOWORGEX: dc_.windowOrg = QPointF(f.s32(8), f.s32(12)); break;
        case EMR_SETVIEWPORTORGEX: dc_.viewportOrg = QPointF(f.s32(8), f.s32(12)); break;
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX: {
            const qint32 cx = f.s32(8), cy = f.s32(12);
            if (cx != 0 && cy != 0) {
                (type == EMR_SETWINDOWEXTEX ? dc_.windowExt : dc_.viewportExt) = QSizeF(cx, cy);
            }
            break;
        }
        case EMR_MOVETOEX: dc_.current = QPointF(f.s32(8), f.s32(12)); break;
        case EMR_LINETO: lineTo(f, QPointF(f.s32(8), f.s32(12))); break;
        case EMR_SELECTOBJECT: {
            const quint32 ih = f.u32(8);
            if (ih & 0x80000000u) {
                const quint32 stock = ih & 0x7FFFFFFFu;
                if (stock <= 5) {
                    dc_.brush = stockBrush(stock);
                } else if (stock == 6) {
                    dc_.pen = penOf(0, 0, Qt::white);
                } else if (stock == 7) {
                    dc_.pen = penOf(0, 0, Qt::black);
                } else if (stock == 8) {
                    dc_.pen = QPen(Qt::NoPen);
                } else if (stock >= 10 && stock <= 17) {
                    dc_.font = LogFont{};
                }
            } else {
                select(int(std::min<quint32>(ih, kMaxObjects)));
            }
            break;
        }
        case EMR_DELETEOBJECT: remove(int(std::min<quint32>(f.u32(8), kMaxObjects))); break;
        case EMR_CREATEPEN: {
            const quint32 ih = f.u32(8);
            Object o;
            o.type = Object::Type::Pen;
            o.pen = penOf(f.u32(12), f.s32(16), colourRef(f.u32(24)));
            storeEmf(f, ih, o);
            break;
        }
        case EMR_EXTCREATEPEN: {
            const quint32 ih = f.u32(8);
            Object o;
            o.type = Object::Type::Pen;
            // ihPen, offBmi, cbBmi, offBits, cbBits, then style, width,
            // brush style, colour.
            const quint32 brushStyle = f.u32(36);
            o.pen = brushStyle == 1 ? QPen(Qt::NoPen)
                                    : penOf(f.u32(28), double(f.u32(32)), colourRef(f.u32(40)));
            storeEmf(f, ih, o);
            break;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            const quint32 ih = f.u32(8);
            Object o;
            o.type = Object::Type::Brush;
            o.brush = brushOf(f.u32(12), colourRef(f.u32(16)), f.u32(20));
            storeEmf(f, ih, o);
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            const quint32 ih = f.u32(8);
            Object o;
            o.type = Object::Type::Font;
            o.font.height = f.s32(12);
            o.font.escapement = f.s32(20);
            o.font.weight = f.s32(28);
            readFontFlags(f, 32, o.font);
            if (const uchar* face = f.bytes(40, 64)) {
                QString name;
                for (int i = 0; i < 32; ++i) {
                    const char16_t c = get16(face + 2 * i);
                    if (!c) {
                        break;
                    }
                    name += QChar(c);
                }
                if (!name.isEmpty()) {
                    o.font.face = name;
                }
            }
            storeEmf(f, ih, o);
            break;
        }
        case EMR_RECTANGLE:
            shape(f, Shape::Rectangle, rect(f.s32(8), f.s32(12), f.s32(16), f.s32(20)));
            break;
        case EMR_ELLIPSE:
            shape(f, Shape::Ellipse, rect(f.s32(8), f.s32(12), f.s32(16), f.s32(20)));
            break;
        case EMR_ROUNDRECT:
            shape(f, Shape::RoundRect, rect(f.s32(8), f.s32(12), f.s32(16), f.s32(20)),
                  QSizeF(f.s32(24) / 2.0, f.s32(28) / 2.0));
            break;
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYGON16:
        case EMR_POLYLINE16: {
            const bool small = type == EMR_POLYGON16 || type == EMR_POLYLINE16;
            const quint32 n = f.u32(24);
            const qsizetype each = small ? 4 : 8;
            if (f.broken() || n > quint32((f.size() - 28) / each)) {
                f.fail();
                break;
            }
            QPolygonF poly;
            poly.reserve(qsizetype(n));
            for (quint32 i = 0; i < n; ++i) {
                const qsizetype at = 28 + qsizetype(i) * each;
                poly << (small ? QPointF(f.s16(at), f.s16(at + 2)) : QPointF(f.s32(at), f.s32(at + 4)));
            }
            drawPoly(poly, type == EMR_POLYGON || type == EMR_POLYGON16);
            break;
        }
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON16:
        case EMR_POLYPOLYLINE16: {
            const bool small = type == EMR_POLYPOLYGON16 || type == EMR_POLYPOLYLINE16;
            const bool closed = type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16;
            const quint32 polys = f.u32(24);
            const quint32 total = f.u32(28);
            const qsizetype each = small ? 4 : 8;
            if (f.broken() || polys > quint32((f.size() - 32) / 4) ||
                total > quint32((f.size() - 32 - 4 * qsizetype(polys)) / each)) {
                f.fail();
                break;
            }
            quint64 sum = 0;
            for (quint32 i = 0; i < polys; ++i) {
                sum += f.u32(32 + 4 * qsizetype(i));
            }
            if (sum != total) {
                f.fail();
                break;
            }
            QPainterPath path;
            path.setFillRule(dc_.fillRule);
            qsizetype at = 32 + 4 * qsizetype(polys);
            for (quint32 i = 0; i < polys; ++i) {
                const quint32 n = f.u32(32 + 4 * qsizetype(i));
                QPolygonF poly;
                for (quint32 k = 0; k < n; ++k, at += each) {
                    poly << (small ? QPointF(f.s16(at), f.s16(at + 2)) : QPointF(f.s32(at), f.s32(at + 4)));
                }
                if (closed) {
                    path.addPolygon(poly);
                    path.closeSubpath();
                } else if (!poly.isEmpty()) {
                    path.moveTo(poly.front());
                    for (qsizetype k = 1; k < poly.size(); ++k) {
                        path.lineTo(poly[k]);
                    }
                }
            }
            apply();
            if (!closed) {
                p_.setBrush(Qt::NoBrush);
            }
            p_.drawPath(path);
            break;
        }
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW: {
            // bounds, graphics mode, x scale, y scale, then EMRTEXT:
            // reference, count, string offset, options, rectangle, dx offset.
            const QPointF at(f.s32(36), f.s32(40));
            const quint32 n = f.u32(44);
            const quint32 offString = f.u32(48);
            const quint32 options = f.u32(52);
            const QRectF clip = rect(f.s32(56), f.s32(60), f.s32(64), f.s32(68));
            const qsizetype bytes = type == EMR_EXTTEXTOUTW ? 2 * qsizetype(n) : qsizetype(n);
            if (f.broken() || n > quint32(f.size()) || !f.has(offString, bytes)) {
                f.fail();
                break;
            }
            const uchar* s = f.bytes(offString, bytes);
            QString str;
            if (type == EMR_EXTTEXTOUTW) {
                str.reserve(qsizetype(n));
                for (quint32 i = 0; i < n; ++i) {
                    str += QChar(char16_t(get16(s + 2 * i)));
                }
            } else {
                str = wmfString(s, int(n));
            }
            text(at, str, options, (options & 6) ? &clip : nullptr);
            break;
        }
        case EMR_BITBLT:
        case EMR_STRETCHBLT: {
            // bounds, xDest, yDest, cxDest, cyDest, rop, xSrc, ySrc, the
            // source transform (24 bytes), background, usage, offBmi, cbBmi,
            // offBits, cbBits[, cxSrc, cySrc].
            const QRectF dest(f.s32(24), f.s32(28), f.s32(32), f.s32(36));
            const quint32 rop = f.u32(40);
            const double xs = f.s32(44), ys = f.s32(48);
            const quint32 usage = f.u32(80);
            const quint32 offBmi = f.u32(84), cbBmi = f.u32(88), offBits = f.u32(92),
                          cbBits = f.u32(96);
            QSizeF srcSize = dest.size();
            if (type == EMR_STRETCHBLT) {
                srcSize = QSizeF(f.s32(100), f.s32(104));
            }
            if (f.broken()) {
                break;
            }
            if (cbBmi == 0) {
                fillDest(dest, rop);
                break;
            }
            if (usage != 0 || !f.has(offBmi, cbBmi) || !f.has(offBits, cbBits)) {
                if (usage == 0) {
                    f.fail();
                }
                break;
            }
            QByteArray dib(reinterpret_cast<const char*>(f.bytes(offBmi, cbBmi)), cbBmi);
            dib.append(reinterpret_cast<const char*>(f.bytes(offBits, cbBits)), cbBits);
            blit(dibImage(dib, cbBmi, budget_), dest, QRectF(QPointF(xs, ys), srcSize), rop);
            break;
        }
        case EMR_STRETCHDIBITS: {
            // bounds, xDest, yDest, xSrc, ySrc, cxSrc, cySrc, offBmi, cbBmi,
            // offBits, cbBits, usage, rop, cxDest, cyDest.
            const double xd = f.s32(24), yd = f.s32(28);
            QRectF source(f.s32(32), f.s32(36), f.s32(40), f.s32(44));
            const quint32 offBmi = f.u32(48), cbBmi = f.u32(52), offBits = f.u32(56),
                          cbBits = f.u32(60), usage = f.u32(64), rop = f.u32(68);
            const QRectF dest(xd, yd, f.s32(72), f.s32(76));
            if (f.broken()) {
                break;
            }
            if (cbBmi == 0) {
                fillDest(dest, rop);
                break;
            }
            if (!f.has(offBmi, cbBmi) || !f.has(offBits, cbBits) || cbBmi < 12) {
                f.fail();
                break;
            }
            if (usage != 0) {
                break;
            }
            QByteArray dib(reinterpret_cast<const char*>(f.bytes(offBmi, cbBmi)), cbBmi);
            dib.append(reinterpret_cast<const char*>(f.bytes(offBits, cbBits)), cbBits);
            const QImage image = dibImage(dib, cbBmi, budget_);
            if (image.isNull()) {
                break;
            }
            blit(image, dest, sourceInPicture(source, dib, image), rop);
            break;
        }
        default: break;
    }
    return !f.broken();
}

QString failText(QString* why, const QString& text) {
    if (why) {
        *why = text;
    }
    return text;
}

}  // namespace

std::optional<Metafile> Metafile::parse(QByteArrayView bytes, QString* why) {
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    Metafile m;
    if (n >= kPlaceableSize + kWmfHeaderSize && get32(p) == kPlaceableKey) {
        m.kind_ = Kind::Wmf;
        const qint16 left = qint16(get16(p + 6)), top = qint16(get16(p + 8));
        const qint16 right = qint16(get16(p + 10)), bottom = qint16(get16(p + 12));
        const int inch = get16(p + 14);
        const int w = std::abs(int(right) - int(left)), h = std::abs(int(bottom) - int(top));
        if (inch == 0 || w == 0 || h == 0) {
            failText(why, QStringLiteral("the placeable header has no frame"));
            return std::nullopt;
        }
        m.frame_ = QRect(QPoint(std::min(left, right), std::min(top, bottom)), QSize(w, h));
        m.size_ = QSize(int((qint64(w) * 96 + inch / 2) / inch), int((qint64(h) * 96 + inch / 2) / inch));
        const uchar* head = p + kPlaceableSize;
        const int type = get16(head), headerWords = get16(head + 2);
        if ((type != 1 && type != 2) || headerWords != 9) {
            failText(why, QStringLiteral("no metafile header after the placeable header"));
            return std::nullopt;
        }
        m.objects_ = get16(head + 10);
        qsizetype at = kPlaceableSize + kWmfHeaderSize;
        m.firstRecord_ = at;
        while (at < n) {
            if (n - at < 6) {
                failText(why, QStringLiteral("a record is cut at the end of the file"));
                return std::nullopt;
            }
            const quint64 words = get32(p + at);
            const quint16 function = get16(p + at + 4);
            if (words < 3 || words * 2 > quint64(n - at)) {
                failText(why, QStringLiteral("a record's size points outside the file"));
                return std::nullopt;
            }
            if (++m.records_ > kMaxRecords) {
                failText(why, QStringLiteral("too many records"));
                return std::nullopt;
            }
            at += qsizetype(words * 2);
            if (function == META_EOF) {
                break;
            }
        }
    } else if (n >= kEmfHeaderSize && get32(p) == EMR_HEADER && get32(p + 40) == kEmfSignature) {
        m.kind_ = Kind::Emf;
        const quint32 headerSize = get32(p + 4);
        if (headerSize < kEmfHeaderSize || headerSize % 4 != 0 || headerSize > quint64(n)) {
            failText(why, QStringLiteral("the header's size points outside the file"));
            return std::nullopt;
        }
        // Every field of the header is an untrusted 32-bit value: the
        // rectangles are worked out in 64 bits and must be of a size a
        // picture can have before they become a QRect.
        auto s32 = [&](int off) { return qint64(qint32(get32(p + off))); };
        const Span64 boundsX{s32(8), s32(16)}, boundsY{s32(12), s32(20)};
        const Span64 frameX{s32(24), s32(32)}, frameY{s32(28), s32(36)};
        const qint64 devW = s32(72), devH = s32(76), mmW = s32(80), mmH = s32(84);
        const bool hasFrame = frameX.extent() > 0 && frameY.extent() > 0;
        if ((hasFrame && !(frameX.sensible() && frameY.sensible())) ||
            (!hasFrame && !(boundsX.sensible() && boundsY.sensible()))) {
            failText(why, QStringLiteral("the header's frame is too large"));
            return std::nullopt;
        }
        if (hasFrame) {
            m.size_ = QSize(int(std::min<qint64>((frameX.extent() * 96 + 1270) / 2540, 1 << 20)),
                            int(std::min<qint64>((frameY.extent() * 96 + 1270) / 2540, 1 << 20)));
        } else {
            // The bounds are inclusive: a side from 0 to 9 is 10 pixels.
            m.size_ = QSize(int(std::llabs(boundsX.to - boundsX.from + 1)),
                            int(std::llabs(boundsY.to - boundsY.from + 1)));
        }
        Span64 deviceX = boundsX, deviceY = boundsY;
        if (hasFrame && devW > 0 && devH > 0 && mmW > 0 && mmH > 0) {
            // Hundredths of a millimetre to the reference device's pixels.
            deviceX = frameX.scaled(devW, mmW * 100);
            deviceY = frameY.scaled(devH, mmH * 100);
        }
        deviceX = deviceX.normalized();
        deviceY = deviceY.normalized();
        if (!deviceX.sensible() || !deviceY.sensible()) {
            failText(why, QStringLiteral("the header's frame is too large"));
            return std::nullopt;
        }
        m.deviceFrame_ = QRect(QPoint(int(deviceX.from), int(deviceY.from)),
                               QPoint(int(deviceX.to), int(deviceY.to)));
        if (m.size_.isEmpty() || m.deviceFrame_.isEmpty()) {
            failText(why, QStringLiteral("the header has no frame"));
            return std::nullopt;
        }
        m.objects_ = get16(p + 56);
        m.firstRecord_ = 0;
        qsizetype at = 0;
        while (at < n) {
            if (n - at < 8) {
                failText(why, QStringLiteral("a record is cut at the end of the file"));
                return std::nullopt;
            }
            const quint32 type = get32(p + at);
            const quint32 size = get32(p + at + 4);
            if (size < 8 || size % 4 != 0 || size > quint64(n - at)) {
                failText(why, QStringLiteral("a record's size points outside the file"));
                return std::nullopt;
            }
            if (++m.records_ > kMaxRecords) {
                failText(why, QStringLiteral("too many records"));
                return std::nullopt;
            }
            at += size;
            if (type == EMR_EOF) {
                break;
            }
        }
    } else {
        failText(why, QStringLiteral("not a placeable WMF or an EMF"));
        return std::nullopt;
    }
    m.data_ = bytes.toByteArray();
    return m;
}

bool Metafile::render(QPainter& painter, const QRect& target, QString* why) const {
    const auto* p = reinterpret_cast<const uchar*>(data_.constData());
    const qsizetype n = data_.size();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    Player player(painter, target, budget_, objects_);
    bool ok = true;
    qsizetype at = firstRecord_;
    if (kind_ == Kind::Wmf) {
        player.setWmfFrame(frame_);
        while (ok && at + 6 <= n) {
            const qsizetype size = qsizetype(get32(p + at)) * 2;
            const quint16 function = get16(p + at + 4);
            if (function == META_EOF) {
                break;
            }
            Fields f(p + at, size);
            ok = player.playWmf(f, function);
            at += size;
        }
    } else {
        player.setEmfFrame(deviceFrame_);
        while (ok && at + 8 <= n) {
            const quint32 type = get32(p + at);
            const qsizetype size = get32(p + at + 4);
            if (type == EMR_EOF) {
                break;
            }
            Fields f(p + at, size);
            ok = player.playEmf(f, type);
            at += size;
        }
    }
    painter.restore();
    if (!ok) {
        failText(why, QStringLiteral("a record's fields run past its end (at byte %1)").arg(at));
    }
    return ok;
}

QImage Metafile::toImage(QSize size, const QColor& background, QString* why) const {
    if (size.isEmpty() || quint64(size.width()) * quint64(size.height()) * 4 > budget_) {
        failText(why, QStringLiteral("no picture of that size"));
        return {};
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    const bool ok = render(painter, QRect(QPoint(0, 0), size), why);
    painter.end();
    return ok ? image : QImage();
}

}  // namespace formats
