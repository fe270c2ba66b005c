// The project properties driven as a user would, with the system folder and
// the user's autostart folder in a temporary root.
#include "workspace/project_properties.h"
#include "fake_context.h"
#include "page_fixture.h"
#include "platform/application.h"
#include "platform/desktop_integration.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/xdg.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"
#include "workspace/system_copies.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::testing::ScriptedPrompter;

namespace {

struct PropertiesFixture : PageFixture {
    ScriptedPrompter prompter;
    platform::Services services;
    std::unique_ptr<FakeWorkspaceContext> context;
    std::unique_ptr<platform::SystemFolder> systemFolder;
    std::unique_ptr<platform::XdgAutostart> autostart;
    std::unique_ptr<SystemFolderCopies> copies;

    PropertiesFixture() {
        services.fs = &root.fs();
        services.prompter = &prompter;
        context = std::make_unique<FakeWorkspaceContext>(state, services, *model);
        state.MemoLang = [] {
            QStringList lines = fixtureLang().lines();
            while (lines.size() <= 471)
                lines << QString::number(lines.size()) + u',';
            auto set = [&](int n, const char* t) { lines[n] = QString::number(n) + u',' + t; };
            set(63, "Fill in the size and the first page.");
            set(64, "The properties could not be applied.");
            set(65, "The page backgrounds have been resized.");
            set(466, "Screen saver made.");
            set(467, "Save the project to make a screen saver.");
            set(468, "Start-up copy made.");
            set(469, "Save the project to open it by itself.");
            set(470, "Screen saver removed.");
            set(471, "Start-up copy removed.");
            return core::LangTable(lines);
        }();
        QStringList lines(16, QStringLiteral("$"));
        lines[0] = "C:\\shows\\demo.OVP";
        lines[1] = "640";
        lines[2] = "480";
        lines[3] = "1";
        state.ProjectSettings = core::SettingsLines(lines);
        state.ProjectFileName = "C:\\shows\\demo.OVJ";
        root.writeFile("c/prog/runorva", "#!/bin/sh\n");  // built without the execute bit here
        root.writeFile("c/prog/rlang.asc", "lang");
        root.writeFile("c/prog/runorva.res", "res");
        root.writeFile("c/shows/demo.ini", "old\r\n");
        root.writeFile("c/home/config/.keep", "");
        systemFolder = std::make_unique<platform::SystemFolder>(
            platform::NativePath(root.native("c/home/data/orvalis/system")));
        autostart = std::make_unique<platform::XdgAutostart>(
            root.fs(), platform::XdgFolders{platform::NativePath(root.native("c/home/data")),
                                            platform::NativePath(root.native("c/home/config")),
                                            platform::NativePath(root.native("c/home/cache"))});
        copies = std::make_unique<SystemFolderCopies>(state, root.fs(), systemFolder.get(),
                                                      autostart.get());
    }

    // Opens the dialog, lets fill() change it and clicks OK; the result.
    int runOk(std::function<void(TFParaProjet&)> fill, bool closeAfter = false) {
        prompter.expectDialog("FParaProjet", [=](QDialog& d) {
            auto& form = static_cast<TFParaProjet&>(d);
            fill(form);
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            if (closeAfter && form.isVisible())
                form.reject();
            return form.result();
        });
        for (; pendingMessages > 0; --pendingMessages) {
            prompter.expectDialog("MessOk", widgets::ResultOk);
        }
        TFParaProjet dialog(*context, *copies);
        return prompter.runModal(dialog);
    }
    // The message boxes the next runOk() shows.
    int pendingMessages = 0;
    void expectMessages(int count) { pendingMessages = count; }
    // The system folder: "name" or "name*" for an executable file.
    QStringList systemListing() const {
        QStringList out;
        const QDir dir(root.native("c/home/data/orvalis/system"));
        for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
            out << info.fileName() + (info.isExecutable() ? "*" : "");
        }
        return out;
    }
    QStringList autostartEntries() const {
        return QDir(root.native("c/home/config/autostart")).entryList(QDir::Files, QDir::Name);
    }
    QString failures() const { return prompter.failures().join('\n'); }
};

void type(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    edit->del();
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, text);
}

}  // namespace

