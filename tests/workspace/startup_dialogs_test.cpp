// The intro picture, the welcome dialog and the about box, as the tool's
// start-up shows them, on the main window fixture's fake clock.
#include "main_window_fixture.h"
#include "platform/application.h"
#include "widgets/look.h"
#include "workspace/command_hooks.h"
#include "workspace/commands.h"
#include "workspace/startup_dialogs.h"

#include <QBuffer>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::VPath;

namespace {

// The fixture with a language table of "n,M<n>" lines and the real start-up
// dialogs.
struct StartupFixture : MainWindowFixture {
    StartupFixture() : MainWindowFixture(false) {
        QByteArray lang;
        for (int n = 0; n < 1000; ++n) lang += QByteArray::number(n) + ",M" + QByteArray::number(n) + "\r\n";
        root.writeFile("c/prog/lang/FRENCH.asc", lang);
        root.writeFile("c/prog/lang/ENGLISH.asc", lang);
    }
    void settings(int line, const QString& value) {
        QStringList ini(15, "$");
        ini[line] = value;
        writeSettings(ini);
    }
    bool startReal(QStringList arguments = {}) {
        window = std::make_unique<TSommaire>(services, "C:\\prog", arguments);
        window->setProjectStore(&store);
        window->setStartupDialogs(StandardStartupDialogs());
        window->commands().hooks().About = ShowAboutBox;
        return window->FormCreate();
    }
    void writeLogo() {
        QImage logo(64, 48, QImage::Format_RGB32);
        logo.fill(QColor(200, 30, 30));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "JPG");
        root.writeFile("c/prog/logo.jpg", bytes);
    }
    QString failures() const { return prompter.failures().join('\n'); }
};

// Clicks OK of the welcome dialog with this choice checked.
std::function<int(QDialog&)> choose(int choice) {
    return [choice](QDialog& d) {
        auto& w = static_cast<TForm50&>(d);
        QRadioButton* radios[] = {w.RadioButton1, w.RadioButton2, w.RadioButton3, w.RadioButton4,
                                  w.RadioButton5};
        radios[choice - 1]->click();
        w.BitBtn1->click();
        return d.result();
    };
}

}  // namespace

class StartupDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void the_intro_closes_after_five_seconds_then_the_welcome_dialog_shows_once() {
        StartupFixture f;
        f.settings(12, "O");
        f.writeLogo();
        bool stillOpenBefore = false;
        bool closedAt5s = false;
        QImage drawn;
        bool shape = false;
        f.prompter.expectDialog("Tformintro", [&](QDialog& d) {
            auto& intro = static_cast<Tformintro&>(d);
            drawn = intro.picture();
            f.clock.advance(Tformintro::kShowMs - 1);
            stillOpenBefore = intro.isVisible() && intro.result() == 0;
            f.clock.advance(1);
            closedAt5s = intro.result() == QDialog::Accepted;
            shape = intro.size() == QSize(640, 480) &&
                    (intro.windowFlags() & Qt::FramelessWindowHint);
            return d.result();
        });
        QVERIFY(f.startReal());
        QVERIFY(stillOpenBefore);
        QVERIFY(closedAt5s);
        QVERIFY(shape);
        QCOMPARE(drawn.size(), QSize(64, 48));
        QVERIFY(f.window->state().IntroShown);

        // The welcome dialog comes with the first activation, and offers
        // the quick-start help instead of the tutorial.
        QString tutorialCaption;
        f.prompter.expectDialog("TForm50", [&](QDialog& d) {
            tutorialCaption = static_cast<TForm50&>(d).RadioButton5->text();
            return choose(3)(d);
        });
        f.show();
        f.show();
        QCOMPARE(tutorialCaption, QStringLiteral("M472"));
        QVERIFY(f.store.calls.contains("new"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.allAnswered());
        // Line 12 "O" stays "O" after OK.
        QCOMPARE(f.window->state().GeneralSettings.line(12), QStringLiteral("O"));
    }

