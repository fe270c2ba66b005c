// The video and sound dialogs over the real media player: a chosen WAV,
// clip and MIDI file fill their length. They need a sound server: without
// one they are skipped, unless ORVALIS_REQUIRE_SOUND=1 makes them fail.
#include "dialog_fixture.h"
#include "elements/form_son.h"
#include "elements/form_vid.h"
#include "elements/media_preview.h"
#include "platform/qt_media_player.h"
#include "platform/testing/media_files.h"
#include "widgets/look.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using elements::TFormSon;
using elements::TFormvid;
using elements::testing::DialogFixture;
using platform::VPath;

class FormMediaRealTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;
    std::unique_ptr<platform::QtMediaPlayerFactory> players;
    // The desktop's sound server and SoundFont, which the fixture's own
    // folders would hide.
    QByteArray runtimeDir_ = qgetenv("XDG_RUNTIME_DIR");
    QByteArray dataDirs_ = qgetenv("XDG_DATA_DIRS");

    bool soundServer() {
        return players->create()->SoundAvailable();
    }

private slots:
    void init() {
        f = std::make_unique<DialogFixture>();
        qputenv("XDG_RUNTIME_DIR", runtimeDir_);
        if (dataDirs_.isEmpty()) {
            qunsetenv("XDG_DATA_DIRS");
        } else {
            qputenv("XDG_DATA_DIRS", dataDirs_);
        }
        players = std::make_unique<platform::QtMediaPlayerFactory>(f->root.fs());
        f->services.mediaPlayers = players.get();
    }
    void cleanup() {
        f.reset();
        players.reset();
    }

    void aChosenFileFillsANonZeroLength_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("video");
        QTest::newRow("WAV") << "TONE.WAV" << false;
        QTest::newRow("MIDI") << "TUNE.MID" << false;
        QTest::newRow("clip") << "CLIP.AVI" << true;
    }
    void aChosenFileFillsANonZeroLength() {
        QFETCH(QString, file);
        QFETCH(bool, video);
        if (!soundServer()) {
            if (qEnvironmentVariable("ORVALIS_REQUIRE_SOUND") == u"1")
                QFAIL("no sound server answers (or GStreamer's fluidsynth is missing)");
            QSKIP("no sound server answers: start one to test the real player");
        }
        if (file.endsWith(".WAV"))
            f->root.writeFile("drive-d/MEDIA/" + file, platform::testing::MakeWav());
        else if (file.endsWith(".MID"))
            f->root.writeFile("drive-d/MEDIA/" + file, platform::testing::MakeMidi());
        else {
            f->root.writeFile("drive-d/MEDIA/.keep", "");
            const QString error = platform::testing::MakeClip(
                f->root.native("drive-d/MEDIA/" + file), QSize(160, 120), 15);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const VPath chosen("D:\\MEDIA\\" + file);
        if (video) {
            f->cell(2, 1, false);
            TFormvid d(*f->ctx);
            d.show();
            f->prompter.expectOpenFile(chosen);
            d.BitBtn1->click();
            f->noFailures();
            QVERIFY(d.preview().endMs() > 0);
            QCOMPARE(d.Edit4->text(), QString("160"));
            QCOMPARE(d.Edit5->text(), QString("120"));
            QVERIFY(d.OKBtnClick());
            QCOMPARE(f->records().at(0).Colour2, d.preview().endMs());
        } else {
            f->cell(1, 1, false);
            TFormSon d(*f->ctx);
            d.show();
            f->prompter.expectOpenFile(chosen);
            d.BitBtn1->click();
            f->noFailures();
            QVERIFY(d.preview().endMs() > 0);
            QVERIFY(d.OKBtnClick());
            QVERIFY(f->records().at(0).Colour2 > 0);
        }
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    FormMediaRealTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "form_media_real_test.moc"
