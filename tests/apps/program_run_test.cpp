// The authoring tool as a real process: started twice over a home of its
// own with a transcript, the second start shows the "already open" box,
// which the transcript answers, and ends.
#include "platform/window_directory.h"
#include "program_machine.h"

#include <QtTest>

namespace {

using appstest::kProgramWaitMs;
using appstest::stop;
using appstest::waitUntil;

// The tool's machine: drive C: whose "prog" folder is a copy of the staged
// program folder.
struct ToolMachine : appstest::ProgramMachine {
    QString program = root + "/c/prog/orvalis";

    ToolMachine() : ProgramMachine(QStringLiteral("C=%1/c fixed\n")) {
        copyProgramFolder("c/prog", "orvalis");
    }

    void setUp(QProcess& process) const { ProgramMachine::setUp(process, program); }
};

}  // namespace

class ProgramRunTest : public QObject {
    Q_OBJECT
private slots:
    void a_second_start_is_told_the_tool_is_open_and_ends() {
        ToolMachine m;
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));

        // The first start greets with the welcome dialog, answered with a
        // new project whose properties and first page are cancelled.
        QFile answers(m.root + "/answers.txt");
        QVERIFY(answers.open(QIODevice::WriteOnly));
        answers.write("Create a new project?\nCancel\nCancel\n");
        answers.close();
        QProcessEnvironment env = m.environment();
        env.insert(platform::kAnswersVariable, answers.fileName());
        QProcess first;
        m.ProgramMachine::setUp(first, m.program, {}, env);
        first.start();
        QVERIFY2(first.waitForStarted(kProgramWaitMs), qPrintable(first.errorString()));
        // Running its event loop once its window answers through the
        // directory, as the second start will ask it.
        platform::LocalWindowDirectory windows(platform::NativePath(m.runtime + "/orvalis/win"));
        const bool ready = waitUntil(
            [&] {
                return first.state() == QProcess::NotRunning ||
                       windows.findByPid(first.processId()).has_value();
            },
            kProgramWaitMs);
        QVERIFY2(ready && first.state() == QProcess::Running,
                 "the first start never showed its window");
        QCOMPARE(m.boxes().size(), 3);
        QCOMPARE(m.boxes()[0].value(1), QStringLiteral("TForm50"));
        QCOMPARE(m.boxes()[0].value(4), QStringLiteral("OK"));
        QCOMPARE(m.boxes()[1].value(1), QStringLiteral("FParaProjet"));
        QCOMPARE(m.boxes()[2].value(1), QStringLiteral("Form2"));

        QProcess second;
        m.setUp(second);
        second.start();
        const bool ended = second.waitForFinished(kProgramWaitMs);
        if (!ended) {
            stop(second);
        }
        // The first one was only raised.
        const bool firstRuns = first.state() == QProcess::Running;
        stop(first);
        QVERIFY2(ended, "the second start did not end");
        QVERIFY2(firstRuns, "the first start ended");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        const QList<QStringList> expected = {
            {"box", "MessOk", "Warning", "This application is already open.", "OK"}};
        QCOMPARE(m.boxes().mid(3), expected);
    }

    // "Quit" in the welcome dialog ends the tool before its window ever
    // shows, with code 0 and no close question.
    void quit_at_the_welcome_dialog_ends_the_tool_with_code_0() {
        ToolMachine m;
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
        QFile answers(m.root + "/answers.txt");
        QVERIFY(answers.open(QIODevice::WriteOnly));
        answers.write("Quit Orvalis?\n");
        answers.close();
        QProcessEnvironment env = m.environment();
        env.insert(platform::kAnswersVariable, answers.fileName());
        QProcess tool;
        m.ProgramMachine::setUp(tool, m.program, {}, env);
        tool.start();
        QVERIFY2(tool.waitForStarted(kProgramWaitMs), qPrintable(tool.errorString()));
        const bool ended = tool.waitForFinished(kProgramWaitMs);
        if (!ended) {
            stop(tool);
        }
        QVERIFY2(ended, "the tool did not end");
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(m.boxes().size(), 1);
        QCOMPARE(m.boxes()[0].value(1), QStringLiteral("TForm50"));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ProgramRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_run_test.moc"
