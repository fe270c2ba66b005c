// The project store without widgets: open, save, save as, new, the recent
// list and the save prompt, over a work folder in a temporary root.
#include "core/element_pack.h"
#include "platform/desktop_integration.h"
#include "platform/errors.h"
#include "platform/testing/fake_desktop.h"
#include "store_fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <random>

using namespace workspace;
using namespace workspace::testing;
using core::TElementRecord;
using core::TKeywordRecord;
using platform::VPath;

namespace {

constexpr int Yes = 6, No = 7, Cancel = 2;

QStringList recent(const core::SettingsLines& s) {
    QStringList out;
    for (int i = 6; i <= 10; ++i) out << s.line(i);
    return out;
}

core::SettingsLines withRecent(const QStringList& entries) {
    core::SettingsLines s(QStringList(15, "$"));
    for (int i = 0; i < entries.size(); ++i) s.setLine(6 + i, entries[i]);
    return s;
}

// A project saved as C:\shows\demo.OVJ with two pages, a text with keywords.
struct SavedProject : StoreFixture {
    SavedProject() {
        root.writeFile("c/shows/.keep", "");
        newProject();
        addElement(element(3, 1, "\\img\\bg.jpg", 0, 0, 640, 480));
        TElementRecord text = element(30, 2, "Bonjour,\"le monde\"");
        text.Text = "Arial,Gras,24";
        text.Pause = 1.5;
        addElement(text);
        addPage(2, "Second", {element(50, 1, "Zone 1", 10, 10, 100, 30)});
        writeKeywords({{"jardin", "2", ""}});
        EXPECT_TRUE(store->SaveProjectAs("C:\\shows\\demo"));
        EXPECT_TRUE(host.errors().isEmpty()) << host.errors().join('\n').toStdString();
    }
    std::map<QString, QByteArray> projectFiles() { return filesOf("shows"); }
};

}  // namespace

// Recent projects ------------------------------------------------------------

struct RecentCase {
    const char* name;
    QStringList before;
    QString path;
    QStringList after;
};

