#include "page_fixture.h"

#include <gtest/gtest.h>

using namespace workspace;
using namespace workspace::testing;
using core::TElementRecord;

namespace {
std::vector<std::pair<int, int>> kindColumn(const std::vector<TElementRecord>& records) {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : records) out.emplace_back(r.Kind, r.Column);
    return out;
}
}  // namespace

TEST(PageModel, JournalIsInPlayOrderStepByStepThenKindByKind) {
    PageFixture f;
    f.writeAct(1, {element(5, 3, "\\a.jpg"), element(2, 3, "\\v.avi"), element(5, 1, "\\b.jpg")});
    f.openPage(1);
    f.model->WritePageJournal(1);
    EXPECT_EQ(kindColumn(f.readFile("1.Jou")),
              (std::vector<std::pair<int, int>>{{5, 1}, {2, 3}, {5, 3}}));
    EXPECT_EQ(f.state.Modified, 1);
}

TEST(PageModel, CompactionDropsFreeRecordsAndGivesPictureRowsTheirRowRectangle) {
    PageFixture f;
    auto freeByKind = element(0, 2, "\\x.jpg");
    auto freeByName = element(7, 4, "");
    f.writeAct(1, {element(7, 1, "\\a.jpg", 1, 2, 3, 4), freeByKind, freeByName,
                   element(7, 5, "\\b.jpg", 9, 9, 9, 9), element(30, 2, "Hello", 5, 6, 7, 8)});
    f.openPage(1);
    f.state.Rows.set(7, 100, 110, 120, 130);  // the row was moved
    f.model->CompactPageFile();
    const auto act = f.readFile("1.ACT");
    ASSERT_EQ(act.size(), 3u);
    EXPECT_EQ(act[0].Left, 100);
    EXPECT_EQ(act[1].Height, 130);
    EXPECT_EQ(act[2].Left, 5);  // texts keep their own rectangle
    EXPECT_EQ(f.state.ActFile.size(), 4);
}

TEST(PageModel, AnElementWhoseCellShowsNoTextIsStillJournaled) {
    PageFixture f;
    f.writeAct(1, {element(4, 2, "\\images\\"), element(4, 1, "\\a.jpg")});
    f.openPage(1);
    EXPECT_TRUE(f.model->cellEmpty(2, 4));
    f.model->WritePageJournal(1);
    EXPECT_EQ(kindColumn(f.readFile("1.Jou")), (std::vector<std::pair<int, int>>{{4, 1}, {4, 2}}));
}

TEST(PageModel, CellTexts) {
    struct Case {
        int kind;
        const char* fileName;
        const char* text;
    };
    for (const Case c : {Case{5, "\\images\\sub\\a.jpg", "a.jpg"}, Case{5, "d:a.jpg", "a.jpg"},
                         Case{5, "[disappear]", "[disappear]"},
                         Case{30, "one\\two", "one\\two"}, Case{52, "Zone 3", "Zone 3"},
                         Case{60, "[keywords]", "[keywords]"}, Case{61, "\\t\\x.rtf", "x.rtf"}}) {
        EXPECT_EQ(PageModel::CellTextOfRecord(element(c.kind, 1, c.fileName)), c.text);
    }
}

TEST(PageModel, LoadPageFillsCellsAndRowPositions) {
    PageFixture f;
    f.writeAct(2, {element(5, 3, "\\i\\a.jpg", 1, 2, 3, 4), element(1, 1, "\\s.wav", 7, 7, 7, 7),
                   element(0, 4, "\\gone.jpg")});
    bool undoDisabled = false;
    QObject::connect(f.model.get(), &PageModel::undoEnabledChanged,
                     [&](bool on) { undoDisabled = !on; });
    f.openPage(2);
    EXPECT_EQ(f.model->cell(3, 5), "a.jpg");
    EXPECT_EQ(f.model->cell(1, 1), "s.wav");
    EXPECT_TRUE(f.model->cellEmpty(4, 0));
    EXPECT_EQ(f.state.Rows.RowWidth[5], 3);
    EXPECT_EQ(f.state.Rows.RowWidth[1], 0);  // sounds have no position
    EXPECT_TRUE(undoDisabled);
}

TEST(PageModel, LoadingAPageWithoutElementFileCreatesIt) {
    PageFixture f;
    f.openPage(3);
    EXPECT_TRUE(f.root.fileExists("c/prog/base/3.ACT"));
    EXPECT_EQ(f.state.ActIndex, 1);
    EXPECT_TRUE(f.model->GridIsEmpty());
}

TEST(PageModel, FindElementBeforeCell) {
    PageFixture f;
    f.writeAct(1, {element(12, 3, "\\a.jpg"), element(10, 4, "\\b.jpg"), element(11, 4, "\\c.jpg"),
                   element(1, 4, "\\s.wav"), element(9, 4, "[disappear]")});
    f.openPage(1);
    f.model->WritePageJournal(1);
    f.model->FindElementBeforeCell(4, 10);
    ASSERT_GT(f.state.PosiRecordIndex, 0);
    f.state.JouFile.open(f.root.fs(), f.base("1.Jou"));
    const auto r = f.state.JouFile.read(f.state.PosiRecordIndex);
    EXPECT_EQ(r.Kind, 10);
    EXPECT_EQ(r.Column, 4);
}

