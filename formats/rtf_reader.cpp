#include "formats/rtf_reader.h"

#include "platform/fonts.h"
#include "platform/text.h"

#include <QColor>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace formats {
namespace {

enum class Destination { Text, Skip, FontTable, ColourTable };

struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int foreground = 0;
    int background = 0;
    int skipAfterUnicode = 1;
    Qt::Alignment alignment = Qt::AlignLeft;
    int fontEntry = -1;  // inside the font table: the entry being named
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Where a run of plain text ends: a control, a group or a line end.
bool endsPlainText(char c) {
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n' || c == '\0';
}
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isSkippedDestination(const QByteArray& word) {
    static const char* const kSkipped[] = {
        "pict",      "info",        "stylesheet", "header",     "footer",     "headerl",
        "headerr",   "headerf",     "footerl",    "footerr",    "footerf",    "footnote",
        "fldinst",   "object",      "xe",         "tc",         "private",    "themedata",
        "colorschememapping", "latentstyles", "datastore", "listtable", "listoverridetable",
        "rsidtbl",   "generator",   "filetbl",    "revtbl",     "pgdsctbl",   "nonshppict",
        "shp",       "shpinst",     "atnid",      "annotation", "bkmkstart",  "bkmkend",
        "field_inst", "template",   "userprops",  "xmlnstbl",   "mmathPr",    "wgrffmtfilter",
        "pn",        "pntext",      "listtext",   "objdata",    "fontemb",    "fontfile",
    };
    for (const char* s : kSkipped) {
        if (word == s) {
            return true;
        }
    }
    return false;
}

class RtfParser {
public:
    RtfParser(QByteArrayView data, QTextDocument& doc, const QFont& font)
        : data_(data), doc_(doc), cursor_(&doc), defaultFont_(font) {}

    RtfOutcome run();

private:
    void flush();
    void emitText(const QString& s);
    void emitChar(QChar c) { emitText(QString(c)); }
    void controlWord(const QByteArray& word, bool hasParam, int param);
    QTextCharFormat charFormat() const;
    void applyBlockFormat();
    // A character of text, or a control that stands for one, eats one of the
    // fallback characters after \uN instead of being shown.
    bool consumesFallback();
    // Skips the count bytes of binary data after \binN, never beyond the end.
    void skipBinary(int count);
    GroupState& st() { return stack_.back(); }

    QByteArrayView data_;
    qsizetype pos_ = 0;
    QTextDocument& doc_;
    QTextCursor cursor_;
    QFont defaultFont_;
    std::vector<GroupState> stack_;
    QHash<int, QString> fonts_;
    std::vector<QColor> colours_;  // entry 0 is "auto" (invalid)
    QColor pendingColour_{0, 0, 0};
    bool colourTouched_ = false;
    QString fontName_;
    int defaultFontIndex_ = 0;
    QString pending_;
    QTextCharFormat pendingFormat_;
    bool starNext_ = false;
    int skipChars_ = 0;  // fallback characters still to skip after \uN
};

QTextCharFormat RtfParser::charFormat() const {
    const GroupState& s = stack_.back();
    QTextCharFormat f;
    QString family = defaultFont_.family();
    const int index = s.font >= 0 ? s.font : defaultFontIndex_;
    if (const auto it = fonts_.constFind(index); it != fonts_.constEnd() && !it->isEmpty()) {
        family = *it;
    }
    f.setFontFamilies(QStringList{family});
    // Half-points to pixels at 96 dpi: hp × 96 / 144.
    f.setProperty(QTextFormat::FontPixelSize, std::max(1, platform::MulDiv(s.halfPoints, 2, 3)));
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strikeOut);
    if (s.foreground > 0 && std::size_t(s.foreground) < colours_.size() &&
        colours_[std::size_t(s.foreground)].isValid()) {
        f.setForeground(colours_[std::size_t(s.foreground)]);
    }
    if (s.background > 0 && std::size_t(s.background) < colours_.size() &&
        colours_[std::size_t(s.background)].isValid()) {
        f.setBackground(colours_[std::size_t(s.background)]);
    }
    return f;
}

void RtfParser::flush() {
    if (!pending_.isEmpty()) {
        cursor_.insertText(pending_, pendingFormat_);
        pending_.clear();
    }
}

void RtfParser::emitText(const QString& s) {
    GroupState& g = st();
    if (g.destination == Destination::Skip || g.destination == Destination::ColourTable) {
        return;
    }
    if (g.destination == Destination::FontTable) {
        for (QChar c : s) {
            if (c == u';') {
                if (g.fontEntry >= 0) {
                    fonts_.insert(g.fontEntry, fontName_.trimmed());
                }
                fontName_.clear();
            } else {
                fontName_ += c;
            }
        }
        return;
    }
    const QTextCharFormat f = charFormat();
    if (f != pendingFormat_) {
        flush();
        pendingFormat_ = f;
    }
    pending_ += s;
}

