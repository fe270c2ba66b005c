#pragma once

#include "core/messages.h"

// Lines of the language table that the media routines show or compare with;
// those other layers share are core's (core/messages.h).
namespace media::msg {

inline constexpr int kTheFile = core::msg::kTheFile;  // "The file" ... 48
inline constexpr int kCaptionRefused = 30;
inline constexpr int kFoundNowhere = 41;
inline constexpr int kFormatUnsupported = 42;
inline constexpr int kFile = 43;
inline constexpr int kNotFound = 44;
inline constexpr int kCouldNotLoad = 45;
inline constexpr int kComposeFailed = 47;
inline constexpr int kCannotCut = 48;
inline constexpr int kTextFile = 49;
// The player's: after a name missing from the page's picture archive.
inline constexpr int kNotInArchive = 50;

// Marker texts standing in FileName instead of a path.
inline constexpr int kSolidColour = core::msg::kSolidColour;
inline constexpr int kGradient = core::msg::kGradient;
inline constexpr int kDisappear = core::msg::kDisappear;
inline constexpr int kBackgroundDisappear = core::msg::kBackgroundDisappear;
inline constexpr int kStopSound = core::msg::kStopSound;

inline constexpr int kStyleNone = 130;  // 131..140 the styles and pairs
inline constexpr int kCaptionFont = 142;
inline constexpr int kAlignLeft = 145;
inline constexpr int kAlignRight = 146;
inline constexpr int kAlignCentre = 147;

inline constexpr int kGradientVertical = 180;
inline constexpr int kGradientHorizontal = 181;
inline constexpr int kGradientCircles = 182;

inline constexpr int kFilterNone = 200;
inline constexpr int kTransparentWhite = 201;
inline constexpr int kTransparentBlack = 202;
inline constexpr int kTransparentCorner = 203;
inline constexpr int kFirstEffect = 204;
inline constexpr int kInversion = 216;

}  // namespace media::msg
