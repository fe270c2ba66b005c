// The staged installer ($setup.ex_, as the export ships it) as a real
// process on a medium in a CD-ROM drive E: of a machine of its own, every
// window answered by its default button through the transcript: the answer
// No makes the system copies and the start-up entry and starts the
// medium's player, and nothing is written on the medium.
#include "platform/testing/temp_root.h"
#include "platform/transcript.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int kRunMs = 30000;  // bounds every wait: a guard, not a speed check

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QMap<QString, QByteArray> tree(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[QDir(folder).relativeFilePath(path)] = readFile(path);
    }
    return out;
}

QByteArray lines(const QStringList& l) {
    return (l.join("\r\n") + "\r\n").toLatin1();
}

}  // namespace

class SetupRunTest : public QObject {
    Q_OBJECT
private slots:
    void noAnswerInstallsTheCopiesAndStartsThePlayer() {
        QTemporaryDir dir;
        const QString root = dir.path();
        for (const char* sub : {"home", "config/orvalis", "cache", "data", "run", "c", "e"}) {
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        }
        QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        QVERIFY(writeFile(root + "/config/orvalis/drives.conf",
                          QStringLiteral("C=%1/c fixed\nD=%1/data fixed\nE=%1/e cdrom\n").arg(root).toUtf8()));
        const QString pres = root + "/e/PRES";
        const QString setup = pres + "/Setup.exe";
        QVERIFY(QDir().mkpath(pres));
        QVERIFY2(QFile::copy(platform::testing::programDir() + "/$setup.ex_", setup),
                 "the staged $setup.ex_ is missing");
        QVERIFY(writeFile(pres + "/setup.ini", lines({"\\PRES\\SHOW.OVP", "oui", "08:00", "$"})));
        QVERIFY(writeFile(pres + "/SHOW.ini", lines({"D:\\PRES\\SHOW.OVP", "640", "480", "1", "$",
                                                     "$", "D:\\PRES\\images", "$", "$", "$"})));
        QStringList lang;
        for (int n = 0; n < 500; ++n) {
            lang << QStringLiteral("%1,MSG%1").arg(n);
        }
        QVERIFY(writeFile(pres + "/rlang.asc", lines(lang)));
        QVERIFY(writeFile(pres + "/SHOW.OVP", QByteArray(960, '\0')));
        QVERIFY(writeFile(pres + "/SHOW.res", "resources"));
        QVERIFY(writeFile(pres + "/images/1.cds", "archive"));
        QVERIFY(writeFile(pres + "/SHOW.exe",
                          "#!/bin/sh\necho \"$PWD|$*\" >> \"$HOME/started.log\"\n"));
        QFile::setPermissions(pres + "/SHOW.exe", QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner);
        const auto before = tree(root + "/e");

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", root + "/home");
        env.insert("XDG_CONFIG_HOME", root + "/config");
        env.insert("XDG_CACHE_HOME", root + "/cache");
        env.insert("XDG_DATA_HOME", root + "/data");
        env.insert("XDG_RUNTIME_DIR", root + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert(platform::kTranscriptVariable, root + "/transcript.txt");
        env.remove(platform::kAnswersVariable);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root + "/home");
        process.setProgram(setup);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        QVERIFY2(process.waitForStarted(kRunMs), qPrintable(process.errorString()));
        const bool ended = process.waitForFinished(kRunMs);
        if (!ended) {
            process.kill();
            process.waitForFinished(kRunMs);
        }
        QVERIFY2(ended, "the installer did not end by itself");
        QCOMPARE(process.exitCode(), 0);

        QStringList boxes;
        for (const QString& line :
             QString::fromUtf8(readFile(root + "/transcript.txt")).split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = platform::Transcript::parseLine(line);
            if (fields.value(0) == "box") {
                boxes << fields.value(1) + ": " + fields.value(3);
            }
        }
        QCOMPARE(boxes.size(), 4);
        QCOMPARE(boxes[0], QString("TForm2: Do you wish to install the presentation and its "
                                   "related files on your hard disk?"));
        QVERIFY(boxes[1].startsWith("plain: Your screen saver has been created."));
        QVERIFY(boxes[2].startsWith("plain: Automatic opening or closing"));
        QCOMPARE(boxes[3], QString("plain: Done with Installation."));

        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(root + "/home/started.log"); },
                                kRunMs));
        QCOMPARE(readFile(root + "/home/started.log"), (pres + "|\n").toUtf8());
        QCOMPARE(tree(root + "/e"), before);

        const QString system = root + "/data/orvalis/system";
        for (const char* name : {"SHOW.scr", "SHOW.exe", "SHOW.res", "SHOW.ini", "rlang.asc"}) {
            QVERIFY2(QFileInfo::exists(system + u'/' + QLatin1String(name)), name);
        }
        QVERIFY(QFileInfo(system + "/SHOW.exe").isExecutable());
        QVERIFY(readFile(system + "/SHOW.ini").startsWith("E:\\PRES\\SHOW.ovp\r\n"));
        const QByteArray entry = readFile(root + "/config/autostart/orvalis-show.desktop");
        QVERIFY2(entry.contains(("Exec=" + system + "/SHOW.exe").toUtf8()), entry.constData());
    }
};

QTEST_GUILESS_MAIN(SetupRunTest)

#include "setup_run_test.moc"
