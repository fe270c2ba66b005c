#include "elements/panorama_dialog.h"
#include "dialog_fixture.h"
#include "widgets/look.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

using elements::Tvpan;
using elements::testing::DialogFixture;
using platform::VPath;

namespace {

constexpr int kPanoramaRow = 25;

core::TElementRecord storedPanorama(int col, const QString& file) {
    core::TElementRecord r = elements::NewElementRecord();
    r.Kind = kPanoramaRow;
    r.Column = col;
    r.FileName = file;
    r.Transition = QStringLiteral("No transition");
    r.Speed = 50;
    r.Left = 10;
    r.Top = 20;
    r.Width = 300;
    r.Height = 200;
    r.Colour1 = 30;
    r.Colour2 = 40;
    r.Text = QStringLiteral("oui");
    r.Extra = QStringLiteral("1600");
    r.ActionParam2 = QStringLiteral("600");
    return r;
}

QList<int> rectOf(const core::TElementRecord& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

}  // namespace

class PanoramaDialogTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;

private slots:
    void init() { f = std::make_unique<DialogFixture>(); }
    void cleanup() { f.reset(); }

    void aNewPanoramaIsTheWholePictureCentred() {
        f->state.ProjectWidth = 800;
        f->state.ProjectHeight = 600;
        f->picture("drive-d/P.BMP", 1600, 600);
        f->cell(kPanoramaRow, 1, false);
        Tvpan d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\P.BMP"));
        f->open(d);
        QCOMPARE(d.Edit1->text(), QString("\\P.BMP"));
        QCOMPARE(d.SpinEdit1->value(), 20);
        QCOMPARE(d.SpinEdit2->value(), 20);
        d.CheckBox3->setChecked(true);
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        const auto r = f->records().at(0);
        QCOMPARE(rectOf(r), QList<int>({-400, 0, 1600, 600}));
        QCOMPARE(r.Extra, QString("1600"));
        QCOMPARE(r.ActionParam2, QString("600"));
        QCOMPARE(r.Text, QString("oui"));
        QCOMPARE(r.Effect, f->msg(200));
        QCOMPARE(r.Action, f->msg(280));
        QCOMPARE(r.ActionParam1, QString());
        QCOMPARE(r.OnClick, QString("non"));
        QCOMPARE(r.ReverseNext, QString("non"));
        QCOMPARE(r.Pause, 0.0);
        QCOMPARE(r.Colour1, 20);
        QCOMPARE(r.Colour2, 20);
        f->noFailures();
    }

    void theFixedFieldsAreWrittenWhateverTheRecordHeld() {
        f->picture("drive-d/P.BMP", 1600, 600);
        auto r = storedPanorama(1, "\\P.BMP");
        r.Effect = f->msg(205);
        r.OnClick = "oui";
        r.ReverseNext = "oui";
        r.Action = f->msg(281);
        r.ActionParam1 = "3";
        r.Pause = 2.5;
        f->writeAct({r});
        f->cell(kPanoramaRow, 1, true);
        Tvpan d(*f->ctx);
        f->open(d);
        QCOMPARE(d.SpinEdit2->value(), 30);
        QCOMPARE(d.SpinEdit1->value(), 40);
        QVERIFY(d.CheckBox3->isChecked());
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        const auto saved = f->records().at(0);
        QCOMPARE(saved.Effect, f->msg(200));
        QCOMPARE(saved.OnClick, QString("non"));
        QCOMPARE(saved.ReverseNext, QString("non"));
        QCOMPARE(saved.Action, f->msg(280));
        QCOMPARE(saved.ActionParam1, QString());
        QCOMPARE(saved.Pause, 0.0);
        QCOMPARE(rectOf(saved), QList<int>({10, 20, 300, 200}));
        f->noFailures();
    }

    void theDisappearModeKeepsItsSettingsWithoutSizes() {
        f->picture("drive-d/P.BMP", 1600, 600);
        f->writeAct({storedPanorama(1, "\\P.BMP")});
        f->cell(kPanoramaRow, 3, false);
        Tvpan d(*f->ctx);
        f->prompter.expectOpenFile(std::nullopt);
        f->open(d);
        d.RadioButton4->click();
        QCOMPARE(d.mode(), Tvpan::Mode::Disappear);
        QCOMPARE(d.Edit4->text(), QString("300"));
        QVERIFY(!d.Edit4->isEnabled());
        QVERIFY(d.Button1->isHidden() && d.BVisualis->isHidden());
        d.TransitionCombo->setCurrentIndex(3);
        const QString transition = d.TransitionCombo->currentText();
        d.SpeedCombo->setCurrentIndex(5);
        d.SpinEdit2->setValue(7);
        d.SpinEdit1->setValue(9);
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        const auto recs = f->records();
        QCOMPARE(recs.size(), std::size_t(2));
        const auto& r = recs[1];
        QCOMPARE(r.FileName, f->msg(122));
        QCOMPARE(r.Extra, QString());
        QCOMPARE(r.ActionParam2, QString());
        QCOMPARE(r.Transition, transition);
        QCOMPARE(r.Speed, d.SpeedCombo->currentText().toInt());
        QCOMPARE(r.Colour1, 7);
        QCOMPARE(r.Colour2, 9);
        QCOMPARE(rectOf(r), QList<int>({10, 20, 300, 200}));
        f->noFailures();
    }

