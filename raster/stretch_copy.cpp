#include "raster/stretch_copy.h"

#include <algorithm>
#include <cstring>

namespace raster {

namespace {

std::int64_t Abs64(std::int64_t v) {
    return v < 0 ? -v : v;
}

// j = k * m div n for k >= 0, without overflow for the 64-bit extents a
// rectangle can have.
std::int64_t ScaledIndex(std::int64_t k, std::int64_t m, std::int64_t n) {
    return static_cast<std::int64_t>(static_cast<__int128>(k) * m / n);
}

}  // namespace

std::int64_t MapCoordinate(std::int64_t d, std::int64_t dst0, std::int64_t dst1, std::int64_t src0,
                           std::int64_t src1) {
    const std::int64_t n = Abs64(dst1 - dst0);
    const std::int64_t m = Abs64(src1 - src0);
    const std::int64_t lo = std::min(dst0, dst1);
    if (n == 0 || m == 0 || d < lo || d >= lo + n) {
        return -1;
    }
    const std::int64_t k = dst1 > dst0 ? d - lo : lo + n - 1 - d;
    const std::int64_t j = ScaledIndex(k, m, n);
    return src1 > src0 ? src0 + j : src0 - 1 - j;
}

AxisMap::AxisMap(std::int64_t dst0, std::int64_t dst1, std::int64_t dstLimit, std::int64_t src0,
                 std::int64_t src1, std::int64_t srcLimit) {
    const std::int64_t n = Abs64(dst1 - dst0);
    const std::int64_t m = Abs64(src1 - src0);
    if (n == 0 || m == 0 || dstLimit <= 0 || srcLimit <= 0) {
        return;
    }
    const std::int64_t lo = std::min(dst0, dst1);
    std::int64_t a0 = std::max<std::int64_t>(lo, 0);
    std::int64_t a1 = std::min<std::int64_t>(lo + n, dstLimit);
    if (a0 >= a1) {
        return;
    }
    const bool dstForward = dst1 > dst0;
    const bool srcForward = src1 > src0;

    if (m == n) {
        // One source pixel per destination pixel: source = base + sign * a.
        // k = a - lo (forward) or lo + n - 1 - a (reversed); source =
        // src0 + k (forward) or src0 - 1 - k (reversed).
        const std::int64_t kSign = dstForward ? 1 : -1;
        const std::int64_t kBase = dstForward ? -lo : lo + n - 1;
        const std::int64_t sSign = srcForward ? 1 : -1;
        const std::int64_t sBase = srcForward ? src0 : src0 - 1;
        const std::int64_t sign = kSign * sSign;
        const std::int64_t base = sBase + sSign * kBase;  // source = base + sign * a
        // Keep 0 <= base + sign * a < srcLimit.
        if (sign == 1) {
            a0 = std::max(a0, -base);
            a1 = std::min(a1, srcLimit - base);
        } else {
            a0 = std::max(a0, base - srcLimit + 1);
            a1 = std::min(a1, base + 1);
        }
        if (a0 >= a1) {
            return;
        }
        unit_ = true;
        sign_ = static_cast<int>(sign);
        first_ = static_cast<int>(a0);
        size_ = static_cast<int>(a1 - a0);
        offset_ = static_cast<int>(base + sign * a0);
        return;
    }

    // General case: walk k upwards with a running remainder, so that
    // j = k * m div n needs one wide division only.
    const std::int64_t count = a1 - a0;
    std::vector<std::int64_t> source(static_cast<std::size_t>(count));
    const std::int64_t kFirst = dstForward ? a0 - lo : lo + n - a1;  // smallest k in range
    std::int64_t j = ScaledIndex(kFirst, m, n);
    std::int64_t r = static_cast<std::int64_t>(static_cast<__int128>(kFirst) * m % n);
    const std::int64_t jStep = m / n;
    const std::int64_t rStep = m % n;
    for (std::int64_t t = 0; t < count; ++t) {
        const std::int64_t s = srcForward ? src0 + j : src0 - 1 - j;
        // t-th smallest k belongs to a = a0 + t (forward) or a1 - 1 - t.
        source[static_cast<std::size_t>(dstForward ? t : count - 1 - t)] = s;
        j += jStep;
        r += rStep;
        if (r >= n) {
            r -= n;
            ++j;
        }
    }
    std::int64_t i0 = 0;
    std::int64_t i1 = count;
    auto valid = [&](std::int64_t i) {
        const std::int64_t s = source[static_cast<std::size_t>(i)];
        return s >= 0 && s < srcLimit;
    };
    while (i0 < i1 && !valid(i0)) {
        ++i0;
    }
    while (i1 > i0 && !valid(i1 - 1)) {
        --i1;
    }
    if (i0 >= i1) {
        return;
    }
    first_ = static_cast<int>(a0 + i0);
    size_ = static_cast<int>(i1 - i0);
    table_.resize(static_cast<std::size_t>(size_));
    for (int i = 0; i < size_; ++i) {
        table_[static_cast<std::size_t>(i)] =
            static_cast<int>(source[static_cast<std::size_t>(i0 + i)]);
    }
}

void AxisMap::materialise() {
    if (!unit_ || !table_.empty()) {
        return;
    }
    table_.resize(static_cast<std::size_t>(size_));
    for (int i = 0; i < size_; ++i) {
        table_[static_cast<std::size_t>(i)] = offset_ + sign_ * i;
    }
}

void StretchCopy(const PixelView& destination, const Rect& dst, const ConstPixelView& source,
                 const Rect& src) {
    if (destination.empty() || source.empty()) {
        return;
    }
    const AxisMap cols(dst.left, dst.right, destination.width, src.left, src.right, source.width);
    if (cols.empty()) {
        return;
    }
    const AxisMap rows(dst.top, dst.bottom, destination.height, src.top, src.bottom, source.height);
    if (rows.empty()) {
        return;
    }
    const int n = cols.size();
    const int x0 = cols.first();
    // Whole rows of one image onto whole rows of the other, one to one: the
    // block is contiguous in both, so one copy does it.
    if (cols.isUnitForward() && rows.isUnitForward() && n == destination.width &&
        n == source.width && destination.stride == n && source.stride == n) {
        std::memcpy(destination.row(rows.first()), source.row(rows.at(0)),
                    static_cast<std::size_t>(n) * static_cast<std::size_t>(rows.size()) * 4);
        return;
    }
    const std::uint32_t* previous = nullptr;
    int previousSource = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const int sy = rows.at(i);
        std::uint32_t* d = destination.row(rows.first() + i) + x0;
        if (sy == previousSource && previous != nullptr) {
            // An enlarged row repeats the destination row above it.
            CopyPixels(d, previous, n);
            previous = d;
            continue;
        }
        const std::uint32_t* s = source.row(sy);
        if (cols.isUnitForward()) {
            CopyPixels(d, s + cols.at(0), n);
        } else if (cols.isUnit()) {
            const std::uint32_t* from = s + cols.at(0);
            for (int x = 0; x < n; ++x) {
                d[x] = from[-x];
            }
        } else {
            const int* map = cols.table();
            int x = 0;
            for (; x + 4 <= n; x += 4) {
                const std::uint32_t a = s[map[x]], b = s[map[x + 1]];
                const std::uint32_t c = s[map[x + 2]], e = s[map[x + 3]];
                d[x] = a;
                d[x + 1] = b;
                d[x + 2] = c;
                d[x + 3] = e;
            }
            for (; x < n; ++x) {
                d[x] = s[map[x]];
            }
        }
        previous = d;
        previousSource = sy;
    }
}

