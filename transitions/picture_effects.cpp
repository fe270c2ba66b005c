// Wipes, corners, centre lines, boxes, strips and the random effects.

#include "transitions/effects.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace transitions::detail {

namespace {

// Reveal mode copies the matching part of the picture; stretch mode draws the
// whole picture into the destination instead.
void Reveal(const Effect& e, const Rect& src, const Rect& dst) {
    if (e.stretch()) {
        StretchWhole(e.page, dst, e.work);
    } else {
        StretchCopy(e.page, dst, e.work, src);
    }
}

}  // namespace

void DrawWipe(int number, const Effect& e, std::int64_t p) {
    const std::int64_t w = e.scaledWidth(p);
    const std::int64_t h = e.scaledHeight(p);
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    switch (number) {
        case 2:  // up; the destination's right edge is X + SW
            Reveal(e, {0, SH - h, SW, SH}, {X, Y + H - h, X + SW, Y + H});
            break;
        case 3:  // right
            Reveal(e, {0, 0, w, SH}, {X, Y, X + w, Y + H});
            break;
        case 4:  // down
            Reveal(e, {0, 0, SW, h}, {X, Y, X + W, Y + h});
            break;
        case 6:  // left
            Reveal(e, {SW - w, 0, SW, SH}, {X + W - w, Y, X + W, Y + H});
            break;
        case 7:  // from the bottom-right corner
            Reveal(e, {SW - w, SH - h, SW, SH}, {X + W - w, Y + H - h, X + W, Y + H});
            break;
        case 8:  // from the top-left corner
            Reveal(e, {0, 0, w, h}, {X, Y, X + w, Y + h});
            break;
        case 9:  // from the bottom-left corner
            Reveal(e, {0, SH - h, w, SH}, {X, Y + H - h, X + w, Y + H});
            break;
        case 10:  // from the top-right corner
            Reveal(e, {SW - w, 0, SW, h}, {X + W - w, Y, X + W, Y + h});
            break;
        default:
            break;
    }
}

void DrawCentreLines(int number, const Effect& e, std::int64_t p) {
    const std::int64_t w = e.scaledWidth(p);
    const std::int64_t h = e.scaledHeight(p);
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    Rect src1, dst1, src2, dst2;
    switch (number) {
        case 11:  // from the left and right edges to the vertical centre line
            src1 = {SW - Half(w), 0, SW, SH};
            dst1 = {X + W - Half(w), Y, X + W, Y + H};
            src2 = {0, 0, Half(w), SH};
            dst2 = {X, Y, X + Half(w), Y + H};
            break;
        case 12:  // from the vertical centre line out; the first runs leftwards
            src1 = {Half(SW), 0, Half(SW - w), SH};
            dst1 = {X + Half(W), Y, X + Half(W - w), Y + H};
            src2 = {Half(SW), 0, Half(SW + w), SH};
            dst2 = {X + Half(W), Y, X + Half(W + w), Y + H};
            break;
        case 13:  // from the top and bottom edges to the horizontal centre line
            src1 = {0, SH - Half(h), SW, SH};
            dst1 = {X, Y + H - Half(h), X + W, Y + H};
            src2 = {0, 0, SW, Half(h)};
            dst2 = {X, Y, X + W, Y + Half(h)};
            break;
        case 14:  // from the horizontal centre line out; the first runs upwards
            src1 = {0, Half(SH), SW, Half(SH) - Half(h)};
            dst1 = {X, Y + Half(H), X + W, Y + Half(H) - Half(h)};
            src2 = {0, Half(SH), SW, Half(SH) + Half(h)};
            dst2 = {X, Y + Half(H), X + W, Y + Half(H) + Half(h)};
            if (e.stretch()) {
                // Stretched copies are given top to bottom: neither is mirrored.
                dst1 = {X, Y + Half(H) - Half(h), X + W, Y + Half(H)};
            }
            break;
        default:
            return;
    }
    if (e.stretch()) {
        StretchWhole(e.page, dst1, e.work);
        StretchWhole(e.page, dst2, e.work);
        return;
    }
    CopyBatch batch(e.page, e.work);
    batch.copy(dst1, src1);
    batch.copy(dst2, src2);
}

