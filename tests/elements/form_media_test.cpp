// The video and sound dialogs over the fake media player: what they store,
// their checks and their media preview.
#include "elements/form_son.h"
#include "elements/form_vid.h"
#include "elements/media_preview.h"
#include "dialog_fixture.h"
#include "platform/testing/fake_media_player.h"
#include "widgets/look.h"
#include "widgets/media_control_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using elements::TFormSon;
using elements::TFormvid;
using elements::testing::DialogFixture;
using platform::VPath;

namespace {

core::TElementRecord storedSound(const QString& file, int start, int end) {
    core::TElementRecord r = elements::NewElementRecord();
    r.Kind = 1;
    r.Column = 1;
    r.FileName = file;
    r.Action = QStringLiteral("No action");
    r.Text = QStringLiteral("Play the sound and go on");
    r.Colour1 = start;
    r.Colour2 = end;
    return r;
}

}  // namespace

class FormMediaTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;
    platform::testing::FakeMediaPlayerFactory players;

    // A new video of column 1 with CLIP.AVI chosen.
    void chooseClip(TFormvid& d) {
        f->cell(2, 1, false);
        f->open(d);
        f->prompter.expectOpenFile(VPath("D:\\VIDS\\CLIP.AVI"));
        d.BitBtn1->click();
    }
    platform::testing::FakeMediaPlayer* player() { return players.made.back().data(); }

