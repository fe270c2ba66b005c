// The export wizard driven through the real main window offscreen, every
// window answered by the scripted prompter: the whole chain from the menu
// item to the presentation folder, the refused inputs, a drive root, and a
// disk that fills during the run.
#include "apps/orvalis/wiring.h"
#include "core/typed_file.h"
#include "export/export_dialogs.h"
#include "export_fixture.h"
#include "platform/application.h"
#include "tests/workspace/main_window_fixture.h"
#include "widgets/drive_combo_box.h"
#include "widgets/folder_tree.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"
#include "workspace/commands.h"

#include <sys/stat.h>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace exporting;
using exporting::testing::FixtureProject;
using exporting::testing::ParseArchive;
using platform::VPath;

namespace {

// The tool as its program wires it, over the main window fixture's
// services, with the fixture project opened from the command line.
struct WizardFixture : workspace::testing::MainWindowFixture {
    FixtureProject project;
    std::unique_ptr<orvalis::AuthoringTool> tool;
    workspace::TSommaire* w = nullptr;

    bool open() {
        QStringList ini(15, "$");
        ini[14] = "ENGLISH";
        writeSettings(ini);
        project.write(root, core::LangTable(englishLines()), true);
        tool = std::make_unique<orvalis::AuthoringTool>(services, "C:\\prog",
                                                        QStringList{"C:\\proj\\show.OVJ"});
        w = &tool->window();
        if (!w->FormCreate())
            return false;
        w->show();
        QCoreApplication::processEvents();
        return w->state().ProjectFileName == "C:\\proj\\show.OVJ";
    }
    static QStringList englishLines() { return exporting::testing::englishLang().lines(); }
    QString m(int n) const { return w->state().GetLangText(n); }
    QString failures() const { return prompter.failures().join('\n'); }

    // Answers of the three windows.
    static int pickFolder(QDialog& d, const QString& folder) {
        auto& log = static_cast<TFCreerLog&>(d);
        if (!log.DirectoryListBox1->setFolder(VPath(folder)))
            return -1;
        log.BitBtn1->click();
        return d.result();
    }
    static std::function<int(QDialog&)> titled(const QString& title) {
        return [title](QDialog& d) {
            auto& c = static_cast<TFCreation&>(d);
            c.Edit1->setText(title);
            c.BitBtn1->click();
            return d.result();
        };
    }
    static int start(QDialog& d) {
        auto& copy = static_cast<TFCopyLog&>(d);
        copy.BitBtn2->click();
        return d.result();
    }
    bool pageTableWorks() {
        auto& s = w->state();
        return s.PagesFile.isOpen() && s.PagesFile.size() == 4 &&
               s.PagesFile.read(3).Title == "Three";
    }
};

bool isExecutable(WizardFixture& f, const char* relative) {
    struct stat st {};
    return ::stat(f.root.native(relative).toLocal8Bit().constData(), &st) == 0 &&
           (st.st_mode & S_IXUSR);
}

}  // namespace

class ExportWizardTest : public QObject {
    Q_OBJECT
private slots:
    void the_whole_wizard_writes_the_presentation_folder() {
        WizardFixture f;
        QVERIFY(f.open());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        f.w->state().Modified = 1;
        f.root.fs().makePath(VPath("C:\\out"));

        f.prompter.expectDialog("FYNC", widgets::ResultYes)
            .expectDialog("TFCreerLog",
                          [&](QDialog& d) {
                              auto& log = static_cast<TFCreerLog&>(d);
                              log.DirectoryListBox1->setFolder(VPath("C:\\out"));
                              log.BitBtn3->click();  // Create directory: PRES
                              if (log.DirectoryListBox1->folder().text() != "C:\\out\\PRES")
                                  return -1;
                              log.BitBtn1->click();
                              return d.result();
                          })
            .expectDialog("TFDir",
                          [](QDialog& d) {
                              auto& dir = static_cast<TFDir&>(d);
                              dir.Edit1->setText("PRES");
                              dir.BitBtn1->click();
                              return d.result();
                          })
            .expectDialog("TFCreation", WizardFixture::titled("SHOW"))
            .expectDialog("TFCopyLog",
                          [&](QDialog& d) {
                              auto& copy = static_cast<TFCopyLog&>(d);
                              if (copy.Label1->text() != f.m(101) || !copy.BitBtn2->isVisible() ||
                                  copy.BitBtn1->isVisible())
                                  return -1;
                              copy.BitBtn2->click();
                              return d.result();
                          })
            .expectDialog("MessOk", widgets::ResultOk)   // the missing picture
            .expectDialog("MessOk", widgets::ResultOk);  // the final box
        f.w->Crerexecutable1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.allAnswered());
        QCOMPARE(f.w->state().Modified, 0);
        QCOMPARE(f.prompter.texts().last(), f.m(23) + " \"SHOW\" " + f.m(24));