void DrawBoxOut(const Effect& e, std::int64_t p) {
    const std::int64_t w = e.scaledWidth(p);
    const std::int64_t h = e.scaledHeight(p);
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    CopyBatch batch(e.page, e.work);
    // Each quadrant from the centre outwards, source and destination alike.
    batch.copy({X + Half(W), Y + Half(H), X + Half(W + w), Y + Half(H + h)},
               {Half(SW), Half(SH), Half(SW + w), Half(SH + h)});
    batch.copy({X + Half(W), Y + Half(H), X + Half(W - w), Y + Half(H + h)},
               {Half(SW), Half(SH), Half(SW - w), Half(SH + h)});
    batch.copy({X + Half(W), Y + Half(H), X + Half(W - w), Y + Half(H - h)},
               {Half(SW), Half(SH), Half(SW - w), Half(SH - h)});
    batch.copy({X + Half(W), Y + Half(H), X + Half(W + w), Y + Half(H - h)},
               {Half(SW), Half(SH), Half(SW + w), Half(SH - h)});
}

void DrawBoxIn(const Effect& e, std::int64_t p) {
    const std::int64_t w = e.scaledWidth(p);
    const std::int64_t h = e.scaledHeight(p);
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    // Round(SW - w/2) halves w in floating point before rounding.
    const std::int64_t sx = Round(double(SW) - double(w) / 2.0);
    const std::int64_t sy = Round(double(SH) - double(h) / 2.0);
    const std::int64_t dx = Round(double(W) - double(w) / 2.0);
    const std::int64_t dy = Round(double(H) - double(h) / 2.0);
    CopyBatch batch(e.page, e.work);
    batch.copy({X + W, Y + H, X + dx, Y + dy}, {SW, SH, sx, sy});
    batch.copy({X, Y + H, X + Half(w), Y + dy}, {0, SH, Half(w), sy});
    batch.copy({X + W, Y, X + dx, Y + Half(h)}, {SW, 0, sx, Half(h)});
    batch.copy({X, Y, X + Half(w), Y + Half(h)}, {0, 0, Half(w), Half(h)});
}

void DrawStrips(int number, const Effect& e, std::int64_t p) {
    const std::int64_t n = e.Param;
    if (n < 1) {
        return;  // nothing drawn; the final copy comes as usual
    }
    const std::int64_t w = e.scaledWidth(p);
    const std::int64_t h = e.scaledHeight(p);
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    const bool horizontal = number == 17 || number == 18;
    // The strip size is rounded once and multiplied.
    const std::int64_t ss = Round(double(horizontal ? SH : SW) / double(n));
    const std::int64_t sd = Round(double(horizontal ? H : W) / double(n));
    if (ss <= 0 || sd == 0) {
        return;  // every strip is empty
    }
    // Strips that start past the picture's edge read nothing: stop there, so
    // that a huge count costs no more than the picture has rows or columns.
    const std::int64_t extent = horizontal ? SH : SW;
    const std::int64_t count = std::min(n, (extent + ss - 1) / ss);
    CopyBatch batch(e.page, e.work);
    for (std::int64_t i = 1; i <= count; ++i) {
        const bool odd = (i % 2) == 1;
        const std::int64_t s0 = (i - 1) * ss, s1 = i * ss;
        const std::int64_t d0 = (i - 1) * sd, d1 = i * sd;
        if (horizontal) {
            // 17: odd from the left; 18: odd from the right.
            const bool fromLeft = (number == 17) == odd;
            if (fromLeft) {
                batch.copy({X, Y + d0, X + w, Y + d1}, {0, s0, w, s1});
            } else {
                batch.copy({X + W - w, Y + d0, X + W, Y + d1}, {SW - w, s0, SW, s1});
            }
        } else {
            // 19: odd from the top; 20: odd from the bottom.
            const bool fromTop = (number == 19) == odd;
            if (fromTop) {
                batch.copy({X + d0, Y, X + d1, Y + h}, {s0, 0, s1, h});
            } else {
                batch.copy({X + d0, Y + H - h, X + d1, Y + H}, {s0, SH - h, s1, SH});
            }
        }
    }
}

