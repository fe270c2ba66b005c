#include "elements/position_editor_model.h"

#include "core/typed_file.h"
#include "support/media_samples.h"
#include "support/toolbox_harness.h"
#include "workspace/page_model.h"

#include <QImage>
#include <Qt>
#include <gtest/gtest.h>

using namespace elements;
using core::TElementRecord;

namespace {

// The editor's model over page 1 of a work folder C:\prog\base, with its
// pictures on C:\pics; its boxes are recorded, message 113 answered by ok.
class PositionModel : public ::testing::Test, protected mediatest::ToolboxHarness {
protected:
    void SetUp() override {
        startToolbox();
        drives.MediaDrive = "C:";
        root.writeFile("c/prog/base/PAGES.TAE", QByteArray(208, '\0'));
        state.AppDir = QStringLiteral("C:\\prog");
        state.ProjectWidth = 320;
        state.ProjectHeight = 240;
        state.MemoLang = lang;
        state.CurrentPage = 1;
        page = std::make_unique<workspace::PageModel>(state, root.fs());
        page->AllocRowPositions();
    }
    QString picture(const QString& name, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(0xFF0000FFu);
        root.writeFile(QStringLiteral("c/pics/") + name, mediatest::EncodeWithQt(image, "BMP"));
        return QStringLiteral("\\pics\\") + name;
    }
    static TElementRecord element(int kind, int column, const QString& file, int x, int y, int w,
                                  int h) {
        TElementRecord r;
        r.Kind = kind;
        r.Column = column;
        r.FileName = file;
        r.Left = x;
        r.Top = y;
        r.Width = w;
        r.Height = h;
        r.Speed = 50;
        r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
        return r;
    }
    void page1(const std::vector<TElementRecord>& records) {
        core::writeRecordFile(root.fs(), page->actPath(1), records);
        page->LoadPage(1);
        page->WritePageJournal(1);
    }
    // The model opened on journal index.
    PositionEditorModel& open(int index) {
        PositionEditorHost host;
        host.showMessage = [this](const QString& text) { shown << text; };
        host.askOkCancel = [this](const QString&) { return ok; };
        model = std::make_unique<PositionEditorModel>(state, *page, *toolbox, host);
        state.PosiRecordIndex = index;
        model->open();
        return *model;
    }
    std::vector<TElementRecord> journal() {
        auto all = core::readRecordFile<TElementRecord>(root.fs(), page->jouPath(1));
        all.erase(all.begin());
        return all;
    }

    workspace::WorkspaceState state;
    std::unique_ptr<workspace::PageModel> page;
    std::unique_ptr<PositionEditorModel> model;
    bool ok = true;
};

}  // namespace

TEST_F(PositionModel, EachHandleGivesItsRectangle) {
    struct Case {
        Handle handle;
        int dx, dy;
        QRect result;
    };
    // A 100 x 50 element at (100, 100): 8-pixel handles at offset 4.
    const Case cases[] = {
        {Handle::PGH, 20, 0, {120, 100, 80, 40}},  {Handle::PGB, 20, 0, {120, 100, 80, 40}},
        {Handle::PDH, -20, 10, {100, 110, 80, 40}}, {Handle::PDB, 0, 0, {100, 100, 100, 50}},
        {Handle::PCG, -10, 0, {90, 100, 110, 50}},  {Handle::PCD, 30, 0, {100, 100, 130, 50}},
        {Handle::PCH, 0, -10, {100, 90, 100, 60}},  {Handle::PCB, 0, 25, {100, 100, 100, 75}},
        // Dragged across the opposite edge: never smaller than one pixel.
        {Handle::PCD, -500, 0, {100, 100, 1, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HandleName(c.handle));
        page1({element(5, 1, picture("A.BMP", 100, 50), 100, 100, 100, 50)});
        auto& m = open(1);
        ASSERT_TRUE(m.handlesVisible());
        const QRect h = m.handleRect(c.handle);
        ASSERT_TRUE(m.PGHMouseDown(c.handle));
        m.HandleReleased(c.handle, h.x() + c.dx, h.y() + c.dy);
        const auto r = journal().at(0);
        EXPECT_EQ(QRect(r.Left, r.Top, r.Width, r.Height), c.result);
        EXPECT_FALSE(m.busy());
    }
}

TEST_F(PositionModel, OddRecordsStillGiveHandlesAndEscClosesTheEditor) {
    auto odd = element(70, 1, picture("B.BMP", 40, 40), 0, 0, 40, 40);
    auto pano = element(25, 1, picture("P.BMP", 80, 60), 100, 0, 40, 40);
    pano.Extra = QStringLiteral("abc");
    auto character = element(24, 2, picture("C.BMP", 40, 40), 200, 100, 40, 40);
    character.Colour1 = 0;
    auto huge = element(6, 2, picture("H.BMP", 2, 2), 0, 0, 200000, 200000);
    page1({odd, pano, character, huge});
    const int last = int(journal().size());
    auto& m = open(last);
    EXPECT_TRUE(m.handlesVisible());
    EXPECT_FALSE(m.busy());
    m.FormKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(m.closeRequested());
    EXPECT_TRUE(m.FormClose());
}

TEST_F(PositionModel, AnArrowKeyOnAPictureRowRewritesEveryRecordOfTheRow) {
    const QString file = picture("B.BMP", 40, 40);
    page1({element(5, 2, file, 50, 60, 40, 40), element(5, 5, file, 50, 60, 40, 40)});
    auto& m = open(2);
    m.FormKeyDown(Qt::Key_Down);
    EXPECT_EQ(m.PosiRewrittenCount, 2);
    const auto records = journal();
    EXPECT_EQ(records.at(0).Top, 61);
    EXPECT_EQ(records.at(1).Top, 61);
    EXPECT_TRUE(state.PosiChanged);
    ok = false;
    EXPECT_TRUE(m.FormClose());
    EXPECT_FALSE(state.PosiChanged);
    EXPECT_EQ(journal().at(0).Top, 60);
}

TEST_F(PositionModel, TheHighestRowWinsTheClickEdgesIncluded) {
    page1({element(5, 1, picture("A.BMP", 100, 50), 0, 0, 100, 50),
           element(8, 1, picture("B.BMP", 40, 20), 60, 30, 40, 20),
           element(9, 2, picture("C.BMP", 10, 10), 300, 200, 10, 10)});
    auto& m = open(3);
    EXPECT_EQ(m.HitTest(100, 50), 8);
    EXPECT_EQ(m.HitTest(0, 0), 5);
    EXPECT_EQ(m.HitTest(101, 0), 0);
    m.Image2MouseDown(100, 50);
    EXPECT_EQ(m.PosiRow, 8);
    EXPECT_EQ(m.elementRect(), QRect(60, 30, 40, 20));
}
