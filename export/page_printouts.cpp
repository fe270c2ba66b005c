#include "export/page_printouts.h"

#include "core/typed_file.h"
#include "export/messages.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "workspace/context.h"
#include "workspace/page_model.h"
#include "workspace/page_table.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace exporting {

namespace {

QString kindLabel(const workspace::WorkspaceContext& ctx, int kind) {
    int n = 0;
    if (kind == 1) {
        n = 161;
    } else if (kind == 2) {
        n = 162;
    } else if (kind >= 3 && kind <= 23) {
        n = 163;
    } else if (kind == 24) {
        n = 164;
    } else if (kind == 25) {
        n = 165;
    } else if (kind >= 26 && kind <= 29) {
        n = 166;
    } else if (kind >= 30 && kind <= 49) {
        n = 167;
    } else if (kind >= 50 && kind <= 59) {
        n = 168;
    } else if (kind == 60) {
        n = msg::kKindKeywordList;
    } else if (kind == 61) {
        n = msg::kKindLongText;
    }
    return n ? ctx.msg(n) : QString();
}

// Restores the current page and the page table's position on every path.
class PagePositionGuard {
public:
    explicit PagePositionGuard(workspace::WorkspaceState& state)
        : state_(state), page_(state.CurrentPage), index_(state.PageIndex) {}
    ~PagePositionGuard() {
        state_.CurrentPage = page_;
        state_.PageIndex = index_;
    }
    PagePositionGuard(const PagePositionGuard&) = delete;
    PagePositionGuard& operator=(const PagePositionGuard&) = delete;

private:
    workspace::WorkspaceState& state_;
    int page_;
    int index_;
};

}  // namespace

LineMetrics LineMetrics::ofFontHeight(int fontHeightPixels, int sheetHeightPixels) {
    LineMetrics m;
    const int sheet = std::max(1, sheetHeightPixels);
    m.fontHeightPixels = std::max(1, std::abs(fontHeightPixels));
    m.linesPerSheet = std::max(1, sheet / (m.fontHeightPixels + 10));
    m.lineHeight = std::max(1, sheet / m.linesPerSheet);
    return m;
}

LineMetrics LineMetrics::of(int points, int dpi, int sheetHeightPixels) {
    return ofFontHeight(-platform::MulDiv(points, dpi, 72), sheetHeightPixels);
}

QString ActionPageTitle(const workspace::WorkspaceContext& ctx, const QString& parameter) {
    const int number = platform::safeToInt(parameter);
    if (number < 1) {
        return QString();
    }
    return workspace::PageTable(ctx.state, ctx.fs).PageTitleOfNumber(number);
}

std::array<QString, 4> ListingTexts(const workspace::WorkspaceContext& ctx,
                                    const core::TElementRecord& r) {
    std::array<QString, 4> t;
    t[0] = ctx.msg(msg::kListingStep) + QString::number(r.Column) + u' ' +
           ctx.msg(msg::kListingKind) + QString::number(r.Kind);
    t[1] = kindLabel(ctx, r.Kind);
    t[2] = r.Kind == 60 ? ctx.msg(msg::kKindKeywordList) : r.FileName;
    QString& c4 = t[3];
    if (r.Kind >= 3 && r.Kind <= 29) {
        if (r.Effect != ctx.msg(msg::kNoEffect)) {
            c4 += r.Effect + QStringLiteral("  ");
        }
        if (r.Transition != ctx.msg(msg::kNoTransition)) {
            c4 += r.Transition + QStringLiteral("  ");
        }
    }
    if (!r.Action.isEmpty() && r.Action != ctx.msg(msg::kNoAction)) {
        c4 += ctx.msg(r.OnClick == QStringLiteral("oui") ? msg::kOnClick : msg::kOnTime) + u' ';
        const auto is = [&](int n) { return r.Action == ctx.msg(n); };
        if (is(msg::kActionGoToPage)) {
            c4 += r.Action + u' ' + r.ActionParam1 + u' ' + ActionPageTitle(ctx, r.ActionParam1);
        } else if (is(msg::kActionGoToPageColumn)) {
            c4 += ctx.msg(msg::kActionGoToPage) + u' ' + r.ActionParam1 + u' ' +
                  ActionPageTitle(ctx, r.ActionParam1) + u' ' + ctx.msg(msg::kColumnWord) +
                  r.ActionParam2;
        } else if (is(msg::kActionRunWithFile)) {
            c4 += r.Action + u' ' + r.ActionParam1 + u' ' + r.ActionParam2;
        } else if (is(msg::kActionPrintScreen) || is(msg::kActionAlone2) ||
                   is(msg::kActionAlone3) || is(msg::kActionAlone4)) {
            c4 += r.Action;
        } else {
            c4 += r.Action + u' ' + r.ActionParam1;
        }
    }
    return t;
}

// Sheets -------------------------------------------------------------------

SheetWriter::SheetWriter(platform::PrinterSession& session, const QString& family)
    : session_(session),
      family_(family),
      size_(session.pageSizePixels()),
      dpi_(std::max(1, session.resolutionDpi())) {
    size_ = size_.expandedTo(QSize(1, 1));
    setPoints(8);
}

