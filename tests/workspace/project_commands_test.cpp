// The project commands of the main window with the real project store,
// driven offscreen, every dialog answered by the scripted prompter.
#include "core/records.h"
#include "core/typed_file.h"
#include "main_window_fixture.h"
#include "page_fixture.h"
#include "platform/application.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"
#include "workspace/commands.h"
#include "workspace/page_dialogs.h"
#include "workspace/project_store.h"
#include "workspace/store_host.h"
#include "workspace/system_copies.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::VPath;

namespace {

// The main window over the real store, with the shipped settings template.
struct StoreWindowFixture : MainWindowFixture {
    NoSystemCopies copies;
    std::unique_ptr<MainWindowStoreHost> host;
    std::unique_ptr<ProjectStore> projectStore;
    int propertiesShown = 0;

    StoreWindowFixture() {
        QFile tpl(platform::testing::programDir() + "/$ini.ini");
        tpl.open(QIODevice::ReadOnly);
        root.writeFile("c/prog/$ini.ini", tpl.readAll());
        root.writeFile("c/shows/.keep", "");
    }
    bool startWithStore(QStringList arguments = {}) {
        window = std::make_unique<TSommaire>(services, "C:\\prog", arguments);
        host = std::make_unique<MainWindowStoreHost>(*window);
        window->commands().hooks().ProjectProperties = [this](WorkspaceContext&) {
            ++propertiesShown;
        };
        projectStore = std::make_unique<ProjectStore>(window->state(), root.fs(), window->page(),
                                                      *host, copies);
        window->setProjectStore(projectStore.get());
        window->setStartupDialogs({[this](TSommaire&) { ++introShown; },
                                   [this](TSommaire&) { ++welcomeShown; }});
        return window->FormCreate();
    }
    // The New Page dialog, answered with a title.
    void expectNewPage(const QString& title) {
        prompter.expectDialog("Form2", [title](QDialog& d) {
            auto& form = static_cast<TForm2&>(d);
            form.Edit2->setText(title);
            form.BitBtn1->click();
            return form.result();
        });
    }
    // A project written straight to disk: one page, one text element.
    void writeProject(const QString& relativeBase, const QString& title, const QString& text) {
        root.writeFile("c/" + relativeBase + ".ini", "x\r\n800\r\n600\r\n1\r\n");
        core::writeRecordFile(root.fs(), VPath("C:\\" + QString(relativeBase).replace('/', '\\') + ".OVJ"),
                              std::vector<core::TPageRecord>{{1, title}});
        core::TPackedElementRecord p;
        p.Element = element(30, 1, text, 0, 0, 100, 50);
        p.PageNumber = 1;
        core::writeRecordFile(root.fs(), VPath("C:\\" + QString(relativeBase).replace('/', '\\') + ".OVP"),
                              std::vector<core::TPackedElementRecord>{p});
    }
    QString failures() const { return prompter.failures().join('\n'); }
};

}  // namespace

class ProjectCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void new_project_new_page_save_as_then_open_the_saved_file() {
        StoreWindowFixture f;
        QVERIFY(f.startWithStore());
        f.show();
        auto& w = *f.window;
        auto& s = w.state();

        // New project: properties, then New Page.
        f.expectNewPage("Accueil");
        w.Nouveau1->trigger();
        QCOMPARE(f.propertiesShown, 1);
        QCOMPARE(w.windowTitle(), f.msg(150) + "  " + f.msg(91));
        QCOMPARE(s.CurrentPage, 1);
        QCOMPARE(w.ComboPage->count(), 1);
        QCOMPARE(w.ComboPage->itemText(0), QStringLiteral("1  Accueil"));
        QVERIFY(!w.Coller1->isEnabled());

        // An element, as an element dialog leaves it.
        s.ActFile.append(element(30, 2, "Bonjour", 0, 0, 100, 50));
        w.page().setCell(2, 30, "Bonjour");
        w.page().WritePageJournal(1);

        // Save as.
        f.prompter.expectSaveFile(VPath("C:\\shows\\demo"));
        w.Enregistrersous1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(w.windowTitle(), f.msg(150) + "  C:\\shows\\demo.OVJ");
        QCOMPARE(w.proj[0]->text(), QStringLiteral("1- C:\\shows\\demo.OVJ"));
        QCOMPARE(s.Modified, 0);
        for (const char* name : {"demo.OVJ", "demo.ini", "demo.OVP"}) {
            QVERIFY2(f.root.fileExists(QStringLiteral("c/shows/") + name), name);
        }
        QCOMPARE(f.cursor.current(), platform::CursorShape::Default);

