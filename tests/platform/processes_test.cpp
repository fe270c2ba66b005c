#include "platform/processes.h"
#include "platform/testing/temp_root.h"
#include "process_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace platform;
using namespace platform::testing;

namespace {

// A temp root with the helper programs' folder as drive T:.
struct HelperDrive {
    HelperDrive() {
        root.drives->setDrive(u'T', testBinDir(), DriveKind::Fixed);
    }
    TempRoot root;
};

}  // namespace

TEST(Processes, ArgumentsArriveWholeAndTheWorkFolderApplies) {
    HelperDrive env;
    TempRoot& root = env.root;
    QDir().mkpath(root.native(QStringLiteral("c/work folder")));
    const QString out = root.native(QStringLiteral("args.json"));
    const QStringList passed = {QStringLiteral("two words"),
                                QStringLiteral("it's \"quoted\""),
                                QString(),
                                QStringLiteral("$(touch injected); rm -rf injected2 `x`"),
                                QStringLiteral("*"),
                                QStringLiteral("C:\\images\\été 1.jpg")};
    SystemProcesses processes(root.fs());
    // The system's code names the program with its Windows spelling.
    const VPath program =
        programPath(root.fs(), VPath("T:\\"), QStringLiteral("PLATFORM_HELPER.EXE"));
    EXPECT_EQ(program.text(), "T:\\PLATFORM_HELPER");

    const StartedProcess started = processes.startDetached(
        program, QStringList{QStringLiteral("args"), out} + passed, VPath("C:\\WORK FOLDER"));
    ASSERT_TRUE(started.started);
    EXPECT_GT(started.pid, 0);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(out); }));

    const QJsonObject got = QJsonDocument::fromJson(fileContent(out)).object();
    EXPECT_EQ(got[QStringLiteral("cwd")].toString(), root.native(QStringLiteral("c/work folder")));
    QStringList args;
    for (const auto& v : got[QStringLiteral("args")].toArray()) {
        args << v.toString();
    }
    EXPECT_EQ(args, passed);
    EXPECT_FALSE(QFile::exists(root.native(QStringLiteral("c/work folder/injected"))));
}

TEST(Processes, TheCurrentFolderIsTheDefaultWorkFolder) {
    HelperDrive env;
    QDir().mkpath(env.root.native(QStringLiteral("c/pres")));
    env.root.fs().setCurrentFolder(VPath("C:\\pres"));
    const QString out = env.root.native(QStringLiteral("args.json"));
    SystemProcesses processes(env.root.fs());
    ASSERT_TRUE(
        processes
            .startDetached(VPath("T:\\platform_helper"), {QStringLiteral("args"), out}, VPath())
            .started);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(out); }));
    EXPECT_EQ(QJsonDocument::fromJson(fileContent(out)).object()[QStringLiteral("cwd")].toString(),
              env.root.native(QStringLiteral("c/pres")));
}

TEST(Processes, NothingStartsWithoutTheProgramOrTheFolder) {
    HelperDrive env;
    SystemProcesses processes(env.root.fs());
    EXPECT_FALSE(processes.startDetached(VPath("T:\\absent"), {}, VPath("C:\\")).started);
    EXPECT_FALSE(processes.startDetached(VPath("T:\\"), {}, VPath("C:\\")).started);  // a folder
    EXPECT_FALSE(
        processes.startDetached(VPath("T:\\platform_helper"), {}, VPath("C:\\no such folder"))
            .started);
    EXPECT_FALSE(processes.startDetached(VPath("Q:\\platform_helper"), {}, VPath("C:\\")).started);
}

TEST(Processes, EveryStartIsTranscribedWithItsArguments) {
    HelperDrive env;
    const Transcript transcript(NativePath(env.root.native(QStringLiteral("transcript.txt"))));
    const QString out = env.root.native(QStringLiteral("args.json"));
    SystemProcesses processes(env.root.fs());
    processes.setTranscript(&transcript);
    ASSERT_TRUE(processes
                    .startDetached(VPath("T:\\platform_helper"),
                                   {QStringLiteral("args"), out, QStringLiteral("a\tb c")},
                                   VPath("C:\\"))
                    .started);
    EXPECT_FALSE(processes.startDetached(VPath("T:\\absent"), {}, VPath("C:\\")).started);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(out); }));
    const QStringList lines =
        QString::fromUtf8(fileContent(transcript.file().str())).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(Transcript::parseLine(lines[0]),
              (QStringList{"start", platformHelper(), "args", out, "a\tb c"}));
}

