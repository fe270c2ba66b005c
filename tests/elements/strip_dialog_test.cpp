#include "elements/strip_dialog.h"
#include "dialog_fixture.h"
#include "gif_writer.h"
#include "platform/testing/fake_media_player.h"
#include "widgets/look.h"
#include "widgets/media_control_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using elements::TFormanim;
using elements::Tformperso;
using elements::testing::DialogFixture;
using platform::VPath;

namespace {

constexpr int kCharacterRow = 24;
constexpr int kAnimationRow = 26;

core::TElementRecord stored(int row, int col, const QString& file) {
    core::TElementRecord r = elements::NewElementRecord();
    r.Kind = row;
    r.Column = col;
    r.FileName = file;
    r.Transition = QStringLiteral("No transition");
    r.Effect = QStringLiteral("No filter");
    r.Action = QStringLiteral("No action");
    r.Speed = 50;
    r.Left = 10;
    r.Top = 20;
    r.Width = 100;
    r.Height = 100;
    r.Colour1 = 4;
    r.Colour2 = 3;
    r.OnClick = QStringLiteral("oui");
    return r;
}

// An animated GIF of n frames of w x h, each of its own colour.
QByteArray animatedGif(int n, int w, int h) {
    giftest::GifWriter gif;
    gif.header().screen(w, h, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)});
    gif.loop(0);
    for (int i = 0; i < n; ++i) {
        giftest::Image img;
        img.width = w;
        img.height = h;
        img.pixels.assign(std::size_t(w) * std::size_t(h), std::uint8_t(i % 4));
        gif.control(1, 10).image(img);
    }
    gif.trailer();
    return gif.bytes();
}

}  // namespace

class StripDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;
    platform::testing::FakeMediaPlayerFactory players;

