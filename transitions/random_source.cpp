#include "transitions/random_source.h"

#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace transitions {

void RandomSource::fill(std::span<int> out, std::span<const int> bounds) {
    if (bounds.empty()) {
        return;
    }
    std::size_t b = 0;
    for (int& v : out) {
        v = next(bounds[b]);
        if (++b == bounds.size()) {
            b = 0;
        }
    }
}

DefaultRandomSource::DefaultRandomSource() {
    std::random_device device;
    seed_((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

void DefaultRandomSource::seed_(std::uint64_t value) {
    // SplitMix64 spreads any seed (0 included) over the whole state.
    auto mix = [&value] {
        value += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = value;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    for (int lane = 0; lane < 4; ++lane) {
        s0_[lane] = mix();
        s1_[lane] = mix() | 1;  // never an all-zero state
    }
}

void DefaultRandomSource::fill(std::span<int> out, std::span<const int> bounds) {
    if (bounds.empty()) {
        return;
    }
    std::size_t i = 0;
#if defined(__SSE2__)
    if (bounds.size() == 2) {
        // Pairs (o, t): each 32-bit word w gives o = w * b0 >> 32 and, from
        // the fraction that multiplication leaves (as uniform), t = fraction
        // * b1 >> 32. The four streams give eight words, eight pairs, a round.
        const __m128i scaleO = _mm_set_epi32(0, bounds[0], 0, bounds[0]);
        const __m128i scaleT = _mm_set_epi32(0, bounds[1], 0, bounds[1]);
        const __m128i low = _mm_set_epi32(0, -1, 0, -1);
        __m128i a0 = _mm_load_si128(reinterpret_cast<const __m128i*>(s0_));
        __m128i a1 = _mm_load_si128(reinterpret_cast<const __m128i*>(s0_ + 2));
        __m128i c0 = _mm_load_si128(reinterpret_cast<const __m128i*>(s1_));
        __m128i c1 = _mm_load_si128(reinterpret_cast<const __m128i*>(s1_ + 2));
        auto advance = [](__m128i& a, __m128i& b) {
            __m128i x = a;
            const __m128i y = b;
            a = y;
            x = _mm_xor_si128(x, _mm_slli_epi64(x, 23));
            b = _mm_xor_si128(_mm_xor_si128(x, y),
                              _mm_xor_si128(_mm_srli_epi64(x, 17), _mm_srli_epi64(y, 26)));
            return _mm_add_epi64(b, y);
        };
        // Two pairs from the 32-bit words in lanes 0 and 2 of words: as
        // 64-bit lanes (o0, t0), (o1, t1), i.e. out o0 t0 o1 t1.
        auto pairs = [&](__m128i words) {
            const __m128i po = _mm_mul_epu32(words, scaleO);
            const __m128i pt = _mm_mul_epu32(_mm_and_si128(po, low), scaleT);
            return _mm_or_si128(_mm_srli_epi64(po, 32), _mm_andnot_si128(low, pt));
        };
        int* o = out.data();
        for (; i + 16 <= out.size(); i += 16) {
            const __m128i w0 = advance(a0, c0);
            const __m128i w1 = advance(a1, c1);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), pairs(w0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i + 4), pairs(_mm_srli_epi64(w0, 32)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i + 8), pairs(w1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i + 12), pairs(_mm_srli_epi64(w1, 32)));
        }
        _mm_store_si128(reinterpret_cast<__m128i*>(s0_), a0);
        _mm_store_si128(reinterpret_cast<__m128i*>(s0_ + 2), a1);
        _mm_store_si128(reinterpret_cast<__m128i*>(s1_), c0);
        _mm_store_si128(reinterpret_cast<__m128i*>(s1_ + 2), c1);
    }
#endif
    std::size_t b = i % bounds.size();
    for (; i < out.size(); ++i) {
        out[i] = next(bounds[b]);
        if (++b == bounds.size()) {
            b = 0;
        }
    }
}

}  // namespace transitions