void DrawRandomBands(int number, const Effect& e) {
    e.random.beginStep();
    std::array<int, 100> r{};
    const int bound = 100;
    e.random.fill(r, std::span<const int>(&bound, 1));
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    const double columnWidth = double(SW) / 100.0;
    const double rowHeight = double(SH) / 100.0;
    CopyBatch batch(e.page, e.work);
    for (int k = 0; k < 100; ++k) {
        if (number == 21 || number == 22) {
            const std::int64_t c0 = Round(k * columnWidth);
            const std::int64_t c1 = Round((k + 1) * columnWidth);
            const std::int64_t y = e.scaledHeight(r[k]);
            if (number == 21) {  // from y to the bottom, given from the bottom
                batch.copy({X + c0, Y + H, X + c1, Y + y}, {c0, SH, c1, y});
            } else {  // from the top to y
                batch.copy({X + c0, Y, X + c1, Y + y}, {c0, 0, c1, y});
            }
        } else {
            const std::int64_t r0 = Round(k * rowHeight);
            const std::int64_t r1 = Round((k + 1) * rowHeight);
            const std::int64_t x = e.scaledWidth(r[k]);
            if (number == 23) {  // from the left to x
                batch.copy({X, Y + r0, X + x, Y + r1}, {0, r0, x, r1});
            } else {  // from x to the right, given from the right
                batch.copy({X + W, Y + r0, X + x, Y + r1}, {SW, r0, x, r1});
            }
        }
    }
}

namespace {

// The bits from .. to - 1 of a word, 0 <= from < 64, from <= to <= 64.
constexpr std::uint64_t BitsBetween(int from, int to) {
    const std::uint64_t belowTo = to == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << to) - 1;
    return belowTo & ~((std::uint64_t{1} << from) - 1);
}

// d[i] = s[i] for the pixels i in [from, to) whose bit is set in bits, without
// a branch per pixel: four pixels at a time through a lane mask.
inline void CopySelected(std::uint32_t* d, const std::uint32_t* s, std::uint64_t bits, int from,
                         int to) {
    int i = from;
#if defined(__SSE2__)
    // Lane j of mask m is all ones when bit j of m is set.
    alignas(16) static constexpr std::uint32_t kLanes[16][4] = {
        {0, 0, 0, 0},     {~0u, 0, 0, 0},     {0, ~0u, 0, 0},     {~0u, ~0u, 0, 0},
        {0, 0, ~0u, 0},   {~0u, 0, ~0u, 0},   {0, ~0u, ~0u, 0},   {~0u, ~0u, ~0u, 0},
        {0, 0, 0, ~0u},   {~0u, 0, 0, ~0u},   {0, ~0u, 0, ~0u},   {~0u, ~0u, 0, ~0u},
        {0, 0, ~0u, ~0u}, {~0u, 0, ~0u, ~0u}, {0, ~0u, ~0u, ~0u}, {~0u, ~0u, ~0u, ~0u},
    };
    auto blend4 = [&](int at) {
        const unsigned nibble = static_cast<unsigned>(bits >> at) & 0xF;
        __m128i* out = reinterpret_cast<__m128i*>(d + at);
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
        const __m128i lane = _mm_load_si128(reinterpret_cast<const __m128i*>(kLanes[nibble]));
        const __m128i old = _mm_loadu_si128(out);
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(lane, v), _mm_andnot_si128(lane, old)));
    };
    // Sixteen pixels (a cache line) with nothing to copy are not touched.
    for (; i + 16 <= to; i += 16) {
        if (((bits >> i) & 0xFFFF) == 0) {
            continue;
        }
        blend4(i);
        blend4(i + 4);
        blend4(i + 8);
        blend4(i + 12);
    }
    for (; i + 4 <= to; i += 4) {
        blend4(i);
    }
