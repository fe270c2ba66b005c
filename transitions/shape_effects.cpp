// The zoom, the bands and the shaped masks.

#include "transitions/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace transitions::detail {

void DrawZoomFromCentre(const Effect& e, std::int64_t p) {
    const std::int64_t hw = Round(double(p) * (double(e.SW) / 2.0) / 100.0);
    const std::int64_t hh = Round(double(p) * (double(e.SH) / 2.0) / 100.0);
    const std::int64_t mx = e.X + Half(e.W);
    const std::int64_t my = e.Y + Half(e.H);
    StretchWhole(e.page, {mx - hw, my - hh, mx + hw, my + hh}, e.work);
}

void DrawBandsInward(const Effect& e, std::int64_t p) {
    const std::int64_t w = e.scaledWidth(p);
    const std::int64_t h = e.scaledHeight(p);
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    CopyBatch batch(e.page, e.work);
    batch.copy({X, Y, X + W, Y + h}, {0, 0, SW, h});
    batch.copy({X, Y + H, X + SW, Y + SH - h}, {0, SH, SW, SH - h});
    batch.copy({X, Y, X + w, Y + H}, {0, 0, w, SH});
    batch.copy({X + W, Y, X + W - w, Y + H}, {SW, 0, SW - w, SH});
}

void DrawBandsAndCentre(int number, const Effect& e, std::int64_t p) {
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    const std::int64_t bw = Round(double(SW * p) / 400.0);
    const std::int64_t bh = Round(double(SH * p) / 400.0);
    const std::int64_t cx = Half(SW);
    const std::int64_t cy = Half(SH);
    CopyBatch batch(e.page, e.work);
    batch.copy({X, Y, X + W, Y + bh}, {0, 0, SW, bh});
    const std::int64_t bottom = number == 30 ? H - bh : SH - bh;
    batch.copy({X, Y + H, X + W, Y + bottom}, {0, SH, SW, SH - bh});
    batch.copy({X, Y, X + bw, Y + H}, {0, 0, bw, SH});
    batch.copy({X + W, Y, X + W - bw, Y + H}, {SW, 0, SW - bw, SH});
    const std::int64_t mx = X + Half(W);
    const std::int64_t my = Y + Half(H);
    if (number == 30) {
        batch.copy({mx - bw, my - bh, mx + bw, my + bh}, {cx - bw, cy - bh, cx + bw, cy + bh});
    } else {
        batch.whole({mx - bw, my - bh, mx + bw, my + bh});
    }
}

void DrawHourglassBands(const Effect& e, std::int64_t p) {
    const auto X = e.X, Y = e.Y, W = e.W, H = e.H, SW = e.SW, SH = e.SH;
    const std::int64_t d = Round(double(SW * p) / 200.0);
    CopyBatch batch(e.page, e.work);
    // The right band, given from the right edge inwards; then the left band.
    batch.copy({X + W, Y, X + Round(double(W) - double(d) / 2.0), Y + H},
               {SW, 0, SW - Half(d), SH});
    batch.copy({X, Y, X + Half(d), Y + H}, {0, 0, Half(d), SH});
}

// ---------------------------------------------------------------------------
// Masks. The shape is drawn in picture coordinates and covers every pixel
// whose centre lies inside it or on its outline. The picture shows inside the
// shape, except its pure red pixels (red keys the picture out); the page
// shows everywhere else. The composite is made at the picture's size from the
// page's element rectangle and stretched back onto it, all in one pass.

