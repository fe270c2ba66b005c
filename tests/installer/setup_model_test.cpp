// The installer's steps on a medium in drive E:: the start-up state, the
// answer No (copies that play from the medium), the installation on the
// hard disk with its folder copies and relink pass, the system copies, and
// the failures that must not pass for success.
#include "core/copy_set.h"
#include "setup_fixture.h"

#include <gtest/gtest.h>
#include <QFileInfo>

namespace installer::testing {
namespace {

constexpr int kFileName = 109;
constexpr int kActionParam1 = 509;
constexpr int kActionParam2 = 610;
constexpr int kText = 756;

TEST(SetupStart, ReadsTheMediumsSettings) {
    SetupFixture f({"D:\\PRES\\SHOW.OVP", "$", "$", "$"});
    f.write("PRES/SHOW.ini", settingsText({"x", "$", "$", "$", "$", "$", "D:\\PRES\\images",
                                           "D:\\NOWHERE", "$", "D:"}));
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    EXPECT_EQ(s.SetupDrive, "E:");
    EXPECT_EQ(s.PresentationPath, "E:\\PRES\\SHOW.OVP");  // the drive of line 0 replaced
    EXPECT_EQ(s.PresentationFolder, "E:\\PRES");
    EXPECT_EQ(s.Name, "SHOW");
    EXPECT_EQ(s.title(), "Orvalis: Installing SHOW.");
    EXPECT_EQ(s.proposedInstallFolder(), "C:\\PROGRAM FILES\\SHOW");
    EXPECT_EQ(s.GetLangText(41), "MSG41");
    ASSERT_TRUE(s.ImagesSource.has_value());
    EXPECT_EQ(s.ImagesSource->text(), "E:\\PRES\\images");
    // A folder that does not exist, "$" and a line too short are no sources.
    EXPECT_FALSE(s.VideoSource.has_value());
    EXPECT_FALSE(s.SoundSource.has_value());
    EXPECT_FALSE(s.TextSource.has_value());
    EXPECT_EQ(s.drives.CdDrive, "E:");
    EXPECT_TRUE(f.log.isEmpty()) << f.log.join('\n').toStdString();
}

TEST(SetupStart, MissingLanguageTableLeavesEveryMessageEmpty) {
    SetupFixture f;
    QFile::remove(f.medium("PRES/rlang.asc"));
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    EXPECT_EQ(f.log, QStringList{"plain: Can not find rlang.asc."});
    EXPECT_EQ(s.GetLangText(28), "");
}

TEST(SetupStart, MissingSetupIniRaises) {
    SetupFixture f;
    QFile::remove(f.medium("PRES/setup.ini"));
    SetupSession s(f.host());
    EXPECT_THROW(s.start(VPath("E:\\PRES")), platform::FileError);
}

TEST(SetupNo, CopiesThatPlayFromTheMediumWriteNothingOnIt) {
    SetupFixture f;
    const auto before = SetupFixture::tree(f.medium(""));
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    s.installFromMedium();

    EXPECT_EQ(SetupFixture::tree(f.medium("")), before);
    ASSERT_EQ(f.log.size(), 3) << f.log.join('\n').toStdString();
    EXPECT_TRUE(f.log[0].startsWith("plain: Your screen saver has been created."));
    EXPECT_TRUE(f.log[1].startsWith("plain: Automatic opening or closing"));
    EXPECT_EQ(f.log[2], "plain: Done with Installation.");
    ASSERT_EQ(f.processes.starts.size(), 1u);
    EXPECT_EQ(f.processes.starts[0].program, "E:\\PRES\\SHOW.exe");
    EXPECT_TRUE(f.processes.starts[0].args.isEmpty());
    EXPECT_EQ(f.processes.starts[0].workDir, "E:\\PRES");

    const core::SettingsLines ini =
        core::SettingsLines::load(f.root.fs(), VPath("C:\\sys\\SHOW.ini"));
    EXPECT_EQ(ini.line(0), "E:\\PRES\\SHOW.ovp");
}

struct CopiesCase {
    const char* name;
    QStringList setupIni;
    QStringList files;
    bool autostart;
    int boxes;
};

class SetupCopies : public ::testing::TestWithParam<CopiesCase> {};

TEST_P(SetupCopies, WritesTheRequestedSetsAndTheSameAgain) {
    const CopiesCase& c = GetParam();
    SetupFixture f(c.setupIni);
    // A medium that keeps no modes: the player source lost its execute bit.
    QFile::setPermissions(f.medium("PRES/SHOW.exe"), QFile::ReadOwner | QFile::ReadUser);
    for (int run = 0; run < 2; ++run) {
        f.log.clear();
        SetupSession s(f.host());
        s.start(VPath("E:\\PRES"));
        s.makeSystemCopies(VPath("E:\\PRES"));
        EXPECT_EQ(f.log.size(), c.boxes) << f.log.join('\n').toStdString();
        EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\sys")), c.files);
        EXPECT_EQ(f.autostart.entries.count("show"), c.autostart ? 1u : 0u);
        for (const QString& player : {QStringLiteral("SHOW.scr"), QStringLiteral("SHOW.exe")}) {
            if (c.files.contains(player)) {
                EXPECT_EQ(f.root.readFile("c/sys/" + player), f.root.readFile("drive-e/PRES/SHOW.exe"));
                EXPECT_TRUE(QFileInfo(f.root.native("c/sys/" + player)).isExecutable());
            }
        }
        if (c.autostart) {
            EXPECT_EQ(f.autostart.entries["show"].text(), "C:\\sys\\SHOW.exe");
        }
        if (!c.files.isEmpty()) {
            EXPECT_EQ(core::SettingsLines::load(f.root.fs(), VPath("C:\\sys\\SHOW.ini")).line(0),
                      "E:\\PRES\\SHOW.ovp");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupCopies,
    ::testing::Values(
        CopiesCase{"ScreenSaver", {"\\PRES\\SHOW.OVP", "oui", "$", "$"},
                   {"rlang.asc", "SHOW.ini", "SHOW.res", "SHOW.scr"}, false, 1},
        CopiesCase{"Opening", {"\\PRES\\SHOW.OVP", "$", "08:00", "$"},
                   {"rlang.asc", "SHOW.exe", "SHOW.ini", "SHOW.res"}, true, 1},
        CopiesCase{"Closing", {"\\PRES\\SHOW.OVP", "$", "$", "18:00"},
                   {"rlang.asc", "SHOW.exe", "SHOW.ini", "SHOW.res"}, true, 1},
        CopiesCase{"Both", {"\\PRES\\SHOW.OVP", "oui", "08:00", "$"},
                   {"rlang.asc", "SHOW.exe", "SHOW.ini", "SHOW.res", "SHOW.scr"}, true, 2},
        CopiesCase{"None", {"\\PRES\\SHOW.OVP", "$", "$", "$"}, {}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetupCopiesFailures, MissingPlayerSourceGivesNoSuccessBox) {
    SetupFixture f;
    QFile::remove(f.medium("PRES/SHOW.exe"));
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    s.installFromMedium();
    EXPECT_EQ(f.log, (QStringList{"warning: Can not find E:\\PRES\\SHOW.exe",
                                  "warning: Can not find E:\\PRES\\SHOW.exe",
                                  "plain: Done with Installation."}));
    EXPECT_TRUE(f.autostart.entries.empty());
}

TEST(SetupCopiesFailures, FailedCopiesAreCountedAndNamedBeforeTheEnd) {
    SetupFixture f;
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    // The disk fills after the screen-saver copy of the player.
    f.root.fs().failWritesAfter(f.root.readFile("drive-e/PRES/SHOW.exe").size());
    s.installFromMedium();
    f.root.fs().failWritesAfter(std::nullopt);
    EXPECT_EQ(f.log, (QStringList{
                         "plain: Your screen saver has been created. You just have to select its "
                         "name in the window \"Display Properties\" of Windows (Screen Saver).",
                         "warning: Not copied: C:\\sys\\rlang.asc (7 files not copied).",
                         "plain: Done with Installation."}));
    EXPECT_TRUE(f.autostart.entries.empty());
}

TEST(SetupCopiesFailures, NamesThatCannotBeCopyNamesAreRefused) {
    for (const char* bad : {"", "A\tB", ".", "A\x01"}) {
        SetupFixture f;
        SetupSession s(f.host());
        s.Memo1 = core::SettingsLines({"\\PRES\\SHOW.OVP", "oui", "08:00", "$"});
        s.Name = QString::fromLatin1(bad);
        s.makeSystemCopies(VPath("E:\\PRES"));
        EXPECT_TRUE(f.root.fs().listFiles(VPath("C:\\sys")).isEmpty()) << bad;
        EXPECT_TRUE(f.autostart.entries.empty()) << bad;
        ASSERT_EQ(f.log.size(), 1) << bad;
        EXPECT_TRUE(f.log[0].startsWith("warning: ")) << bad;
    }
    EXPECT_TRUE(core::IsValidCopyName("SHOW"));
    EXPECT_FALSE(core::IsValidCopyName("A/B"));
}

TEST(SetupInstall, InstallsIntoTheHardDisk) {
    SetupFixture f;
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    ASSERT_EQ(s.install(" C:\\INST\\SHOW\\ "), SetupSession::InstallOutcome::Installed)
        << f.log.join('\n').toStdString();
    EXPECT_EQ(s.InstallFolder, "C:\\INST\\SHOW");

    // Each sub-folder holds exactly the plain files of its source.
    const struct {
        const char* target;
        const char* source;
    } folders[] = {{"videos", "PRES/videos"}, {"sounds", "PRES/sounds"},
                   {"images", "PRES/images"}, {"annex", "PRES/texts"}};
    for (const auto& d : folders) {
        QMap<QString, QByteArray> expected;
        const VPath source(QString("E:\\") + QString(d.source).replace(u'/', u'\\'));
        for (const QString& name : f.root.fs().listFiles(source, {}, true)) {
            expected[name] = f.root.readFile(QString("drive-e/") + d.source + "/" + name);
        }
        EXPECT_EQ(SetupFixture::tree(f.root.native(QString("c/INST/SHOW/") + d.target)), expected)
            << d.target;
    }
    EXPECT_FALSE(f.root.fileExists("c/INST/SHOW/.hidden"));
    EXPECT_TRUE(QFileInfo(f.root.native("c/INST/SHOW/SHOW.exe")).isExecutable());
    EXPECT_EQ(f.root.readFile("c/INST/SHOW/SHOW.res"), "resources");
    EXPECT_EQ(core::SettingsLines::load(f.root.fs(), VPath("C:\\INST\\SHOW\\SHOW.ini")).line(6),
              "C:\\INST\\SHOW\\images");
    // The system copies play the installed pack.
    EXPECT_EQ(core::SettingsLines::load(f.root.fs(), VPath("C:\\sys\\SHOW.ini")).line(0),
              "C:\\INST\\SHOW\\SHOW.ovp");

    // The relinked records, read without the record codec.
    const QByteArray before = packOf(SetupFixture::records());
    const QByteArray after = f.root.readFile("c/INST/SHOW/SHOW.OVP");
    ASSERT_EQ(after.size(), before.size());
    const struct {
        int index;
        int offset;
        const char* value;
    } changed[] = {
        {1, kFileName, "\\INST\\SHOW\\sounds\\a.wav"},
        {2, kFileName, "\\INST\\SHOW\\videos\\v.avi"},
        {3, kFileName, "\\INST\\SHOW\\annex\\long.rtf"},
        {4, kText, "\\INST\\SHOW\\sounds\\voice.wav"},
        {5, kActionParam2, "\\INST\\SHOW\\images\\run.txt"},
        {6, kActionParam1, "\\INST\\SHOW\\annex\\C.TXT"},
    };
    QByteArray expected = before;
    for (const auto& c : changed) {
        EXPECT_EQ(fieldAt(after, c.index, c.offset), c.value) << c.index;
        const QByteArray value(c.value);
        expected[c.index * 960 + c.offset] = char(value.size());
        expected.replace(c.index * 960 + c.offset + 1, value.size(), value);
    }
    // Every other byte as it was: the picture untouched, the other fields kept.
    EXPECT_EQ(after, expected);

    ASSERT_EQ(f.processes.starts.size(), 1u);
    EXPECT_EQ(f.processes.starts[0].program, "C:\\INST\\SHOW\\SHOW.exe");
    EXPECT_EQ(f.processes.starts[0].workDir, "C:\\INST\\SHOW");
    EXPECT_EQ(f.log.last(), "plain: Done with Installation.");
}

TEST(SetupInstall, TheProposedFolderIsMadeInTheUsersProgramFiles) {
    SetupFixture f;
    f.root.drives->addAlias("C:\\PROGRAM FILES", f.root.native("data/orvalis/program-files"));
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    ASSERT_EQ(s.install(s.proposedInstallFolder()), SetupSession::InstallOutcome::Installed)
        << f.log.join('\n').toStdString();
    EXPECT_EQ(f.root.readFile("data/orvalis/program-files/SHOW/sounds/a.wav"), "RIFF sound");
    EXPECT_EQ(core::SettingsLines::load(f.root.fs(), VPath("C:\\PROGRAM FILES\\SHOW\\SHOW.ini"))
                  .line(6),
              "C:\\PROGRAM FILES\\SHOW\\images");
}

TEST(SetupInstall, RefusedFoldersStay) {
    for (const char* text : {"", "   ", "SHOW", "C:", "C:\\", "\\INST\\SHOW", "C:INST"}) {
        SetupFixture f;
        SetupSession s(f.host());
        s.start(VPath("E:\\PRES"));
        EXPECT_EQ(s.install(text), SetupSession::InstallOutcome::StayOpen) << text;
        EXPECT_EQ(f.beeps, 1) << text;
        EXPECT_TRUE(f.log.isEmpty()) << text;
    }
    SetupFixture f;
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    EXPECT_EQ(s.install("C:\\NOPE\\SHOW"), SetupSession::InstallOutcome::StayOpen);
    EXPECT_EQ(f.log, QStringList{"warning: MSG28 C:\\NOPE\\SHOW"});
    EXPECT_TRUE(f.processes.starts.empty());
}

TEST(SetupInstall, IntoTheMediumsOwnFolderLosesNothing) {
    SetupFixture f;
    const auto before = SetupFixture::tree(f.medium("PRES"));
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    ASSERT_EQ(s.install("E:\\PRES"), SetupSession::InstallOutcome::Installed)
        << f.log.join('\n').toStdString();
    const auto after = SetupFixture::tree(f.medium("PRES"));
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it.key() == "SHOW.OVP" || it.key() == "SHOW.ini") {
            continue;  // relinked and given the images line
        }
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(after.value("annex/long.rtf"), before.value("texts/long.rtf"));
}

TEST(SetupRelink, APathThatDoesNotFitKeepsTheField) {
    SetupFixture f;
    const QString longName(240, u'L');
    QDir().mkpath(f.root.native("c/" + longName));
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    ASSERT_EQ(s.install("C:\\" + longName), SetupSession::InstallOutcome::Installed)
        << f.log.join('\n').toStdString();
    const QByteArray after = f.root.readFile("c/" + longName + "/SHOW.OVP");
    EXPECT_EQ(after, packOf(SetupFixture::records()));
    EXPECT_TRUE(f.log.contains("warning: MSG2 \\PRES\\sounds\\a.wav MSG3"));
}

TEST(SetupRelink, AFileFoundNowhereKeepsItsField) {
    SetupFixture f;
    f.write("PRES/SHOW.OVP",
            packOf({{24, "\\PRES\\images\\c.gif", "", "", "", "\\NOWHERE\\x.wav"},
                    {4, "\\PRES\\images\\p.jpg", "MSG288", "Q:\\NOWHERE\\y.txt"}}));
    SetupSession s(f.host());
    s.start(VPath("E:\\PRES"));
    s.InstallFolder = "C:\\INST";
    EXPECT_EQ(s.relinkPack(VPath("E:\\PRES\\SHOW.OVP")), 0);
    EXPECT_EQ(f.log, (QStringList{"warning: MSG41", "warning: MSG2 \\NOWHERE\\x.wav MSG3",
                                  "warning: MSG41", "warning: MSG2 \\NOWHERE\\y.txt MSG3"}));
    const QByteArray after = f.root.readFile("drive-e/PRES/SHOW.OVP");
    EXPECT_EQ(fieldAt(after, 2, kActionParam1), "Q:\\NOWHERE\\y.txt");
}

TEST(SetupFolderCopy, PlainFilesOnlyOverwrittenAndWritable) {
    SetupFixture f;
    f.root.writeFile("c/t/1.cds", "old");
    f.root.writeFile("c/t/keep.txt", "kept");
    QFile::setPermissions(f.medium("PRES/images/run.txt"), QFile::ReadOwner);
    const FolderCopyResult r =
        CopyFolderFiles(f.root.fs(), VPath("E:\\PRES\\images"), VPath("C:\\t"));
    EXPECT_EQ(r.copied, 2);
    EXPECT_EQ(r.failed, 0);
    EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\t"), {}, false),
              (QStringList{"1.cds", "keep.txt", "run.txt"}));
    EXPECT_EQ(f.root.readFile("c/t/1.cds"), "archive of page 1");
    EXPECT_TRUE(QFileInfo(f.root.native("c/t/run.txt")).isWritable());
}

}  // namespace
}  // namespace installer::testing
