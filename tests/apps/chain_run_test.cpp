// The chain a user follows, on a machine of its own: the bundled sample
// project exported into a presentation folder by the export's own run (in
// this process: the wizard's folder list needs a choice no answer can give),
// the folder put on a CD-ROM in E:, installed from there by the staged
// installer as a real process into C:\PROGRAM FILES\SHOW, and the installed
// player started as a real process, clicked through the sample's pages by
// their hot zones and closed with Esc.
#include "core/drive_scan.h"
#include "core/lang_table.h"
#include "core/records.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "export/export_run.h"
#include "export/messages.h"
#include "media/media_toolbox.h"
#include "platform/drives.h"
#include "platform/fs.h"
#include "program_machine.h"
#include "tests/export/archive_parser.h"
#include "workspace/state.h"

#include <QImage>
#include <QtTest>

#include <sys/file.h>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

using appstest::kProgramWaitMs;
using appstest::readFile;
using appstest::stop;
using appstest::waitUntil;
using appstest::writeFile;
using platform::VPath;

// Where the sample's zones lie (see data/sample/make_sample.cpp): the sun of
// the garden leads to the evening sky, whose "La suite" leads to the last page.
constexpr QPoint kSunZone(530, 110);
constexpr QPoint kNextZone(550, 448);
// Each page plays its two steps in a few seconds; the input replay is timed,
// so every click comes well after its page has started waiting.
constexpr int kPagePlayMs = 7000;
constexpr int kEscape = 27;

// What the export run shows, as the wizard's copy window would.
struct RecordingHost : exporting::RunHost {
    QStringList shown;
    void setStatus(const QString&) override {}
    void setProgressMaximum(int) override {}
    void setProgress(int) override {}
    void showMessage(const QString& text) override { shown << "message: " + text; }
    void showError(const QString& text) override { shown << "error: " + text; }
    void letEventsRun() override {}
};

// One line of snapshots.txt: "NNN <page> <first>-<last column> <finished> <transition>".
struct Snapshot {
    int number = 0;
    int page = 0;
    QString columns;
    bool finished = false;
};

QList<Snapshot> snapshots(const QString& folder) {
    QList<Snapshot> out;
    for (const QString& line :
         QString::fromUtf8(readFile(folder + "/snapshots.txt")).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        out << Snapshot{f.value(0).toInt(), f.value(1).toInt(), f.value(2), f.value(3) == "1"};
    }
    return out;
}