#endif
    for (; i < to; ++i) {
        if ((bits >> i) & 1) {
            d[i] = s[i];
        }
    }
}

// Copies the pixels of picture row v whose bit is set in bits (one bit per
// pixel, word w holding columns 64w .. 64w+63), within columns [u0, u1), to
// the same place in the element on the page. Wholly set words join into runs
// copied at once; a word with gaps is copied through its bits.
void CopyMarkedRow(const Effect& e, std::int64_t v, const std::uint64_t* bits, std::int64_t u0,
                   std::int64_t u1) {
    std::uint32_t* d = e.page.row(v + e.Y);
    const std::uint32_t* s = e.work.row(v);
    std::int64_t runStart = -1;
    std::int64_t runEnd = -1;
    auto flushRun = [&] {
        if (runStart >= 0) {
            CopyPixels(d + (e.X + runStart), s + runStart, runEnd - runStart);
            runStart = -1;
        }
    };
    for (std::int64_t w = u0 >> 6; w <= (u1 - 1) >> 6; ++w) {
        const std::int64_t base = w * 64;
        const std::int64_t lo = std::max(base, u0);
        const std::int64_t hi = std::min(base + 64, u1);
        const int from = static_cast<int>(lo - base);
        const int to = static_cast<int>(hi - base);
        const std::uint64_t all = BitsBetween(from, to);
        const std::uint64_t set = bits[w] & all;
        if (set == all) {
            if (runStart < 0) {
                runStart = lo;
            }
            runEnd = hi;
            continue;
        }
        flushRun();
        if (set != 0) {
            CopySelected(d + (e.X + lo), s + lo, set >> from, 0, to - from);
        }
    }
    flushRun();
}

using Block = StepScratch::Block;

// The picture's rows and columns that land on the page (offset X, Y).
struct Visible {
    std::int64_t u0, u1, v0, v1;
    bool empty() const { return u0 >= u1 || v0 >= v1; }
};
Visible VisiblePart(const Effect& e) {
    return {std::max<std::int64_t>(0, -e.X), std::min<std::int64_t>(e.SW, e.page.width - e.X),
            std::max<std::int64_t>(0, -e.Y), std::min<std::int64_t>(e.SH, e.page.height - e.Y)};
}

// Copies the marked pixels of the visible part of the picture (map: one bit
// per pixel, words per row) to the same place in the element on the page.
// When nearly everything is marked, as with many random squares, the whole
// part is copied at once and the few unmarked pixels put back: the page ends
// the same, with one long copy instead of many runs.
void CopyMarked(const Effect& e, const std::uint64_t* map, std::int64_t words, const Visible& v) {
    auto wordMask = [&](std::int64_t w) {
        const std::int64_t base = w * 64;
        const int from = static_cast<int>(std::max(base, v.u0) - base);
        const int to = static_cast<int>(std::min(base + 64, v.u1) - base);
        return BitsBetween(from, to);
    };
    const std::int64_t w0 = v.u0 >> 6;
    const std::int64_t w1 = (v.u1 - 1) >> 6;
    // Keep the pixels of the page under the unmarked ones, unless there are
    // too many of them for one long copy to pay (then copy the marked runs).
    const std::size_t limit = static_cast<std::size_t>((v.u1 - v.u0) * (v.v1 - v.v0) / 64);
    auto& kept = Scratch().kept;
    kept.clear();
    for (std::int64_t y = v.v0; y < v.v1; ++y) {
        const std::uint64_t* row = map + y * words;
        std::uint32_t* d = e.page.row(y + e.Y);
        for (std::int64_t w = w0; w <= w1; ++w) {
            for (std::uint64_t holes = ~row[w] & wordMask(w); holes != 0; holes &= holes - 1) {
                std::uint32_t* at = d + (e.X + w * 64 + std::countr_zero(holes));
                kept.push_back({at, *at});
            }
        }
        if (kept.size() > limit) {
            for (std::int64_t r = v.v0; r < v.v1; ++r) {
                CopyMarkedRow(e, r, map + r * words, v.u0, v.u1);
            }
            return;
        }
    }
    StretchCopy(e.page, {e.X + v.u0, e.Y + v.v0, e.X + v.u1, e.Y + v.v1}, e.work,
                {v.u0, v.v0, v.u1, v.v1});
    for (const auto& k : kept) {
        *k.at = k.value;
    }
}

