#pragma once

// A reference model of the transitions for tiny buffers, written from the
// rectangle formulas of each effect and sharing no code with the engine: its
// copy walks every destination pixel and maps it on its own, the masks build
// the three intermediate bitmaps literally (mask, keyed picture, composite),
// and shapes are tested pixel by pixel with cross products.

#include "transitions/random_source.h"

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace ref {

using i64 = std::int64_t;

// A bitmap whose pixels may be unset (a fresh bitmap the copies did not
// reach).
struct Grid {
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> px;
    std::vector<char> set;

    Grid() = default;
    Grid(int width, int height)
        : w(width), h(height), px(std::size_t(width) * height, 0), set(px.size(), 0) {}
    static Grid of(const QImage& image);
    QImage toImage() const;

    bool inside(i64 x, i64 y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    std::uint32_t at(i64 x, i64 y) const { return px[std::size_t(y * w + x)]; }
    bool isSet(i64 x, i64 y) const { return set[std::size_t(y * w + x)] != 0; }
    void put(i64 x, i64 y, std::uint32_t v) {
        px[std::size_t(y * w + x)] = v;
        set[std::size_t(y * w + x)] = 1;
    }
};

struct R {
    i64 l, t, r, b;
};

i64 Rnd(double v);  // nearest, halves to even
i64 half(i64 v);

// The source coordinate of destination coordinate d, if d is in the span.
std::optional<i64> SourceOf(i64 d, i64 d0, i64 d1, i64 s0, i64 s1);

// Copies rectangle s of src onto rectangle d of dst, pixel by pixel.
void Copy(Grid& dst, const R& d, const Grid& src, const R& s);
void Whole(Grid& dst, const R& d, const Grid& src);

struct Inputs {
    i64 X, Y, W, H;
    std::int32_t Param;
};

struct State {
    int type = 0;
    int progress = 0;
    int increment = 1;
    bool done = false;
    // The positioning preview's rules (hourglass and opposed triangles).
    bool preview = false;
};

// One step of transitions 1..39 under the ending rules, drawing from pic onto
// page.
void Step(State& st, const Inputs& in, const Grid& pic, Grid& page,
          transitions::RandomSource& random);

// Pixels of the mask shape of numbers 32..39 at p in a picture sw x sh:
// true where the shape covers the pixel's centre.
std::vector<char> MaskShape(int number, i64 p, i64 sw, i64 sh);

// The rule letter of a number: 'A'..'E', 'H' (hourglass), 'N' (none).
char RuleOf(int number);

}  // namespace ref

// A deterministic source for the engine and the model alike: numbers from a
// linear congruential sequence, counting the steps and the numbers drawn.
class ScriptedRandom : public transitions::RandomSource {
public:
    explicit ScriptedRandom(std::uint64_t seed) : state_(seed) {}
    void beginStep() override { ++steps; }
    int next(int bound) override {
        ++drawn;
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(bound));
    }
    int steps = 0;
    long drawn = 0;

private:
    std::uint64_t state_;
};