void RtfParser::applyBlockFormat() {
    flush();
    QTextBlockFormat b = cursor_.blockFormat();
    b.setAlignment(st().alignment);
    cursor_.setBlockFormat(b);
}

void RtfParser::controlWord(const QByteArray& word, bool hasParam, int param) {
    GroupState& g = st();
    const bool on = !hasParam || param != 0;
    if (starNext_) {
        starNext_ = false;
        g.destination = Destination::Skip;
        return;
    }
    if (word == "fonttbl") {
        g.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        g.destination = Destination::ColourTable;
        return;
    }
    if (isSkippedDestination(word)) {
        g.destination = Destination::Skip;
        return;
    }
    if (g.destination == Destination::Skip) {
        return;
    }
    if (g.destination == Destination::ColourTable) {
        if (word == "red") {
            pendingColour_.setRed(std::clamp(param, 0, 255));
            colourTouched_ = true;
        } else if (word == "green") {
            pendingColour_.setGreen(std::clamp(param, 0, 255));
            colourTouched_ = true;
        } else if (word == "blue") {
            pendingColour_.setBlue(std::clamp(param, 0, 255));
            colourTouched_ = true;
        }
        return;
    }
    if (g.destination == Destination::FontTable) {
        if (word == "f") {
            g.fontEntry = param;
            fontName_.clear();
        }
        return;
    }
    if (word == "par" || word == "sect") {
        applyBlockFormat();
        cursor_.insertBlock();
    } else if (word == "pard") {
        g.alignment = Qt::AlignLeft;
    } else if (word == "ql") {
        g.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        g.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        g.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        g.alignment = Qt::AlignJustify;
    } else if (word == "plain") {
        g.font = defaultFontIndex_;
        g.halfPoints = 24;
        g.bold = g.italic = g.underline = g.strikeOut = false;
        g.foreground = g.background = 0;
    } else if (word == "deff") {
        defaultFontIndex_ = param;
    } else if (word == "f") {
        g.font = param;
    } else if (word == "fs") {
        g.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24;
    } else if (word == "b") {
        g.bold = on;
    } else if (word == "i") {
        g.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
               word == "uldash" || word == "ulth" || word == "ulwave") {
        g.underline = on;
    } else if (word == "ulnone") {
        g.underline = false;
    } else if (word == "strike" || word == "striked") {
        g.strikeOut = on;
    } else if (word == "cf") {
        g.foreground = param;
    } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
        g.background = param;
    } else if (word == "uc") {
        g.skipAfterUnicode = std::clamp(param, 0, 16);
    } else if (word == "u") {
        emitChar(QChar(char16_t(param < 0 ? param + 65536 : param)));
        skipChars_ = g.skipAfterUnicode;
    } else if (word == "tab") {
        emitChar(u'\t');
    } else if (word == "line") {
        emitChar(QChar(QChar::LineSeparator));
    } else if (word == "emdash") {
        emitChar(QChar(0x2014));
    } else if (word == "endash") {
        emitChar(QChar(0x2013));
    } else if (word == "bullet") {
        emitChar(QChar(0x2022));
    } else if (word == "lquote") {
        emitChar(QChar(0x2018));
    } else if (word == "rquote") {
        emitChar(QChar(0x2019));
    } else if (word == "ldblquote") {
        emitChar(QChar(0x201C));
    } else if (word == "rdblquote") {
        emitChar(QChar(0x201D));
    }
}

bool RtfParser::consumesFallback() {
    if (skipChars_ > 0) {
        --skipChars_;
        return true;
    }
    return false;
}

void RtfParser::skipBinary(int count) {
    const qint64 n = std::max(0, count);
    pos_ = qsizetype(std::min<qint64>(qint64(pos_) + n, qint64(data_.size())));
}

