#include "reference_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ref {

Grid Grid::of(const QImage& image) {
    Grid g(image.width(), image.height());
    for (int y = 0; y < g.h; ++y) {
        for (int x = 0; x < g.w; ++x) {
            g.put(x, y, image.pixel(x, y));
        }
    }
    return g;
}

QImage Grid::toImage() const {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, at(x, y));
        }
    }
    return image;
}

i64 Rnd(double v) {
    return static_cast<i64>(std::nearbyint(v));
}
i64 half(i64 v) {
    return Rnd(double(v) / 2.0);
}

std::optional<i64> SourceOf(i64 d, i64 d0, i64 d1, i64 s0, i64 s1) {
    const i64 n = std::llabs(d1 - d0);
    const i64 m = std::llabs(s1 - s0);
    if (n == 0 || m == 0) {
        return std::nullopt;
    }
    // Pixels of the span [min, max); counted from the first edge as given.
    const i64 lo = std::min(d0, d1);
    if (d < lo || d >= lo + n) {
        return std::nullopt;
    }
    const i64 k = d1 > d0 ? d - d0 : d0 - 1 - d;
    const i64 j = static_cast<i64>(static_cast<__int128>(k) * m / n);
    return s1 > s0 ? s0 + j : s0 - 1 - j;
}

void Copy(Grid& dst, const R& d, const Grid& src, const R& s) {
    const i64 x0 = std::max<i64>(0, std::min(d.l, d.r));
    const i64 x1 = std::min<i64>(dst.w, std::max(d.l, d.r));
    const i64 y0 = std::max<i64>(0, std::min(d.t, d.b));
    const i64 y1 = std::min<i64>(dst.h, std::max(d.t, d.b));
    for (i64 y = y0; y < y1; ++y) {
        const auto sy = SourceOf(y, d.t, d.b, s.t, s.b);
        if (!sy) {
            continue;
        }
        for (i64 x = x0; x < x1; ++x) {
            const auto sx = SourceOf(x, d.l, d.r, s.l, s.r);
            if (sx && src.inside(*sx, *sy) && src.isSet(*sx, *sy)) {
                dst.put(x, y, src.at(*sx, *sy));
            }
        }
    }
}

void Whole(Grid& dst, const R& d, const Grid& src) {
    Copy(dst, d, src, R{0, 0, src.w, src.h});
}

char RuleOf(int n) {
    // The catalogue's rule column.
    static const char* const kRules =
        "?N"               // 0, 1
        "AAACAAAAAAAAAEA"  // 2..16
        "AAAA"
        "AAAA"      // 17..24
        "BBB"       // 25..27
        "CCCCCCCC"  // 28..35
        "DHDD";     // 36..39
    return n >= 0 && n <= 39 ? kRules[n] : '?';
}

namespace {

struct Ctx {
    const Inputs& in;
    const Grid& pic;
    Grid& page;
    transitions::RandomSource& random;
    int s;
    i64 X, Y, W, H, SW, SH;
};

void Reveal(Ctx& c, R src, R dst) {
    if (c.in.Param != 0) {
        Whole(c.page, dst, c.pic);
    } else {
        Copy(c.page, dst, c.pic, src);
    }
}

// Cross product sign of (b - a) x (p - a) in doubled coordinates.
__int128 Cross(i64 ax, i64 ay, i64 bx, i64 by, i64 px2, i64 py2) {
    return (__int128(2 * bx - 2 * ax)) * (py2 - 2 * ay) -
           (__int128(2 * by - 2 * ay)) * (px2 - 2 * ax);
}

// Pixel centre inside or on the closed convex polygon. The sign test alone
// would take a flat polygon (a segment or a point) for its whole line, so the
// centre must also lie within the polygon's bounds.
bool InConvex(const std::vector<std::pair<i64, i64>>& v, i64 x, i64 y) {
    const i64 px2 = 2 * x + 1, py2 = 2 * y + 1;
    i64 minX = v[0].first, maxX = minX, minY = v[0].second, maxY = minY;
    for (const auto& [vx, vy] : v) {
        minX = std::min(minX, vx);
        maxX = std::max(maxX, vx);
        minY = std::min(minY, vy);
        maxY = std::max(maxY, vy);
    }
    if (px2 < 2 * minX || px2 > 2 * maxX || py2 < 2 * minY || py2 > 2 * maxY) {
        return false;
    }
    bool pos = false, neg = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const auto [ax, ay] = v[i];
        const auto [bx, by] = v[(i + 1) % v.size()];
        const __int128 c = Cross(ax, ay, bx, by, px2, py2);
        pos = pos || c > 0;
        neg = neg || c < 0;
    }
    return !(pos && neg);
}

}  // namespace

