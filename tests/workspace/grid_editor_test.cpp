// The grid editing commands over the page model and the work folder files.
#include "workspace/grid_editor.h"
#include "page_fixture.h"

#include <gtest/gtest.h>

using namespace workspace;
using namespace workspace::testing;
using core::TElementRecord;
using platform::VPath;

// Readable failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}
QT_END_NAMESPACE

namespace {

// Message n reads "#n", so a test sees which messages were shown; the texts
// that the page routines compare with keep their fixture values.
core::LangTable numberedLang() {
    QStringList lines = fixtureLang().lines();
    while (lines.size() <= 470) {
        lines << QString::number(lines.size()) + u',';
    }
    for (int n = 0; n < lines.size(); ++n) {
        if (core::messageOfLine(lines[n]).isEmpty()) {
            lines[n] = QStringLiteral("%1,#%1").arg(n);
        }
    }
    for (int n : {2, 3}) {
        lines[n] = QStringLiteral("%1,#%1").arg(n);
    }
    return core::LangTable(lines);
}

core::TPageRecord pageRecord(int number, const QString& title) {
    core::TPageRecord p;
    p.PageNumber = number;
    p.Title = title;
    return p;
}

// A project with pages 1 and 2, page 1 open, and the grid commands over it.
struct GridFixture : PageFixture {
    GridEditor editor{*model};
    std::vector<int> progressMaxima;
    int progressSteps = 0;
    std::vector<bool> undoStates;
    std::vector<bool> pasteStates;

    explicit GridFixture(const std::vector<TElementRecord>& page1 = {},
                         const std::vector<TElementRecord>& page2 = {}) {
        state.MemoLang = numberedLang();
        writePages({pageRecord(1, "One"), pageRecord(2, "Two")});
        writeAct(1, page1);
        writeAct(2, page2);
        QObject::connect(&editor, &GridEditor::progressStarted,
                         [this](int max) { progressMaxima.push_back(max); });
        QObject::connect(&editor, &GridEditor::progressAdvanced, [this](int) { ++progressSteps; });
        QObject::connect(model.get(), &PageModel::undoEnabledChanged,
                         [this](bool on) { undoStates.push_back(on); });
        QObject::connect(&editor, &GridEditor::pasteEnabledChanged,
                         [this](bool on) { pasteStates.push_back(on); });
        openPage(1);
        undoStates.clear();
    }

    // The texts of a block of cells, column by column.
    QStringList texts(const QRect& range) const {
        QStringList out;
        for (int c = range.left(); c <= range.right(); ++c) {
            for (int r = range.top(); r <= range.bottom(); ++r) {
                out << model->cell(c, r);
            }
        }
        return out;
    }
    // The live records of a page's element file, by cell.
    std::map<std::pair<int, int>, TElementRecord> cells(int page) {
        std::map<std::pair<int, int>, TElementRecord> out;
        for (auto& r : readFile(QString::number(page) + ".ACT")) {
            if (!r.isFree())
                out.emplace(std::make_pair(r.Column, r.Kind), r);
        }
        return out;
    }
    QStringList journalNames(int page) {
        QStringList out;
        for (const auto& r : readFile(QString::number(page) + ".Jou"))
            out << r.FileName;
        return out;
    }
};

}  // namespace

TEST(GridEditor, SelectCommandsChooseAllTheRowOrTheColumn) {
    EXPECT_EQ(GridEditor::SelectionFor("Toutselec1", 4, 7), CellRange(1, 1, 20, 61));
    EXPECT_EQ(GridEditor::SelectionFor("SelecC", 4, 7), CellRange(4, 1, 4, 61));
    EXPECT_EQ(GridEditor::SelectionFor("SelecL", 4, 7), CellRange(1, 7, 20, 7));
}

