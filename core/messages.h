#pragma once

// Lines of the language table shared between layers and subsystems: the
// messages of core/ itself, the element-file and journal messages that the
// workspace, the element dialogs and the player all show, the untitled
// project's name and the marker texts that element records store.
//
// Each subsystem names the messages only it uses in a header of its own
// (media/media_messages.h, workspace/messages.h); a message that a
// second layer or subsystem needs moves here, and the subsystem's name, if
// it keeps one, refers to this one. Every named number must have a text in
// every language table: tests/data checks each header named messages.h or
// *_messages.h.
namespace core::msg {

// "The file" ... 3 or 48, with the file's name between.
inline constexpr int kTheFile = 2;
// "cannot be found.", after a file's name.
inline constexpr int kCannotBeFound = 3;
// A page table without pages: nothing to pack.
inline constexpr int kNoPage = 9;
// An element pack file without any record (the player refuses it).
inline constexpr int kPackEmpty = 18;
// A page's journal or element file could not be written: the tool closes.
inline constexpr int kJournalNotWritten = 12;
inline constexpr int kPageFileNotWritten = 14;
// A page's element file is missing or empty.
inline constexpr int kPageFileMissing = 19;

// The name of the untitled project, also its caption and settings line 0.
inline constexpr int kUntitled = 91;

// Marker texts standing in FileName instead of a path.
inline constexpr int kSolidColour = 120;
inline constexpr int kGradient = 121;
inline constexpr int kDisappear = 122;
inline constexpr int kBackgroundDisappear = 123;
inline constexpr int kStopSound = 124;

// The hot zones' label, before the zone's number.
inline constexpr int kHotZone = 168;

// The action keywords an element record stores in Action, which the
// element dialogs offer and the player runs.
inline constexpr int kNoAction = 280;
inline constexpr int kGoToPage = 281;
inline constexpr int kGoToColumn = 282;
inline constexpr int kGoToPageAndColumn = 283;
inline constexpr int kRunProgram = 284;
inline constexpr int kRunProgramWithFile = 285;
inline constexpr int kOpenDocument = 286;
inline constexpr int kPrintScreen = 287;
inline constexpr int kPrintTextFile = 288;
inline constexpr int kVideoPlayOrStop = 289;
inline constexpr int kMusicPlayOrStop = 290;
inline constexpr int kQuit = 291;

}  // namespace core::msg
