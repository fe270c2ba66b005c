// The export run on a project of its own: the presentation folder it
// writes, the page picture archives read back by an independent parser, the
// source checks, the media copies, cancelling, and the clean-up of the
// temporary base folder.
#include "core/page_archive.h"
#include "export_fixture.h"
#include "workspace/work_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QFile>

namespace exporting::testing {
namespace {

using platform::VPath;

QByteArray nameOf(const char* s) {
    return QByteArray(s);
}

TEST(ExportRun, WritesThePresentationFolder) {
    ExportFixture f;
    ASSERT_EQ(f.run(), RunOutcome::Finished) << f.host.log.join("\n").toStdString();

    // Exactly the files of the presentation folder, and no base left.
    const QStringList files = f.fs().listFiles(VPath("C:\\out\\PRES"));
    EXPECT_EQ(files, (QStringList{"rlang.asc", "Setup.exe", "setup.ini", "setup.res", "SHOW.exe",
                                  "SHOW.ini", "SHOW.ovp", "SHOW.pmg", "SHOW.res"}));
    EXPECT_EQ(f.fs().listFolders(VPath("C:\\out\\PRES")),
              (QStringList{"images", "sounds", "texts", "videos"}));
    EXPECT_EQ(f.fs().listFiles(VPath("C:\\out\\PRES\\images")),
              (QStringList{"1.cds", "3.cds", "run.txt"}));
    EXPECT_EQ(f.fs().listFiles(VPath("C:\\out\\PRES\\sounds")),
              (QStringList{"s.wav", "voice.wav"}));
    EXPECT_EQ(f.fs().listFiles(VPath("C:\\out\\PRES\\videos")), (QStringList{"v.avi"}));
    EXPECT_EQ(f.fs().listFiles(VPath("C:\\out\\PRES\\texts")),
              (QStringList{"long.rtf", "print.txt"}));

    // setup.ini: line 0 the pack without drive, 1-3 from the .ini's 13-15,
    // every other template line as it was, CRLF.
    EXPECT_EQ(f.root.readFile("c/out/PRES/setup.ini"),
              "\\out\\PRES\\SHOW.ovp\r\noui\r\n08:00\r\n18:30\r\nkept line  \r\n\r\nlast\r\n");
    const QStringList ini = f.fs().readTextLines(f.out("SHOW.ini"));
    EXPECT_EQ(ini[4], "1");
    EXPECT_EQ(ini[5], "$5");
    EXPECT_EQ(ini[6], "C:\\out\\PRES\\images");
    EXPECT_EQ(ini[7], "C:\\out\\PRES\\videos");
    EXPECT_EQ(ini[8], "C:\\out\\PRES\\sounds");
    EXPECT_EQ(ini[9], "C:\\out\\PRES\\texts");
    EXPECT_EQ(ini[13], "oui");

    // The pack differs from the project's only in the rewritten fields.
    auto original = f.pack(VPath("C:\\proj\\show.ovp"));
    const auto exported = f.pack(f.out("SHOW.ovp"));
    ASSERT_EQ(exported.size(), original.size());
    auto rewrite = [&](int index, QString core::TElementRecord::*field, const char* value) {
        original[index].Element.*field = QString::fromLatin1(value);
    };
    rewrite(6, &core::TElementRecord::FileName, "\\out\\PRES\\sounds\\s.wav");
    rewrite(7, &core::TElementRecord::FileName, "\\out\\PRES\\videos\\v.avi");
    rewrite(8, &core::TElementRecord::FileName, "\\out\\PRES\\texts\\long.rtf");
    rewrite(9, &core::TElementRecord::Text, "\\out\\PRES\\sounds\\voice.wav");
    rewrite(10, &core::TElementRecord::ActionParam2, "\\out\\PRES\\images\\run.txt");
    rewrite(11, &core::TElementRecord::ActionParam1, "\\out\\PRES\\texts\\print.txt");
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(exported[i], original[i]) << "record " << i;
    }
    EXPECT_EQ(f.read(f.out("SHOW.pmg")), f.read(VPath("C:\\proj\\show.PMG")));

