#pragma once

// Internal to the engine: the drawing routines of the picture transitions.

#include "raster/rounding.h"
#include "raster/stretch_copy.h"
#include "transitions/random_source.h"

#include <QImage>
#include <cstdint>
#include <vector>

namespace transitions::detail {

// The effects draw with the raster primitives.
using raster::AxisMap;
using raster::ConstPixelView;
using raster::CopyBatch;
using raster::CopyPixels;
using raster::Half;
using raster::MapCoordinate;
using raster::PixelView;
using raster::Rect;
using raster::Round;
using raster::StretchCopy;
using raster::StretchWhole;

// One drawing step's inputs, widened to 64 bits so that sums of record
// fields cannot overflow.
struct Effect {
    PixelView page;
    ConstPixelView work;
    std::int64_t X, Y, W, H;  // element rectangle on the page
    std::int64_t SW, SH;      // picture size
    std::int32_t Param;
    int s;  // increment
    RandomSource& random;

    // w = Round(SW * p / 100), h = Round(SH * p / 100).
    std::int64_t scaledWidth(std::int64_t p) const { return Round(double(SW * p) / 100.0); }
    std::int64_t scaledHeight(std::int64_t p) const { return Round(double(SH * p) / 100.0); }
    bool stretch() const { return Param != 0; }
};

// Scratch memory of the drawing routines, kept from one step to the next (the
// steps run on the UI thread, one per tick) so that a step allocates nothing
// once the buffers have grown. Taken by reference once per step: loops never
// go through the thread-local lookup.
struct StepScratch {
    // The random blocks, in picture pixels.
    struct Block {
        std::int32_t left, right, top, bottom;
    };
    std::vector<Block> blocks, sorted, active;
    std::vector<std::int32_t> startsAt;
    // The random squares: their bit map, and the page pixels put back.
    std::vector<std::uint64_t> map;
    struct Kept {
        std::uint32_t* at;
        std::uint32_t value;
    };
    std::vector<Kept> kept;
    // The masks: the page under the element before the step, and each
    // picture column's place in it (or -1).
    std::vector<std::uint32_t> before;
    std::vector<std::int64_t> backOf;
};
inline StepScratch& Scratch() {
    thread_local StepScratch scratch;
    return scratch;
}

// Numbers 2-27.
void DrawWipe(int number, const Effect& e, std::int64_t p);
void DrawCentreLines(int number, const Effect& e, std::int64_t p);
void DrawBoxOut(const Effect& e, std::int64_t p);
void DrawBoxIn(const Effect& e, std::int64_t p);
void DrawStrips(int number, const Effect& e, std::int64_t p);
void DrawRandomBands(int number, const Effect& e);
void DrawRandomBlocks(const Effect& e);
void DrawRandomSquares(const Effect& e);
void DrawRandomLines(int number, const Effect& e);

// Numbers 28-39.
void DrawZoomFromCentre(const Effect& e, std::int64_t p);
void DrawBandsInward(const Effect& e, std::int64_t p);
void DrawBandsAndCentre(int number, const Effect& e, std::int64_t p);
void DrawMask(int number, const Effect& e, std::int64_t p);
void DrawHourglassBands(const Effect& e, std::int64_t p);

}  // namespace transitions::detail