std::vector<char> MaskShape(int number, i64 p, i64 SW, i64 SH) {
    std::vector<char> m(std::size_t(SW * SH), 0);
    const i64 w = Rnd(double(SW * p) / 100.0);
    const i64 h = Rnd(double(SH * p) / 100.0);
    const i64 cx = half(SW), cy = half(SH);
    const i64 a = Rnd(double(SH * p) / 200.0);  // Round(SH*p/200)
    const i64 bx = Rnd(double(SW * p) / 200.0);
    using Poly = std::vector<std::pair<i64, i64>>;
    std::vector<Poly> polys;
    switch (number) {
        case 33:
            polys.push_back(
                {{cx - w, cy - a}, {cx + w, cy - a}, {cx + w, cy + a}, {cx - w, cy + a}});
            polys.push_back(
                {{cx - bx, cy - h}, {cx + bx, cy - h}, {cx + bx, cy + h}, {cx - bx, cy + h}});
            break;
        case 34:
            polys.push_back({{cx - half(w), cy + a}, {cx + half(w), cy + a}, {cx, cy - a}});
            break;
        case 35:
            polys.push_back({{cx - w, cy}, {cx + w, cy}, {cx, cy - h}});
            polys.push_back({{cx - w, cy}, {cx + w, cy}, {cx, cy + h}});
            break;
        case 36:
            polys.push_back({{cx - w, cy + half(h)}, {cx + w, cy + half(h)}, {cx, cy - h}});
            polys.push_back({{cx - w, cy - half(h)}, {cx + w, cy - half(h)}, {cx, cy + h}});
            break;
        case 37:
            polys.push_back({{cx - w, cy + h}, {cx + w, cy + h}, {cx, cy}});
            polys.push_back({{cx - w, cy - h}, {cx + w, cy - h}, {cx, cy}});
            break;
        case 38:
            polys.push_back({{cx - w, cy + h}, {cx + w, cy + h}, {cx, cy - a}});
            polys.push_back({{cx - w, cy - h}, {cx + w, cy - h}, {cx, cy + a}});
            break;
        case 39:
            polys.push_back({{cx - w, cy},
                             {cx - half(w), cy - h},
                             {cx + half(w), cy - h},
                             {cx + w, cy},
                             {cx + half(w), cy + h},
                             {cx - half(w), cy + h}});
            break;
        default:
            break;
    }
    for (i64 y = 0; y < SH; ++y) {
        for (i64 x = 0; x < SW; ++x) {
            bool in = false;
            if (number == 32) {
                // Ellipse in the box (cx - w, cy - h, cx + w, cy + h).
                // ((x + 1/2 - cx) / w)^2 + ((y + 1/2 - cy) / h)^2 <= 1, in
                // doubled integers.
                if (w > 0 && h > 0) {
                    const __int128 dx = 2 * x + 1 - 2 * cx, dy = 2 * y + 1 - 2 * cy;
                    in = dx * dx * h * h + dy * dy * w * w <= __int128(4) * w * w * h * h;
                }
            } else {
                for (const Poly& poly : polys) {
                    in = in || InConvex(poly, x, y);
                }
            }
            m[std::size_t(y * SW + x)] = in ? 1 : 0;
        }
    }
    return m;
}

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;  // (255, 0, 0)
constexpr std::uint32_t kGreen = 0xFF008000u;

