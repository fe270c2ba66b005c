#include "core/element_pack.h"
#include "page_fixture.h"
#include "workspace/page_table.h"

#include <gtest/gtest.h>

using namespace workspace;
using namespace workspace::testing;
using core::TPageRecord;

namespace {
std::vector<int> numbers(PageFixture& f) {
    std::vector<int> out;
    for (const auto& p : f.state.PagesFile.readAll()) out.push_back(p.PageNumber);
    return out;
}
}  // namespace

TEST(PageTable, FirstFreeNumberAfterCompaction) {
    PageFixture f;
    f.writePages({{1, "a"}, {2, "b"}, {3, " "}, {4, "d"}});
    PageTable t(f.state, f.root.fs());
    t.CompactPageTable();
    EXPECT_EQ(numbers(f), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(t.FirstFreePageNumber(), 3);
    EXPECT_EQ(f.root.readFile("c/prog/base/PAGES.TAE").size(), 208 * 4);
}

TEST(PageTable, SortTerminatesAndKeepsEveryRecordWhateverTheNumbers) {
    PageFixture f;
    f.writePages({{5, "e"}, {2, "b1"}, {0, "zero"}, {2, "b2"}, {-3, "neg"}, {9, "i"}, {1, "a"}});
    PageTable t(f.state, f.root.fs());
    t.SortPageTable();
    std::vector<QString> titles;
    for (const auto& p : f.state.PagesFile.readAll()) titles.push_back(p.Title);
    EXPECT_EQ(titles, (std::vector<QString>{"neg", "zero", "a", "b1", "b2", "e", "i"}));
}

TEST(PageTable, RenumberingRenamesBothFilesAndRefusesExistingTargets) {
    PageFixture f;
    f.writePages({{2, "two"}});
    f.writeAct(2, {element(5, 1, "\\a.jpg")});
    f.root.writeFile("c/prog/base/2.Jou", QByteArray(952, '\0'));
    f.state.CurrentPage = 2;
    f.model->LoadPage(2);
    PageTable t(f.state, f.root.fs());

    f.root.writeFile("c/prog/base/7.jou", "stale");
    EXPECT_EQ(t.RenumberPageFiles(2, 7), PageTable::Renumber::TargetExists);
    EXPECT_TRUE(f.root.fileExists("c/prog/base/2.ACT"));
    EXPECT_EQ(f.state.CurrentPage, 2);

    f.root.fs().deleteFile(f.base("7.jou"));
    EXPECT_EQ(t.RenumberPageFiles(2, 7), PageTable::Renumber::Done);
    EXPECT_FALSE(f.root.fs().exists(f.base("2.ACT")));
    EXPECT_FALSE(f.root.fs().exists(f.base("2.JOU")));
    EXPECT_TRUE(f.root.fs().exists(f.base("7.act")));
    EXPECT_TRUE(f.root.fs().exists(f.base("7.jou")));
    EXPECT_EQ(f.state.CurrentPage, 7);
    EXPECT_TRUE(f.state.ActFile.isOpen());
    EXPECT_EQ(f.state.ActFile.read(1).FileName, "\\a.jpg");
}

TEST(PageTable, AfterASortThePackFollowsTheSortedOrder) {
    PageFixture p;
    p.writePages({{3, "c"}, {1, "a"}, {2, "b"}});
    for (int n : {1, 2, 3}) {
        core::writeRecordFile(p.root.fs(), p.base(QString::number(n) + ".Jou"),
                              std::vector<core::TElementRecord>{element(3, 1, QString::number(n))});
    }
    core::LangTable lang = fixtureLang();
    const core::PackEnvironment env{p.root.fs(), lang, {}};
    const platform::VPath pack("C:\\prog\\x.OVP");
    ASSERT_TRUE(core::PackPresentation(env, p.base("PAGES.TAE"), pack, platform::VPath("C:\\prog\\base")));
    auto order = [&] {
        std::vector<int> out;
        auto all = core::readRecordFile<core::TPackedElementRecord>(p.root.fs(), pack);
        for (size_t i = 1; i < all.size(); ++i) out.push_back(all[i].PageNumber);
        return out;
    };
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 2}));
    PageTable(p.state, p.root.fs()).SortPageTable();
    p.state.PagesFile.close();
    ASSERT_TRUE(core::PackPresentation(env, p.base("PAGES.TAE"), pack, platform::VPath("C:\\prog\\base")));
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3}));
}

TEST(PageTable, TitleOfNumberTakesTheFirstLivePageAndKeepsThePosition) {
    PageFixture f;
    f.writePages({{3, " "}, {4, "Intro"}, {7, "End"}, {4, "Second four"}});
    f.state.PageIndex = 2;
    PageTable t(f.state, f.root.fs());
    const std::vector<std::pair<int, QString>> cases{
        {4, "Intro"}, {7, "End"}, {3, ""}, {0, ""}, {99, ""}};
    for (const auto& [number, title] : cases) {
        EXPECT_EQ(t.PageTitleOfNumber(number), title) << number;
        EXPECT_EQ(f.state.PageIndex, 2);
    }
}
