// The transcript of a program under test: its line format, its appending,
// and the answer list.
#include "platform/transcript.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(Transcript, FieldsSurviveTheLineFormatWhateverTheyHold) {
    struct Case {
        QStringList fields;
        QString line;
    };
    for (const Case& c : {
             Case{{"box", "MessOk", "Warning", "This application is already open.", "OK"},
                  "box\tMessOk\tWarning\tThis application is already open.\tOK"},
             Case{{"box", "FYNC", "", "two\nlines\r", ""}, "box\tFYNC\t\ttwo\\nlines\\r\t"},
             Case{{"start", "/opt/draw", "a\tb", "C:\\x\\y.bmp"},
                  "start\t/opt/draw\ta\\tb\tC:\\\\x\\\\y.bmp"},
             Case{{"open", "Open…", ""}, "open\tOpen…\t"},
         }) {
        EXPECT_EQ(Transcript::formatLine(c.fields), c.line);
        EXPECT_EQ(Transcript::parseLine(c.line), c.fields) << qPrintable(c.line);
    }
}

TEST(Transcript, AppendsOneLineAnEventAfterWhatTheFileHeld) {
    QTemporaryDir dir;
    const QString path = dir.filePath("transcript.txt");
    const Transcript first{NativePath(path)};
    const Transcript second{NativePath(path)};  // another process's, as it were
    ASSERT_TRUE(first.append({"start", "/bin/true"}));
    ASSERT_TRUE(second.append({"box", "plain", "Orvalis", "a\nb", "OK"}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "start\t/bin/true");
    EXPECT_EQ(Transcript::parseLine(lines[1]), (QStringList{"box", "plain", "Orvalis", "a\nb", "OK"}));
    EXPECT_EQ(lines[2], "");

    EXPECT_FALSE(Transcript(NativePath(dir.filePath("no/such/folder/t.txt"))).append({"x"}));
}

TEST(Transcript, AnswersAreTakenInOrderUntilTheyRunOut) {
    struct Case {
        const char* text;
        QStringList answers;
    };
    for (const Case& c : {Case{"", {}}, Case{"Yes\n", {"Yes"}}, Case{"Yes\r\nC:\\a b.OVJ", {"Yes", "C:\\a b.OVJ"}},
                          Case{"\n\nNo\n", {"", "", "No"}}}) {
        AnswerList list = AnswerList::fromText(QString::fromUtf8(c.text));
        QStringList taken;
        while (auto a = list.next()) {
            taken << *a;
        }
        EXPECT_EQ(taken, c.answers) << c.text;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.next(), std::nullopt);
    }
}