namespace {

using Wide = __int128;

Wide FloorDiv(Wide a, Wide b) {  // b > 0
    Wide q = a / b;
    if ((a % b) != 0 && a < 0) {
        --q;
    }
    return q;
}
Wide CeilDiv(Wide a, Wide b) {
    return -FloorDiv(-a, b);
}

struct Point {
    std::int64_t x, y;
};

// Pixels [first, last] of a row, inclusive.
struct Run {
    std::int64_t first, last;
    bool empty() const { return first > last; }
};

// The run of a convex polygon on row y: pixels whose centre (x + 1/2,
// y + 1/2) lies inside or on the polygon. Exact, in doubled coordinates.
Run ConvexRun(const Point* v, int n, std::int64_t y) {
    const Wide yc = 2 * Wide(y) + 1;
    bool any = false;
    // Crossings as fractions num / den, den > 0, in doubled x.
    Wide loNum = 0, loDen = 1, hiNum = 0, hiDen = 1;
    for (int i = 0; i < n; ++i) {
        const Point a = v[i];
        const Point b = v[(i + 1) % n];
        const Wide ay = 2 * Wide(a.y), by = 2 * Wide(b.y);
        if (ay == by) {
            continue;  // horizontal edges lie on even doubled rows, never on a centre
        }
        if (yc < std::min(ay, by) || yc > std::max(ay, by)) {
            continue;
        }
        // x = 2 a.x + (yc - 2 a.y) (b.x - a.x) / (b.y - a.y)
        Wide den = Wide(b.y) - a.y;
        Wide num = 2 * Wide(a.x) * den + (yc - ay) * (Wide(b.x) - a.x);
        if (den < 0) {
            den = -den;
            num = -num;
        }
        if (!any) {
            loNum = hiNum = num;
            loDen = hiDen = den;
            any = true;
        } else {
            if (num * loDen < loNum * den) {
                loNum = num;
                loDen = den;
            }
            if (num * hiDen > hiNum * den) {
                hiNum = num;
                hiDen = den;
            }
        }
    }
    if (!any) {
        return {0, -1};
    }
    // lo <= 2x + 1 <= hi
    const Wide first = CeilDiv(CeilDiv(loNum, loDen) - 1, 2);
    const Wide last = FloorDiv(FloorDiv(hiNum, hiDen) - 1, 2);
    constexpr Wide kBig = Wide(1) << 62;
    return {static_cast<std::int64_t>(std::clamp(first, -kBig, kBig)),
            static_cast<std::int64_t>(std::clamp(last, -kBig, kBig))};
}

// The run of the ellipse inscribed in (cx - a, cy - b, cx + a, cy + b):
// (2x + 1 - 2cx)^2 b^2 + (2y + 1 - 2cy)^2 a^2 <= 4 a^2 b^2.
Run EllipseRun(std::int64_t cx, std::int64_t cy, std::int64_t a, std::int64_t b, std::int64_t y) {
    if (a <= 0 || b <= 0) {
        return {0, -1};
    }
    const Wide dy = 2 * Wide(y) + 1 - 2 * Wide(cy);
    const Wide a2 = Wide(a) * a, b2 = Wide(b) * b;
    const Wide rest = 4 * a2 * b2 - dy * dy * a2;
    if (rest < 0) {
        return {0, -1};
    }
    // Largest k with k^2 b^2 <= rest.
    const Wide limit = rest / b2;
    Wide k = static_cast<Wide>(std::sqrt(static_cast<long double>(limit)));
    while (k > 0 && k * k > limit) {
        --k;
    }
    while ((k + 1) * (k + 1) <= limit) {
        ++k;
    }
    // -k <= 2x + 1 - 2cx <= k
    const Wide first = CeilDiv(2 * Wide(cx) - k - 1, 2);
    const Wide last = FloorDiv(2 * Wide(cx) + k - 1, 2);
    return {static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)};
}

// A mask shape: one ellipse, or the union of at most two convex polygons.
struct Shape {
    bool ellipse = false;
    std::int64_t cx = 0, cy = 0, a = 0, b = 0;
    std::array<std::array<Point, 6>, 2> polygons{};
    std::array<int, 2> sizes{0, 0};
    int count = 0;

    void add(std::initializer_list<Point> points) {
        int i = 0;
        for (const Point& pt : points) {
            polygons[static_cast<std::size_t>(count)][static_cast<std::size_t>(i++)] = pt;
        }
        sizes[static_cast<std::size_t>(count)] = i;
        ++count;
    }

    // The shape's runs on row y, clipped to [0, width), merged, in order.
    int runs(std::int64_t y, std::int64_t width, Run out[2]) const {
        Run r[2];
        int n = 0;
        if (ellipse) {
            r[n++] = EllipseRun(cx, cy, a, b, y);
        } else {
            for (int i = 0; i < count; ++i) {
                r[n++] = ConvexRun(polygons[static_cast<std::size_t>(i)].data(),
                                   sizes[static_cast<std::size_t>(i)], y);
            }
        }
        int m = 0;
        for (int i = 0; i < n; ++i) {
            Run c{std::max<std::int64_t>(r[i].first, 0), std::min(r[i].last, width - 1)};
            if (!c.empty()) {
                r[m++] = c;
            }
        }
        if (m == 2) {
            if (r[1].first < r[0].first) {
                std::swap(r[0], r[1]);
            }
            if (r[1].first <= r[0].last + 1) {
                r[0].last = std::max(r[0].last, r[1].last);
                m = 1;
            }
        }
        for (int i = 0; i < m; ++i) {
            out[i] = r[i];
        }
        return m;
    }
};