// Draws count random (o, t) pairs, o = Random(SW) then t = Random(SH), and
// hands each to mark.
template <class Mark>
void RandomPairs(const Effect& e, std::int64_t count, Mark mark) {
    const std::array<int, 2> bounds{static_cast<int>(e.SW), static_cast<int>(e.SH)};
    std::array<int, 4096> numbers;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t batch =
            std::min<std::int64_t>(count - done, std::int64_t(numbers.size() / 2));
        const std::span<int> out(numbers.data(), static_cast<std::size_t>(batch * 2));
        e.random.fill(out, bounds);
        for (std::int64_t b = 0; b < batch; ++b) {
            mark(out[static_cast<std::size_t>(2 * b)], out[static_cast<std::size_t>(2 * b + 1)]);
        }
        done += batch;
    }
}

}  // namespace

namespace {

// Grows marked corners of a words-per-row bit map into the side x side
// squares they start, clipped to the picture. A run of n marks OR-ed with
// itself shifted by k covers n + k: doubling passes (1, 2, 4, ...) and a last
// partial one reach the side, along the rows, then down the columns.
template <int Side>
constexpr std::pair<std::array<int, 8>, int> kWidening = [] {
    std::array<int, 8> p{};
    int n = 0;
    for (int r = 1; r < Side;) {
        const int k = std::min(r, Side - r);
        p[static_cast<std::size_t>(n++)] = k;
        r += k;
    }
    return std::pair{p, n};
}();

template <int Side>
void WidenRows(std::uint64_t* map, std::int64_t words, std::int64_t width, std::int64_t first,
               std::int64_t last) {
    constexpr auto passes = kWidening<Side>;
    // The columns the last word holds: 1 .. 64 of them.
    const std::uint64_t lastMask = BitsBetween(0, static_cast<int>((width - 1) % 64 + 1));
    for (std::int64_t y = first; y < last; ++y) {
        std::uint64_t* row = map + y * words;
        // Each word needs itself and the top bits of its left neighbour, as
        // they were: from the last word.
        auto widen = [&](std::uint64_t hi, std::uint64_t lo) {
            for (int i = 0; i < passes.second; ++i) {
                const int k = passes.first[static_cast<std::size_t>(i)];
                hi |= (hi << k) | (lo >> (64 - k));
                lo |= lo << k;
            }
            return hi;
        };
        std::int64_t w = words - 1;
#if defined(__SSE2__)
        // Two words at a time: (w - 1, w) with their neighbours (w - 2, w - 1).
        for (; w >= 2; w -= 2) {
            __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + w - 1));
            __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + w - 2));
            for (int i = 0; i < passes.second; ++i) {
                const int k = passes.first[static_cast<std::size_t>(i)];
                const __m128i left = _mm_cvtsi32_si128(k);
                const __m128i right = _mm_cvtsi32_si128(64 - k);
                hi = _mm_or_si128(hi,
                                  _mm_or_si128(_mm_sll_epi64(hi, left), _mm_srl_epi64(lo, right)));
                lo = _mm_or_si128(lo, _mm_sll_epi64(lo, left));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + w - 1), hi);
        }