    // Page 1: [A, B, A] under the stored spelling, no entry for the marker
    // or the missing picture; page 3: the character's strip.
    const QByteArray archive1 = f.root.readFile("c/out/PRES/images/1.cds");
    const auto entries = ParseArchive(archive1);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    EXPECT_EQ((*entries)[0].name, nameOf("\\media\\A.jpg"));
    EXPECT_EQ((*entries)[0].bytes, f.pictureA);
    EXPECT_EQ((*entries)[1].name, nameOf("\\media\\b.jpg"));
    EXPECT_EQ((*entries)[1].bytes, f.pictureB);
    EXPECT_EQ((*entries)[2].name, nameOf("\\media\\A.jpg"));
    EXPECT_EQ(archive1.size(), 3 * 261 + 2 * f.pictureA.size() + f.pictureB.size());
    // The fields end with a zero byte and are zeros after it.
    EXPECT_EQ(archive1.mid(12, 238), QByteArray(238, '\0'));
    EXPECT_EQ(archive1.mid(250, 11), QByteArray("3000\0\0\0\0\0\0\0", 11));
    const auto entries3 = ParseArchive(f.root.readFile("c/out/PRES/images/3.cds"));
    ASSERT_TRUE(entries3);
    ASSERT_EQ(entries3->size(), 1u);
    EXPECT_EQ((*entries3)[0].bytes, f.strip);

    // The player and the installer copies run.
    for (const char* exe : {"c/out/PRES/SHOW.exe", "c/out/PRES/Setup.exe"}) {
        struct stat st {};
        ASSERT_EQ(::stat(f.root.native(exe).toLocal8Bit().constData(), &st), 0);
        EXPECT_TRUE(st.st_mode & S_IXUSR) << exe;
    }
    EXPECT_FALSE(f.fs().exists(VPath("C:\\out\\PRES\\base")));