Shape ShapeOf(int number, const Effect& e, std::int64_t p) {
    const std::int64_t w = e.scaledWidth(p);
    const std::int64_t h = e.scaledHeight(p);
    const std::int64_t cx = Half(e.SW);
    const std::int64_t cy = Half(e.SH);
    const std::int64_t hx = Round(double(e.SW * p) / 200.0);  // Round(SW*p/200)
    const std::int64_t hy = Round(double(e.SH * p) / 200.0);  // Round(SH*p/200)
    Shape s;
    switch (number) {
        case 32:  // ellipse
            s.ellipse = true;
            s.cx = cx;
            s.cy = cy;
            s.a = w;
            s.b = h;
            break;
        case 33:  // cross: a wide and a tall rectangle
            s.add({{cx - w, cy - hy}, {cx + w, cy - hy}, {cx + w, cy + hy}, {cx - w, cy + hy}});
            s.add({{cx - hx, cy - h}, {cx + hx, cy - h}, {cx + hx, cy + h}, {cx - hx, cy + h}});
            break;
        case 34:  // upward triangle
            s.add({{cx - Half(w), cy + hy}, {cx + Half(w), cy + hy}, {cx, cy - hy}});
            break;
        case 35:  // diamond
            s.add({{cx - w, cy}, {cx + w, cy}, {cx, cy - h}});
            s.add({{cx - w, cy}, {cx + w, cy}, {cx, cy + h}});
            break;
        case 36:  // six-pointed star
            s.add({{cx - w, cy + Half(h)}, {cx + w, cy + Half(h)}, {cx, cy - h}});
            s.add({{cx - w, cy - Half(h)}, {cx + w, cy - Half(h)}, {cx, cy + h}});
            break;
        case 37:  // hourglass
            s.add({{cx - w, cy + h}, {cx + w, cy + h}, {cx, cy}});
            s.add({{cx - w, cy - h}, {cx + w, cy - h}, {cx, cy}});
            break;
        case 38:  // two opposed triangles
            s.add({{cx - w, cy + h}, {cx + w, cy + h}, {cx, cy - hy}});
            s.add({{cx - w, cy - h}, {cx + w, cy - h}, {cx, cy + hy}});
            break;
        case 39:  // hexagon
            s.add({{cx - w, cy},
                   {cx - Half(w), cy - h},
                   {cx + Half(w), cy - h},
                   {cx + w, cy},
                   {cx + Half(w), cy + h},
                   {cx - Half(w), cy + h}});
            break;
        default:
            break;
    }
    return s;
}

constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;
constexpr std::uint32_t kKeyRed = 0x00FF0000u;

// Pure red, whatever the alpha byte holds: keyed out of the picture.
constexpr bool IsKeyRed(std::uint32_t v) {
    return (v & kRgbMask) == kKeyRed;
}

// d[i] = s[i] for every i in [0, n) where s[i] is not pure red. Red is rare:
// four pixels without it are stored without reading the page.
inline void CopyUnlessRed(std::uint32_t* __restrict d, const std::uint32_t* __restrict s,
                          std::int64_t n) {
    std::int64_t i = 0;
#if defined(__SSE2__)
    const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgbMask));
    const __m128i red = _mm_set1_epi32(static_cast<int>(kKeyRed));
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(v, rgb), red);
        __m128i* out = reinterpret_cast<__m128i*>(d + i);
        if (_mm_movemask_epi8(keyed) == 0) {
            _mm_storeu_si128(out, v);
        } else {
            const __m128i old = _mm_loadu_si128(out);
            _mm_storeu_si128(out,
                             _mm_or_si128(_mm_and_si128(keyed, old), _mm_andnot_si128(keyed, v)));
        }
    }
#endif
    for (; i < n; ++i) {
        const std::uint32_t v = s[i];
        if (!IsKeyRed(v)) {
            d[i] = v;
        }
    }
}

}  // namespace