    void a_missing_logo_shows_its_error_and_the_intro_still_closes() {
        StartupFixture f;
        f.settings(12, "O");
        bool closed = false;
        // The error comes while the window shows, its timer already running.
        f.prompter.expectErrorBox();
        f.prompter.expectDialog("Tformintro", [&](QDialog& d) {
            f.clock.advance(Tformintro::kShowMs);
            closed = d.result() == QDialog::Accepted;
            return d.result();
        });
        QVERIFY(f.startReal());
        QVERIFY(closed);
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void without_a_last_project_its_choice_is_greyed_and_the_tutorial_preselected() {
        StartupFixture f;
        bool greyed = false;
        bool tutorialChecked = false;
        QString firstCaption;
        f.prompter.expectDialog("TForm50", [&](QDialog& d) {
            auto& w = static_cast<TForm50&>(d);
            greyed = !w.RadioButton2->isEnabled();
            tutorialChecked = w.RadioButton5->isChecked() && w.WelcomeChoice == 5;
            firstCaption = w.RadioButton1->text();
            return choose(3)(d);
        });
        QVERIFY(f.startReal());
        QVERIFY(greyed);
        QVERIFY(tutorialChecked);
        QCOMPARE(firstCaption, QStringLiteral("M100"));
        // Without the intro the check box turns the intro off for good.
        QCOMPARE(f.window->state().GeneralSettings.line(12), QStringLiteral("$"));
        // Shown in FormCreate, not again at the first activation.
        f.show();
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void ok_keeps_the_intro_on_only_when_it_was_on() {
        const std::pair<const char*, const char*> cases[] = {{"N", "$"}, {"$", "$"}};
        for (const auto& [before, after] : cases) {
            StartupFixture f;
            f.settings(12, before);
            f.prompter.expectDialog("TForm50", choose(3));
            QVERIFY(f.startReal());
            QCOMPARE(f.window->state().GeneralSettings.line(12), QString(after));
        }
    }

    void a_missing_last_project_is_told_cleared_and_its_choice_disabled() {
        StartupFixture f;
        f.settings(11, "C:\\gone\\old.OVJ");
        bool disabledAfter = false;
        f.prompter.expectDialog("TForm50", [&](QDialog& d) {
            auto& w = static_cast<TForm50&>(d);
            w.RadioButton2->click();
            w.BitBtn1->click();
            disabledAfter = !w.RadioButton2->isEnabled() && w.result() == 0;
            return choose(4)(d);
        });
        f.prompter.expectDialog("MessOk", 1);
        QVERIFY(!f.startReal());
        QVERIFY(disabledAfter);
        QCOMPARE(f.prompter.texts().value(1), QStringLiteral("C:\\gone\\old.OVJ M76"));
        QCOMPARE(f.window->state().GeneralSettings.line(11), QStringLiteral("$"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }

    void the_last_project_and_a_chosen_one_open_through_the_store() {
        StartupFixture f;
        f.settings(11, "C:\\proj\\old.OVJ");
        f.root.writeFile("c/proj/old.OVJ", "x");
        f.prompter.expectDialog("TForm50", choose(2));
        QVERIFY(f.startReal());
        QCOMPARE(f.store.calls, QStringList{"open C:\\proj\\old.OVJ"});
        QCOMPARE(f.window->state().CurrentPage, 0);

        // Open: a refused dialog keeps the welcome dialog; a file opens
        // with paste disabled; the dialog starts in the program folder.
        StartupFixture g;
        bool stayed = false;
        g.prompter.expectDialog("TForm50", [&](QDialog& d) {
            auto& w = static_cast<TForm50&>(d);
            w.RadioButton1->click();
            w.BitBtn1->click();
            stayed = w.result() == 0 && !w.WelcomeChoiceMade;
            w.BitBtn1->click();
            return d.result();
        });
        g.prompter.expectOpenFile(std::nullopt);
        g.prompter.expectOpenFile(VPath("C:\\proj\\new.OVJ"));
        QVERIFY(g.startReal());
        QVERIFY(stayed);
        QCOMPARE(g.store.calls, QStringList{"open C:\\proj\\new.OVJ"});
        QVERIFY(!g.window->Coller1->isEnabled());
        QVERIFY2(g.prompter.failures().isEmpty(), qPrintable(g.failures()));
    }

    void quit_and_the_close_box_end_the_tool_without_confirmation() {
        for (const bool closeBox : {false, true}) {
            StartupFixture f;
            f.prompter.expectDialog("TForm50", [closeBox](QDialog& d) {
                if (closeBox) {
                    d.close();
                    return int(QDialog::Rejected);
                }
                return choose(4)(d);
            });
            QVERIFY(!f.startReal());
            QVERIFY(f.window->state().QuitRequested);
            QVERIFY(f.store.calls.isEmpty());
            QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        }
        // After the intro, the welcome dialog comes with the activation: the
        // window closes without its close question (messages 148, 93).
        StartupFixture f;
        f.settings(12, "O");
        f.writeLogo();
        f.prompter.expectDialog("Tformintro", [&](QDialog& d) {
            static_cast<Tformintro&>(d).PanelIntroClick();
            return d.result();
        });
        QVERIFY(f.startReal());
        f.prompter.expectDialog("TForm50", choose(4));
        f.show();
        QVERIFY(!f.window->isVisible());
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
        QVERIFY(f.prompter.allAnswered());
    }

    void the_about_box_is_titled_orvalis() {
        StartupFixture f;
        f.prompter.expectDialog("TForm50", choose(3));
        QVERIFY(f.startReal());
        QString title;
        f.prompter.expectDialog("TAboutBox", [&](QDialog& d) {
            title = d.windowTitle();
            static_cast<TAboutBox&>(d).OKButton->click();
            return d.result();
        });
        f.window->commands().hooks().About(f.window->context());
        QCOMPARE(title, QStringLiteral("Orvalis"));
        QVERIFY2(f.prompter.failures().isEmpty(), qPrintable(f.failures()));
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    StartupDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_dialogs_test.moc"
