#include "player/printing.h"

#include "platform/fonts.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <cstdlib>

namespace player {
namespace {

constexpr qint64 kReadChunkBytes = 64 * 1024;

// A text file's lines, one at a time, without holding the file.
class LineReader {
public:
    LineReader(const platform::FileSystem& fs, const platform::VPath& path)
        : reader_(fs.openForReading(path)) {}
    // The next line without its end (CR LF or LF); false at the end.
    bool next(QString& line) {
        for (;;) {
            const qsizetype eol = buffer_.indexOf('\n', scanned_);
            if (eol >= 0) {
                QByteArray bytes = buffer_.mid(start_, eol - start_);
                start_ = eol + 1;
                scanned_ = start_;
                line = decode(bytes);
                return true;
            }
            scanned_ = buffer_.size();
            if (!fill()) {
                if (start_ >= buffer_.size()) {
                    return false;
                }
                line = decode(buffer_.mid(start_));
                start_ = scanned_ = buffer_.size();
                return true;
            }
        }
    }

private:
    static QString decode(QByteArray bytes) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        return platform::cp1252::decode(bytes);
    }
    bool fill() {
        buffer_.remove(0, start_);
        scanned_ -= start_;
        start_ = 0;
        const qsizetype old = buffer_.size();
        buffer_.resize(old + kReadChunkBytes);
        const qint64 got = reader_->read(buffer_.data() + old, kReadChunkBytes);
        buffer_.resize(old + got);
        return got > 0;
    }

    std::unique_ptr<platform::FileReader> reader_;
    QByteArray buffer_;
    qsizetype start_ = 0;
    qsizetype scanned_ = 0;
};

}  // namespace

int PrinterFontHeight(int points, int dpi) {
    return -platform::MulDiv(points, dpi, 72);
}

TextSheetLayout TextSheetLayoutOf(int pageHeight, int fontHeight) {
    const qint64 pitch = 10 + std::llabs(qint64(fontHeight));
    TextSheetLayout l;
    l.linesPerSheet = int(std::max<qint64>(1, pageHeight / pitch));
    l.lineStep = pageHeight / l.linesPerSheet;
    return l;
}

std::unique_ptr<platform::PrinterSession> PlayerPrinting::startJob(platform::PrintSetup setup,
                                                                   const QString& name) {
    if (env_.pdfFolder) {
        ++jobs_;
        setup.pdfFile = env_.pdfFolder->child(
            QStringLiteral("print-%1.pdf").arg(jobs_, 3, 10, QLatin1Char('0')));
    }
    return env_.printers.startJob(setup, name);
}

bool PlayerPrinting::PrintScreen(const QImage& windowPicture) {
    const platform::PrintSetup initial;
    const std::optional<platform::PrintSetup> setup = env_.prompter.choosePrinter(initial);
    if (!setup) {
        return false;
    }
    busy(true);
    const auto done = qScopeGuard([this] { busy(false); });
    const int w = windowPicture.width();
    const int h = windowPicture.height();
    for (int copy = 0; copy < setup->copies; ++copy) {
        auto job = startJob(*setup, QStringLiteral("Orvalis"));
        const QSize page = job->pageSizePixels();
        const QRect target((page.width() - 3 * w) / 2, (page.height() - 3 * h) / 2, 3 * w, 3 * h);
        job->painter().drawImage(target, windowPicture);
        job->finish();
    }
    return true;
}

void PrintTextLines(const platform::FileSystem& fs, const platform::VPath& path,
                    platform::PrinterSession& job, const QFont& font) {
    const int points = std::clamp(platform::FontPoints(font), 1, 500);
    const int height = PrinterFontHeight(points, job.resolutionDpi());
    QFont printerFont = font;
    printerFont.setPixelSize(std::max(1, std::abs(height)));
    const TextSheetLayout layout = TextSheetLayoutOf(job.pageSizePixels().height(), height);
    LineReader lines(fs, path);
    QPainter* painter = &job.painter();
    painter->setFont(printerFont);
    int ascent = QFontMetrics(printerFont, painter->device()).ascent();
    int onSheet = 0;
    QString line;
    while (lines.next(line)) {
        if (onSheet == layout.linesPerSheet) {
            job.newPage();
            painter = &job.painter();
            painter->setFont(printerFont);
            onSheet = 0;
        }
        painter->drawText(QPoint(3, onSheet * layout.lineStep + ascent), line);
        ++onSheet;
    }
}

bool PlayerPrinting::PrintTextFile(const platform::FileSystem& fs, const platform::VPath& path) {
    const platform::PrintSetup initial;
    const std::optional<platform::PrintSetup> setup = env_.prompter.choosePrinter(initial);
    if (!setup) {
        return false;
    }
    const std::optional<QFont> font =
        env_.prompter.chooseFont(platform::MakeFont(QStringLiteral("Courier New"), 10));
    if (!font) {
        return false;
    }
    busy(true);
    const auto done = qScopeGuard([this] { busy(false); });
    for (int copy = 0; copy < setup->copies; ++copy) {
        auto job = startJob(*setup, QStringLiteral("Orvalis"));
        PrintTextLines(fs, path, *job, *font);
        job->finish();
    }
    return true;
}

}  // namespace player
