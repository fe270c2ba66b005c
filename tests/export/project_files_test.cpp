// The project file inventory, its printout and Copy files, on temporary
// drives C: and D:.
#include "../workspace/fake_context.h"
#include "../workspace/page_fixture.h"
#include "export/project_files.h"
#include "export/project_files_dialogs.h"
#include "media/media_toolbox.h"
#include "platform/application.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/recording_printer.h"
#include "platform/testing/scripted_prompter.h"
#include "widgets/look.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace exporting;
using namespace workspace;
using namespace workspace::testing;
using coretest::element;
using platform::VPath;

namespace {

core::LangTable numberedLang() {
    QStringList lines;
    for (int n = 0; n < 1000; ++n) lines << QString::number(n) + ",M" + QString::number(n);
    return core::LangTable(lines);
}

struct FilesFixture : PageFixture {
    platform::testing::ScriptedPrompter prompter;
    platform::testing::RecordingPrinters printers{100};
    platform::testing::FakeClock clock;
    platform::Services services;
    std::unique_ptr<FakeWorkspaceContext> ctx;
    std::unique_ptr<media::MediaToolbox> media;

    FilesFixture() {
        root.addDrive('D', platform::DriveKind::Fixed);
        state.MemoLang = numberedLang();
        state.ProjectFileName = "C:\\proj\\voyage.OVJ";
        state.Drives.MediaDrive = "C:";
        state.Drives.KnownDrives = {"C:", "", "", ""};
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.printers = &printers;
        services.clock = &clock;
        ctx = std::make_unique<FakeWorkspaceContext>(state, services, *model);
        media::MediaHost host;
        host.fs = &root.fs();
        host.drives = &state.Drives;
        host.message = [this](int n) { return state.GetLangText(n); };
        media = std::make_unique<media::MediaToolbox>(host);

        root.writeFile("c/proj/voyage.OVJ", "x");
        root.writeFile("c/proj/voyage.pmg", "x");
        for (const char* f : {"a.jpg", "s.wav", "perso.gif", "voice.wav", "long.rtf"})
            root.writeFile(QStringLiteral("c/media/") + f, QByteArray("bytes of ") + f);
        root.writeFile("drive-d/media/far.jpg", "bytes of far.jpg");

        writePages({{1, "Début"}, {2, " "}, {4, "Intro"}, {7, "No journal"}});
        auto opens = element(3, 2, "\\media\\a.jpg");
        opens.Action = "M284";
        opens.ActionParam1 = "C:\\doc\\manual.pdf";
        auto character = element(24, 2, "\\media\\perso.gif");
        character.Text = "\\media\\voice.wav";
        page1 = {element(3, 1, "\\media\\a.jpg"), element(1, 1, "\\media\\s.wav"),
                 element(5, 1, "\\media\\far.jpg"), opens, element(61, 3, "\\media\\long.rtf"),
                 element(6, 4, "\\media\\missing.jpg")};
        page4 = {element(3, 1, "\\media\\a.jpg"), element(1, 1, "\\media\\s.wav"), character};
        writeJournal(1, page1);
        writeAct(1, page1);
        writeJournal(4, page4);
        writeAct(4, page4);
        openPage(1);
    }
    std::vector<core::TElementRecord> page1, page4;

