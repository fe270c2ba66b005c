// The authoring tool as a real process: started twice over a home of its
// own with a transcript, the second start shows the "already open" box,
// which the transcript answers, and ends.
#include "platform/testing/temp_root.h"
#include "platform/transcript.h"
#include "platform/window_directory.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

constexpr int kStartMs = 30000;  // bounds every wait: a guard, not a speed check

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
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

bool copyFolder(const QString& from, const QString& to) {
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

// A machine of the program's own: home, XDG folders, a drive C: whose
// "prog" folder is a copy of the staged program folder, and the transcript.
struct ProgramMachine {
    QTemporaryDir dir;
    QString root = dir.path();
    QString program = root + "/c/prog/orvalis";
    QString transcript = root + "/transcript.txt";
    QString runtime = root + "/run";
    QString failure;

    ProgramMachine() {
        for (const char* sub : {"home", "config/orvalis", "cache", "data", "run"}) {
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        }
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
        QFile drives(root + "/config/orvalis/drives.conf");
        if (!drives.open(QIODevice::WriteOnly) ||
            drives.write(QStringLiteral("C=%1/c fixed\n").arg(root).toUtf8()) < 0) {
            failure = "cannot write drives.conf";
        }
        drives.close();
        if (!copyFolder(platform::testing::programDir(), root + "/c/prog")) {
            failure = "cannot copy the program folder " + platform::testing::programDir();
        } else if (!QFileInfo(program).isExecutable()) {
            failure = program + " is missing";
        }
    }

    void setUp(QProcess& process) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root + "/home");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(platform::kTranscriptVariable, transcript);
        env.remove(platform::kAnswersVariable);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root + "/home");
        process.setProgram(program);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
    }

    QList<QStringList> transcriptLines() const {
        QFile file(transcript);
        QList<QStringList> lines;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line :
                 QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
                lines << platform::Transcript::parseLine(line);
            }
        }
        return lines;
    }

    QList<QStringList> boxes() const {
        QList<QStringList> result;
        for (const QStringList& line : transcriptLines()) {
            if (line.value(0) == "box") {
                result << line;
            }
        }
        return result;
    }
};

void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

}  // namespace

class ProgramRunTest : public QObject {
    Q_OBJECT
private slots:
    void a_second_start_is_told_the_tool_is_open_and_ends() {
        ProgramMachine m;
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));

        QProcess first;
        m.setUp(first);
        first.start();
        QVERIFY2(first.waitForStarted(kStartMs), qPrintable(first.errorString()));
        // Running its event loop once its window answers through the
        // directory, as the second start will ask it.
        platform::LocalWindowDirectory windows(platform::NativePath(m.runtime + "/orvalis/win"));
        const bool ready = waitUntil(
            [&] {
                return first.state() == QProcess::NotRunning ||
                       windows.findByPid(first.processId()).has_value();
            },
            kStartMs);
        QVERIFY2(ready && first.state() == QProcess::Running,
                 "the first start never showed its window");
        QCOMPARE(m.boxes(), QList<QStringList>{});

        QProcess second;
        m.setUp(second);
        second.start();
        const bool ended = second.waitForFinished(kStartMs);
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
        QCOMPARE(m.boxes(), expected);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ProgramRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_run_test.moc"