void StretchCopy(QImage& destination, const Rect& dst, const QImage& source, const Rect& src) {
    if (destination.isNull() || source.isNull()) {
        return;
    }
    StretchCopy(PixelView::of(destination), dst, ConstPixelView::of(source), src);
}

void CopyBatch::copy(const Rect& dst, const Rect& src) {
    const std::int64_t dw = dst.right - dst.left;
    const std::int64_t dh = dst.bottom - dst.top;
    const bool oneToOne =
        dw != 0 && dh != 0 && dw == src.right - src.left && dh == src.bottom - src.top;
    if (!oneToOne) {
        flush();
        StretchCopy(destination_, dst, source_, src);
        return;
    }
    const std::int64_t dx = dst.left - src.left;
    const std::int64_t dy = dst.top - src.top;
    if (grouping_ && (dx != dx_ || dy != dy_)) {
        flush();
    }
    grouping_ = true;
    dx_ = dx;
    dy_ = dy;
    group_.push_back(Span{std::min(dst.left, dst.right), std::min(dst.top, dst.bottom),
                          std::max(dst.left, dst.right), std::max(dst.top, dst.bottom)});
}

void CopyBatch::flush() {
    if (!grouping_) {
        return;
    }
    grouping_ = false;
    if (destination_.empty() || source_.empty()) {
        group_.clear();
        return;
    }
    // Clip every rectangle to the destination and to the source shifted by
    // the common offset.
    const std::int64_t minX = std::max<std::int64_t>(0, dx_);
    const std::int64_t maxX = std::min<std::int64_t>(destination_.width, source_.width + dx_);
    const std::int64_t minY = std::max<std::int64_t>(0, dy_);
    const std::int64_t maxY = std::min<std::int64_t>(destination_.height, source_.height + dy_);
    std::vector<Span> spans;
    spans.reserve(group_.size());
    for (const Span& s : group_) {
        Span c{std::max(s.left, minX), std::max(s.top, minY), std::min(s.right, maxX),
               std::min(s.bottom, maxY)};
        if (c.left < c.right && c.top < c.bottom) {
            spans.push_back(c);
        }
    }
    group_.clear();
    if (spans.empty()) {
        return;
    }
    auto copyRun = [&](std::int64_t y, std::int64_t left, std::int64_t right) {
        CopyPixels(destination_.row(y) + left, source_.row(y - dy_) + (left - dx_), right - left);
    };
    if (spans.size() > 128) {
        // Many pieces (strips): they rarely overlap; copy each on its own.
        for (const Span& s : spans) {
            for (std::int64_t y = s.top; y < s.bottom; ++y) {
                copyRun(y, s.left, s.right);
            }
        }
        return;
    }
    // Rows between consecutive edges are covered by the same rectangles: merge
    // their column runs once per band of rows and copy each pixel once.
    std::vector<std::int64_t> edges;
    for (const Span& s : spans) {
        edges.push_back(s.top);
        edges.push_back(s.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const std::int64_t top = edges[b];
        const std::int64_t bottom = edges[b + 1];
        runs.clear();
        for (const Span& s : spans) {
            if (s.top <= top && s.bottom >= bottom) {
                runs.emplace_back(s.left, s.right);
            }
        }
        if (runs.empty()) {
            continue;
        }
        std::sort(runs.begin(), runs.end());
        std::size_t out = 0;
        for (std::size_t r = 1; r < runs.size(); ++r) {
            if (runs[r].first <= runs[out].second) {
                runs[out].second = std::max(runs[out].second, runs[r].second);
            } else {
                runs[++out] = runs[r];
            }
        }
        runs.resize(out + 1);
        for (std::int64_t y = top; y < bottom; ++y) {
            for (const auto& [left, right] : runs) {
                copyRun(y, left, right);
            }
        }
    }
}

}  // namespace raster
