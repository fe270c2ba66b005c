// The long text dialog driven as a user would, over page 1 of a test
// project with its texts on drive D:, every window answered by the scripted
// prompter.
#include "elements/long_text_dialog.h"
#include "dialog_fixture.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "widgets/look.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using elements::TFormLgT;
using elements::testing::DialogFixture;
using platform::VPath;

class LongTextDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;

    void choose(TFormLgT& d, const QString& path) {
        f->prompter.expectOpenFile(VPath(path));
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    }
    bool fontControlsShown(TFormLgT& d) {
        const QWidget* controls[] = {d.Labfont, d.Labstyle, d.Labtaill, d.PaintBox1, d.Label16};
        const bool first = !controls[0]->isHidden();
        for (const QWidget* w : controls) {
            if (!w->isHidden() != first)
                return !first;  // mixed: not one rule
        }
        return first;
    }

private slots:
    void init() {
        f = std::make_unique<DialogFixture>();
        f->state.SharedFont = platform::MakeFont(QStringLiteral("DejaVu Sans"), 10);
        f->root.writeFile("drive-d/texts/notes.TXT", "caf\xe9 au lait");
        f->root.writeFile("drive-d/texts/story.RTF", "{\\rtf1\\ansi {\\b Once} upon a time}");
        f->root.writeFile("drive-d/texts/readme", "plain");
        f->cell(61, 1, false);
    }
    void cleanup() { f.reset(); }

    void anRtfHidesTheFontControlsAndATxtShowsThem() {
        TFormLgT d(*f->ctx);
        f->open(d);
        choose(d, "D:\\texts\\story.RTF");
        QCOMPARE(d.Edit1->text(), QStringLiteral("\\texts\\story.RTF"));
        QCOMPARE(d.RichEdit1->toPlainText(), QStringLiteral("Once upon a time"));
        QVERIFY(!fontControlsShown(d));
        QVERIFY(!d.PaintBox2->isHidden());
        choose(d, "D:\\texts\\notes.TXT");
        QVERIFY(fontControlsShown(d));
        QCOMPARE(d.RichEdit1->toPlainText(), QStringLiteral("caf\u00e9 au lait"));
        QCOMPARE(d.RichEdit1->font().family(), QStringLiteral("DejaVu Sans"));
        f->noFailures();
    }

    void onlyATxtTakesAFontChangeAtOnce_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("followed");
        QTest::newRow(".TXT") << "D:\\texts\\notes.TXT" << true;
        QTest::newRow("no extension") << "D:\\texts\\readme" << false;
    }
    void onlyATxtTakesAFontChangeAtOnce() {
        QFETCH(QString, file);
        QFETCH(bool, followed);
        TFormLgT d(*f->ctx);
        f->open(d);
        choose(d, file);
        QVERIFY(fontControlsShown(d));
        const QFont arial = platform::MakeFont(QStringLiteral("Arial"), 14);
        f->prompter.expectFont(arial);
        QTest::mouseClick(d.Labfont, Qt::LeftButton);
        QCOMPARE(d.Labfont->text(), QStringLiteral("Arial"));
        QCOMPARE(d.RichEdit1->font().family() == QStringLiteral("Arial"), followed);
        f->noFailures();
    }

    void theBorderBoxAndTheRecordItWrites() {
        TFormLgT d(*f->ctx);
        f->open(d);
        QVERIFY(d.CheckBox1->isChecked());
        QCOMPARE(d.RichEdit1->frameShape(), QFrame::Box);
        choose(d, "D:\\texts\\notes.TXT");
        d.CheckBox1->click();
        QCOMPARE(d.RichEdit1->frameShape(), QFrame::NoFrame);
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const core::TElementRecord r = f->records().at(0);
        QCOMPARE(r.Kind, 61);
        QCOMPARE(r.FileName, QStringLiteral("\\texts\\notes.TXT"));
        QCOMPARE(r.Speed, 0);
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height),
                 QRect(2, 2, d.RichEdit1->width(), d.RichEdit1->height()));
        QCOMPARE(r.Text, QStringLiteral("DejaVu Sans"));
        QCOMPARE(r.Extra2, 10);
        QCOMPARE(r.AutoDisappear, QStringLiteral("oui"));
        QCOMPARE(r.Transition, QString());
        QCOMPARE(f->state.CellText, QStringLiteral("notes.TXT"));

        // Loaded again: border off, the file in the preview.
        f->cell(61, 1, true);
        TFormLgT again(*f->ctx);
        f->open(again);
        QCOMPARE(again.windowTitle(), f->msg(437));
        QVERIFY(!again.CheckBox1->isChecked());
        QCOMPARE(again.RichEdit1->frameShape(), QFrame::NoFrame);
        QCOMPARE(again.RichEdit1->toPlainText(), QStringLiteral("caf\u00e9 au lait"));
        f->noFailures();
    }

    void withoutAFileOkShowsMessage86AndWritesNothing() {
        TFormLgT d(*f->ctx);
        f->open(d);
        f->prompter.expectDialog("MessOk", 1);
        QVERIFY(!d.OKBtnClick());
        QCOMPARE(f->prompter.texts().last(), f->msg(86));
        QVERIFY(f->records().empty());
        f->noFailures();
    }

    void aMissingStoredFileShowsNoMessage() {
        core::TElementRecord r = elements::NewElementRecord();
        r.Kind = 61;
        r.Column = 1;
        r.FileName = QStringLiteral("\\texts\\gone.TXT");
        r.Extra2 = 10;
        r.Text = QStringLiteral("DejaVu Sans");
        f->writeAct({r});
        f->cell(61, 1, true);
        TFormLgT d(*f->ctx);
        f->open(d);
        QCOMPARE(d.Edit1->text(), QStringLiteral("\\texts\\gone.TXT"));
        QCOMPARE(d.RichEdit1->toPlainText(), QString());
        f->noFailures();
    }

    void aFileAbove16MiBIsRefusedWithAMessage() {
        f->root.writeFile("drive-d/texts/huge.TXT", QByteArray((16 << 20) + 1, 'a'));
        TFormLgT d(*f->ctx);
        f->open(d);
        f->prompter.expectOpenFile(VPath("D:\\texts\\huge.TXT"));
        f->prompter.expectDialog("MessOk", 1);
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        QVERIFY(f->prompter.texts().last().contains(QStringLiteral("huge.TXT")));
        QCOMPARE(d.RichEdit1->toPlainText(), QString());
        f->noFailures();
    }

    void textEditingStartsTheEditorWithThePathAsOneArgument() {
        f->root.writeFile("c/prog/stubedit", "#!/bin/sh\n");
        f->root.writeFile("drive-d/my texts/a note.TXT", "x");
        f->state.GeneralSettings.setLine(13, QStringLiteral("C:\\prog\\stubedit"));
        TFormLgT d(*f->ctx);
        f->open(d);
        choose(d, "D:\\my texts\\a note.TXT");
        QTest::mouseClick(d.BRetouch, Qt::LeftButton);
        QCOMPARE(int(f->processes.starts.size()), 1);
        QCOMPARE(f->processes.starts[0].args,
                 QStringList{f->root.native(QStringLiteral("drive-d/my texts/a note.TXT"))});

        // Without a file: message 422, then the editor alone.
        TFormLgT empty(*f->ctx);
        f->open(empty);
        f->prompter.expectDialog("MessOk", 1);
        QTest::mouseClick(empty.BRetouch, Qt::LeftButton);
        QCOMPARE(f->prompter.texts().last(), f->msg(422));
        QCOMPARE(int(f->processes.starts.size()), 2);
        QCOMPARE(f->processes.starts[1].args, QStringList());
        f->noFailures();
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    LongTextDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "long_text_dialog_test.moc"
