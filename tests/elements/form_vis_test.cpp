#include "elements/form_vis.h"
#include "dialog_fixture.h"
#include "widgets/look.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QtTest>
#include <map>

using elements::TFormVis;
using elements::testing::DialogFixture;
using platform::VPath;

namespace {

core::TElementRecord storedPicture(int row, int col, const QString& file) {
    core::TElementRecord r = elements::NewElementRecord();
    r.Kind = row;
    r.Column = col;
    r.FileName = file;
    r.Transition = QStringLiteral("No transition");
    r.Effect = QStringLiteral("No filter");
    r.Action = QStringLiteral("No action");
    r.Speed = 50;
    r.Pause = 2.5;
    r.Left = 10;
    r.Top = 20;
    r.Width = 100;
    r.Height = 100;
    r.OnClick = QStringLiteral("oui");
    r.ReverseNext = QStringLiteral("oui");
    r.Text = QStringLiteral("kept by the dialog");
    return r;
}

}  // namespace

class FormVisTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;

    // A new element of row 5 with the open dialog refused.
    void openNewWithoutFile(TFormVis& d) {
        f->prompter.expectOpenFile(std::nullopt);
        f->open(d);
    }

private slots:
    void init() { f = std::make_unique<DialogFixture>(); }
    void cleanup() { f.reset(); }

    void aNewPictureOnAnEmptyRowTakesItsNaturalSizeCentred() {
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        QString chosen;
        f->prompter.expectDialog("FormVis", [&](QDialog&) {
            QCoreApplication::processEvents();  // the open dialog, once shown
            chosen = d.Edit1->text();
            d.OKBtn->click();
            return d.result();
        });
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        QCOMPARE(f->prompter.runModal(d), 6);
        QCOMPARE(chosen, QString("\\A.BMP"));
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 1);
        const core::TElementRecord& r = recs[0];
        QCOMPARE(r.Kind, 5);
        QCOMPARE(r.Column, 1);
        QCOMPARE(r.FileName, QString("\\A.BMP"));
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height), QRect(160, 140, 320, 200));
        QCOMPARE(r.OnClick, QString("oui"));
        QCOMPARE(r.ReverseNext, QString("non"));
        QCOMPARE(r.Transition, f->msg(220));
        QCOMPARE(r.Effect, f->msg(200));
        QCOMPARE(r.Speed, 100);
        QCOMPARE(f->state.CellText, QString("A.BMP"));
        QCOMPARE(f->state.Rows.RowWidth[5], 320);
        QVERIFY(f->root.fileExists("c/prog/base/def.cop"));
    }

    void modifyKeepsEveryFieldItDoesNotSet() {
        f->picture("drive-d/PICS/B.BMP", 100, 100);
        const core::TElementRecord stored = storedPicture(5, 2, "\\PICS\\B.BMP");
        f->writeAct({stored});
        f->cell(5, 2, true);
        TFormVis d(*f->ctx);
        f->open(d);
        QCOMPARE(d.windowTitle(), f->msg(430));
        QCOMPARE(d.Edit1->text(), QString("\\PICS\\B.BMP"));
        // The desktop writes decimals with a comma.
        QCOMPARE(d.PauseEdit->text(), QString("2,5"));
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        QCOMPARE(d.result(), 6);
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 1);
        QCOMPARE(recs[0], stored);
        QCOMPARE(f->state.CellText, QString("B.BMP"));
    }

    void aPictureOfAnotherSizeOnASizedRowAsksAndEscTakesTheNaturalSize() {
        f->picture("drive-d/A.BMP", 320, 200);
        f->picture("drive-d/S.BMP", 100, 100);
        f->writeAct({storedPicture(5, 1, "\\S.BMP")});
        f->page->setCell(1, 5, "S.BMP");
        f->cell(5, 2, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        QString asked;
        QString caption;
        f->prompter.expectDialog("TFormstretch", [&](QDialog& form) {
            asked = form.findChild<QLabel*>("Label1")->text();
            caption = form.windowTitle();
            QTest::keyClick(&form, Qt::Key_Escape);
            return form.result();
        });
        f->open(d);
        f->noFailures();
        const QString expected = f->msg(405) + " 320 " + f->msg(406) + " 200 " + f->msg(407) + " " +
                                 f->msg(408) + " 100" + f->msg(409) + " 100" + f->msg(410);
        QCOMPARE(asked, expected);
        QCOMPARE(caption, QString("Warning"));
        QCOMPARE(QRect(d.VisLeft, d.VisTop, d.VisWidth, d.VisHeight), QRect(160, 140, 320, 200));
        QCOMPARE(d.Edit2->text(), QString("160"));
        QCOMPARE(d.Edit5->text(), QString("200"));
    }

    void theBackgroundCoversTheProjectWithItsOwnCaptions() {
        f->picture("drive-d/BG.BMP", 320, 200);
        f->cell(3, 1, false);
        {
            TFormVis d(*f->ctx);
            f->prompter.expectOpenFile(VPath("D:\\BG.BMP"));
            f->open(d);
            QCOMPARE(d.windowTitle(), f->msg(462));
            QCOMPARE(d.RadioButton4->text(), f->msg(109));
            QVERIFY(!d.Edit2->isVisibleTo(&d));
            QVERIFY(!d.Edit4->isEnabled());
            QVERIFY(!d.BVisualis->isVisibleTo(&d));
            QVERIFY(d.BPreview->isVisibleTo(&d));
            QVERIFY(!d.CheckBox2->isEnabled());
            QVERIFY(d.OKBtnClick());
            f->noFailures();
        }
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 1);
        QCOMPARE(QRect(recs[0].Left, recs[0].Top, recs[0].Width, recs[0].Height),
                 QRect(0, 0, 640, 480));
        f->cell(3, 1, true);
        TFormVis again(*f->ctx);
        f->open(again);
        QCOMPARE(again.windowTitle(), f->msg(463));
        f->noFailures();
    }

    void solidAndGradientRecordsCarryTheirMarkers() {
        f->cell(6, 1, false);
        {
            TFormVis d(*f->ctx);
            openNewWithoutFile(d);
            f->prompter.expectColour(QColor(0x11, 0x22, 0x33));
            QTest::mouseClick(d.PaintBox1, Qt::LeftButton);
            QCOMPARE(d.mode(), TFormVis::Mode::Solid);
            // A row without a size takes the preview's bounds.
            QCOMPARE(QRect(d.VisLeft, d.VisTop, d.VisWidth, d.VisHeight),
                     QRect(2, 2, d.Panel->width() - 5, d.Panel->height() - 5));
            QVERIFY(d.OKBtnClick());
            QCOMPARE(f->state.CellText, f->msg(120));
        }
        f->cell(7, 1, false);
        {
            TFormVis d(*f->ctx);
            openNewWithoutFile(d);
            f->prompter.expectColour(QColor(0xAA, 0xBB, 0xCC));
            QTest::mouseClick(d.PaintBox2, Qt::LeftButton);
            QCOMPARE(d.mode(), TFormVis::Mode::Gradient);
            d.ComboBox6->setCurrentIndex(1);
            emit d.ComboBox6->activated(1);
            QVERIFY(d.OKBtnClick());
            QCOMPARE(f->state.CellText, f->msg(121));
        }
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 2);
        QCOMPARE(recs[0].FileName, f->msg(120));
        QCOMPARE(recs[0].Colour1, 0x332211);
        QCOMPARE(recs[1].FileName, f->msg(121));
        QCOMPARE(recs[1].Colour1, 0xCCBBAA);
        QCOMPARE(recs[1].Colour2, f->state.DialogColour3);
        QCOMPARE(recs[1].Text, f->msg(181));
    }

    void checkZeroKeepsTheDialogOpen() {
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        openNewWithoutFile(d);
        f->prompter.expectDialog("MessOk", 1);
        QVERIFY(!d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(0)});
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), 0);
        QVERIFY(f->records().empty());
    }

    void actionParameters_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("shown");  // Edit6 BitBtn4 Editd BitBtnd
        QTest::newRow("280 none") << 280 << "----";
        QTest::newRow("281 page") << 281 << "PB--";
        QTest::newRow("282 step") << 282 << "P---";
        QTest::newRow("283 page and step") << 283 << "PBP-";
        QTest::newRow("284 program") << 284 << "PB--";
        QTest::newRow("285 program with file") << 285 << "PBPB";
        QTest::newRow("286 document") << 286 << "P---";
        QTest::newRow("287 print screen") << 287 << "----";
        QTest::newRow("288 print file") << 288 << "PB--";
        QTest::newRow("289 video") << 289 << "----";
        QTest::newRow("290 music") << 290 << "----";
        QTest::newRow("291 quit") << 291 << "----";
    }
    void actionParameters() {
        QFETCH(int, action);
        QFETCH(QString, shown);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        openNewWithoutFile(d);
        d.ActionCombo->setCurrentIndex(action - 280);
        const QString seen = QString(d.Param1Edit->isVisibleTo(&d) ? "P" : "-") +
                             (d.Param1Browse->isVisibleTo(&d) ? "B" : "-") +
                             (d.Param2Edit->isVisibleTo(&d) ? "P" : "-") +
                             (d.Param2Browse->isVisibleTo(&d) ? "B" : "-");
        QCOMPARE(seen, shown);
    }

    void transitionParameters_data() {
        QTest::addColumn<int>("transition");
        QTest::addColumn<QString>("control");  // L lines, S stretch, - none
        QTest::addColumn<QString>("typed");    // lines typed, or "check"
        QTest::addColumn<int>("extra2");
        QTest::newRow("220 none") << 220 << "-"
                                  << "" << 0;
        QTest::newRow("225 blocks") << 225 << "-"
                                    << "" << 0;
        QTest::newRow("240 strips, default") << 240 << "L"
                                             << "" << 2;
        QTest::newRow("239 strips, 7 lines") << 239 << "L"
                                             << "7" << 7;
        QTest::newRow("241 strips, whole width") << 241 << "L"
                                                 << "320" << 320;
        QTest::newRow("221 wipe, stretched") << 221 << "S"
                                             << "check" << 1;
        QTest::newRow("233 edges, not stretched") << 233 << "S"
                                                  << "" << 0;
    }
    void transitionParameters() {
        QFETCH(int, transition);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(int, extra2);
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        d.TransitionCombo->setCurrentIndex(transition - 220);
        const QString seen = d.LinesEdit->isVisibleTo(&d)      ? "L"
                             : d.StretchCheck->isVisibleTo(&d) ? "S"
                                                               : "-";
        QCOMPARE(seen, control);
        QCOMPARE(d.LinesLabel->isVisibleTo(&d), control == "L");
        if (control == "L") {
            QCOMPARE(d.LinesEdit->text(), QString("2"));
            if (!typed.isEmpty())
                d.LinesEdit->setText(typed);
        }
        if (typed == "check")
            d.StretchCheck->setChecked(true);
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->records().at(0).Extra2, extra2);
    }

    void linesOutsideTheElementAreRefused_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << "0"
                           << "MessOk";
        QTest::newRow("past the height") << "201"
                                         << "MessOk";
        QTest::newRow("inf") << "inf"
                             << "error";
        QTest::newRow("nan") << "nan"
                             << "error";
    }
    void linesOutsideTheElementAreRefused() {
        QFETCH(QString, lines);
        QFETCH(QString, shown);
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        d.TransitionCombo->setCurrentIndex(239 - 220);
        d.LinesEdit->setText(lines);
        if (shown == "MessOk") {
            f->prompter.expectDialog("MessOk", 1);
        } else {
            f->prompter.expectErrorBox();
        }
        QVERIFY(!d.OKBtnClick());
        f->noFailures();
        QVERIFY(f->records().empty());
    }

    void aConversionErrorChangesNoFileAndASecondOkWritesOneRecord_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("pause") << "Edit7"
                               << "abc"
                               << "'abc' is not a valid floating point value.";
        QTest::newRow("left") << "Edit2"
                              << "x"
                              << "'x' is not a valid integer value.";
    }
    void aConversionErrorChangesNoFileAndASecondOkWritesOneRecord() {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, error);
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        const QByteArray before = f->root.readFile("c/prog/base/1.ACT");
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        auto* field = d.findChild<QLineEdit*>(edit);
        const QString good = field->text();
        field->setText(text);
        QString said;
        f->prompter.expectErrorBox([&](const QString& t) { said = t; });
        QVERIFY(!d.OKBtnClick());
        QCOMPARE(said, error);
        QCOMPARE(f->root.readFile("c/prog/base/1.ACT"), before);
        QVERIFY(!f->root.fileExists("c/prog/base/def.cop"));
        field->setText(edit == "Edit7" ? QString("1.5") : good);
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 1);
        if (edit == "Edit7")
            QCOMPARE(recs[0].Pause, 1.5);
    }

    void theLibraryHandsOverItsChoice() {
        f->picture("drive-d/A.BMP", 320, 200);
        f->root.writeFile("c/prog/stubbrowser", "#!/bin/sh\n");
        f->root.writeFile("drive-d/biblio/.keep", "");
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        openNewWithoutFile(d);
        f->processes.onStart = [&](const platform::testing::FakeProcesses::Start&) {
            f->root.writeFile("c/prog/repbiblio.txt", "D:\\A.BMP\r\n");
        };
        d.BBiblio->click();
        QCOMPARE(int(f->processes.starts.size()), 1);
        QCOMPARE(f->processes.starts[0].program, QString("C:\\prog\\stubbrowser"));
        QCOMPARE(f->processes.starts[0].args, QStringList{"D:\\biblio"});
        QCOMPARE(f->processes.waits.at(0).pid, qint64(4242));
        QCOMPARE(d.Edit1->text(), QString("\\A.BMP"));
        QCOMPARE(QRect(d.VisLeft, d.VisTop, d.VisWidth, d.VisHeight), QRect(160, 140, 320, 200));
        QVERIFY(!f->root.fileExists("c/prog/repbiblio.txt"));
        f->noFailures();
    }

    void aBrowserThatWritesNothingLeavesTheDialogAsItWas_data() {
        QTest::addColumn<bool>("starts");
        QTest::newRow("exits without writing") << true;
        QTest::newRow("does not start") << false;
    }
    void aBrowserThatWritesNothingLeavesTheDialogAsItWas() {
        QFETCH(bool, starts);
        f->root.writeFile("c/prog/stubbrowser", "#!/bin/sh\n");
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        openNewWithoutFile(d);
        f->processes.startSucceeds = starts;
        f->processes.fileAppears = false;
        d.BBiblio->click();
        QCOMPARE(int(f->processes.starts.size()), 1);
        QCOMPARE(int(f->processes.waits.size()), starts ? 1 : 0);
        QCOMPARE(d.Edit1->text(), QString());
        QVERIFY(d.isVisible());
        f->noFailures();
    }

    void anOldHandOverThatCannotBeDeletedIsToldAndNoBrowserStarts() {
        f->root.writeFile("c/prog/repbiblio.txt/stuck", "");
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        openNewWithoutFile(d);
        f->prompter.expectDialog("MessOk", 1);
        d.BBiblio->click();
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(506) + " C:\\prog\\repbiblio.txt"});
        QVERIFY(f->processes.starts.empty());
    }

    void drawStartsTheProgramWithTheFileAsOneArgument() {
        f->picture("drive-d/PICS/My A.BMP", 100, 100);
        f->root.writeFile("c/prog/stubdraw", "#!/bin/sh\n");
        f->state.GeneralSettings.setLine(0, "C:\\prog\\stubdraw");
        f->writeAct({storedPicture(5, 1, "\\PICS\\My A.BMP")});
        f->cell(5, 1, true);
        TFormVis d(*f->ctx);
        f->open(d);
        d.BDessin->click();
        f->noFailures();
        QCOMPARE(int(f->processes.starts.size()), 1);
        QCOMPARE(f->processes.starts[0].program, QString("C:\\prog\\stubdraw"));
        QCOMPARE(f->processes.starts[0].args, QStringList{f->root.native("drive-d/PICS/My A.BMP")});
    }

    void aFileOnNoDriveStartsTheProgramAlone() {
        f->root.writeFile("c/prog/stubdraw", "#!/bin/sh\n");
        f->state.GeneralSettings.setLine(0, "C:\\prog\\stubdraw");
        f->writeAct({storedPicture(5, 1, "\\GONE.BMP")});
        f->cell(5, 1, true);
        TFormVis d(*f->ctx);
        f->prompter.expectDialog("MessOk", 1);  // the preview's not-found message
        f->open(d);
        d.BDessin->click();
        f->noFailures();
        QCOMPARE(int(f->processes.starts.size()), 1);
        QCOMPARE(f->processes.starts[0].args, QStringList{});
    }

    void f1OpensTheHelpPageOfTheLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("page");
        QTest::newRow("english picture")
            << "ENGLISH" << 5 << "C:\\prog\\aide\\aide_us\\aideovp_us\\image.htm";
        QTest::newRow("french picture")
            << "FRENCH" << 5 << "C:\\prog\\aide\\aide_france\\aideovp\\image.htm";
        QTest::newRow("english background")
            << "ENGLISH" << 3 << "C:\\prog\\aide\\aide_us\\aideovp_us\\background.htm";
        QTest::newRow("french background")
            << "FRENCH" << 3 << "C:\\prog\\aide\\aide_france\\aideovp\\disparition.htm";
    }
    void f1OpensTheHelpPageOfTheLanguage() {
        QFETCH(QString, language);
        QFETCH(int, row);
        QFETCH(QString, page);
        f->state.Language = language;
        f->cell(row, 1, false);
        TFormVis d(*f->ctx);
        openNewWithoutFile(d);
        QTest::keyClick(&d, Qt::Key_F1);
        QCOMPARE(f->ctx->helpOpened, QStringList{page});
        f->noFailures();
    }

    void aChosenPathThatCannotBeStoredIsRefused() {
        f->picture("drive-d/" + QString(250, u'n') + ".BMP", 10, 10);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\" + QString(250, u'n') + ".BMP"));
        f->prompter.expectDialog("MessOk", 1);
        f->open(d);
        f->noFailures();
        QVERIFY(f->boxes().at(0).startsWith(f->msg(504)));
        QCOMPARE(d.Edit1->text(), QString());
    }

    void aPictureThatFailsToLoadClearsTheFileEdit() {
        f->root.writeFile("drive-d/BAD.BMP", "not a picture");
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\BAD.BMP"));
        f->prompter.expectDialog("MessOk", 1);
        f->open(d);
        f->noFailures();
        QCOMPARE(d.Edit1->text(), QString());
        QCOMPARE(d.VisWidth, 0);
    }

    void disappearNeedsAPictureBeforeTheCell() {
        f->writeAct({storedPicture(5, 1, f->msg(122))});
        f->page->setCell(1, 5, f->msg(122));
        f->cell(5, 2, false);
        TFormVis d(*f->ctx);
        openNewWithoutFile(d);
        f->prompter.expectDialog("MessOk", 1);
        d.RadioButton4->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(443)});
        QCOMPARE(d.mode(), TFormVis::Mode::Solid);
        f->page->setCell(1, 5, "S.BMP");
        d.RadioButton4->click();
        QCOMPARE(d.mode(), TFormVis::Mode::Disappear);
        QVERIFY(!d.BVisualis->isVisibleTo(&d));
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->records().back().FileName, f->msg(122));
    }

    void anElementMissingFromThePageFileIsToldOnceAndSavedAsNew() {
        f->picture("drive-d/A.BMP", 320, 200);
        f->writeAct({storedPicture(6, 1, "\\OTHER.BMP")});
        f->cell(5, 1, true);
        TFormVis d(*f->ctx);
        f->prompter.expectDialog("MessOk", 1);
        f->open(d);
        QCOMPARE(f->boxes(), QStringList{f->msg(10)});
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        d.BitBtn3->click();
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 2);
        QCOMPARE(recs[0].FileName, QString("\\OTHER.BMP"));
        QCOMPARE(recs[1].FileName, QString("\\A.BMP"));
        QCOMPARE(recs[1].Kind, 5);
    }

    void typedPositionsAreAskedAbout_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("storedLeft");
        QTest::newRow("change the positions") << 6 << 30;
        QTest::newRow("keep the former positions") << 7 << 160;
    }
    void typedPositionsAreAskedAbout() {
        QFETCH(int, answer);
        QFETCH(int, storedLeft);
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        d.Edit2->setText("30");
        QString asked;
        f->prompter.expectDialog("TFormstretch2", [&](QDialog& form) {
            asked = form.findChild<QLabel*>("Label1")->text();
            return answer;
        });
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        QCOMPARE(asked, f->msg(411) + " 30" + f->msg(412) + " 140" + f->msg(413) + " 320" +
                            f->msg(414) + " 200" + f->msg(415) + " 160" + f->msg(412) + " 140" +
                            f->msg(413) + " 320" + f->msg(414) + " 200" + f->msg(416));
        QCOMPARE(f->records().at(0).Left, storedLeft);
        QCOMPARE(f->state.Rows.RowLeft[5], storedLeft);
    }

    void aFilterChangeRedrawsThePreviewFromThePicture() {
        f->picture("drive-d/A.BMP", 320, 200);  // blue
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        auto pixel = [&] { return d.Image1->target().Picture.pixel(5, 5) & 0xFFFFFF; };
        QCOMPARE(pixel(), 0x0000FFu);
        d.ComboBox5->setCurrentIndex(16);  // negative
        emit d.ComboBox5->activated(16);
        QCOMPARE(pixel(), 0xFFFF00u);
        d.ComboBox5->setCurrentIndex(16);
        emit d.ComboBox5->activated(16);
        QCOMPARE(pixel(), 0xFFFF00u);  // from the picture, not from the last preview
        d.ComboBox5->setCurrentIndex(0);
        emit d.ComboBox5->activated(0);
        QCOMPARE(pixel(), 0x0000FFu);
        f->noFailures();
    }

    void theTransitionListDrawsItsThumbnailsWithRedTransparent() {
        QImage thumb(4, 2, QImage::Format_RGB32);
        thumb.fill(Qt::red);
        thumb.setPixel(1, 1, qRgb(0, 128, 0));
        const QImage keyed = elements::ThumbnailWithRedTransparent(thumb);
        QCOMPARE(qAlpha(keyed.pixel(0, 0)), 0);
        QCOMPARE(keyed.pixel(1, 1), qRgb(0, 128, 0));
        elements::TransitionItemDelegate delegate;
        QStyleOptionViewItem option;
        QStandardItemModel model(1, 1);
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 18);
    }

    void anUnsetProgramAsksTheGeneralPropertiesFirst() {
        f->root.writeFile("c/prog/stubscan", "#!/bin/sh\n");
        int asked = 0;
        f->ctx->commandHooks.GeneralProperties =
            [&](workspace::WorkspaceContext& c, std::optional<workspace::ExternalProgram> program) {
            ++asked;
            QCOMPARE(program, std::optional(workspace::ExternalProgram::Scan));
            c.state.GeneralSettings.setLine(1, "C:\\prog\\stubscan");
        };
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        openNewWithoutFile(d);
        d.BScan->click();
        QCOMPARE(asked, 1);
        QCOMPARE(int(f->processes.starts.size()), 1);
        QCOMPARE(f->processes.starts[0].program, QString("C:\\prog\\stubscan"));
        QCOMPARE(f->processes.starts[0].args, QStringList{});
        f->noFailures();
    }

    void aPositioningThatSavedTheNewElementMakesTheDialogEditIt() {
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        f->ctx->commandHooks.PositionEditor = [&](workspace::WorkspaceContext& c) {
            // The positioning window saves the journal into the page file.
            c.state.ActFile.close();
            c.fs.copyFile(VPath("C:\\prog\\base\\1.Jou"), f->act(), true);
            c.state.ActFile.open(c.fs, f->act());
            c.state.PosiChanged = true;
        };
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        d.BVisualis->click();
        f->noFailures();
        QCOMPARE(f->state.CellHasElement, 1);
        QCOMPARE(d.windowTitle(), f->msg(430));
        QCOMPARE(f->page->cell(1, 5), QString("A.BMP"));
        QCOMPARE(d.Edit1->text(), QString("\\A.BMP"));
        QVERIFY(d.OKBtnClick());
        QCOMPARE(int(f->records().size()), 1);
    }

    void aJournalThatCannotBeWrittenClosesTheTool() {
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        f->root.fs().deleteFile(VPath("C:\\prog\\base\\1.Jou"));
        f->root.writeFile("c/prog/base/1.Jou/blocked", "");
        d.BVisualis->click();
        f->noFailures();
        QCOMPARE(f->ctx->writeFailures, QStringList{f->msg(12)});
        QCOMPARE(d.result(), 2);
        QVERIFY(!d.isVisible());
    }

    void escAndTheCloseBoxCancel_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("close box") << false;
    }
    void escAndTheCloseBoxCancel() {
        QFETCH(bool, escape);
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        if (escape) {
            QTest::keyClick(&d, Qt::Key_Escape);
        } else {
            d.close();
        }
        f->noFailures();
        QCOMPARE(d.result(), 2);
        QVERIFY(f->records().empty());
        QCOMPARE(f->page->cell(1, 5), QString());
    }

    void aPageFileThatCannotBeWrittenClosesTheTool() {
        f->picture("drive-d/A.BMP", 320, 200);
        f->cell(5, 1, false);
        TFormVis d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.BMP"));
        f->open(d);
        f->root.writeFile("c/prog/base/def.cop/blocked", "");  // no undo copy
        QVERIFY(!d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->ctx->writeFailures, QStringList{f->msg(14)});
        QCOMPARE(d.result(), 2);
        QVERIFY(f->records().empty());
    }

    void theFixedListsHoldTheirMessages_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("filters") << 200 << 216;
        QTest::newRow("actions") << 280 << 291;
        QTest::newRow("gradients") << 180 << 182;
        QTest::newRow("animation modes") << 187 << 190;
        QTest::newRow("character sounds") << 194 << 195;
        QTest::newRow("sound modes") << 380 << 382;
        QTest::newRow("alignments") << 145 << 147;
        QTest::newRow("video bars") << 390 << 392;
        QTest::newRow("video modes") << 395 << 397;
        QTest::newRow("row names") << 300 << 360;
    }
    void theFixedListsHoldTheirMessages() {
        QFETCH(int, first);
        QFETCH(int, last);
        using D = elements::ElementDialog;
        const std::map<int, void (D::*)(QComboBox&)> fills = {
            {200, &D::FillFilterCombo},    {280, &D::FillActionCombo},
            {180, &D::FillGradientCombo},  {187, &D::FillAnimModeCombo},
            {194, &D::FillCharSoundCombo}, {380, &D::FillSoundModeCombo},
            {145, &D::FillAlignCombo},     {390, &D::FillVideoBarCombo},
            {395, &D::FillVideoModeCombo}, {300, &D::FillRowNameCombo}};
        TFormVis d(*f->ctx);
        QComboBox combo;
        combo.addItem("left over");
        (d.*fills.at(first))(combo);
        QStringList expected;
        for (int n = first; n <= last; ++n)
            expected << f->msg(n);
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        QCOMPARE(items, expected);
    }

    void cancelShowsTheStoredNameAgainAfterAnUnchangedPositioning() {
        f->picture("drive-d/PICS/B.BMP", 100, 100);
        f->writeAct({storedPicture(5, 2, "\\PICS\\B.BMP")});
        f->page->setCell(2, 5, "B.BMP");
        f->cell(5, 2, true);
        int positioned = 0;
        f->ctx->commandHooks.PositionEditor = [&](workspace::WorkspaceContext& c) {
            ++positioned;
            QCOMPARE(c.state.PosiRecordIndex, 1);
        };
        TFormVis d(*f->ctx);
        f->open(d);
        f->picture("drive-d/C.BMP", 100, 100);
        f->prompter.expectOpenFile(VPath("D:\\C.BMP"));
        d.BitBtn3->click();
        QCOMPARE(d.Edit1->text(), QString("\\C.BMP"));
        d.BVisualis->click();
        QCOMPARE(positioned, 1);
        // Unchanged: the stored element is loaded again.
        QCOMPARE(d.Edit1->text(), QString("\\PICS\\B.BMP"));
        QCOMPARE(f->page->cell(2, 5), QString("B.BMP"));
        d.CancelBtn->click();
        QCOMPARE(d.result(), 2);
        QCOMPARE(f->page->cell(2, 5), QString("B.BMP"));
        QCOMPARE(f->records().at(0).FileName, QString("\\PICS\\B.BMP"));
        f->noFailures();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    FormVisTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_vis_test.moc"
