#pragma once

// The messages of the language table that the export shows.
namespace exporting::msg {

inline constexpr int kSourceProjectMissing = 5;
inline constexpr int kSourceSettingsMissing = 6;
inline constexpr int kSourcePlayerMissing = 7;
inline constexpr int kSourcePlayerResourceMissing = 8;
inline constexpr int kUnpackFailed = 20;
inline constexpr int kPackFailed = 21;
inline constexpr int kPageTableEmpty = 22;
// "The presentation" "<title>" "has been created successfully."
inline constexpr int kCreatedBefore = 23;
inline constexpr int kCreatedAfter = 24;
inline constexpr int kMediaCopyFailed = 25;
inline constexpr int kTitleMissing = 27;
inline constexpr int kFolderNotCreated = 28;
inline constexpr int kFolderNotChecked = 29;
inline constexpr int kNewFolderNotCreated = 33;
inline constexpr int kReady = 101;
inline constexpr int kChecking = 102;
inline constexpr int kUnpacking = 103;
inline constexpr int kGathering = 104;
inline constexpr int kPacking = 105;
inline constexpr int kWritingSettings = 106;
inline constexpr int kCleaningUp = 107;
inline constexpr int kDefaultVideoFolder = 110;
inline constexpr int kDefaultSoundFolder = 111;
inline constexpr int kActionRunWithFile = 285;
inline constexpr int kActionPrintTextFile = 288;
inline constexpr int kSourceLanguageMissing = 401;
inline constexpr int kDefaultImagesFolder = 402;
inline constexpr int kDefaultTextFolder = 403;
inline constexpr int kCancelled = 404;
inline constexpr int kSourceSetupSettingsMissing = 419;
inline constexpr int kSourceSetupResourceMissing = 420;
inline constexpr int kSourceSetupMissing = 421;
inline constexpr int kFolderRefused = 441;
inline constexpr int kSetupName = 465;

// The printouts and the project file inventory.
inline constexpr int kMediaNotFoundBefore = 2;  // "<2> <path> <3>"
inline constexpr int kMediaNotFoundAfter = 3;
inline constexpr int kFilesCopied = 4;
inline constexpr int kNoPageOpen = 60;
inline constexpr int kProjectUntitled = 61;
inline constexpr int kColumnWord = 95;
inline constexpr int kPageWord = 97;
inline constexpr int kPrinterFont = 142;
inline constexpr int kHeadingProject = 151;
inline constexpr int kHeadingPrinted = 152;
inline constexpr int kHeadingAt = 153;
inline constexpr int kHeadingFirstSheet = 154;
inline constexpr int kHeadingPage = 155;
inline constexpr int kListingStep = 156;
inline constexpr int kListingKind = 157;
inline constexpr int kHeadingSheet = 159;
inline constexpr int kEmptySteps = 160;
inline constexpr int kKindLabelFirst = 161;  // 161 to 170, by kind
inline constexpr int kKindLongText = 169;
inline constexpr int kKindKeywordList = 170;
inline constexpr int kNoEffect = 200;
inline constexpr int kNoTransition = 220;
inline constexpr int kNoAction = 280;
inline constexpr int kActionGoToPage = 281;
inline constexpr int kActionGoToPageColumn = 283;
inline constexpr int kActionOpenFile = 284;
// Actions listed by their name alone.
inline constexpr int kActionPrintScreen = 287;
inline constexpr int kActionAlone2 = 289;
inline constexpr int kActionAlone3 = 290;
inline constexpr int kActionAlone4 = 291;
inline constexpr int kOnClick = 417;
inline constexpr int kOnTime = 418;

}  // namespace exporting::msg
