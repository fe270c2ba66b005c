#pragma once

#include "core/records.h"
#include "platform/printing.h"
#include "workspace/storyboard_items.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QPainter;

namespace workspace {
class WorkspaceContext;
}

namespace exporting {

// The line metrics of a font size on a sheet: the font's height in printer
// pixels (MulDiv(points, dpi, 72)), the lines a sheet holds and the height
// of one line. A sheet or font of no height counts as one pixel.
struct LineMetrics {
    int fontHeightPixels = 1;
    int linesPerSheet = 1;
    int lineHeight = 1;
    static LineMetrics of(int points, int dpi, int sheetHeightPixels);
    static LineMetrics ofFontHeight(int fontHeightPixels, int sheetHeightPixels);
};

// The four texts of a listing row for an element record.
std::array<QString, 4> ListingTexts(const workspace::WorkspaceContext& ctx,
                                    const core::TElementRecord& record);
// The title of the page an action parameter names: empty when the
// parameter is not a page number or names no live page.
QString ActionPageTitle(const workspace::WorkspaceContext& ctx, const QString& parameter);

// A sheet writer over one print job: text placed by its top at 8 or 14
// points of the printer font (message 142), rules, pictures.
class SheetWriter {
public:
    SheetWriter(platform::PrinterSession& session, const QString& family);

    void setPoints(int points);
    void setFont(const QFont& font);
    void text(int x, int y, const QString& text);
    int textWidth(const QString& text);
    void line(int x1, int y1, int x2, int y2);
    void image(const QRect& target, const QImage& image);
    void newSheet();

    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    int dpi() const { return dpi_; }
    QPainter& painter();

private:
    platform::PrinterSession& session_;
    QString family_;
    QFont font_;
    QSize size_;
    int dpi_;
};

// The printouts of the Print dialog: a page's listing, every page's
// listing, a page's storyboard. Each asks for the print dialog first
// (PrintDialog1), prints one job per copy (none for 0) through the
// services' printers, and leaves the current page and the page table's
// position as they were, also when a job fails.
class PagePrintouts {
public:
    PagePrintouts(workspace::WorkspaceContext& ctx, workspace::StoryboardBuilder storyboard = {});

    void PrintPageListing();
    void PrintAllPagesListing();
    void PrintPageStoryboard();

    // The heading of a sheet (1 for the first of its job); returns the y
    // where the body starts.
    int printHeading(SheetWriter& sheet, int page, int sheetNumber);

private:
    // The checks and the print dialog: the set-up to print with, or nothing.
    bool prepare(platform::PrintSetup& setup);
    // The frame of every printout: the checks and the print dialog
    // (nothing is printed without them), then the body under the
    // hourglass with the current page and table position restored
    // afterwards; a failure of the body goes to the standard error box.
    void printGuarded(const std::function<void(const platform::PrintSetup&)>& body);
    void printListingOf(int page, const platform::PrintSetup& setup);
    void printOneListing(int page, const platform::PrintSetup& setup,
                         const std::vector<core::TElementRecord>& records);
    std::vector<core::TElementRecord> journalOf(int page) const;

    workspace::WorkspaceContext& ctx_;
    workspace::StoryboardBuilder storyboard_;
};

}  // namespace exporting