    void nothingToMakeDisappearReturnsToTheFile() {
        f->cell(kPanoramaRow, 3, false);
        Tvpan d(*f->ctx);
        f->prompter.expectOpenFile(std::nullopt);
        f->open(d);
        f->prompter.expectDialog("MessOk", 1);
        d.RadioButton4->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(446)});
        QCOMPARE(d.mode(), Tvpan::Mode::File);
        f->noFailures();
    }

    // Each position edit is checked before anything is written.
    void aPositionThatIsNoNumberIsRefused_data() {
        QTest::addColumn<int>("edit");
        for (int i = 0; i < 4; ++i)
            QTest::addRow("edit%d", i + 2) << i;
    }
    void aPositionThatIsNoNumberIsRefused() {
        QFETCH(int, edit);
        f->picture("drive-d/P.BMP", 1600, 600);
        f->writeAct({storedPanorama(1, "\\P.BMP")});
        f->cell(kPanoramaRow, 1, true);
        Tvpan d(*f->ctx);
        f->open(d);
        const QByteArray before = f->root.readFile("c/prog/base/1.ACT");
        QLineEdit* edits[] = {d.Edit2, d.Edit3, d.Edit4, d.Edit5};
        edits[edit]->setText("12x");
        f->prompter.expectErrorBox();
        d.OKBtn->click();
        QVERIFY(d.isVisible());
        QCOMPARE(f->root.readFile("c/prog/base/1.ACT"), before);
        edits[edit]->setText(" 12 ");
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        QCOMPARE(rectOf(f->records().at(0))[edit], 12);
        f->noFailures();
    }

    // A stored size that is no number, or a file on no drive: the sizes
    // come from the record, never from a picture shown before.
    void storedSizesLoadWithoutThePicture_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("savedWidth");
        QTest::addColumn<QString>("savedHeight");
        QTest::newRow("numbers") << "1600"
                                 << "600"
                                 << "1600"
                                 << "600";
        QTest::newRow("empty") << ""
                               << ""
                               << "0"
                               << "0";
        QTest::newRow("text") << "abc"
                              << "12x"
                              << "0"
                              << "0";
    }
    void storedSizesLoadWithoutThePicture() {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, savedWidth);
        QFETCH(QString, savedHeight);
        auto r = storedPanorama(1, "\\NOWHERE.BMP");
        r.Extra = width;
        r.ActionParam2 = height;
        f->writeAct({r});
        f->cell(kPanoramaRow, 1, true);
        Tvpan d(*f->ctx);
        f->prompter.expectDialog("MessOk", 1);  // the preview's not-found message
        f->open(d);
        d.OKBtn->click();
        QCOMPARE(d.result(), 6);
        QCOMPARE(f->records().at(0).Extra, savedWidth);
        QCOMPARE(f->records().at(0).ActionParam2, savedHeight);
        f->noFailures();
    }

    void aChoiceThatFailsToLoadClearsTheFile() {
        f->picture("drive-d/P.BMP", 1600, 600);
        f->writeAct({storedPanorama(1, "\\P.BMP")});
        f->root.writeFile("drive-d/BAD.JPG", "not a jpeg");
        f->cell(kPanoramaRow, 1, true);
        Tvpan d(*f->ctx);
        f->open(d);
        f->prompter.expectOpenFile(VPath("D:\\BAD.JPG"));
        f->prompter.expectDialog("MessOk", 1);  // the load's own error
        d.BitBtn1->click();
        QCOMPARE(d.Edit1->text(), QString());
        f->prompter.expectDialog("MessOk", 1);
        d.OKBtn->click();
        QCOMPARE(f->boxes().last(), f->msg(0));
        QCOMPARE(f->records().at(0).FileName, QString("\\P.BMP"));
        f->noFailures();
    }

    void aLargeJpegLoads() {
        QImage big(12000, 3000, QImage::Format_RGB32);
        big.fill(QColor(10, 120, 200));
        f->root.writeFile("drive-d/BIG.JPG", mediatest::EncodeWithQt(big, "JPG"));
        big = QImage();
        f->cell(kPanoramaRow, 1, false);
        Tvpan d(*f->ctx);
        f->prompter.expectOpenFile(VPath("D:\\BIG.JPG"));
        f->open(d);
        QCOMPARE(d.Edit4->text(), QString("12000"));
        QCOMPARE(d.Edit5->text(), QString("3000"));
        d.OKBtn->click();
        QCOMPARE(f->records().at(0).Extra, QString("12000"));
        f->noFailures();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    PanoramaDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "panorama_dialog_test.moc"