bool IsRed(std::uint32_t v) {
    return (v & 0xFFFFFF) == 0xFF0000;
}

// The mask step as the effect describes it: mask bitmap, keyed picture,
// composite over a copy of the page, stretched back.
void MaskStep(Ctx& c, int number, i64 p) {
    const i64 SW = c.SW, SH = c.SH;
    if (SW <= 0 || SH <= 0) {
        return;
    }
    const std::vector<char> shape = MaskShape(number, p, SW, SH);
    // The mask: red, with the shape green.
    Grid mask{int(SW), int(SH)};
    for (i64 y = 0; y < SH; ++y) {
        for (i64 x = 0; x < SW; ++x) {
            mask.put(x, y, shape[std::size_t(y * SW + x)] ? kGreen : kRed);
        }
    }
    // The mask, green transparent, drawn over a copy of the picture.
    Grid keyed = c.pic;
    for (i64 y = 0; y < SH; ++y) {
        for (i64 x = 0; x < SW; ++x) {
            if (mask.at(x, y) != kGreen) {
                keyed.put(x, y, mask.at(x, y));
            }
        }
    }
    // A bitmap of the page's rectangle with the keyed picture, red
    // transparent, drawn on it.
    Grid third{int(SW), int(SH)};
    Copy(third, R{0, 0, SW, SH}, c.page, R{c.X, c.Y, c.X + c.W, c.Y + c.H});
    for (i64 y = 0; y < SH; ++y) {
        for (i64 x = 0; x < SW; ++x) {
            if (!IsRed(keyed.at(x, y))) {
                third.put(x, y, keyed.at(x, y));
            }
        }
    }
    // That bitmap stretched onto the page.
    Copy(c.page, R{c.X, c.Y, c.X + c.W, c.Y + c.H}, third, R{0, 0, SW, SH});
}

