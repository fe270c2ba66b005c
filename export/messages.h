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

}  // namespace exporting::msg
