// The authoring tool as its program wires it, over faked desktop services:
// the bundled sample project opened from the command line, and the media
// of its cells found on the drives through the wiring's media search.
#include "apps/orvalis/wiring.h"
#include "platform/application.h"
#include "platform/testing/recording_printer.h"
#include "tests/workspace/fresh_sample.h"
#include "tests/workspace/main_window_fixture.h"
#include "widgets/look.h"
#include "workspace/commands.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace workspace;
using platform::VPath;

namespace {

// The sample project, made afresh for the fixture's program folder C:\prog
// (see MakeFreshSample), so its media paths lie on the fixture's drive C:.
struct SampleFixture : testing::MainWindowFixture {
    VPath sample{"C:\\prog\\sample\\Sample.OVJ"};
    QString failure =
        testing::MakeFreshSample(root, "c/prog", QStringLiteral(ORVALIS_MAKE_SAMPLE));

    QString failures() const { return prompter.failures().join('\n'); }
};

}  // namespace

class WiringTest : public QObject {
    Q_OBJECT
private slots:
    void the_program_folder_is_spelt_as_the_system_spells_paths() {
        platform::testing::TempRoot root;
        root.writeFile("c/opt/orvalis/.keep", "");
        QCOMPARE(orvalis::ProgramFolder(root.fs(), platform::NativePath(root.native("c/opt/orvalis/"))),
                 std::optional<QString>("C:\\opt\\orvalis"));
        QCOMPARE(orvalis::ProgramFolder(root.fs(), platform::NativePath(root.native("c"))),
                 std::optional<QString>("C:"));
        QCOMPARE(orvalis::ProgramFolder(root.fs(), platform::NativePath("/nowhere/at/all")),
                 std::nullopt);
    }