private slots:
    void init() {
        f = std::make_unique<DialogFixture>();
        players.media.clear();
        players.made.clear();
        players.defaultMedium = {.lengthMs = 12000, .videoSize = QSize(320, 240)};
        f->services.mediaPlayers = &players;
        f->root.writeFile("drive-d/VIDS/CLIP.AVI", "avi");
        f->root.writeFile("drive-d/SND/A.WAV", "wav");
    }
    void cleanup() { f.reset(); }

    // Video -------------------------------------------------------------

    void aChosenVideoIsCentredAtItsSizeAndPlaysItsWholeLength() {
        TFormvid d(*f->ctx);
        chooseClip(d);
        QCOMPARE(d.Edit1->text(), QString("\\VIDS\\CLIP.AVI"));
        QCOMPARE(d.preview().SpinEdit2->value(), 12000);
        QVERIFY(d.preview().SpinEdit2->isVisibleTo(&d));
        QVERIFY(d.preview().MediaPlayer1->isVisibleTo(&d));
        // One probe and one open per choice.
        QCOMPARE(player()->log.filter("probe").size(), 1);
        QCOMPARE(player()->log.filter("open").size(), 1);
        QCOMPARE(player()->displayRect(), QRect(2, 2, 117, 109));
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const auto recs = f->records();
        QCOMPARE(int(recs.size()), 1);
        const core::TElementRecord& r = recs[0];
        QCOMPARE(r.Kind, 2);
        QCOMPARE(r.FileName, QString("\\VIDS\\CLIP.AVI"));
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height), QRect(160, 120, 320, 240));
        QCOMPARE(r.Colour1, 0);
        QCOMPARE(r.Colour2, 12000);
        QCOMPARE(f->state.CellText, QString("CLIP.AVI"));
        QCOMPARE(r.Effect, f->msg(390));
        QCOMPARE(r.Text, f->msg(395));
        QCOMPARE(r.OnClick, QString("non"));
        QCOMPARE(r.ReverseNext, QString("non"));
        for (const QString& flag : {r.AutoDisappear, r.ToBackground, r.Transition, r.Extra})
            QCOMPARE(flag, QString());
        QCOMPARE(r.Extra2, 0);
    }

    void startAfterEndIsStoredSwapped() {
        TFormvid d(*f->ctx);
        chooseClip(d);
        d.preview().SpinEdit1->setValue(9000);
        d.preview().SpinEdit2->setValue(2000);
        d.preview().SpinEdit2->setValue(99999);  // beyond the length: the length
        QCOMPARE(d.preview().SpinEdit2->value(), 12000);
        d.preview().SpinEdit2->setValue(2000);
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->records().at(0).Colour1, 2000);
        QCOMPARE(f->records().at(0).Colour2, 9000);
    }

    void thePlayModeDecidesTheActionTiming_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("storedOnClick");
        QTest::addColumn<QString>("onClick");
        QTest::newRow("395 waits for the end") << 395 << "oui" << "non";
        QTest::newRow("396 after a click") << 396 << "non" << "oui";
        QTest::newRow("397 after a click") << 397 << "non" << "oui";
    }
    void thePlayModeDecidesTheActionTiming() {
        QFETCH(int, mode);
        QFETCH(QString, storedOnClick);
        QFETCH(QString, onClick);
        core::TElementRecord r = elements::NewElementRecord();
        r.Kind = 2;
        r.Column = 1;
        r.FileName = "\\VIDS\\CLIP.AVI";
        r.Text = f->msg(mode);
        r.Effect = f->msg(391);
        r.Action = f->msg(282);
        r.OnClick = storedOnClick;
        r.Left = 1;
        r.Top = 2;
        r.Width = 320;
        r.Height = 240;
        r.Colour1 = 1000;
        r.Colour2 = 5000;
        f->writeAct({r});
        f->cell(2, 1, true);
        TFormvid d(*f->ctx);
        f->open(d);
        QCOMPARE(d.windowTitle(), f->msg(432));
        QCOMPARE(d.preview().startMs(), 1000);
        QCOMPARE(d.ComboBox3->currentText(), f->msg(391));
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->records().at(0).OnClick, onClick);
        QCOMPARE(f->records().at(0).Colour2, 5000);
        // Another mode chosen follows the same rule.
        f->cell(2, 2, false);
        TFormvid other(*f->ctx);
        f->open(other);
        other.ComboBox4->setCurrentText(f->msg(mode));
        other.ComboBox4Change();
        QCOMPARE(other.OnClickRadio->isChecked(), onClick == "oui");
        QCOMPARE(other.DirectRadio->isEnabled(), mode == 395);
    }

    void theChecksOfTheVideo_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("message");
        QTest::newRow("OK without a file") << "OKBtn" << false << 89;
        QTest::newRow("positioning without a file") << "Button1" << false << 88;
        QTest::newRow("preview without a file") << "BVisualis" << false << 88;
        QTest::newRow("OK on a zero length") << "OKBtn" << true << 440;
    }
    void theChecksOfTheVideo() {
        QFETCH(QString, button);
        QFETCH(bool, withFile);
        QFETCH(int, message);
        players.defaultMedium.lengthMs = 0;
        int editorCalls = 0;
        f->ctx->commandHooks.PositionEditor = [&](workspace::WorkspaceContext&) { ++editorCalls; };
        TFormvid d(*f->ctx);
        if (withFile) {
            chooseClip(d);
            QCOMPARE(d.preview().endMs(), 0);
        } else {
            f->cell(2, 1, false);
            f->open(d);
        }
        f->prompter.expectDialog("MessOk", 1);
        if (button == "OKBtn") {
            QVERIFY(!d.OKBtnClick());
        } else {
            d.positioning(button == "BVisualis");
        }
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(message)});
        QVERIFY(f->records().empty());
        QCOMPARE(editorCalls, 0);
        QVERIFY(d.isVisible());
    }

    void positioningClosesThePreviewAndOpensItOnceAfter() {
        TFormvid d(*f->ctx);
        chooseClip(d);
        bool openWhilePositioning = true;
        f->ctx->commandHooks.PositionEditor = [&](workspace::WorkspaceContext& c) {
            openWhilePositioning = player()->isOpen();
            QCOMPARE(c.state.JouRecord.FileName, QString("\\VIDS\\CLIP.AVI"));
        };
        d.Button1->click();
        f->noFailures();
        QVERIFY(!openWhilePositioning);
        QVERIFY(player()->isOpen());
        QCOMPARE(player()->log.filter("open").size(), 2);  // the choice, then once after
    }

    void viewStartsTheViewerWithTheMediaPathAsOneArgument() {
        f->root.writeFile("c/prog/stubview", "#!/bin/sh\n");
        f->state.GeneralSettings.setLine(3, "C:\\prog\\stubview");
        f->root.writeFile("drive-d/VIDS/MY CLIP.AVI", "avi");
        TFormvid d(*f->ctx);
        f->cell(2, 1, false);
        f->open(d);
        f->prompter.expectOpenFile(VPath("D:\\VIDS\\MY CLIP.AVI"));
        d.BitBtn1->click();
        d.BitBtn4->click();
        f->noFailures();
        QCOMPARE(int(f->processes.starts.size()), 1);
        QCOMPARE(f->processes.starts[0].program, QString("C:\\prog\\stubview"));
        QCOMPARE(f->processes.starts[0].args,
                 QStringList{f->root.native("drive-d/VIDS/MY CLIP.AVI")});
    }

    void aBrowserThatExitsWithoutWritingEndsTheWait() {
        f->root.writeFile("c/prog/stubbrowser", "#!/bin/sh\n");
        f->processes.fileAppears = false;
        f->cell(2, 1, false);
        TFormvid d(*f->ctx);
        f->open(d);
        d.BitBtn6->click();
        f->noFailures();
        QCOMPARE(int(f->processes.starts.size()), 1);
        QCOMPARE(f->processes.starts[0].args, (QStringList{"C:\\prog", "C:\\prog"}));
        QCOMPARE(int(f->processes.waits.size()), 1);
        QCOMPARE(f->processes.waits[0].pid, qint64(4242));
        QCOMPARE(d.Edit1->text(), QString());
        QVERIFY(d.isVisible());
    }

    void theLibraryChoiceFillsTheSizeWithoutTouchingTheMode() {
        f->root.writeFile("c/prog/stubbrowser", "#!/bin/sh\n");
        f->processes.onStart = [&](const platform::testing::FakeProcesses::Start&) {
            f->root.writeFile("c/prog/repbiblio.txt", "D:\\VIDS\\CLIP.AVI\r\n");
        };
        f->cell(2, 1, false);
        TFormvid d(*f->ctx);
        f->open(d);
        d.BitBtn6->click();
        f->noFailures();
        QCOMPARE(d.Edit1->text(), QString("\\VIDS\\CLIP.AVI"));
        QCOMPARE(d.Edit2->text(), QString("160"));
        QCOMPARE(d.preview().endMs(), 12000);
        QVERIFY(!f->root.fileExists("c/prog/repbiblio.txt"));
    }

    void activationNeverOpensTheFileDialog() {
        f->cell(2, 1, false);
        TFormvid d(*f->ctx);
        f->open(d);
        QCoreApplication::processEvents();
        f->noFailures();  // no open dialog was asked for
        f->prompter.expectOpenFile(std::nullopt);
        d.RadioButton1->click();
        f->noFailures();
    }

    void disappearTakesTheRowsEarlierVideo() {
        core::TElementRecord earlier = elements::NewElementRecord();
        earlier.Kind = 2;
        earlier.Column = 1;
        earlier.FileName = "\\VIDS\\CLIP.AVI";
        earlier.Left = 8;
        earlier.Top = 9;
        earlier.Width = 320;
        earlier.Height = 240;
        earlier.Colour2 = 12000;
        f->writeAct({earlier});
        f->cell(2, 2, false);
        TFormvid d(*f->ctx);
        f->open(d);
        d.RadioButton4->click();
        QCOMPARE(d.mode(), TFormvid::Mode::Disappear);
        QCOMPARE(d.Edit4->text(), QString("320"));
        QVERIFY(!d.Edit2->isEnabled());
        QVERIFY(d.Button1->isHidden() && d.BVisualis->isHidden());
        QVERIFY(!d.preview().SpinEdit1->isVisibleTo(&d));
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        const core::TElementRecord r = f->records().at(1);
        QCOMPARE(r.FileName, f->msg(122));
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height), QRect(8, 9, 320, 240));
        QCOMPARE(r.Colour1, 0);
        QCOMPARE(r.Colour2, 0);
    }

    void disappearWithoutAnEarlierVideoIsRefusedWith447_data() {
        QTest::addColumn<bool>("withFile");
        QTest::newRow("a file chosen: back to the video") << true;
        QTest::newRow("no file: the mode stays") << false;
    }
    void disappearWithoutAnEarlierVideoIsRefusedWith447() {
        QFETCH(bool, withFile);
        TFormvid d(*f->ctx);
        if (withFile) {
            chooseClip(d);
        } else {
            f->cell(2, 1, false);
            f->open(d);
        }
        f->prompter.expectDialog("MessOk", 1);
        d.RadioButton4->click();
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(447)});
        QCOMPARE(d.mode(), withFile ? TFormvid::Mode::File : TFormvid::Mode::Disappear);
    }

    void helpOpensTheDialogsPage_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("page");
        QTest::newRow("video") << 2 << "C:\\prog\\aide\\aide_us\\aideovp_us\\video.htm";
        QTest::newRow("sound") << 1 << "C:\\prog\\aide\\aide_us\\aideovp_us\\sound.htm";
    }
    void helpOpensTheDialogsPage() {
        QFETCH(int, row);
        QFETCH(QString, page);
        f->cell(row, 1, false);
        std::unique_ptr<QDialog> d;
        if (row == 2)
            d = std::make_unique<TFormvid>(*f->ctx);
        else
            d = std::make_unique<TFormSon>(*f->ctx);
        f->open(*d);
        QTest::keyClick(d.get(), Qt::Key_F1);
        QCOMPARE(f->ctx->helpOpened, QStringList{page});
        // The help button of the form carries its name.
        QVERIFY(d->findChild<QPushButton*>(row == 2 ? "BitBtn7" : "BitBtn4"));
        f->noFailures();
    }

    // Sound -------------------------------------------------------------

    void stopModeStoresMessage124WithZeros() {
        f->cell(1, 1, false);
        TFormSon d(*f->ctx);
        f->open(d);
        d.RadioButton4->click();
        QCOMPARE(d.mode(), TFormSon::Mode::Stop);
        QVERIFY2(d.OKBtnClick(), qPrintable(f->prompter.shown().join("; ")));
        f->noFailures();
        const auto r = f->records().at(0);
        QCOMPARE(r.FileName, f->msg(124));
        QCOMPARE(f->state.CellText, f->msg(124));
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height), QRect());
        QCOMPARE(r.Colour1, 0);
        QCOMPARE(r.Colour2, 0);
        QCOMPARE(r.OnClick, QString("non"));
        QCOMPARE(r.Text, f->msg(380));
    }

    void aRepeatedBackgroundMusicRoundTrips() {
        players.media["D:\\SND\\A.WAV"] = {.lengthMs = 5000};
        f->cell(1, 1, false);
        TFormSon d(*f->ctx);
        f->open(d);
        f->prompter.expectOpenFile(VPath("D:\\SND\\A.WAV"));
        d.BitBtn1->click();
        QCOMPARE(player()->display(), nullptr);  // a sound has no picture
        d.CheckBox4->setChecked(true);
        d.CheckBox5->setChecked(true);
        d.CheckBox2->setChecked(true);
        d.ComboBox4->setCurrentText(f->msg(381));
        d.preview().SpinEdit1->setValue(500);
        QVERIFY(d.OKBtnClick());
        const core::TElementRecord r = f->records().at(0);
        QCOMPARE(r.FileName, QString("\\SND\\A.WAV"));
        QCOMPARE(f->state.CellText, QString("A.WAV"));
        QCOMPARE(r.Speed, 1);
        QCOMPARE(r.Extra2, 1);
        QCOMPARE(r.Pause, 1.0);
        QCOMPARE(r.Text, f->msg(381));
        QCOMPARE(r.Colour1, 500);
        QCOMPARE(r.Colour2, 5000);
        QCOMPARE(r.OnClick, QString("non"));

        f->cell(1, 1, true);
        TFormSon again(*f->ctx);
        f->open(again);
        QCOMPARE(again.windowTitle(), f->msg(431));
        QVERIFY(again.CheckBox4->isChecked() && again.CheckBox5->isChecked());
        QVERIFY(again.CheckBox2->isChecked());
        QCOMPARE(again.ComboBox4->currentText(), f->msg(381));
        QCOMPARE(again.preview().startMs(), 500);
        QCOMPARE(again.preview().endMs(), 5000);
        QVERIFY(again.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->records().at(0), r);
    }

    void aFileOnNoDriveOrOfZeroLengthKeepsTheStoredStartAndEnd_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("found");
        QTest::newRow("on no drive") << "\\SND\\GONE.WAV" << false;
        QTest::newRow("length 0") << "\\SND\\A.WAV" << true;
    }
    void aFileOnNoDriveOrOfZeroLengthKeepsTheStoredStartAndEnd() {
        QFETCH(QString, file);
        QFETCH(bool, found);
        players.defaultMedium.lengthMs = 0;
        f->writeAct({storedSound(file, 1500, 70000)});
        f->cell(1, 1, true);
        TFormSon d(*f->ctx);
        if (!found)
            f->prompter.expectDialog("MessOk", 1);  // not found on any drive
        f->open(d);
        QCOMPARE(d.Edit1->text(), file);
        QVERIFY(d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->records().at(0).Colour1, 1500);
        QCOMPARE(f->records().at(0).Colour2, 70000);
    }

    void aSoundOfZeroLengthIsRefusedWith440() {
        players.defaultMedium.lengthMs = 0;
        f->cell(1, 1, false);
        TFormSon d(*f->ctx);
        f->open(d);
        f->prompter.expectOpenFile(VPath("D:\\SND\\A.WAV"));
        d.BitBtn1->click();
        d.preview().SpinEdit2->setValue(700);  // held at the length, 0
        QCOMPARE(d.preview().endMs(), 0);
        f->prompter.expectDialog("MessOk", 1);
        QVERIFY(!d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(440)});
        QVERIFY(f->records().empty());
    }

    void noSoundChosenIsRefusedWith87() {
        f->cell(1, 1, false);
        TFormSon d(*f->ctx);
        f->open(d);
        f->prompter.expectDialog("MessOk", 1);
        QVERIFY(!d.OKBtnClick());
        f->noFailures();
        QCOMPARE(f->boxes(), QStringList{f->msg(87)});
    }

    void thePositionIsHeldBelowTheLengthWhileStopped() {
        TFormvid d(*f->ctx);
        chooseClip(d);
        d.preview().SpinEdit3->setValue(12000);
        QCOMPARE(d.preview().SpinEdit3->value(), 11999);
        QCOMPARE(player()->position(), 11999);
        player()->seek(4000);
        d.preview().BitBtn3->click();
        QCOMPARE(d.preview().endMs(), 4000);
        d.preview().PrevClick();
        QCOMPARE(d.preview().SpinEdit3->value(), 0);
        QCOMPARE(player()->position(), 0);
        f->noFailures();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    FormMediaTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_media_test.moc"