    void writeJournal(int page, const std::vector<core::TElementRecord>& records) {
        core::writeRecordFile(root.fs(), base(QString::number(page) + ".Jou"), records);
    }
    // Every file below the root's c folder with its bytes.
    QMap<QString, QByteArray> tree() const {
        QMap<QString, QByteArray> files;
        QDirIterator it(root.native("c"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files[path.mid(root.native("c").size())] = f.readAll();
        }
        return files;
    }
    QString failures() const { return prompter.failures().join('\n'); }
};

const QStringList kProjectLines{"C:\\proj\\voyage.OVJ", "C:\\proj\\voyage.ovp",
                                "C:\\proj\\voyage.ini", "C:\\proj\\voyage.pmg", " "};

}  // namespace

class ProjectFilesTest : public QObject {
    Q_OBJECT
private slots:
    void all_lists_each_file_once_and_by_page_as_often_as_it_is_used() {
        FilesFixture f;
        f.prompter.expectWarningBox().expectWarningBox();
        ProjectInventory inventory(*f.ctx, *f.media);
        const QStringList all = inventory.ListeFichierUtile();
        const QStringList allExpected =
            kProjectLines + QStringList{"C:\\media\\a.jpg", "C:\\media\\s.wav",
                                        "D:\\media\\far.jpg", "C:\\doc\\manual.pdf",
                                        "C:\\media\\long.rtf", "C:\\media\\perso.gif"};
        QCOMPARE(all, allExpected);
        const QStringList byPage = inventory.ListeFichier();
        const QStringList byPageExpected =
                 kProjectLines + QStringList{" ", "--------M971    Début --------",
                                             "C:\\media\\a.jpg", "C:\\media\\s.wav",
                                             "D:\\media\\far.jpg", "C:\\doc\\manual.pdf",
                                             "C:\\media\\a.jpg", "C:\\media\\long.rtf", " ",
                                             "--------M974    Intro --------", "C:\\media\\a.jpg",
                                             "C:\\media\\s.wav", "C:\\media\\perso.gif"};
        QCOMPARE(byPage, byPageExpected);
        QCOMPARE(f.prompter.texts(),
                 (QStringList{"M2 \\media\\missing.jpg M3", "M2 \\media\\missing.jpg M3"}));
        QCOMPARE(f.state.PageIndex, 0);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));