TEST(GridEditor, ClearVariants) {
    struct Case {
        const char* variant;
        QRect cleared;
    };
    const QRect selection = CellRange(3, 5, 4, 6);
    for (const Case& c :
         {Case{"Supprimer1", CellRange(3, 5, 4, 6)}, Case{"SupprLig", CellRange(1, 5, 20, 5)},
          Case{"SupprCol", CellRange(3, 1, 3, 61)}, Case{"InsCol", CellRange(3, 1, 19, 61)},
          Case{"SupprCol2", CellRange(3, 1, 20, 61)}}) {
        SCOPED_TRACE(c.variant);
        EXPECT_EQ(GridEditor::ClearRangeFor(c.variant, selection), c.cleared);
    }

    // On a page: exactly the range goes, the rest stays.
    GridFixture f({element(5, 3, "\\a.jpg"), element(6, 4, "\\b.jpg"), element(5, 1, "\\c.jpg"),
                   element(30, 3, "text")});
    ASSERT_TRUE(f.editor.ClearCells("SupprLig", selection));
    EXPECT_EQ(f.texts(CellRange(1, 5, 3, 5)), (QStringList{"", "", ""}));
    EXPECT_EQ(f.model->cell(4, 6), "b.jpg");
    EXPECT_EQ(f.model->cell(3, 30), "text");
    EXPECT_EQ(f.cells(1).size(), 2u);
    EXPECT_EQ(f.journalNames(1), (QStringList{"text", "\\b.jpg"}));
    EXPECT_EQ(f.progressMaxima, std::vector<int>{20});
    EXPECT_EQ(f.progressSteps, 20);
    EXPECT_EQ(f.state.Modified, 1);
    EXPECT_EQ(f.undoStates, std::vector<bool>{true});
}

TEST(GridEditor, ClearingOnlyEmptyCellsLeavesTheProjectUnmodified) {
    GridFixture f({element(5, 3, "\\a.jpg")});
    ASSERT_TRUE(f.editor.ClearCells("Supprimer1", CellRange(1, 1, 2, 2)));
    EXPECT_EQ(f.state.Modified, 0);
    EXPECT_EQ(f.model->cell(3, 5), "a.jpg");
}

TEST(GridEditor, PasteLaysTheClipboardOverTheSelectionAndStartsItAgain) {
    struct Case {
        const char* name;
        QRect copied;
        QRect target;
        QStringList expected;  // target cells, column by column
    };
    // Column 1 holds A, B, C, D in rows 4-7; column 2 holds E, F in rows 4-5.
    const std::vector<TElementRecord> page = {element(4, 1, "\\A"), element(5, 1, "\\B"),
                                              element(6, 1, "\\C"), element(7, 1, "\\D"),
                                              element(4, 2, "\\E"), element(5, 2, "\\F")};
    for (const Case& c : {
             Case{"two cells into four",
                  CellRange(1, 4, 1, 5),
                  CellRange(5, 4, 5, 7),
                  {"A", "B", "A", "B"}},
             Case{"one cell fills the selection",
                  CellRange(1, 4, 1, 4),
                  CellRange(5, 4, 5, 6),
                  {"A", "A", "A"}},
             Case{"a block into a block of its size",
                  CellRange(1, 4, 2, 5),
                  CellRange(6, 4, 7, 5),
                  {"A", "B", "E", "F"}},
             Case{"a larger clipboard gives its first cells",
                  CellRange(1, 4, 1, 7),
                  CellRange(5, 4, 5, 5),
                  {"A", "B"}},
             Case{"wrapping across columns",
                  CellRange(1, 4, 1, 6),
                  CellRange(5, 4, 6, 5),
                  {"A", "B", "C", "A"}},
             Case{"an empty copied cell pastes nothing",
                  CellRange(2, 5, 2, 6),
                  CellRange(5, 4, 5, 7),
                  {"F", "", "F", ""}},
         }) {
        SCOPED_TRACE(c.name);
        GridFixture f(page);
        f.editor.CopyCells(c.copied, false);
        f.editor.PasteCells(c.target);
        EXPECT_EQ(f.texts(c.target), c.expected);
        EXPECT_TRUE(f.warnings.isEmpty()) << f.warnings.join(" ").toStdString();
        // The file and the journal follow the cells.
        int filled = 0;
        for (const auto& t : c.expected)
            filled += t.isEmpty() ? 0 : 1;
        EXPECT_EQ(f.cells(1).size(), page.size() + filled);
        EXPECT_EQ(f.readFile("1.Jou").size(), page.size() + filled);
        EXPECT_EQ(f.state.Modified, 1);
        EXPECT_EQ(f.pasteStates, std::vector<bool>{true});
    }
}

