// The general properties driven through the main window's commands, with
// the file dialog answered by a scripted prompter.
#include "workspace/general_properties.h"
#include "main_window_fixture.h"
#include "platform/application.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"
#include "workspace/commands.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::VPath;

namespace {

struct GeneralFixture : MainWindowFixture {
    GeneralFixture() {
        root.writeFile("c/tools/PLAY.EXE", "stored");
        root.writeFile("c/tools/player", "#!/bin/sh\n");
        QFile::setPermissions(root.native("c/tools/player"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        root.writeFile("c/tools/notes.txt", "text");
        start();
        show();
        window->commands().hooks().GeneralProperties = [](WorkspaceContext& ctx,
                                                          std::optional<ExternalProgram> program) {
            ShowGeneralProperties(ctx, program);
        };
    }
    // Opens the dialog from the menu; inside() clicks in it, and nested()
    // scripts the file dialogs those clicks open.
    void openDialog(std::function<void(TForm26&)> inside, std::function<void()> nested) {
        prompter.expectDialog("Form26", [inside](QDialog& d) {
            auto& form = static_cast<TForm26&>(d);
            inside(form);
            QTest::mouseClick(form.BSortir, Qt::LeftButton);
            return form.result();
        });
        nested();
        window->commands().Param1Click();
    }
    QString failures() const { return prompter.failures().join('\n'); }
};

}  // namespace

class GeneralPropertiesTest : public QObject {
    Q_OBJECT
private slots:
    void each_button_sets_its_line_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("line");
        QTest::newRow("drawing") << "BtChoixRet"
                                 << "EditRet" << 0;
        QTest::newRow("scanning") << "BtChoixSca"
                                  << "EditScan" << 1;
        QTest::newRow("sound input") << "BtChoixSon"
                                     << "EditSons" << 2;
        QTest::newRow("video playing") << "BtChoixVid"
                                       << "EditVideo" << 3;
        QTest::newRow("video editing") << "BtChoixMon"
                                       << "EditMont" << 4;
        QTest::newRow("text editing") << "BtEditeur"
                                      << "EditText" << 13;
    }
    void each_button_sets_its_line() {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(int, line);
        GeneralFixture f;
        QString before;
        QString after;
        QString filter;
        f.prompter.expectDialog("Form26", [&](QDialog& d) {
            before = d.findChild<QLineEdit*>(edit)->text();
            QTest::mouseClick(d.findChild<QPushButton*>(button), Qt::LeftButton);
            after = d.findChild<QLineEdit*>(edit)->text();
            QTest::mouseClick(static_cast<TForm26&>(d).BSortir, Qt::LeftButton);
            return d.result();
        });
        f.prompter.expectOpenFile(VPath("C:\\tools\\PLAY.EXE"));
        f.window->commands().Param1Click();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(before, QString());
        QCOMPARE(after, QStringLiteral("C:\\tools\\PLAY.EXE"));
        for (int n : {0, 1, 2, 3, 4, 13}) {
            QCOMPARE(f.window->state().GeneralSettings.line(n),
                     n == line ? QStringLiteral("C:\\tools\\PLAY.EXE") : QStringLiteral("$"));
        }
    }

    void a_choice_is_accepted_when_it_is_a_program_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::newRow("executable") << "C:\\tools\\player"
                                    << "C:\\tools\\player";
        QTest::newRow("stored .EXE") << "C:\\tools\\PLAY.EXE"
                                     << "C:\\tools\\PLAY.EXE";
        QTest::newRow("not a program") << "C:\\tools\\notes.txt"
                                       << "$";
    }
    void a_choice_is_accepted_when_it_is_a_program() {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        GeneralFixture f;
        f.openDialog([](TForm26& d) { QTest::mouseClick(d.BtChoixVid, Qt::LeftButton); },
                     [&] { f.prompter.expectOpenFile(VPath(chosen)); });
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.window->state().GeneralSettings.line(3), stored);
    }

    void a_cancelled_choice_changes_nothing() {
        GeneralFixture f;
        f.window->state().GeneralSettings.setLine(3, "C:\\tools\\player");
        QString shown;
        f.openDialog(
            [&](TForm26& d) {
                shown = d.EditVideo->text();
                QTest::mouseClick(d.BtChoixVid, Qt::LeftButton);
            },
            [&] { f.prompter.expectOpenFile(std::nullopt); });
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(shown, QStringLiteral("C:\\tools\\player"));
        QCOMPARE(f.window->state().GeneralSettings.line(3), QStringLiteral("C:\\tools\\player"));
    }

    void an_unset_program_chooses_before_the_dialog_shows_and_then_starts() {
        GeneralFixture f;
        QString shownWithDialog;
        f.prompter.expectOpenFile(VPath("C:\\tools\\player"));
        f.prompter.expectDialog("Form26", [&](QDialog& d) {
            shownWithDialog = static_cast<TForm26&>(d).EditText->text();
            return 0;
        });
        f.window->commands().RunExternalProgram(ExternalProgram::EditText);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(shownWithDialog, QStringLiteral("C:\\tools\\player"));
        QCOMPARE(f.processes.starts.size(), size_t(1));
    }

    void the_choices_reach_orvalis_ini_at_shut_down() {
        GeneralFixture f;
        f.openDialog(
            [](TForm26& d) {
                QTest::mouseClick(d.BtChoixRet, Qt::LeftButton);
                QTest::mouseClick(d.BtEditeur, Qt::LeftButton);
            },
            [&] {
                f.prompter.expectOpenFile(VPath("C:\\tools\\PLAY.EXE"));
                f.prompter.expectOpenFile(VPath("C:\\tools\\player"));
            });
        f.prompter.expectDialog("FYNC", widgets::ResultYes);
        f.window->close();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        const QStringList lines = f.settingsOnDisk();
        QCOMPARE(lines.value(0), QStringLiteral("C:\\tools\\PLAY.EXE"));
        QCOMPARE(lines.value(3), QStringLiteral("$"));
        QCOMPARE(lines.value(13), QStringLiteral("C:\\tools\\player"));
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    GeneralPropertiesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "general_properties_test.moc"
