// The staged installer ($setup.ex_, as the export ships it) as a real
// process on a medium in a CD-ROM drive E: of a machine of its own, every
// window answered by its default button through the transcript: the answer
// No makes the system copies and the start-up entry and starts the
// medium's player, and nothing is written on the medium; the answer Yes
// installs into the proposed C:\PROGRAM FILES\SHOW and starts the installed
// player.
#include "program_machine.h"

#include <QMap>
#include <QtTest>

namespace {

using appstest::kProgramWaitMs;
using appstest::readFile;
using appstest::writeFile;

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

// A machine of the installer's own: home, XDG folders (D:), C:, and the
// medium in the CD-ROM drive E: with the staged installer as Setup.exe and a
// stand-in player that logs its working folder and arguments.
struct SetupMachine : appstest::ProgramMachine {
    QString pres = root + "/e/PRES";
    QString setup = pres + "/Setup.exe";

    SetupMachine()
        : ProgramMachine(QStringLiteral("C=%1/c fixed\nD=%1/data fixed\nE=%1/e cdrom\n")) {
        for (const char* sub : {"c", "e"}) {
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        }
        QStringList lang;
        for (int n = 0; n < 500; ++n) {
            lang << QStringLiteral("%1,MSG%1").arg(n);
        }
        QByteArray pack(960, '\0');
        QByteArray sound(960, '\0');
        sound[0] = 1;  // Kind 1, a sound
        const QByteArray name("\\PRES\\sounds\\a.wav");
        sound[109] = char(name.size());
        sound.replace(110, name.size(), name);
        pack += sound;
        QDir().mkpath(pres);
        const bool ok =
            QFile::copy(platform::testing::programDir() + "/$setup.ex_", setup) &&
            writeFile(pres + "/setup.ini", lines({"\\PRES\\SHOW.OVP", "oui", "08:00", "$"})) &&
            writeFile(pres + "/SHOW.ini", lines({"D:\\PRES\\SHOW.OVP", "640", "480", "1", "$", "$",
                                                 "D:\\PRES\\images", "$", "D:\\PRES\\sounds", "$"})) &&
            writeFile(pres + "/rlang.asc", lines(lang)) && writeFile(pres + "/SHOW.OVP", pack) &&
            writeFile(pres + "/SHOW.res", "resources") &&
            writeFile(pres + "/images/1.cds", "archive") &&
            writeFile(pres + "/sounds/a.wav", "RIFF") &&
            writeFile(pres + "/SHOW.exe", "#!/bin/sh\necho \"$PWD|$*\" >> \"$HOME/started.log\"\n");
        QFile::setPermissions(pres + "/SHOW.exe", QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner);
        if (!ok) {
            fail("cannot write the medium (is $setup.ex_ staged?)");
        }
    }

    // Runs the installer to its end; the boxes it showed, "<name>: <text>".
    QStringList run(const QStringList& answers = {}) {
        QProcess process;
        QProcessEnvironment env = environment();
        if (!answers.isEmpty()) {
            writeFile(root + "/answers.txt", (answers.join('\n') + '\n').toUtf8());
            env.insert(platform::kAnswersVariable, root + "/answers.txt");
        }
        ProgramMachine::setUp(process, setup, {}, env);
        process.start();
        if (!process.waitForStarted(kProgramWaitMs)) {
            failure = process.errorString();
            return {};
        }
        if (!process.waitForFinished(kProgramWaitMs)) {
            process.kill();
            process.waitForFinished(kProgramWaitMs);
            failure = "the installer did not end by itself";
            return {};
        }
        if (process.exitCode() != 0) {
            failure = QStringLiteral("exit code %1").arg(process.exitCode());
        }
        QStringList shown;
        for (const QStringList& box : boxes()) {
            shown << box.value(1) + ": " + box.value(3);
        }
        return shown;
    }

    QByteArray started() const {
        QTest::qWaitFor([&] { return QFileInfo::exists(root + "/home/started.log"); }, kProgramWaitMs);
        return readFile(root + "/home/started.log");
    }
};

const QString kQuestion = QStringLiteral(
    "TForm2: Do you wish to install the presentation and its related files on your hard disk?");

class SetupRunTest : public QObject {
    Q_OBJECT
private slots:
    void noAnswerInstallsTheCopiesAndStartsThePlayer() {
        SetupMachine m;
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
        const auto before = tree(m.root + "/e");
        const QStringList boxes = m.run();
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
        QCOMPARE(boxes.size(), 4);
        QCOMPARE(boxes[0], kQuestion);
        QVERIFY(boxes[1].startsWith("plain: Your screen saver has been created."));
        QVERIFY(boxes[2].startsWith("plain: Automatic opening or closing"));
        QCOMPARE(boxes[3], QString("plain: Done with Installation."));
        QCOMPARE(m.started(), (m.pres + "|\n").toUtf8());
        QCOMPARE(tree(m.root + "/e"), before);

        const QString system = m.root + "/data/orvalis/system";
        for (const char* name : {"SHOW.scr", "SHOW.exe", "SHOW.res", "SHOW.ini", "rlang.asc"}) {
            QVERIFY2(QFileInfo::exists(system + u'/' + QLatin1String(name)), name);
        }
        QVERIFY(QFileInfo(system + "/SHOW.exe").isExecutable());
        QVERIFY(readFile(system + "/SHOW.ini").startsWith("E:\\PRES\\SHOW.ovp\r\n"));
        const QByteArray entry = readFile(m.root + "/config/autostart/orvalis-show.desktop");
        QVERIFY2(entry.contains(("Exec=" + system + "/SHOW.exe").toUtf8()), entry.constData());
    }

    void yesInstallsIntoTheProposedFolder() {
        SetupMachine m;
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
        const QStringList boxes = m.run({"Yes"});
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));
        QCOMPARE(boxes.value(0), kQuestion);
        QCOMPARE(boxes.value(1), QString("TForm1: Choose a Directory to install your Presentation."));
        QCOMPARE(boxes.last(), QString("plain: Done with Installation."));
        const QString installed = m.root + "/data/orvalis/program-files/SHOW";
        QCOMPARE(m.started(), (installed + "|\n").toUtf8());
        QCOMPARE(readFile(installed + "/sounds/a.wav"), QByteArray("RIFF"));
        QCOMPARE(readFile(installed + "/images/1.cds"), QByteArray("archive"));
        QVERIFY(QFileInfo(installed + "/SHOW.exe").isExecutable());
        const QByteArray pack = readFile(installed + "/SHOW.OVP");
        const QByteArray relinked("\\PROGRAM FILES\\SHOW\\sounds\\a.wav");
        QCOMPARE(pack.mid(960 + 110, relinked.size()), relinked);
        QVERIFY(readFile(installed + "/SHOW.ini").contains("C:\\PROGRAM FILES\\SHOW\\images\r\n"));
        QVERIFY(readFile(m.root + "/data/orvalis/system/SHOW.ini")
                    .startsWith("C:\\PROGRAM FILES\\SHOW\\SHOW.ovp\r\n"));
    }
};

QTEST_GUILESS_MAIN(SetupRunTest)

#include "setup_run_test.moc"
