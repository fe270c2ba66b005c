#include "elements/form_zone.h"
#include "core/zone_label.h"
#include "dialog_fixture.h"
#include "widgets/look.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using elements::TFormZone;
using elements::testing::DialogFixture;

class FormZoneTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;

private slots:
    void init() { f = std::make_unique<DialogFixture>(); }
    void cleanup() { f.reset(); }

    void aNewZoneIsStoredWithItsLabelAndFixedFields_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::newRow("row 50") << 50 << "Hot zone 1";
        QTest::newRow("row 53") << 53 << "Hot zone 4";
        QTest::newRow("row 59") << 59 << "Hot zone 10";
    }
    void aNewZoneIsStoredWithItsLabelAndFixedFields() {
        QFETCH(int, row);
        QFETCH(QString, label);
        QCOMPARE(core::ZoneLabel(f->state.MemoLang, row), label);
        // The last colours of any dialog, although the zone shows none.
        f->state.DialogColour1 = 0x123456;
        f->state.DialogColour2 = 0x7f000000 | 0x00ff00;  // a system colour bit is dropped
        f->cell(row, 3, false);
        TFormZone d(*f->ctx);
        f->open(d);
        QVERIFY(d.OnClickRadio->isChecked());
        QCOMPARE(d.ActionCombo->currentText(), f->msg(280));
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 1);
        const core::TElementRecord& r = recs[0];
        QCOMPARE(r.Kind, row);
        QCOMPARE(r.Column, 3);
        QCOMPARE(r.FileName, label);
        QCOMPARE(f->state.CellText, label);
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height), QRect(2, 2, 100, 30));
        QCOMPARE(r.Transition, QString());
        QCOMPARE(r.Text, QString());
        QCOMPARE(r.Effect, QString());
        QCOMPARE(r.Extra, QString());
        QCOMPARE(r.Speed, 0);
        QCOMPARE(r.Extra2, 0);
        QCOMPARE(r.Pause, 0.0);
        QCOMPARE(r.ToBackground, QString("non"));
        QCOMPARE(r.AutoDisappear, QString("non"));
        QCOMPARE(r.OnClick, QString("oui"));
        QCOMPARE(r.ReverseNext, QString("non"));  // a new record's, not written with action 280
        QCOMPARE(r.Colour1, 0x123456);
        QCOMPARE(r.Colour2, 0x00ff00);
    }

    void aStoredZoneReopensWithItsFieldsAndKeepsItsLabel() {
        core::TElementRecord r = elements::NewElementRecord();
        r.Kind = 52;
        r.Column = 1;
        r.FileName = "Hot zone 3";
        r.Action = f->msg(281);
        r.ActionParam1 = "7";
        r.ReverseNext = "oui";
        r.OnClick = "non";
        r.Left = 5;
        r.Top = 6;
        r.Width = 70;
        r.Height = 80;
        r.Colour1 = f->state.DialogColour1;
        r.Colour2 = f->state.DialogColour2;
        f->writeAct({r});
        f->cell(52, 1, true);
        TFormZone d(*f->ctx);
        f->open(d);
        QCOMPARE(d.windowTitle(), f->msg(439));
        QVERIFY(d.DirectRadio->isChecked());
        QVERIFY(d.ReverseCheck->isChecked());
        QCOMPARE(d.Param1Edit->text(), QString("7"));
        QCOMPARE(d.Edit4->text(), QString("70"));
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->records().at(0), r);
    }

    void helpOpensTheZonePageOfTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::newRow("english") << "ENGLISH" << "C:\\prog\\aide\\aide_us\\aideovp_us\\hot_zone.htm";
        QTest::newRow("french") << "FRENCH" << "C:\\prog\\aide\\aide_france\\aideovp\\zoneclic.htm";
    }
    void helpOpensTheZonePageOfTheLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, page);
        f->state.Language = language;
        f->cell(50, 1, false);
        TFormZone d(*f->ctx);
        f->open(d);
        d.findChild<QPushButton*>("BitBtn4")->click();
        QCOMPARE(f->ctx->helpOpened, QStringList{page});
        f->noFailures();
    }

    void visualPositioningCallsThePositionEditor() {
        f->cell(50, 1, false);
        TFormZone d(*f->ctx);
        f->open(d);
        int calls = 0;
        QString journalled;
        f->ctx->commandHooks.PositionEditor = [&](workspace::WorkspaceContext& c) {
            ++calls;
            journalled = c.state.JouRecord.FileName;
        };
        d.Button1->click();
        f->noFailures();
        QCOMPARE(calls, 1);
        QCOMPARE(journalled, QString("Hot zone 1"));
        QVERIFY(!d.findChild<QPushButton*>("BVisualis"));  // no preview for a zone
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    FormZoneTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_zone_test.moc"
