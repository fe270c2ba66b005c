// The browser's rules without its windows.
#include "library/thumbnails.h"

#include "library/slides.h"
#include "library/viewer_sizing.h"

#include "library_fixture.h"
#include "platform/testing/temp_root.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using library::MediaPicture;
using platform::VPath;

namespace {

struct FitCase {
    QSize natural;
    QSize box;
    QSize fitted;
};

TEST(FitThumbnail, ShrinksByCompoundingStepsAndNeverEnlarges) {
    const FitCase cases[] = {
        {{640, 480}, {64, 64}, {64, 48}},     // no loop
        {{32, 32}, {64, 64}, {32, 32}},       // fits: natural size
        {{100, 300}, {64, 64}, {21, 64}},     // portrait from the height
        {{640, 25}, {64, 64}, {64, 2}},       // 2.5 goes to the even 2
        {{4000, 3900}, {800, 600}, {597, 582}},  // seven compounding steps
        {{64, 64}, {64, 64}, {64, 64}},
        {{65, 65}, {64, 64}, {64, 64}},       // square: from the height
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(library::FitThumbnail(c.natural, c.box), c.fitted)
            << c.natural.width() << "x" << c.natural.height();
    }
}

TEST(FitThumbnail, PlacesThePictureCentredInItsBox) {
    const QSize box(64, 64);
    EXPECT_EQ(library::ThumbnailRect(box, {64, 48}), QRect(QPoint(0, 8), QPoint(63, 55)));
    EXPECT_EQ(library::ThumbnailRect(box, {21, 64}), QRect(QPoint(21, 0), QPoint(41, 63)));
}

TEST(ThumbnailBox, ASideOfZeroIsBuiltAsOne) {
    EXPECT_EQ(library::ThumbnailBox(0, 200), QSize(1, 200));
    EXPECT_EQ(library::ThumbnailBox(64, 0), QSize(64, 1));
    EXPECT_EQ(library::FitThumbnail({640, 480}, library::ThumbnailBox(0, 0)), QSize(1, 1));
}

TEST(HandOver, OneBackslashAfterTheFolderAlsoAtARoot) {
    EXPECT_EQ(library::HandOverPath(VPath("D:\\F"), "b.bmp"), "D:\\F\\b.bmp");
    EXPECT_EQ(library::HandOverPath(VPath("E:\\"), "A.JPG"), "E:\\A.JPG");
}

TEST(HandOver, OneWindows1252LineEndedByCrLf) {
    EXPECT_EQ(library::HandOverBytes("D:\\F\\b.bmp"), QByteArray("D:\\F\\b.bmp\r\n"));
    EXPECT_EQ(library::HandOverBytes(QStringLiteral("D:\\caf\u00e9.jpg")),
              QByteArray("D:\\caf\xe9.jpg\r\n"));
    EXPECT_EQ(library::HandOverBytes(QStringLiteral("D:\\\u4e2d.jpg")), std::nullopt);
}

TEST(DriveReady, ReadsTheDriveTableAndRefusesNonLetters) {
    platform::testing::TempRoot root;
    EXPECT_TRUE(library::DriveReady(*root.drives, u'c'));
    EXPECT_FALSE(library::DriveReady(*root.drives, u'Q'));
    try {
        library::DriveReady(*root.drives, u'1');
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Drive enabled");
    }
}

TEST(DrawMediaFile, EachKindByItsExtension) {
    platform::testing::TempRoot root;
    library::testing::writeLibraryFixtures(root);
    const VPath prog("C:\\prog");
    const QSize box(64, 64);
    struct Case {
        const char* file;
        MediaPicture::Status status;
        QSize natural;
    };
    const Case cases[] = {
        {"D:\\F\\a.jpg", MediaPicture::Status::Ok, {640, 480}},
        {"D:\\F\\b.bmp", MediaPicture::Status::Ok, {32, 32}},
        {"D:\\F\\C.GIF", MediaPicture::Status::Ok, {100, 300}},
        {"D:\\F\\d.WAV", MediaPicture::Status::Ok, {16, 16}},  // son.bmp
        {"D:\\F\\e.txt", MediaPicture::Status::Nothing, {}},
        {"D:\\F\\none.jpg", MediaPicture::Status::Failed, {}},
    };
    for (const Case& c : cases) {
        const MediaPicture picture = library::DrawMediaFile(root.fs(), VPath(c.file), prog, box);
        EXPECT_EQ(picture.status, c.status) << c.file;
        if (c.status == MediaPicture::Status::Ok) {
            EXPECT_EQ(picture.natural, c.natural) << c.file;
            EXPECT_FALSE(picture.picture.isNull()) << c.file;
        }
    }
}

TEST(DrawMediaFile, AJpegIsDecodedAtTheSmallestScaleNotBelowItsFit) {
    platform::testing::TempRoot root;
    library::testing::writeLibraryFixtures(root);
    const MediaPicture picture =
        library::DrawMediaFile(root.fs(), VPath("D:\\F\\a.jpg"), VPath("C:\\prog"), {64, 64});
    ASSERT_EQ(picture.status, MediaPicture::Status::Ok);
    EXPECT_EQ(picture.picture.size(), QSize(80, 60));  // 1/8 of 640 x 480
}

TEST(DrawMediaFile, AMissingStandInStopsLikeCancel) {
    platform::testing::TempRoot root;
    library::testing::writeLibraryFixtures(root, false);
    for (const char* file : {"D:\\F\\d.WAV", "D:\\F\\x.AVI"}) {
        EXPECT_EQ(library::DrawMediaFile(root.fs(), VPath(file), VPath("C:\\prog"), {64, 64}).status,
                  MediaPicture::Status::Missing)
            << file;
    }
}

}  // namespace

