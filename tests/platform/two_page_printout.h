#pragma once

// A printout of two pages that the printing tests send both to a PDF file
// and to the recording printers: a heading text and a rule on the first
// page, a picture and a closing text on the second.
#include "platform/printing.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace printing_test {

inline const QString kHeading = QStringLiteral("Orvalis listing of page 1");
inline const QString kClosing = QStringLiteral("End of the listing.");

inline QFont headingFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    return font;
}

// The heading's top-left corner, in device pixels.
inline QPoint headingTopLeft() { return {40, 30}; }

inline QImage thumbnail() {
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(QColor(200, 0, 0));
    return picture;
}

inline void printTwoPages(platform::PrinterSession& job) {
    QPainter& p = job.painter();
    p.setFont(headingFont());
    const int ascent = QFontMetrics(p.font(), p.device()).ascent();
    p.drawText(headingTopLeft() + QPoint(0, ascent), kHeading);
    p.drawLine(0, 100, job.pageSizePixels().width() - 1, 100);
    job.newPage();
    QPainter& q = job.painter();
    q.drawImage(QRect(10, 20, 48, 36), thumbnail());
    q.drawText(10, 120, kClosing);
    job.finish();
}

}  // namespace printing_test
