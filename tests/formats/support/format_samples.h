#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <vector>

// Files of the formats the readers take, built by the tests and the fuzz
// corpus: metafiles record by record, device-independent bitmaps, and the
// little-endian words they are made of.
namespace formatstest {

// A 2 × 2 picture of four colours (red, lime / blue, yellow, rows from the
// top), to see where each corner of a copy lands.
QImage QuadrantsPicture();

// Placeable WMF, record by record. Coordinates are logical units; the
// frame is (0, 0, frameWidth, frameHeight) at unitsPerInch.
class WmfBuilder {
public:
    WmfBuilder(int frameWidth, int frameHeight, int unitsPerInch = 96, int objects = 8);

    WmfBuilder& record(quint16 function, const std::vector<qint16>& params);
    WmfBuilder& rawRecord(const QByteArray& bytes);
    WmfBuilder& windowOrg(int x, int y);
    WmfBuilder& windowExt(int w, int h);
    WmfBuilder& createPen(int style, int width, QRgb colour);
    WmfBuilder& createBrush(int style, QRgb colour, int hatch = 0);
    WmfBuilder& createFont(int height, const QByteArray& face, int weight = 400);
    WmfBuilder& selectObject(int index);
    WmfBuilder& deleteObject(int index);
    WmfBuilder& rectangle(int left, int top, int right, int bottom);
    WmfBuilder& ellipse(int left, int top, int right, int bottom);
    WmfBuilder& polygon(const std::vector<QPoint>& points);
    WmfBuilder& polyline(const std::vector<QPoint>& points);
    WmfBuilder& moveTo(int x, int y);
    WmfBuilder& lineTo(int x, int y);
    WmfBuilder& textColour(QRgb colour);
    WmfBuilder& backgroundMode(int mode);
    WmfBuilder& textOut(int x, int y, const QByteArray& text);
    // A 24-bit DIB of the picture stretched over (x, y, w, h); source is in
    // the DIB's rows as stored (bottom-up), the whole picture when null.
    WmfBuilder& stretchDib(int x, int y, int w, int h, const QImage& picture, QRect source = {});
    QByteArray bytes(bool withEof = true) const;

private:
    QByteArray records_;
    int frameWidth_, frameHeight_, unitsPerInch_, objects_;
    quint32 largest_ = 0;
};

// EMF, record by record, in MM_TEXT units (reference pixels); the frame is
// (0, 0, width, height) pixels at 96 dpi.
class EmfBuilder {
public:
    EmfBuilder(int width, int height, int handles = 8);

    EmfBuilder& record(quint32 type, const QByteArray& params);
    EmfBuilder& createPen(int index, int style, int width, QRgb colour);
    EmfBuilder& createBrush(int index, int style, QRgb colour, int hatch = 0);
    EmfBuilder& createFont(int index, int height, const QString& face, int weight = 400);
    EmfBuilder& selectObject(quint32 index);
    EmfBuilder& rectangle(int left, int top, int right, int bottom);
    EmfBuilder& ellipse(int left, int top, int right, int bottom);
    EmfBuilder& polygon16(const std::vector<QPoint>& points);
    EmfBuilder& polyline16(const std::vector<QPoint>& points);
    EmfBuilder& windowOrg(int x, int y);
    EmfBuilder& textColour(QRgb colour);
    EmfBuilder& backgroundMode(int mode);
    EmfBuilder& textOutW(int x, int y, const QString& text);
    EmfBuilder& stretchDiBits(int x, int y, int w, int h, const QImage& picture, QRect source = {});
    QByteArray bytes(bool withEof = true) const;

private:
    QByteArray records_;
    int width_, height_, handles_;
    int count_ = 0;
};

// A 24-bit BMP file of a picture: the file header, then Dib24().
QByteArray Bmp24(const QImage& picture);

// A 24-bit bottom-up DIB (BITMAPINFOHEADER and bits) of a picture.
QByteArray Dib24(const QImage& picture);

QByteArray le16(int v);
QByteArray le32(qint64 v);

}  // namespace formatstest