QPainter& SheetWriter::painter() {
    return session_.painter();
}

void SheetWriter::setPoints(int points) {
    QFont font(family_);
    font.setPixelSize(std::max(1, platform::MulDiv(points, dpi_, 72)));
    setFont(font);
}

void SheetWriter::setFont(const QFont& font) {
    font_ = font;
    session_.painter().setFont(font_);
}

void SheetWriter::text(int x, int y, const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    QPainter& p = session_.painter();
    p.setFont(font_);
    p.drawText(QPoint(x, y + QFontMetrics(font_, p.device()).ascent()), text);
}

int SheetWriter::textWidth(const QString& text) {
    return QFontMetrics(font_, session_.painter().device()).horizontalAdvance(text);
}

void SheetWriter::line(int x1, int y1, int x2, int y2) {
    session_.painter().drawLine(x1, y1, x2, y2);
}

void SheetWriter::image(const QRect& target, const QImage& image) {
    session_.painter().drawImage(target, image);
}

void SheetWriter::newSheet() {
    session_.newPage();
    session_.painter().setFont(font_);
}

// Printouts ----------------------------------------------------------------

PagePrintouts::PagePrintouts(workspace::WorkspaceContext& ctx,
                             workspace::StoryboardBuilder storyboard)
    : ctx_(ctx), storyboard_(std::move(storyboard)) {}

bool PagePrintouts::prepare(platform::PrintSetup& setup) {
    if (ctx_.state.CurrentPage == 0) {
        ctx_.prompter.warningBox(ctx_.msg(msg::kNoPageOpen));
        return false;
    }
    const auto chosen = ctx_.prompter.choosePrinter(ctx_.state.PrintDialog1);
    if (!chosen) {
        return false;
    }
    ctx_.state.PrintDialog1 = *chosen;
    setup = *chosen;
    return ctx_.services.printers != nullptr;
}

std::vector<core::TElementRecord> PagePrintouts::journalOf(int page) const {
    const platform::VPath path = ctx_.page.jouPath(page);
    if (!ctx_.fs.isFile(path)) {
        return {};
    }
    auto all = core::readRecordFile<core::TElementRecord>(ctx_.fs, path);
    if (!all.empty()) {
        all.erase(all.begin());
    }
    return all;
}

int PagePrintouts::printHeading(SheetWriter& sheet, int page, int sheetNumber) {
    const auto& s = ctx_.state;
    const LineMetrics m8 = LineMetrics::of(8, sheet.dpi(), sheet.height());
    const LineMetrics m14 = LineMetrics::of(14, sheet.dpi(), sheet.height());
    const QDateTime now =
        ctx_.services.clock ? ctx_.services.clock->now() : QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    sheet.setPoints(8);
    sheet.text(0, 0, ctx_.msg(msg::kHeadingProject) + u' ' + s.ProjectFileName + u'.');
    QString second = ctx_.msg(msg::kHeadingPrinted) + u' ' +
                     locale.toString(now.date(), QLocale::ShortFormat) + ctx_.msg(msg::kHeadingAt) +
                     u' ' + locale.toString(now.time(), QLocale::ShortFormat);
    second += sheetNumber <= 1
                  ? ctx_.msg(msg::kHeadingFirstSheet)
                  : ctx_.msg(msg::kHeadingSheet) + u' ' + QString::number(sheetNumber) + u'.';
    sheet.text(0, m8.lineHeight, second);
    sheet.setPoints(14);
    const int titleY = 3 * m8.lineHeight;
    sheet.text(1000, titleY,
               ctx_.msg(msg::kHeadingPage) + u' ' + QString::number(page) + QStringLiteral("  ") +
                   workspace::PageTable(ctx_.state, ctx_.fs).PageTitleOfNumber(page));
    sheet.line(0, titleY, sheet.width() - 1, titleY);
    sheet.line(0, titleY + m14.lineHeight, sheet.width() - 1, titleY + m14.lineHeight);
    sheet.setPoints(8);
    return titleY + 2 * m14.lineHeight;
}