        auto& fs = f.root.fs();
        QCOMPARE(fs.listFiles(VPath("C:\\out\\PRES")),
                 (QStringList{"rlang.asc", f.m(465) + ".exe", "setup.ini", "setup.res", "SHOW.exe",
                              "SHOW.ini", "SHOW.ovp", "SHOW.pmg", "SHOW.res"}));
        QCOMPARE(fs.listFolders(VPath("C:\\out\\PRES")),
                 (QStringList{"images", "sounds", "texts", "videos"}));
        QCOMPARE(fs.listFiles(VPath("C:\\out\\PRES\\images")),
                 (QStringList{"1.cds", "3.cds", "run.txt"}));
        QCOMPARE(fs.listFiles(VPath("C:\\out\\PRES\\sounds")), (QStringList{"s.wav", "voice.wav"}));
        QCOMPARE(fs.listFiles(VPath("C:\\out\\PRES\\videos")), QStringList{"v.avi"});
        QCOMPARE(fs.listFiles(VPath("C:\\out\\PRES\\texts")),
                 (QStringList{"long.rtf", "print.txt"}));

        const QStringList setup = fs.readTextLines(VPath("C:\\out\\PRES\\setup.ini"));
        QCOMPARE(setup.mid(0, 4), (QStringList{"\\out\\PRES\\SHOW.ovp", "oui", "08:00", "18:30"}));
        QCOMPARE(setup.mid(4), (QStringList{"kept line  ", "", "last"}));
        const QStringList ini = fs.readTextLines(VPath("C:\\out\\PRES\\SHOW.ini"));
        QCOMPARE(ini[4], QString("1"));
        QCOMPARE(ini.mid(6, 4), (QStringList{"C:\\out\\PRES\\images", "C:\\out\\PRES\\videos",
                                             "C:\\out\\PRES\\sounds", "C:\\out\\PRES\\texts"}));

        // The pack differs from the project's in the rewritten fields only.
        auto original =
            core::readRecordFile<core::TPackedElementRecord>(fs, VPath("C:\\proj\\show.ovp"));
        const auto exported =
            core::readRecordFile<core::TPackedElementRecord>(fs, VPath("C:\\out\\PRES\\SHOW.ovp"));
        QCOMPARE(exported.size(), original.size());
        original[6].Element.FileName = "\\out\\PRES\\sounds\\s.wav";
        original[7].Element.FileName = "\\out\\PRES\\videos\\v.avi";
        original[8].Element.FileName = "\\out\\PRES\\texts\\long.rtf";
        original[9].Element.Text = "\\out\\PRES\\sounds\\voice.wav";
        original[10].Element.ActionParam2 = "\\out\\PRES\\images\\run.txt";
        original[11].Element.ActionParam1 = "\\out\\PRES\\texts\\print.txt";
        for (size_t i = 0; i < original.size(); ++i) {
            QVERIFY2(exported[i] == original[i], qPrintable(QString("record %1").arg(i)));
        }
        const auto archive = ParseArchive(f.root.readFile("c/out/PRES/images/1.cds"));
        QVERIFY(archive);
        QCOMPARE(archive->size(), size_t(3));
        QCOMPARE((*archive)[0].name, QByteArray("\\media\\A.jpg"));
        QCOMPARE((*archive)[2].bytes, f.project.pictureA);

