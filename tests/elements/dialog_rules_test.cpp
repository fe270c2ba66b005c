#include "elements/dialog_rules.h"
#include "core/records.h"
#include "elements/messages.h"

#include <gtest/gtest.h>

using namespace elements;

namespace {

// The message number itself as its text, so each rule is seen by number.
QString byNumber(int n) {
    return QStringLiteral("m%1").arg(n);
}

}  // namespace

TEST(ActionParams, EachActionShowsItsControls) {
    struct Case {
        int action;
        ActionParamControls shown;
    };
    const Case cases[] = {
        {280, {false, false, false, false}}, {281, {true, true, false, false}},
        {282, {true, false, false, false}},  {283, {true, true, true, false}},
        {284, {true, true, false, false}},   {285, {true, true, true, true}},
        {286, {true, false, false, false}},  {287, {false, false, false, false}},
        {288, {true, true, false, false}},   {289, {false, false, false, false}},
        {290, {false, false, false, false}}, {291, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActionParamControlsFor(byNumber(c.action), byNumber), c.shown) << c.action;
    }
    EXPECT_EQ(ActionParam1Browse(byNumber(283), byNumber), ActionBrowse::Page);
    EXPECT_EQ(ActionParam1Browse(byNumber(288), byNumber), ActionBrowse::AnyFile);
    EXPECT_EQ(ActionParam1Browse(byNumber(286), byNumber), ActionBrowse::Nothing);
    EXPECT_EQ(ActionParam2Browse(byNumber(285), byNumber), ActionBrowse::AnyFile);
    EXPECT_EQ(ActionParam2Browse(byNumber(283), byNumber), ActionBrowse::Nothing);
}

TEST(TransitionParams, StripsTakeLinesWipesAndCornersStretch) {
    for (int n = 220; n <= 258; ++n) {
        const TransitionParam expected = (n >= 239 && n <= 242) ? TransitionParam::Lines
                                         : ((n >= 221 && n <= 224) || (n >= 229 && n <= 236))
                                             ? TransitionParam::Stretch
                                             : TransitionParam::None;
        EXPECT_EQ(TransitionParamFor(byNumber(n), byNumber), expected) << n;
    }
    EXPECT_TRUE(IsVerticalStrip(byNumber(241), byNumber));
    EXPECT_FALSE(IsVerticalStrip(byNumber(240), byNumber));
}

TEST(NewElement, StartsFromAZeroRecordWithFlagsNo) {
    const core::TElementRecord r = NewElementRecord();
    EXPECT_EQ(r.OnClick, "non");
    EXPECT_EQ(r.AutoDisappear, "non");
    EXPECT_EQ(r.ReverseNext, "non");
    EXPECT_EQ(r.ToBackground, "non");
    EXPECT_EQ(r.Pause, 0.0);
    EXPECT_TRUE(r.Text.isEmpty());
    EXPECT_EQ(r.Extra2, 0);
}

TEST(SizeQuestions, GlueTheirMessagesAsTheTableSays) {
    EXPECT_EQ(StretchQuestionText(byNumber, 320, 200, 100, 100),
              "m405 320 m406 200 m407 m408 100m409 100m410");
    EXPECT_EQ(ChangePositionsQuestionText(byNumber, "1", "2", "3", "4", 5, 6, 7, 8),
              "m411 1m412 2m413 3m414 4m415 5m412 6m413 7m414 8m416");
    EXPECT_EQ(NaturalSizeCentred(320, 200, 640, 480), (Rect{160, 140, 320, 200}));
}

TEST(ChosenPaths, AreStoredWithoutDriveAndRefusedWhenTheyCannotBe) {
    EXPECT_EQ(DriveLessPath(platform::VPath("D:\\A\\B.JPG")), "\\A\\B.JPG");
    EXPECT_FALSE(RefuseChosenPath("\\A\\B.JPG", "B.JPG", 249));
    EXPECT_EQ(RefuseChosenPath("\\" + QString(249, u'a'), "x", 249), PathRefusal::TooLong);
    EXPECT_FALSE(RefuseChosenPath("\\" + QString(248, u'a'), "x", 249));
    EXPECT_EQ(RefuseChosenPath(QStringLiteral("\\\u65e5.jpg"), "x", 249), PathRefusal::NotStorable);
    EXPECT_EQ(RefuseChosenPath("\\a\\b.jpg", "b\\c.jpg", 249), PathRefusal::NotStorable);
}