private slots:
    void init() {
        f = std::make_unique<DialogFixture>();
        players.media.clear();
        f->services.mediaPlayers = &players;
    }
    void cleanup() { f.reset(); }

    // Character ---------------------------------------------------------

    void aCharacterOfFourImagesStoresOneFrameWide() {
        f->picture("drive-d/S.BMP", 400, 100);
        f->cell(kCharacterRow, 1, false);
        Tformperso d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\S.BMP"));
        f->open(d);
        QCOMPARE(d.Edit1->text(), QString("\\S.BMP"));
        QCOMPARE(d.SpinEdit1->value(), 1);
        QCOMPARE(d.Edit4->text(), QString("400"));
        d.SpinEdit1->setValue(4);
        QCOMPARE(d.Edit4->text(), QString("100"));
        QCOMPARE(d.Edit2->text(), QString("120"));  // centred on the whole strip
        QCOMPARE(d.Edit3->text(), QString("190"));
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        const auto recs = f->records();
        QCOMPARE(recs.size(), std::size_t(1));
        const auto& r = recs[0];
        QCOMPARE(r.FileName, QString("\\S.BMP"));
        QCOMPARE(r.Colour1, 4);
        QCOMPARE(r.Width, 100);
        QCOMPARE(r.Height, 100);
        QCOMPARE(r.Transition, f->msg(220));
        QCOMPARE(r.Pause, 0.0);
        QCOMPARE(r.Extra, f->msg(195));
        QCOMPARE(r.Colour2, 1);
        QCOMPARE(r.Text, QString());
        f->noFailures();
    }

    void framesThatDoNotFillTheStripAreRefused() {
        f->picture("drive-d/S.BMP", 400, 100);
        f->cell(kCharacterRow, 1, false);
        Tformperso d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\S.BMP"));
        f->open(d);
        d.SpinEdit1->setValue(3);
        QCOMPARE(d.Edit4->text(), QString("133"));
        f->prompter.expectDialog("MessOk", 1);
        d.OKBtn->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(85)});
        QVERIFY(d.isVisible());
        QVERIFY(f->records().empty());
        f->noFailures();
    }

    void anAnimatedGifGivesItsFrameCount() {
        f->root.writeFile("drive-d/A.GIF", animatedGif(6, 32, 24));
        f->cell(kCharacterRow, 1, false);
        Tformperso d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\A.GIF"));
        f->open(d);
        QCOMPARE(d.SpinEdit1->value(), 6);
        QCOMPARE(d.Edit4->text(), QString("32"));
        QCOMPARE(d.Edit5->text(), QString("24"));
        f->noFailures();
    }

    void theFinalImageWithoutFrameClearsBothChecks() {
        f->picture("drive-d/S.BMP", 400, 100);
        f->cell(kCharacterRow, 1, false);
        Tformperso d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\S.BMP"));
        f->open(d);
        d.CheckBox1->setChecked(true);
        d.CheckBox2->setChecked(true);
        d.ComboBox1->setCurrentIndex(3);
        QVERIFY(!d.CheckBox1->isChecked() && !d.CheckBox1->isEnabled());
        QVERIFY(!d.CheckBox2->isChecked() && !d.CheckBox2->isEnabled());
        d.ComboBox1->setCurrentIndex(1);
        QVERIFY(d.CheckBox1->isEnabled() && d.CheckBox2->isEnabled());
        d.ComboBox1->setCurrentIndex(3);
        d.OKBtn->click();
        QCOMPARE(f->records().at(0).Extra2, 3);
        QCOMPARE(f->records().at(0).AutoDisappear, QString("non"));
        f->noFailures();
    }

    void theCarryReachesTheNextMarkerOnly() {
        f->picture("drive-d/S.BMP", 400, 100);
        auto marker3 = stored(kCharacterRow, 3, f->msg(122));
        auto marker5 = stored(kCharacterRow, 5, f->msg(122));
        marker5.Left = 7;
        f->writeAct({stored(kCharacterRow, 1, "\\S.BMP"), marker3, marker5});
        f->cell(kCharacterRow, 1, true);
        Tformperso d(*f->ctx);
        f->open(d);
        QCOMPARE(d.Edit1->text(), QString("\\S.BMP"));
        QCOMPARE(d.SpinEdit1->value(), 4);
        d.Edit2->setText("33");
        d.Edit3->setText("44");
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        const auto recs = f->records();
        QCOMPARE(recs.size(), std::size_t(3));
        QCOMPARE(QList<int>({recs[1].Left, recs[1].Top, recs[1].Width, recs[1].Height}),
                 QList<int>({33, 44, 100, 100}));
        QCOMPARE(recs[2].Left, 7);
        f->noFailures();
    }

    // The strip on no drive: its width comes from the record, so the
    // element saves again as it was.
    void aStripOnNoDriveKeepsTheRecordsSizes() {
        f->writeAct({stored(kCharacterRow, 1, "\\NOWHERE.BMP")});
        f->cell(kCharacterRow, 1, true);
        Tformperso d(*f->ctx);
        f->prompter.expectDialog("MessOk", 1);  // the preview's not-found message
        f->open(d);
        QCOMPARE(d.StripWidth, 400);
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        const auto r = f->records().at(0);
        QCOMPARE(r.Width, 100);
        QCOMPARE(r.Colour1, 4);
        f->noFailures();
    }

    void newBuildsAStripAndHandsItOver() {
        f->frame("R.BMP", 64, 48, Qt::red);
        f->frame("G.BMP", 64, 48, Qt::green);
        f->frame("B.BMP", 64, 48, Qt::blue);
        f->cell(kCharacterRow, 1, false);
        Tformperso d(*f->ctx);
        f->prompter.expectOpenFile(std::nullopt);
        f->open(d);
        f->prompter.expectDialog("Form17", [&](QDialog& b) {
            auto& builder = static_cast<elements::TForm17&>(b);
            f->prompter.expectOpenFiles(
                {VPath("D:\\R.BMP"), VPath("D:\\G.BMP"), VPath("D:\\B.BMP")});
            builder.BNew->click();
            f->prompter.expectSaveFile(VPath("D:\\STRIP"));
            builder.BCreate->click();
            return builder.result();
        });
        d.BNew->click();
        QCOMPARE(d.Edit1->text(), QString("\\STRIP.BMP"));
        QCOMPARE(d.Edit4->text(), QString("64"));
        QCOMPARE(d.Edit5->text(), QString("48"));
        QCOMPARE(d.SpinEdit1->value(), 3);
        QCOMPARE(d.Edit2->text(), QString::number((640 - 64) / 2));
        QCOMPARE(d.Edit3->text(), QString::number((480 - 48) / 2));
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        QCOMPARE(f->records().at(0).Width, 64);
        f->noFailures();
    }

    void aRefusedSoundKeepsTheRestOfTheRecord() {
        f->picture("drive-d/S.BMP", 400, 100);
        f->root.writeFile("drive-d/BAD.WAV", "not a sound");
        players.media.insert("D:\\BAD.WAV", {});
        players.media["D:\\BAD.WAV"].refused = true;
        auto r = stored(kCharacterRow, 1, "\\S.BMP");
        r.Text = "\\BAD.WAV";
        r.Extra = f->msg(194);
        r.Extra2 = 2;
        f->writeAct({r});
        f->cell(kCharacterRow, 1, true);
        Tformperso d(*f->ctx);
        f->prompter.expectErrorBox();
        f->open(d);
        QCOMPARE(d.SoundEdit->text(), QString("\\BAD.WAV"));
        QVERIFY(!d.MediaBar->isVisible());
        QCOMPARE(d.ComboBox7->currentIndex(), 0);
        QCOMPARE(d.ComboBox1->currentIndex(), 2);
        QCOMPARE(d.SpinEdit1->value(), 4);
        QCOMPARE(d.Edit1->text(), QString("\\S.BMP"));
        f->noFailures();
    }

    void aSoundIsOpenedInTheBarAndCancellingRemovesIt() {
        f->picture("drive-d/S.BMP", 400, 100);
        f->root.writeFile("drive-d/V.WAV", "RIFF");
        f->cell(kCharacterRow, 1, false);
        Tformperso d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\S.BMP"));
        f->open(d);
        f->prompter.expectOpenFile(VPath("D:\\V.WAV"));
        d.BitBtn2->click();
        QCOMPARE(f->prompter.shown().last(), QString("open: Choix du film vidéo"));
        QCOMPARE(d.SoundEdit->text(), QString("\\V.WAV"));
        QVERIFY(d.MediaBar->isVisible());
        QCOMPARE(d.ComboBox7->currentIndex(), 0);
        QVERIFY(!d.SpinEdit2->isVisible());
        f->prompter.expectOpenFile(std::nullopt);
        d.BitBtn2->click();
        QVERIFY(d.SoundEdit->text().isEmpty());
        QVERIFY(!d.MediaBar->isVisible());
        // Play while the sound lasts, without a sound.
        f->prompter.expectDialog("MessOk", 1);
        d.OKBtn->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(87)});
        QVERIFY(f->records().empty());
        f->noFailures();
    }

    void theBarIsClosedWhilePositioning() {
        f->picture("drive-d/S.BMP", 400, 100);
        f->root.writeFile("drive-d/V.WAV", "RIFF");
        auto r = stored(kCharacterRow, 1, "\\S.BMP");
        r.Text = "\\V.WAV";
        f->writeAct({r});
        f->cell(kCharacterRow, 1, true);
        bool barShownDuring = true;
        Tformperso* dialog = nullptr;
        f->ctx->hooks().PositionEditor = [&](workspace::WorkspaceContext&) {
            barShownDuring = dialog->MediaBar->isVisible() ||
                             (dialog->player() &&
                              dialog->player()->mode() != platform::MediaPlayer::Mode::NotOpen);
        };
        Tformperso d(*f->ctx);
        dialog = &d;
        f->open(d);
        QVERIFY(d.MediaBar->isVisible());
        d.BVisualis->click();
        QVERIFY(!barShownDuring);
        QVERIFY(d.MediaBar->isVisible());
        f->noFailures();
    }

    void theDisappearModeNeedsAPreviousCharacter() {
        f->cell(kCharacterRow, 3, false);
        Tformperso d(*f->ctx);
        f->prompter.expectOpenFile(std::nullopt);
        f->open(d);
        f->prompter.expectDialog("MessOk", 1);
        d.RadioButton2->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(445)});
        QVERIFY(d.RadioButton1->isChecked());
        f->noFailures();
    }

    // Animation ---------------------------------------------------------

    void anAnimationStartsAndArrivesCentred() {
        f->picture("drive-d/S.BMP", 300, 60);
        f->cell(kAnimationRow, 1, false);
        TFormanim d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\S.BMP"));
        f->open(d);
        d.SpinEdit1->setValue(5);
        QCOMPARE(d.Edit4->text(), QString("60"));
        QCOMPARE(d.Left2Edit->text(), QString("170"));
        QCOMPARE(d.Top2Edit->text(), QString("210"));
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        const auto r = f->records().at(0);
        QCOMPARE(QList<int>({r.Left, r.Top, r.Width, r.Height}), QList<int>({170, 210, 60, 60}));
        QCOMPARE(r.Text, QString("170"));
        QCOMPARE(r.Extra, QString("210"));
        QCOMPARE(r.Colour2, 10);
        QCOMPARE(r.Colour1, 5);
        f->noFailures();
    }

    void anArrivalThatIsNoNumberIsRefusedUntilCorrected() {
        f->picture("drive-d/S.BMP", 300, 60);
        f->writeAct({stored(kAnimationRow, 3, f->msg(122))});
        f->cell(kAnimationRow, 1, false);
        TFormanim d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\S.BMP"));
        f->open(d);
        d.SpinEdit1->setValue(5);
        d.Left2Edit->setText("abc");
        f->prompter.expectErrorBox();
        d.OKBtn->click();
        QVERIFY(d.isVisible());
        QCOMPARE(f->records().size(), std::size_t(1));
        d.Left2Edit->setText(" 400 ");
        d.Top2Edit->setText("20");
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        const auto recs = f->records();
        QCOMPARE(recs.size(), std::size_t(2));
        QCOMPARE(recs[1].Text, QString("400"));
        QCOMPARE(recs[1].Extra, QString("20"));
        // The marker clears the animation where it arrived.
        QCOMPARE(QList<int>({recs[0].Left, recs[0].Top, recs[0].Width, recs[0].Height}),
                 QList<int>({400, 20, 60, 60}));
        f->noFailures();
    }

    void anEmptyArrivalIsRefusedWithItsMessage() {
        f->picture("drive-d/S.BMP", 300, 60);
        f->cell(kAnimationRow, 1, false);
        TFormanim d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\S.BMP"));
        f->open(d);
        d.Top2Edit->clear();
        f->prompter.expectDialog("MessOk", 1);
        d.OKBtn->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(84)});
        QVERIFY(f->records().empty());
        f->noFailures();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    StripDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "strip_dialog_test.moc"
