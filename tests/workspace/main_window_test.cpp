// The authoring tool's main window driven offscreen, every box answered by a
// scripted prompter.
#include "core/records.h"
#include "core/typed_file.h"
#include "main_window_fixture.h"
#include "platform/application.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"
#include "workspace/messages.h"
#include "workspace/page_dialogs.h"
#include "workspace/page_grid.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::VPath;

namespace {
void answerClose(platform::testing::ScriptedPrompter& p, int confirm) {
    p.expectDialog("FYNC", confirm);
}
}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void start_up_sets_the_state_and_empties_the_work_folder() {
        MainWindowFixture f;
        QVERIFY(f.start());
        const auto& s = f.window->state();
        QCOMPARE(s.Language, QStringLiteral("FRENCH"));
        QCOMPARE(s.ScreenWidth, 1024);
        QCOMPARE(s.ProjectWidth, 1024);
        QCOMPARE(s.ProjectHeight, 768);
        QCOMPARE(s.CurrentPage, 0);
        QCOMPARE(s.PageIndex, 1);
        QCOMPARE(s.ProjectFileName, f.msg(91));
        QCOMPARE(s.PresentationBase, QStringLiteral("C:\\prog\\base"));
        QCOMPARE(s.Drives.MediaDrive, QStringLiteral("C:"));
        QCOMPARE(s.Drives.KnownDrives[0], QStringLiteral("C:"));
        QCOMPARE(f.window->windowTitle(), f.msg(150));
        QVERIFY(!f.root.fileExists("c/prog/base/stale.tmp"));
        QVERIFY(f.root.fileExists("c/prog/base/PAGES.TAE"));
        QCOMPARE(s.Rows.RowWidth[3], 1024);
        QCOMPARE(f.window->StringGrid1->tableModel()->headerData(0, Qt::Vertical, Qt::DisplayRole)
                     .toString(),
                 f.msg(300));
        // The window is never taller than the screen shows.
        QVERIFY(f.window->height() <= QGuiApplication::primaryScreen()->availableGeometry().height());
        QVERIFY(f.prompter.failures().isEmpty());
    }

    void the_welcome_dialog_shows_once_and_associations_register_once() {
        MainWindowFixture f;
        QVERIFY(f.start());
        QCOMPARE(f.welcomeShown, 1);  // before the window shows
        f.show();
        QCOMPARE(f.welcomeShown, 1);  // the first activation is skipped once
        QCOMPARE(f.associations.registerCalls, 0);
        f.window->FormActivate();  // a later activation
        QCOMPARE(f.associations.registerCalls, 2);
        QCOMPARE(f.associations.registered[".OVJ"].progId, QStringLiteral("OVJ_AUTO_FILE"));
        QCOMPARE(f.associations.registered[".OVP"].progId, QStringLiteral("OVP_AUTO_FILE"));
        QCOMPARE(f.welcomeShown, 2);
        f.window->FormActivate();
        QCOMPARE(f.associations.registerCalls, 2);  // .OVJ exists now
    }

    void the_intro_comes_first_when_line_12_says_so() {
        MainWindowFixture f;
        QStringList ini(15, "$");
        ini[12] = "O";
        f.writeSettings(ini);
        QVERIFY(f.start());
        QCOMPARE(f.introShown, 1);
        QCOMPARE(f.welcomeShown, 0);
        f.show();
        QCOMPARE(f.welcomeShown, 1);
        QCOMPARE(f.associations.registerCalls, 2);
    }

    void with_only_ovj_registered_ovp_is_left_alone() {
        MainWindowFixture f;
        f.associations.registered[".OVJ"] = {"OVJ_AUTO_FILE", "x", ""};
        QVERIFY(f.start());
        f.window->RegisterFileAssociations();
        QCOMPARE(f.associations.registerCalls, 0);
        QVERIFY(f.associations.registered.count(".OVP") == 0);
    }

    void a_project_on_the_command_line_opens_without_intro_or_welcome() {
        MainWindowFixture f;
        f.root.writeFile("c/my shows/demo.OVJ", "");
        QVERIFY(f.start({"C:\\my", "shows\\demo.OVJ"}));
        f.show();
        QCOMPARE(f.store.calls, QStringList{"open C:\\my shows\\demo.OVJ"});
        QCOMPARE(f.welcomeShown + f.introShown, 0);
    }

    void a_missing_language_file_is_told_and_the_tool_goes_on() {
        MainWindowFixture f(false);
        f.prompter.expectPlainMessage();
        QVERIFY(f.start());
        QCOMPARE(f.prompter.texts(), QStringList{"Fichier traduction introuvable."});
        QVERIFY(f.window->state().MemoLang.isEmpty());
        QCOMPARE(f.window->state().GetLangText(93), QString());
    }

    void a_missing_settings_file_ends_the_start_with_a_clear_message() {
        MainWindowFixture f;
        f.root.fs().deleteFile(VPath("C:\\prog\\orvalis.ini"));
        f.prompter.expectErrorBox();
        QVERIFY(!f.start());
        QVERIFY(f.prompter.texts().front().contains("C:\\prog\\orvalis.ini"));
    }

    void the_language_defaults_to_french_and_is_saved() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        answerClose(f.prompter, widgets::ResultYes);
        f.window->close();
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.settingsOnDisk().value(14), QStringLiteral("FRENCH"));
    }

    void second_instance_data() {
        QTest::addColumn<QString>("holderTitle");
        QTest::addColumn<bool>("toldAndRaised");
        QTest::newRow("tool running, caption changed") << "Orvalis  C:\\x.OVJ" << true;
        QTest::newRow("no window of the holder") << "" << false;
        QTest::newRow("a player holds the lock") << "Form1" << false;
    }
    void second_instance() {
        QFETCH(QString, holderTitle);
        QFETCH(bool, toldAndRaised);
        MainWindowFixture f;
        f.locks.holdElsewhere("ZEVFirstIntance", 42);
        if (!holderTitle.isEmpty()) {
            f.windows.addWindow(holderTitle, 42);
        }
        if (toldAndRaised) {
            f.prompter.expectDialog("MessOk", widgets::ResultOk);
        }
        QVERIFY(!f.start());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.prompter.failures().join('\n')));
        QCOMPARE(f.windows.sent.size() == 1, toldAndRaised);
        if (toldAndRaised) {
            QCOMPARE(f.prompter.texts(), QStringList{"This application is already open."});
            QCOMPARE(f.windows.sent.front().request, platform::WindowRequest::RestoreOrRaise);
        }
        QVERIFY(!f.root.fileExists("c/prog/base/PAGES.TAE"));  // nothing was touched
    }

    void yes_then_cancel_in_the_save_dialog_keeps_the_tool_open() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        f.window->state().Modified = 1;  // no page current: still asked
        f.root.writeFile("c/prog/base/1.ACT", "work");
        answerClose(f.prompter, widgets::ResultYes);
        f.prompter.expectDialog("FYNC", widgets::ResultYes);  // save?
        f.prompter.expectSaveFile(std::nullopt);
        f.window->close();
        QVERIFY(f.window->isVisible());
        QVERIFY(f.root.fileExists("c/prog/base/1.ACT"));
        QVERIFY(f.store.calls.isEmpty());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.prompter.failures().join('\n')));
        QCOMPARE(f.prompter.texts().at(0), f.msg(148));
        QCOMPARE(f.prompter.texts().at(1), f.msg(93));
    }

    void closing_answers_data() {
        QTest::addColumn<int>("confirm");
        QTest::addColumn<int>("save");
        QTest::addColumn<bool>("closes");
        QTest::newRow("confirmation refused") << int(widgets::ResultNo) << 0 << false;
        QTest::newRow("confirmation cancelled") << int(widgets::ResultCancel) << 0 << false;
        QTest::newRow("do not save") << int(widgets::ResultYes) << int(widgets::ResultNo) << true;
        QTest::newRow("cancel at the save prompt") << int(widgets::ResultYes) << int(widgets::ResultCancel) << false;
    }
    void closing_answers() {
        QFETCH(int, confirm);
        QFETCH(int, save);
        QFETCH(bool, closes);
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        f.window->state().Modified = 1;
        f.root.writeFile("c/prog/base/1.ACT", "work");
        f.root.writeFile("c/prog/copy.cop", "x");
        const auto player = f.windows.addWindow("Form1", 77);
        answerClose(f.prompter, confirm);
        if (save != 0) {
            f.prompter.expectDialog("FYNC", save);
        }
        f.window->close();
        QCOMPARE(!f.window->isVisible(), closes);
        QCOMPARE(!f.root.fileExists("c/prog/base/1.ACT"), closes);
        QCOMPARE(!f.root.fileExists("c/prog/copy.cop"), closes);
        QCOMPARE(f.windows.sent.size(), size_t(closes ? 1 : 0));
        if (closes) {
            QCOMPARE(f.windows.sent.front().window, player);
            QCOMPARE(f.windows.sent.front().request, platform::WindowRequest::Close);
        }
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.prompter.failures().join('\n')));
    }

    void saving_a_named_project_before_closing() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        auto& s = f.window->state();
        s.Modified = 1;
        s.ProjectFileName = "C:\\shows\\demo.OVJ";
        answerClose(f.prompter, widgets::ResultYes);
        f.prompter.expectDialog("FYNC", widgets::ResultYes);
        f.store.saveSucceeds = false;  // a failed save keeps the tool open
        f.window->close();
        QVERIFY(f.window->isVisible());
        f.store.saveSucceeds = true;
        answerClose(f.prompter, widgets::ResultYes);
        f.prompter.expectDialog("FYNC", widgets::ResultYes);
        f.window->close();
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.store.calls, (QStringList{"save", "save"}));
        QCOMPARE(f.settingsOnDisk().value(11), QStringLiteral("C:\\shows\\demo.OVJ"));
    }

    void the_work_folder_is_refused_twice_in_the_save_dialog() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        f.window->state().Modified = 1;
        answerClose(f.prompter, widgets::ResultYes);
        f.prompter.expectDialog("FYNC", widgets::ResultYes);
        f.prompter.expectSaveFile(VPath("C:\\PROG\\Base\\x.OVJ"));
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.prompter.expectSaveFile(VPath("c:\\prog\\base\\y.OVJ"));
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->close();
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.prompter.texts().filter(f.msg(464)).size(), 2);
        QVERIFY(f.store.calls.isEmpty());

        // A folder below the work folder is accepted.
        answerClose(f.prompter, widgets::ResultYes);
        f.prompter.expectDialog("FYNC", widgets::ResultYes);
        f.prompter.expectSaveFile(VPath("C:\\prog\\base\\sub\\z.OVJ"));
        f.window->close();
        QCOMPARE(f.store.calls, QStringList{"save as C:\\prog\\base\\sub\\z.OVJ"});
    }

    void a_settings_write_failure_is_told_before_the_work_folder_goes() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        f.root.writeFile("c/prog/base/1.ACT", "work");
        // The settings file cannot be replaced: a folder now has its name.
        QFile::remove(f.root.native("c/prog/orvalis.ini"));
        QDir().mkpath(f.root.native("c/prog/orvalis.ini"));
        bool workThere = false;
        answerClose(f.prompter, widgets::ResultYes);
        f.prompter.expectErrorBox([&](const QString&) {
            workThere = f.root.fileExists("c/prog/base/1.ACT");
        });
        f.window->close();
        QVERIFY(workThere);
        QVERIFY(!f.window->isVisible());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.prompter.failures().join('\n')));
    }

    void escape_closes_through_the_confirmation_and_f1_opens_help() {
        MainWindowFixture f;
        QStringList ini(15, "$");
        ini[14] = "ENGLISH";
        f.writeSettings(ini);
        QVERIFY(f.start());
        f.show();
        QTest::keyClick(f.window->StringGrid1, Qt::Key_F1);
        QCOMPARE(f.shell.opened, QStringList{"C:\\prog\\aide\\aide_us\\aideovp_us\\homeovp.htm"});
        answerClose(f.prompter, widgets::ResultNo);
        QTest::keyClick(f.window->StringGrid1, Qt::Key_Escape);
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.prompter.texts(), QStringList{f.msg(148)});
    }

    // With no program for help pages, F1 and the Help buttons say so.
    void help_that_cannot_be_opened_is_told_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("page");
        QTest::newRow("F1") << "F1" << "sommaire.htm";
        QTest::newRow("help button") << "Baide" << "sommaire.htm";
        QTest::newRow("help menu") << "Aide2" << "sommaire.htm";
        QTest::newRow("help of the New Page dialog") << "Form2" << "nouvelle_page.htm";
    }
    void help_that_cannot_be_opened_is_told() {
        QFETCH(QString, how);
        QFETCH(QString, page);
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        f.shell.succeeds = false;
        const QString path = "C:\\prog\\aide\\aide_france\\aideovp\\" + page;
        if (how == "Form2") {
            f.prompter.expectDialog("Form2", [](QDialog& d) {
                QTest::mouseClick(static_cast<TForm2&>(d).BitBtn5, Qt::LeftButton);
                return int(widgets::ResultCancel);
            });
            f.prompter.expectDialog("MessOk", widgets::ResultOk);
            f.window->BNewPage->click();
        } else {
            f.prompter.expectDialog("MessOk", widgets::ResultOk);
            if (how == "F1") {
                QTest::keyClick(f.window->StringGrid1, Qt::Key_F1);
            } else if (how == "Baide") {
                f.window->Baide->click();
            } else {
                f.window->Aide2->trigger();
            }
        }
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.prompter.failures().join('\n')));
        QCOMPARE(f.shell.opened, QStringList{path});
        QVERIFY(!f.msg(kMsgHelpNotOpened).isEmpty());
        QCOMPARE(f.prompter.texts().last(), f.msg(kMsgHelpNotOpened) + " " + path);
    }

    void recent_project_captions() {
        MainWindowFixture f;
        QStringList ini(15, "$");
        ini[6] = "C:\\a.OVJ";
        ini[8] = "C:\\c.OVJ";
        f.writeSettings(ini);
        QVERIFY(f.start());
        QCOMPARE(f.window->proj[0]->text(), QStringLiteral("1- C:\\a.OVJ"));
        QCOMPARE(f.window->proj[1]->text(), QStringLiteral("2-"));
        QCOMPARE(f.window->proj[2]->text(), QStringLiteral("3- C:\\c.OVJ"));
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