TEST(GridEditor, ACopyMadeBeforeAnEditOfItsPageStillPastesTheCopiedElements) {
    // The copied cells are records 1 and 2; clearing record 1 compacts the
    // file, so index 1 then holds B and index 2 holds C.
    GridFixture f({element(4, 1, "\\A"), element(5, 1, "\\B"), element(6, 1, "\\C")});
    f.editor.CopyCells(CellRange(1, 4, 1, 5), false);
    ASSERT_TRUE(f.editor.ClearCells("Supprimer1", CellRange(1, 4, 1, 4)));
    ASSERT_EQ(f.readFile("1.ACT").front().FileName, "\\B");
    f.editor.PasteCells(CellRange(3, 4, 3, 5));
    EXPECT_EQ(f.texts(CellRange(3, 4, 3, 5)), (QStringList{"A", "B"}));
    EXPECT_EQ(f.cells(1).at({3, 4}).FileName, "\\A");
    EXPECT_EQ(f.cells(1).at({3, 5}).FileName, "\\B");
}

TEST(GridEditor, APasteOverlappingTheCopiedCellsPastesTheCopyNotItsOwnOutput) {
    GridFixture f({element(4, 1, "\\A"), element(5, 1, "\\B")});
    f.editor.CopyCells(CellRange(1, 4, 1, 5), false);
    f.editor.PasteCells(CellRange(1, 5, 1, 6));
    EXPECT_EQ(f.texts(CellRange(1, 4, 1, 6)), (QStringList{"A", "A", "B"}));
    EXPECT_EQ(f.cells(1).at({1, 6}).FileName, "\\B");
}

TEST(GridEditor, CutCellsPasteOnAnotherPageAfterTheyAreGone) {
    GridFixture f({element(7, 2, "\\cut.jpg", 5, 6, 70, 80)});
    f.editor.CopyCells(CellRange(2, 7, 2, 7), true);
    EXPECT_TRUE(f.model->cellEmpty(2, 7));
    EXPECT_TRUE(f.cells(1).empty());
    f.openPage(2);
    f.editor.PasteCells(CellRange(4, 9, 4, 9));
    const auto pasted = f.cells(2).at({4, 9});
    EXPECT_EQ(pasted.FileName, "\\cut.jpg");
    EXPECT_EQ(pasted.Kind, 9);
    EXPECT_EQ(pasted.Column, 4);
    EXPECT_EQ(pasted.Width, 70);
    EXPECT_EQ(f.state.Rows.RowWidth[9], 70);  // the row takes the pasted place
}

TEST(GridEditor, PasteOnlyBetweenKindsOfOneGroup) {
    struct Case {
        int sourceKind;
        int targetRow;
        bool pasted;
        const char* fileName;  // of the pasted element
    };
    for (const Case& c :
         {Case{5, 7, true, "\\pic"}, Case{5, 3, true, "\\pic"}, Case{5, 30, false, ""},
          Case{1, 2, false, ""}, Case{2, 1, false, ""}, Case{26, 29, true, "\\pic"},
          Case{24, 25, false, ""}, Case{25, 26, false, ""}, Case{30, 49, true, "\\pic"},
          Case{52, 55, true, "Zone 6"}, Case{50, 59, true, "Zone 10"}, Case{55, 60, false, ""},
          Case{60, 60, true, "\\pic"}, Case{61, 61, true, "\\pic"}, Case{61, 49, false, ""}}) {
        SCOPED_TRACE(QStringLiteral("%1 into %2").arg(c.sourceKind).arg(c.targetRow).toStdString());
        GridFixture f({element(c.sourceKind, 1, "\\pic")});
        f.editor.CopyCells(CellRange(1, c.sourceKind, 1, c.sourceKind), false);
        // Two target cells: a refusal is told once.
        f.editor.PasteCells(CellRange(3, c.targetRow, 4, c.targetRow));
        EXPECT_EQ(f.warnings, c.pasted ? QStringList{} : QStringList{"#79"});
        const auto records = f.cells(1);
        EXPECT_EQ(records.count({3, c.targetRow}) == 1, c.pasted);
        if (c.pasted) {
            EXPECT_EQ(records.at({4, c.targetRow}).FileName, c.fileName);
            EXPECT_EQ(records.at({4, c.targetRow}).Kind, c.targetRow);
        }
    }
}

