#pragma once

// What the tests that start a real program share: a machine of the
// program's own (a temporary root with its home, XDG folders, a private
// runtime folder and a drive table), the environment the program runs in
// there (offscreen, with a transcript), and bounded waits.
#include "platform/testing/temp_root.h"
#include "platform/transcript.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

namespace appstest {

// Bounds every wait for a program: a guard, not a speed check.
inline constexpr int kProgramWaitMs = 30000;

// Runs the event loop until condition holds; false when timeoutMs passed.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kProgramWaitMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Copies a folder with everything in it, hidden files included.
inline bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) {
        return false;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        const bool ok = it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(source, target);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Ends a program that is still running: asked first, then killed.
inline void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

// A machine of the program's own below root: home, config/orvalis (with the
// drive table drives.conf, given with "%1" standing for root), cache, data
// and a private runtime folder run; failure says what could not be set up.
class ProgramMachine {
public:
    QTemporaryDir dir;
    QString root = dir.path();
    QString transcript = root + "/transcript.txt";
    QString runtime = root + "/run";
    QString failure;

    explicit ProgramMachine(const QString& driveTable) {
        for (const char* sub : {"home", "config/orvalis", "cache", "data", "run"}) {
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        }
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        if (!writeFile(root + "/config/orvalis/drives.conf", driveTable.arg(root).toUtf8())) {
            fail("cannot write drives.conf");
        }
    }

    // Copies the staged program folder to root/<relative>; false (and
    // failure set) when it cannot, or when program is not executable there.
    bool copyProgramFolder(const QString& relative, const QString& program) {
        if (!copyFolder(platform::testing::programDir(), root + u'/' + relative)) {
            fail("cannot copy the program folder " + platform::testing::programDir());
            return false;
        }
        if (!QFileInfo(root + u'/' + relative + u'/' + program).isExecutable()) {
            fail(root + u'/' + relative + u'/' + program + " is missing");
            return false;
        }
        return true;
    }

    // The environment of a program of this machine: its home and XDG
    // folders, offscreen, the transcript, and no answers.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root + "/home");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(platform::kTranscriptVariable, transcript);
        env.remove(platform::kAnswersVariable);
        return env;
    }

    // process set up to start program with arguments in this machine's
    // home, with environment() (or env).
    void setUp(QProcess& process, const QString& program, const QStringList& arguments = {},
               const QProcessEnvironment& env = {}) const {
        process.setProcessEnvironment(env.isEmpty() ? environment() : env);
        process.setWorkingDirectory(root + "/home");
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
    }

    // The transcript's lines, each split into its fields.
    QList<QStringList> transcriptLines() const {
        QList<QStringList> lines;
        for (const QString& line :
             QString::fromUtf8(readFile(transcript)).split(u'\n', Qt::SkipEmptyParts)) {
            lines << platform::Transcript::parseLine(line);
        }
        return lines;
    }

    // The transcript's "box" lines.
    QList<QStringList> boxes() const {
        QList<QStringList> result;
        for (const QStringList& line : transcriptLines()) {
            if (line.value(0) == "box") {
                result << line;
            }
        }
        return result;
    }

protected:
    void fail(const QString& why) {
        if (failure.isEmpty()) {
            failure = why;
        }
    }
};

}  // namespace appstest