// True when nobody holds the flock() of the lock file (or it is not there).
bool lockIsFree(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

bool near(const QColor& a, const QColor& b, int tolerance = 16) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// The machine: C: with a copy of the staged program folder in C:\prog and the
// staged sample at the very folder its media paths name, D: for the XDG
// folders (the system copies, C:\PROGRAM FILES), and the CD-ROM drive E:.
struct ChainMachine : appstest::ProgramMachine {
    static constexpr auto kDriveTable = "C=%1/c fixed\nD=%1/data fixed\nE=%1/e cdrom\n";
    std::shared_ptr<platform::DriveTable> drives;
    std::unique_ptr<platform::FileSystem> fs;
    QString sampleFolder;  // drive-less, as the sample's media paths name it
    QString playerLock = runtime + "/orvalis/ZEVFirstIntance.lock";

    ChainMachine() : ProgramMachine(QString::fromLatin1(kDriveTable)) {
        for (const char* sub : {"c", "e"}) {
            QDir().mkpath(root + u'/' + QLatin1String(sub));
        }
        drives = std::make_shared<platform::DriveTable>(
            platform::DriveTable::fromText(QString::fromLatin1(kDriveTable).arg(root)));
        fs = std::make_unique<platform::FileSystem>(drives);
        if (!copyProgramFolder("c/prog", "runorva")) {
            return;
        }
        // The staged sample names its media by the folder it was made in, as
        // the builder's drives saw it; the copy lies at that folder on C:.
        const QString staged = platform::testing::programDir() + "/sample";
        for (const auto& r : core::decodeRecords<core::TPackedElementRecord>(
                 readFile(staged + "/Sample.OVP"))) {
            const QString& file = r.Element.FileName;
            if (file.endsWith(QStringLiteral("\\images\\jardin.jpg"), Qt::CaseInsensitive)) {
                sampleFolder = file.left(file.size() - QStringLiteral("\\images\\jardin.jpg").size());
            }
        }
        if (!sampleFolder.startsWith(u'\\')) {
            fail("the staged sample names no garden picture");
            return;
        }
        QString native = sampleFolder;
        native.replace(u'\\', u'/');
        if (!appstest::copyFolder(staged, root + "/c" + native)) {
            fail("cannot copy the staged sample");
        }
    }

    ~ChainMachine() {
        // A player left running (the one the installer started) is ended.
        const qint64 pid = readFile(playerLock).trimmed().toLongLong();
        if (pid > 0 && !lockIsFree(playerLock)) {
            ::kill(pid_t(pid), SIGKILL);
        }
    }
};

class ChainRunTest : public QObject {
    Q_OBJECT
private slots:
    void the_sample_exported_installed_and_played_visits_every_page() {
        ChainMachine m;
        QVERIFY2(m.failure.isEmpty(), qPrintable(m.failure));

        // 1. The export, as the wizard's copy window runs it: the project
        // opened in the tool (its page table in the work folder), the
        // presentation "SHOW" written into C:\PRES.
        workspace::WorkspaceState state;
        state.AppDir = QStringLiteral("C:\\prog");
        const VPath app(state.AppDir);
        state.MemoLang = core::LangTable::load(
            *m.fs, core::LanguageTablePath(app, core::ToolLanguage(core::SettingsLines::load(
                                                    *m.fs, app.child("orvalis.ini")))));
        state.ProjectFolder = "C:" + m.sampleFolder;
        state.ProjectFileName = state.ProjectFolder + "\\Sample.OVJ";
        state.CurrentPage = 1;
        state.Drives = core::ScanDrives(*m.drives, state.AppDir);
        m.fs->makePath(state.workFolder());
        m.fs->copyFile(VPath(state.ProjectFileName), state.pagesPath(), true);
        state.PagesFile.open(*m.fs, state.pagesPath());

        RecordingHost host;
        media::MediaHost mh;
        mh.fs = m.fs.get();
        mh.drives = &state.Drives;
        mh.message = [&](int n) { return state.GetLangText(n); };
        mh.showMessage = [&](const QString& t) { host.shown << "media: " + t; };
        media::MediaToolbox toolbox(mh);

        exporting::ExportGlobals g;
        g.ExportFolder = QStringLiteral("C:\\PRES");
        g.VideoFolder = g.ExportFolder + "\\videos";
        g.SoundFolder = g.ExportFolder + "\\sounds";
        g.ImagesFolder = g.ExportFolder + "\\images";
        g.TextFolder = g.ExportFolder + "\\texts";
        g.PresentationTitle = QStringLiteral("SHOW");
        for (const QString& f : {g.ExportFolder, g.VideoFolder, g.SoundFolder, g.ImagesFolder,
                                 g.TextFolder}) {
            m.fs->makePath(VPath(f));
        }
        exporting::ExportRun run(state, *m.fs, g, host, toolbox);
        QCOMPARE(run.run(), exporting::RunOutcome::Finished);
        QCOMPARE(host.shown, QStringList{"message: " + state.GetLangText(23) + " \"SHOW\" " +
                                         state.GetLangText(24)});

        // The folder goes onto the medium, at the same place.
        QVERIFY(appstest::copyFolder(m.root + "/c/PRES", m.root + "/e/PRES"));
        QVERIFY(QDir(m.root + "/c/PRES").removeRecursively());
        const QString setup =
            m.root + "/e/PRES/" + state.GetLangText(exporting::msg::kSetupName) + ".exe";
        QVERIFY2(QFileInfo(setup).isExecutable(), qPrintable(setup));

        // The exported pictures of the first two pages' backgrounds.
        const auto picture = [&](int page, const QByteArray& name) {
            const auto entries =
                exporting::testing::ParseArchive(readFile(QStringLiteral("%1/e/PRES/images/%2.cds")
                                                              .arg(m.root)
                                                              .arg(page)));
            for (const auto& e : entries.value_or(std::vector<exporting::testing::ArchiveEntry>{})) {
                if (e.name.toLower().endsWith(name)) {
                    return QImage::fromData(e.bytes);
                }
            }
            return QImage();
        };
        const QImage garden = picture(1, "\\images\\jardin.jpg");
        const QImage sky = picture(2, "\\images\\ciel.jpg");
        QVERIFY(!garden.isNull() && !sky.isNull());

        // 2. The installer from the medium, answered Yes: it installs into the
        // proposed folder and starts the installed player, which this machine
        // lets close at once (Esc) before the player under test starts.
        const QString quit = m.root + "/c/quit.txt";
        const QString firstSnaps = m.root + "/c/first-snaps";
        QVERIFY(writeFile(quit, "key 27\n"));
        QVERIFY(writeFile(m.root + "/answers.txt", "Yes\n"));
        QProcessEnvironment setupEnv = m.environment();
        setupEnv.insert(platform::kAnswersVariable, m.root + "/answers.txt");
        setupEnv.insert("ORVALIS_INPUT_SCRIPT", quit);
        setupEnv.insert("ORVALIS_SNAPSHOTS", firstSnaps);
        QProcess installer;
        m.setUp(installer, setup, {}, setupEnv);
        installer.start();
        QVERIFY2(installer.waitForStarted(kProgramWaitMs), qPrintable(installer.errorString()));
        const bool installed = installer.waitForFinished(kProgramWaitMs);
        stop(installer);
        QVERIFY2(installed, "the installer did not end by itself");
        QCOMPARE(installer.exitCode(), 0);
        QStringList setupBoxes;
        for (const QStringList& box : m.boxes()) {
            setupBoxes << box.value(1) + ": " + box.value(3);
        }
        QCOMPARE(setupBoxes,
                 (QStringList{"TForm2: Do you wish to install the presentation and its related "
                              "files on your hard disk?",
                              "TForm1: Choose a Directory to install your Presentation.",
                              "plain: Done with Installation."}));
        const QString folder = m.root + "/data/orvalis/program-files/SHOW";
        const QString player = folder + "/SHOW.exe";
        QStringList starts;
        for (const QStringList& line : m.transcriptLines()) {
            if (line.value(0) == "start") {
                starts << line.mid(1).join(u' ');
            }
        }
        QCOMPARE(starts, QStringList{player});
        QVERIFY(QFileInfo(player).isExecutable());
        QVERIFY2(waitUntil([&] { return QFileInfo::exists(firstSnaps + "/snapshots.txt"); }),
                 "the player the installer started never closed");
        QVERIFY2(waitUntil([&] { return lockIsFree(m.playerLock); }),
                 "the player the installer started did not end");

        // 3. The installed player, on the installed presentation, clicked
        // through its pages by their zones and closed with Esc.
        const QString snaps = m.root + "/c/snaps";
        const QString input = m.root + "/c/input.txt";
        QVERIFY(writeFile(input, QStringLiteral("wait %1\nclick %2 %3\nwait %1\nclick %4 %5\n"
                                                "wait %1\nkey %6\n")
                                     .arg(kPagePlayMs)
                                     .arg(kSunZone.x())
                                     .arg(kSunZone.y())
                                     .arg(kNextZone.x())
                                     .arg(kNextZone.y())
                                     .arg(kEscape)
                                     .toUtf8()));
        QProcessEnvironment env = m.environment();
        env.insert("ORVALIS_SNAPSHOTS", snaps);
        env.insert("ORVALIS_INPUT_SCRIPT", input);
        QProcess show;
        m.setUp(show, player, {"C:\\PROGRAM FILES\\SHOW\\SHOW.ovp"}, env);
        show.setWorkingDirectory(folder);
        show.start();
        QVERIFY2(show.waitForStarted(kProgramWaitMs), qPrintable(show.errorString()));
        const bool ended = show.waitForFinished(4 * kPagePlayMs + kProgramWaitMs);
        stop(show);
        QVERIFY2(ended, "the player did not end with Esc");
        QCOMPARE(show.exitStatus(), QProcess::NormalExit);
        QCOMPARE(show.exitCode(), 0);
        // Neither player showed a box: the transcript holds the installer's only.
        QCOMPARE(m.boxes().mid(setupBoxes.size()), QList<QStringList>{});

        // Every page waited, in the order of the clicks, each after its
        // last step; then the close.
        const QList<Snapshot> shots = snapshots(snaps);
        QStringList waits;
        for (const Snapshot& s : shots) {
            waits << QStringLiteral("%1 %2 %3").arg(s.page).arg(s.columns).arg(s.finished);
        }
        QCOMPARE(waits.mid(0, 3), (QStringList{"1 1-2 1", "2 1-2 1", "3 1-2 1"}));
        QCOMPARE(shots.size(), 4);
        QCOMPARE(shots.last().page, 3);

        // The pages show their backgrounds: the exported pictures, and the
        // last page's gradient between its two colours.
        const auto shot = [&](int i) {
            return QImage(QStringLiteral("%1/snap-%2.png").arg(snaps).arg(i, 3, 10, QChar(u'0')));
        };
        const QImage first = shot(1);
        const QImage second = shot(2);
        QCOMPARE(first.size(), garden.size());
        QCOMPARE(second.size(), sky.size());
        for (const QPoint& at : {QPoint(20, 20), QPoint(300, 250), QPoint(600, 300)}) {
            QVERIFY2(near(first.pixelColor(at), garden.pixelColor(at)),
                     qPrintable(QStringLiteral("page 1 at %1,%2").arg(at.x()).arg(at.y())));
        }
        for (const QPoint& at : {QPoint(20, 200), QPoint(320, 300), QPoint(600, 200)}) {
            QVERIFY2(near(second.pixelColor(at), sky.pixelColor(at)),
                     qPrintable(QStringLiteral("page 2 at %1,%2").arg(at.x()).arg(at.y())));
        }
        const QColor end = shot(3).pixelColor(5, 5);
        const QColor from(20, 90, 60);
        const QColor to(200, 230, 170);
        const auto between = [](int v, int a, int b) { return v >= qMin(a, b) - 8 && v <= qMax(a, b) + 8; };
        QVERIFY2(between(end.red(), from.red(), to.red()) &&
                     between(end.green(), from.green(), to.green()) &&
                     between(end.blue(), from.blue(), to.blue()),
                 qPrintable(end.name()));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ChainRunTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chain_run_test.moc"
