#include "elements/position_editor.h"
#include "dialog_fixture.h"
#include "elements/position_palette.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_media_player.h"
#include "elements/dialog_rules.h"
#include "widgets/look.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QtTest>

using elements::Handle;
using elements::TForm200;
using elements::testing::DialogFixture;

namespace {

core::TElementRecord element(int row, int col, const QString& file, int x, int y, int w, int h) {
    core::TElementRecord r = elements::NewElementRecord();
    r.Kind = row;
    r.Column = col;
    r.FileName = file;
    r.Transition = QStringLiteral("No transition");
    r.Effect = QStringLiteral("No filter");
    r.Action = QStringLiteral("No action");
    r.Speed = 50;
    r.Left = x;
    r.Top = y;
    r.Width = w;
    r.Height = h;
    r.Colour1 = 1;
    r.Text = QStringLiteral("Arial,Regular,12");
    r.Extra = QStringLiteral("0");
    return r;
}

void send(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons,
          std::optional<QPoint> global = std::nullopt) {
    QMouseEvent e(type, QPointF(local), QPointF(global ? *global : w->mapToGlobal(local)),
                  Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

class PositionEditorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;
    std::unique_ptr<TForm200> editor;
    std::unique_ptr<platform::testing::FakeClock> clock;
    std::unique_ptr<platform::testing::FakeMediaPlayerFactory> players;

    // The clock and the players of the preview.
    void withPreviewServices() {
        clock = std::make_unique<platform::testing::FakeClock>();
        players = std::make_unique<platform::testing::FakeMediaPlayerFactory>();
        f->services.clock = clock.get();
        f->services.mediaPlayers = players.get();
    }
    // A strip of n frames of w x h, frame i in colour i of the list.
    void strip(const QString& relative, int w, int h, const QList<QRgb>& colours) {
        QImage image(w * int(colours.size()), h, QImage::Format_RGB32);
        for (int i = 0; i < colours.size(); ++i)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixel(i * w + x, y, colours[i]);
        f->root.writeFile(relative, mediatest::EncodeWithQt(image, "BMP"));
    }

    QByteArray journalBytes() { return f->root.fs().readAll(f->page->jouPath(1)); }
    QByteArray actBytes() { return f->root.fs().readAll(f->page->actPath(1)); }
    std::vector<core::TElementRecord> journal() {
        auto all = core::readRecordFile<core::TElementRecord>(f->root.fs(), f->page->jouPath(1));
        all.erase(all.begin());
        return all;
    }
    // The editor opened on the element shown last at the cell.
    void openAt(int col, int row, bool preview = false) {
        QVERIFY(f->page->FindElementBeforeCell(col, row));
        f->state.JouFile.close();
        QVERIFY(f->state.PosiRecordIndex >= 1);
        f->state.PosiPreview = preview;
        editor = std::make_unique<TForm200>(*f->ctx);
        editor->show();
        QCoreApplication::processEvents();
    }
    QFrame* handle(Handle h) {
        return editor->findChild<QFrame*>(QString::fromLatin1(elements::HandleName(h)));
    }
    QWidget* image1() { return editor->findChild<QWidget*>(QStringLiteral("Image1")); }
    void key(int k) { QTest::keyClick(editor.get(), Qt::Key(k)); }
    // Esc, then the editor's close (message 113 answered when asked).
    void closeWithEsc(std::optional<int> answer113) {
        if (answer113) {
            f->prompter.expectDialog(QStringLiteral("FOC"), *answer113);
        }
        key(Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!editor->isVisible());
    }

private slots:
    void init() {
        f = std::make_unique<DialogFixture>();
        f->picture("drive-d/A.BMP", 100, 50);
        f->picture("drive-d/B.BMP", 40, 40);
    }
    void cleanup() {
        editor.reset();
        f.reset();
        players.reset();
        clock.reset();
    }

    void theWindowIsFramelessBlackAndOfTheProjectSize() {
        f->writeAct({element(5, 1, QStringLiteral("\\A.BMP"), 10, 10, 100, 50)});
        openAt(1, 5);
        QVERIFY(editor->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(editor->size(), QSize(640, 480));
        QVERIFY(image1()->isVisible());
        QCOMPARE(image1()->geometry(), QRect(10, 10, 100, 50));
        QVERIFY(!editor->model().busy());
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void handlesAreSmallerAroundASmallElement_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("offset");
        QTest::newRow("100 x 24") << 100 << 24 << 4 << 2;
        QTest::newRow("25 x 25") << 25 << 25 << 8 << 4;
    }
    void handlesAreSmallerAroundASmallElement() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, size);
        QFETCH(int, offset);
        f->writeAct({element(5, 1, QStringLiteral("\\A.BMP"), 100, 200, w, h)});
        openAt(1, 5);
        const int L = 100, T = 200, c = offset;
        const std::pair<Handle, QPoint> places[] = {
            {Handle::PGH, {L - c, T - c}},
            {Handle::PGB, {L - c, T + h - c}},
            {Handle::PDH, {L + w - c, T - c}},
            {Handle::PDB, {L + w - c, T + h - c}},
            {Handle::PCG, {L - c, T - c + h / 2}},
            {Handle::PCD, {L + w - c, T - c + h / 2}},
            {Handle::PCH, {L - c + w / 2, T - c}},
            {Handle::PCB, {L - c + w / 2, T + h - c}},
        };
        for (const auto& [hd, at] : places) {
            QFrame* p = handle(hd);
            QVERIFY(p && p->isVisible());
            QCOMPARE(p->geometry(), QRect(at, QSize(size, size)));
        }
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void eachHandleResizesTheElementInTheJournal_data() {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QRect>("result");
        // A 100 x 50 element at (100, 100): 8-pixel handles, offset 4.
        QTest::newRow("PGH") << int(Handle::PGH) << QPoint(20, 0) << QRect(120, 100, 80, 40);
        QTest::newRow("PGB") << int(Handle::PGB) << QPoint(20, 0) << QRect(120, 100, 80, 40);
        QTest::newRow("PDH") << int(Handle::PDH) << QPoint(-20, 10) << QRect(100, 110, 80, 40);
        QTest::newRow("PDB") << int(Handle::PDB) << QPoint(100, 0) << QRect(100, 100, 200, 100);
        QTest::newRow("PCG") << int(Handle::PCG) << QPoint(-10, 7) << QRect(90, 100, 110, 50);
        QTest::newRow("PCD") << int(Handle::PCD) << QPoint(30, 0) << QRect(100, 100, 130, 50);
        QTest::newRow("PCH") << int(Handle::PCH) << QPoint(0, -10) << QRect(100, 90, 100, 60);
        QTest::newRow("PCB") << int(Handle::PCB) << QPoint(5, 25) << QRect(100, 100, 100, 75);
    }
    void eachHandleResizesTheElementInTheJournal() {
        QFETCH(int, handle);
        QFETCH(QPoint, by);
        QFETCH(QRect, result);
        f->writeAct({element(5, 1, QStringLiteral("\\A.BMP"), 100, 100, 100, 50)});
        openAt(1, 5);
        QFrame* p = this->handle(Handle(handle));
        // The pointer's screen positions do not follow the moving handle.
        const QPoint centre(4, 4);
        const QPoint g = p->mapToGlobal(centre);
        send(p, QEvent::MouseButtonPress, centre, Qt::LeftButton, g);
        send(p, QEvent::MouseMove, centre, Qt::LeftButton, g + by);
        send(p, QEvent::MouseButtonRelease, centre, Qt::NoButton, g + by);
        const auto r = journal().at(0);
        QCOMPARE(QRect(r.Left, r.Top, r.Width, r.Height), result);
        QCOMPARE(image1()->geometry(), result);
        QVERIFY(f->state.PosiChanged);
        closeWithEsc(2);
        f->noFailures();
    }

    void refusedResizesLeaveTheJournalAsItWas_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("handle");
        QTest::addColumn<int>("message");
        QTest::newRow("background") << 3 << int(Handle::PDB) << 66;
        QTest::newRow("text") << 30 << int(Handle::PCD) << 118;
        QTest::newRow("character") << 24 << int(Handle::PDB) << 119;
        QTest::newRow("animation") << 27 << int(Handle::PCB) << 119;
        QTest::newRow("keyword list height") << 60 << int(Handle::PCB) << 400;
    }
    void refusedResizesLeaveTheJournalAsItWas() {
        QFETCH(int, row);
        QFETCH(int, handle);
        QFETCH(int, message);
        const bool background = row == 3;
        f->writeAct({element(row, 1, row >= 30 ? QStringLiteral("Hello") : QStringLiteral("\\B.BMP"),
                             background ? 0 : 50, background ? 0 : 60, background ? 640 : 40,
                             background ? 480 : 40)});
        openAt(1, row);
        const QByteArray before = journalBytes();
        QFrame* p = this->handle(Handle(handle));
        f->prompter.expectDialog(QStringLiteral("MessOk"), 1);
        send(p, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
        send(p, QEvent::MouseButtonRelease, {30, 30}, Qt::NoButton);
        QVERIFY(f->prompter.shown().join(u'|').contains(f->msg(message)));
        QCOMPARE(journalBytes(), before);
        QVERIFY(!editor->model().busy());
        QVERIFY(!f->state.PosiChanged);
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void aKeywordListWidensByItsSideHandle() {
        f->writeAct({element(60, 1, QStringLiteral("Mot"), 50, 60, 100, 20)});
        openAt(1, 60);
        QFrame* p = handle(Handle::PCD);
        send(p, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton);
        send(p, QEvent::MouseButtonRelease, {22, 2}, Qt::NoButton);
        // 20 pixels, and the creep of a 4-pixel handle read back with 4.
        QCOMPARE(journal().at(0).Width, 122);
        closeWithEsc(2);
        f->noFailures();
    }

    void anArrowKeyMovesEveryRecordOfAPictureRow() {
        f->writeAct({element(5, 2, QStringLiteral("\\B.BMP"), 50, 60, 40, 40),
                     element(5, 5, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        openAt(5, 5);
        key(Qt::Key_Right);
        const auto records = journal();
        QCOMPARE(records.at(0).Left, 51);
        QCOMPARE(records.at(1).Left, 51);
        QCOMPARE(editor->model().PosiRewrittenCount, 2);
        QCOMPARE(image1()->geometry(), QRect(51, 60, 40, 40));
        closeWithEsc(2);
        f->noFailures();
    }

    void dragMovesTheElementAndItsCentreFollowsThePointer() {
        f->writeAct({element(5, 1, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        openAt(1, 5);
        QWidget* img = image1();
        send(img, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
        QVERIFY(editor->model().dragging());
        // 30 right and 10 down of the element's centre.
        send(img, QEvent::MouseMove, {50, 30}, Qt::LeftButton);
        send(img, QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
        const auto r = journal().at(0);
        QCOMPARE(QPoint(r.Left, r.Top), QPoint(80, 70));
        // The page under the element's old place is black again.
        QCOMPARE(editor->model().page().pixel(55, 65), 0xFF000000u);
        closeWithEsc(2);
        f->noFailures();
    }

    void aClickOnThePageSelectsTheHighestRowEdgesIncluded() {
        f->writeAct({element(5, 1, QStringLiteral("\\A.BMP"), 0, 0, 100, 50),
                     element(30, 1, QStringLiteral("Hi"), 60, 30, 40, 20),
                     element(7, 2, QStringLiteral("\\B.BMP"), 300, 300, 40, 40)});
        openAt(2, 7);
        QCOMPARE(editor->model().HitTest(100, 50), 30);
        QCOMPARE(editor->model().HitTest(10, 10), 5);
        QCOMPARE(editor->model().HitTest(101, 51), 0);
        send(editor->findChild<QWidget*>(QStringLiteral("Image2")), QEvent::MouseButtonPress,
             {100, 50}, Qt::LeftButton);
        QCOMPARE(editor->model().PosiRow, 30);
        QCOMPARE(image1()->geometry(), QRect(60, 30, 40, 20));
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void okAtClosingCopiesTheJournalOverThePageFile() {
        f->writeAct({element(5, 1, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        const QByteArray oldAct = actBytes();
        bool undo = false;
        connect(f->page.get(), &workspace::PageModel::undoEnabledChanged, this,
                [&](bool on) { undo = on; });
        openAt(1, 5);
        key(Qt::Key_Down);
        const QByteArray rebuilt = journalBytes();
        closeWithEsc(1);
        QCOMPARE(actBytes(), rebuilt);
        QCOMPARE(f->root.fs().readAll(f->state.basePath(QStringLiteral("def.cop"))), oldAct);
        QVERIFY(undo);
        QVERIFY(f->state.PosiChanged);
        QCOMPARE(f->records().at(0).Top, 61);
        f->noFailures();
    }

    void cancelAtClosingKeepsThePageFile() {
        f->writeAct({element(5, 1, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        const QByteArray oldAct = actBytes();
        openAt(1, 5);
        key(Qt::Key_Down);
        closeWithEsc(2);
        QCOMPARE(actBytes(), oldAct);
        QVERIFY(!f->state.PosiChanged);
        // The journal is rebuilt from the unchanged element file.
        QCOMPARE(journal().at(0).Top, 60);
        f->noFailures();
    }

    void aFailedCopyOverThePageFileShowsMessage14AndKeepsBothFiles() {
        f->writeAct({element(5, 1, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        f->root.writeFile("c/prog/base/def.cop", "old undo copy");
        const QByteArray oldAct = actBytes();
        openAt(1, 5);
        key(Qt::Key_Down);
        // The disk is full from the answer to message 113 on.
        f->prompter.expectDialog(QStringLiteral("FOC"), [&](QDialog&) {
            f->root.fs().failWritesAfter(0);
            return 1;
        });
        f->prompter.expectDialog(QStringLiteral("MessOk"), 1);  // 14
        f->prompter.expectDialog(QStringLiteral("MessOk"), 1);  // 12: nor the journal
        key(Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        f->root.fs().failWritesAfter(std::nullopt);
        QVERIFY(!editor->isVisible());
        QVERIFY(f->prompter.shown().join(u'|').contains(f->msg(14)));
        QCOMPARE(actBytes(), oldAct);
        QCOMPARE(f->root.readFile("c/prog/base/def.cop"), QByteArray("old undo copy"));
        QVERIFY(!f->state.PosiChanged);
        f->noFailures();
    }

    void aJournalEndingBeforeTheElementClosesTheEditor() {
        f->writeAct({element(5, 1, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        f->state.PosiRecordIndex = 7;
        editor = std::make_unique<TForm200>(*f->ctx);
        editor->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!editor->isVisible());
        QVERIFY(!f->state.PosiChanged);
        f->noFailures();
    }

    void theElementTakesTheHandCursorOfTheProgramFolder() {
        QFile cur(platform::testing::programDir() + QStringLiteral("/handflat.cur"));
        QVERIFY(cur.open(QIODevice::ReadOnly));
        f->root.writeFile("c/prog/handflat.cur", cur.readAll());
        f->writeAct({element(5, 1, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        openAt(1, 5);
        QCOMPARE(image1()->cursor().shape(), Qt::BitmapCursor);
        closeWithEsc(std::nullopt);
        f->root.fs().deleteFile(f->state.appPath(QStringLiteral("handflat.cur")));
        openAt(1, 5);
        QCOMPARE(image1()->cursor().shape(), Qt::ArrowCursor);
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void goToAnEmptyCellKeepsTheElement() {
        f->writeAct({element(5, 2, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        openAt(2, 5);
        f->prompter.expectDialog(QStringLiteral("MessOk"), 1);
        editor->model().BitBtn1Click(6, 1);
        QVERIFY(f->prompter.shown().join(u'|').contains(f->msg(68)));
        QCOMPARE(editor->model().PosiRow, 5);
        QVERIFY(!editor->model().busy());
        QVERIFY(editor->model().handlesVisible());
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void aLetterInLeftLeavesTheRecordAndTheEditorIdle() {
        f->writeAct({element(5, 2, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        openAt(2, 5);
        const QByteArray before = journalBytes();
        auto s = editor->model().palette();
        s.Left = QStringLiteral("abc");
        QVERIFY(!editor->model().BApplicClick(s));
        QCOMPARE(journalBytes(), before);
        QCOMPARE(editor->model().palette().Left, QStringLiteral("50"));
        QVERIFY(!editor->model().busy());
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void thePaletteIsSetUpForTheKind_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("enabledEdits");  // of Edit1..Edit4
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<int>("effectCaption");  // 0: Beffet hidden
        const QStringList all{"BApplic",   "ComboBox3", "ComboBox4", "ComboBox5", "ComboBox7",
                              "ComboBox8", "Edit5",     "Edit7",     "BitBtn3",   "SpinEdit4",
                              "Labfont",   "PaintBox1", "SpinEdit1", "Editinter", "SpinEdit3",
                              "ComboBox1"};
        auto rest = [&](const QStringList& shown) {
            QStringList h;
            for (const QString& n : all)
                if (!shown.contains(n))
                    h << n;
            return h;
        };
        auto row = [&](const char* name, int kind, const char* extra, const char* edits,
                       QStringList shown, int caption) {
            QTest::newRow(name) << kind << QString::fromLatin1(extra) << QString::fromLatin1(edits)
                                << shown << rest(shown) << caption;
        };
        row("video", 2, "0", "1111", {"BApplic"}, 114);
        row("background", 3, "0", "0000", {"ComboBox3", "ComboBox4", "ComboBox5"}, 115);
        row("picture", 5, "0", "1111", {"BApplic", "ComboBox3", "ComboBox4", "ComboBox5"}, 115);
        row("character times", 24, "", "1100",
            {"BApplic", "ComboBox4", "ComboBox5", "ComboBox7", "ComboBox8", "SpinEdit3"}, 114);
        row("panorama", 25, "0", "1111", {"BApplic", "ComboBox3", "ComboBox4"}, 115);
        row("animation", 26, "0", "1100",
            {"BApplic", "ComboBox4", "ComboBox5", "ComboBox8", "Edit5", "Edit7", "BitBtn3",
             "SpinEdit4"}, 114);
        row("text", 30, "0", "1100",
            {"BApplic", "ComboBox3", "ComboBox4", "Labfont", "PaintBox1", "SpinEdit1",
             "Editinter", "ComboBox1"}, 115);
        row("zone", 50, "0", "1111", {"BApplic"}, 0);
        row("keyword list", 60, "0", "1110", {"BApplic"}, 0);
        row("long text", 61, "0", "1111", {"BApplic"}, 0);
    }
    void thePaletteIsSetUpForTheKind() {
        QFETCH(int, row);
        QFETCH(QString, extra);
        QFETCH(QString, enabledEdits);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(int, effectCaption);
        const bool background = row == 3;
        auto r = element(row, 1, row >= 30 && row != 61 ? QStringLiteral("Hello")
                                                        : QStringLiteral("\\B.BMP"),
                         background ? 0 : 50, background ? 0 : 60, background ? 640 : 40,
                         background ? 480 : 40);
        r.Extra = extra.isEmpty() ? f->msg(195) : extra;
        if (row == 61) {
            f->root.writeFile("drive-d/L.TXT", "long");
            r.FileName = QStringLiteral("\\L.TXT");
        }
        f->writeAct({r});
        openAt(1, row);
        elements::TForm101* palette = editor->positionPalette();
        QVERIFY(palette);
        QVERIFY(palette->isVisible());
        QCOMPARE(palette->windowTitle(), QStringLiteral("Positioning"));
        QLineEdit* edits[] = {palette->Edit1, palette->Edit2, palette->Edit3, palette->Edit4};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(edits[i]->isEnabled(), enabledEdits[i] == u'1');
        QCOMPARE(palette->Edit1->text(), QString::number(r.Left));
        for (const QString& n : shown)
            QVERIFY2(palette->findChild<QWidget*>(n)->isVisible(), qPrintable(n));
        for (const QString& n : hidden)
            QVERIFY2(!palette->findChild<QWidget*>(n)->isVisible(), qPrintable(n));
        auto* beffet = palette->findChild<QPushButton*>(QStringLiteral("Beffet"));
        QCOMPARE(beffet->isVisible(), effectCaption != 0);
        if (effectCaption)
            QCOMPARE(beffet->text(), f->msg(effectCaption));
        auto* rows = palette->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
        QCOMPARE(rows->currentIndex(), row - 1);
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void theTransitionDecidesItsParameterControls_data() {
        QTest::addColumn<int>("transition");
        QTest::addColumn<int>("extra2");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("linesText");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("strip, no lines") << 239 << 0 << true << "2" << false << false;
        QTest::newRow("strip, 5 lines") << 240 << 5 << true << "5" << false << false;
        QTest::newRow("wipe, not stretched") << 221 << 0 << false << "" << true << false;
        QTest::newRow("wipe, stretched") << 229 << 1 << false << "" << true << true;
        QTest::newRow("no transition") << 220 << 1 << false << "" << false << false;
    }
    void theTransitionDecidesItsParameterControls() {
        QFETCH(int, transition);
        QFETCH(int, extra2);
        QFETCH(bool, lines);
        QFETCH(QString, linesText);
        QFETCH(bool, stretch);
        QFETCH(bool, ticked);
        auto r = element(5, 1, QStringLiteral("\\B.BMP"), 50, 60, 40, 40);
        r.Transition = f->msg(transition);
        r.Extra2 = extra2;
        f->writeAct({r});
        openAt(1, 5);
        elements::TForm101* palette = editor->positionPalette();
        auto* edit8 = palette->findChild<QLineEdit*>(QStringLiteral("Edit8"));
        auto* check = palette->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
        QCOMPARE(edit8->isVisible(), lines);
        if (lines)
            QCOMPARE(edit8->text(), linesText);
        QCOMPARE(check->isVisible(), stretch);
        if (stretch)
            QCOMPARE(check->isChecked(), ticked);
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void thePalettesGoToAnEmptyCellShowsMessage68() {
        f->writeAct({element(5, 2, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        openAt(2, 5);
        elements::TForm101* palette = editor->positionPalette();
        palette->findChild<QComboBox*>(QStringLiteral("ComboBox2"))->setCurrentIndex(5);
        palette->findChild<QComboBox*>(QStringLiteral("ComboBox6"))->setCurrentIndex(0);
        f->prompter.expectDialog(QStringLiteral("MessOk"), 1);
        palette->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        QCoreApplication::processEvents();
        QVERIFY(f->prompter.shown().join(u'|').contains(f->msg(68)));
        QCOMPARE(editor->model().PosiRow, 5);
        QVERIFY(editor->positionPalette() && editor->positionPalette()->isVisible());
        f->noFailures();
    }

    void lettersInThePalettesLeftChangeNothingAndEscClosesTheEditor() {
        f->writeAct({element(5, 2, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        openAt(2, 5);
        const QByteArray before = journalBytes();
        elements::TForm101* palette = editor->positionPalette();
        palette->Edit1->setText(QStringLiteral("abc"));
        palette->findChild<QPushButton*>(QStringLiteral("BApplic"))->click();
        QCOMPARE(journalBytes(), before);
        QVERIFY(!editor->model().busy());
        QVERIFY(palette->isVisible());
        QTest::keyClick(palette, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!editor->isVisible());
        QVERIFY(!f->state.PosiChanged);
        f->noFailures();
    }

    void thePalettesMoveWritesItsListsIntoTheRecord() {
        f->writeAct({element(5, 2, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        openAt(2, 5);
        elements::TForm101* palette = editor->positionPalette();
        palette->Edit1->setText(QStringLiteral("70"));
        auto* speed = palette->findChild<QComboBox*>(QStringLiteral("ComboBox4"));
        speed->setCurrentIndex(speed->findText(QStringLiteral("9")));
        palette->findChild<QComboBox*>(QStringLiteral("ComboBox5"))->setCurrentIndex(-1);
        palette->findChild<QPushButton*>(QStringLiteral("BApplic"))->click();
        const auto r = journal().at(0);
        QCOMPARE(r.Left, 70);
        QCOMPARE(r.Speed, 9);
        // A list without selection leaves its field.
        QCOMPARE(r.Effect, QStringLiteral("No filter"));
        QVERIFY(editor->positionPalette()->isVisible());
        closeWithEsc(2);
        f->noFailures();
    }

    void theHourglassAtSpeed50PreviewsInTheEditorsOwnSteps() {
        withPreviewServices();
        auto r = element(5, 1, QStringLiteral("\\B.BMP"), 50, 60, 40, 40);
        r.Transition = f->msg(256);
        r.Speed = 50;
        f->writeAct({r});
        openAt(1, 5, true);
        auto& m = editor->model();
        QVERIFY(m.previewing());
        QVERIFY(m.busy());
        QVERIFY(!m.handlesVisible());
        std::vector<int> progress;
        int ticks = 0;
        while (m.previewing() && ticks < 100) {
            clock->advance(16);  // one display frame per tick
            ++ticks;
            if (m.previewing() && !m.previewState().TransitionDone)
                progress.push_back(m.previewState().TransitionProgress);
        }
        std::vector<int> expected;
        for (int p = 5; p <= 100; p += 5)
            expected.push_back(p);
        for (int p : {106, 122, 138, 154, 170, 186})
            expected.push_back(p);
        QCOMPARE(progress, expected);
        // The tick at 201 ends the effect, the next one the preview.
        QCOMPARE(ticks, 28);
        QVERIFY(m.handlesVisible());
        QVERIFY(!m.busy());
        QVERIFY(!f->state.PosiPreview);
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void aCountedCharacterEndsOnItsFinalFrameChoice_data() {
        QTest::addColumn<int>("finalImage");
        QTest::addColumn<int>("pageFrame");     // the frame the page shows at the end
        QTest::addColumn<int>("elementFrame");  // the frame Image1 shows afterwards
        QTest::newRow("first") << 1 << 0 << 0;
        QTest::newRow("last") << 2 << 4 << 4;
        QTest::newRow("none") << 3 << 4 << 0;
        QTest::newRow("current") << 0 << 4 << 0;
    }
    void aCountedCharacterEndsOnItsFinalFrameChoice() {
        QFETCH(int, finalImage);
        QFETCH(int, pageFrame);
        QFETCH(int, elementFrame);
        withPreviewServices();
        const QList<QRgb> colours{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                  0xFF00FFFFu};
        strip("drive-d/S.BMP", 20, 20, colours);
        auto r = element(24, 1, QStringLiteral("\\S.BMP"), 100, 100, 20, 20);
        r.Colour1 = 5;
        r.Colour2 = 3;  // three times
        r.Extra = f->msg(195);
        r.Extra2 = finalImage;
        r.Speed = 50;   // 60 ms
        f->writeAct({r});
        openAt(1, 24, true);
        auto& m = editor->model();
        QVERIFY(m.previewing());
        for (int tick = 1; tick <= 14; ++tick) {
            clock->advance(60);
            QCOMPARE(m.page().pixel(105, 105), colours[tick % 5]);
        }
        clock->advance(60);
        QCOMPARE(m.page().pixel(105, 105), colours[pageFrame]);
        QVERIFY(m.previewing());
        clock->advance(60);
        QVERIFY(!m.previewing());
        QVERIFY(m.handlesVisible());
        QCOMPARE(m.element().Picture.pixel(5, 5), colours[elementFrame]);
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void aMovingAnimationEndsShortOfItsArrival() {
        withPreviewServices();
        f->picture("drive-d/M.BMP", 10, 10);
        auto r = element(26, 1, QStringLiteral("\\M.BMP"), 0, 0, 10, 10);
        r.Colour1 = 1;
        r.Colour2 = 3;
        r.Text = QStringLiteral("100");
        r.Extra = QStringLiteral("0");
        r.Extra2 = 1;
        r.Speed = 50;
        f->writeAct({r});
        openAt(1, 26, true);
        auto& m = editor->model();
        QList<int> xs;
        while (m.previewing() && xs.size() < 10) {
            clock->advance(60);
            if (m.previewing())
                xs << m.movingPoint().x();
        }
        // Three segments, then the end frame at 3 x (100 div 3).
        QCOMPARE(xs, (QList<int>{0, 33, 66, 99}));
        QVERIFY(m.handlesVisible());
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void aKeywordOutsideTheCatalogueShowsMessage40Once() {
        withPreviewServices();
        f->writeAct({element(3, 1, QStringLiteral("\\A.BMP"), 0, 0, 640, 480),
                     element(5, 2, QStringLiteral("\\B.BMP"), 50, 60, 40, 40)});
        auto records = f->records();
        records[1].Transition = f->msg(125);
        f->writeAct(records);
        f->prompter.expectDialog(QStringLiteral("MessOk"), 1);
        openAt(2, 5, true);
        auto& m = editor->model();
        QVERIFY(!m.previewing());
        QVERIFY(!m.busy());
        QVERIFY(m.handlesVisible());
        const QRgb background = m.page().pixel(60, 70);
        clock->advance(1000);
        QCOMPARE(m.page().pixel(60, 70), background);
        QStringList forty;
        for (const QString& shown : f->prompter.shown())
            if (shown.contains(f->msg(40)))
                forty << shown;
        QCOMPARE(forty.size(), 1);
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void aVideoPreviewPlaysOnThePanelAndEndsWithItsNotice() {
        withPreviewServices();
        f->root.writeFile("drive-d/V.AVI", "avi");
        auto r = element(2, 1, QStringLiteral("\\V.AVI"), 20, 30, 160, 120);
        r.Colour1 = 0;
        r.Colour2 = 5000;
        f->writeAct({r});
        openAt(1, 2, true);
        auto& m = editor->model();
        QVERIFY(m.previewing());
        QVERIFY(!players->made.empty());
        auto* player = players->made.back().data();
        QVERIFY(player->log.join(u'|').contains(QStringLiteral("play")));
        QVERIFY(m.videoShown());
        QVERIFY(editor->findChild<QWidget*>(QStringLiteral("Panel1"))->isVisible());
        player->finishPlaying();
        QCoreApplication::processEvents();
        QVERIFY(!m.previewing());
        QVERIFY(m.handlesVisible());
        QVERIFY(!editor->findChild<QWidget*>(QStringLiteral("Panel1"))->isVisible());
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void aRefusedVideoLeavesTheHandlesAndALateNoticeIsIgnored() {
        withPreviewServices();
        f->root.writeFile("drive-d/V.AVI", "avi");
        f->root.writeFile("drive-d/BAD.AVI", "bad");
        players->media.insert(QStringLiteral("D:\\BAD.AVI"), {10000, {0, 0}, true});
        auto good = element(2, 2, QStringLiteral("\\V.AVI"), 20, 30, 160, 120);
        good.Colour2 = 5000;
        auto bad = element(2, 3, QStringLiteral("\\BAD.AVI"), 20, 30, 160, 120);
        f->writeAct({good, element(5, 1, QStringLiteral("\\B.BMP"), 400, 300, 40, 40), bad});
        // The good one plays, ends, and the author clicks the picture.
        openAt(2, 2, true);
        auto& m = editor->model();
        auto* player = players->made.back().data();
        QVERIFY(m.videoShown());
        platform::MediaPlayer::Notice stale{player->currentPlay(),
                                            platform::MediaPlayer::NotifyResult::Successful, {}};
        player->finishPlaying();
        QCoreApplication::processEvents();
        send(editor->findChild<QWidget*>(QStringLiteral("Image2")), QEvent::MouseButtonPress,
             {410, 310}, Qt::LeftButton);
        QCOMPARE(m.PosiRow, 5);
        emit player->notified(stale);
        QCoreApplication::processEvents();
        QCOMPARE(m.PosiRow, 5);
        QVERIFY(m.handlesVisible());
        QVERIFY(!m.busy());
        closeWithEsc(std::nullopt);
        // The refused one: its message, then the handles.
        f->prompter.expectDialog(QStringLiteral("MessOk"), 1);
        openAt(3, 2, true);
        QVERIFY(!editor->model().previewing());
        QVERIFY(editor->model().handlesVisible());
        QVERIFY(!editor->model().busy());
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void escDuringACountedPreviewEndsItWithItsEndFrame() {
        withPreviewServices();
        const QList<QRgb> colours{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
        strip("drive-d/S.BMP", 20, 20, colours);
        auto r = element(24, 1, QStringLiteral("\\S.BMP"), 100, 100, 20, 20);
        r.Colour1 = 3;
        r.Colour2 = 50;
        r.Extra = f->msg(195);
        r.Extra2 = 1;
        r.Speed = 50;
        f->writeAct({r});
        openAt(1, 24, true);
        auto& m = editor->model();
        clock->advance(60);
        key(Qt::Key_Escape);
        QVERIFY(m.previewing());
        clock->advance(60);
        QVERIFY(!m.previewing());
        QVERIFY(m.handlesVisible());
        closeWithEsc(std::nullopt);
        f->noFailures();
    }

    void aTextColourFromThePaletteIsWrittenWithTheBlocksSize() {
        auto r = element(30, 1, QStringLiteral("Hello,World"), 50, 60, 40, 20);
        r.Text = QStringLiteral("Arial,") + f->msg(130) + QStringLiteral(",12");
        r.Effect = f->msg(145) + QStringLiteral(",0,0,0");
        r.Colour1 = 0;
        r.Colour2 = 0x808080;
        f->writeAct({r});
        openAt(1, 30);
        elements::TForm101* palette = editor->positionPalette();
        QVERIFY(palette);
        f->prompter.expectColour(QColor(Qt::red));
        QTest::mouseClick(palette->findChild<QWidget*>(QStringLiteral("PaintBox1")),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
        const auto written = journal().at(0);
        QCOMPARE(media::FromStored(written.Colour1), media::kClRed);
        QCOMPARE(written.Text, r.Text);
        // The block measured again: two lines are higher than the old 20.
        QVERIFY(written.Height > 20);
        QVERIFY(!editor->model().busy());
        QVERIFY(editor->positionPalette()->isVisible());
        closeWithEsc(2);
        f->noFailures();
    }

    void oddRecordsStillOpenTheEditorWithHandles() {
        auto odd = element(70, 1, QStringLiteral("\\B.BMP"), 0, 0, 40, 40);
        auto pano = element(25, 1, QStringLiteral("\\A.BMP"), 200, 0, 50, 50);
        pano.Extra = QStringLiteral("abc");
        auto character = element(24, 2, QStringLiteral("\\missing.BMP"), 300, 300, 40, 40);
        character.Colour1 = 0;
        f->writeAct({odd, pano, character});
        f->prompter.expectDialog(QStringLiteral("MessOk"), 1);  // the missing strip
        openAt(2, 24);
        QVERIFY(editor->model().handlesVisible());
        QVERIFY(!editor->model().busy());
        QCOMPARE(image1()->geometry(), QRect(300, 300, 40, 40));
        closeWithEsc(std::nullopt);
        f->noFailures();
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    PositionEditorTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "position_editor_test.moc"