class RecentList : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentList, MovesThePathToTheTop) {
    const auto& c = GetParam();
    auto settings = withRecent(c.before);
    MoveToTopOfRecentList(settings, c.path);
    EXPECT_EQ(recent(settings), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentList,
    ::testing::Values(
        RecentCase{"a_sixth_project_drops_entry_5",
                   {"A", "B", "C", "D", "E"}, "F", {"F", "A", "B", "C", "D"}},
        RecentCase{"entry_4_moves_to_the_top",
                   {"A", "B", "C", "D", "E"}, "D", {"D", "A", "B", "C", "E"}},
        RecentCase{"entry_5_moves_to_the_top",
                   {"A", "B", "C", "D", "E"}, "E", {"E", "A", "B", "C", "D"}},
        RecentCase{"entry_1_stays", {"A", "B", "C", "$", "$"}, "A", {"A", "B", "C", "$", "$"}},
        RecentCase{"two_entries_and_a_new_one",
                   {"A", "B", "$", "$", "$"}, "N", {"N", "A", "B", "$", "$"}},
        // Every line moves down, gaps too, so no entry stands twice.
        RecentCase{"a_gap_moves_down_like_an_entry",
                   {"A", "B", "C", "$", "E"}, "N", {"N", "A", "B", "C", "$"}},
        RecentCase{"a_gap_never_duplicates_an_entry",
                   {"A", "$", "C", "D", "E"}, "N", {"N", "A", "$", "C", "D"}},
        RecentCase{"comparisons_are_case_sensitive",
                   {"C:\\A.OVJ", "$", "$", "$", "$"}, "c:\\a.ovj", {"c:\\a.ovj", "C:\\A.OVJ", "$", "$", "$"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectStore, AddRecentProjectAlsoSetsTheLastProject) {
    StoreFixture f;
    f.state.GeneralSettings = withRecent({"A", "B"});
    f.store->AddRecentProject("A");
    EXPECT_EQ(recent(f.state.GeneralSettings), (QStringList{"A", "B", "$", "$", "$"}));
    EXPECT_EQ(f.state.GeneralSettings.line(11), "A");
}

TEST(ProjectStore, TheWorkFolderCheckIgnoresCaseButNotSubFolders) {
    StoreFixture f;
    EXPECT_TRUE(IsWorkFolder(f.state, VPath("C:\\prog\\base\\x.OVJ")));
    EXPECT_TRUE(IsWorkFolder(f.state, VPath("c:\\PROG\\Base\\x.OVJ")));
    EXPECT_TRUE(IsWorkFolder(f.state, VPath("C:/prog/BASE/x.OVJ")));
    EXPECT_FALSE(IsWorkFolder(f.state, VPath("C:\\prog\\base\\sub\\x.OVJ")));
    EXPECT_FALSE(IsWorkFolder(f.state, VPath("C:\\prog\\x.OVJ")));
    EXPECT_FALSE(IsWorkFolder(f.state, VPath("C:\\prog\\basement\\x.OVJ")));
}

// New project ------------------------------------------------------------------

TEST(ProjectStore, ANewProjectStartsFromTheTemplateThenAsksForItsPropertiesAndAPage) {
    StoreFixture f;
    f.root.writeFile("c/prog/base/stale.ACT", "from before");
    f.state.Modified = 1;
    f.newProject();
    EXPECT_EQ(f.host.log, (QStringList{"properties", "new page", "paste off"}));
    EXPECT_EQ(f.host.caption, "Orvalis  " + f.msg(91));
    EXPECT_TRUE(f.state.isUntitled());
    EXPECT_EQ(f.state.PresentationBase, "C:\\prog\\base");
    EXPECT_FALSE(f.root.fileExists("c/prog/base/stale.ACT"));
    const auto settings = core::SettingsLines::load(f.root.fs(), f.base("$inip.ini"));
    EXPECT_EQ(settings.lines().mid(0, 5), (QStringList{f.msg(91), "640", "480", "1", "0"}));
    EXPECT_EQ(settings.line(10), "non");
    // The template keeps the size it now holds.
    const auto tpl = core::SettingsLines::load(f.root.fs(), VPath("C:\\prog\\$ini.ini"));
    EXPECT_EQ(tpl.lines().mid(1, 2), (QStringList{"640", "480"}));
    EXPECT_EQ(f.state.ProjectWidth, 640);
    EXPECT_EQ(f.state.CurrentPage, 1);  // the new page
    EXPECT_EQ(f.host.busyDepth, 0);
}

TEST(ProjectStore, WithoutATemplateANewProjectUsesTheUsualSettingsAndSaysSo) {
    StoreFixture f;
    f.root.fs().deleteFile(VPath("C:\\prog\\$ini.ini"));
    f.store->NewProject();
    ASSERT_EQ(f.host.errors().size(), 1);
    EXPECT_TRUE(f.host.errors().front().contains("C:\\prog\\$ini.ini"));
    const auto settings = core::SettingsLines::load(f.root.fs(), f.base("$inip.ini"));
    EXPECT_EQ(settings.lines().mid(0, 4), (QStringList{f.msg(91), "640", "480", "1"}));
    EXPECT_EQ(settings.lineCount(), 16);
}

// Save as and reopen -------------------------------------------------------------

TEST(ProjectStore, SaveAsWritesTheFourFilesAndNamesTheProject) {
    SavedProject f;
    EXPECT_EQ(f.state.ProjectFileName, "C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.state.ProjectFolder, "C:\\shows");
    EXPECT_EQ(f.state.PresentationBase, "C:\\shows\\demo");
    EXPECT_EQ(f.host.caption, "Orvalis  C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.state.Modified, 0);
    QStringList names;
    for (const auto& [name, bytes] : f.projectFiles()) names << name;
    EXPECT_EQ(names, (QStringList{".keep", "demo.OVJ", "demo.OVP", "demo.PMG", "demo.ini"}));
    EXPECT_EQ(f.root.readFile("c/shows/demo.OVJ"), f.root.readFile("c/prog/base/PAGES.TAE"));
    EXPECT_EQ(f.root.readFile("c/shows/demo.PMG"), f.root.readFile("c/prog/base/MOTS.PMG"));
    // Line 0 holds the new pack path, in the work folder too.
    EXPECT_EQ(core::SettingsLines::load(f.root.fs(), VPath("C:\\shows\\demo.ini")).line(0),
              "C:\\shows\\demo.OVP");
    EXPECT_EQ(f.state.ProjectSettings.line(0), "C:\\shows\\demo.OVP");
    EXPECT_EQ(recent(f.state.GeneralSettings).front(), "C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.state.GeneralSettings.line(11), "C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.root.fs().readTextLines(VPath("C:\\prog\\orvalis.ini")).value(11),
              "C:\\shows\\demo.OVJ");
    // The page that was current stays current.
    EXPECT_EQ(f.state.CurrentPage, 2);
    EXPECT_EQ(f.page->cell(1, 50), "Zone 1");
}

TEST(ProjectStore, SaveAndReopenIsByteExact) {
    SavedProject f;
    const auto work = f.filesOf("prog/base");
    const auto saved = f.projectFiles();

    f.store->OpenProject("C:\\shows\\demo.OVJ");
    ASSERT_TRUE(f.host.errors().isEmpty()) << f.host.errors().join('\n').toStdString();
    const auto reopened = f.filesOf("prog/base");
    for (const char* name : {"1.Jou", "2.Jou", "PAGES.TAE", "MOTS.PMG"}) {
        ASSERT_TRUE(reopened.count(name)) << name;
        EXPECT_EQ(reopened.at(name), work.at(name)) << name;
    }
    // Each element file is a copy of its journal.
    EXPECT_EQ(reopened.at("1.ACT"), reopened.at("1.Jou"));
    EXPECT_EQ(f.state.CurrentPage, 1);
    EXPECT_EQ(f.page->cell(2, 30), "Bonjour,\"le monde\"");
    EXPECT_EQ(f.state.ProjectSettings.line(0), "C:\\shows\\demo.ovp");

    // Saving again without a change writes the same bytes.
    f.state.CurrentPage = 1;
    ASSERT_TRUE(f.store->SaveProject());
    EXPECT_EQ(f.projectFiles(), saved);
}

TEST(ProjectStore, SaveAndReopenCompactsTheElementFiles) {
    SavedProject f;
    // A cleared cell leaves a free record in the element file until the
    // journal is rebuilt.
    f.addElement(element(4, 3, "\\img\\b.jpg"));
    TElementRecord freed = element(7, 7, "");
    f.state.ActFile.append(freed);
    ASSERT_EQ(f.root.readFile("c/prog/base/2.ACT").size(), 4 * 952);
    ASSERT_TRUE(f.store->SaveProject());
    f.store->OpenProject("C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.root.readFile("c/prog/base/2.ACT").size(), 3 * 952);
    EXPECT_EQ(f.root.readFile("c/prog/base/2.ACT"), f.root.readFile("c/prog/base/2.Jou"));
}

TEST(ProjectStore, SaveAsAnotherExtensionKeepsItAndDropsFourCharacters) {
    SavedProject f;
    ASSERT_TRUE(f.store->SaveProjectAs("C:\\shows\\show.txt"));
    EXPECT_EQ(f.state.ProjectFileName, "C:\\shows\\show.txt");
    EXPECT_TRUE(f.root.fileExists("c/shows/show.txt"));
    EXPECT_TRUE(f.root.fileExists("c/shows/show.ini"));
    EXPECT_TRUE(f.root.fileExists("c/shows/show.OVP"));
    EXPECT_TRUE(f.root.fileExists("c/shows/show.PMG"));
    // The former project is left as it was.
    EXPECT_TRUE(f.root.fileExists("c/shows/demo.OVJ"));
}

TEST(ProjectStore, SaveAsOntoAnExistingFileAsksAndNoChangesNothing) {
    SavedProject f;
    f.root.writeFile("c/other/x.OVJ", "someone else's");
    f.host.answers = {No};
    EXPECT_FALSE(f.store->SaveProjectAs("C:\\other\\x.OVJ"));
    EXPECT_EQ(f.host.log.filter("ask: ").back(), "ask: " + f.msg(90));
    EXPECT_EQ(f.root.readFile("c/other/x.OVJ"), "someone else's");
    EXPECT_EQ(f.state.ProjectFileName, "C:\\shows\\demo.OVJ");
}

TEST(ProjectStore, SaveAsOverAnotherProjectRemovesItsKeywords) {
    StoreFixture f;
    f.root.writeFile("c/other/x.OVJ", "old");
    f.root.writeFile("c/other/x.PMG", "keywords of the old project");
    f.newProject();
    f.host.answers = {Yes};
    ASSERT_TRUE(f.store->SaveProjectAs("C:\\other\\x.OVJ"));
    EXPECT_FALSE(f.root.fileExists("c/other/x.PMG"));
}

TEST(ProjectStore, SaveAsOnACdromDriveIsRefused) {
    SavedProject f;
    const auto before = f.state.ProjectFileName;
    EXPECT_FALSE(f.store->SaveProjectAs("D:\\show.OVJ"));
    EXPECT_EQ(f.host.messages().back(), "message: " + f.msg(448));
    EXPECT_EQ(f.state.ProjectFileName, before);
    EXPECT_FALSE(f.root.fileExists("drive-d/show.OVJ"));
}

TEST(ProjectStore, SavingWithAnEmptyPageTableTellsBothMessages) {
    StoreFixture f;
    f.root.writeFile("c/shows/.keep", "");
    f.store->NewProject();  // no page made
    f.state.Modified = 1;
    ASSERT_TRUE(f.store->SaveProjectAs("C:\\shows\\empty"));
    EXPECT_EQ(f.host.messages(), (QStringList{"message: " + f.msg(9), "message: " + f.msg(17)}));
    EXPECT_EQ(f.root.readFile("c/shows/empty.OVP"), QByteArray());
    EXPECT_EQ(f.state.CurrentPage, 0);
}

TEST(ProjectStore, SystemCopiesAreToldOnlyWhenNew) {
    SavedProject f;
    auto settings = core::SettingsLines::load(f.root.fs(), f.base("$inip.ini"));
    settings.setLine(13, "oui");
    settings.setLine(14, "08:00");
    settings.save(f.root.fs(), f.base("$inip.ini"));
    ASSERT_TRUE(f.store->SaveProjectAs("C:\\shows\\kiosk"));
    f.host.answers = {Yes};
    ASSERT_TRUE(f.store->SaveProjectAs("C:\\shows\\kiosk"));
    EXPECT_EQ(f.host.messages(), (QStringList{"message: " + f.msg(466), "message: " + f.msg(468)}));
    EXPECT_TRUE(f.copies.startupValues.contains("kiosk"));
}

TEST(ProjectStore, NoSystemCopiesAreClaimedWhileNoneCanBeMade) {
    SavedProject f;
    NoSystemCopies none;
    ProjectStore store(f.state, f.root.fs(), *f.page, f.host, none);
    auto settings = core::SettingsLines::load(f.root.fs(), f.base("$inip.ini"));
    settings.setLine(13, "oui");
    settings.save(f.root.fs(), f.base("$inip.ini"));
    ASSERT_TRUE(store.SaveProjectAs("C:\\shows\\saver"));
    EXPECT_TRUE(f.host.messages().isEmpty());
}

TEST(ProjectStore, SaveAsMakesTheRealCopiesOrTellsMessage64) {
    SavedProject f;
    const platform::SystemFolder folder(platform::NativePath(f.root.native("c/sys")));
    platform::testing::FakeAutostart autostart;
    SystemFolderCopies copies(f.state, f.root.fs(), &folder, &autostart);
    ProjectStore store(f.state, f.root.fs(), *f.page, f.host, copies);
    auto settings = core::SettingsLines::load(f.root.fs(), f.base("$inip.ini"));
    settings.setLine(13, "oui");
    settings.setLine(14, "08:00");
    settings.save(f.root.fs(), f.base("$inip.ini"));
    // Without our player in the program folder nothing can be copied.
    ASSERT_TRUE(store.SaveProjectAs("C:\\shows\\kiosk"));
    EXPECT_EQ(f.host.messages(), (QStringList{"message: " + f.msg(64)}));
    EXPECT_FALSE(f.root.fileExists("c/sys/kiosk.scr"));

    f.root.writeFile("c/prog/runorva", "#!/bin/sh\n");
    f.host.answers = {Yes};
    ASSERT_TRUE(store.SaveProjectAs("C:\\shows\\kiosk"));
    EXPECT_EQ(f.host.messages().mid(1),
              (QStringList{"message: " + f.msg(466), "message: " + f.msg(468)}));
    EXPECT_TRUE(QFileInfo(f.root.native("c/sys/kiosk.scr")).isExecutable());
    EXPECT_TRUE(QFileInfo(f.root.native("c/sys/kiosk.exe")).isExecutable());
    EXPECT_TRUE(f.root.fileExists("c/sys/kiosk.ini"));
    EXPECT_EQ(autostart.get("kiosk"), folder.path(f.root.fs()).child("kiosk.exe"));
}

// A save that fails ----------------------------------------------------------------

// A disk that fills up part-way through the save, at every point of it: the
// files are written in the order settings, pack, keywords, page table; the
// parameter is a file of that order and how far into it the disk is full.
class FailingSave : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FailingSave, LeavesTheProjectFilesAsTheyWereAndTheWorkModified) {
    SavedProject f;
    const auto before = f.projectFiles();
    f.addElement(element(5, 4, "\\img\\new.jpg"));
    const auto work = f.filesOf("prog/base");
    const qint64 sizes[] = {before.at("demo.ini").size(), before.at("demo.OVP").size() + 960,
                            before.at("demo.PMG").size(), before.at("demo.OVJ").size()};
    const auto [file, offset] = GetParam();
    qint64 budget = offset;
    for (int i = 0; i < file; ++i) budget += sizes[i];
    ASSERT_LT(offset, sizes[file]);
    f.root.fs().failWritesAfter(budget);
    EXPECT_FALSE(f.store->SaveProject());
    f.root.fs().failWritesAfter(std::nullopt);

    EXPECT_EQ(f.projectFiles(), before) << "budget " << budget;
    EXPECT_EQ(f.state.Modified, 1);
    ASSERT_EQ(f.host.errors().size(), 1);
    EXPECT_TRUE(f.host.errors().front().contains("No space left on device"));
    // The work is still there, and the page still open.
    EXPECT_EQ(f.filesOf("prog/base").at("2.Jou"), work.at("2.Jou"));
    EXPECT_EQ(f.page->cell(4, 5), "new.jpg");
    EXPECT_TRUE(f.state.PagesFile.isOpen());

    // Once there is room again, the save goes through.
    EXPECT_TRUE(f.store->SaveProject());
    EXPECT_EQ(f.state.Modified, 0);
    EXPECT_NE(f.projectFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Budgets, FailingSave,
                         ::testing::Values(std::pair{0, 0}, std::pair{0, 10}, std::pair{1, 0},
                                           std::pair{1, 960 * 3 + 7}, std::pair{2, 100},
                                           std::pair{3, 0}, std::pair{3, 623}));

// A rename that fails at any step of putting the new files in place: the
// files already replaced are put back, so the project on disk is the old
// one, whole, with no staged or set-aside file left beside it. With hard
// links the old files are kept as second links; without (a FAT stick) they
// are renamed aside, which adds a rename per file. The keywords of the old
// save are obsolete in the new one, so their setting aside is a step too.
class FailingRename : public ::testing::TestWithParam<bool> {};

TEST_P(FailingRename, LeavesTheProjectFilesAsTheyWereAtEveryStep) {
    const bool hardLinks = GetParam();
    int failures = 0;
    for (int number = 1;; ++number) {
        SavedProject f;
        f.root.fs().useHardLinks(hardLinks);
        f.root.fs().deleteFile(f.base("MOTS.PMG"));
        const auto before = f.projectFiles();
        ASSERT_TRUE(before.count("demo.PMG"));
        f.addElement(element(5, 4, "\\img\\new.jpg"));
        f.root.fs().failRename(number);
        const bool saved = f.store->SaveProject();
        f.root.fs().failRename(std::nullopt);
        if (saved) {
            EXPECT_FALSE(f.projectFiles().count("demo.PMG"));
            EXPECT_NE(f.projectFiles(), before);
            break;
        }
        ++failures;
        EXPECT_EQ(f.projectFiles(), before) << "rename " << number;
        EXPECT_EQ(f.state.Modified, 1);
        ASSERT_EQ(f.host.errors().size(), 1) << "rename " << number;
        EXPECT_TRUE(f.host.errors().front().contains("Cannot rename")) << f.host.errors().front().toStdString();
        // Once the disk behaves, the same work saves.
        EXPECT_TRUE(f.store->SaveProject());
        EXPECT_NE(f.projectFiles(), before);
        ASSERT_LT(number, 20) << "the save never got through";
    }
    // ini, pack and page table replaced, the keywords set aside; and without
    // links each old file renamed aside first.
    EXPECT_EQ(failures, hardLinks ? 4 : 7);
}

INSTANTIATE_TEST_SUITE_P(Links, FailingRename, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "hard_links" : "renamed_aside"; });

TEST(ProjectStore, AFailedSaveAsKeepsTheOldNameAndTheTarget) {
    SavedProject f;
    f.root.writeFile("c/elsewhere/new.OVJ", "old bytes");
    f.host.answers = {Yes};
    f.root.fs().failWritesAfter(1000);
    EXPECT_FALSE(f.store->SaveProjectAs("C:\\elsewhere\\new.OVJ"));
    f.root.fs().failWritesAfter(std::nullopt);
    EXPECT_EQ(f.state.ProjectFileName, "C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.host.caption, "Orvalis  C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.filesOf("elsewhere"), (std::map<QString, QByteArray>{{"new.OVJ", "old bytes"}}));
    EXPECT_EQ(recent(f.state.GeneralSettings).front(), "C:\\shows\\demo.OVJ");
}

TEST(ProjectStore, ASaveIsRefusedWhenTheSizeIsNotANumber) {
    SavedProject f;
    const auto before = f.projectFiles();
    auto settings = core::SettingsLines::load(f.root.fs(), f.base("$inip.ini"));
    settings.setLine(1, "wide");
    settings.save(f.root.fs(), f.base("$inip.ini"));
    f.state.Modified = 1;
    EXPECT_FALSE(f.store->SaveProject());
    EXPECT_EQ(f.projectFiles(), before);
    ASSERT_EQ(f.host.errors().size(), 1);
    EXPECT_TRUE(f.host.errors().front().contains("wide"));
}

// Opening ----------------------------------------------------------------------

TEST(ProjectStore, OpeningTheFirstRecentProjectKeepsTheListAndSetsLine11) {
    SavedProject f;
    f.state.GeneralSettings = withRecent({"C:\\shows\\demo.OVJ", "C:\\b.OVJ"});
    f.store->OpenProject("C:\\shows\\demo.OVJ");
    EXPECT_EQ(recent(f.state.GeneralSettings),
              (QStringList{"C:\\shows\\demo.OVJ", "C:\\b.OVJ", "$", "$", "$"}));
    EXPECT_EQ(f.state.GeneralSettings.line(11), "C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.root.fs().currentFolder().text(), "C:\\shows");
}

TEST(ProjectStore, AMissingPackOpensThePagesWithoutElements) {
    SavedProject f;
    f.root.fs().deleteFile(VPath("C:\\shows\\demo.OVP"));
    f.store->OpenProject("C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.host.messages().mid(f.host.messages().size() - 2),
              (QStringList{"message: C:\\shows\\demo.OVP " + f.msg(3), "message: " + f.msg(16)}));
    EXPECT_EQ(f.state.ProjectFileName, "C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.state.CurrentPage, 1);
    EXPECT_TRUE(f.page->GridIsEmpty());
    EXPECT_TRUE(f.host.errors().isEmpty());
}

struct BrokenProject {
    const char* name;
    std::function<void(platform::testing::TempRoot&)> damage;
    const char* told;  // a part of the error text
    const char* file = "C:\\shows\\demo.OVJ";  // the file opened
};

// A page table of these pages after record 0.
QByteArray pageTable(const std::vector<core::TPageRecord>& pages) {
    return core::encodeRecordFile(pages);
}

// The demo project's page table replaced by these bytes.
std::function<void(platform::testing::TempRoot&)> pageTableBytes(const QByteArray& bytes) {
    return [bytes](platform::testing::TempRoot& root) {
        root.writeFile("c/shows/demo.OVJ", bytes);
    };
}

// Bytes of no meaning, the same in every run.
QByteArray randomBytes(int size) {
    std::mt19937 random(20240611);
    QByteArray bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

class OpenFailure : public ::testing::TestWithParam<BrokenProject> {};

TEST_P(OpenFailure, LeavesACleanUntitledProjectAndSaysWhy) {
    SavedProject f;
    f.state.GeneralSettings = withRecent({"C:\\shows\\demo.OVJ"});
    f.newProject();  // the project open before
    GetParam().damage(f.root);
    f.host.log.clear();
    f.store->OpenProject(GetParam().file);

    ASSERT_EQ(f.host.errors().size(), 1);
    EXPECT_TRUE(f.host.errors().front().contains(GetParam().file));
    EXPECT_TRUE(f.host.errors().front().contains(GetParam().told)) << f.host.errors().front().toStdString();
    EXPECT_TRUE(f.state.isUntitled());
    EXPECT_EQ(f.host.caption, "Orvalis  " + f.msg(91));
    EXPECT_EQ(f.state.PresentationBase, "C:\\prog\\base");
    EXPECT_EQ(f.state.CurrentPage, 0);
    EXPECT_EQ(f.state.Modified, 0);
    EXPECT_TRUE(f.page->GridIsEmpty());
    EXPECT_TRUE(f.page->pageComboItems().isEmpty());
    const auto work = f.filesOf("prog/base");
    QStringList names;
    for (const auto& [name, bytes] : work) names << name;
    EXPECT_EQ(names, (QStringList{"$inip.ini", "PAGES.TAE"}));
    EXPECT_EQ(work.at("PAGES.TAE"), QByteArray());
    EXPECT_EQ(f.state.PagesFile.size(), 0);
    EXPECT_EQ(recent(f.state.GeneralSettings).front(), "C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.host.busyDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenFailure,
    ::testing::Values(
        BrokenProject{"missing_settings",
                      [](auto& root) { root.fs().deleteFile(VPath("C:\\shows\\demo.ini")); },
                      "demo.ini"},
        BrokenProject{"width_not_a_number",
                      [](auto& root) {
                          root.writeFile("c/shows/demo.ini", "C:\\shows\\demo.OVP\r\n64O\r\n480\r\n1\r\n");
                      },
                      "64O"},
        BrokenProject{"partial_pack_record",
                      [](auto& root) {
                          QByteArray pack = root.readFile("c/shows/demo.OVP");
                          root.writeFile("c/shows/demo.OVP", pack + QByteArray(17, 'x'));
                      },
                      "demo.OVP"},
        BrokenProject{"missing_project_file",
                      [](auto& root) { root.fs().deleteFile(VPath("C:\\shows\\demo.OVJ")); },
                      "does not exist"},
        // Damaged page tables: before anything is copied or unpacked.
        BrokenProject{"empty_page_table", pageTableBytes({}), "is damaged: it is empty"},
        BrokenProject{"page_table_of_100_bytes", pageTableBytes(QByteArray(100, '\0')),
                      "its size, 100 bytes, is not a whole number of 208-byte page records"},
        BrokenProject{"page_table_of_300_bytes", pageTableBytes(QByteArray(300, '\0')),
                      "300 bytes"},
        BrokenProject{"three_records_and_a_byte",
                      pageTableBytes(pageTable({{1, "One"}, {2, "Two"}}) + QByteArray(1, 'x')),
                      "625 bytes"},
        BrokenProject{"a_page_table_opened_as_TAE",
                      [](auto& root) { root.writeFile("c/shows/demo.TAE", QByteArray(100, 'x')); },
                      "100 bytes", "C:\\shows\\demo.TAE"},
        BrokenProject{"page_number_zero", pageTableBytes(pageTable({{1, "One"}, {0, "Zero"}})),
                      "page record 2 holds the page number 0"},
        BrokenProject{"negative_page_number",
                      pageTableBytes(pageTable({{-5, "Minus five"}, {2, "Two"}})),
                      "page record 1 holds the page number -5"},
        BrokenProject{"one_page_number_twice",
                      pageTableBytes(pageTable({{1, "One"}, {2, "Two"}, {1, "One again"}})),
                      "page records 1 and 3 both hold page 1"},
        BrokenProject{"random_bytes", pageTableBytes(randomBytes(208 * 6)),
                      "page record 1 holds the page number -"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SoundPageTable {
    const char* name;
    std::vector<core::TPageRecord> pages;
    QStringList listed;
};

class SoundPageTableOpen : public ::testing::TestWithParam<SoundPageTable> {};

TEST_P(SoundPageTableOpen, OpensWithItsLivePages) {
    SavedProject f;
    f.root.writeFile("c/shows/demo.OVJ", pageTable(GetParam().pages));
    f.store->OpenProject("C:\\shows\\demo.OVJ");
    EXPECT_TRUE(f.host.errors().isEmpty()) << f.host.errors().join('\n').toStdString();
    EXPECT_EQ(f.state.ProjectFileName, "C:\\shows\\demo.OVJ");
    EXPECT_EQ(f.page->pageComboItems(), GetParam().listed);
    EXPECT_EQ(f.root.readFile("c/prog/base/PAGES.TAE"), pageTable(GetParam().pages));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPageTableOpen,
    ::testing::Values(
        // Record 0 alone: a project without pages.
        SoundPageTable{"no_page", {}, {}},
        SoundPageTable{"two_pages_out_of_order",
                       {{7, "Seven"}, {2, "Two"}},
                       {"7  Seven", "2  Two"}},
        // Deleted pages keep whatever number they had.
        SoundPageTable{"deleted_pages_are_not_looked_at",
                       {{0, " "}, {1, "One"}, {1, " "}, {-3, " "}},
                       {"1  One"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectStore, AProjectSavedWithoutPagesOpensAgain) {
    StoreFixture f;
    f.root.writeFile("c/shows/.keep", "");
    f.store->NewProject();  // no page made: the work page table is empty
    ASSERT_TRUE(f.store->SaveProjectAs("C:\\shows\\empty"));
    EXPECT_EQ(f.root.readFile("c/shows/empty.OVJ"), QByteArray(208, '\0'));
    f.host.log.clear();
    f.store->OpenProject("C:\\shows\\empty.OVJ");
    EXPECT_TRUE(f.host.errors().isEmpty()) << f.host.errors().join('\n').toStdString();
    EXPECT_EQ(f.state.ProjectFileName, "C:\\shows\\empty.OVJ");
    EXPECT_TRUE(f.page->pageComboItems().isEmpty());
}

// The save prompt before a recent project ---------------------------------------

TEST(ProjectStore, ThePromptAsksOnlyWhenModified) {
    SavedProject f;
    f.host.log.clear();
    EXPECT_TRUE(f.store->ConfirmSaveBeforeOpen());
    EXPECT_TRUE(f.host.log.isEmpty());
    f.state.Modified = 1;
    f.host.answers = {Cancel, No};
    EXPECT_FALSE(f.store->ConfirmSaveBeforeOpen());
    EXPECT_TRUE(f.store->ConfirmSaveBeforeOpen());
    EXPECT_EQ(f.state.Modified, 1);
    EXPECT_TRUE(f.host.failures.isEmpty());
}

TEST(ProjectStore, ThePromptSavesANamedProjectAndStopsWhenTheSaveFails) {
    SavedProject f;
    f.addElement(element(6, 6, "\\x.jpg"));
    f.host.answers = {Yes, Yes};
    f.root.fs().failWritesAfter(0);
    EXPECT_FALSE(f.store->ConfirmSaveBeforeOpen());
    f.root.fs().failWritesAfter(std::nullopt);
    EXPECT_EQ(f.state.Modified, 1);
    EXPECT_TRUE(f.store->ConfirmSaveBeforeOpen());
    EXPECT_EQ(f.state.Modified, 0);
}

struct PromptCase {
    const char* name;
    std::vector<std::optional<VPath>> dialogs;
    bool goesOn;
    bool saved;
    int workFolderMessages;
};

class UntitledPrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(UntitledPrompt, FollowsTheSaveDialog) {
    const auto& c = GetParam();
    StoreFixture f;
    f.root.writeFile("c/shows/.keep", "");
    f.newProject();
    f.host.answers = {Yes};
    f.host.saveAnswers.assign(c.dialogs.begin(), c.dialogs.end());
    EXPECT_EQ(f.store->ConfirmSaveBeforeOpen(), c.goesOn);
    EXPECT_EQ(f.root.fileExists("c/shows/s.OVJ"), c.saved);
    EXPECT_EQ(f.host.messages().filter(f.msg(464)).size(), c.workFolderMessages);
    EXPECT_EQ(f.store->DeferredRecentFlag(), c.saved);
    EXPECT_TRUE(f.host.failures.isEmpty()) << f.host.failures.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UntitledPrompt,
    ::testing::Values(
        PromptCase{"refused_opens_without_saving", {std::nullopt}, true, false, 0},
        PromptCase{"saved", {VPath("C:\\shows\\s")}, true, true, 0},
        PromptCase{"work_folder_then_saved",
                   {VPath("C:\\PROG\\BASE\\s.OVJ"), VPath("C:\\shows\\s")}, true, true, 1},
        PromptCase{"work_folder_then_refused", {VPath("C:\\prog\\base\\s.OVJ"), std::nullopt}, true, false, 1},
        PromptCase{"work_folder_twice",
                   {VPath("C:\\prog\\base\\s.OVJ"), VPath("c:\\prog\\Base\\t.OVJ")}, false, false, 2},
        PromptCase{"a_cdrom_save_stops_the_open", {VPath("D:\\s.OVJ")}, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectStore, ASaveAsInThePromptWaitsForTheRecentUpdate) {
    StoreFixture f;
    f.root.writeFile("c/shows/.keep", "");
    f.state.GeneralSettings = withRecent({"C:\\a.OVJ", "C:\\b.OVJ"});
    f.newProject();
    f.host.answers = {Yes};
    f.host.saveAnswers = {VPath("C:\\shows\\s")};
    ASSERT_TRUE(f.store->ConfirmSaveBeforeOpen());
    EXPECT_EQ(f.store->DeferredRecentPath(), "C:\\shows\\s.OVJ");
    EXPECT_EQ(recent(f.state.GeneralSettings), (QStringList{"C:\\a.OVJ", "C:\\b.OVJ", "$", "$", "$"}));
    EXPECT_EQ(f.state.GeneralSettings.line(11), "C:\\shows\\s.OVJ");
    f.store->UpdateRecentAfterPrompt(true);
    EXPECT_EQ(recent(f.state.GeneralSettings),
              (QStringList{"C:\\shows\\s.OVJ", "C:\\a.OVJ", "C:\\b.OVJ", "$", "$"}));
    EXPECT_FALSE(f.store->DeferredRecentFlag());
    // Once done, it does nothing more.
    f.store->AddRecentProject("C:\\a.OVJ");
    f.store->UpdateRecentAfterPrompt(true);
    EXPECT_EQ(f.state.GeneralSettings.line(6), "C:\\a.OVJ");
    EXPECT_EQ(f.state.GeneralSettings.line(11), "C:\\a.OVJ");
}

// At start-up the work folder has no project settings; pages can be made
// before any New Project.
TEST(ProjectStore, PagesMadeBeforeAnyNewProjectSaveWithTheTemplateSettings) {
    StoreFixture f;
    f.root.writeFile("c/shows/.keep", "");
    f.addPage(1, "First", {element(30, 1, "Text")});
    ASSERT_FALSE(f.root.fileExists("c/prog/base/$inip.ini"));
    ASSERT_TRUE(f.store->SaveProjectAs("C:\\shows\\early"));
    EXPECT_TRUE(f.host.errors().isEmpty());
    const auto settings = core::SettingsLines::load(f.root.fs(), VPath("C:\\shows\\early.ini"));
    EXPECT_EQ(settings.lines().mid(0, 4), (QStringList{"C:\\shows\\early.OVP", "640", "480", "1"}));
    // The template is only read.
    EXPECT_EQ(core::SettingsLines::load(f.root.fs(), VPath("C:\\prog\\$ini.ini")).line(1), "123");
}