void Draw(Ctx& c, int n, i64 p) {
    const i64 X = c.X, Y = c.Y, W = c.W, H = c.H, SW = c.SW, SH = c.SH;
    const i64 w = Rnd(double(SW * p) / 100.0);
    const i64 h = Rnd(double(SH * p) / 100.0);
    const bool stretch = c.in.Param != 0;
    switch (n) {
        case 2:
            Reveal(c, {0, SH - h, SW, SH}, {X, Y + H - h, X + SW, Y + H});
            break;
        case 3:
            Reveal(c, {0, 0, w, SH}, {X, Y, X + w, Y + H});
            break;
        case 4:
            Reveal(c, {0, 0, SW, h}, {X, Y, X + W, Y + h});
            break;
        case 6:
            Reveal(c, {SW - w, 0, SW, SH}, {X + W - w, Y, X + W, Y + H});
            break;
        case 7:
            Reveal(c, {SW - w, SH - h, SW, SH}, {X + W - w, Y + H - h, X + W, Y + H});
            break;
        case 8:
            Reveal(c, {0, 0, w, h}, {X, Y, X + w, Y + h});
            break;
        case 9:
            Reveal(c, {0, SH - h, w, SH}, {X, Y + H - h, X + w, Y + H});
            break;
        case 10:
            Reveal(c, {SW - w, 0, SW, h}, {X + W - w, Y, X + W, Y + h});
            break;
        case 11:
            Reveal(c, {SW - half(w), 0, SW, SH}, {X + W - half(w), Y, X + W, Y + H});
            Reveal(c, {0, 0, half(w), SH}, {X, Y, X + half(w), Y + H});
            break;
        case 12:
            Reveal(c, {half(SW), 0, half(SW - w), SH}, {X + half(W), Y, X + half(W - w), Y + H});
            Reveal(c, {half(SW), 0, half(SW + w), SH}, {X + half(W), Y, X + half(W + w), Y + H});
            break;
        case 13:
            Reveal(c, {0, SH - half(h), SW, SH}, {X, Y + H - half(h), X + W, Y + H});
            Reveal(c, {0, 0, SW, half(h)}, {X, Y, X + W, Y + half(h)});
            break;
        case 14:
            if (stretch) {
                Whole(c.page, {X, Y + half(H) - half(h), X + W, Y + half(H)}, c.pic);
                Whole(c.page, {X, Y + half(H), X + W, Y + half(H) + half(h)}, c.pic);
            } else {
                Copy(c.page, {X, Y + half(H), X + W, Y + half(H) - half(h)}, c.pic,
                     {0, half(SH), SW, half(SH) - half(h)});
                Copy(c.page, {X, Y + half(H), X + W, Y + half(H) + half(h)}, c.pic,
                     {0, half(SH), SW, half(SH) + half(h)});
            }
            break;
        case 15:
            Copy(c.page, {X + half(W), Y + half(H), X + half(W + w), Y + half(H + h)}, c.pic,
                 {half(SW), half(SH), half(SW + w), half(SH + h)});
            Copy(c.page, {X + half(W), Y + half(H), X + half(W - w), Y + half(H + h)}, c.pic,
                 {half(SW), half(SH), half(SW - w), half(SH + h)});
            Copy(c.page, {X + half(W), Y + half(H), X + half(W - w), Y + half(H - h)}, c.pic,
                 {half(SW), half(SH), half(SW - w), half(SH - h)});
            Copy(c.page, {X + half(W), Y + half(H), X + half(W + w), Y + half(H - h)}, c.pic,
                 {half(SW), half(SH), half(SW + w), half(SH - h)});
            break;
        case 16: {
            const i64 rsx = Rnd(SW - w / 2.0), rsy = Rnd(SH - h / 2.0);
            const i64 rdx = Rnd(W - w / 2.0), rdy = Rnd(H - h / 2.0);
            Copy(c.page, {X + W, Y + H, X + rdx, Y + rdy}, c.pic, {SW, SH, rsx, rsy});
            Copy(c.page, {X, Y + H, X + half(w), Y + rdy}, c.pic, {0, SH, half(w), rsy});
            Copy(c.page, {X + W, Y, X + rdx, Y + half(h)}, c.pic, {SW, 0, rsx, half(h)});
            Copy(c.page, {X, Y, X + half(w), Y + half(h)}, c.pic, {0, 0, half(w), half(h)});
            break;
        }
        case 17:
        case 18:
        case 19:
        case 20: {
            const i64 N = c.in.Param;
            if (N < 1) {
                break;
            }
            const i64 hs = Rnd(double(SH) / double(N)), hd = Rnd(double(H) / double(N));
            const i64 ws = Rnd(double(SW) / double(N)), wd = Rnd(double(W) / double(N));
            for (i64 i = 1; i <= N; ++i) {
                const bool odd = i % 2 == 1;
                if (n == 17 || n == 18) {
                    const bool left = n == 17 ? odd : !odd;
                    if (left) {
                        Copy(c.page, {X, Y + (i - 1) * hd, X + w, Y + i * hd}, c.pic,
                             {0, (i - 1) * hs, w, i * hs});
                    } else {
                        Copy(c.page, {X + W - w, Y + (i - 1) * hd, X + W, Y + i * hd}, c.pic,
                             {SW - w, (i - 1) * hs, SW, i * hs});
                    }
                } else {
                    const bool top = n == 19 ? odd : !odd;
                    if (top) {
                        Copy(c.page, {X + (i - 1) * wd, Y, X + i * wd, Y + h}, c.pic,
                             {(i - 1) * ws, 0, i * ws, h});
                    } else {
                        Copy(c.page, {X + (i - 1) * wd, Y + H - h, X + i * wd, Y + H}, c.pic,
                             {(i - 1) * ws, SH - h, i * ws, SH});
                    }
                }
            }
            break;
        }
        case 21:
        case 22:
        case 23:
        case 24:
            c.random.beginStep();
            for (int k = 0; k < 100; ++k) {
                const int r = c.random.next(100);
                if (n <= 22) {
                    const i64 c0 = Rnd(k * (SW / 100.0)), c1 = Rnd((k + 1) * (SW / 100.0));
                    const i64 y = Rnd(double(SH * r) / 100.0);
                    if (n == 21) {
                        Copy(c.page, {X + c0, Y + H, X + c1, Y + y}, c.pic, {c0, SH, c1, y});
                    } else {
                        Copy(c.page, {X + c0, Y, X + c1, Y + y}, c.pic, {c0, 0, c1, y});
                    }
                } else {
                    const i64 r0 = Rnd(k * (SH / 100.0)), r1 = Rnd((k + 1) * (SH / 100.0));
                    const i64 x = Rnd(double(SW * r) / 100.0);
                    if (n == 23) {
                        Copy(c.page, {X, Y + r0, X + x, Y + r1}, c.pic, {0, r0, x, r1});
                    } else {
                        Copy(c.page, {X + W, Y + r0, X + x, Y + r1}, c.pic, {SW, r0, x, r1});
                    }
                }
            }
            break;
        case 5: {
            c.random.beginStep();
            if (SW < 1 || SH < 1) {
                break;
            }
            double bw = SW / 100.0, bh = SH / 100.0;
            bw = bw < 1.0 ? 1.0 : bw;
            bh = bh < 1.0 ? 1.0 : bh;
            for (int i = 0; i < 5000 / c.s + 1; ++i) {
                const i64 o = c.random.next(int(SW));
                const i64 t = c.random.next(int(SH));
                Copy(c.page, {X + o, Y + t, X + Rnd(o + bw), Y + Rnd(t + bh)}, c.pic,
                     {o, t, Rnd(o + bw), Rnd(t + bh)});
            }
            break;
        }
        case 25: {
            c.random.beginStep();
            if (SW < 1 || SH < 1) {
                break;
            }
            const i64 A = SW * SH;
            const i64 side = A < 1000 ? 1 : A <= 9999 ? 5 : A <= 99999 ? 8 : 10;
            for (i64 i = 0; i < A / (i64(c.s) * 10) + 1; ++i) {
                const i64 o = c.random.next(int(SW));
                const i64 t = c.random.next(int(SH));
                Copy(c.page, {X + o, Y + t, X + o + side, Y + t + side}, c.pic,
                     {o, t, o + side, t + side});
            }
            break;
        }
        case 26:
        case 27:
            c.random.beginStep();
            if ((n == 26 ? SH : SW) < 1) {
                break;
            }
            for (int i = 0; i < 51; ++i) {
                if (n == 26) {
                    const i64 r = c.random.next(int(SH));
                    Copy(c.page, {X, Y + r, X + W, Y + r + 1}, c.pic, {0, r, SW, r + 1});
                } else {
                    const i64 col = c.random.next(int(SW));
                    Copy(c.page, {X + col, Y, X + col + 1, Y + H}, c.pic, {col, 0, col + 1, SH});
                }
            }
            break;
        case 28: {
            const i64 hw = Rnd(p * (SW / 2.0) / 100.0), hh = Rnd(p * (SH / 2.0) / 100.0);
            Whole(c.page, {X + half(W) - hw, Y + half(H) - hh, X + half(W) + hw, Y + half(H) + hh},
                  c.pic);
            break;
        }
        case 29:
            Copy(c.page, {X, Y, X + W, Y + h}, c.pic, {0, 0, SW, h});
            Copy(c.page, {X, Y + H, X + SW, Y + SH - h}, c.pic, {0, SH, SW, SH - h});
            Copy(c.page, {X, Y, X + w, Y + H}, c.pic, {0, 0, w, SH});
            Copy(c.page, {X + W, Y, X + W - w, Y + H}, c.pic, {SW, 0, SW - w, SH});
            break;
        case 30:
        case 31: {
            const i64 bw = Rnd(double(SW * p) / 400.0), bh = Rnd(double(SH * p) / 400.0);
            const i64 cx = half(SW), cy = half(SH);
            Copy(c.page, {X, Y, X + W, Y + bh}, c.pic, {0, 0, SW, bh});
            if (n == 30) {
                Copy(c.page, {X, Y + H, X + W, Y + Rnd(double(H - bh))}, c.pic,
                     {0, SH, SW, Rnd(double(SH - bh))});
            } else {
                Copy(c.page, {X, Y + H, X + W, Y + Rnd(double(SH - bh))}, c.pic,
                     {0, SH, SW, Rnd(double(SH - bh))});
            }
            Copy(c.page, {X, Y, X + bw, Y + H}, c.pic, {0, 0, bw, SH});
            Copy(c.page, {X + W, Y, X + Rnd(double(W - bw)), Y + H}, c.pic,
                 {SW, 0, Rnd(double(SW - bw)), SH});
            if (n == 30) {
                Copy(c.page,
                     {X + half(W) - bw, Y + half(H) - bh, X + half(W) + bw, Y + half(H) + bh},
                     c.pic, {cx - bw, cy - bh, cx + bw, cy + bh});
            } else {
                const i64 cw = Rnd(p * (SW / 4.0) / 100.0), ch = Rnd(p * (SH / 4.0) / 100.0);
                Whole(c.page,
                      {X + half(W) - cw, Y + half(H) - ch, X + half(W) + cw, Y + half(H) + ch},
                      c.pic);
            }
            break;
        }
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 38:
        case 39:
            MaskStep(c, n, p);
            break;
        case 37:
            if (p <= 100) {
                MaskStep(c, n, p);
            } else {
                const i64 d = Rnd(double(SW * p) / 200.0);
                Copy(c.page, {X + W, Y, X + Rnd(W - d / 2.0), Y + H}, c.pic,
                     {SW, 0, SW - half(d), SH});
                Copy(c.page, {X, Y, X + half(d), Y + H}, c.pic, {0, 0, half(d), SH});
            }
            break;
        default:
            break;
    }
}

}  // namespace