void PagePrintouts::printOneListing(int page, const platform::PrintSetup& setup,
                                    const std::vector<core::TElementRecord>& records) {
    auto session = ctx_.services.printers->startJob(setup, ctx_.state.ProjectFileName);
    SheetWriter sheet(*session, ctx_.msg(msg::kPrinterFont));
    const LineMetrics m8 = LineMetrics::of(8, sheet.dpi(), sheet.height());
    const LineMetrics m14 = LineMetrics::of(14, sheet.dpi(), sheet.height());
    const int L8 = m8.lineHeight;
    const int upperRule = 3 * L8;
    const int lowerRule = 3 * L8 + m14.lineHeight;

    // The column widths, afresh for every copy.
    int w[3] = {0, 0, 0};
    for (const auto& r : records) {
        if (r.FileName.isEmpty()) {
            continue;
        }
        const auto t = ListingTexts(ctx_, r);
        for (int c = 0; c < 3; ++c) {
            w[c] = std::max(w[c], sheet.textWidth(t[c]));
        }
        if (r.Column > 2) {
            w[0] = std::max(w[0], sheet.textWidth(ctx_.msg(msg::kEmptySteps)));
        }
    }
    const int W1 = w[0] + 3, W2 = w[1] + 3, W3 = w[2] + 3;
    const int xs[4] = {10, W1 + 12, W1 + W2 + 14, W1 + W2 + W3 + 16};

    const auto frame = [&](int bottom) {
        const int right = sheet.width() - 1;
        sheet.line(0, upperRule, 0, bottom);
        sheet.line(right, upperRule, right, bottom);
        sheet.line(0, bottom, right, bottom);
        for (int x : {W1 + 11, W1 + W2 + 11, W1 + W2 + W3 + 11}) {
            sheet.line(x, lowerRule, x, bottom);
        }
    };
    int sheetNumber = 1;
    int y = printHeading(sheet, page, sheetNumber);
    int count = 5;
    const auto breakSheet = [&] {
        frame(sheet.height() - 1);
        sheet.newSheet();
        ++sheetNumber;
        y = printHeading(sheet, page, sheetNumber);
        count = 5;
    };
    int previousStep = 1;
    // Every record one line, then one empty line for the end of the journal.
    for (size_t i = 0; i <= records.size(); ++i) {
        std::array<QString, 4> texts;
        if (i < records.size() && !records[i].FileName.isEmpty()) {
            const auto& r = records[i];
            if (r.Column > previousStep + 1) {
                // Kept on one sheet with the line it announces.
                if (y + 4 * L8 > sheet.height() && count > 5) {
                    breakSheet();
                }
                sheet.text(10, y + L8, ctx_.msg(msg::kEmptySteps));
                y += 3 * L8;
                count += 3;
            }
            previousStep = r.Column;
            texts = ListingTexts(ctx_, r);
        }
        if (y + L8 > sheet.height() && count > 5) {
            breakSheet();
        }
        for (int c = 0; c < 4; ++c) {
            sheet.text(xs[c], y, texts[c]);
        }
        y += L8;
        ++count;
        if (count >= m8.linesPerSheet) {
            breakSheet();
        }
    }
    frame(y);
    session->finish();
}

void PagePrintouts::printListingOf(int page, const platform::PrintSetup& setup) {
    const auto records = journalOf(page);
    for (int copy = 0; copy < setup.copies; ++copy) {
        printOneListing(page, setup, records);
    }
}

void PagePrintouts::printGuarded(const std::function<void(const platform::PrintSetup&)>& body) {
    platform::PrintSetup setup;
    if (!prepare(setup)) {
        return;
    }
    platform::BusyCursor busy(ctx_.services.cursor);
    PagePositionGuard guard(ctx_.state);
    try {
        body(setup);
    } catch (const platform::Error& e) {
        ctx_.prompter.errorBox(e.message());
    }
}

void PagePrintouts::PrintPageListing() {
    printGuarded([this](const platform::PrintSetup& setup) {
        printListingOf(ctx_.state.CurrentPage, setup);
    });
}

void PagePrintouts::PrintAllPagesListing() {
    printGuarded([this](const platform::PrintSetup& setup) {
        const auto pages = ctx_.state.PagesFile.isOpen() ? ctx_.state.PagesFile.readAll()
                                                         : std::vector<core::TPageRecord>{};
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].isDeleted()) {
                continue;
            }
            ctx_.state.PageIndex = static_cast<int>(i) + 1;
            ctx_.state.CurrentPage = pages[i].PageNumber;
            printListingOf(pages[i].PageNumber, setup);
        }
    });
}

void PagePrintouts::PrintPageStoryboard() {
    printGuarded([this](const platform::PrintSetup& setup) {
        const int page = ctx_.state.CurrentPage;
        const std::vector<workspace::StoryboardItem> items =
            storyboard_ ? storyboard_(ctx_, page) : std::vector<workspace::StoryboardItem>{};
        for (int copy = 0; copy < setup.copies; ++copy) {
            auto session = ctx_.services.printers->startJob(setup, ctx_.state.ProjectFileName);
            SheetWriter sheet(*session, ctx_.msg(msg::kPrinterFont));
            int sheetNumber = 1;
            const int body = printHeading(sheet, page, sheetNumber);
            int y = body;
            for (const auto& item : items) {
                if (item.image.isNull()) {
                    continue;
                }
                const QSize size = item.image.size() * 3;
                // A thumbnail that would pass the sheet's bottom starts the
                // next sheet, unless it is the first of its sheet.
                if (y + size.height() > sheet.height() && y > body) {
                    sheet.newSheet();
                    ++sheetNumber;
                    y = printHeading(sheet, page, sheetNumber);
                }
                sheet.image(QRect(QPoint(10, y), size), item.image);
                y += size.height() + 10;
            }
            session->finish();
        }
    });
}

}  // namespace exporting