class ProjectPropertiesTest : public QObject {
    Q_OBJECT
private slots:
    void a_new_width_resizes_every_background_in_element_file_and_journal() {
        PropertiesFixture f;
        f.writePages({{1, "a"}, {2, "b"}, {3, "c"}});
        for (int page : {1, 2, 3}) {
            auto background = element(3, 1, "\\back.bmp");
            background.Left = 5;
            background.Width = 640;
            background.Height = 480;
            const auto picture = element(7, 1, "\\pic.bmp");
            f.writeAct(page, {background, picture});
            // The journal holds a picture not yet committed to the page.
            core::writeRecordFile<core::TElementRecord>(
                f.root.fs(), f.base(QString::number(page) + ".Jou"),
                {background, picture, element(7, 2, "\\new.bmp")});
        }
        f.openPage(2);
        f.expectMessages(1);
        QCOMPARE(f.runOk([](TFParaProjet& d) { type(d.Edit1, "800"); }), 6);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts(),
                 (QStringList{"Project Properties", "The page backgrounds have been resized."}));
        for (int page : {1, 2, 3}) {
            for (const QString& file :
                 {QString::number(page) + ".ACT", QString::number(page) + ".Jou"}) {
                const auto records = f.readFile(file);
                QCOMPARE(records.at(0).Width, 800);
                QCOMPARE(records.at(0).Height, 480);
                QCOMPARE(records.at(0).Left, 5);
                QCOMPARE(records.at(1), element(7, 1, "\\pic.bmp"));
            }
            QCOMPARE(f.readFile(QString::number(page) + ".ACT").size(), size_t(2));
        }
        QCOMPARE(f.state.ProjectWidth, 800);
        QVERIFY(!f.state.SizeChanged);
        QVERIFY(f.state.ActFile.isOpen());
        QCOMPARE(f.state.ProjectSettings.line(1), QStringLiteral("800"));
        QCOMPARE(f.root.fs().readTextLines(f.base("$inip.ini")).value(1), QStringLiteral("800"));
        QCOMPARE(f.root.fs().readTextLines(platform::VPath("C:\\shows\\demo.ini")).value(1),
                 QStringLiteral("800"));