#endif
        for (; w >= 0; --w) {
            row[w] = widen(row[w], w > 0 ? row[w - 1] : 0);
        }
        row[words - 1] &= lastMask;
    }
}

template <int Side>
void WidenColumns(std::uint64_t* map, std::int64_t words, std::int64_t rows) {
    constexpr auto passes = kWidening<Side>;
    for (int i = 0; i < passes.second; ++i) {
        const std::int64_t k = passes.first[static_cast<std::size_t>(i)];
        // Each row needs the row k above it as it was: from the last row.
        for (std::int64_t y = rows - 1; y >= k; --y) {
            std::uint64_t* __restrict row = map + y * words;
            const std::uint64_t* __restrict above = map + (y - k) * words;
            for (std::int64_t w = 0; w < words; ++w) {
                row[w] |= above[w];
            }
        }
    }
}

}  // namespace

void DrawRandomBlocks(const Effect& e) {
    e.random.beginStep();
    if (e.SW < 1 || e.SH < 1) {
        return;
    }
    const double bw = std::max(double(e.SW) / 100.0, 1.0);
    const double bh = std::max(double(e.SH) / 100.0, 1.0);
    const std::int64_t count = 5000 / e.s + 1;
    const Visible v = VisiblePart(e);
    // Each block copies (o, t, Round(o + bw), Round(t + bh)) to the same
    // place in the element, so overlapping blocks write the same values and
    // their order does not matter: draw them row by row down the page, which
    // touches each row once instead of jumping across the page per block.
    StepScratch& scratch = Scratch();
    std::vector<Block>& blocks = scratch.blocks;
    std::vector<std::int32_t>& startsAt = scratch.startsAt;  // per row: first block
    std::vector<Block>& sorted = scratch.sorted;
    blocks.clear();
    RandomPairs(e, count, [&](std::int64_t o, std::int64_t t) {
        const std::int64_t left = std::max(o, v.u0);
        const std::int64_t right = std::min({Round(double(o) + bw), e.SW, v.u1});
        const std::int64_t top = std::max(t, v.v0);
        const std::int64_t bottom = std::min({Round(double(t) + bh), e.SH, v.v1});
        if (left < right && top < bottom) {
            blocks.push_back(
                {std::int32_t(left), std::int32_t(right), std::int32_t(top), std::int32_t(bottom)});
        }
    });
    if (blocks.empty()) {
        return;
    }
    // Counting sort by top row.
    startsAt.assign(static_cast<std::size_t>(e.SH + 1), 0);
    for (const Block& b : blocks) {
        ++startsAt[static_cast<std::size_t>(b.top) + 1];
    }
    for (std::size_t r = 1; r < startsAt.size(); ++r) {
        startsAt[r] += startsAt[r - 1];
    }
    sorted.resize(blocks.size());
    for (const Block& b : blocks) {
        sorted[static_cast<std::size_t>(startsAt[static_cast<std::size_t>(b.top)]++)] = b;
    }
    // The blocks crossing the current row; a row's pixels stay in the cache
    // while its blocks are copied, in any order.
    std::vector<Block>& active = scratch.active;
    active.clear();
    std::size_t taken = 0;
    for (std::int64_t y = v.v0; y < v.v1; ++y) {
        while (taken < sorted.size() && sorted[taken].top == y) {
            active.push_back(sorted[taken++]);
        }
        if (active.empty()) {
            continue;
        }
        std::uint32_t* d = e.page.row(y + e.Y);
        const std::uint32_t* s = e.work.row(y);
        // Ask for the pixels two rows down while this row is copied: the
        // blocks are short runs the hardware does not see coming.
        if (y + 2 < v.v1) {
            const std::uint32_t* nd = e.page.row(y + 2 + e.Y);
            const std::uint32_t* ns = e.work.row(y + 2);
            for (const Block& b : active) {
                __builtin_prefetch(ns + b.left);
                __builtin_prefetch(ns + (b.right - 1));
                __builtin_prefetch(nd + (e.X + b.left), 1);
                __builtin_prefetch(nd + (e.X + b.right - 1), 1);
            }
        }
        for (std::size_t k = 0; k < active.size();) {
            const Block& b = active[k];
            CopyPixels(d + (e.X + b.left), s + b.left, b.right - b.left);
            if (b.bottom == y + 1) {
                active[k] = active.back();
                active.pop_back();
            } else {
                ++k;
            }
        }
    }
}

