#include "elements/media_routines.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/testing/fake_media_player.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "support/media_samples.h"
#include "support/test_lang.h"
#include "widgets/image_control.h"
#include "widgets/look.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

using namespace elements;
using media::WinColour;
using platform::DriveKind;
using platform::testing::FakeMediaPlayer;
using platform::testing::ScriptedPrompter;
using platform::testing::TempRoot;

namespace {
constexpr auto Hold = platform::MediaPlayer::OpenMode::Hold;
constexpr auto Play = platform::MediaPlayer::OpenMode::Play;
}  // namespace

class MediaRoutinesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempRoot> root;
    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<workspace::WorkspaceState> state;
    std::unique_ptr<ElementMedia> media;

    void put(const QString& relative, const QByteArray& bytes) {
        root->writeFile(QStringLiteral("c/") + relative, bytes);
    }
    QStringList texts() const { return prompter->texts(); }

private slots:
    void init() {
        root = std::make_unique<TempRoot>();
        root->addDrive(u'D', DriveKind::Cdrom);
        prompter = std::make_unique<ScriptedPrompter>();
        state = std::make_unique<workspace::WorkspaceState>();
        state->MemoLang = mediatest::EnglishTable();
        state->Drives = core::ScanDrives(*root->drives, QStringLiteral("C:\\orvalis"));
        state->SharedFont = platform::MakeFont("Arial", 12);
        media = std::make_unique<ElementMedia>(*state, root->fs(), *prompter);
    }

    void cleanup() {
        QVERIFY2(prompter->failures().isEmpty(), qPrintable(prompter->failures().join("; ")));
        QVERIFY(prompter->allAnswered());
    }

    void notFoundShowsTheTaggedMessageInTheOkBox() {
        ImageControl c;
        c.resize(20, 20);
        prompter->expectDialog("MessOk", 1);
        QCOMPARE(media->ShowElementPicture("\\pics\\gone.jpg", &c, "Vdial uni 1", 0, 0, "",
                                           "No filter"),
                 media::LoadResult::NotFound);
        QCOMPARE(texts(), QStringList{"Vdial uni 1 File \\pics\\gone.jpg not found."});
        // The last of the four known drives tried: with only C: and D: known,
        // the empty fourth one.
        QCOMPARE(state->Drives.MediaDrive, QString());
    }

    void aBrokenPictureShowsError6() {
        put("pics/bad.jpg", "junk");
        ImageControl c;
        c.resize(20, 20);
        prompter->expectDialog("MessOk", 1);
        QCOMPARE(media->ShowElementPicture("\\pics\\bad.jpg", &c, "t", 0, 0, "", "No filter"),
                 media::LoadResult::Unreadable);
        QCOMPARE(texts(), QStringList{"Error 6: File C:\\pics\\bad.jpg could not be loaded."});
    }

    void previewShowsASmallPictureAtItsSizeCentred() {
        put("pics/a.bmp", mediatest::EncodeWithQt([] {
                QImage i(100, 50, QImage::Format_RGB32);
                i.fill(Qt::red);
                return i;
            }(), "BMP"));
        QWidget panel;
        panel.resize(121, 113);
        QLineEdit edit("\\pics\\a.bmp");
        auto* c = new ImageControl(&panel);
        QComboBox filter;
        filter.addItems({"No filter", "Transparent white"});
        QCOMPARE(media->PreviewPictureInPanel(&panel, &edit, c, &filter),
                 media::LoadResult::Loaded);
        QCOMPARE(c->geometry(), QRect(10, 31, 100, 50));
        QVERIFY(c->stretch());
        QVERIFY(!c->transparent());
        QCOMPARE(media->toolbox().CurrentTransparentColour, media::kClNone);
        filter.setCurrentIndex(1);
        media->PreviewPictureInPanel(&panel, &edit, c, &filter);
        QVERIFY(c->transparent());
        QCOMPARE(media->toolbox().CurrentTransparentColour, media::kClWhite);
    }

    void fitInPanel_data() {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QRect>("place");
        QTest::newRow("fits") << QSize(100, 50) << QSize(121, 113) << QRect(10, 31, 100, 50);
        // Wider than high: panel width less 4, height round(117 × 100 / 400)
        // = round(29.25) = 29.
        QTest::newRow("wide") << QSize(400, 100) << QSize(121, 113) << QRect(2, 42, 117, 29);
        // Higher than wide: 109 high, round(109 × 50 / 300) = round(18.17) = 18.
        QTest::newRow("tall") << QSize(50, 300) << QSize(121, 113) << QRect(51, 2, 18, 109);
        // Too tall at the panel's width: shrunk by 1 %, then 2 % of that...
        // 96 → 95 (h 190) → 93 (186) → 90 (180) → 86 (172) → 81 (162) →
        // 76 (152) → 70 (140) → 64 (128) → 58 (116) → 52 (104 fits).
        QTest::newRow("shrink") << QSize(100, 200 - 1) << QSize(100, 105) << QRect(2, 0, 96, 105);
        QTest::newRow("empty") << QSize(0, 0) << QSize(10, 10) << QRect(5, 5, 0, 0);
    }

    void fitInPanel() {
        QFETCH(QSize, picture);
        QFETCH(QSize, panel);
        QFETCH(QRect, place);
        if (QString(QTest::currentDataTag()) == "shrink") {
            // Width 100 > height? no: this picture is taller than wide, so the
            // height rule applies: 101 high, width round(101 × 100 / 199) = 51.
            place = QRect(24, 2, 51, 101);
        }
        QCOMPARE(FitPictureInPanel(picture.width(), picture.height(), panel.width(), panel.height()),
                 place);
    }

    void shrinkStepsCompound() {
        // 300 × 200 in 100 × 50: width 96, height 64 > 50; 95 → 63; 93 → 62;
        // 90 → 60; 86 → 57; 81 → 54; 76 → 51; 70 → 47 fits.
        QCOMPARE(FitPictureInPanel(300, 200, 100, 50), QRect(15, 1, 70, 47));
    }

    void colourSwatch() {
        QWidget box;
        PaintColourSwatch(&box, media::kClMaroon);
        QVERIFY(box.autoFillBackground());
        QCOMPARE(box.palette().color(QPalette::Window), QColor(128, 0, 0));
    }

    void imageControlShowsTransparently() {
        ImageControl c;
        c.resize(4, 4);
        media->FillColour(&c, media::kClRed);
        c.target().Picture.setPixel(0, 3, qRgb(0, 0, 255));  // bottom-left: automatic key
        c.setTransparent(true);
        const QImage shown = c.shownImage(Qt::green);
        QCOMPARE(QColor(shown.pixel(0, 3)), QColor(Qt::green));
        QCOMPARE(QColor(shown.pixel(1, 1)), QColor(Qt::red));
        c.setTransparent(false);
        QCOMPARE(QColor(c.shownImage(Qt::green).pixel(0, 3)), QColor(Qt::blue));
    }

    // A paint shows what shownImage() says over the parent's colour, also for
    // a key that is no colour (which once made the paint drop white pixels).
    void imageControlPaintsWhatItShows_data() {
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("noKey");
        QTest::newRow("opaque") << false << false;
        QTest::newRow("bottom-left key") << true << false;
        QTest::newRow("key none") << true << true;
    }

    void imageControlPaintsWhatItShows() {
        QFETCH(bool, transparent);
        QFETCH(bool, noKey);
        QWidget parent;
        parent.resize(6, 6);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, Qt::green);
        parent.setPalette(pal);
        parent.setAutoFillBackground(true);
        auto* c = new ImageControl(&parent);
        c->setGeometry(1, 1, 4, 4);
        media->FillColour(c, media::kClWhite);
        c->target().Picture.setPixel(0, 3, qRgb(0, 0, 255));
        c->target().Picture.setPixel(2, 3, qRgb(0, 0, 255));
        c->setTransparent(transparent);
        if (noKey) {
            c->target().TransparentColour = media::kClNone;
        }
        const QImage painted =
            parent.grab(QRect(1, 1, 4, 4)).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(painted, c->shownImage(Qt::green));
        QCOMPARE(QColor(painted.pixel(1, 1)), QColor(Qt::white));
        QCOMPARE(QColor(painted.pixel(2, 3)), transparent && !noKey ? QColor(Qt::green) : QColor(Qt::blue));
    }

    void fontsInMemoComboAndLabels() {
        state->SharedFont = platform::MakeFont("Times New Roman", 14, {true, true, false, false});
        QPlainTextEdit memo;
        QLabel name, size, style;
        media->ShowFontInMemo(&memo, &name, &size, media::kClWhite, &style);
        QCOMPARE(memo.font().family(), QString("Times New Roman"));
        QCOMPARE(memo.font().pixelSize(), 19);
        QVERIFY(memo.font().bold() && memo.font().italic());
        QCOMPARE(memo.palette().color(QPalette::Base), QColor(192, 192, 192));
        QCOMPARE(name.text(), QString("Times New Roman"));
        QCOMPARE(size.text(), QString("14"));
        QCOMPARE(style.text(), QString("Bold Italic"));
        media->ShowFontInMemo(&memo, &name, &size, media::kClBlack, &style);
        QCOMPARE(memo.palette().color(QPalette::Base), QColor(Qt::white));

        state->DialogColour1 = int(media::kClYellow);
        state->DialogColour2 = int(media::kClBlue);
        QComboBox combo;
        media->ShowFontInComboBox(&combo, &name, &size, &style);
        QCOMPARE(combo.palette().color(QPalette::Text), QColor(255, 255, 0));
        QCOMPARE(combo.palette().color(QPalette::Base), QColor(0, 0, 255));
    }

    void applyingAFontKeepsTheNameAskedFor() {
        QComboBox combo;
        media->ApplyFontToComboBox(&combo, "Arial", "10", media::kClWhite, media::kClRed,
                                   "Underline Strikeout");
        QCOMPARE(state->SharedFont.family(), QString("Arial"));
        QCOMPARE(platform::FontPoints(state->SharedFont), 10);
        QVERIFY(state->SharedFont.underline() && state->SharedFont.strikeOut());
        QVERIFY(!state->SharedFont.bold());
        QCOMPARE(combo.font().pixelSize(), 13);
        QCOMPARE(combo.palette().color(QPalette::Text), QColor(255, 0, 0));
        // An unknown style text leaves the style cleared.
        QTextEdit rich;
        media->ApplyFontToRichEdit(&rich, "Courier New", "12", media::kClBlack, media::kClWhite, "?");
        QCOMPARE(rich.font().family(), QString("Courier New"));
        QVERIFY(!rich.font().underline());
        QCOMPARE(rich.palette().color(QPalette::Base), QColor(Qt::black));
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError,
                                 media->ApplyFontToComboBox(&combo, "Arial", "x", 0, 0, "Bold"));
    }

    void measureTextBlock() {
        state->SharedFont = platform::MakeFont("Arial", 12);
        QPlainTextEdit memo;
        memo.setPlainText("one\na much longer line of text");
        memo.resize(50, 50);
        QLineEdit w, h, spacing("4");
        media->MeasureTextBlock(&memo, "-2", "3", &w, &h, &spacing);
        const QFontMetrics fm(platform::MakeFont("Arial", 12));
        QCOMPARE(w.text().toInt(), fm.horizontalAdvance("a much longer line of text") + 2);
        QCOMPARE(h.text().toInt(), 2 * (fm.height() + 3) + 4);
        QVERIFY(!w.isEnabled() && !h.isEnabled());
        QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        memo.resize(2000, 50);
        spacing.clear();
        media->MeasureTextBlock(&memo, "0", "0", &w, &h, &spacing);
        QCOMPARE(h.text().toInt(), 2 * fm.height());
        QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Texts that are no number yet (a keystroke away from one) measure as 0.
        spacing.setText("abc");
        media->MeasureTextBlock(&memo, "-", "x", &w, &h, &spacing);
        QCOMPARE(w.text().toInt(), fm.horizontalAdvance("a much longer line of text"));
        QCOMPARE(h.text().toInt(), 2 * fm.height());
    }

    void stripMessages() {
        state->JouRecord.FileName = "\\anim\\walk.gif";
        ImageControl strip;
        strip.resize(6, 2);
        media->FillColour(&strip, media::kClRed);
        media::MaskedImageList list(3, 3);  // the wrong size: every frame is refused
        prompter->expectDialog("MessOk", 1).expectDialog("MessOk", 1);
        media->SplitStripToImageList(&strip, list, 2, 2, 3);
        QCOMPARE(texts(), QStringList(2, "The file \\anim\\walk.gif cannot be cut into frames."));

        ImageControl background;
        background.resize(10, 10);
        media->FillColour(&background, media::kClGreen);
        prompter->expectDialog("MessOk", 1);
        media->ComposeFramesOnBackground(list, &strip, &background, 2, media::kClWhite, 2, 3, 0, 0);
        QCOMPARE(texts().last(), QString("The frames of the strip cannot be laid over the background."));

        media::MaskedImageList good(3, 2);
        media->ComposeFramesOnBackground(good, &strip, &background, 2, media::kClRed, 2, 3, 0, 0);
        QCOMPARE(QColor(strip.target().Picture.pixel(5, 1)), QColor(0, 128, 0));
    }

    void captionRefusedOnAnEmptyControl() {
        ImageControl c;
        c.resize(0, 0);
        prompter->expectDialog("MessOk", 1);
        media->DrawFittedCaption("Title", &c, 10, 10);
        QCOMPARE(texts(), QStringList{"The caption cannot be drawn into the picture."});
    }

    void textElementIntoTheControl() {
        ImageControl c;
        media->RenderTextElement("Hello", "Arial,Bold,12", "Centred,0,1,1", media::kClBlack,
                                 media::kClRed, &c, 5, 6, 120, 40);
        QCOMPARE(c.geometry(), QRect(5, 6, 120, 40));
        QCOMPARE(c.target().Picture.size(), QSize(120, 40));
    }

    void richText() {
        put("txt/a.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b Bold\\b0  text}");
        put("txt/b.txt", "caf\xe9");
        put("txt/deep.rtf", "{\\rtf1 x" + QByteArray(1000, '{'));
        QTextEdit edit;
        QVERIFY(media->LoadRichTextFile(&edit, "\\txt\\a.rtf"));
        QCOMPARE(edit.toPlainText(), QString("Bold text"));
        QVERIFY(media->LoadRichTextFile(&edit, "\\txt\\b.txt"));
        QCOMPARE(edit.toPlainText(), QString::fromUtf8("café"));
        QVERIFY_THROWS_EXCEPTION(platform::FileError, media->LoadRichTextFile(&edit, "\\txt\\deep.rtf"));
        prompter->expectDialog("MessOk", 1);
        QVERIFY(!media->LoadRichTextFile(&edit, "\\txt\\none.rtf"));
        QCOMPARE(texts(), QStringList{"Text file \\txt\\none.rtf not found."});
    }

    void mediaFilesOpenInThePlayer() {
        put("media/clip.avi", "x");
        put("media/song.WAV", "x");
        FakeMediaPlayer player;
        player.media["C:\\media\\clip.avi"] = {.lengthMs = 4000, .videoSize = QSize(320, 240)};
        QWidget panel;
        media::MediaOpened opened;
        QVERIFY(media->OpenElementMedia("\\media\\clip.avi", player, "vvideo1", &panel,
                                        Hold, &opened));
        QCOMPARE(player.display(), &panel);
        QCOMPARE(player.fileName().text(), QString("C:\\media\\clip.avi"));
        QVERIFY(player.isOpen());
        QCOMPARE(player.mode(), FakeMediaPlayer::Mode::Stopped);
        // The authoring tool probes first: the dialogs show length and size.
        QCOMPARE(opened.play, player.currentPlay());
        QVERIFY(opened.probe);
        QCOMPARE(opened.probe->lengthMs, qint64(4000));
        QCOMPARE(opened.probe->videoSize, QSize(320, 240));

        FakeMediaPlayer sound;
        QVERIFY(media->OpenElementMedia("\\media\\song.WAV", sound, "vson1", &panel, Hold));
        QCOMPARE(sound.display(), nullptr);
        QCOMPARE(sound.log, (QStringList{"probe C:\\media\\song.WAV", "open C:\\media\\song.WAV"}));

        // The markers open nothing.
        FakeMediaPlayer idle;
        QVERIFY(media->OpenElementMedia("stop sound", idle, "t", &panel, Hold));
        QVERIFY(media->OpenElementMedia("background disappearance", idle, "t", &panel, Hold));
        QVERIFY(idle.log.isEmpty());

        prompter->expectDialog("MessOk", 1);
        QVERIFY(!media->OpenElementMedia("\\media\\none.mid", idle, "Vperso1", &panel, Hold));
        QCOMPARE(texts(), QStringList{"Vperso1 File \\media\\none.mid not found."});

        // The player's refusal reaches the caller before anything is opened.
        FakeMediaPlayer refusing;
        refusing.defaultMedium.refused = true;
        QVERIFY_THROWS_EXCEPTION(
            platform::MediaError,
            media->OpenElementMedia("\\media\\clip.avi", refusing, "t", &panel, Hold));
        QCOMPARE(refusing.log.size(), 1);
        QVERIFY(refusing.log[0].startsWith("probe "));
    }

    void thePlayersOptionsIgnoreARefusedFile() {
        put("media/clip.mpg", "x");
        media->toolbox().host().options.IgnoreOpenFailures = true;
        FakeMediaPlayer refusing;
        refusing.defaultMedium.refused = true;
        QSignalSpy notices(&refusing, &FakeMediaPlayer::notified);
        const media::MediaOpened opened = media->OpenMediaPlayerFile(
            refusing, platform::VPath("C:\\media\\clip.mpg"), nullptr, Play);
        // Opened without a probe; the refusal is the play's own Failure.
        QVERIFY(!opened.probe);
        QCOMPARE(refusing.log, QStringList{"open C:\\media\\clip.mpg"});
        QVERIFY(notices.wait(2000));
        const auto notice = notices.at(0).at(0).value<FakeMediaPlayer::Notice>();
        QCOMPARE(notice.play, opened.play);
        QCOMPARE(notice.result, FakeMediaPlayer::NotifyResult::Failure);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    MediaRoutinesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "media_routines_test.moc"