namespace {

TEST(SlideTimer, OnlyAPositiveIntervalFiresAndAHugeOneIsClamped) {
    const std::pair<int, std::optional<int>> cases[] = {
        {-1, std::nullopt}, {0, std::nullopt}, {-7, std::nullopt}, {2, 2000},
        {2'000'000, library::kLongestSlideMs}, {std::numeric_limits<int>::max(), library::kLongestSlideMs},
    };
    for (const auto& [seconds, ms] : cases) {
        EXPECT_EQ(library::SlideTimerMs(seconds), ms) << seconds;
    }
}

TEST(SlideShow, HeightIsFourThirdsOfTheWidthAndMediaAreVideosAndSounds) {
    EXPECT_EQ(library::ShowHeightFor(800), 600);
    EXPECT_EQ(library::ShowHeightFor(1366), 1024);
    EXPECT_TRUE(library::IsSlideMedia(".WAV"));
    EXPECT_TRUE(library::IsSlideVideo(".MPEG"));
    EXPECT_FALSE(library::IsSlideMedia(".MP3"));
}

}  // namespace

namespace {

using library::ZoomLevel;

TEST(ViewerWindow, SizedToThePictureWithTheBarsWhereItDoesNotFit) {
    struct Case {
        QSize image;
        QSize window;
        QPoint topLeft;
        bool horizontal;
        bool vertical;
    };
    const Case cases[] = {
        {{800, 600}, {810, 660}, {107, 54}, false, false},
        {{700, 740}, {710, 768}, {157, 0}, false, true},    // 746 + 24 > 768
        {{700, 720}, {710, 780}, {157, -6}, false, false},  // 726 + 24 is not
        {{1100, 100}, {1024, 160}, {0, 304}, true, false},
    };
    for (const Case& c : cases) {
        const library::ViewerWindow w = library::SizeViewerWindow(c.image, 1024);
        EXPECT_EQ(w.window, c.window) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(w.topLeft, c.topLeft) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(w.horizontalBar, c.horizontal);
        EXPECT_EQ(w.verticalBar, c.vertical);
        EXPECT_EQ(w.panel, c.image + QSize(6, 6));
    }
}

TEST(ViewerWindow, ZoomLevelsScaleEachSideByItself) {
    const std::pair<ZoomLevel, int> cases[] = {
        {ZoomLevel::FullSize, 101}, {ZoomLevel::Zoom25, 25},  {ZoomLevel::Zoom50, 50},
        {ZoomLevel::Zoom75, 75},    {ZoomLevel::Zoom125, 126}, {ZoomLevel::Zoom150, 151},
        {ZoomLevel::Zoom200, 202},  {ZoomLevel::Zoom300, 303},
    };
    for (const auto& [level, side] : cases) {
        EXPECT_EQ(library::ZoomSize({101, 7}, level).width(), side) << int(level);
    }
    EXPECT_EQ(library::ZoomSize({101, 7}, ZoomLevel::Zoom75).height(), 5);
}

TEST(ViewerWindow, FitToScreenShrinksInTheWindowItGot) {
    const QSize screen(1024, 768);
    auto fit = [&](QSize natural) {
        return library::FitToScreen(natural, library::WindowForNatural(natural).boundedTo(screen));
    };
    EXPECT_EQ(fit({2000, 1500}), QSize(952, 713));
    EXPECT_EQ(fit({1500, 2000}), QSize(536, 714));
    EXPECT_EQ(fit({300, 200}), QSize(300, 200));  // fits: nothing changes
}

TEST(ViewerWindow, FitToScreenEndsForAnyWindow) {
    for (const QSize window : {QSize(200, 40), QSize(0, 0), QSize(5, 500), QSize(11, 55)}) {
        for (const QSize natural : {QSize(2000, 1500), QSize(1500, 2000), QSize(3000, 3000)}) {
            const QSize fitted = library::FitToScreen(natural, window);
            EXPECT_GE(fitted.width(), 0);
            EXPECT_GE(fitted.height(), 0);
            EXPECT_LE(fitted.width(), natural.width());
        }
    }
}

}  // namespace
