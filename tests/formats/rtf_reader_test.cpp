#include "formats/rtf_reader.h"
#include "platform/fonts.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using formats::ReadRtf;

namespace {

QString plain(const QTextDocument& doc) { return doc.toPlainText(); }

// The character format at a position of the plain text.
QTextCharFormat formatAt(QTextDocument& doc, int position) {
    QTextCursor c(&doc);
    c.setPosition(position + 1);
    return c.charFormat();
}

}  // namespace

TEST(Rtf, PlainTextOfSnippets) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({\rtf1\ansi Hello}world)", "Hello"},
        {R"({\rtf1 one\par two})", "one\ntwo"},
        {R"({\rtf1 a\'e9b\'80})", "a\u00e9b\u20ac"},
        {R"({\rtf1 \u233?t\u8364\'3f!})", "\u00e9t\u20ac!"},
        {R"({\rtf1\uc2 x\u8364xyz})", "x\u20acz"},
        {R"({\rtf1 \{braces\} and \\})", "{braces} and \\"},
        {R"({\rtf1 {\*\unknown hidden}shown})", "shown"},
        {R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}text})", "text"},
        {R"({\rtf1 before{\pict\wmetafile8 0a0b0c}after})", "beforeafter"},
        {R"({\rtf1 a\tab b\line c})", "a\tb\nc"},
        {R"({\rtf1 x\bin4 {}}}y})", "xy"},
        {R"({\rtf1 Before {\pict\bin4 }}}} hidden} After})", "Before  After"},
        {R"({\rtf1 \u233\bin2 ?}x})", "\u00e9x"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "u"}{\fldrslt link}}})", "link"},
        {"{\\rtf1 line\r\nbreaks \\\nhere}", "linebreaks \nhere"},
        {R"({\rtf1 \ldblquote q\rdblquote \endash\emdash})", "\u201cq\u201d\u2013\u2014"},
    };
    for (const auto& [rtf, text] : cases) {
        QTextDocument doc;
        const auto out = ReadRtf(QByteArray(rtf), doc);
        EXPECT_TRUE(out.ok) << rtf;
        EXPECT_EQ(plain(doc), QString::fromUtf8(text)) << rtf;
    }
}

TEST(Rtf, FontsColoursSizesAndStyles) {
    const QByteArray rtf =
        R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
        R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue255;})"
        R"(\f0\fs24 A{\b B}{\i I}{\ul U}{\strike S}{\f1\fs36 T}{\cf1 R}{\cb2 K}\b0 N})";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc).ok);
    ASSERT_EQ(plain(doc), "ABIUSTRKN");
    EXPECT_EQ(formatAt(doc, 0).fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(formatAt(doc, 0).property(QTextFormat::FontPixelSize).toInt(), 16);  // 12 pt
    EXPECT_FALSE(formatAt(doc, 0).font().bold());
    EXPECT_TRUE(formatAt(doc, 1).font().bold());
    EXPECT_TRUE(formatAt(doc, 2).fontItalic());
    EXPECT_TRUE(formatAt(doc, 3).fontUnderline());
    EXPECT_TRUE(formatAt(doc, 4).fontStrikeOut());
    EXPECT_EQ(formatAt(doc, 5).fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_EQ(formatAt(doc, 5).property(QTextFormat::FontPixelSize).toInt(), 24);  // 18 pt
    EXPECT_EQ(formatAt(doc, 6).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatAt(doc, 7).background().color(), QColor(0, 0, 255));
    EXPECT_FALSE(formatAt(doc, 8).font().bold());
    EXPECT_FALSE(formatAt(doc, 8).fontUnderline());
}

TEST(Rtf, ParagraphAlignment) {
    const QByteArray rtf = R"({\rtf1\qc centred\par\pard left\par\qr right\par\qj just})";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc).ok);
    ASSERT_EQ(doc.blockCount(), 4);
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    EXPECT_EQ(doc.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
}

TEST(Rtf, TextWithoutAFontTakesTheDefault) {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1 x}", doc, platform::MakeFont("Courier New", 10)).ok);
    EXPECT_EQ(formatAt(doc, 0).fontFamilies().toStringList(), QStringList{"Courier New"});
}

TEST(Rtf, BadInputStopsCleanly) {
    QTextDocument doc;
    auto out = ReadRtf("plain text, not rtf", doc);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(plain(doc).isEmpty());

    // Nesting without end: the text before the limit is kept.
    QByteArray deep = "{\\rtf1 start";
    for (int i = 0; i < 100000; ++i) {
        deep += '{';
    }
    out = ReadRtf(deep, doc);
    EXPECT_FALSE(out.ok);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(plain(doc), "start");

    // Cut anywhere, unbalanced, huge numbers and runs: no failure.
    const char* odd[] = {"{\\rtf1 \\", "{\\rtf1 \\'", "{\\rtf1 \\'4", "{\\rtf1 }}}}}x",
                         "{\\rtf1 \\fs99999999999999999 big\\u-99999999999 \\bin99999999999}",
                         "{\\rtf1{\\fonttbl{\\f0 A", "{\\rtf1{\\colortbl\\red999;}\\cf1 x\\cf-5 y}"};
    for (const char* s : odd) {
        QTextDocument d;
        ReadRtf(QByteArray(s), d);
    }
}
