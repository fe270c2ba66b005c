// Long text files into a document, without widgets.
#include "media/rich_text.h"
#include "platform/errors.h"
#include "platform/testing/temp_root.h"

#include <QFont>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextDocument>
#include <gtest/gtest.h>

using media::LoadRichTextDocument;
using platform::VPath;

namespace {

class RichText : public ::testing::Test {
protected:
    VPath put(const QString& name, const QByteArray& bytes) {
        root.writeFile(QStringLiteral("c/txt/") + name, bytes);
        return VPath(QStringLiteral("C:\\txt\\") + name);
    }

    platform::testing::TempRoot root;
    QTextDocument document;
    QFont base{QStringLiteral("DejaVu Sans"), 11};
};

}  // namespace

TEST_F(RichText, RtfAndPlainTextIntoTheDocument) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"a.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b Bold\\b0  text}", "Bold text"},
        // Windows-1252, whatever the extension says.
        {"b.txt", "caf\xe9 \x80", QString::fromUtf8("café €")},
        {"c.rtf", "not rtf after all", "not rtf after all"},
        {"two-lines.txt", "one\r\ntwo", "one\ntwo"},
        {"empty.txt", "", ""},
    };
    for (const Case& c : cases) {
        document.setPlainText(QStringLiteral("what was there before"));
        LoadRichTextDocument(root.fs(), put(c.name, c.bytes), document, base);
        EXPECT_EQ(document.toPlainText(), c.text) << c.name;
    }
    // RTF text that names no font takes the base font.
    LoadRichTextDocument(root.fs(), put("nofont.rtf", "{\\rtf1 plain}"), document, base);
    EXPECT_EQ(document.firstBlock().begin().fragment().charFormat().font().family(),
              base.family());
}

TEST_F(RichText, FailuresAreFileErrors) {
    // RTF that nests past the reader's bound breaks off: the document keeps
    // the text before it.
    const VPath deep = put("deep.rtf", "{\\rtf1 kept" + QByteArray(1000, '{'));
    EXPECT_THROW(LoadRichTextDocument(root.fs(), deep, document, base), platform::FileError);
    EXPECT_TRUE(document.toPlainText().startsWith(QStringLiteral("kept")));

    EXPECT_THROW(LoadRichTextDocument(root.fs(), VPath("C:\\txt\\none.rtf"), document, base),
                 platform::FileError);
}

TEST_F(RichText, SixteenMebibytesAtMost) {
    QByteArray atLimit(media::kRichTextLimitBytes, 'x');
    const VPath fits = put("fits.txt", atLimit);
    LoadRichTextDocument(root.fs(), fits, document, base);
    EXPECT_EQ(document.characterCount() - 1, media::kRichTextLimitBytes);

    atLimit.append('x');
    const VPath tooLong = put("too-long.txt", atLimit);
    document.setPlainText(QStringLiteral("kept"));
    try {
        LoadRichTextDocument(root.fs(), tooLong, document, base);
        FAIL() << "a text past 16 MiB was read";
    } catch (const platform::FileError& e) {
        EXPECT_TRUE(e.message().contains(QString::number(media::kRichTextLimitBytes)))
            << e.message().toStdString();
    }
    // Refused before anything is read into the document.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
}