TEST(GridEditor, AnElementOfNoKnownKindIsToldAndPastedNowhere) {
    GridFixture f({element(4, 1, "\\a.jpg")});
    CellClipboard clip;
    clip.ClipboardSourcePage = 1;
    clip.cells = {element(99, 1, "\\odd"), element(0, 1, "\\free")};
    f.editor.setClipboard(clip);
    // Every group has a row here, the sound row included.
    f.editor.PasteCells(CellRange(2, 1, 2, 61));
    EXPECT_EQ(f.warnings, (QStringList{"#58", "#79"}));
    EXPECT_EQ(f.cells(1).size(), 1u);
}

TEST(GridEditor, AMissingElementFileStopsThePasteWithOneMessage) {
    GridFixture f({element(4, 1, "\\a.jpg")});
    f.editor.CopyCells(CellRange(1, 4, 1, 4), false);
    f.state.ActFile.close();
    ASSERT_TRUE(f.root.fs().deleteFile(f.base("1.ACT")));
    f.editor.PasteCells(CellRange(2, 4, 3, 5));
    EXPECT_EQ(f.warnings, QStringList{"#2 1 #3"});
    EXPECT_FALSE(f.root.fs().exists(f.base("1.ACT")));
    EXPECT_FALSE(f.root.fs().exists(f.base("def.cop")));
    EXPECT_TRUE(f.undoStates.empty());
}

TEST(GridEditor, PasteSpecialCarriesTheChosenGroupsOnly) {
    TElementRecord source = element(5, 1, "\\new.jpg", 1, 2, 3, 4);
    source.Colour1 = 11;
    source.Colour2 = 12;
    source.Text = "gradient";
    source.Extra = "extra";
    source.Extra2 = 13;
    source.Transition = "Wipe up";
    source.Speed = 50;
    source.Pause = 2.5;
    source.Effect = "none";
    source.AutoDisappear = "oui";
    source.ToBackground = "oui";
    source.Action = "Go to page";
    source.ActionParam1 = "3";
    source.ActionParam2 = "4";
    source.OnClick = "oui";
    source.ReverseNext = "oui";
    TElementRecord target = element(6, 2, "\\old.jpg", 10, 20, 30, 40);
    target.Transition = "None";
    target.Speed = 100;
    target.Action = "Nothing";

    auto withName = [&](TElementRecord r) {
        r.FileName = source.FileName;
        r.Colour1 = source.Colour1;
        r.Colour2 = source.Colour2;
        r.Text = source.Text;
        r.Extra = source.Extra;
        r.Extra2 = source.Extra2;
        r.Left = source.Left;
        r.Top = source.Top;
        r.Width = source.Width;
        r.Height = source.Height;
        return r;
    };
    auto withTransition = [&](TElementRecord r) {
        r.Transition = source.Transition;
        r.Speed = source.Speed;
        r.Pause = source.Pause;
        r.Effect = source.Effect;
        r.AutoDisappear = source.AutoDisappear;
        r.ToBackground = source.ToBackground;
        return r;
    };
    auto withAction = [&](TElementRecord r) {
        r.Action = source.Action;
        r.ActionParam1 = source.ActionParam1;
        r.ActionParam2 = source.ActionParam2;
        r.OnClick = source.OnClick;
        r.ReverseNext = source.ReverseNext;
        return r;
    };
    struct Case {
        PasteGroups groups;
        TElementRecord expected;
        const char* cellText;
    };
    for (const Case& c :
         {Case{{true, false, false}, withName(target), "new.jpg"},
          Case{{false, true, false}, withTransition(target), "old.jpg"},
          Case{{false, false, true}, withAction(target), "old.jpg"},
          Case{{true, true, true}, withAction(withTransition(withName(target))), "new.jpg"}}) {
        SCOPED_TRACE(QStringLiteral("%1%2%3")
                         .arg(c.groups.Name)
                         .arg(c.groups.Transition)
                         .arg(c.groups.Action)
                         .toStdString());
        GridFixture f({source, target});
        f.editor.CopyCells(CellRange(1, 5, 1, 5), false);
        // Row 6 column 2 holds the target; row 6 column 3 is empty.
        f.editor.PasteCells(CellRange(2, 6, 3, 6), c.groups);
        const auto records = f.cells(1);
        ASSERT_EQ(records.size(), 2u);  // nothing went into the empty cell
        TElementRecord got = records.at({2, 6});
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(f.model->cell(2, 6), c.cellText);
        EXPECT_TRUE(f.model->cellEmpty(3, 6));
        EXPECT_TRUE(f.warnings.isEmpty());
    }
}

