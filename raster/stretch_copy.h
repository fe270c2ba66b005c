#pragma once

#include <QImage>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The stretching block copy every transition draws with, on 32-bit QImages
// (Format_RGB32, ARGB32 or ARGB32_Premultiplied; source and destination in
// the same format).
//
// Rectangles are (left, top, right, bottom) with 64-bit edges, so sums of
// record fields never overflow. A rectangle covers the pixels between its two
// edges on each axis: columns min(left, right) .. max(left, right) - 1. Edges
// given in reverse order (right < left, bottom < top) name the same pixels,
// counted from the other side:
//
//   The k-th destination pixel counted from the destination's first edge
//   (left, or top) takes the j-th source pixel counted from the source's first
//   edge, j = k * |source extent| div |destination extent| (nearest
//   neighbour, no filtering).
//
// So a destination reversed against its source is drawn mirrored along that
// axis, and a copy reversed on both sides alike keeps its orientation. An
// empty rectangle (zero extent on either axis) draws nothing. The copy is
// clipped to both buffers: a destination pixel outside the destination image
// is skipped, and so is one whose source pixel lies outside the source image;
// nothing is read or written outside either.
namespace raster {

struct Rect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;

    bool operator==(const Rect&) const = default;
};

// The nearest-neighbour mapping of one axis of a copy, clipped to both
// buffers: destination coordinates first .. first + size() - 1 take the
// source coordinates at(0) .. at(size() - 1). The mapping is monotonic, so
// the destination pixels that have a source inside the buffer form one run.
class AxisMap {
public:
    // dst0/dst1 and src0/src1: the two edges as given (first, second).
    AxisMap(std::int64_t dst0, std::int64_t dst1, std::int64_t dstLimit, std::int64_t src0,
            std::int64_t src1, std::int64_t srcLimit);

    bool empty() const { return size_ == 0; }
    int size() const { return size_; }
    int first() const { return first_; }
    int at(int i) const { return unit_ ? offset_ + sign_ * i : table_[i]; }
    // One source pixel per destination pixel, in the same order.
    bool isUnitForward() const { return unit_ && sign_ == 1; }
    bool isUnit() const { return unit_; }
    const int* table() const { return table_.data(); }
    // Fills the table for unit maps too (for loops that want one form).
    void materialise();

private:
    int first_ = 0;
    int size_ = 0;
    bool unit_ = false;
    int sign_ = 1;
    int offset_ = 0;  // unit maps: source = offset + sign * i
    std::vector<int> table_;
};

// Source coordinate of the destination coordinate d for the edges given, or
// -1 when d lies outside the destination span (no clipping to buffers).
std::int64_t MapCoordinate(std::int64_t d, std::int64_t dst0, std::int64_t dst1, std::int64_t src0,
                           std::int64_t src1);

// The pixels of a 32-bit image, taken once per step: rows by pointer
// arithmetic rather than a call per row.
struct PixelView {
    std::uint32_t* base = nullptr;
    std::ptrdiff_t stride = 0;  // in pixels
    int width = 0;
    int height = 0;

    static PixelView of(QImage& image) {
        if (image.isNull()) {
            return {};
        }
        return {reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4,
                image.width(), image.height()};
    }
    std::uint32_t* row(std::int64_t y) const { return base + y * stride; }
    bool empty() const { return width <= 0 || height <= 0; }
};

struct ConstPixelView {
    const std::uint32_t* base = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;

    static ConstPixelView of(const QImage& image) {
        if (image.isNull()) {
            return {};
        }
        return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.bytesPerLine() / 4,
                image.width(), image.height()};
    }
    const std::uint32_t* row(std::int64_t y) const { return base + y * stride; }
    bool empty() const { return width <= 0 || height <= 0; }
};

// d[0 .. n-1] = s[0 .. n-1] for the short runs the effects copy by the
// thousand, without a library call for each.
inline void CopyPixels(std::uint32_t* __restrict d, const std::uint32_t* __restrict s,
                       std::int64_t n) {
    if (n >= 32) {
        std::memcpy(d, s, static_cast<std::size_t>(n) * 4);
        return;
    }
#if defined(__SSE2__)
    // Two overlapping moves cover any length of a size class, so a run of
    // copies of similar lengths takes the same branches every time.
    auto move4 = [](std::uint32_t* to, const std::uint32_t* from) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    };
    if (n >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 12));
        const std::uint32_t* t = s + n - 16;
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4));
        const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 8));
        const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 12));
        std::uint32_t* u = d + n - 16;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 12), e);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u), f);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 4), g);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 8), h);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 12), k);
        return;
    }
    if (n >= 8) {
        move4(d, s);
        move4(d + 4, s + 4);
        move4(d + n - 8, s + n - 8);
        move4(d + n - 4, s + n - 4);
        return;
    }
    if (n >= 4) {
        move4(d, s);
        move4(d + n - 4, s + n - 4);
        return;
    }
#endif
    for (std::int64_t i = 0; i < n; ++i) {
        d[i] = s[i];
    }
}

// Copies the src rectangle of source onto the dst rectangle of destination.
void StretchCopy(const PixelView& destination, const Rect& dst, const ConstPixelView& source,
                 const Rect& src);
void StretchCopy(QImage& destination, const Rect& dst, const QImage& source, const Rect& src);

// Draws the whole of source scaled into dst.
inline void StretchWhole(const PixelView& destination, const Rect& dst,
                         const ConstPixelView& source) {
    StretchCopy(destination, dst, source, Rect{0, 0, source.width, source.height});
}
inline void StretchWhole(QImage& destination, const Rect& dst, const QImage& source) {
    StretchCopy(destination, dst, source, Rect{0, 0, source.width(), source.height()});
}

// A batch of copies drawn in order, where consecutive one-to-one copies that
// share the same offset (destination = source + (dx, dy), no mirroring) are
// merged so that every pixel they cover is written once. Drawing the batch
// gives the same page as drawing the copies one after the other.
class CopyBatch {
public:
    CopyBatch(const PixelView& destination, const ConstPixelView& source)
        : destination_(destination), source_(source) {}
    ~CopyBatch() { flush(); }
    CopyBatch(const CopyBatch&) = delete;
    CopyBatch& operator=(const CopyBatch&) = delete;

    void copy(const Rect& dst, const Rect& src);
    void whole(const Rect& dst) { copy(dst, Rect{0, 0, source_.width, source_.height}); }
    void flush();

private:
    struct Span {
        std::int64_t left, top, right, bottom;  // normalised destination rectangle
    };
    PixelView destination_;
    ConstPixelView source_;
    bool grouping_ = false;
    std::int64_t dx_ = 0;
    std::int64_t dy_ = 0;
    std::vector<Span> group_;
};

}  // namespace raster
