// The command-line rule every program reads its path by, and the start of a
// settings program line.
#include "platform/command_line.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/temp_root.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::testing;

TEST(CommandLinePath, OneExistingFileOrTheArgumentsJoined) {
    const auto exists = [](const QString& p) { return p == QStringLiteral("C:\\x  y.OVJ"); };
    QStringList many;
    for (int i = 0; i < 1005; ++i) {
        many << QStringLiteral("a");
    }
    struct Case {
        const char* name;
        QStringList arguments;
        QString path;
    };
    const Case cases[] = {
        {"split at its blank", {"C:\\a", "b.OVJ"}, "C:\\a b.OVJ"},
        {"stops at an empty argument", {"C:\\a", "", "c"}, "C:\\a"},
        {"one existing argument stays whole", {"C:\\x  y.OVJ", "extra"}, "C:\\x  y.OVJ"},
        {"an empty first argument names nothing", {"", "b"}, ""},
        {"no arguments", {}, ""},
        {"1000 arguments at most", many, QStringList(many.mid(0, 1000)).join(u' ')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commandLinePath(c.arguments, exists), c.path) << c.name;
    }
}

TEST(ArgumentPath, NativePathsBecomeVirtual) {
    TempRoot root;
    root.writeFile(QStringLiteral("c/my shows/demo.OVJ"), "");
    struct Case {
        const char* name;
        QString argument;
        QString path;
    };
    const Case cases[] = {
        {"a path with a drive as it is", "C:\\my shows\\demo.OVJ", "C:\\my shows\\demo.OVJ"},
        {"a drive-less path as it is", "\\pres\\show.ovp", "\\pres\\show.ovp"},
        {"a native path through the drive table",
         root.native(QStringLiteral("c/my shows/demo.OVJ")), "C:\\my shows\\demo.OVJ"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(argumentPath(root.fs(), c.argument).text(), c.path) << c.name;
    }
}

namespace {

// The search path for one test: a folder of the root with an executable
// "gimp", and nothing else.
class SearchPath {
public:
    explicit SearchPath(TempRoot& root) : saved_(qgetenv("PATH")) {
        root.writeFile(QStringLiteral("bin/gimp"), "#!/bin/sh\n");
        gimp = root.native(QStringLiteral("bin/gimp"));
        QFile::setPermissions(gimp, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        qputenv("PATH", root.native(QStringLiteral("bin")).toLocal8Bit());
    }
    ~SearchPath() { qputenv("PATH", saved_); }
    QString gimp;

private:
    QByteArray saved_;
};

}  // namespace

TEST(StartProgramLine, WhatASettingsLineStarts) {
    TempRoot root;
    root.writeFile(QStringLiteral("c/my tools/draw prog"), "");
    root.writeFile(QStringLiteral("c/tools/paint"), "");
    root.writeFile(QStringLiteral("c/media/été 1.jpg"), "");
    const QString mediaNative = root.native(QStringLiteral("c/media/été 1.jpg"));
    const SearchPath path(root);
    const QString gimp = path.gimp;
    struct Case {
        const char* name;
        QString line;
        QString media;
        bool attempted;
        FakeProcesses::Start start;
        QString shown;
    };
    const Case cases[] = {
        {"an empty line starts nothing", "  ", "", false, {}, ""},
        {"a program file with blanks, whole", "C:\\my tools\\draw prog", "", true,
         {"C:\\my tools\\draw prog", {}, "", false}, "C:\\my tools\\draw prog"},
        {"the stored .exe finds our program", "C:\\tools\\paint.exe -n \"two words\"", "", true,
         {"C:\\tools\\paint", {"-n", "two words"}, "", false}, "C:\\tools\\paint"},
        {"a bare name goes to the search path", "gimp --new", "", true,
         {gimp, {"--new"}, "", true}, "gimp"},
        {"the media file last, in this machine's form", "gimp", "C:\\media\\été 1.jpg", true,
         {gimp, {mediaNative}, "", true}, "gimp"},
        {"a media file not found is passed as written", "C:\\tools\\paint", "C:\\media\\none.jpg",
         true, {"C:\\tools\\paint", {"C:\\media\\none.jpg"}, "", false}, "C:\\tools\\paint"},
        {"no shell: a semicolon is an argument", "gimp ; rm -rf x", "", true,
         {gimp, {";", "rm", "-rf", "x"}, "", true}, "gimp"},
    };
    for (const Case& c : cases) {
        FakeProcesses processes;
        const ProgramLineStart out = startProgramLine(root.fs(), processes, c.line, c.media);
        EXPECT_EQ(out.attempted, c.attempted) << c.name;
        EXPECT_EQ(out.program, c.shown) << c.name;
        if (!c.attempted) {
            EXPECT_TRUE(processes.starts.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(processes.starts.size(), 1u) << c.name;
        const FakeProcesses::Start& s = processes.starts.front();
        EXPECT_EQ(s.program, c.start.program) << c.name;
        EXPECT_EQ(s.args, c.start.args) << c.name;
        EXPECT_EQ(s.workDir, c.start.workDir) << c.name;
        EXPECT_EQ(s.native, c.start.native) << c.name;
        EXPECT_TRUE(out.process.started) << c.name;
    }
}

TEST(StartProgramLine, AFailedStartIsReportedWithTheProgram) {
    TempRoot root;
    FakeProcesses processes;
    processes.startSucceeds = false;
    const ProgramLineStart out = startProgramLine(root.fs(), processes, "C:\\tools\\missing.exe");
    EXPECT_TRUE(out.attempted);
    EXPECT_FALSE(out.process.started);
    EXPECT_EQ(out.program, QStringLiteral("C:\\tools\\missing"));

    // A bare name that the search path does not hold is not started at all.
    const SearchPath path(root);
    FakeProcesses none;
    const ProgramLineStart nowhere = startProgramLine(root.fs(), none, "inkscape --new");
    EXPECT_TRUE(nowhere.attempted);
    EXPECT_FALSE(nowhere.process.started);
    EXPECT_EQ(nowhere.program, QStringLiteral("inkscape"));
    EXPECT_TRUE(none.starts.empty());
}
