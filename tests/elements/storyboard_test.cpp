#include "elements/storyboard.h"

#include "core/records.h"
#include "support/media_samples.h"
#include "support/toolbox_harness.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace elements;
using core::TElementRecord;

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kGreen = 0xFF00FF00u;
constexpr QRgb kBlue = 0xFF0000FFu;

QString numbered(int n) { return QStringLiteral("M%1").arg(n); }

TElementRecord element(int kind, int column, const QString& file) {
    TElementRecord r;
    r.Kind = kind;
    r.Column = column;
    r.FileName = file;
    r.Effect = numbered(200);
    r.Transition = numbered(220);
    r.Action = numbered(280);
    r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
    return r;
}

TEST(StoryboardCaption, NamesTheElementItsEffectTransitionAndAction) {
    struct Case {
        const char* name;
        TElementRecord record;
        QString caption;
    };
    auto with = [](TElementRecord r, auto&& change) {
        change(r);
        return r;
    };
    const Case cases[] = {
        {"picture, no effect or transition", element(5, 1, "\\a.bmp"), "M163: \\a.bmp "},
        {"picture with both", with(element(5, 1, "\\a.bmp"), [](auto& r) {
             r.Effect = "M204";
             r.Transition = "M225";
         }),
         "M163: \\a.bmp M204 M225 "},
        {"character with a transition only",
         with(element(24, 1, "\\p.gif"), [](auto& r) { r.Transition = "M230"; }),
         "M164: \\p.gif M230 "},
        {"go to page and column on click", with(element(5, 1, "\\a.bmp"), [](auto& r) {
             r.Action = "M283";
             r.ActionParam1 = "4";
             r.ActionParam2 = "2";
             r.OnClick = "oui";
         }),
         "M163: \\a.bmp M417 M281 4 Intro M952"},
        {"go to a page that is no number", with(element(30, 1, "Hello"), [](auto& r) {
             r.Action = "M281";
             r.ActionParam1 = "four";
         }),
         "M167: Hello M418 M281 four "},
        {"run with a file", with(element(2, 1, "\\v.avi"), [](auto& r) {
             r.Action = "M285";
             r.ActionParam1 = "prog.exe";
             r.ActionParam2 = "doc.txt";
         }),
         "M162: \\v.avi M418 M285 prog.exe doc.txt"},
        {"quit", with(element(1, 1, "\\s.wav"), [](auto& r) { r.Action = "M291"; }),
         "M161: \\s.wav M418 M291"},
        {"run a program",
         with(element(55, 1, "Zone"), [](auto& r) {
             r.Action = "M284";
             r.ActionParam1 = "calc.exe";
         }),
         "Zone M418 M284 calc.exe"},
        {"keyword list", element(60, 1, "Arial"), "Arial "},
        {"long text without a trailing blank", element(61, 1, "\\t.rtf"), "M169: \\t.rtf"},
        {"panorama", element(25, 1, "\\pan.jpg"), "M165: \\pan.jpg "},
        {"animation", element(27, 1, "\\an.gif"), "M166: \\an.gif "},
    };
    const auto title = [](int page) { return page == 4 ? QStringLiteral("Intro") : QString(); };
    for (const Case& c : cases) {
        EXPECT_EQ(StoryboardCaption(c.record, numbered, title), c.caption) << c.name;
    }
}

TEST(StoryboardThumbnail, TheLongerSideIs100Pixels) {
    struct Case {
        int width, height;
        QSize thumbnail;
    };
    const Case cases[] = {
        {640, 480, {100, 75}}, {480, 640, {75, 100}}, {1000, 1, {100, 1}},
        {1, 1000, {1, 100}},   {0, 0, {100, 100}},    {1024, 768, {100, 75}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoryboardThumbnailSize(c.width, c.height), c.thumbnail)
            << c.width << " x " << c.height;
    }
}

// A page of 320 x 240 (thumbnails of 100 x 75) with solid BMPs on drive C:.
class Storyboard : public ::testing::Test, protected mediatest::ToolboxHarness {
protected:
    void SetUp() override {
        startToolbox();
        drives.MediaDrive = "C:";
        journal.push_back(TElementRecord{});
    }
    QString picture(const QString& name, int w, int h, QRgb colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        root.writeFile(QStringLiteral("c/pics/") + name, mediatest::EncodeWithQt(image, "BMP"));
        return QStringLiteral("\\pics\\") + name;
    }
    TElementRecord& add(int kind, int column, const QString& file, int x, int y, int w, int h) {
        TElementRecord r = element(kind, column, file);
        r.Effect = lang.text(200);
        r.Transition = lang.text(220);
        r.Action = lang.text(280);
        r.Left = x;
        r.Top = y;
        r.Width = w;
        r.Height = h;
        r.Speed = 50;
        journal.push_back(r);
        return journal.back();
    }
    std::vector<workspace::StoryboardItem> build() {
        StoryboardSource source;
        source.pageWidth = 320;
        source.pageHeight = 240;
        return BuildStoryboard(journal, source, *toolbox);
    }
    // The items as "S<entry>" for a separator, "E<entry>" for an element.
    static QStringList shape(const std::vector<workspace::StoryboardItem>& items) {
        QStringList out;
        for (const auto& i : items)
            out << QStringLiteral("%1%2").arg(i.separator ? 'S' : 'E').arg(i.entry);
        return out;
    }

