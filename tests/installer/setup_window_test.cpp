// The setup program's window and dialogs driven offscreen over the medium
// fixture, every dialog and box answered by the scripted prompter.
#include "installer/setup_forms.h"
#include "platform/desktop_integration.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/scripted_prompter.h"
#include "setup_fixture.h"
#include "widgets/folder_tree.h"
#include "widgets/look.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace installer;
using installer::testing::SetupFixture;
using installer::testing::settingsText;
using platform::VPath;

namespace {

struct WindowFixture : SetupFixture {
    platform::testing::ScriptedPrompter prompter;
    platform::testing::FixedScreen screen{800};
    platform::SystemFolder systemFolder{platform::NativePath(root.native("c/sys"))};
    platform::Services services;
    bool closed = false;

    explicit WindowFixture(const QStringList& setupIni = {"\\PRES\\SHOW.OVP", "$", "$", "$"})
        : SetupFixture(setupIni) {
        services.drives = root.drives;
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.screen = &screen;
        services.processes = &processes;
        services.autostart = &autostart;
        services.systemFolder = &systemFolder;
    }

    // Shows the window and waits (bounded) until its start sequence closed it.
    bool run() {
        TFprinc w(services, VPath("E:\\PRES"));
        QObject::connect(&w, &TFprinc::closed, [this] { closed = true; });
        w.show();
        shownSize = w.size();
        if (!QTest::qWaitFor([&] { return closed || prompter.allAnswered(); }, 5000)) {
            return false;
        }
        QTest::qWait(0);
        title = w.Label1->text();
        return true;
    }
    QString failures() const { return prompter.failures().join('\n'); }
    QSize shownSize;
    QString title;
};

int answerForm2(QDialog& d, bool yes) {
    auto& f = static_cast<TForm2&>(d);
    (yes ? f.RadioButton1 : f.RadioButton2)->setChecked(true);
    f.BitBtn1->click();
    return f.result();
}

int closeForm2(QDialog& d) {
    static_cast<TForm2&>(d).BitBtn2->click();
    return d.result();
}

}  // namespace

class SetupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void noInstallsFromTheMediumAndStartsItsPlayer() {
        WindowFixture f;
        const auto before = SetupFixture::tree(f.medium(""));
        f.prompter.expectDialog("TForm2", [](QDialog& d) {
            auto& form = static_cast<TForm2&>(d);
            // The question's defaults: No checked, OK the default button.
            if (!form.RadioButton2->isChecked() || !form.BitBtn1->isDefault())
                return -1;
            return answerForm2(d, false);
        });
        f.prompter.expectPlainMessage();
        QVERIFY(f.run());
        QVERIFY2(f.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.closed);
        QCOMPARE(f.prompter.texts(),
                 (QStringList{"Do you wish to install the presentation and its related files on "
                              "your hard disk?",
                              "Done with Installation."}));
        QCOMPARE(f.title, QString("Orvalis: Installing SHOW."));
        QCOMPARE(f.shownSize, QSize(800, 600));
        QCOMPARE(int(f.processes.starts.size()), 1);
        QCOMPARE(f.processes.starts[0].program, QString("E:\\PRES\\SHOW.exe"));
        QCOMPARE(SetupFixture::tree(f.medium("")), before);
    }

    void closeWritesNothing() {
        WindowFixture f({"\\PRES\\SHOW.OVP", "oui", "08:00", "$"});
        f.prompter.expectDialog("TForm2", closeForm2);
        QVERIFY(f.run());
        QVERIFY2(f.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.closed);
        QVERIFY(f.processes.starts.empty());
        QVERIFY(f.root.fs().listFiles(VPath("C:\\sys")).isEmpty());
        QVERIFY(f.autostart.entries.empty());
    }

    void missingLanguageTableIsSaidFirst() {
        WindowFixture f;
        QFile::remove(f.medium("PRES/rlang.asc"));
        f.prompter.expectPlainMessage();
        f.prompter.expectDialog("TForm2", closeForm2);
        QVERIFY(f.run());
        QVERIFY2(f.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(f.prompter.texts().first(), QString("Can not find rlang.asc."));
    }

    void cancelOfInstall2AsksAgain() {
        WindowFixture f;
        QString proposed;
        f.prompter.expectDialog("TForm2", [](QDialog& d) { return answerForm2(d, true); });
        f.prompter.expectDialog("TForm1", [&](QDialog& d) {
            auto& form = static_cast<TForm1&>(d);
            proposed = form.Edit1->text();
            form.BitBtn2->click();
            return form.result();
        });
        f.prompter.expectDialog("TForm2", closeForm2);
        QVERIFY(f.run());
        QVERIFY2(f.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(proposed, QString("C:\\PROGRAM FILES\\SHOW"));
        QVERIFY(f.processes.starts.empty());
    }

    void yesInstallsIntoTheChosenFolder() {
        WindowFixture f;
        bool stayedOnEmpty = false;
        bool stayedOnMissingParent = false;
        f.prompter.expectDialog("TForm2", [](QDialog& d) { return answerForm2(d, true); });
        f.prompter.expectDialog("TForm1", [&](QDialog& d) {
            auto& form = static_cast<TForm1&>(d);
            form.Edit1->setText("");
            form.BitBtn1->click();
            stayedOnEmpty = form.result() == 0;
            form.Edit1->setText("C:\\NOPE\\SHOW");
            form.BitBtn1->click();
            stayedOnMissingParent = form.result() == 0;
            form.Edit1->setText("C:\\INST\\SHOW");
            form.BitBtn1->click();
            return form.result();
        });
        f.prompter.expectWarningBox();
        f.prompter.expectPlainMessage();
        QVERIFY(f.run());
        QVERIFY2(f.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(stayedOnEmpty);
        QVERIFY(stayedOnMissingParent);
        QCOMPARE(f.prompter.texts().mid(2),
                 (QStringList{"MSG28 C:\\NOPE\\SHOW", "Done with Installation."}));
        QCOMPARE(f.root.readFile("c/INST/SHOW/videos/v.avi"), QByteArray("RIFF video"));
        QCOMPARE(int(f.processes.starts.size()), 1);
        QCOMPARE(f.processes.starts[0].program, QString("C:\\INST\\SHOW\\SHOW.exe"));
    }

    void aFullDiskLeavesNoPackToRelinkAndAsksAgain() {
        WindowFixture f;
        f.prompter.expectDialog("TForm2", [](QDialog& d) { return answerForm2(d, true); });
        f.prompter.expectDialog("TForm1", [&](QDialog& d) {
            auto& form = static_cast<TForm1&>(d);
            form.Edit1->setText("C:\\INST\\SHOW");
            f.root.fs().failWritesAfter(0);
            form.BitBtn1->click();
            f.root.fs().failWritesAfter(std::nullopt);
            return form.result();
        });
        f.prompter.expectWarningBox();
        f.prompter.expectDialog("TForm2", closeForm2);
        QVERIFY(f.run());
        QVERIFY2(f.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.processes.starts.empty());
        QVERIFY(f.prompter.texts().contains("Can not find C:\\INST\\SHOW\\SHOW.OVP"));
        QVERIFY(!f.prompter.texts().contains("Done with Installation."));
    }

    void browseAndCreateANewFolderAtTheRoot() {
        WindowFixture f;
        QString chosen;
        QString listed;
        f.prompter.expectDialog("TForm2", [](QDialog& d) { return answerForm2(d, true); });
        f.prompter.expectDialog("TForm1", [&](QDialog& d) {
            auto& form = static_cast<TForm1&>(d);
            form.BitBtn3->click();
            chosen = form.Edit1->text();
            form.BitBtn2->click();
            return form.result();
        });
        f.prompter.expectDialog("TForm3", [&](QDialog& d) {
            auto& form = static_cast<TForm3&>(d);
            if (!form.BitBtn3->isDefault())
                return -1;
            form.BitBtn3->click();
            listed = form.DirectoryListBox1->folder().text();
            form.BitBtn1->click();
            return form.result();
        });
        f.prompter.expectDialog("TFdir", [](QDialog& d) {
            auto& form = static_cast<TFdir&>(d);
            form.Edit1->setText("NEW");
            form.BitBtn1->click();
            return form.result();
        });
        f.prompter.expectDialog("TForm2", closeForm2);
        QVERIFY(f.run());
        QVERIFY2(f.failures().isEmpty(), qPrintable(f.failures()));
        QCOMPARE(listed, QString("C:\\NEW"));
        QCOMPARE(chosen, QString("C:\\NEW"));
        QVERIFY(QFileInfo(f.root.native("c/NEW")).isDir());
    }

    void escapeEndsTheProgram() {
        WindowFixture f;
        QFile::remove(f.medium("PRES/setup.ini"));
        f.prompter.expectErrorBox();
        TFprinc w(f.services, VPath("E:\\PRES"));
        bool closed = false;
        QObject::connect(&w, &TFprinc::closed, [&] { closed = true; });
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return f.prompter.allAnswered(); }, 5000));
        QVERIFY(w.isVisible());  // the gradient window stays after the error
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(closed);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    SetupWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "setup_window_test.moc"