TEST(LibraryHandOver, TakesTheFirstLineAndCountsShortOnesAsNothing) {
    struct Case {
        QByteArray file;
        const char* choice;
    };
    const Case cases[] = {{"D:\\PICS\\A.BMP\r\n", "D:\\PICS\\A.BMP"},
                          {"D:\\A.BMP\r\nmore\r\n", "D:\\A.BMP"},
                          {"$\r\n", "$"},
                          {"ab\r\n", "$"},
                          {"abc\r\n", "$"},
                          {"\\PICS\\A.BMP\r\n", "$"},
                          {"1:\\A.BMP\r\n", "$"},
                          {"D:A.BMP\r\n", "$"},
                          {"", "$"},
                          {"C:\\\xe9t\xe9.jpg\r\n", "C:\\\xc3\xa9t\xc3\xa9.jpg"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LibraryChoice(c.file), QString::fromUtf8(c.choice)) << c.file.constData();
    }
    EXPECT_FALSE(HandOverComplete("D:\\PICS\\A.B"));
    EXPECT_TRUE(HandOverComplete("$\r\n"));
}

TEST(DisappearRule, MarkersAreNoPicture) {
    EXPECT_FALSE(CellShowsAPicture("disparition", byNumber));
    EXPECT_FALSE(CellShowsAPicture("m122", byNumber));
    EXPECT_FALSE(CellShowsAPicture("m123", byNumber));
    EXPECT_FALSE(CellShowsAPicture("", byNumber));
    EXPECT_TRUE(CellShowsAPicture("A.BMP", byNumber));
}

TEST(RecordFit, EveryStringFieldIsCheckedBeforeWriting) {
    core::TElementRecord r = NewElementRecord();
    r.FileName = "\\a.bmp";
    EXPECT_FALSE(core::firstFieldThatDoesNotFit(r));
    EXPECT_TRUE(core::fitsStringField(QString(249, u'a'), 249));
    EXPECT_FALSE(core::fitsStringField(QString(250, u'a'), 249));
    r.ActionParam2 = QString(101, u'x');
    EXPECT_EQ(core::firstFieldThatDoesNotFit(r), QStringLiteral("ActionParam2"));
    r.ActionParam2.clear();
    r.Text = QStringLiteral("\u65e5");
    EXPECT_EQ(core::firstFieldThatDoesNotFit(r), QStringLiteral("Text"));
}

TEST(MediaPreview, StoredRangeAndClamps) {
    EXPECT_EQ(StoredPlayRange(9000, 2000), (PlayRange{2000, 9000}));
    EXPECT_EQ(StoredPlayRange(0, 12000), (PlayRange{0, 12000}));
    struct Position {
        qint64 typed, length, moved;
    };
    for (const Position& c : {Position{500, 12000, 500}, Position{12000, 12000, 11999},
                              Position{99999, 12000, 11999}, Position{5, 0, 0},
                              Position{-3, 100, 0}}) {
        EXPECT_EQ(ClampPreviewPosition(c.typed, c.length), c.moved) << c.typed << " " << c.length;
    }
    struct Limit {
        int typed;
        qint64 length;
        bool zeroLengthLimits;
        int kept;
    };
    for (const Limit& c : {Limit{13000, 12000, false, 12000}, Limit{11000, 12000, false, 11000},
                           Limit{700, 0, false, 700}, Limit{700, 0, true, 0},
                           Limit{13000, 12000, true, 12000}}) {
        EXPECT_EQ(ClampPlayLimit(c.typed, c.length, c.zeroLengthLimits), c.kept) << c.typed;
    }
}