TEST(Processes, ProgramNamesMapToOurBinaries) {
    TempRoot root;
    root.writeFile(QStringLiteral("c/prog/runorva"), "elf");
    root.writeFile(QStringLiteral("c/prog/orvalis"), "elf");
    root.writeFile(QStringLiteral("c/prog/Demo.exe"), "a copy keeps its name");
    struct Case {
        const char* name;
        const char* expected;
    };
    for (const Case c :
         {Case{"runorva.exe", "C:\\prog\\runorva"},
          Case{"Orvalis.exe", "C:\\prog\\Orvalis"},  // resolved without case later
          Case{"Demo.exe", "C:\\prog\\Demo.exe"}, Case{"demo.EXE", "C:\\prog\\demo.EXE"},
          Case{"magnifier.EXE", "C:\\prog\\magnifier"}, Case{"runorva", "C:\\prog\\runorva"},
          Case{"demo.scr", "C:\\prog\\demo.scr"}}) {
        EXPECT_EQ(programPath(root.fs(), VPath("C:\\prog"), QString::fromUtf8(c.name)).text(),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
    EXPECT_EQ(programFile(root.fs(), VPath("C:\\prog\\ORVALIS.EXE")).text(), "C:\\prog\\ORVALIS");
}

TEST(Processes, WaitForFileSeesAFileWrittenLater) {
    HelperDrive env;
    QDir().mkpath(env.root.native(QStringLiteral("c/prog")));
    SystemProcesses processes(env.root.fs());
    const StartedProcess browser =
        processes.startDetached(VPath("T:\\platform_helper"),
                                {QStringLiteral("write-later"), QStringLiteral("200"),
                                 env.root.native(QStringLiteral("c/prog/repbiblio.txt"))},
                                VPath("C:\\prog"));
    ASSERT_TRUE(browser.started);
    EXPECT_FALSE(env.root.fs().exists(VPath("C:\\prog\\repbiblio.txt")));
    // The name is matched without regard to case.
    EXPECT_TRUE(processes.waitForFile(VPath("C:\\PROG\\REPBIBLIO.TXT"), 20, browser.pid));
    EXPECT_EQ(env.root.readFile(QStringLiteral("c/prog/repbiblio.txt")), "done");
}

TEST(Processes, WaitForFileWaitsForAWholeLineWhileTheProgramRuns) {
    HelperDrive env;
    QDir().mkpath(env.root.native(QStringLiteral("c/prog")));
    SystemProcesses processes(env.root.fs());
    const StartedProcess browser =
        processes.startDetached(VPath("T:\\platform_helper"),
                                {QStringLiteral("line-in-two"), QStringLiteral("300"),
                                 env.root.native(QStringLiteral("c/prog/repbiblio.txt"))},
                                VPath("C:\\prog"));
    ASSERT_TRUE(browser.started);
    EXPECT_TRUE(processes.waitForFile(VPath("C:\\prog\\repbiblio.txt"), 10, browser.pid));
    // Stopped at the line, not at the program's end.
    EXPECT_EQ(env.root.readFile(QStringLiteral("c/prog/repbiblio.txt")), "D:\\PICS\\A.BMP\r\n");
    EXPECT_TRUE(isProcessRunning(browser.pid));
}

TEST(Processes, WaitForFileEndsWhenTheProgramExitsWithoutWriting) {
    HelperDrive env;
    SystemProcesses processes(env.root.fs());
    const StartedProcess browser = processes.startDetached(
        VPath("T:\\platform_helper"), {QStringLiteral("exit-later"), QStringLiteral("200")},
        VPath("C:\\"));
    ASSERT_TRUE(browser.started);
    EXPECT_FALSE(processes.waitForFile(VPath("C:\\repbiblio.txt"), 20, browser.pid));
    EXPECT_FALSE(isProcessRunning(browser.pid));
}

TEST(Processes, SelfNameComesFromArgv0AndKeepsALinksName) {
    TempRoot root;
    const QString link = root.native(QStringLiteral("demo.scr"));
    ASSERT_TRUE(QFile::link(platformHelper(), link));
    const QString out = root.native(QStringLiteral("self.txt"));
    QProcess process;
    process.setWorkingDirectory(root.native());
    process.start(QStringLiteral("./demo.scr"), {QStringLiteral("self"), out});
    ASSERT_TRUE(process.waitForFinished(20000)) << qPrintable(process.errorString());
    const QList<QByteArray> lines = fileContent(out).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "demo.scr");
    EXPECT_EQ(QString::fromUtf8(lines[1]), link);
}

TEST(Processes, ResolveSelfPath) {
    TempRoot root;
    root.writeFile(QStringLiteral("bin/runorva"), "elf");
    QFile::setPermissions(root.native(QStringLiteral("bin/runorva")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    root.writeFile(QStringLiteral("bin/notexec"), "data");
    const QString path = QStringLiteral("/no/such:") + root.native(QStringLiteral("bin"));
    struct Case {
        QString argv0;
        QString cwd;
        QString expected;
    };
    for (const Case& c :
         {Case{"./demo.scr", "/a/b", "/a/b/demo.scr"}, Case{"../x/runorva", "/a/b", "/a/x/runorva"},
          Case{"/opt/p/runorva", "/a", "/opt/p/runorva"},
          Case{"runorva", "/a", root.native(QStringLiteral("bin/runorva"))},
          Case{"notexec", "/a", ""}, Case{"absent", "/a", ""}, Case{"", "/a", ""}}) {
        EXPECT_EQ(resolveSelfPath(c.argv0, c.cwd, path).str(), c.expected) << qPrintable(c.argv0);
    }
}

TEST(Processes, ProgramStemDropsOnlyAThreeLetterExtension) {
    struct Case {
        const char* name;
        const char* stem;
    };
    for (const Case c :
         {Case{"demo.scr", "demo"}, Case{"DEMO.EXE", "DEMO"}, Case{"runorva", "runorva"},
          Case{"my.show", "my.show"}, Case{"a.b.exe", "a.b"}, Case{".exe", ".exe"}, Case{"", ""}}) {
        EXPECT_EQ(programStem(QString::fromUtf8(c.name)), QString::fromUtf8(c.stem)) << c.name;
    }
}

TEST(Processes, AnEndedProcessIsNotRunningEvenBeforeItIsReaped) {
    EXPECT_TRUE(isProcessRunning(::getpid()));
    EXPECT_FALSE(isProcessRunning(0));
    EXPECT_FALSE(isProcessRunning(-5));
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Until waitpid() the child is a zombie that still answers kill(pid, 0).
    EXPECT_TRUE(waitUntil([&] { return !isProcessRunning(child); }));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(isProcessRunning(child));
}
