// Wipes, corners, centre lines, boxes, strips and the random effects.

#include "transitions/effects.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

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

void CopyOneToOne(const Effect& e, std::int64_t left, std::int64_t top, std::int64_t width,
                  std::int64_t height) {
    std::int64_t x0 = std::max<std::int64_t>({left, 0, -e.X});
    std::int64_t x1 = std::min<std::int64_t>({left + width, e.SW, e.page.width() - e.X});
    std::int64_t y0 = std::max<std::int64_t>({top, 0, -e.Y});
    std::int64_t y1 = std::min<std::int64_t>({top + height, e.SH, e.page.height() - e.Y});
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
    for (std::int64_t y = y0; y < y1; ++y) {
        std::memcpy(RowOf(e.page, static_cast<int>(y + e.Y)) + (x0 + e.X),
                    RowOf(e.work, static_cast<int>(y)) + x0, bytes);
    }
}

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
            const std::int64_t y = Round(double(SH * r[k]) / 100.0);
            if (number == 21) {  // from y to the bottom, given from the bottom
                batch.copy({X + c0, Y + H, X + c1, Y + y}, {c0, SH, c1, y});
            } else {  // from the top to y
                batch.copy({X + c0, Y, X + c1, Y + y}, {c0, 0, c1, y});
            }
        } else {
            const std::int64_t r0 = Round(k * rowHeight);
            const std::int64_t r1 = Round((k + 1) * rowHeight);
            const std::int64_t x = Round(double(SW * r[k]) / 100.0);
            if (number == 23) {  // from the left to x
                batch.copy({X, Y + r0, X + x, Y + r1}, {0, r0, x, r1});
            } else {  // from x to the right, given from the right
                batch.copy({X + W, Y + r0, X + x, Y + r1}, {SW, r0, x, r1});
            }
        }
    }
}

void DrawRandomBlocks(const Effect& e) {
    e.random.beginStep();
    if (e.SW < 1 || e.SH < 1) {
        return;
    }
    const double bw = std::max(double(e.SW) / 100.0, 1.0);
    const double bh = std::max(double(e.SH) / 100.0, 1.0);
    const std::int64_t count = 5000 / e.s + 1;
    const std::array<int, 2> bounds{static_cast<int>(e.SW), static_cast<int>(e.SH)};
    std::array<int, 2048> numbers;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t batch = std::min<std::int64_t>(count - done, numbers.size() / 2);
        const std::span<int> out(numbers.data(), static_cast<std::size_t>(batch * 2));
        e.random.fill(out, bounds);
        for (std::int64_t b = 0; b < batch; ++b) {
            const std::int64_t o = out[static_cast<std::size_t>(2 * b)];
            const std::int64_t t = out[static_cast<std::size_t>(2 * b + 1)];
            const std::int64_t right = Round(double(o) + bw);
            const std::int64_t bottom = Round(double(t) + bh);
            CopyOneToOne(e, o, t, right - o, bottom - t);
        }
        done += batch;
    }
}

namespace {

// The pixels that a set of equal squares covers, as one bit per pixel of the
// picture. Every square copies the picture to the same place in the element,
// so drawing their union once gives the page that drawing them one by one
// would.
class SquareCoverage {
public:
    SquareCoverage(std::int64_t width, std::int64_t height)
        : width_(width), height_(height), words_((width + 63) / 64),
          bits_(static_cast<std::size_t>(words_ * height), 0) {}

    void mark(std::int64_t x, std::int64_t y) {
        bits_[static_cast<std::size_t>(y * words_ + (x >> 6))] |= std::uint64_t{1} << (x & 63);
    }

    // Turns every marked corner into a side x side square (clipped to the
    // picture): first along the rows, in place, then down the columns as
    // each row is read.
    void grow(int side) {
        side_ = side;
        if (side <= 1) {
            return;
        }
        const std::uint64_t lastMask =
            (width_ % 64) == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (width_ % 64)) - 1;
        for (std::int64_t y = 0; y < height_; ++y) {
            std::uint64_t* row = &bits_[static_cast<std::size_t>(y * words_)];
            for (std::int64_t w = words_ - 1; w >= 0; --w) {
                const std::uint64_t cur = row[w];
                const std::uint64_t prev = w > 0 ? row[w - 1] : 0;
                std::uint64_t v = cur;
                for (int d = 1; d < side; ++d) {
                    v |= (cur << d) | (prev >> (64 - d));
                }
                row[w] = v;
            }
            row[words_ - 1] &= lastMask;
        }
    }