void Step(State& st, const Inputs& in, const Grid& pic, Grid& page,
          transitions::RandomSource& random) {
    int s = st.increment < 1 ? 1 : st.increment;
    Ctx c{in, pic, page, random, s, in.X, in.Y, in.W, in.H, pic.w, pic.h};
    auto finalCopy = [&] { Whole(page, {in.X, in.Y, in.X + in.W, in.Y + in.H}, pic); };
    const int p0 = st.progress;
    switch (RuleOf(st.type)) {
        case 'N':
            finalCopy();
            st.done = true;
            break;
        case 'A':
            if (p0 >= 100) {
                finalCopy();
                st.done = true;
            } else {
                st.progress = p0 + s;
                Draw(c, st.type, std::min(st.progress, 100));
            }
            break;
        case 'E':
            if (p0 >= 100) {
                st.done = true;
            } else {
                st.progress = p0 + s;
                Draw(c, st.type, std::min(st.progress, 100));
            }
            break;
        case 'B':
            if (p0 >= 99) {
                finalCopy();
                st.done = true;
            } else {
                st.progress = p0 + s;
                Draw(c, st.type, st.progress);
            }
            break;
        case 'C':
            st.progress = p0 + s;
            if (st.progress >= 100) {
                finalCopy();
                st.done = true;
            } else {
                Draw(c, st.type, st.progress);
            }
            break;
        case 'D':
            st.progress = p0 + s;
            if (st.progress > 100) {
                if (st.type == 38 && !st.preview) {
                    finalCopy();
                }
                st.done = true;
            } else {
                Draw(c, st.type, st.progress);
            }
            break;
        case 'H':
            st.progress = p0 + s;
            if (st.progress > 200) {
                st.done = true;
            } else if (st.progress <= 100) {
                Draw(c, st.type, st.progress);
            } else {
                if (st.preview && s < 15) {
                    s = 15;
                    c.s = 15;
                    st.increment = 15;
                }
                st.progress += s / 15;
                Draw(c, st.type, st.progress);
            }
            break;
        default:
            st.done = true;
            break;
    }
}

}  // namespace ref
