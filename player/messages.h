#pragma once

#include "core/messages.h"

// Lines of the language table that the player's model shows or compares
// with: its start-up failure, the marker of an element drawn at once, and
// the action keywords.
namespace player::msg {

// The pack could not be unpacked (after the unpack's own message).
inline constexpr int kElementsNotLoaded = 16;
// The pack holds no element.
inline constexpr int kPackEmpty = core::msg::kPackEmpty;
// The application title of a preview.
inline constexpr int kPreviewTitle = 24;
// The page's journal is missing: the player closes.
inline constexpr int kPageMissing = core::msg::kPageFileMissing;

// An action's file or a page's picture archive is on no drive (the path
// follows).
inline constexpr int kActionFileMissing = 59;

// The transition keyword of an element that draws itself at once.
inline constexpr int kImmediateDisplay = 125;
// The transition "none": the element is copied onto the page at once.
inline constexpr int kNoTransition = 220;

// Action keywords (core/messages.h).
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

}  // namespace player::msg