        // Only the first page changed: nothing is resized or told.
        f.prompter.expectDialog("FParaProjet", [](QDialog& d) {
            auto& form = static_cast<TFParaProjet&>(d);
            type(form.Edit3, "2");
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            return form.result();
        });
        TFParaProjet again(*f.context, *f.copies);
        QCOMPARE(f.prompter.runModal(again), 6);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void a_size_changed_without_a_current_page_resizes_at_the_next_ok() {
        PropertiesFixture f;
        f.state.CurrentPage = 0;
        QCOMPARE(f.runOk([](TFParaProjet& d) { type(d.Edit2, "600"); }), 6);
        QVERIFY(f.state.SizeChanged);
        f.writePages({{1, "a"}});
        auto background = element(3, 1, "\\back.bmp");
        background.Width = 640;
        background.Height = 480;
        f.writeAct(1, {background});
        core::writeRecordFile<core::TElementRecord>(f.root.fs(), f.base("1.Jou"), {background});
        f.openPage(1);
        f.expectMessages(1);
        QCOMPARE(f.runOk([](TFParaProjet&) {}), 6);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.readFile("1.ACT").at(0).Height, 600);
        QVERIFY(!f.state.SizeChanged);
    }

    void screen_saver_and_times_make_and_remove_the_system_copies() {
        PropertiesFixture f;
        f.state.CurrentPage = 0;
        // On: the screen saver with its companions.
        f.expectMessages(1);
        f.runOk([](TFParaProjet& d) { d.CheckBox4->setChecked(true); });
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("Screen saver made."));
        QCOMPARE(f.systemListing(),
                 (QStringList{"demo.ini", "demo.res", "demo.scr*", "rlang.asc"}));
        QCOMPARE(f.root.readFile("c/home/data/orvalis/system/demo.ini").left(19),
                 QByteArray("C:\\shows\\demo.OVP\r\n"));
        // Again: nothing told.
        f.runOk([](TFParaProjet&) {});
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        // An opening time: the start-up copy and its autostart entry.
        f.expectMessages(1);
        f.runOk([](TFParaProjet& d) { type(d.MaskEdit1, "0830"); });
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("Start-up copy made."));
        QCOMPARE(f.state.ProjectSettings.line(14), QStringLiteral("08:30"));
        QCOMPARE(f.autostartEntries(), (QStringList{"orvalis-demo.desktop"}));
        QCOMPARE(f.autostart->get("demo"),
                 std::optional(f.systemFolder->path(f.root.fs()).child("demo.exe")));
        // Off while a time is set: the companions stay. The closing time is
        // still unset, so the start-up copy is told again.
        f.expectMessages(2);
        f.runOk([](TFParaProjet& d) { d.CheckBox4->setChecked(false); });
        QCOMPARE(f.prompter.texts().mid(f.prompter.texts().size() - 2),
                 (QStringList{"Screen saver removed.", "Start-up copy made."}));
        QCOMPARE(f.systemListing(),
                 (QStringList{"demo.exe*", "demo.ini", "demo.res", "rlang.asc"}));
        // The entry is written again on every OK with a time set.
        f.autostart->remove("demo");
        f.expectMessages(1);
        f.runOk([](TFParaProjet&) {});
        QCOMPARE(f.autostartEntries(), (QStringList{"orvalis-demo.desktop"}));
        // Both times cleared: everything of the project goes.
        f.expectMessages(1);
        f.runOk([](TFParaProjet& d) { type(d.MaskEdit1, ""); });
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("Start-up copy removed."));
        QCOMPARE(f.state.ProjectSettings.line(14), QStringLiteral("$"));
        QCOMPARE(f.systemListing(), (QStringList{"rlang.asc"}));
        QCOMPARE(f.autostartEntries(), QStringList());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void untitled_projects_copy_nothing_data() {
        QTest::addColumn<QString>("projectFile");
        QTest::newRow("untitled") << "Untitled";
        QTest::newRow("a name that comes out empty") << "C:\\shows\\.OVJ";
    }
    void untitled_projects_copy_nothing() {
        QFETCH(QString, projectFile);
        PropertiesFixture f;
        f.state.CurrentPage = 0;
        f.state.ProjectFileName = projectFile;
        f.expectMessages(2);
        QCOMPARE(f.runOk([](TFParaProjet& d) {
            d.CheckBox4->setChecked(true);
            type(d.MaskEdit2, "1");
        }),
                 6);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts().mid(1),
                 (QStringList{"Save the project to make a screen saver.",
                              "Save the project to open it by itself."}));
        // A partly typed time is stored as it stands.
        QCOMPARE(f.state.ProjectSettings.line(15), QStringLiteral("1 :  "));
        QCOMPARE(f.state.ProjectSettings.line(13), QStringLiteral("oui"));
        QCOMPARE(f.systemListing(), QStringList());
        QCOMPARE(f.autostartEntries(), QStringList());
    }

    void a_missing_player_is_message_64() {
        PropertiesFixture f;
        f.state.CurrentPage = 0;
        f.root.fs().deleteFile(platform::VPath("C:\\prog\\runorva"));
        f.expectMessages(1);
        f.runOk([](TFParaProjet& d) { d.CheckBox4->setChecked(true); }, true);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("The properties could not be applied."));
        QVERIFY(!f.systemListing().contains("demo.scr*"));
    }

    void invalid_sizes_are_refused_with_nothing_written_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("message");
        const QString bad = "The properties could not be applied.";
        QTest::newRow("empty width") << ""
                                     << "480"
                                     << "1"
                                     << "Fill in the size and the first page.";
        QTest::newRow("width abc") << "abc"
                                   << "480"
                                   << "1" << bad;
        QTest::newRow("width 0") << "0"
                                 << "480"
                                 << "1" << bad;
        QTest::newRow("height 16385") << "640"
                                      << "16385"
                                      << "1" << bad;
        QTest::newRow("first page 0") << "640"
                                      << "480"
                                      << "0" << bad;
        QTest::newRow("first page x") << "640"
                                      << "480"
                                      << "x" << bad;
    }
    void invalid_sizes_are_refused_with_nothing_written() {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, first);
        QFETCH(QString, message);
        PropertiesFixture f;
        f.state.CurrentPage = 0;
        const auto before = f.state.ProjectSettings;
        bool stillOpen = false;
        f.prompter.expectDialog("FParaProjet", [&](QDialog& d) {
            auto& form = static_cast<TFParaProjet&>(d);
            form.Edit1->setText(width);
            form.Edit2->setText(height);
            form.Edit3->setText(first);
            form.CheckBox4->setChecked(true);
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            stillOpen = form.isVisible();
            form.reject();
            return form.result();
        });
        f.prompter.expectDialog("MessOk", widgets::ResultOk);
        TFParaProjet dialog(*f.context, *f.copies);
        f.prompter.runModal(dialog);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(stillOpen);
        QCOMPARE(f.prompter.texts().at(1), message);
        QVERIFY(f.state.ProjectSettings == before);
        QVERIFY(!f.root.fileExists("c/prog/base/$inip.ini"));
        QCOMPARE(f.systemListing(), QStringList());
        QCOMPARE(f.state.Modified, 0);
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    ProjectPropertiesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "project_properties_test.moc"