        QVERIFY(!fs.exists(VPath("C:\\out\\PRES\\base")));
        QVERIFY(isExecutable(f, "c/out/PRES/SHOW.exe"));
        QVERIFY(isExecutable(f, ("c/out/PRES/" + f.m(465) + ".exe").toLatin1().constData()));
        QVERIFY(f.pageTableWorks());
    }

    // Untitled and answered No: the export runs on what is on the disk,
    // where the untitled project has no file (message 5); nothing is copied.
    void an_untitled_project_answered_no_stops_at_the_project_check() {
        WizardFixture f;
        QVERIFY(f.open());
        auto& s = f.w->state();
        s.ProjectFileName = f.m(91);
        s.ProjectFolder = s.AppDir;
        s.Modified = 1;
        f.root.fs().makePath(VPath("C:\\out"));
        f.prompter.expectDialog("FYNC", widgets::ResultNo)
            .expectDialog("TFCreerLog",
                          [](QDialog& d) { return WizardFixture::pickFolder(d, "C:\\out"); })
            .expectDialog("TFCreation", WizardFixture::titled("SHOW"))
            .expectDialog("TFCopyLog",
                          [](QDialog& d) {
                              auto& copy = static_cast<TFCopyLog&>(d);
                              copy.BitBtn2->click();
                              if (d.result() != kStayOpen || copy.BitBtn2->isVisible() ||
                                  !copy.BitBtn1->isVisible())
                                  return -1;
                              copy.BitBtn1->click();  // closes after the stop
                              return d.result();
                          })
            .expectDialog("MessOk", widgets::ResultOk);
        f.w->Crerexecutable1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts().last(), f.m(5));
        QCOMPARE(s.Modified, 1);
        QVERIFY(f.root.fs().listFiles(VPath("C:\\out")).isEmpty());
        QVERIFY(f.pageTableWorks());
    }

    // Untitled and answered Yes: the save dialog refuses the work folder
    // once (message 464), the second name is saved, then the wizard opens.
    void an_untitled_project_answered_yes_is_saved_before_the_wizard() {
        WizardFixture f;
        QVERIFY(f.open());
        auto& s = f.w->state();
        s.ProjectFileName = f.m(91);
        s.ProjectFolder = s.AppDir;
        s.Modified = 1;
        f.root.fs().makePath(VPath("C:\\proj2"));
        f.prompter.expectDialog("FYNC", widgets::ResultYes)
            .expectSaveFile(VPath("C:\\prog\\BASE\\x.OVJ"))
            .expectDialog("MessOk", widgets::ResultOk)
            .expectSaveFile(VPath("C:\\proj2\\new.OVJ"))
            .expectDialog("TFCreerLog", kCancel);
        f.w->Crerexecutable1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.texts().contains(f.m(464)));
        QVERIFY(f.root.fs().isFile(VPath("C:\\proj2\\new.OVJ")));
        QCOMPARE(s.Modified, 0);
    }

    // Cancel clicked while the run lets events through: before the first
    // page of the gathering, the run still packs, writes the settings and
    // cleans up, then ends with message 404 instead of the success box.
    void cancel_during_the_gathering() {
        WizardFixture f;
        QVERIFY(f.open());
        f.root.fs().makePath(VPath("C:\\out\\PRES"));
        f.prompter
            .expectDialog("TFCreerLog",
                          [](QDialog& d) { return WizardFixture::pickFolder(d, "C:\\out\\PRES"); })
            .expectDialog("TFCreation", WizardFixture::titled("SHOW"))
            .expectDialog("TFCopyLog",
                          [](QDialog& d) {
                              auto& copy = static_cast<TFCopyLog&>(d);
                              // The first pause (before the checks) passes
                              // the click on to the next one (before page 1).
                              QTimer::singleShot(0, &copy, [&copy] {
                                  QTimer::singleShot(0, copy.BitBtn1, &QPushButton::click);
                              });
                              copy.BitBtn2->click();
                              return d.result();
                          })
            .expectDialog("MessOk", widgets::ResultOk);
        f.w->Crerexecutable1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts().last(), f.m(404));
        auto& fs = f.root.fs();
        QVERIFY(fs.isFile(VPath("C:\\out\\PRES\\SHOW.ovp")));
        QCOMPARE(fs.readTextLines(VPath("C:\\out\\PRES\\SHOW.ini"))[4], QString("1"));
        QVERIFY(fs.listFiles(VPath("C:\\out\\PRES\\images")).isEmpty());
        QVERIFY(!fs.exists(VPath("C:\\out\\PRES\\base")));
        QVERIFY(f.pageTableWorks());
    }

    void refused_inputs_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("video");
        QTest::addColumn<int>("message");
        QTest::addColumn<QString>("refusedBy");
        QTest::newRow("parent in the title") << "C:\\out"
                                             << "..\\x"
                                             << "videos" << 27 << "TFCreation";
        QTest::newRow("drive in the title") << "C:\\out"
                                            << "C:x"
                                            << "videos" << 27 << "TFCreation";
        QTest::newRow("leading backslash") << "C:\\out"
                                           << "\\x"
                                           << "videos" << 27 << "TFCreation";
        QTest::newRow("bad character") << "C:\\out"
                                       << "a?b"
                                       << "videos" << 27 << "TFCreation";
        QTest::newRow("empty title") << "C:\\out"
                                     << ""
                                     << "videos" << 27 << "TFCreation";
        QTest::newRow("parent as video folder") << "C:\\out"
                                                << "SHOW"
                                                << ".." << 27 << "TFCreation";
        QTest::newRow("program folder") << "C:\\PROG"
                                        << "SHOW"
                                        << "videos" << 441 << "TFCreerLog";
        QTest::newRow("work folder") << "C:\\prog\\base"
                                     << "SHOW"
                                     << "videos" << 441 << "TFCreerLog";
        QTest::newRow("below the work folder") << "C:\\prog\\base\\sub"
                                               << "SHOW"
                                               << "videos" << 441 << "TFCreerLog";
        QTest::newRow("the project's own files") << "C:\\proj"
                                                 << "show"
                                                 << "videos" << 441 << "TFCreation";
    }
    void refused_inputs() {
        QFETCH(QString, folder);
        QFETCH(QString, title);
        QFETCH(QString, video);
        QFETCH(int, message);
        QFETCH(QString, refusedBy);
        WizardFixture f;
        QVERIFY(f.open());
        auto& fs = f.root.fs();
        fs.makePath(VPath("C:\\out"));
        fs.makePath(VPath("C:\\prog\\base\\sub"));
        const QByteArray projectPack = f.root.readFile("c/proj/show.ovp");
        if (refusedBy == "TFCreerLog") {
            f.prompter.expectDialog("TFCreerLog", [&](QDialog& d) {
                auto& log = static_cast<TFCreerLog&>(d);
                log.DirectoryListBox1->setFolder(VPath(folder));
                log.BitBtn1->click();  // refused: stays open
                if (d.result() != kStayOpen)
                    return -1;
                log.BitBtn2->click();
                return d.result();
            });
            f.prompter.expectDialog("MessOk", widgets::ResultOk);
        } else {
            f.prompter.expectDialog(
                "TFCreerLog", [&](QDialog& d) { return WizardFixture::pickFolder(d, folder); });
            f.prompter.expectDialog("TFCreation", [&](QDialog& d) {
                auto& c = static_cast<TFCreation&>(d);
                c.Edit1->setText(title);
                c.Edit2->setText(video);
                c.BitBtn1->click();
                return d.result();
            });
            f.prompter.expectDialog("MessOk", widgets::ResultOk);
        }
        f.w->Crerexecutable1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts().last(), f.m(message));
        QCOMPARE(f.root.readFile("c/proj/show.ovp"), projectPack);
        QVERIFY(fs.listFiles(VPath("C:\\out")).isEmpty());
        QVERIFY(fs.listFolders(VPath("C:\\out")).isEmpty());
    }

    void an_export_to_a_drive_root() {
        WizardFixture f;
        QVERIFY(f.open());
        f.root.addDrive(u'E', platform::DriveKind::Fixed);
        f.prompter
            .expectDialog("TFCreerLog",
                          [&](QDialog& d) {
                              auto& log = static_cast<TFCreerLog&>(d);
                              log.DriveComboBox1->setDrive(u'E');
                              log.DirectoryListBox1->setFolder(VPath("E:\\"));
                              log.BitBtn1->click();
                              return d.result();
                          })
            .expectDialog("TFCreation", WizardFixture::titled("SHOW"))
            .expectDialog("TFCopyLog", &WizardFixture::start)
            .expectDialog("MessOk", widgets::ResultOk)
            .expectDialog("MessOk", widgets::ResultOk);
        f.w->Crerexecutable1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        auto& fs = f.root.fs();
        QCOMPARE(fs.readTextLines(VPath("E:\\setup.ini"))[0], QString("\\SHOW.ovp"));
        QCOMPARE(fs.readTextLines(VPath("E:\\SHOW.ini"))[7], QString("E:\\videos"));
        QVERIFY(fs.isFile(VPath("E:\\images\\1.cds")));
    }

    void a_new_folder_at_a_drive_root_gets_one_backslash() {
        WizardFixture f;
        QVERIFY(f.open());
        f.root.addDrive(u'E', platform::DriveKind::Fixed);
        ExportGlobals g;
        g.ExportFolder = "E:\\";
        TFDir dir(f.w->context(), g);
        dir.Edit1->setText("PRES");
        dir.BitBtn1->click();
        QCOMPARE(dir.result(), int(kGoOn));
        QCOMPARE(g.ExportFolder, QString("E:\\PRES"));
        QVERIFY(f.root.fs().isDir(VPath("E:\\PRES")));
    }

    // A disk that fills during the archives or the pack: the error box, no
    // success box, no part-written file under its final name, and the main
    // window's page table still works.
    void a_full_disk_during_the_run() {
        // The budgets that fill the disk in the archive of page 1, and in
        // the pack (after the missing picture's box).
        const struct {
            qint64 budget;
            const char* file;
            bool afterMissingPicture;
        } cases[] = {{44000, "images\\1.cds", false}, {68000, "SHOW.ovp", true}};
        for (const auto& c : cases) {
            const qint64 budget = c.budget;
            WizardFixture f;
            QVERIFY(f.open());
            auto& fs = f.root.fs();
            fs.makePath(VPath("C:\\out\\PRES"));
            QString errorText;
            f.prompter
                .expectDialog(
                    "TFCreerLog",
                    [](QDialog& d) { return WizardFixture::pickFolder(d, "C:\\out\\PRES"); })
                .expectDialog("TFCreation", WizardFixture::titled("SHOW"))
                .expectDialog("TFCopyLog", [&](QDialog& d) {
                    fs.failWritesAfter(budget);
                    static_cast<TFCopyLog&>(d).BitBtn2->click();
                    fs.failWritesAfter(std::nullopt);
                    if (d.result() != kStayOpen)
                        return -1;
                    static_cast<TFCopyLog&>(d).BitBtn1->click();  // closes after the stop
                    return d.result();
                });
            // Up to the failure: the missing picture's box may come first.
            if (c.afterMissingPicture)
                f.prompter.expectDialog("MessOk", widgets::ResultOk);
            f.prompter.expectErrorBox([&](const QString& text) { errorText = text; });
            f.w->Crerexecutable1->trigger();
            QVERIFY2(f.prompter.failures().isEmpty(),
                     qPrintable(QString::number(budget) + ": " + f.failures() + "\n" +
                                f.prompter.shown().join('\n')));
            QVERIFY2(errorText.contains(QString("C:\\out\\PRES\\") + c.file),
                     qPrintable(errorText));
            QVERIFY(!f.prompter.texts().contains(f.m(23) + " \"SHOW\" " + f.m(24)));
            for (const QString& name : fs.listFiles(VPath("C:\\out\\PRES\\images"))) {
                if (name.endsWith(".cds")) {
                    QVERIFY(ParseArchive(f.root.readFile("c/out/PRES/images/" + name)));
                }
            }
            if (fs.isFile(VPath("C:\\out\\PRES\\SHOW.ovp"))) {
                QCOMPARE(f.root.readFile("c/out/PRES/SHOW.ovp"),
                         f.root.readFile("c/proj/show.ovp"));
            }
            QVERIFY(f.pageTableWorks());
        }
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    ExportWizardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "export_wizard_test.moc"
