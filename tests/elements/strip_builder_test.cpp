#include "elements/strip_builder.h"
#include "dialog_fixture.h"
#include "elements/media_routines.h"
#include "widgets/look.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using elements::StripHandOver;
using elements::TForm17;
using elements::testing::DialogFixture;
using platform::VPath;

namespace {

struct RecordingCaller : elements::StripCaller {
    std::vector<StripHandOver> strips;
    void AcceptStrip(const StripHandOver& strip) override { strips.push_back(strip); }
};

quint32 le(const QByteArray& b, int at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

}  // namespace

class StripBuilderTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;
    std::unique_ptr<elements::ElementMedia> media;
    RecordingCaller caller;

    std::unique_ptr<TForm17> builder() {
        auto d = std::make_unique<TForm17>(*media, f->root.fs(), f->prompter, &caller);
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    // Three 64 x 48 frames, red, green and blue, listed in that order.
    std::unique_ptr<TForm17> threeFrames() {
        f->frame("R.BMP", 64, 48, Qt::red);
        f->frame("G.BMP", 64, 48, Qt::green);
        f->frame("B.BMP", 64, 48, Qt::blue);
        auto d = builder();
        f->prompter.expectOpenFiles({VPath("D:\\R.BMP"), VPath("D:\\G.BMP"), VPath("D:\\B.BMP")});
        d->BNew->click();
        return d;
    }

private slots:
    void init() {
        f = std::make_unique<DialogFixture>();
        media = std::make_unique<elements::ElementMedia>(f->state, f->root.fs(), f->prompter);
        caller.strips.clear();
    }
    void cleanup() {
        media.reset();
        f.reset();
    }

    void threeFramesMakeOneTwentyFourBitStripInListOrder() {
        auto d = threeFrames();
        QCOMPARE(d->ListBox1->count(), 3);
        QCOMPARE(d->StripFrameWidth, 64);
        QCOMPARE(d->StripFrameHeight, 48);
        f->prompter.expectSaveFile(VPath("D:\\STRIP.BMP"));
        d->BCreate->click();
        QCOMPARE(d->result(), 6);
        QVERIFY(!d->isVisible());

        const QByteArray bmp = f->root.readFile("drive-d/STRIP.BMP");
        QCOMPARE(bmp.left(2), QByteArray("BM"));
        QCOMPARE(int(le(bmp, 18, 4)), 192);
        QCOMPARE(int(le(bmp, 22, 4)), 48);
        QCOMPARE(int(le(bmp, 28, 2)), 24);  // biBitCount
        const QImage strip = QImage::fromData(bmp, "BMP");
        QCOMPARE(strip.pixel(10, 10), qRgb(255, 0, 0));
        QCOMPARE(strip.pixel(74, 10), qRgb(0, 255, 0));
        QCOMPARE(strip.pixel(138, 10), qRgb(0, 0, 255));

        QCOMPARE(caller.strips.size(), std::size_t(1));
        const StripHandOver& s = caller.strips.front();
        QCOMPARE(s.path.text(), QString("D:\\STRIP.BMP"));
        QCOMPARE(s.frameWidth, 64);
        QCOMPARE(s.frameHeight, 48);
        QCOMPARE(s.frameCount, 3);
        QCOMPARE(s.left, (640 - 64) / 2);
        QCOMPARE(s.top, (480 - 48) / 2);
        f->noFailures();
    }

    void aFrameOfAnotherSizeIsRefusedWithItsSizes() {
        auto d = threeFrames();
        f->frame("SMALL.BMP", 64, 40, Qt::white);
        f->prompter.expectOpenFiles({VPath("D:\\SMALL.BMP")});
        f->prompter.expectDialog("MessOk", 1);
        d->BNew->click();
        QCOMPARE(d->ListBox1->count(), 3);
        QCOMPARE(f->boxes(),
                 QStringList{f->msg(70) + " D:\\SMALL.BMP " + f->msg(71) + " 64" + f->msg(72) +
                             "40" + f->msg(73) + "64" + f->msg(72) + "48" + f->msg(74)});
        f->noFailures();
    }

    void deletingEveryFrameLetsTheNextFrameFixTheSize() {
        auto d = threeFrames();
        for (int i = 0; i < 3; ++i) {
            d->ListBox1->setCurrentRow(0);
            d->BDelete->click();
        }
        QCOMPARE(d->StripFrameWidth, -1);
        QCOMPARE(d->StripFrameHeight, -1);
        f->frame("SMALL.BMP", 64, 40, Qt::white);
        f->prompter.expectOpenFiles({VPath("D:\\SMALL.BMP")});
        d->BNew->click();
        QCOMPARE(d->StripFrameHeight, 40);
        QCOMPARE(d->ListBox1->count(), 1);
        f->noFailures();
    }

    void noFramesShowsItsMessageAndStaysOpen() {
        auto d = builder();
        f->prompter.expectDialog("MessOk", 1);
        d->BCreate->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(75)});
        QVERIFY(d->isVisible());
        QVERIFY(caller.strips.empty());
        f->noFailures();
    }

    void aNameWithoutExtensionGetsBmp() {
        auto d = threeFrames();
        f->prompter.expectSaveFile(VPath("D:\\strip"));
        d->BCreate->click();
        QCOMPARE(d->result(), 6);
        QVERIFY(f->root.fileExists("drive-d/strip.BMP"));
        QCOMPARE(caller.strips.front().path.text(), QString("D:\\strip.BMP"));
        f->noFailures();
    }

    // Only Yes on message 112 replaces the file, under its own spelling.
    void anExistingFileIsReplacedOnlyOnYes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("yes") << 6 << true;
        QTest::newRow("no") << 7 << false;
        QTest::newRow("cancel") << 2 << false;
    }
    void anExistingFileIsReplacedOnlyOnYes() {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        const QByteArray old("old strip");
        f->root.writeFile("drive-d/strip.bmp", old);
        auto d = threeFrames();
        f->prompter.expectSaveFile(VPath("D:\\STRIP.BMP"));
        QString asked;
        f->prompter.expectDialog("FYNC", [&](QDialog& box) {
            asked = box.findChild<QLabel*>("Label1")->text();
            return answer;
        });
        d->BCreate->click();
        QCOMPARE(asked, f->msg(112));
        QCOMPARE(f->root.readFile("drive-d/strip.bmp") != old, replaced);
        QCOMPARE(f->root.fs().listFiles(VPath("D:\\"), {"strip.bmp"}), QStringList{"strip.bmp"});
        QCOMPARE(caller.strips.size(), std::size_t(replaced ? 1 : 0));
        QCOMPARE(d->isVisible(), !replaced);
        f->noFailures();
    }

    void aFrameGoneBeforeCreateImageWritesNothing() {
        auto d = threeFrames();
        QVERIFY(f->root.fs().deleteFile(VPath("D:\\G.BMP")));
        f->prompter.expectSaveFile(VPath("D:\\STRIP.BMP"));
        f->prompter.expectDialog("MessOk", 1);  // the load's own error
        d->BCreate->click();
        QVERIFY(!f->root.fileExists("drive-d/STRIP.BMP"));
        QVERIFY(caller.strips.empty());
        QVERIFY(d->isVisible());
        QCOMPARE(d->result(), 0);
        f->noFailures();
    }

    void aFailedWriteHandsNothingOver() {
        const QByteArray old("old strip");
        f->root.writeFile("drive-d/STRIP.BMP", old);
        auto d = threeFrames();
        f->prompter.expectSaveFile(VPath("D:\\STRIP.BMP"));
        f->prompter.expectDialog("FYNC", 6);
        f->prompter.expectErrorBox();
        f->root.fs().failWritesAfter(1000);
        d->BCreate->click();
        f->root.fs().failWritesAfter(std::nullopt);
        QCOMPARE(f->root.readFile("drive-d/STRIP.BMP"), old);
        QVERIFY(caller.strips.empty());
        QVERIFY(d->isVisible());
        f->noFailures();
    }

    void aStripBeyondThePictureBudgetIsRefusedBeforeTheSaveDialog() {
        auto d = threeFrames();
        media->toolbox().host().options.PictureMemoryBudgetBytes = 192 * 48 * 4 - 1;
        f->prompter.expectDialog("MessOk", 1);
        d->BCreate->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(509) + " 192" + f->msg(72) + "48"});
        QVERIFY(caller.strips.empty());
        QVERIFY(d->isVisible());
        f->noFailures();
    }

    void moreFramesThanTheSpinHoldsAreRefused() {
        f->frame("F.BMP", 4, 4, Qt::red);
        auto d = builder();
        QList<VPath> many;
        for (int i = 0; i < TForm17::kMaxFrames + 1; ++i)
            many << VPath("D:\\F.BMP");
        f->prompter.expectOpenFiles(many);
        d->BNew->click();
        QCOMPARE(d->ListBox1->count(), 101);
        f->prompter.expectDialog("MessOk", 1);
        d->BCreate->click();
        QCOMPARE(f->boxes(), QStringList{f->msg(508) + " 101"});
        QVERIFY(caller.strips.empty());
        f->noFailures();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    StripBuilderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "strip_builder_test.moc"