    // Without the wiring's media search no cell's media was ever found.
    void the_media_of_the_sample_are_found_on_the_drive_they_lie_on() {
        SampleFixture f;
        QVERIFY2(f.failure.isEmpty(), qPrintable(f.failure));
        QStringList ini(15, "$");
        ini[0] = "C:\\tools\\draw";
        f.writeSettings(ini);
        f.root.writeFile("c/tools/draw", "#!/bin/sh\n");
        orvalis::AuthoringTool tool(f.services, "C:\\prog", {f.sample.text()});
        auto& w = tool.window();
        QVERIFY(w.FormCreate());
        w.show();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(w.state().ProjectFileName, f.sample.text());
        QCOMPARE(w.page().cell(1, 3), QStringLiteral("jardin.jpg"));

        // Page 1, step 1: the background picture and the sound, by their
        // full paths.
        const VPath folder = f.sample.parent();
        const QString picture = w.commands().CellMediaPath(3, 1);
        QCOMPARE(picture, folder.child("images\\jardin.jpg").text());
        QVERIFY(f.root.fs().isFile(VPath(picture)));
        QCOMPARE(w.commands().CellMediaPath(1, 1), folder.child("sons\\carillon.wav").text());

        // Open Media hands the draw program the picture by its own path.
        w.state().CurrentRow = 3;
        w.state().CurrentCol = 1;
        w.commands().OuvrirMedia1Click();
        QCOMPARE(f.processes.starts.size(), size_t(1));
        QCOMPARE(f.processes.starts[0].program, QStringLiteral("C:\\tools\\draw"));
        QCOMPARE(f.processes.starts[0].args,
                 QStringList{f.root.native("c/prog/sample/images/jardin.jpg")});
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    // The picture rows open the picture dialog, on the cell's stored element.
    void a_picture_cell_opens_the_picture_dialog_on_its_element() {
        SampleFixture f;
        QVERIFY2(f.failure.isEmpty(), qPrintable(f.failure));
        orvalis::AuthoringTool tool(f.services, "C:\\prog", {f.sample.text()});
        auto& w = tool.window();
        QVERIFY(w.FormCreate());
        w.show();
        w.state().CurrentRow = 3;
        w.state().CurrentCol = 1;
        w.state().CellHasElement = 1;
        QString caption;
        QString file;
        f.prompter.expectDialog("FormVis", [&](QDialog& d) {
            caption = d.windowTitle();
            file = d.findChild<QLineEdit*>("Edit1")->text();
            d.findChild<QPushButton*>("OKBtn")->click();
            return d.result();
        });
        w.commands().PageClick("BVisuel");
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(caption, w.state().GetLangText(463));
        QCOMPARE(file, QStringLiteral("\\prog\\sample\\images\\jardin.jpg"));
        QCOMPARE(w.state().LastModalResult, 6);
        QCOMPARE(w.page().cell(1, 3), QStringLiteral("jardin.jpg"));
        QCOMPARE(w.state().Modified, 1);
    }

    void the_sound_video_text_and_zone_cells_open_their_dialogs_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("sound") << 1 << "FormSon";
        QTest::newRow("video") << 2 << "Formvid";
        QTest::newRow("text") << 30 << "Formtext";
        QTest::newRow("hot zone") << 55 << "FormZone";
    }
    void the_sound_video_text_and_zone_cells_open_their_dialogs() {
        QFETCH(int, row);
        QFETCH(QString, dialog);
        SampleFixture f;
        QVERIFY2(f.failure.isEmpty(), qPrintable(f.failure));
        orvalis::AuthoringTool tool(f.services, "C:\\prog", {f.sample.text()});
        auto& w = tool.window();
        QVERIFY(w.FormCreate());
        w.show();
        w.state().CurrentRow = row;
        w.state().CurrentCol = 20;
        w.state().CellHasElement = 0;
        f.prompter.expectDialog(dialog, 2);  // a new element, cancelled
        w.commands().PageClick("BVisuel");
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.allAnswered());
    }

    // The storyboard lists the current page over the page replay; a click
    // on an item makes its cell current, View Element opens its dialog, and
    // the storyboard printout prints the same thumbnails.
    void the_storyboard_lists_the_page_and_its_items_lead_to_their_cells() {
        SampleFixture f;
        QVERIFY2(f.failure.isEmpty(), qPrintable(f.failure));
        platform::testing::RecordingPrinters printers(50);
        f.services.printers = &printers;
        orvalis::AuthoringTool tool(f.services, "C:\\prog", {f.sample.text()});
        auto& w = tool.window();
        QVERIFY(w.FormCreate());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.BListe->click();
        QListWidget* list = w.commands().ListView1;
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(w.commands().storyboardMode());
        QCOMPARE(list->viewMode(), QListView::IconMode);
        QVERIFY(list->count() >= 2);
        QVERIFY(list->item(0)->text().startsWith(w.state().GetLangText(161) + ": "));
        QListWidgetItem* picture = list->item(1);
        QVERIFY(picture->text().startsWith(w.state().GetLangText(163) + ": "));
        QVERIFY(!picture->icon().isNull());
        w.state().CurrentRow = w.state().CurrentCol = 0;
        list->scrollToItem(picture);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(picture).center());
        QCOMPARE(w.state().CurrentRow, 3);
        QCOMPARE(w.state().CurrentCol, 1);
        QVERIFY(list->currentItem() == picture);
        f.prompter.expectDialog("FormVis", 2);
        w.commands().PageClick("BAjout");
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.allAnswered());

        // Printed from the grid, the storyboard printout shows the
        // storyboard view it prints.
        w.BGrille->click();
        QVERIFY(!w.commands().storyboardMode());
        f.prompter.expectDialog("TFormPrint", [](QDialog& d) {
            d.findChild<QRadioButton*>("RadioButton4")->setChecked(true);
            d.findChild<QPushButton*>("BitBtn1")->click();
            return d.result();
        });
        f.prompter.expectPrintDialog(std::optional(platform::PrintSetup{}));
        w.Imprimer1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(w.commands().storyboardMode());
        QCOMPARE(printers.jobs().size(), size_t(1));
        size_t pictures = 0;
        for (const auto& sheet : printers.jobs()[0].pages)
            pictures += sheet.opsOf(platform::testing::PrintedOp::Kind::Picture).size();
        QCOMPARE(pictures, size_t(list->count()));
    }

    // The About, Print and View Project Files commands open their windows.
    void the_about_print_and_project_files_windows_are_wired() {
        SampleFixture f;
        QVERIFY2(f.failure.isEmpty(), qPrintable(f.failure));
        platform::testing::RecordingPrinters printers(50);
        f.services.printers = &printers;
        orvalis::AuthoringTool tool(f.services, "C:\\prog", {f.sample.text()});
        auto& w = tool.window();
        QVERIFY(w.FormCreate());
        w.show();
        f.prompter.expectDialog("TAboutBox", 1);
        w.Aproposde1->trigger();
        f.prompter.expectDialog("TFormPrint", 2);
        w.Imprimer1->trigger();
        // The storyboard printout prints what the registered storyboard
        // builds for the current page.
        int builtFor = 0;
        w.commands().hooks().StoryboardItems = [&](WorkspaceContext&, int page) {
            builtFor = page;
            QImage thumbnail(100, 75, QImage::Format_RGB32);
            thumbnail.fill(Qt::blue);
            return std::vector<StoryboardItem>{{"a", 1, thumbnail, false}};
        };
        f.prompter.expectDialog("TFormPrint", [](QDialog& d) {
            d.findChild<QRadioButton*>("RadioButton4")->setChecked(true);
            d.findChild<QPushButton*>("BitBtn1")->click();
            return d.result();
        });
        f.prompter.expectPrintDialog(std::optional(platform::PrintSetup{}));
        w.Imprimer1->trigger();
        QCOMPARE(builtFor, w.state().CurrentPage);
        QCOMPARE(printers.jobs().size(), size_t(1));
        QCOMPARE(printers.jobs()[0].pages.at(0)
                     .opsOf(platform::testing::PrintedOp::Kind::Picture).size(),
                 size_t(1));
        QStringList listed;
        f.prompter.expectDialog("TForm28", [&](QDialog& d) {
            for (auto* list : d.findChildren<QListWidget*>("ListBox1"))
                for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
            return 2;
        });
        w.FichiersduProjet1->trigger();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.allAnswered());
        QCOMPARE(listed.value(0), f.sample.text());
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    WiringTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "wiring_test.moc"
