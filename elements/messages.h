#pragma once

#include "core/messages.h"

namespace elements::msg {

// Messages of the language table that the element dialogs show or compare
// with.
inline constexpr int kNoFileChosen = 0;
inline constexpr int kFrameSizeDiffers = 70;  // 70 .. 74 around the sizes
inline constexpr int kFrameSizeIs = 71;
inline constexpr int kTimes = 72;
inline constexpr int kFrameSizeInstead = 73;
inline constexpr int kFrameSizeEnd = 74;
inline constexpr int kNoFrames = 75;
inline constexpr int kArrivalMissing = 84;
inline constexpr int kFramesDoNotFillStrip = 85;
inline constexpr int kNoSoundChosen = 87;
inline constexpr int kPictureFileExists = 112;
inline constexpr int kTransitionNone = 220;
inline constexpr int kPlayWhileSound = 194;
inline constexpr int kPlayTimes = 195;
inline constexpr int kFirstFinalImage = 187;  // 187..190
inline constexpr int kNoAnimationToHide = 444;
inline constexpr int kNoCharacterToHide = 445;
inline constexpr int kNoPanoramaToHide = 446;
inline constexpr int kRowHasNoSize = 1;
inline constexpr int kNotInPageFile = 10;
inline constexpr int kNotInJournal = 11;
inline constexpr int kJournalNotWritten = core::msg::kJournalNotWritten;
inline constexpr int kNotFoundAfterSort = 13;
inline constexpr int kPageFileNotWritten = core::msg::kPageFileNotWritten;
inline constexpr int kFilterPreviewFailed = 15;
inline constexpr int kBackgroundDisappearCaption = 109;
inline constexpr int kSolidColour = core::msg::kSolidColour;
inline constexpr int kGradient = core::msg::kGradient;
inline constexpr int kDisappear = core::msg::kDisappear;
inline constexpr int kBackgroundDisappear = core::msg::kBackgroundDisappear;
inline constexpr int kLibraryProgram = 158;
inline constexpr int kFirstGradientKind = 180;  // 180..182
inline constexpr int kFirstFilter = 200;        // 200..216
inline constexpr int kFirstTransition = 220;    // 220..258
inline constexpr int kFirstAction = 280;        // 280..291
// The action keywords (core/messages.h).
using core::msg::kNoAction;
using core::msg::kGoToPage;
using core::msg::kGoToColumn;
using core::msg::kGoToPageAndColumn;
using core::msg::kRunProgram;
using core::msg::kRunProgramWithFile;
using core::msg::kOpenDocument;
using core::msg::kPrintScreen;
using core::msg::kPrintTextFile;
using core::msg::kVideoPlayOrStop;
using core::msg::kMusicPlayOrStop;
using core::msg::kQuit;
inline constexpr int kStretchPictureIs = 405;  // 405..410
inline constexpr int kPositionsTyped = 411;    // 411..416
inline constexpr int kFirstEditCaption = 430;  // 430 + the dialog's kind
inline constexpr int kNothingToMakeDisappear = 443;
inline constexpr int kNewBackgroundCaption = 462;
inline constexpr int kEditBackgroundCaption = 463;
inline constexpr int kProgramNotStarted = 501;  // + " " + the program
// Refusals the system now makes instead of storing a cut or garbled path.
inline constexpr int kPathTooLong = 504;         // + " " + the path
inline constexpr int kPathNotStorable = 505;     // + " " + the path
inline constexpr int kHandOverNotDeleted = 506;  // + " " + the hand-over file
inline constexpr int kLinesOutOfRange = 507;     // + " " + the largest number
inline constexpr int kTooManyFrames = 508;       // + " " + the number of frames
inline constexpr int kStripTooLarge = 509;       // + " " + width × height
inline constexpr int kTextTooLong = 510;
inline constexpr int kTextBlocksTooLong = 511;
inline constexpr int kTextNotStorable = 512;  // + " " + the text
// The text, hot zone, video and sound dialogs.
inline constexpr int kNothingToShow = 88;
inline constexpr int kNoVideoChosen = 89;
inline constexpr int kFirstStyle = 130;  // 130..140
inline constexpr int kFirstAlignment = 145;  // 145..147
inline constexpr int kHotZone = core::msg::kHotZone;
inline constexpr int kStopSound = core::msg::kStopSound;
inline constexpr int kFirstSoundMode = 380;  // 380..382
inline constexpr int kFirstVideoBar = 390;   // 390..392
inline constexpr int kFirstVideoMode = 395;  // 395..397, 395 waits for the end
inline constexpr int kStartEqualsEnd = 440;
inline constexpr int kNoTextToHide = 442;
inline constexpr int kNoVideoToHide = 447;

}  // namespace elements::msg
