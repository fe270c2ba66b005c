#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QString>

class QTextDocument;

// Rich text files (RTF) read into a QTextDocument: groups, the font and
// colour tables, bold, italic, underline, strike-out, text and background
// colours, sizes, paragraphs and their alignment, \'hh in Windows-1252,
// \uN with its fallback skipped, tabs, line breaks and the common
// typographic symbols. Destinations that hold no text for the reader
// (\*-marked ones, pictures, document information, style sheets, headers,
// footers and the like) are skipped, and so is \bin data. Sizes become pixel
// sizes at 96 dpi.
//
// Files are taken as untrusted: group nesting is bounded, and so are
// numbers and binary runs; nothing is read outside the data.
namespace formats {

// The data begin with "{\rtf".
bool LooksLikeRtf(QByteArrayView bytes);

inline constexpr int kMaxRtfDepth = 256;

struct RtfOutcome {
    bool ok = false;
    QString error;  // why reading stopped early
};

// The document is cleared and receives the text. A file that is not RTF
// leaves it empty; one that nests deeper than kMaxRtfDepth keeps the text
// before that point; both give ok = false with the reason. defaultFont is the
// font of text that names none.
RtfOutcome ReadRtf(QByteArrayView bytes, QTextDocument& document, const QFont& defaultFont = {});

}  // namespace formats