        // Without a keyword file there is no ".pmg" line.
        f.root.fs().deleteFile(VPath("C:\\proj\\voyage.pmg"));
        f.prompter.expectWarningBox();
        QVERIFY(!inventory.ListeFichierUtile().contains("C:\\proj\\voyage.pmg"));
    }

    void print_writes_impr_txt_in_windows_1252_and_prints_under_the_heading() {
        FilesFixture f;
        f.prompter.expectWarningBox();  // the missing picture, at activation
        f.prompter.expectDialog("TForm28", [&](QDialog& d) {
            auto& w = static_cast<TForm28&>(d);
            if (w.ComboBox1->currentText() != "All") return -1;
            w.ComboBox1->setCurrentIndex(0);
            w.ComboBox1Change();
            w.BitBtn->click();
            return d.result();
        });
        f.prompter.expectWarningBox();
        f.prompter.expectPrintDialog(std::optional(platform::PrintSetup{}));
        QFont courier("Courier", 10);
        f.prompter.expectFont(courier);
        ShowProjectFiles(*f.ctx, *f.media);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));

        QByteArray expected;
        for (const char* l : {"C:\\proj\\voyage.OVJ", "C:\\proj\\voyage.ovp", "C:\\proj\\voyage.ini",
                              "C:\\proj\\voyage.pmg", " ", " "})
            expected += QByteArray(l) + "\r\n";
        expected += "--------M971    D\xe9" "but --------\r\n";
        QVERIFY(f.root.readFile("c/prog/$impr.txt").startsWith(expected));
        QCOMPARE(f.printers.jobs().size(), size_t(1));
        const auto& page = f.printers.jobs()[0].pages.at(0);
        QCOMPARE(page.texts().value(2), QStringLiteral("Project files :     By page"));
        QCOMPARE(page.texts().value(3), QStringLiteral("C:\\proj\\voyage.OVJ"));
        const auto* first = page.findText("C:\\proj\\voyage.OVJ");
        QVERIFY(first && qRound(first->position.x()) == 20);
    }

    void copy_files_gathers_the_media_and_points_the_records_at_the_copies() {
        FilesFixture f;
        // Copy files looks on the remembered drives only.
        f.state.Drives.KnownDrives[1] = "D:";
        QString folder;
        f.prompter.expectWarningBox();  // the missing picture, listed
        f.prompter.expectDialog("TForm28", [&](QDialog& d) {
            static_cast<TForm28&>(d).BitBtn2->click();
            return d.result();
        });
        f.prompter.expectDialog("TForm1", [&](QDialog& d) {
            auto& c = static_cast<TForm1&>(d);
            folder = c.Edit1->text();
            c.Button1->click();
            return 2;
        });
        f.prompter.expectWarningBox();  // the missing picture, not copied
        f.prompter.expectWarningBox();  // message 4
        ShowProjectFiles(*f.ctx, *f.media);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.prompter.shown().join('\n')));
        QCOMPARE(folder, QStringLiteral("C:\\MEDIAVOYAGE"));
        QCOMPARE(f.prompter.texts().mid(f.prompter.texts().size() - 2),
                 (QStringList{"M2 \\media\\missing.jpg M3", "M4"}));

        const auto tree = f.tree();
        const QStringList copies{"/MEDIAVOYAGE/IMAGES/1/a.jpg", "/MEDIAVOYAGE/IMAGES/1/far.jpg",
                                 "/MEDIAVOYAGE/SOUNDS/s.wav", "/MEDIAVOYAGE/IMAGES/4/a.jpg",
                                 "/MEDIAVOYAGE/IMAGES/4/perso.gif",
                                 "/MEDIAVOYAGE/IMAGES/4/voice.wav"};
        for (const QString& c : copies) QVERIFY2(tree.contains(c), qPrintable(c));
        QCOMPARE(tree.value("/MEDIAVOYAGE/IMAGES/1/far.jpg"), QByteArray("bytes of far.jpg"));
        QVERIFY(f.tree().keys().filter("MEDIAVOYAGE").size() == copies.size());

        const auto jou1 = f.readFile("1.Jou");
        QStringList names;
        for (const auto& r : jou1) names << r.FileName;
        QCOMPARE(names, (QStringList{"\\MEDIAVOYAGE\\IMAGES\\1\\a.jpg", "\\MEDIAVOYAGE\\SOUNDS\\s.wav",
                                     "\\MEDIAVOYAGE\\IMAGES\\1\\far.jpg",
                                     "\\MEDIAVOYAGE\\IMAGES\\1\\a.jpg", "\\media\\long.rtf",
                                     "\\media\\missing.jpg"}));
        const auto jou4 = f.readFile("4.Jou");
        QCOMPARE(jou4[1].FileName, QStringLiteral("\\MEDIAVOYAGE\\SOUNDS\\s.wav"));
        QCOMPARE(jou4[2].FileName, QStringLiteral("\\MEDIAVOYAGE\\IMAGES\\4\\perso.gif"));
        QCOMPARE(jou4[2].Text, QStringLiteral("\\MEDIAVOYAGE\\IMAGES\\4\\voice.wav"));
        QCOMPARE(f.root.readFile("c/prog/base/1.ACT"), f.root.readFile("c/prog/base/1.Jou"));
        QCOMPARE(f.root.readFile("c/prog/base/4.ACT"), f.root.readFile("c/prog/base/4.Jou"));
        QCOMPARE(f.state.Modified, 1);
        QVERIFY(f.state.ActFile.isOpen());

        // A second run copies nothing and changes nothing.
        f.prompter.expectWarningBox().expectWarningBox();
        CopyProjectFiles(*f.ctx, *f.media,
                         CopyFolders::of("C:\\MEDIAVOYAGE", "IMAGES", "SOUNDS", "VIDEOS"));
        QCOMPARE(f.tree(), tree);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void a_target_that_does_not_fit_its_field_keeps_the_old_path() {
        FilesFixture f;
        const QString deep = "C:\\" + QString(240, u'x');
        // Eight targets too long, the missing picture, message 4.
        for (int i = 0; i < 10; ++i) f.prompter.expectWarningBox();
        CopyProjectFiles(*f.ctx, *f.media, CopyFolders::of(deep, "IMAGES", "SOUNDS", "VIDEOS"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.readFile("1.Jou")[0].FileName, QStringLiteral("\\media\\a.jpg"));
        QVERIFY(f.prompter.texts().first().startsWith("M2 " + deep));
        QCOMPARE(f.prompter.texts().last(), QStringLiteral("M4"));
    }

    void the_default_folder_upper_cases_a_to_z_only() {
        const std::pair<const char*, const char*> cases[] = {
            {"C:\\p\\voyage.OVJ", "C:\\MEDIAVOYAGE"},
            {"C:\\p\\Été 2.OVJ", "C:\\MEDIAÉTé 2"},
            {"C:\\p\\x.OVJ", "C:\\MEDIAX"},
        };
        for (const auto& [project, folder] : cases)
            QCOMPARE(DefaultCopyFolder(QString::fromUtf8(project)), QString::fromUtf8(folder));
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    ProjectFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "project_files_test.moc"
