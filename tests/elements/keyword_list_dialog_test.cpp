// The keyword list dialog driven as a user would, over page 1 of a test
// project, every window answered by the scripted prompter.
#include "elements/keyword_list_dialog.h"
#include "dialog_fixture.h"
#include "media/colours.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "widgets/look.h"
#include "workspace/keyword_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using elements::TFormmot;
using elements::testing::DialogFixture;

class KeywordListDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;

private slots:
    void init() {
        f = std::make_unique<DialogFixture>();
        f->state.SharedFont = platform::MakeFont(QStringLiteral("DejaVu Sans"), 10);
        f->state.DialogColour1 = 0x000000;
        f->state.DialogColour2 = 0xFFFFFF;
        f->cell(60, 1, false);
    }
    void cleanup() { f.reset(); }

    void aNewListStoresItsOwnSizeAndTheFontInThreeFields() {
        TFormmot d(*f->ctx);
        f->open(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("Create keywords"));
        QCOMPARE(d.ComboBox1->currentText(), f->msg(460));
        QCOMPARE(d.SpinEdit1->value(), 10);
        QCOMPARE(d.ComboBox1->maxVisibleItems(), 10);
        const QString previewHeight = QString::number(d.ComboBox1->sizeHint().height());
        QCOMPARE(d.Edit5->text(), previewHeight);
        QVERIFY(!d.Edit5->isEnabled());
        d.SpinEdit1->setValue(7);
        QCOMPARE(d.ComboBox1->maxVisibleItems(), 7);
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 1);
        const core::TElementRecord& r = recs[0];
        QCOMPARE(r.Kind, 60);
        QCOMPARE(r.Column, 1);
        QCOMPARE(r.FileName, f->msg(170));
        QCOMPARE(r.Speed, 7);
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height),
                 QRect(2, 2, d.ComboBox1->width(), previewHeight.toInt()));
        QCOMPARE(r.Colour1, 0x000000);
        QCOMPARE(r.Colour2, 0xFFFFFF);
        QCOMPARE(r.Text, QStringLiteral("DejaVu Sans"));
        QCOMPARE(r.Extra, f->msg(130));
        QCOMPARE(r.Extra2, 10);
        QCOMPARE(r.Pause, 0.0);
        QCOMPARE(r.Transition, QString());
        QCOMPARE(r.Action, QString());
        QCOMPARE(r.Effect, QString());
        QCOMPARE(r.AutoDisappear, QStringLiteral("oui"));
        for (const QString& flag : {r.OnClick, r.ReverseNext, r.ToBackground}) {
            QCOMPARE(flag, QStringLiteral("non"));
        }
        QCOMPARE(f->state.CellText, f->msg(170));
        QVERIFY(f->root.fileExists("c/prog/base/MOTS.PMG"));
    }

    void arialItalic12GoesIntoTheThreeFontFieldsAndComesBack() {
        {
            TFormmot d(*f->ctx);
            f->open(d);
            f->prompter.expectFont(
                platform::MakeFont(QStringLiteral("Arial"), 12, platform::FontStyle{false, true}));
            QTest::mouseClick(d.Labfont, Qt::LeftButton);
            QCOMPARE(d.Labfont->text(), QStringLiteral("Arial"));
            QCOMPARE(d.Labtaill->text(), QStringLiteral("12"));
            QCOMPARE(d.Edit5->text(), QString::number(d.ComboBox1->sizeHint().height()));
            QVERIFY(d.OKBtnClick());
        }
        const core::TElementRecord r = f->records().at(0);
        QCOMPARE(r.Text, QStringLiteral("Arial"));
        QCOMPARE(r.Extra, f->msg(132));
        QCOMPARE(r.Extra2, 12);

        f->state.SharedFont = platform::MakeFont(QStringLiteral("DejaVu Sans"), 10);
        f->writeAct({r});
        f->cell(60, 1, true);
        TFormmot d(*f->ctx);
        f->open(d);
        QCOMPARE(d.windowTitle(), f->msg(436));
        QCOMPARE(d.Labfont->text(), QStringLiteral("Arial"));
        QCOMPARE(d.Labstyle->text(), f->msg(132));
        QCOMPARE(platform::FontPoints(f->state.SharedFont), 12);
        QVERIFY(f->state.SharedFont.italic());
        f->noFailures();
    }

    void typingTheWidthResizesThePreviewAndANonNumberShowsNoBox() {
        TFormmot d(*f->ctx);
        f->open(d);
        d.Edit4->clear();
        QTest::keyClicks(d.Edit4, "x");
        QCOMPARE(d.ComboBox1->width(), 145);
        d.Edit4->clear();
        QTest::keyClicks(d.Edit4, "300");
        QCOMPARE(d.ComboBox1->width(), 300);
        QVERIFY(f->prompter.shown().isEmpty());
        // OK still checks it.
        d.Edit4->setText(QStringLiteral("wide"));
        f->prompter.expectErrorBox();
        QVERIFY(!d.OKBtnClick());
        QVERIFY(f->records().empty());
        f->noFailures();
    }

    void viewAddKeywordsRefillsThePreview() {
        f->ctx->commandHooks.KeywordList = [](workspace::WorkspaceContext& ctx) {
            workspace::ShowKeywordListDialog(ctx);
        };
        TFormmot d(*f->ctx);
        f->open(d);
        f->prompter.expectDialog("Form23", [](QDialog& list) {
            QTest::mouseClick(static_cast<workspace::TForm23&>(list).BitBtn1, Qt::LeftButton);
            QTest::mouseClick(static_cast<workspace::TForm23&>(list).BitBtn4, Qt::LeftButton);
            return list.result();
        });
        f->prompter.expectDialog("Form24", [](QDialog& one) {
            auto& form = static_cast<workspace::TForm24&>(one);
            form.Edit1->setText(QStringLiteral("Lions"));
            form.Edit2->setText(QStringLiteral("3"));
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            return form.result();
        });
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        f->noFailures();
        QCOMPARE(d.ComboBox1->count(), 1);
        QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("Lions"));
        QVERIFY(!f->state.KeywordFile.isOpen());
    }

    void aNameThatDoesNotFitIsRefusedNotCut() {
        TFormmot d(*f->ctx);
        f->open(d);
        d.Labfont->setText(QString(151, u'A'));
        f->prompter.expectDialog("MessOk", 1);
        QVERIFY(!d.OKBtnClick());
        QVERIFY(f->records().empty());
        f->noFailures();
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    KeywordListDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "keyword_list_dialog_test.moc"