TEST(GridEditor, InsertColumnMovesTheStepsRightAndLeavesTheColumnEmpty) {
    GridFixture f({element(7, 4, "\\c4"), element(7, 5, "\\c5"), element(7, 6, "\\c6"),
                   element(7, 19, "\\c19"), element(7, 20, "\\c20"), element(8, 20, "\\keep"),
                   element(30, 5, "words")});
    f.editor.CopyCells(CellRange(4, 7, 4, 7), false);
    const auto clipboardBefore = f.editor.clipboard().cells;
    f.editor.InsertColumn(CellRange(5, 7, 5, 7));
    EXPECT_EQ(f.texts(CellRange(4, 7, 7, 7)), (QStringList{"c4", "", "c5", "c6"}));
    EXPECT_EQ(f.model->cell(20, 7), "c19");   // column 20 falls off
    EXPECT_EQ(f.model->cell(20, 8), "keep");  // its left neighbour was empty
    EXPECT_EQ(f.model->cell(6, 30), "words");
    EXPECT_TRUE(f.model->cellEmpty(5, 30));
    const auto records = f.cells(1);
    EXPECT_EQ(records.at({6, 7}).FileName, "\\c5");
    EXPECT_EQ(records.at({6, 7}).Column, 6);
    EXPECT_EQ(records.count({5, 7}), 0u);
    EXPECT_EQ(records.size(), 6u);
    EXPECT_TRUE(f.warnings.isEmpty());
    // The author's clipboard is the one copied before.
    EXPECT_EQ(f.editor.clipboard().cells, clipboardBefore);
    // Undo goes back to the page before the insertion.
    f.editor.UndoPage();
    EXPECT_EQ(f.texts(CellRange(4, 7, 6, 7)), (QStringList{"c4", "c5", "c6"}));
    EXPECT_EQ(f.model->cell(20, 7), "c20");
}

TEST(GridEditor, DeleteColumnMovesTheStepsLeftAndEmptiesColumn20) {
    GridFixture f({element(7, 4, "\\c4"), element(7, 5, "\\c5"), element(7, 6, "\\c6"),
                   element(7, 20, "\\c20"), element(9, 5, "\\gone")});
    f.editor.DeleteColumn(CellRange(5, 3, 5, 3));
    EXPECT_EQ(f.texts(CellRange(4, 7, 5, 7)), (QStringList{"c4", "c6"}));
    EXPECT_EQ(f.model->cell(19, 7), "c20");
    EXPECT_TRUE(f.model->cellEmpty(20, 7));
    EXPECT_TRUE(f.model->cellEmpty(5, 9));
    EXPECT_EQ(f.cells(1).size(), 3u);
    EXPECT_TRUE(f.editor.clipboard().isEmpty());
    EXPECT_TRUE(f.pasteStates.empty());  // Paste stays as it was
}

TEST(GridEditor, ColumnCommandsRefuseAtColumn20) {
    GridFixture f({element(7, 20, "\\c20")});
    f.editor.InsertColumn(CellRange(5, 7, 20, 7));
    f.editor.DeleteColumn(CellRange(20, 7, 20, 7));
    EXPECT_EQ(f.warnings, (QStringList{"#78", "#423"}));
    EXPECT_EQ(f.model->cell(20, 7), "c20");
    EXPECT_FALSE(f.root.fs().exists(f.base("def.cop")));
}

