// The staged viewer started as a real process on a machine of its own: a
// start without a file whose open dialog is refused ends the program with
// status 0.
#include "platform/testing/temp_root.h"
#include "platform/transcript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

constexpr int kRunMs = 30000;  // bounds every wait: a guard, not a speed check

}  // namespace

class ProgramsTest : public QObject {
    Q_OBJECT
private slots:
    void a_cancelled_start_of_the_viewer_exits_with_0() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        for (const char* sub : {"home", "config/orvalis", "cache", "data", "runtime", "work"}) {
            QVERIFY(QDir().mkpath(root + "/" + sub));
        }
        QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner);
        QFile drives(root + "/config/orvalis/drives.conf");
        QVERIFY(drives.open(QIODevice::WriteOnly));
        drives.write(QStringLiteral("C=/ fixed\n").toUtf8());
        drives.close();
        const QString transcript = root + "/transcript.txt";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root + "/home");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_RUNTIME_DIR", root + "/runtime");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(platform::kTranscriptVariable, transcript);
        QProcess viewer;
        viewer.setProcessEnvironment(env);
        viewer.setWorkingDirectory(root + "/work");
        viewer.start(platform::testing::programDir() + "/magnifier", {});
        QVERIFY(viewer.waitForStarted(kRunMs));
        if (!viewer.waitForFinished(kRunMs)) {
            viewer.kill();
            viewer.waitForFinished(kRunMs);
            QFAIL("the viewer did not end");
        }
        QCOMPARE(viewer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(viewer.exitCode(), 0);
        QFile log(transcript);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY2(log.readAll().contains("open"), "the open dialog was not asked");
    }
};

QTEST_GUILESS_MAIN(ProgramsTest)

#include "programs_test.moc"