void DrawMask(int number, const Effect& e, std::int64_t p) {
    if (e.page.empty() || e.work.empty()) {
        return;
    }
    const Shape shape = ShapeOf(number, e, p);
    const std::int64_t pageW = e.page.width;
    const std::int64_t pageH = e.page.height;
    // Page pixel -> composite pixel (the composite stretched onto the page).
    AxisMap cols(e.X, e.X + e.W, pageW, 0, e.SW, e.SW);
    const AxisMap rows(e.Y, e.Y + e.H, pageH, 0, e.SH, e.SH);
    if (cols.empty() || rows.empty()) {
        return;
    }
    const int n = cols.size();
    const int x0 = cols.first();
    Run runs[2];

    // Composite pixel -> page pixel it was copied from (the element's
    // rectangle stretched into the composite), or -1 outside the page.
    auto backColumn = [&](std::int64_t px) {
        const std::int64_t x = MapCoordinate(px, 0, e.SW, e.X, e.X + e.W);
        return x >= 0 && x < pageW ? x : -1;
    };
    auto backRow = [&](std::int64_t py) {
        const std::int64_t y = MapCoordinate(py, 0, e.SH, e.Y, e.Y + e.H);
        return y >= 0 && y < pageH ? y : -1;
    };

    // When the picture has the rectangle's size the round trip gives every
    // page pixel back to itself: only the pixels inside the shape change.
    // The end checks below cannot fail once both maps are unit steps, but
    // they stay: without them the compiler keeps the copy loop's counter on
    // the stack and the masks run about a tenth slower.
    bool roundTrip = cols.isUnit() && rows.isUnit();
    if (roundTrip) {
        roundTrip = backColumn(cols.at(0)) == x0 && backColumn(cols.at(n - 1)) == x0 + n - 1 &&
                    backRow(rows.at(0)) == rows.first() &&
                    backRow(rows.at(rows.size() - 1)) == rows.first() + rows.size() - 1;
    }
    if (roundTrip) {
        const int sign = cols.isUnitForward() ? 1 : -1;
        const int offset = cols.at(0);  // px = offset + sign * i
        for (int i = 0; i < rows.size(); ++i) {
            const int py = rows.at(i);
            const int m = shape.runs(py, e.SW, runs);
            if (m == 0) {
                continue;
            }
            std::uint32_t* d = e.page.row(rows.first() + i) + x0;
            const std::uint32_t* s = e.work.row(py);
            for (int r = 0; r < m; ++r) {
                // Destination indices whose px lies in the run.
                std::int64_t i0, i1;
                if (sign == 1) {
                    i0 = runs[r].first - offset;
                    i1 = runs[r].last - offset;
                } else {
                    i0 = offset - runs[r].last;
                    i1 = offset - runs[r].first;
                }
                i0 = std::max<std::int64_t>(i0, 0);
                i1 = std::min<std::int64_t>(i1, n - 1);
                if (i0 > i1) {
                    continue;
                }
                if (sign == 1) {
                    CopyUnlessRed(d + i0, s + offset + i0, i1 - i0 + 1);
                } else {
                    for (std::int64_t k = i0; k <= i1; ++k) {
                        const std::uint32_t v = s[offset - k];
                        if (!IsKeyRed(v)) {
                            d[k] = v;
                        }
                    }
                }
            }
        }
        return;
    }

    // General case: the page outside the shape is resampled through the
    // composite, so read it from a copy of the rectangle taken before drawing.
    const int y0 = rows.first();
    StepScratch& scratch = Scratch();
    scratch.before.resize(static_cast<std::size_t>(n) * rows.size());
    std::uint32_t* const before = scratch.before.data();
    for (int i = 0; i < rows.size(); ++i) {
        CopyPixels(before + std::size_t(i) * n, e.page.row(y0 + i) + x0, n);
    }
    cols.materialise();
    const int* colMap = cols.table();
    scratch.backOf.resize(static_cast<std::size_t>(e.SW));
    std::int64_t* const backOf = scratch.backOf.data();
    for (std::int64_t px = 0; px < e.SW; ++px) {
        const std::int64_t x = backColumn(px);
        backOf[px] = x >= x0 && x < x0 + n ? x - x0 : -1;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const int py = rows.at(i);
        const int m = shape.runs(py, e.SW, runs);
        const std::int64_t yp = backRow(py);
        const bool haveRow = yp >= y0 && yp < y0 + rows.size();
        const std::uint32_t* b =
            haveRow ? before + std::size_t(yp - y0) * std::size_t(n) : nullptr;
        std::uint32_t* d = e.page.row(y0 + i) + x0;
        const std::uint32_t* s = e.work.row(py);
        for (int k = 0; k < n; ++k) {
            const int px = colMap[k];
            bool inside = false;
            for (int r = 0; r < m; ++r) {
                inside = inside || (px >= runs[r].first && px <= runs[r].last);
            }
            if (inside && !IsKeyRed(s[px])) {
                d[k] = s[px];
                continue;
            }
            const std::int64_t xb = backOf[px];
            if (b != nullptr && xb >= 0) {
                d[k] = b[xb];
            }
            // Otherwise the composite took nothing from the page there: the
            // page keeps its pixel.
        }
    }
}

}  // namespace transitions::detail
