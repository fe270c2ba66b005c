// The main window's commands driven through its menus, buttons, keys and
// grid, offscreen, every modal window answered by a scripted prompter.
#include "core/records.h"
#include "core/typed_file.h"
#include "main_window_fixture.h"
#include "page_fixture.h"
#include "platform/application.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"
#include "workspace/commands.h"
#include "workspace/element_dialog_stand_in.h"
#include "workspace/grid_commands.h"
#include "workspace/page_dialogs.h"
#include "workspace/page_grid.h"
#include "workspace/transition_catalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::VPath;
using platform::testing::FakeProcesses;

Q_DECLARE_METATYPE(ExternalProgram)

namespace {

// Page n of the open project holds these elements, loaded into the grid
// with its journal written, and the project unmodified.
void openPage(MainWindowFixture& f, const std::vector<core::TElementRecord>& records,
              int page = 1) {
    auto& s = f.window->state();
    core::TPageRecord p;
    p.PageNumber = page;
    p.Title = QStringLiteral("Page %1").arg(page);
    s.PagesFile.write(s.PagesFile.appendIndex(), p);
    core::writeRecordFile(f.root.fs(), VPath(QStringLiteral("C:\\prog\\base\\%1.ACT").arg(page)),
                          records);
    f.window->page().FillPageCombo(page);
    s.CurrentPage = page;
    s.ActFile.close();
    f.window->page().ClearGrid();
    f.window->page().LoadPage(page);
    f.window->page().WritePageJournal(page);
    s.Modified = 0;
}

QByteArray fileBytes(MainWindowFixture& f, const QString& relative) {
    return f.root.fileExists(relative) ? f.root.readFile(relative) : QByteArray();
}

QString failures(MainWindowFixture& f) {
    return f.prompter.failures().join('\n');
}

void activate(MainWindowFixture& f) {
    f.show();
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void shortcuts_reach_their_commands_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("dialog");  // the window the command shows
        QTest::addColumn<int>("answer");
        QTest::newRow("new project") << QKeySequence("Ctrl+N") << "Nouveau1"
                                     << "" << 0;
        QTest::newRow("open project") << QKeySequence("Ctrl+O") << "Ouvrir1"
                                      << "open" << 0;
        QTest::newRow("save") << QKeySequence("Ctrl+E") << "Enreg"
                              << "save" << 0;
        QTest::newRow("save as") << QKeySequence("Ctrl+S") << "Enregistrersous1"
                                 << "save" << 0;
        QTest::newRow("copy") << QKeySequence("Ctrl+C") << "Copier1"
                              << "" << 0;
        QTest::newRow("cut") << QKeySequence("Ctrl+X") << "Couper1"
                             << "" << 0;
        QTest::newRow("paste") << QKeySequence("Ctrl+V") << "Coller1"
                               << "" << 0;
        QTest::newRow("clear") << QKeySequence(Qt::Key_Delete) << "Supprimer1"
                               << "" << 0;
        QTest::newRow("insert column") << QKeySequence(Qt::Key_Insert) << "InsCol"
                                       << "" << 0;
        QTest::newRow("copy page") << QKeySequence("Ctrl+Z") << "CopierPage1"
                                   << "" << 0;
        QTest::newRow("paste page") << QKeySequence("Ctrl+J") << "CollerPage1"
                                    << "" << 0;
        QTest::newRow("position") << QKeySequence("Ctrl+P") << "Positionnement2"
                                  << "MessOk" << int(widgets::ResultOk);
        QTest::newRow("quit") << QKeySequence("Alt+F4") << "Qitter1"
                              << "FYNC" << int(widgets::ResultNo);
    }
    void shortcuts_reach_their_commands() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, item);
        QFETCH(QString, dialog);
        QFETCH(int, answer);
        MainWindowFixture f;
        QVERIFY(f.start());
        activate(f);
        openPage(f, {element(4, 1, "\\a.jpg")});
        // Paste and Paste Page have something to paste.
        f.window->StringGrid1->selectCells(1, 4, 1, 4);
        f.window->gridCommands().Copier1Click("Copier1");
        f.window->gridCommands().CopierPage1Click();
        f.window->StringGrid1->setCurrentCell(6, 9);  // an empty cell
        f.window->state().CurrentCol = 6;
        f.window->state().CurrentRow = 9;
        auto* action = f.window->findChild<QAction*>(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        QSignalSpy triggered(action, &QAction::triggered);
        if (dialog == "open") {
            f.prompter.expectOpenFile(std::nullopt);  // refused
        } else if (dialog == "save") {
            f.prompter.expectSaveFile(std::nullopt);
        } else if (!dialog.isEmpty()) {
            f.prompter.expectDialog(dialog, answer);
        }
        f.window->StringGrid1->setFocus();
        QTest::keySequence(f.window->StringGrid1, keys);
        QCOMPARE(triggered.count(), 1);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void copy_paste_clear_and_undo_through_the_keys() {
        MainWindowFixture f;
        QVERIFY(f.start());
        activate(f);
        openPage(f, {element(4, 1, "\\A.jpg"), element(5, 1, "\\B.jpg")});
        auto* grid = f.window->StringGrid1;
        auto& page = f.window->page();
        QVERIFY(!f.window->Coller1->isEnabled());
        QVERIFY(!f.window->BColler->isEnabled());
        grid->setFocus();
        grid->selectCells(1, 4, 1, 5);
        QTest::keySequence(grid, QKeySequence("Ctrl+C"));
        QVERIFY(f.window->Coller1->isEnabled());
        QVERIFY(f.window->Collspec1->isEnabled());
        QVERIFY(f.window->BColler->isEnabled());

        grid->selectCells(3, 4, 3, 7);
        QTest::keySequence(grid, QKeySequence("Ctrl+V"));
        QCOMPARE(page.cell(3, 4), QStringLiteral("A.jpg"));
        QCOMPARE(page.cell(3, 5), QStringLiteral("B.jpg"));
        QCOMPARE(page.cell(3, 6), QStringLiteral("A.jpg"));
        QCOMPARE(page.cell(3, 7), QStringLiteral("B.jpg"));
        QCOMPARE(f.window->state().Modified, 1);
        QVERIFY(f.window->Dfaire1->isEnabled());
        QVERIFY(!f.window->ProgressBar1->isVisible());
        const auto journal =
            core::readRecordFile<core::TElementRecord>(f.root.fs(), VPath("C:\\prog\\base\\1.Jou"));
        QCOMPARE(journal.size(), size_t(7));  // record 0 and six elements

        f.window->Dfaire1->trigger();
        QVERIFY(page.cellEmpty(3, 4));
        QCOMPARE(page.cell(1, 4), QStringLiteral("A.jpg"));
        QVERIFY(!f.window->Dfaire1->isEnabled());

        grid->selectCells(1, 4, 1, 4);
        QTest::keySequence(grid, QKeySequence(Qt::Key_Delete));
        QVERIFY(page.cellEmpty(1, 4));
        QCOMPARE(page.cell(1, 5), QStringLiteral("B.jpg"));

        // The paste button pastes only while Paste may run.
        grid->selectCells(8, 4, 8, 4);
        f.window->BColler->click();
        QCOMPARE(page.cell(8, 4), QStringLiteral("A.jpg"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void select_commands() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        auto& s = f.window->state();
        s.CurrentCol = 4;
        s.CurrentRow = 7;
        f.window->Toutselec1->trigger();
        QCOMPARE(f.window->StringGrid1->selectionRect(), CellRange(1, 1, 20, 61));
        f.window->SelecC->trigger();
        QCOMPARE(f.window->StringGrid1->selectionRect(), CellRange(4, 1, 4, 61));
        f.window->SelecL->trigger();
        QCOMPARE(f.window->StringGrid1->selectionRect(), CellRange(1, 7, 20, 7));
    }

    void paste_special_carries_the_checked_groups() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        auto source = element(5, 1, "\\new.jpg", 1, 2, 3, 4);
        source.Action = "Go to page";
        source.Transition = "Wipe up";
        auto target = element(6, 2, "\\old.jpg", 10, 20, 30, 40);
        openPage(f, {source, target});
        auto* grid = f.window->StringGrid1;
        grid->selectCells(1, 5, 1, 5);
        f.window->Copier1->trigger();
        grid->selectCells(2, 6, 2, 6);
        f.prompter.expectDialog("FormCollSpec", [](QDialog& d) {
            auto& form = static_cast<TFormCollSpec&>(d);
            if (!form.CheckBox1->isChecked() || !form.CheckBox2->isChecked() ||
                !form.CheckBox3->isChecked()) {
                return int(widgets::ResultCancel);  // all three start checked
            }
            form.CheckBox1->setChecked(false);
            form.CheckBox2->setChecked(false);
            form.BitBtn1->click();
            return form.result();
        });
        f.window->Collspec1->trigger();
        const auto act =
            core::readRecordFile<core::TElementRecord>(f.root.fs(), VPath("C:\\prog\\base\\1.ACT"));
        QCOMPARE(act.size(), size_t(3));
        QCOMPARE(act[2].Action, QStringLiteral("Go to page"));
        QCOMPARE(act[2].FileName, QStringLiteral("\\old.jpg"));
        QCOMPARE(act[2].Transition, QString());
        QCOMPARE(f.window->page().cell(2, 6), QStringLiteral("old.jpg"));

        // Cancel pastes nothing.
        f.prompter.expectDialog("FormCollSpec", int(widgets::ResultCancel));
        const QByteArray before = fileBytes(f, "c/prog/base/1.ACT");
        f.window->Collspec1->trigger();
        QCOMPARE(fileBytes(f, "c/prog/base/1.ACT"), before);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void page_commands() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        // Without a page.
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->SupprimerPage1->trigger();
        QCOMPARE(f.prompter.texts().last(), f.msg(80));
        f.window->CollerPage1->setEnabled(true);
        f.prompter.expectDialog("MessOk", widgets::ResultOk).expectDialog("Form2", widgets::ResultCancel);
        f.window->CollerPage1->trigger();
        QCOMPARE(f.prompter.texts().at(1), f.msg(60));

        openPage(f, {element(5, 1, "\\one.jpg")});
        f.window->CopierPage1->trigger();
        QVERIFY(f.window->CollerPage1->isEnabled());
        QVERIFY(f.root.fileExists("c/prog/page.cop"));

        f.prompter.expectDialog("FYNC", widgets::ResultNo);
        f.window->SupprimerPage1->trigger();
        QCOMPARE(f.window->state().CurrentPage, 1);
        f.prompter.expectDialog("FYNC", widgets::ResultYes);
        f.window->SupprimerPage1->trigger();
        QCOMPARE(f.prompter.texts().last(), f.msg(94));
        QCOMPARE(f.window->state().CurrentPage, 0);
        QCOMPARE(f.window->ComboPage->count(), 0);
        QVERIFY(!f.root.fileExists("c/prog/base/1.ACT"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void rows_open_their_element_dialog_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1 sound") << 1 << "FormSon"
                                 << "Place a sound file";
        QTest::newRow("2 video") << 2 << "Formvid"
                                 << "Place a video";
        QTest::newRow("3 background") << 3 << "FormVis"
                                      << "Place an image";
        QTest::newRow("24 character") << 24 << "formperso"
                                      << "Create a Character";
        QTest::newRow("25 panorama") << 25 << "vpan"
                                     << "Place a panorama";
        QTest::newRow("27 animation") << 27 << "Formanim"
                                      << "Create an animation";
        QTest::newRow("45 text") << 45 << "Formtext"
                                 << "Create text";
        QTest::newRow("55 hot zone") << 55 << "FormZone"
                                     << "Create a hot-zone";
        QTest::newRow("60 keywords") << 60 << "Formmot"
                                     << "Create keywords";
        QTest::newRow("61 long text") << 61 << "FormLgT"
                                      << "Place a text file";
    }
    // No element dialog is registered here: each row opens the stand-in of
    // its dialog, which names the dialog it stands for.
    void rows_open_their_element_dialog() {
        QFETCH(int, row);
        QFETCH(QString, dialog);
        QFETCH(QString, caption);
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        openPage(f, {element(row, 2, "\\x")});
        auto& s = f.window->state();
        QString shownCaption;
        QString standsFor;
        QString namedFor;
        int cellHasElement = -1;
        int openRow = 0;
        int openCol = 0;
        auto answer = [&](QDialog& d) {
            shownCaption = d.windowTitle();
            auto* standIn = qobject_cast<ElementDialogStandIn*>(&d);
            standsFor = standIn ? ElementDialogName(standIn->dialogClass()) : QString();
            namedFor = d.property("elementDialog").toString();
            cellHasElement = s.CellHasElement;
            openRow = s.CurrentRow;
            openCol = s.CurrentCol;
            return int(widgets::ResultCancel);
        };
        // Enter on a cell with an element, a double-click on an empty one.
        f.prompter.expectDialog(ElementDialogStandIn::kObjectName, answer);
        f.window->StringGrid1->setCurrentCell(2, row);
        QTest::keyClick(f.window->StringGrid1, Qt::Key_Return);
        QCOMPARE(standsFor, dialog);
        QCOMPARE(namedFor, dialog);
        QCOMPARE(shownCaption, caption);
        QCOMPARE(cellHasElement, 1);
        QCOMPARE(openRow, row);
        QCOMPARE(openCol, 2);
        QCOMPARE(s.LastModalResult, int(widgets::ResultCancel));

        standsFor.clear();
        f.prompter.expectDialog(ElementDialogStandIn::kObjectName, answer);
        auto* grid = f.window->StringGrid1;
        grid->scrollTo(grid->model()->index(row - 1, 4));
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 4));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(standsFor, dialog);
        QCOMPARE(cellHasElement, 0);
        QCOMPARE(openCol, 5);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void a_cancelled_dialog_changes_nothing() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        openPage(f, {element(5, 3, "\\images\\a.jpg")});
        const QByteArray journal = fileBytes(f, "c/prog/base/1.Jou");
        const QByteArray act = fileBytes(f, "c/prog/base/1.ACT");
        QVERIFY(!journal.isEmpty());
        f.prompter.expectDialog(ElementDialogStandIn::kObjectName, [&](QDialog&) {
            f.window->state().CellText = "other.jpg";  // left behind, not taken
            return int(widgets::ResultCancel);
        });
        f.window->StringGrid1->setCurrentCell(3, 5);
        f.window->BAjout->click();
        QCOMPARE(f.window->page().cell(3, 5), QStringLiteral("a.jpg"));
        QCOMPARE(fileBytes(f, "c/prog/base/1.Jou"), journal);
        QCOMPARE(fileBytes(f, "c/prog/base/1.ACT"), act);
        QCOMPARE(f.window->state().Modified, 0);
        QVERIFY(!f.window->Dfaire1->isEnabled());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void a_dialog_that_saves_updates_cell_journal_and_undo() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        openPage(f, {element(5, 3, "\\images\\a.jpg")});
        QWidget* parent = nullptr;
        f.window->commands().elementDialogs().add(
            ElementDialogClass::FormVis, [&parent](WorkspaceContext& ctx) {
                parent = ctx.dialogParent();
                auto dialog = std::make_unique<QDialog>(ctx.dialogParent());
                dialog->setObjectName("FormVis");
                return dialog;
            });
        f.prompter.expectDialog("FormVis", [&](QDialog&) {
            // What the picture dialog does on OK.
            auto& s = f.window->state();
            s.ActFile.write(s.ActFile.appendIndex(),
                            element(s.CurrentRow, s.CurrentCol, "\\images\\b.jpg"));
            s.CellText = "b.jpg";
            return int(widgets::ResultYes);
        });
        f.cursor.changes.clear();
        f.window->StringGrid1->setCurrentCell(4, 7);
        QTest::keyClick(f.window->StringGrid1, Qt::Key_Return);
        QCOMPARE(parent, f.window.get());
        QCOMPARE(f.window->page().cell(4, 7), QStringLiteral("b.jpg"));
        QCOMPARE(f.window->state().Modified, 1);
        QVERIFY(f.window->Dfaire1->isEnabled());
        const auto journal =
            core::readRecordFile<core::TElementRecord>(f.root.fs(), VPath("C:\\prog\\base\\1.Jou"));
        QCOMPARE(journal.size(), size_t(3));
        QCOMPARE(journal[2].FileName, QStringLiteral("\\images\\b.jpg"));
        QCOMPARE(f.cursor.changes,
                 (std::vector<platform::CursorShape>{platform::CursorShape::Busy,
                                                     platform::CursorShape::Default}));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void preview_starts_the_player_and_closes_the_last_one_first() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->BJouer->click();
        QCOMPARE(f.prompter.texts(), QStringList{f.msg(60)});
        f.window->Excuter1->trigger();  // the menu item needs a page, silently
        QVERIFY(f.processes.starts.empty());

        openPage(f, {element(5, 1, "\\a.jpg")}, 3);
        f.window->BJouer->click();
        QCOMPARE(f.processes.starts.size(), size_t(1));
        QCOMPARE(f.processes.starts[0].program, QStringLiteral("C:\\prog\\runorva"));
        QCOMPARE(f.processes.starts[0].args, (QStringList{"somm", "3"}));
        QCOMPARE(f.processes.starts[0].workDir, QStringLiteral("C:\\prog"));
        QVERIFY(f.windows.sent.empty());
        QCOMPARE(f.window->state().PreviewStarted, 1);

        // The player shows its window; the next preview closes it, and
        // starts the new one once the close has been answered.
        const auto player = f.windows.addWindow("Form1", 4242);
        size_t startsWhenClosed = 99;
        f.windows.onSend = [&](const auto& sent) {
            if (sent.request == platform::WindowRequest::Close) {
                startsWhenClosed = f.processes.starts.size();
                f.windows.removeWindow(sent.window);
            }
        };
        f.window->Excuter1->trigger();
        QCOMPARE(f.windows.sent.size(), size_t(1));
        QCOMPARE(f.windows.sent[0].window, player);
        QCOMPARE(f.windows.sent[0].request, platform::WindowRequest::Close);
        QCOMPARE(startsWhenClosed, size_t(1));
        QCOMPARE(f.processes.starts.size(), size_t(2));
        QCOMPARE(f.processes.starts[1].args, (QStringList{"somm", "3", "C:\\prog"}));

        // No player left open: nothing to close.
        f.window->BJouer->click();
        QCOMPARE(f.windows.sent.size(), size_t(1));
        QCOMPARE(f.processes.starts.size(), size_t(3));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void a_player_that_cannot_start_is_told() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        openPage(f, {element(5, 1, "\\a.jpg")}, 1);
        f.processes.startSucceeds = false;
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->BJouer->click();
        QCOMPARE(f.prompter.texts(), QStringList{f.msg(501) + " C:\\prog\\runorva"});
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void external_programs_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<ExternalProgram>("program");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("fileName");  // of the current cell's element; empty: none
        QTest::addColumn<QString>("expectedProgram");
        QTest::addColumn<bool>("onSearchPath");
        QTest::addColumn<QStringList>("expectedArgs");  // "@" stands for the media file
        const QString draw = "C:\\tools\\my draw";
        QTest::newRow("draw a picture found on D:")
            << draw << ExternalProgram::Draw << 5 << "\\images\\a.jpg" << draw << false
            << QStringList{"@"};
        QTest::newRow("draw on an empty cell")
            << draw << ExternalProgram::Draw << 5 << "" << draw << false << QStringList{};
        QTest::newRow("a command line with arguments")
            << "gimp --new-instance" << ExternalProgram::Draw << 26 << "\\images\\a.jpg"
            << "gimp" << true << QStringList{"--new-instance", "@"};
        QTest::newRow("a quoted program with a blank")
            << "\"C:\\tools\\my draw\" -x" << ExternalProgram::Draw << 5 << "\\images\\a.jpg"
            << draw << false << QStringList{"-x", "@"};
        QTest::newRow("a media path with blanks and a semicolon is one argument")
            << draw << ExternalProgram::Draw << 29 << "\\my media\\a; rm -rf b.jpg" << draw << false
            << QStringList{"@"};
        QTest::newRow("media that no drive holds: the program alone")
            << draw << ExternalProgram::Draw << 5 << "\\images\\gone.jpg" << draw << false
            << QStringList{};
        QTest::newRow("a marker has no media")
            << draw << ExternalProgram::Draw << 5 << "[colour]" << draw << false << QStringList{};
        QTest::newRow("draw does not take a text")
            << draw << ExternalProgram::Draw << 30 << "words" << draw << false << QStringList{};
        QTest::newRow("scan never takes media")
            << draw << ExternalProgram::Scan << 5 << "\\images\\a.jpg" << draw << false
            << QStringList{};
        QTest::newRow("record sound on a sound")
            << draw << ExternalProgram::RecordSound << 1 << "\\images\\a.jpg" << draw << false
            << QStringList{"@"};
        QTest::newRow("view video on a picture: no media")
            << draw << ExternalProgram::ViewVideo << 5 << "\\images\\a.jpg" << draw << false
            << QStringList{};
        QTest::newRow("view video on a video")
            << draw << ExternalProgram::ViewVideo << 2 << "\\images\\a.jpg" << draw << false
            << QStringList{"@"};
        QTest::newRow("edit video never takes media")
            << draw << ExternalProgram::EditVideo << 2 << "\\images\\a.jpg" << draw << false
            << QStringList{};
        QTest::newRow("edit a long text") << draw << ExternalProgram::EditText << 61
                                          << "\\images\\a.jpg" << draw << false << QStringList{"@"};
    }
    void external_programs() {
        QFETCH(QString, line);
        QFETCH(ExternalProgram, program);
        QFETCH(int, row);
        QFETCH(QString, fileName);
        QFETCH(QString, expectedProgram);
        QFETCH(bool, onSearchPath);
        QFETCH(QStringList, expectedArgs);
        MainWindowFixture f;
        const QString driveD = f.root.addDrive('D', platform::DriveKind::Fixed);
        f.root.writeFile("c/tools/my draw", "#!/bin/sh\n");
        f.root.writeFile("drive-d/images/a.jpg", "jpeg");
        f.root.writeFile("drive-d/my media/a; rm -rf b.jpg", "jpeg");
        // A program of the search path is started by the path it is found at.
        const QByteArray savedPath = qgetenv("PATH");
        const auto restorePath = qScopeGuard([&] { qputenv("PATH", savedPath); });
        if (onSearchPath) {
            f.root.writeFile("bin/" + expectedProgram, "#!/bin/sh\n");
            QFile::setPermissions(f.root.native("bin/" + expectedProgram),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            qputenv("PATH", f.root.native("bin").toLocal8Bit());
            expectedProgram = f.root.native("bin/" + expectedProgram);
        }
        QStringList ini(15, "$");
        ini[ExternalProgramLine(program)] = line;
        f.writeSettings(ini);
        QVERIFY(f.start());
        f.show();
        std::vector<core::TElementRecord> records;
        if (!fileName.isEmpty()) {
            records.push_back(element(row, 4, fileName == "[colour]" ? f.msg(120) : fileName));
        }
        openPage(f, records);
        auto& s = f.window->state();
        s.CurrentRow = row;
        s.CurrentCol = 4;
        QStringList searched;
        f.window->commands().setMediaFinder([&](const QString& path) {
            searched << path;
            s.Drives.MediaDrive = "D:";
            return f.root.fs().isFile(VPath("D:" + path));
        });
        f.window->commands().RunExternalProgram(program);
        QCOMPARE(f.processes.starts.size(), size_t(1));
        const FakeProcesses::Start& start = f.processes.starts[0];
        QCOMPARE(start.program, expectedProgram);
        QCOMPARE(start.native, onSearchPath);
        QStringList args = expectedArgs;
        for (QString& a : args) {
            if (a == "@")
                a = driveD + fileName.replace('\\', '/');
        }
        QCOMPARE(start.args, args);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void an_unset_program_opens_the_general_properties_first_data() {
        QTest::addColumn<ExternalProgram>("program");
        QTest::addColumn<bool>("setInDialog");
        QTest::addColumn<bool>("started");
        QTest::newRow("draw, then set") << ExternalProgram::Draw << true << true;
        QTest::newRow("draw, left unset") << ExternalProgram::Draw << false << false;
        QTest::newRow("edit text, then set") << ExternalProgram::EditText << true << true;
        QTest::newRow("edit video stops there") << ExternalProgram::EditVideo << true << false;
        QTest::newRow("scan stops there") << ExternalProgram::Scan << true << false;
    }
    void an_unset_program_opens_the_general_properties_first() {
        QFETCH(ExternalProgram, program);
        QFETCH(bool, setInDialog);
        QFETCH(bool, started);
        MainWindowFixture f;
        f.root.writeFile("c/tools/prog", "#!/bin/sh\n");
        QVERIFY(f.start());
        f.show();
        int opened = 0;
        f.window->commands().hooks().GeneralProperties =
            [&](WorkspaceContext& ctx, std::optional<ExternalProgram> asked) {
            ++opened;
            QCOMPARE(asked, std::optional<ExternalProgram>(program));
            if (setInDialog) {
                ctx.state.GeneralSettings.setLine(ExternalProgramLine(program), "C:\\tools\\prog");
            }
        };
        f.window->commands().RunExternalProgram(program);
        QCOMPARE(opened, 1);
        QCOMPARE(f.processes.starts.size(), size_t(started ? 1 : 0));
    }

    void open_media_runs_the_program_of_the_row_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("line");
        QTest::newRow("picture: draw") << 7 << 0;
        QTest::newRow("sound: record") << 1 << 2;
        QTest::newRow("video: view") << 2 << 3;
        QTest::newRow("long text: edit") << 61 << 13;
    }
    void open_media_runs_the_program_of_the_row() {
        QFETCH(int, row);
        QFETCH(int, line);
        MainWindowFixture f;
        for (const char* name : {"draw", "record", "view", "edit"}) {
            f.root.writeFile(QStringLiteral("c/tools/") + name, "#!/bin/sh\n");
        }
        QStringList ini(15, "$");
        ini[0] = "C:\\tools\\draw";
        ini[2] = "C:\\tools\\record";
        ini[3] = "C:\\tools\\view";
        ini[13] = "C:\\tools\\edit";
        f.writeSettings(ini);
        QVERIFY(f.start());
        f.show();
        openPage(f, {element(row, 2, "\\m.x")});
        f.window->state().CurrentRow = row;
        f.window->state().CurrentCol = 2;
        f.window->StringGrid1->PopupMenu1Popup();
        QVERIFY(f.window->StringGrid1->OpenMediaItem->isEnabled());
        f.window->StringGrid1->OpenMediaItem->trigger();
        QCOMPARE(f.processes.starts.size(), size_t(1));
        QCOMPARE(f.processes.starts[0].program, ini[line]);
    }

    void tutorial() {
        MainWindowFixture f;
        f.root.addDrive('D', platform::DriveKind::Cdrom);
        QVERIFY(f.start());
        f.show();
        auto& s = f.window->state();
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->Tutorial1->trigger();  // no media search yet: not found
        QCOMPARE(f.prompter.texts(), QStringList{f.msg(41)});
        f.root.writeFile("drive-d/tutor/tutor.exe", "x");
        f.window->commands().setMediaFinder([&](const QString& path) {
            s.Drives.MediaDrive = "D:";
            return f.root.fs().isFile(VPath("D:" + path));
        });
        f.window->Btutor->click();
        QCOMPARE(f.processes.starts.size(), size_t(1));
        QCOMPARE(f.processes.starts[0].program, QStringLiteral("D:\\tutor\\tutor.exe"));
        QVERIFY(f.processes.starts[0].args.isEmpty());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void position_element_guards_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("cellText");  // "" empty, "@122" message 122
        QTest::addColumn<int>("message");       // 0: the positioning window opens
        QTest::newRow("empty cell") << 7 << "" << 456;
        QTest::newRow("marker") << 7 << "@122" << 82;
        QTest::newRow("sound") << 1 << "s.wav" << 83;
        QTest::newRow("background") << 3 << "b.jpg" << 66;
        QTest::newRow("not in the journal") << 8 << "lost.jpg" << 68;
        QTest::newRow("a picture") << 7 << "p.jpg" << 0;
    }
    void position_element_guards() {
        QFETCH(int, row);
        QFETCH(QString, cellText);
        QFETCH(int, message);
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        const QString marker = f.msg(122);
        std::vector<core::TElementRecord> records{element(5, 1, "\\first.jpg")};
        if (cellText == "@122") {
            records.push_back(element(row, 4, marker));
        } else if (!cellText.isEmpty() && cellText != "lost.jpg") {
            records.push_back(element(row, 4, "\\" + cellText));
        }
        openPage(f, records);
        if (cellText == "lost.jpg") {
            f.window->page().setCell(4, row, cellText);  // shown, but not in the journal
            f.window->page().setCell(1, 5, QString());
            core::writeRecordFile<core::TElementRecord>(f.root.fs(), VPath("C:\\prog\\base\\1.Jou"),
                                                        {element(1, 1, "\\s.wav")});
        }
        auto& s = f.window->state();
        s.CurrentRow = row;
        s.CurrentCol = 4;
        int opened = 0;
        int index = 0;
        f.window->commands().hooks().PositionEditor = [&](WorkspaceContext& ctx) {
            ++opened;
            index = ctx.state.PosiRecordIndex;
            ctx.state.PosiChanged = true;
        };
        if (message != 0) {
            f.prompter.expectDialog("MessOk", widgets::ResultOk);
        }
        f.window->BPosition->click();
        QCOMPARE(opened, message == 0 ? 1 : 0);
        if (message == 82) {
            QCOMPARE(f.prompter.texts(), QStringList{marker + f.msg(82)});
        } else if (message != 0) {
            QCOMPARE(f.prompter.texts(), QStringList{f.msg(message)});
        } else {
            QCOMPARE(index, 2);  // the picture itself, after the one of step 1
            QVERIFY(!s.PosiChanged);
        }
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void storyboard_mode() {
        MainWindowFixture f;
        QVERIFY(f.start());
        activate(f);
        // Without a page.
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->Storyboard1->trigger();
        QCOMPARE(f.prompter.texts().last(), f.msg(60));
        QVERIFY(f.window->Grille1->isChecked());
        QVERIFY(!f.window->commands().storyboardMode());

        openPage(f, {element(5, 1, "\\a.jpg"), element(9, 3, "\\b.jpg")});
        int built = 0;
        int cleared = 0;
        f.window->commands().hooks().BuildPageListView = [&](WorkspaceContext&, QListWidget& list) {
            ++built;
            list.addItem("a.jpg");
        };
        f.window->commands().hooks().ClearPageListView = [&](WorkspaceContext&) { ++cleared; };
        f.window->BListe->click();
        auto* list = f.window->commands().ListView1;
        QVERIFY(f.window->commands().storyboardMode());
        QVERIFY(list->isVisible());
        QCOMPARE(list->geometry(), f.window->StringGrid1->geometry());
        QCOMPARE(built, 1);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(f.window->BGrille->isVisible());
        QVERIFY(!f.window->BListe->isVisible());
        QVERIFY(f.window->Storyboard1->isChecked());
        QVERIFY(!f.window->EditMenu->menuAction()->isEnabled());
        for (QPushButton* b :
             {f.window->BCopier, f.window->BCouper, f.window->BColler, f.window->BSuppr}) {
            QVERIFY(!b->isEnabled());
        }
        // The grid editing keys do nothing here.
        f.window->StringGrid1->selectCells(1, 5, 1, 5);
        QTest::keySequence(list, QKeySequence("Ctrl+C"));
        QTest::keySequence(list, QKeySequence(Qt::Key_Delete));
        f.window->Copier1->trigger();
        f.window->Supprimer1->trigger();
        QVERIFY(!f.window->Coller1->isEnabled());
        QCOMPARE(f.window->page().cell(1, 5), QStringLiteral("a.jpg"));

        // Clicks on the list's items.
        auto& s = f.window->state();
        f.window->commands().ListViewClick(true, 7);
        QCOMPARE(s.CurrentRow, 1);
        QCOMPARE(s.CurrentCol, 7);
        f.window->commands().ListViewClick(false, 2);  // journal: a.jpg, then b.jpg
        QCOMPARE(s.CurrentRow, 9);
        QCOMPARE(s.CurrentCol, 3);
        QCOMPARE(f.window->StringGrid1->gridRow(), 9);
        f.prompter.expectDialog(ElementDialogStandIn::kObjectName, widgets::ResultCancel);
        f.window->commands().ListViewDblClick(false, 1);
        QCOMPARE(s.CellHasElement, 1);
        QCOMPARE(s.CurrentRow, 5);

        f.window->Grille1->trigger();
        QVERIFY(!f.window->commands().storyboardMode());
        QVERIFY(!list->isVisible());
        QCOMPARE(cleared, 1);
        QVERIFY(f.window->EditMenu->menuAction()->isEnabled());
        QVERIFY(f.window->BCopier->isEnabled());
        QVERIFY(!f.window->BColler->isEnabled());  // nothing copied yet
        QVERIFY(f.window->BListe->isVisible());

        // A page without a journal stays in grid mode.
        QVERIFY(f.root.fs().deleteFile(VPath("C:\\prog\\base\\1.Jou")));
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->BListe->click();
        QCOMPARE(f.prompter.texts().last(), f.msg(19));
        QVERIFY(!f.window->commands().storyboardMode());
        QVERIFY(f.window->BListe->isVisible());
        QVERIFY(f.window->Grille1->isChecked());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void export_saves_first_when_asked() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        int exports = 0;
        f.window->commands().hooks().RunExportDialogs = [&](WorkspaceContext&) { ++exports; };
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->Crerexecutable1->trigger();
        QCOMPARE(exports, 0);
        openPage(f, {});
        f.window->state().Modified = 1;
        // Untitled: Yes goes through the save dialog; cancelling it ends.
        f.prompter.expectDialog("FYNC", widgets::ResultYes).expectSaveFile(std::nullopt);
        f.window->Crerexecutable1->trigger();
        QCOMPARE(exports, 0);
        // No exports the last saved state.
        f.prompter.expectDialog("FYNC", widgets::ResultNo);
        f.window->Crerexecutable1->trigger();
        QCOMPARE(exports, 1);
        // Named: saved, unmodified, exported.
        f.window->state().ProjectFileName = "C:\\shows\\demo.OVJ";
        f.prompter.expectDialog("FYNC", widgets::ResultYes);
        f.window->Crerexecutable1->trigger();
        QCOMPARE(f.store.calls, QStringList{"save"});
        QCOMPARE(f.window->state().Modified, 0);
        QCOMPARE(exports, 2);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void dialogs_of_other_commands_need_what_they_need() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        QStringList ran;
        auto& hooks = f.window->commands().hooks();
        hooks.ProjectFiles = [&](WorkspaceContext&) { ran << "files"; };
        hooks.KeywordList = [&](WorkspaceContext&) { ran << "keywords"; };
        hooks.About = [&](WorkspaceContext&) { ran << "about"; };
        hooks.GeneralProperties = [&](WorkspaceContext&, std::optional<ExternalProgram> program) {
            ran << (program ? "general for a program" : "general");
        };
        hooks.ProjectProperties = [&](WorkspaceContext&) { ran << "project"; };
        hooks.Print = [&](WorkspaceContext&) { ran << "print"; };
        f.prompter.expectDialog("MessOk", widgets::ResultOk)
            .expectDialog("MessOk", widgets::ResultOk)
            .expectDialog("MessOk", widgets::ResultOk);
        f.window->FichiersduProjet1->trigger();
        f.window->ListedesMotsClefs2->trigger();
        f.window->ModifierPage1->trigger();
        QCOMPARE(f.prompter.texts(), (QStringList{f.msg(60), f.msg(60), f.msg(80)}));
        openPage(f, {});
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->FichiersduProjet1->trigger();  // untitled
        QCOMPARE(f.prompter.texts().last(), f.msg(61));
        f.window->state().ProjectFileName = "C:\\shows\\demo.OVJ";
        for (QAction* a :
             {f.window->FichiersduProjet1, f.window->ListedesMotsClefs2, f.window->Aproposde1,
              f.window->Param1, f.window->Paramtreduprojet1, f.window->Imprimer1}) {
            a->trigger();
        }
        QCOMPARE(ran, (QStringList{"files", "keywords", "about", "general", "project", "print"}));
        // Edit Page Number/Title opens the page dialog in edit mode, and the
        // mode ends with the dialog.
        int modeSeen = -1;
        f.prompter.expectDialog("Form2", [&](QDialog&) {
            modeSeen = f.window->state().EditPageMode;
            return int(widgets::ResultCancel);
        });
        f.window->ModifierPage1->trigger();
        QCOMPARE(modeSeen, 1);
        QCOMPARE(f.window->state().EditPageMode, 0);
        QVERIFY(!f.window->NotreSiteWeb1->isVisible());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    // What an element dialog reaches through the context it is made with:
    // the tool's state, the page chooser and the windows of the hooks.
    void an_element_dialog_reaches_the_tool_through_its_context() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        openPage(f, {element(5, 3, "\\images\\a.jpg")}, 4);
        WorkspaceContext* made = nullptr;
        f.window->commands().elementDialogs().add(ElementDialogClass::FormVis,
                                                  [&made](WorkspaceContext& ctx) {
                                                      made = &ctx;
                                                      auto d = std::make_unique<QDialog>(ctx.dialogParent());
                                                      d->setObjectName("FormVis");
                                                      return d;
                                                  });
        int positioned = 0;
        f.window->commands().hooks().PositionEditor = [&](WorkspaceContext& ctx) {
            positioned = ctx.state.CurrentPage;
        };
        int chosen = -1;
        int cancelled = -1;
        f.prompter.expectDialog("FormVis", [&](QDialog&) {
            made->hooks().PositionEditor(*made);
            chosen = made->choosePage();
            cancelled = made->choosePage();
            return int(widgets::ResultCancel);
        });
        f.prompter.expectDialog("Formpage", [](QDialog& d) {
            static_cast<TFormpage&>(d).BitBtn1->click();  // the first live page
            return d.result();
        });
        f.prompter.expectDialog("Formpage", widgets::ResultCancel);
        f.window->StringGrid1->setCurrentCell(3, 5);
        f.window->BAjout->click();
        QCOMPARE(made, &f.window->context());
        QCOMPARE(&made->state, &f.window->state());
        QCOMPARE(&made->page, &f.window->page());
        QCOMPARE(positioned, 4);
        QCOMPARE(chosen, 4);
        QCOMPARE(cancelled, 0);
        QCOMPARE(f.window->state().ChosenPage, 0);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    // After a dialog or a box has closed, the grid's shortcuts work again
    // without a click on the window.
    void shortcuts_work_again_after_a_modal_window_data() {
        QTest::addColumn<QString>("before");  // what shows a modal window
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("cleared");  // the selected cell is empty afterwards
        QTest::addColumn<bool>("copied");   // there is something to paste afterwards
        QTest::newRow("new page cancelled, clear")
            << "new page" << QKeySequence(Qt::Key_Delete) << true << false;
        QTest::newRow("message box, copy")
            << "message" << QKeySequence("Ctrl+C") << false << true;
        QTest::newRow("message box, cut") << "message" << QKeySequence("Ctrl+X") << true << true;
    }
    void shortcuts_work_again_after_a_modal_window() {
        QFETCH(QString, before);
        QFETCH(QKeySequence, keys);
        QFETCH(bool, cleared);
        QFETCH(bool, copied);
        MainWindowFixture f;
        QVERIFY(f.start());
        activate(f);
        openPage(f, {element(5, 1, "\\a.jpg")});
        // The desktop makes the modal window the active one.
        auto activateAndAnswer = [](int result) {
            return [result](QDialog& d) {
                d.activateWindow();
                QTest::qWaitForWindowActive(&d);
                return result;
            };
        };
        if (before == "new page") {
            f.prompter.expectDialog("Form2", activateAndAnswer(widgets::ResultCancel));
            f.window->BNewPage->click();
        } else {
            // Position on an empty cell: message 456.
            f.window->state().CurrentRow = 9;
            f.window->state().CurrentCol = 6;
            f.prompter.expectDialog("MessOk", activateAndAnswer(widgets::ResultOk));
            f.window->BPosition->click();
        }
        // The desktop answers the window's activation request as the
        // program goes on.
        QTRY_COMPARE(QApplication::activeWindow(), f.window.get());
        QCOMPARE(QApplication::focusWidget(), f.window->StringGrid1);
        QVERIFY2(f.prompter.allAnswered(), qPrintable(failures(f)));
        f.window->StringGrid1->selectCells(1, 5, 1, 5);
        const auto key = keys[0];
        QTest::keyClick(f.window.get(), key.key(), key.keyboardModifiers());
        QCOMPARE(f.window->page().cellEmpty(1, 5), cleared);
        QCOMPARE(f.window->Coller1->isEnabled(), copied);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    // A write failure reported while an element dialog is open: the message
    // shows at once, but the close question waits until the dialog has
    // returned; No keeps the tool open, Yes goes on to the save prompt.
    void a_write_failure_inside_a_dialog_closes_once_the_dialog_has_returned() {
        MainWindowFixture f;
        QVERIFY(f.start());
        activate(f);
        openPage(f, {element(5, 3, "\\images\\a.jpg")});
        f.window->commands().elementDialogs().add(ElementDialogClass::FormVis,
                                                  [](WorkspaceContext& ctx) {
                                                      auto d = std::make_unique<QDialog>(ctx.dialogParent());
                                                      d->setObjectName("FormVis");
                                                      d->setWindowTitle("Place an image");
                                                      return d;
                                                  });
        QStringList shownInDialog;
        auto failInDialog = [&](auto report) {
            return [&, report](QDialog&) {
                report();
                shownInDialog = f.prompter.texts();
                return int(widgets::ResultCancel);
            };
        };
        // The element dialog reports its own failure through its context.
        f.prompter.expectDialog("FormVis", failInDialog([&] {
                         f.window->context().closeAfterWriteFailure(f.msg(12));
                     }))
            .expectDialog("MessOk", widgets::ResultOk)
            .expectDialog("FYNC", widgets::ResultNo);
        f.window->StringGrid1->setCurrentCell(3, 5);
        f.window->BAjout->click();
        QCOMPARE(shownInDialog, (QStringList{"Place an image", f.msg(12)}));
        QCOMPARE(f.prompter.texts().size(), 2);  // no close question yet
        QTRY_VERIFY(f.prompter.allAnswered());
        QCOMPARE(f.prompter.texts().last(), f.msg(148));
        QVERIFY(f.window->isVisible());

        // A failure of the page model (the positioning window's) inside the
        // dialog; Yes at the close question asks to save the work.
        f.window->state().Modified = 1;
        f.prompter.expectDialog("FormVis", failInDialog([&] {
                         emit f.window->page().fatalWriteFailure(f.msg(14));
                     }))
            .expectDialog("MessOk", widgets::ResultOk)
            .expectDialog("FYNC", widgets::ResultYes)
            .expectDialog("FYNC", widgets::ResultCancel);
        f.window->BAjout->click();
        QCOMPARE(f.prompter.texts().size(), 5);
        QTRY_VERIFY(f.prompter.allAnswered());
        QCOMPARE(f.prompter.texts().mid(4), (QStringList{f.msg(14), f.msg(148), f.msg(93)}));
        QVERIFY(f.window->isVisible());
        QVERIFY(f.root.fileExists("c/prog/base/1.ACT"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(failures(f)));
    }

    void the_transition_catalogue() {
        MainWindowFixture f;
        QImage thumbnail(16, 12, QImage::Format_RGB32);
        thumbnail.fill(Qt::red);
        f.root.writeFile("c/prog/transitions/.keep", "");
        QVERIFY(thumbnail.save(f.root.native("c/prog/transitions/3.bmp"), "BMP"));
        QVERIFY(f.start());
        QComboBox combo;
        combo.addItem("old");
        f.window->context().FillTransitionCombo(combo);
        QCOMPARE(combo.count(), 39);
        QCOMPARE(combo.itemText(0), f.msg(220));
        QCOMPARE(combo.itemText(38), f.msg(258));
        QCOMPARE(combo.itemData(3, kTransitionThumbnailRole).value<QImage>().size(), QSize(16, 12));
        QVERIFY(combo.itemData(4, kTransitionThumbnailRole).value<QImage>().isNull());
        QComboBox names;
        f.window->context().FillTransitionNames(names);
        QCOMPARE(names.count(), 39);
        QVERIFY(!names.itemData(3, kTransitionThumbnailRole).isValid());
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    CommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "commands_test.moc"