    // The missing picture is told; the final box comes last.
    EXPECT_EQ(f.host.messages(),
              (QStringList{"message: \\media\\gone.jpg " + f.msg(3), f.successText()}));
    EXPECT_EQ(f.host.maxima.first(), 9);
    EXPECT_TRUE(f.pageTableWorks());
}

TEST(ExportRun, AMissingSourceStopsBeforeAnyCopy) {
    const struct {
        const char* file;
        int message;
    } cases[] = {
        {"c/proj/show.OVJ", 5},     {"c/proj/show.ini", 6},     {"c/prog/runorva", 7},
        {"c/prog/runorva.res", 8},  {"c/prog/rlang.asc", 401},  {"c/prog/$setup.ini", 419},
        {"c/prog/$setup.ex_", 421}, {"c/prog/$setup.res", 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ExportFixture f;
        ASSERT_TRUE(QFile::remove(f.root.native(c.file)));
        EXPECT_EQ(f.run(), RunOutcome::Stopped);
        EXPECT_EQ(f.host.messages(), QStringList{"message: " + f.msg(c.message)});
        EXPECT_TRUE(f.fs().listFiles(VPath("C:\\out\\PRES")).isEmpty());
        EXPECT_TRUE(f.pageTableWorks());
    }
}

TEST(ExportRun, WithoutKeywordsEightStepsAndNoStaleKeywordFile) {
    ExportFixture f(false);
    f.fs().makePath(VPath("C:\\out\\PRES"));
    f.root.writeFile("c/out/PRES/SHOW.pmg", "left by an older export");
    ASSERT_EQ(f.run(), RunOutcome::Finished);
    EXPECT_EQ(f.host.maxima.first(), 8);
    EXPECT_FALSE(f.fs().exists(f.out("SHOW.pmg")));
}

TEST(ExportRun, MediaAlreadyThereIsKeptAndPointedAt) {
    ExportFixture f;
    f.root.writeFile("c/out/PRES/sounds/s.wav", "older sound");
    ASSERT_EQ(f.run(), RunOutcome::Finished);
    EXPECT_EQ(f.root.readFile("c/out/PRES/sounds/s.wav"), "older sound");
    EXPECT_EQ(f.pack(f.out("SHOW.ovp"))[6].Element.FileName, "\\out\\PRES\\sounds\\s.wav");
}

TEST(ExportRun, CancelDuringTheGatheringEndsWithItsMessage) {
    ExportFixture f;
    // Pump 1 is the start; 2 comes before page 1, 3 before the deleted page.
    f.host.onPump = [&](int n) {
        if (n == 3)
            f.globals.CancelExport = true;
    };
    ASSERT_EQ(f.run(), RunOutcome::Finished);
    EXPECT_TRUE(f.fs().exists(VPath("C:\\out\\PRES\\images\\1.cds")));
    EXPECT_FALSE(f.fs().exists(VPath("C:\\out\\PRES\\images\\3.cds")));
    const auto exported = f.pack(f.out("SHOW.ovp"));
    EXPECT_EQ(exported[9].Element.Text, "\\media\\voice.wav");  // page 3 untouched
    EXPECT_EQ(f.host.messages().last(), "message: " + f.msg(404));
    EXPECT_FALSE(f.fs().exists(VPath("C:\\out\\PRES\\base")));
    EXPECT_TRUE(f.pageTableWorks());
}

TEST(ExportRun, CancelBeforeTheStartCopiesNothing) {
    ExportFixture f;
    f.globals.CancelExport = true;
    ASSERT_EQ(f.run(), RunOutcome::Finished);
    EXPECT_TRUE(f.fs().listFiles(VPath("C:\\out\\PRES")).isEmpty());
    EXPECT_EQ(f.host.messages(), QStringList{"message: " + f.msg(404)});
}

TEST(ExportRun, TheBaseFolderLosesOnlyItsOwnKinds) {
    ExportFixture f;
    f.root.writeFile("c/out/PRES/base/notes.txt", "the user's");
    f.root.writeFile("c/out/PRES/base/9.jou", "stale");
    ASSERT_EQ(f.run(), RunOutcome::Finished);
    EXPECT_EQ(f.fs().listFiles(VPath("C:\\out\\PRES\\base")), QStringList{"notes.txt"});
}

TEST(ExportRun, APageWithoutPicturesGetsAnEmptyArchive) {
    ExportFixture f;
    ASSERT_TRUE(QFile::remove(f.root.native("c/media/char.bmp")));
    ASSERT_EQ(f.run(), RunOutcome::Finished);
    EXPECT_TRUE(f.fs().isFile(VPath("C:\\out\\PRES\\images\\3.cds")));
    EXPECT_EQ(f.fs().fileSize(VPath("C:\\out\\PRES\\images\\3.cds")), 0);
    // Without its strip, the character's sound is not looked at.
    EXPECT_FALSE(f.fs().exists(VPath("C:\\out\\PRES\\sounds\\voice.wav")));
    EXPECT_TRUE(f.host.messages().contains("message: \\media\\char.bmp " + f.msg(3)));
}

TEST(ExportRun, ExportToADriveRoot) {
    ExportFixture f;
    f.root.addDrive(u'E', platform::DriveKind::Fixed);
    f.useFolders("E:", "SHOW");
    ASSERT_EQ(f.run(), RunOutcome::Finished) << f.host.log.join("\n").toStdString();
    EXPECT_EQ(f.fs().readTextLines(VPath("E:\\setup.ini"))[0], "\\SHOW.ovp");
    EXPECT_EQ(f.fs().readTextLines(VPath("E:\\SHOW.ini"))[6], "E:\\images");
    EXPECT_EQ(f.pack(VPath("E:\\SHOW.ovp"))[6].Element.FileName, "\\sounds\\s.wav");
}

TEST(ExportRun, ARewrittenPathTooLongForItsFieldKeepsTheOldOne) {
    ExportFixture f;
    const QString longFolder(90, u't');
    f.useFolders("C:\\out\\PRES", "SHOW", longFolder);
    ASSERT_EQ(f.run(), RunOutcome::Finished);
    const auto exported = f.pack(f.out("SHOW.ovp"));
    EXPECT_EQ(exported[11].Element.ActionParam1, "\\docs\\print.txt");
    const QString rewritten = "\\out\\PRES\\" + longFolder + "\\print.txt";
    EXPECT_TRUE(
        f.host.messages().contains("message: " + f.msg(2) + " " + rewritten + " " + f.msg(3)));
    // The long text's FileName (249 characters) still fits.
    EXPECT_EQ(exported[8].Element.FileName, "\\out\\PRES\\" + longFolder + "\\long.rtf");
}

TEST(ExportRun, APictureOfTenBillionBytesStops) {
    ExportFixture f;
    QFile big(f.root.native("c/media/b.jpg"));
    ASSERT_TRUE(big.resize(Q_INT64_C(10000000000)));  // sparse
    EXPECT_EQ(f.run(), RunOutcome::Stopped);
    EXPECT_TRUE(f.host.messages().contains("message: " + f.msg(25)));
    EXPECT_FALSE(f.host.messages().contains(f.successText()));
    EXPECT_FALSE(f.fs().exists(VPath("C:\\out\\PRES\\images\\1.cds")));
    EXPECT_TRUE(f.pageTableWorks());
}

// A disk that fills at any point of the run: no file under its final name
// is ever part-written, the error box is shown and never the success box,
// and the page table still works.
TEST(ExportRun, AFullDiskNeverLeavesAHalfWrittenFile) {
    bool succeeded = false;
    int failures = 0;
    for (qint64 budget = 0; !succeeded && budget < 200000; budget += 1500) {
        SCOPED_TRACE(budget);
        ExportFixture f;
        f.fs().failWritesAfter(budget);
        const RunOutcome outcome = f.run();
        f.fs().failWritesAfter(std::nullopt);
        succeeded = outcome == RunOutcome::Finished;
        if (!succeeded) {
            ++failures;
            EXPECT_EQ(f.host.messages().filter("error: ").size(), 1);
            EXPECT_FALSE(f.host.messages().contains(f.successText()));
        }
        EXPECT_TRUE(f.pageTableWorks());
        for (const QString& name : f.fs().listFiles(VPath("C:\\out\\PRES\\images"))) {
            if (name.endsWith(".cds")) {
                EXPECT_TRUE(ParseArchive(f.read(VPath("C:\\out\\PRES\\images\\" + name))))
                    << name.toStdString();
            }
        }
        if (f.fs().exists(f.out("SHOW.ovp"))) {
            EXPECT_EQ(f.read(f.out("SHOW.ovp")).size() % 960, 0);
            const qsizetype records = f.read(f.out("SHOW.ovp")).size() / 960;
            EXPECT_TRUE(records == 12 || records == 0);
        }
        for (const auto& [from, to] : {std::pair{"c/prog/runorva", "c/out/PRES/SHOW.exe"},
                                       std::pair{"c/media/s.wav", "c/out/PRES/sounds/s.wav"}}) {
            if (f.root.fileExists(to)) {
                EXPECT_EQ(f.root.readFile(to), f.root.readFile(from));
            }
        }
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GT(failures, 10);
}

TEST(ExportRun, RefusedNamesAndDestinations) {
    for (const char* name : {"..", ".", "..\\x", "C:x", "\\x", "a/b", "a*b", ""}) {
        EXPECT_FALSE(IsPlainName(QString::fromLatin1(name))) << name;
    }
    EXPECT_TRUE(IsPlainName("SHOW 2"));
    EXPECT_TRUE(IsRefusedDestination("C:\\prog", "c:\\PROG"));
    EXPECT_TRUE(IsRefusedDestination("C:\\prog", "C:\\prog\\Base"));
    EXPECT_TRUE(IsRefusedDestination("C:\\prog", "C:\\prog\\base\\x"));
    EXPECT_FALSE(IsRefusedDestination("C:\\prog", "C:\\prog\\pres"));
    EXPECT_FALSE(IsRefusedDestination("C:\\prog", "C:\\programs"));
    EXPECT_EQ(JoinPath("D:", "x"), "D:\\x");
    EXPECT_EQ(JoinPath("D:\\", "x"), "D:\\x");
    EXPECT_EQ(WithoutTrailingSeparator("D:\\"), "D:");
}

TEST(ExportRun, ArchiveHeaderFields) {
    const auto header = core::ArchiveEntryHeader("\\a.jpg", 1234567890);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->size(), 261);
    EXPECT_EQ(header->left(7), QByteArray("\\a.jpg\0", 7));
    EXPECT_EQ(header->mid(250), QByteArray("1234567890\0", 11));
    EXPECT_FALSE(core::ArchiveEntryHeader(QString(250, u'x'), 1));
    EXPECT_FALSE(core::ArchiveEntryHeader("\\a.jpg", Q_INT64_C(10000000000)));
}

TEST(EmptyWorkFolder, MasksKeepOtherFiles) {
    platform::testing::TempRoot root;
    for (const char* n :
         {"c/w/1.JOU", "c/w/2.act", "c/w/mots.pmg", "c/w/PAGES.TAE", "c/w/mine.doc"}) {
        root.writeFile(n, "x");
    }
    workspace::EmptyWorkFolder(root.fs(), VPath("C:\\w"), BaseFileMasks());
    EXPECT_EQ(root.fs().listFiles(VPath("C:\\w")), QStringList{"mine.doc"});
    workspace::EmptyWorkFolder(root.fs(), VPath("C:\\w"));
    EXPECT_TRUE(root.fs().listFiles(VPath("C:\\w")).isEmpty());
}

}  // namespace
}  // namespace exporting::testing