    // Row y of the grown squares into out (words_ words).
    void row(std::int64_t y, std::uint64_t* out) const {
        std::fill(out, out + words_, 0);
        const std::int64_t from = std::max<std::int64_t>(0, y - side_ + 1);
        for (std::int64_t r = from; r <= y; ++r) {
            const std::uint64_t* src = &bits_[static_cast<std::size_t>(r * words_)];
            for (std::int64_t w = 0; w < words_; ++w) {
                out[w] |= src[w];
            }
        }
    }

    std::int64_t words() const { return words_; }

private:
    std::int64_t width_, height_, words_;
    int side_ = 1;
    std::vector<std::uint64_t> bits_;
};

}  // namespace

void DrawRandomSquares(const Effect& e) {
    e.random.beginStep();
    if (e.SW < 1 || e.SH < 1) {
        return;
    }
    const std::int64_t area = e.SW * e.SH;
    const int side = area < 1000 ? 1 : area <= 9999 ? 5 : area <= 99999 ? 8 : 10;
    const std::int64_t count = area / (std::int64_t{e.s} * 10) + 1;
    SquareCoverage coverage(e.SW, e.SH);
    const std::array<int, 2> bounds{static_cast<int>(e.SW), static_cast<int>(e.SH)};
    std::array<int, 4096> numbers;
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t batch = std::min<std::int64_t>(count - done, numbers.size() / 2);
        const std::span<int> out(numbers.data(), static_cast<std::size_t>(batch * 2));
        e.random.fill(out, bounds);
        for (std::int64_t b = 0; b < batch; ++b) {
            coverage.mark(out[static_cast<std::size_t>(2 * b)],
                          out[static_cast<std::size_t>(2 * b + 1)]);
        }
        done += batch;
    }
    coverage.grow(side);

    // Copy the covered pixels, clipped to the page.
    const std::int64_t u0 = std::max<std::int64_t>(0, -e.X);
    const std::int64_t u1 = std::min<std::int64_t>(e.SW, e.page.width() - e.X);
    const std::int64_t v0 = std::max<std::int64_t>(0, -e.Y);
    const std::int64_t v1 = std::min<std::int64_t>(e.SH, e.page.height() - e.Y);
    if (u0 >= u1 || v0 >= v1) {
        return;
    }
    std::vector<std::uint64_t> row(static_cast<std::size_t>(coverage.words()));
    for (std::int64_t v = v0; v < v1; ++v) {
        coverage.row(v, row.data());
        std::uint32_t* d = RowOf(e.page, static_cast<int>(v + e.Y)) + e.X;
        const std::uint32_t* s = RowOf(e.work, static_cast<int>(v));
        auto copyRun = [&](std::int64_t a, std::int64_t b) {
            a = std::max(a, u0);
            b = std::min(b, u1);
            if (a < b) {
                std::memcpy(d + a, s + a, static_cast<std::size_t>(b - a) * 4);
            }
        };
        std::int64_t runStart = -1;
        for (std::int64_t w = 0; w < coverage.words(); ++w) {
            const std::uint64_t bits = row[static_cast<std::size_t>(w)];
            const std::int64_t base = w * 64;
            if (bits == ~std::uint64_t{0}) {
                if (runStart < 0) {
                    runStart = base;
                }
                continue;
            }
            int bit = 0;
            while (bit < 64) {
                const std::uint64_t rest = bits >> bit;
                if (runStart >= 0) {
                    const int ones = std::countr_one(rest);
                    bit += ones;
                    if (bit >= 64) {
                        break;
                    }
                    copyRun(runStart, base + bit);
                    runStart = -1;
                } else {
                    if (rest == 0) {
                        break;
                    }
                    bit += std::countr_zero(rest);
                    runStart = base + bit;
                }
            }
        }
        if (runStart >= 0) {
            copyRun(runStart, coverage.words() * 64);
        }
    }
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
    for (const int v : pick) {
        if (rows) {
            StretchCopy(e.page, {X, Y + v, X + W, Y + v + 1}, e.work, {0, v, SW, v + 1});
        } else {
            StretchCopy(e.page, {X + v, Y, X + v + 1, Y + H}, e.work, {v, 0, v + 1, SH});
        }
    }
}

}  // namespace transitions::detail