TEST(PageModel, FindElementBeforeCellWithoutJournalShowsMessage19) {
    PageFixture f;
    f.state.CurrentPage = 9;
    f.model->FindElementBeforeCell(4, 10);
    EXPECT_EQ(f.state.PosiRecordIndex, -1);
    EXPECT_EQ(f.warnings, QStringList{"The page journal is missing."});
}

TEST(PageModel, CarryPositionReachesOnlyTheNextElementWhenItIsAMarker) {
    struct Case {
        const char* name;
        std::vector<TElementRecord> act;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"PictureComesFirst",
         {element(7, 5, "\\p.jpg"), element(7, 8, "[disappear]")}, false},
        {"MarkerNext", {element(7, 8, "[disappear]"), element(7, 9, "\\p.jpg")}, true},
        {"SoundOffMarker", {element(7, 4, "[sound off]")}, true},
        {"OtherRowIgnored", {element(8, 4, "[disappear]")}, false},
    };
    for (const auto& c : cases) {
        PageFixture f;
        f.writeAct(1, c.act);
        f.openPage(1);
        f.model->CarryPositionToMarkerAct(7, 3, 11, 12, 13, 14);
        bool found = false;
        for (const auto& r : f.readFile("1.ACT")) {
            if (r.FileName.startsWith(u'[') && r.Left == 11 && r.Height == 14) found = true;
        }
        EXPECT_EQ(found, c.changed) << c.name;
    }
}

TEST(PageModel, ArrivalPointsThatAreNotNumbersReadAsZero) {
    PageFixture f;
    auto anim = element(26, 2, "\\run.bmp", 1, 2, 30, 40);
    anim.Text = "12x";
    anim.Extra = " 34";
    f.writeAct(1, {anim});
    f.openPage(1);
    f.model->RowPositionBeforeColumnFromText(5, 26);
    EXPECT_EQ(f.state.Rows.RowLeft[26], 0);
    EXPECT_EQ(f.state.Rows.RowTop[26], 34);
    EXPECT_EQ(f.state.Rows.RowWidth[26], 30);
    EXPECT_EQ(f.state.Rows.RowWidth[3], 640);
}

TEST(PageModel, RowPositionBeforeColumnTakesTheLatestEarlierStep) {
    PageFixture f;
    f.writeAct(1, {element(6, 2, "\\a.jpg", 2, 2, 2, 2), element(6, 4, "\\b.jpg", 4, 4, 4, 4),
                   element(6, 5, "\\c.jpg", 5, 5, 5, 5), element(7, 1, "\\d.jpg", 7, 7, 7, 7)});
    f.openPage(1);
    f.model->RowPositionBeforeColumn(5, 6);
    EXPECT_EQ(f.state.Rows.RowLeft[6], 4);
    EXPECT_EQ(f.state.Rows.RowLeft[7], 0);  // other rows are reset
}

TEST(PageModel, PageListSelectsThePageOrNone) {
    PageFixture f;
    f.writePages({{1, "One"}, {2, "Two"}, {4, " "}, {5, "Five"}});
    f.model->FillPageCombo(-100);
    EXPECT_EQ(f.model->pageComboItems(), (QStringList{"1  One", "2  Two", "5  Five"}));
    EXPECT_EQ(f.state.CurrentPage, 1);
    EXPECT_EQ(f.model->pageComboIndex(), 0);
    f.model->FillPageCombo(5);
    EXPECT_EQ(f.model->pageComboIndex(), 2);
    EXPECT_EQ(f.model->PageNumberOfItem(2), 5);
    f.model->FillPageCombo(4);  // deleted
    EXPECT_EQ(f.model->pageComboIndex(), -1);
    EXPECT_EQ(f.state.CurrentPage, 0);
}

TEST(PageModel, PrepareJouForPositioningResortsTheJournalAndRestoresTheElementFile) {
    PageFixture f;
    f.writeAct(1, {element(5, 2, "\\a.jpg")});
    f.openPage(1);
    f.model->WritePageJournal(1);
    // An element dialog appends its element, out of order, to the journal.
    f.state.JouFile.open(f.root.fs(), f.base("1.Jou"));
    f.state.JouFile.append(element(4, 1, "\\new.jpg"));
    f.state.JouFile.close();
    f.model->PrepareJouForPositioning();
    EXPECT_EQ(kindColumn(f.readFile("1.Jou")), (std::vector<std::pair<int, int>>{{4, 1}, {5, 2}}));
    EXPECT_EQ(kindColumn(f.readFile("1.ACT")), (std::vector<std::pair<int, int>>{{5, 2}}));
    EXPECT_TRUE(f.root.fileExists("c/prog/base/1.anc"));
    EXPECT_TRUE(f.state.ActFile.isOpen());
}

TEST(PageModel, CellColours) {
    PageFixture f;
    EXPECT_EQ(f.model->cellTextColour("[colour]"), QColor(255, 0, 0));
    EXPECT_EQ(f.model->cellTextColour("[gradient]"), QColor(128, 0, 0));
    EXPECT_EQ(f.model->cellTextColour("[sound off]"), QColor(0, 128, 0));
    EXPECT_EQ(f.model->cellTextColour("[disappear]"), QColor(255, 0, 255));
    EXPECT_EQ(f.model->cellTextColour("[background off]"), QColor(255, 0, 255));
    EXPECT_EQ(f.model->cellTextColour("a.jpg"), QColor(0, 0, 255));
    EXPECT_EQ(PageModel::cellBackground(3), QColor(203, 253, 254));
    EXPECT_EQ(PageModel::cellBackground(4), QColor(255, 255, 255));
}
