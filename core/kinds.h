#pragma once

namespace core {

// Element kinds: the grid row and the first field of an element record.
namespace kind {
constexpr int Sound = 1;
constexpr int Video = 2;
constexpr int Background = 3;  // full-screen page background
constexpr int FirstPicture = 3;
constexpr int LastPicture = 23;
constexpr int Character = 24;
constexpr int Panorama = 25;
constexpr int FirstAnimation = 26;
constexpr int LastAnimation = 29;
constexpr int FirstText = 30;
constexpr int LastText = 49;
constexpr int FirstZone = 50;
constexpr int LastZone = 59;
constexpr int KeywordList = 60;
constexpr int LongText = 61;
constexpr int Last = 61;
}  // namespace kind

// Grid size of one page: rows 0..61 (row r = kind r), columns 0..20 (column
// c = step c).
constexpr int kGridRows = 62;
constexpr int kGridColumns = 21;
constexpr int kLastStep = 20;

// The paste group of a kind (sound 0, video 1, pictures 2, character 3,
// panorama 4, animations 5, texts 6, zones 7, keyword list 8, long text 9);
// kNoGroup for a kind outside 1..61, which matches no row.
constexpr int kNoGroup = -1;
constexpr int KindCategory(int k) {
    if (k == kind::Sound) return 0;
    if (k == kind::Video) return 1;
    if (k >= kind::FirstPicture && k <= kind::LastPicture) return 2;
    if (k == kind::Character) return 3;
    if (k == kind::Panorama) return 4;
    if (k >= kind::FirstAnimation && k <= kind::LastAnimation) return 5;
    if (k >= kind::FirstText && k <= kind::LastText) return 6;
    if (k >= kind::FirstZone && k <= kind::LastZone) return 7;
    if (k == kind::KeywordList) return 8;
    if (k == kind::LongText) return 9;
    return kNoGroup;
}

}  // namespace core
