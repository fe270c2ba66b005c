// The browser's rules without its windows.
#include "library/thumbnails.h"

#include "library/slides.h"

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