        // Open the saved file with the Open button.
        w.page().ClearGrid();
        f.prompter.expectOpenFile(VPath("C:\\shows\\demo.OVJ"));
        QTest::mouseClick(w.BOpen, Qt::LeftButton);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(s.ProjectFileName, QStringLiteral("C:\\shows\\demo.OVJ"));
        QCOMPARE(s.CurrentPage, 1);
        QCOMPARE(w.page().cell(2, 30), QStringLiteral("Bonjour"));
        QCOMPARE(w.ComboPage->currentText(), QStringLiteral("1  Accueil"));
        QCOMPARE(f.root.readFile("c/prog/base/1.ACT"), f.root.readFile("c/prog/base/1.Jou"));
        QVERIFY(!w.BColler->isEnabled());
        QCOMPARE(f.settingsOnDisk().value(11), QStringLiteral("C:\\shows\\demo.OVJ"));
        QVERIFY(f.prompter.allAnswered());
    }

    void the_command_line_opens_the_project_it_names() {
        StoreWindowFixture f;
        f.writeProject("shows/my show", "Titre", "Salut");
        QVERIFY(f.startWithStore({"C:\\shows\\my", "show.OVJ"}));
        f.show();
        auto& w = *f.window;
        QCOMPARE(w.windowTitle(), f.msg(150) + "  C:\\shows\\my show.OVJ");
        QCOMPARE(w.state().CurrentPage, 1);
        QCOMPARE(w.state().ProjectWidth, 800);
        QCOMPARE(w.page().cell(1, 30), QStringLiteral("Salut"));
        QCOMPARE(w.ComboPage->currentText(), QStringLiteral("1  Titre"));
        QCOMPARE(f.welcomeShown + f.introShown, 0);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    // What the README's run command shows: the staged sample project, opened
    // from the command line, on its first page.
    void the_sample_project_opens_on_its_first_page() {
        StoreWindowFixture f;
        f.root.drives->setDrive(u'D', "/", platform::DriveKind::Fixed);
        const QString native =
            QFileInfo(platform::testing::programDir() + "/sample/Sample.OVJ").canonicalFilePath();
        QVERIFY2(!native.isEmpty(), "no staged sample");
        const auto project = f.root.fs().toVirtual(platform::NativePath(native));
        QVERIFY(project.has_value());
        QVERIFY(f.startWithStore({project->text()}));
        f.show();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        auto& w = *f.window;
        QCOMPARE(w.windowTitle(), f.msg(150) + "  " + project->text());
        QCOMPARE(w.state().CurrentPage, 1);
        QCOMPARE(w.ComboPage->count(), 3);
        QCOMPARE(w.ComboPage->currentText(), QStringLiteral("1  Bienvenue au jardin"));
        QCOMPARE(w.page().cell(1, 1), QStringLiteral("carillon.wav"));
        QCOMPARE(w.page().cell(1, 3), QStringLiteral("jardin.jpg"));
        QCOMPARE(w.page().cell(1, 4), QStringLiteral("soleil.bmp"));
        QCOMPARE(w.page().cell(2, 50), f.msg(168) + " 1");
        QVERIFY(f.root.fileExists("c/prog/base/3.Jou"));
        QVERIFY(f.root.fileExists("c/prog/base/MOTS.PMG"));
    }

    void a_project_that_cannot_be_opened_leaves_an_empty_untitled_project() {
        StoreWindowFixture f;
        f.writeProject("shows/broken", "Titre", "Salut");
        f.root.writeFile("c/shows/broken.ini", "x\r\nwide\r\n600\r\n");
        f.prompter.expectErrorBox();
        QVERIFY(f.startWithStore({"C:\\shows\\broken.OVJ"}));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.texts().front().contains("wide"));
        QVERIFY(f.window->state().isUntitled());
        QCOMPARE(f.window->state().CurrentPage, 0);
        QCOMPARE(f.window->ComboPage->count(), 0);
        QVERIFY(!f.root.fileExists("c/prog/base/1.Jou"));
    }

    void a_save_as_inside_the_recent_prompt_enters_the_list_after_the_opened_project() {
        StoreWindowFixture f;
        f.writeProject("a/A", "A", "a");
        f.writeProject("b/B", "B", "b");
        QStringList ini(15, "$");
        ini[6] = "C:\\a\\A.OVJ";
        ini[7] = "C:\\b\\B.OVJ";
        f.writeSettings(ini);
        QVERIFY(f.startWithStore());
        f.show();
        auto& w = *f.window;
        // Unsaved work in an untitled project.
        f.expectNewPage("Brouillon");
        w.NouvellePage1->trigger();
        QCOMPARE(w.state().Modified, 1);

        f.prompter.expectDialog("FYNC", widgets::ResultYes);  // message 92
        f.prompter.expectSaveFile(VPath("C:\\shows\\saved"));
        w.proj[1]->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.texts().contains(f.msg(92)));
        QVERIFY(f.root.fileExists("c/shows/saved.OVJ"));
        QCOMPARE(w.state().ProjectFileName, QStringLiteral("C:\\b\\B.OVJ"));
        const auto& g = w.state().GeneralSettings;
        QCOMPARE(g.line(6), QStringLiteral("C:\\shows\\saved.OVJ"));
        QCOMPARE(g.line(7), QStringLiteral("C:\\b\\B.OVJ"));
        QCOMPARE(g.line(8), QStringLiteral("C:\\a\\A.OVJ"));
        QCOMPARE(g.line(11), QStringLiteral("C:\\b\\B.OVJ"));
        QCOMPARE(w.proj[0]->text(), QStringLiteral("1- C:\\shows\\saved.OVJ"));
        QCOMPARE(w.proj[1]->text(), QStringLiteral("2- C:\\b\\B.OVJ"));
        QCOMPARE(w.proj[2]->text(), QStringLiteral("3- C:\\a\\A.OVJ"));
        QCOMPARE(w.page().cell(1, 30), QStringLiteral("b"));
    }

    void cancel_at_the_recent_prompt_changes_nothing() {
        StoreWindowFixture f;
        f.writeProject("a/A", "A", "a");
        QStringList ini(15, "$");
        ini[6] = "C:\\a\\A.OVJ";
        f.writeSettings(ini);
        QVERIFY(f.startWithStore());
        f.show();
        f.expectNewPage("Brouillon");
        f.window->NouvellePage1->trigger();
        f.prompter.expectDialog("FYNC", widgets::ResultCancel);
        f.window->proj[0]->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.window->state().isUntitled());
        QCOMPARE(f.window->state().Modified, 1);
        QCOMPARE(f.window->state().GeneralSettings.line(6), QStringLiteral("C:\\a\\A.OVJ"));
    }

    void a_recent_project_that_is_gone_is_emptied_then_the_open_dialog_follows() {
        StoreWindowFixture f;
        QStringList ini(15, "$");
        ini[6] = "C:\\gone\\x.OVJ";
        f.writeSettings(ini);
        QVERIFY(f.startWithStore());
        f.show();
        QCOMPARE(f.window->proj[0]->text(), QStringLiteral("1- C:\\gone\\x.OVJ"));
        f.prompter.expectDialog("MessOk", widgets::ResultOk);  // message 77
        f.prompter.expectOpenFile(std::nullopt);
        // No project was ever opened: the refused dialog makes a new one.
        f.prompter.expectDialog("Form2", widgets::ResultCancel);
        f.window->proj[0]->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts().front(), f.msg(77));
        QCOMPARE(f.window->proj[0]->text(), QStringLiteral("1-"));
        QCOMPARE(f.window->state().GeneralSettings.line(6), QStringLiteral("$"));
        QCOMPARE(f.propertiesShown, 1);
        QCOMPARE(f.window->windowTitle(), f.msg(150) + "  " + f.msg(91));

        // Once a project exists, a refused open dialog does nothing.
        f.prompter.expectOpenFile(std::nullopt);
        f.window->Ouvrir1->trigger();
        QCOMPARE(f.propertiesShown, 1);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void a_project_on_a_cdrom_drive_is_not_opened() {
        StoreWindowFixture f;
        f.root.addDrive(u'D', platform::DriveKind::Cdrom);
        f.root.writeFile("drive-d/x.OVJ", "");
        QVERIFY(f.startWithStore());
        f.show();
        const QString before = f.window->windowTitle();
        f.prompter.expectOpenFile(VPath("D:\\x.OVJ"));
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.window->Ouvrir1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts().back(), f.msg(448));
        QCOMPARE(f.window->windowTitle(), before);
    }

    void save_commands_need_a_page() {
        StoreWindowFixture f;
        QVERIFY(f.startWithStore());
        f.show();
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        QTest::mouseClick(f.window->BSave, Qt::LeftButton);
        f.window->Enregistrersous1->trigger();
        QCOMPARE(f.prompter.texts(), (QStringList{f.msg(60), f.msg(60)}));
    }

    void a_save_that_fails_in_the_prompt_stops_the_open() {
        StoreWindowFixture f;
        f.writeProject("shows/demo", "Titre", "Salut");
        QVERIFY(f.startWithStore({"C:\\shows\\demo.OVJ"}));
        f.show();
        auto& w = *f.window;
        const QByteArray before = f.root.readFile("c/shows/demo.OVP");
        w.state().ActFile.append(element(31, 3, "Encore", 0, 0, 100, 50));
        w.page().WritePageJournal(1);
        f.root.fs().failWritesAfter(100);
        f.prompter.expectDialog("FYNC", widgets::ResultYes);
        f.prompter.expectErrorBox();
        QTest::mouseClick(w.BOpen, Qt::LeftButton);
        f.root.fs().failWritesAfter(std::nullopt);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.allAnswered());  // no open dialog
        QCOMPARE(w.state().Modified, 1);
        QCOMPARE(f.root.readFile("c/shows/demo.OVP"), before);
        QCOMPARE(w.page().cell(3, 31), QStringLiteral("Encore"));

        // Save now works, and Open goes on to its dialog.
        QTest::mouseClick(w.BSave, Qt::LeftButton);
        QCOMPARE(w.state().Modified, 0);
        QVERIFY(f.root.readFile("c/shows/demo.OVP") != before);
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    ProjectCommandsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "project_commands_test.moc"