    std::vector<TElementRecord> journal;
};

TEST_F(Storyboard, ASeparatorStandsWhereColumnsAreSkipped) {
    struct Case {
        const char* name;
        std::vector<int> columns;
        QStringList shape;
    };
    const Case cases[] = {
        {"columns 1 and 4", {1, 1, 4}, {"E1", "E2", "S2", "E3"}},
        {"first element in column 3", {3, 4}, {"S2", "E1", "E2"}},
        {"columns that follow", {1, 2, 3}, {"E1", "E2", "E3"}},
    };
    const QString file = picture("R.BMP", 20, 20, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.resize(1);
        for (int column : c.columns) {
            add(5, column, file, 0, 0, 20, 20);
        }
        const auto items = build();
        EXPECT_EQ(shape(items), c.shape);
        for (const auto& i : items) {
            EXPECT_EQ(i.image.size(), QSize(100, 75));
            if (i.separator) {
                EXPECT_EQ(i.caption, lang.text(160));
            }
        }
    }
}

TEST_F(Storyboard, AnElementCaptionedLikeASeparatorIsNoSeparator) {
    add(55, 1, lang.text(160), 0, 0, 20, 20);
    const auto items = build();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].caption, lang.text(160) + u' ');
    EXPECT_FALSE(items[0].separator);
    EXPECT_EQ(items[0].entry, 1);
}

TEST_F(Storyboard, WhatDisappearsGoesAtASeparatorNotAtTheNextColumn) {
    struct Case {
        int nextColumn;
        QRgb redCorner;  // the auto-disappearing picture's place, last item
    };
    for (const Case& c : {Case{2, kRed}, Case{3, kBlack}}) {
        SCOPED_TRACE(c.nextColumn);
        journal.resize(1);
        add(5, 1, picture("R.BMP", 64, 48, kRed), 0, 0, 64, 48).AutoDisappear = "oui";
        add(6, c.nextColumn, picture("B.BMP", 64, 48, kBlue), 160, 120, 64, 48);
        const auto items = build();
        ASSERT_FALSE(items.empty());
        const QImage& first = items.front().image;
        const QImage& last = items.back().image;
        EXPECT_EQ(first.pixel(10, 7), kRed);
        EXPECT_EQ(last.pixel(10, 7), c.redCorner);
        EXPECT_EQ(last.pixel(60, 45), kBlue);
    }
}

TEST_F(Storyboard, ASoundRepeatsThePreviousThumbnail) {
    add(5, 1, picture("G.BMP", 320, 240, kGreen), 0, 0, 320, 240);
    add(1, 1, "\\sounds\\S.WAV", 0, 0, 0, 0);
    const auto items = build();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].caption, lang.text(161) + QStringLiteral(": \\sounds\\S.WAV "));
    EXPECT_EQ(items[1].image, items[0].image);
    EXPECT_EQ(items[1].image.pixel(50, 37), kGreen);
}

TEST_F(Storyboard, TheVideoPlaceholderIsOpaqueAndHotZonesPaintNothing) {
    add(2, 1, "\\v.avi", 0, 0, 160, 120);
    add(55, 1, "Zone", 160, 120, 160, 120);
    const auto items = build();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].image.pixel(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(items[1].image.pixel(98, 73), kBlack);
}

TEST_F(Storyboard, PicturesThatCannotBeDrawnPaintNothingAndKeepTheirItem) {
    struct Case {
        const char* name;
        int kind;
        QString file;
        int width, height;
        QString extra, param2;  // a panorama's size
    };
    const QString red = picture("R.BMP", 20, 20, kRed);
    const Case cases[] = {
        {"picture of no width", 5, red, 0, 20, "", ""},
        {"picture above the budget", 5, red, 1 << 20, 1 << 20, "", ""},
        {"strip of no height", 24, red, 20, -4, "", ""},
        {"panorama without its size", 25, red, 20, 20, "x", "20"},
        {"picture on no drive", 5, "\\none.bmp", 20, 20, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.resize(1);
        auto& r = add(c.kind, 1, c.file, 0, 0, c.width, c.height);
        r.Extra = c.extra;
        r.ActionParam2 = c.param2;
        r.Colour1 = 1;
        const auto items = build();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].image.pixel(2, 2), kBlack);
    }
    // The picture found nowhere says so with the storyboard's tag.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.back().startsWith(QStringLiteral("Listv 10"))) << shown.back().toStdString();
}

TEST_F(Storyboard, RecordsOutsideTheKindsGiveNoItem) {
    add(0, 1, "\\pics\\R.BMP", 0, 0, 20, 20);
    add(62, 1, "\\pics\\R.BMP", 0, 0, 20, 20);
    add(5, 1, "", 0, 0, 20, 20);
    add(5, 1, picture("R.BMP", 20, 20, kRed), 0, 0, 20, 20);
    EXPECT_EQ(shape(build()), QStringList{"E4"});
}

}  // namespace