TEST(GridEditor, UndoRestoresTheClearedCellsOnce) {
    GridFixture f({element(5, 3, "\\a.jpg"), element(6, 3, "\\b.jpg")});
    ASSERT_TRUE(f.editor.ClearCells("Supprimer1", CellRange(3, 5, 3, 6)));
    EXPECT_TRUE(f.cells(1).empty());
    f.editor.UndoPage();
    EXPECT_EQ(f.texts(CellRange(3, 5, 3, 6)), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(f.cells(1).size(), 2u);
    EXPECT_EQ(f.journalNames(1), (QStringList{"\\a.jpg", "\\b.jpg"}));
    // Enabled by the clear, disabled by the undo (and by the reload).
    ASSERT_FALSE(f.undoStates.empty());
    EXPECT_TRUE(f.undoStates.front());
    EXPECT_FALSE(f.undoStates.back());
}

TEST(GridEditor, UndoAfterAPasteRemovesThePastedCells) {
    GridFixture f({element(5, 3, "\\a.jpg")});
    f.editor.CopyCells(CellRange(3, 5, 3, 5), false);
    f.editor.PasteCells(CellRange(4, 5, 6, 5));
    EXPECT_EQ(f.cells(1).size(), 4u);
    f.editor.UndoPage();
    EXPECT_EQ(f.cells(1).size(), 1u);
    EXPECT_TRUE(f.model->cellEmpty(4, 5));
}

TEST(GridEditor, CopyPageAndPastePageReplaceTheCellsOfAnotherPage) {
    GridFixture f({element(7, 2, "\\p1.jpg", 1, 2, 300, 200), element(1, 1, "\\s.wav")},
                  {element(9, 9, "\\old.jpg")});
    std::vector<bool> pastePage;
    int reloads = 0;
    QObject::connect(&f.editor, &GridEditor::pastePageEnabledChanged,
                     [&](bool on) { pastePage.push_back(on); });
    QObject::connect(&f.editor, &GridEditor::pageReloaded, [&] { ++reloads; });
    f.editor.CopyPage();
    EXPECT_EQ(pastePage, std::vector<bool>{true});
    EXPECT_TRUE(f.root.fileExists("c/prog/page.cop"));
    f.openPage(2);
    f.editor.PastePage();
    EXPECT_EQ(f.model->cell(2, 7), "p1.jpg");
    EXPECT_TRUE(f.model->cellEmpty(9, 9));
    EXPECT_EQ(f.state.Rows.RowWidth[7], 300);
    EXPECT_EQ(f.journalNames(2), (QStringList{"\\s.wav", "\\p1.jpg"}));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(f.state.Modified, 1);
}

TEST(GridEditor, DeletePageBlanksItsRecordAndOpensTheFirstPage) {
    GridFixture f({element(5, 1, "\\one.jpg")}, {element(6, 1, "\\two.jpg")});
    f.openPage(2);
    f.model->WritePageJournal(2);
    f.state.Modified = 0;
    f.editor.DeletePage();
    EXPECT_FALSE(f.root.fs().exists(f.base("2.ACT")));
    EXPECT_FALSE(f.root.fs().exists(f.base("2.Jou")));
    const auto pages = core::readRecordFile<core::TPageRecord>(f.root.fs(), f.base("PAGES.TAE"));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[2].isDeleted());
    EXPECT_EQ(pages[2].PageNumber, 2);
    EXPECT_EQ(f.state.CurrentPage, 1);
    EXPECT_EQ(f.model->cell(1, 5), "one.jpg");
    EXPECT_TRUE(f.model->cellEmpty(1, 6));
    EXPECT_EQ(f.model->pageComboItems(), QStringList{"1  One"});
    EXPECT_EQ(f.state.Modified, 1);
    EXPECT_TRUE(f.warnings.isEmpty());
}

TEST(GridEditor, DeletingThePageOfNoRecordSaysSoAndTheLastPageLeavesNone) {
    GridFixture f;
    f.writePages({pageRecord(1, "One")});
    f.openPage(3);  // a page whose record is gone
    f.editor.DeletePage();
    EXPECT_EQ(f.warnings, QStringList{"#81"});
    EXPECT_EQ(f.state.CurrentPage, 1);
    f.warnings.clear();
    f.editor.DeletePage();
    EXPECT_TRUE(f.warnings.isEmpty());
    EXPECT_EQ(f.state.CurrentPage, 0);
    EXPECT_TRUE(f.model->pageComboItems().isEmpty());
}

TEST(GridEditor, AnUndoCopyKeepsTheElementFileOpenAtItsIndex) {
    GridFixture f({element(5, 1, "\\a.jpg"), element(6, 1, "\\b.jpg")});
    f.state.ActIndex = 2;
    ASSERT_TRUE(BackupPageForUndo(*f.model));
    EXPECT_TRUE(f.state.ActFile.isOpen());
    EXPECT_EQ(f.state.ActIndex, 2);
    EXPECT_EQ(f.state.ActRecord.FileName, "\\b.jpg");
    EXPECT_EQ(f.root.readFile("c/prog/base/def.cop"), f.root.readFile("c/prog/base/1.ACT"));
}
