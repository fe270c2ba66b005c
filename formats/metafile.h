#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstddef>
#include <optional>

class QPainter;

namespace formats {

// Windows metafiles drawn with QPainter: placeable WMF (the Aldus header that
// gives the picture's frame and resolution) and EMF. What is drawn: the
// window origin and extent (and, in EMF, the viewport and mapping mode),
// pens, brushes (solid, hatched, none), fonts with their rotation, text
// colour, background mode and alignment, lines, polylines, polygons and
// poly-polygons, rectangles, rounded rectangles, ellipses, text output and
// DIB blits; the save and restore of that state. Other records are skipped.
//
// Files are taken as untrusted: every field is read within its record and
// every record within the file, counts are checked against the bytes that
// hold them, the object table and the saved states are bounded, and DIBs
// obey a memory budget. A file that breaks these rules fails to parse or to
// draw; nothing is read outside the data.
class Metafile {
public:
    enum class Kind { Wmf, Emf };

    // Nothing when the data are no placeable WMF or EMF, or their header or
    // record chain is broken; why tells the reason.
    static std::optional<Metafile> parse(QByteArrayView bytes, QString* why = nullptr);

    Kind kind() const { return kind_; }
    // The natural size in pixels at 96 dpi: the placeable header's frame at
    // its resolution, or the EMF's frame in hundredths of a millimetre.
    QSize size() const { return size_; }
    int recordCount() const { return records_; }

    // Bytes a DIB of a record may take once decoded.
    void setMemoryBudgetBytes(std::size_t bytes) { budget_ = bytes; }

    // Draws the picture with its frame stretched over target. False (with
    // why) when a record is broken; what was drawn before it stays.
    bool render(QPainter& painter, const QRect& target, QString* why = nullptr) const;
    // The picture drawn over a new image of that size filled with background;
    // a null image when the drawing fails.
    QImage toImage(QSize size, const QColor& background = Qt::white, QString* why = nullptr) const;

private:
    Metafile() = default;

    Kind kind_ = Kind::Wmf;
    QByteArray data_;
    QSize size_;
    QRect frame_;         // WMF: the placeable frame in logical units
    QRect deviceFrame_;   // EMF: the frame in reference device pixels
    qsizetype firstRecord_ = 0;
    int objects_ = 0;     // size of the object table
    int records_ = 0;
    std::size_t budget_ = std::size_t(256) << 20;
};

}  // namespace formats