void DrawRandomSquares(const Effect& e) {
    e.random.beginStep();
    if (e.SW < 1 || e.SH < 1) {
        return;
    }
    const std::int64_t area = e.SW * e.SH;
    const int side = area < 1000 ? 1 : area <= 9999 ? 5 : area <= 99999 ? 8 : 10;
    const std::int64_t count = area / (std::int64_t{e.s} * 10) + 1;

    // Every square copies (o, t, o+side, t+side) of the picture to the same
    // place in the element, so overlapping squares write the same values: the
    // step draws the union of its squares, each pixel once. The squares'
    // top-left corners are marked in a bit map (one bit per pixel), grown into
    // the squares, and the marked pixels copied row by row.
    const std::int64_t words = (e.SW + 63) / 64;
    std::vector<std::uint64_t>& corners = Scratch().map;
    corners.assign(static_cast<std::size_t>(words * e.SH), 0);
    std::uint64_t* map = corners.data();
    RandomPairs(e, count, [map, words](std::int64_t o, std::int64_t t) {
        map[t * words + (o >> 6)] |= std::uint64_t{1} << (o & 63);
    });
    const Visible v = VisiblePart(e);
    if (v.empty()) {
        return;
    }
    switch (side) {
        case 5:
            WidenRows<5>(map, words, e.SW, 0, e.SH);
            WidenColumns<5>(map, words, e.SH);
            break;
        case 8:
            WidenRows<8>(map, words, e.SW, 0, e.SH);
            WidenColumns<8>(map, words, e.SH);
            break;
        case 10:
            WidenRows<10>(map, words, e.SW, 0, e.SH);
            WidenColumns<10>(map, words, e.SH);
            break;
        default:
            break;  // side 1: the corners are the squares
    }
    CopyMarked(e, map, words, v);
}

void DrawRandomLines(int number, const Effect& e) {
    e.random.beginStep();
    const bool rows = number == 26;
    const std::int64_t extent = rows ? e.SH : e.SW;
    if (extent < 1) {
        return;
    }
    std::array<int, 51> pick{};
    const int bound = static_cast<int>(extent);
    e.random.fill(pick, std::span<const int>(&bound, 1));
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    if (rows) {
        for (const int r : pick) {
            StretchCopy(e.page, {X, Y + r, X + W, Y + r + 1}, e.work, {0, r, SW, r + 1});
        }
        return;
    }
    // Columns: every line (c, 0, c+1, SH) -> (X+c, Y, X+c+1, Y+H) shares one
    // row mapping, so draw them row by row rather than down each column.
    const AxisMap rowMap(Y, Y + H, e.page.height, 0, SH, SH);
    if (rowMap.empty()) {
        return;
    }
    std::array<int, 51> columns{};
    int n = 0;
    for (const int c : pick) {
        if (X + c >= 0 && X + c < e.page.width) {
            columns[static_cast<std::size_t>(n++)] = c;
        }
    }
    for (int i = 0; i < rowMap.size(); ++i) {
        std::uint32_t* d = e.page.row(rowMap.first() + i);
        const std::uint32_t* s = e.work.row(rowMap.at(i));
        for (int k = 0; k < n; ++k) {
            const int c = columns[static_cast<std::size_t>(k)];
            d[X + c] = s[c];
        }
    }
}

}  // namespace transitions::detail