RtfOutcome RtfParser::run() {
    RtfOutcome out;
    doc_.clear();
    doc_.setDefaultFont(defaultFont_);
    cursor_ = QTextCursor(&doc_);
    if (!LooksLikeRtf(data_)) {
        out.error = QStringLiteral("not a rich text file");
        return out;
    }
    stack_.push_back(GroupState{});
    const qsizetype n = data_.size();
    while (pos_ < n) {
        const char c = data_[pos_];
        if (c == '{') {
            ++pos_;
            skipChars_ = 0;
            if (int(stack_.size()) >= kMaxRtfDepth) {
                flush();
                out.error = QStringLiteral("groups nest deeper than %1").arg(kMaxRtfDepth);
                return out;
            }
            stack_.push_back(stack_.back());
            stack_.back().fontEntry = -1;
            continue;
        }
        if (c == '}') {
            ++pos_;
            skipChars_ = 0;
            if (st().destination == Destination::FontTable && !fontName_.trimmed().isEmpty() &&
                st().fontEntry >= 0) {
                fonts_.insert(st().fontEntry, fontName_.trimmed());
            }
            if (stack_.size() == 2 && st().destination == Destination::Text) {
                // The outer group closes: its last paragraph keeps its format.
                applyBlockFormat();
            }
            if (stack_.size() > 1) {
                stack_.pop_back();
            }
            if (stack_.size() == 1 && pos_ > 1) {
                // The outer group closed: the document ends.
                if (stack_.back().destination == Destination::Text) {
                    break;
                }
            }
            continue;
        }
        if (c == '\\') {
            ++pos_;
            if (pos_ >= n) {
                break;
            }
            const char d = data_[pos_];
            if (isLetter(d)) {
                const qsizetype from = pos_;
                while (pos_ < n && isLetter(data_[pos_]) && pos_ - from < 32) {
                    ++pos_;
                }
                const QByteArray word = data_.sliced(from, pos_ - from).toByteArray();
                bool hasParam = false;
                bool negative = false;
                qint64 value = 0;
                if (pos_ < n && data_[pos_] == '-' && pos_ + 1 < n && isDigit(data_[pos_ + 1])) {
                    negative = true;
                    ++pos_;
                }
                int digits = 0;
                while (pos_ < n && isDigit(data_[pos_])) {
                    if (digits < 10) {
                        value = value * 10 + (data_[pos_] - '0');
                    }
                    ++digits;
                    ++pos_;
                    hasParam = true;
                }
                if (pos_ < n && data_[pos_] == ' ') {
                    ++pos_;
                }
                value = std::clamp<qint64>(negative ? -value : value, INT_MIN, INT_MAX);
                const bool eaten = word != "u" && st().destination == Destination::Text &&
                                   consumesFallback();
                if (word == "bin") {
                    // Binary data (a picture's, mostly) is never read as RTF:
                    // not in a skipped destination, not in a fallback's place.
                    skipBinary(int(value));
                } else if (!eaten) {
                    controlWord(word, hasParam, int(value));
                }
                continue;
            }
            ++pos_;
            switch (d) {
                case '\'': {
                    const int hi = pos_ < n ? hexValue(data_[pos_]) : -1;
                    const int lo = pos_ + 1 < n ? hexValue(data_[pos_ + 1]) : -1;
                    if (hi >= 0 && lo >= 0) {
                        pos_ += 2;
                        if (!consumesFallback()) {
                            emitChar(platform::cp1252::decodeByte(uchar(hi * 16 + lo)));
                        }
                    }
                    break;
                }
                case '*': starNext_ = true; break;
                case '\\':
                case '{':
                case '}':
                    if (!consumesFallback()) {
                        emitChar(QChar(uchar(d)));
                    }
                    break;
                case '~':
                    if (!consumesFallback()) {
                        emitChar(QChar(0x00A0));
                    }
                    break;
                case '_':
                    if (!consumesFallback()) {
                        emitChar(QChar(0x2011));
                    }
                    break;
                case '\n':
                case '\r':
                    if (st().destination == Destination::Text) {
                        applyBlockFormat();
                        cursor_.insertBlock();
                    }
                    break;
                default: break;  // \- \| \: and others: nothing to show
            }
            continue;
        }
        ++pos_;
        if (c == '\r' || c == '\n' || c == '\0') {
            continue;
        }
        if (st().destination == Destination::ColourTable) {
            if (c == ';') {
                colours_.push_back(colourTouched_ ? pendingColour_ : QColor());
                pendingColour_ = QColor(0, 0, 0);
                colourTouched_ = false;
            }
            continue;
        }
        if (consumesFallback()) {
            continue;
        }
        // The plain text up to the next control, group or line end goes out
        // in one piece, as it is all of one format.
        const qsizetype from = pos_ - 1;
        while (pos_ < n && !endsPlainText(data_[pos_])) {
            ++pos_;
        }
        emitText(platform::cp1252::decode(data_.sliced(from, pos_ - from)));
    }
    if (stack_.size() > 1) {
        applyBlockFormat();  // the outer group was never closed
    } else {
        flush();
    }
    out.ok = true;
    return out;
}

}  // namespace

bool LooksLikeRtf(QByteArrayView bytes) { return bytes.startsWith("{\\rtf"); }

RtfOutcome ReadRtf(QByteArrayView bytes, QTextDocument& document, const QFont& defaultFont) {
    RtfParser parser(bytes, document, defaultFont);
    return parser.run();
}

}  // namespace formats
