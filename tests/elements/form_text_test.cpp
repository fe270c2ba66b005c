#include "elements/form_text.h"
#include "dialog_fixture.h"
#include "media/text_drawing.h"
#include "platform/fonts.h"
#include "widgets/look.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using elements::TFormtext;
using elements::testing::DialogFixture;

namespace {

constexpr int kTextRow = 30;

core::TElementRecord storedText(int col, const QString& text) {
    core::TElementRecord r = elements::NewElementRecord();
    r.Kind = kTextRow;
    r.Column = col;
    r.FileName = text;
    r.Transition = QStringLiteral("No transition");
    r.Action = QStringLiteral("No action");
    r.Speed = 50;
    r.Left = 10;
    r.Top = 20;
    r.Width = 100;
    r.Height = 40;
    r.Text = QStringLiteral("Arial,Regular,12");
    r.Effect = QStringLiteral("Left,0,0,0");
    r.OnClick = QStringLiteral("oui");
    return r;
}

}  // namespace

class FormTextTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;

private slots:
    void init() {
        f = std::make_unique<DialogFixture>();
        f->state.SharedFont = platform::MakeFont("Arial", 12);
    }
    void cleanup() { f.reset(); }

    void twoLinesAreStoredAsACommaListAndReopenAsTheSameLines() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        QCOMPARE(d.Editinter->text(), QString("12"));  // a new text: spacing = font size
        d.Memo1->setPlainText("Hello world\nBye");
        // Every change measures again.
        const QSize measured(d.Edit4->text().toInt(), d.Edit5->text().toInt());
        const QFontMetrics fm(platform::MakeFont("Arial", 12));
        QCOMPARE(measured.width(), fm.horizontalAdvance("Hello world"));
        QVERIFY(measured.height() > 2 * fm.height());
        QVERIFY(!d.Edit4->isEnabled() && !d.Edit5->isEnabled());
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        auto recs = f->records();
        QCOMPARE(int(recs.size()), 1);
        QCOMPARE(recs[0].FileName, QString("\"Hello world\",Bye"));
        QCOMPARE(f->state.CellText, QString("\"Hello world\",Bye"));
        QCOMPARE(QSize(recs[0].Width, recs[0].Height), measured);
        QCOMPARE(QPoint(recs[0].Left, recs[0].Top), QPoint(2, 2));
        QCOMPARE(recs[0].Extra, QString());

        f->cell(kTextRow, 1, true);
        TFormtext again(*f->ctx);
        f->open(again);
        f->noFailures();
        QCOMPARE(again.windowTitle(), f->msg(433));
        QCOMPARE(again.memoLines(), (QStringList{"Hello world", "Bye"}));
        QCOMPARE(again.Memo1->toPlainText(), QString("Hello world\nBye"));
    }

    void oneEmptyLineIsStoredAsTwoQuotes() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        d.Memo1->setPlainText("\n");
        QVERIFY(d.OKBtnClick());
        QCOMPARE(f->records().at(0).FileName, QString("\"\""));
        f->cell(kTextRow, 1, true);
        TFormtext again(*f->ctx);
        f->open(again);
        QCOMPARE(again.memoLines(), QStringList{QString()});
        f->noFailures();
    }

    void aChosenFontGivesItsFontBlockAndSpacingZero_data() {
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QString>("block");
        QTest::newRow("bold") << false << false << "\"Times New Roman\",Bold,14";
        // Three styles at once have no text of their own: the first style text.
        QTest::newRow("bold italic underline") << true << true << "\"Times New Roman\",Regular,14";
    }
    void aChosenFontGivesItsFontBlockAndSpacingZero() {
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(QString, block);
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        platform::FontStyle style;
        style.Bold = true;
        style.Italic = italic;
        style.Underline = underline;
        f->prompter.expectFont(platform::MakeFont("Times New Roman", 14, style));
        QTest::mouseClick(d.Labfont, Qt::LeftButton);
        QCOMPARE(d.Labfont->text(), QString("Times New Roman"));
        QCOMPARE(d.Labtaill->text(), QString("14"));
        QCOMPARE(d.Editinter->text(), QString("0"));
        QCOMPARE(d.fontBlock(), block);
        d.Memo1->setPlainText("x");
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto r = f->records().at(0);
        QCOMPARE(r.Text, block);
        QCOMPARE(r.Effect, QString("Left,0,0,0"));
        QCOMPARE(f->state.SharedFont.family(), QString("Times New Roman"));
    }

    void noLineIsRefusedWithMessage88AndWritesNothing() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->prompter.expectDialog("MessOk", 1);
        f->open(d);
        QVERIFY(!d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(88)});
        QVERIFY(f->records().empty());
        QVERIFY(d.isVisible());
    }

    void aWhiteTextColourGivesTheSilverBackground() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        f->prompter.expectColour(QColor(Qt::white));
        QTest::mouseClick(d.PaintBox1, Qt::LeftButton);
        QCOMPARE(d.Memo1->palette().color(QPalette::Base), QColor(192, 192, 192));
        f->prompter.expectColour(QColor(Qt::red));
        QTest::mouseClick(d.PaintBox1, Qt::LeftButton);
        QCOMPARE(d.Memo1->palette().color(QPalette::Base), QColor(Qt::white));
        f->prompter.expectColour(QColor(Qt::blue));
        QTest::mouseClick(d.PaintBox2, Qt::LeftButton);
        d.Memo1->setPlainText("x");
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto r = f->records().at(0);
        QCOMPARE(r.Colour1, 0x0000FF);  // red, as the records keep it (BGR)
        QCOMPARE(r.Colour2, 0xFF0000);
    }

    void aTextBeyondItsFieldIsRefusedAndNothingIsWritten() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        // 49 lines "a b" and one more: 248 characters in the box, but each
        // line quoted in the comma list.
        QStringList lines(50, QStringLiteral("a b"));
        d.Memo1->setPlainText(lines.join('\n'));
        QCOMPARE(d.memoLines().size(), 50);
        QVERIFY(d.encodedText().size() > 249);
        f->prompter.expectDialog("MessOk", 1);
        QVERIFY(!d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(510)});
        QVERIFY(f->records().empty());
        QVERIFY(d.isVisible());
    }

    void blocksAndTextsWithoutAWindowsFormAreRefused_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("spacing");
        QTest::addColumn<int>("message");
        QTest::newRow("character") << QString::fromUtf8("\xe6\x97\xa5") << "Arial" << "0" << 512;
        QTest::newRow("font name") << "x" << QString::fromUtf8("\xe6\x97\xa5 Gothic") << "0" << 512;
        QTest::newRow("layout block") << "x" << "Arial" << QString(30, '1') << 511;
        QTest::newRow("font block") << "x" << QString(150, 'F') << "0" << 511;
    }
    void blocksAndTextsWithoutAWindowsFormAreRefused() {
        QFETCH(QString, memo);
        QFETCH(QString, font);
        QFETCH(QString, spacing);
        QFETCH(int, message);
        f->state.SharedFont = platform::MakeFont(font, 12);
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        d.Memo1->setPlainText(memo);
        d.Editinter->setText(spacing);
        f->prompter.expectDialog("MessOk", 1);
        QVERIFY(!d.OKBtnClick());
        f->noFailures();
        QVERIFY(f->boxes().at(0).startsWith(f->msg(message)));
        QVERIFY(f->records().empty());
    }

    void theTextBoxHoldsAtMost249CharactersALineBreakCountingTwo() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        d.Memo1->setPlainText(QString(245, 'x') + "\nyy");  // 245 + 2 + 2 = 249
        d.Memo1->moveCursor(QTextCursor::End);
        QTest::keyClick(d.Memo1, Qt::Key_Z);
        QCOMPARE(d.Memo1->toPlainText(), QString(245, 'x') + "\nyy");
        QTest::keyClick(d.Memo1, Qt::Key_Backspace);
        QTest::keyClick(d.Memo1, Qt::Key_Z);
        QCOMPARE(d.Memo1->toPlainText(), QString(245, 'x') + "\nyz");
        QCOMPARE(d.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
        f->noFailures();
    }

    void aSpacingThatIsNoNumberMeasuresAsZeroAndMeasuringGoesOn() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        d.Memo1->setPlainText("one\ntwo");
        d.Editinter->setText("abc");
        const QFontMetrics fm(platform::MakeFont("Arial", 12));
        QCOMPARE(d.Edit5->text().toInt(), 2 * fm.height());
        d.SpinEdit2->setValue(3);
        QCOMPARE(d.Edit5->text().toInt(), 2 * (fm.height() + 3));
        // The hourglass is back after each measure.
        QVERIFY(!f->cursor.changes.empty());
        QCOMPARE(f->cursor.current(), platform::CursorShape::Default);
        d.Editinter->setText("5");
        QCOMPARE(d.Edit5->text().toInt(), 2 * (fm.height() + 3) + 5);
        // OK stores what the last change measured.
        QVERIFY(d.OKBtnClick());
        QCOMPARE(f->records().at(0).Height, 2 * (fm.height() + 3) + 5);
        QCOMPARE(f->records().at(0).Effect, QString("Left,5,0,3"));
        f->noFailures();
    }

    void disappearOnARowWithoutEarlierTextIsRefusedWith442() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        d.Edit2->setText("7");
        f->prompter.expectDialog("MessOk", 1);
        QTest::mouseClick(d.RadioButton2, Qt::LeftButton);
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(442)});
        QCOMPARE(d.mode(), TFormtext::Mode::Text);
        QVERIFY(d.RadioButton1->isChecked());
        QCOMPARE(d.Edit2->text(), QString("7"));
    }

    void disappearTakesTheRowsEarlierRectangle() {
        f->writeAct({storedText(1, "Hello")});
        f->cell(kTextRow, 2, false);
        TFormtext d(*f->ctx);
        f->open(d);
        QTest::mouseClick(d.RadioButton2, Qt::LeftButton);
        QCOMPARE(d.mode(), TFormtext::Mode::Disappear);
        QCOMPARE(d.Edit4->text(), QString("100"));
        QVERIFY(!d.Edit2->isEnabled() && !d.Edit4->isEnabled());
        QVERIFY(d.Button1->isHidden() && d.BVisualis->isHidden());
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(recs.at(1).FileName, f->msg(122));
        QCOMPARE(QRect(recs[1].Left, recs[1].Top, recs[1].Width, recs[1].Height),
                 QRect(10, 20, 100, 40));
    }

    void aStoredSpeedOutsideTheListLeavesItUnselected() {
        core::TElementRecord r = storedText(1, "Hi");
        r.Speed = 55;
        r.Effect = "Right,abc";  // a cut layout block still reads
        f->writeAct({r});
        f->cell(kTextRow, 1, true);
        TFormtext d(*f->ctx);
        f->open(d);
        f->noFailures();
        QCOMPARE(d.SpeedCombo->currentIndex(), -1);
        QCOMPARE(d.ComboBox5->currentText(), f->msg(146));
        QCOMPARE(d.SpinEdit1->value(), 0);
        QCOMPARE(d.memoLines(), QStringList{"Hi"});
    }

    void aRecordNotFoundShowsMessage10AndOKAppendsANewRecord() {
        f->writeAct({storedText(5, "Other")});
        f->cell(kTextRow, 1, true);
        TFormtext d(*f->ctx);
        f->prompter.expectDialog("MessOk", 1);
        f->open(d);
        QCOMPARE(f->boxes(), QStringList{f->msg(10)});
        // The controls stay unloaded: the author gives the place.
        d.Edit2->setText("4");
        d.Edit3->setText("5");
        d.Memo1->setPlainText("New");
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 2);
        QCOMPARE(recs[1].FileName, QString("New"));
        QCOMPARE(recs[1].Column, 1);
        QCOMPARE(recs[1].ReverseNext, QString("non"));
    }

    void f1OpensTheTextPage() {
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        QTest::keyClick(&d, Qt::Key_F1);
        QCOMPARE(f->ctx->helpOpened,
                 QStringList{"C:\\prog\\aide\\aide_us\\aideovp_us\\text.htm"});
        QVERIFY(d.findChild<QPushButton*>("BitBtn4"));
        f->noFailures();
    }

    void thePositioningButtonsHandTheJournalToThePositionEditor_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("preview");
        QTest::newRow("Visual positioning") << "Button1" << false;
        QTest::newRow("Preview") << "BVisualis" << true;
    }
    void thePositioningButtonsHandTheJournalToThePositionEditor() {
        QFETCH(QString, button);
        QFETCH(bool, preview);
        f->cell(kTextRow, 1, false);
        TFormtext d(*f->ctx);
        f->open(d);
        d.Memo1->setPlainText("Hello");
        int calls = 0;
        bool previewAsked = false;
        QString journalled;
        f->ctx->commandHooks.PositionEditor = [&](workspace::WorkspaceContext& c) {
            ++calls;
            previewAsked = c.state.PosiPreview;
            journalled = c.state.JouRecord.FileName;
        };
        d.findChild<QPushButton*>(button)->click();
        f->noFailures();
        QCOMPARE(calls, 1);
        QCOMPARE(previewAsked, preview);
        QCOMPARE(journalled, QString("Hello"));
        QVERIFY(f->records().empty());  // the page file waits for OK
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    FormTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_text_test.moc"
