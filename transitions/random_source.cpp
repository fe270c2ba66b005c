#include "transitions/random_source.h"

#include <atomic>
#include <random>

#if defined(__SSE2__)
#include <immintrin.h>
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
    for (int lane = 0; lane < 8; ++lane) {
        s0_[lane] = mix();
        s1_[lane] = mix() | 1;  // never an all-zero state
    }
}

#if defined(__SSE2__)
namespace {

// Pairs (o, t), out o t o t ...: each 32-bit word w gives o = w * b0 >> 32
// and, from the fraction that multiplication leaves (as uniform), t =
// fraction * b1 >> 32. Returns how many numbers were written (a multiple of
// the round's size); the caller draws the rest one by one.
std::size_t FillPairsSse2(std::uint64_t* s0, std::uint64_t* s1, int* out, std::size_t n, int b0,
                          int b1) {
    const __m128i scaleO = _mm_set_epi32(0, b0, 0, b0);
    const __m128i scaleT = _mm_set_epi32(0, b1, 0, b1);
    const __m128i low = _mm_set_epi32(0, -1, 0, -1);
    __m128i a[4], c[4];
    for (int k = 0; k < 4; ++k) {
        a[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(s0 + 2 * k));
        c[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(s1 + 2 * k));
    }
    auto advance = [](__m128i& x0, __m128i& x1) {
        __m128i x = x0;
        const __m128i y = x1;
        x0 = y;
        x = _mm_xor_si128(x, _mm_slli_epi64(x, 23));
        x1 = _mm_xor_si128(_mm_xor_si128(x, y),
                           _mm_xor_si128(_mm_srli_epi64(x, 17), _mm_srli_epi64(y, 26)));
        return _mm_add_epi64(x1, y);
    };
    // Two pairs from the words in 32-bit lanes 0 and 2: o0 t0 o1 t1.
    auto pairs = [&](__m128i words) {
        const __m128i po = _mm_mul_epu32(words, scaleO);
        const __m128i pt = _mm_mul_epu32(_mm_and_si128(po, low), scaleT);
        return _mm_or_si128(_mm_srli_epi64(po, 32), _mm_andnot_si128(low, pt));
    };
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        for (int k = 0; k < 4; ++k) {
            const __m128i w = advance(a[k], c[k]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8 * k), pairs(w));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8 * k + 4),
                             pairs(_mm_srli_epi64(w, 32)));
        }
    }
    for (int k = 0; k < 4; ++k) {
        _mm_store_si128(reinterpret_cast<__m128i*>(s0 + 2 * k), a[k]);
        _mm_store_si128(reinterpret_cast<__m128i*>(s1 + 2 * k), c[k]);
    }
    return i;
}

#define ORVALIS_AVX2 __attribute__((target("avx2"), always_inline)) inline

ORVALIS_AVX2 __m256i AdvanceAvx2(__m256i& x0, __m256i& x1) {
    __m256i x = x0;
    const __m256i y = x1;
    x0 = y;
    x = _mm256_xor_si256(x, _mm256_slli_epi64(x, 23));
    x1 = _mm256_xor_si256(_mm256_xor_si256(x, y),
                          _mm256_xor_si256(_mm256_srli_epi64(x, 17), _mm256_srli_epi64(y, 26)));
    return _mm256_add_epi64(x1, y);
}

ORVALIS_AVX2 __m256i PairsAvx2(__m256i words, __m256i scaleO, __m256i scaleT, __m256i low) {
    const __m256i po = _mm256_mul_epu32(words, scaleO);
    const __m256i pt = _mm256_mul_epu32(_mm256_and_si256(po, low), scaleT);
    return _mm256_or_si256(_mm256_srli_epi64(po, 32), _mm256_andnot_si256(low, pt));
}

__attribute__((target("avx2"))) std::size_t FillPairsAvx2(std::uint64_t* s0, std::uint64_t* s1,
                                                          int* out, std::size_t n, int b0, int b1) {
    const __m256i scaleO = _mm256_set_epi32(0, b0, 0, b0, 0, b0, 0, b0);
    const __m256i scaleT = _mm256_set_epi32(0, b1, 0, b1, 0, b1, 0, b1);
    const __m256i low = _mm256_set_epi32(0, -1, 0, -1, 0, -1, 0, -1);
    __m256i a0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(s0));
    __m256i a1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(s0 + 4));
    __m256i c0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(s1));
    __m256i c1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(s1 + 4));
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i w0 = AdvanceAvx2(a0, c0);
        const __m256i w1 = AdvanceAvx2(a1, c1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            PairsAvx2(w0, scaleO, scaleT, low));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8),
                            PairsAvx2(_mm256_srli_epi64(w0, 32), scaleO, scaleT, low));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 16),
                            PairsAvx2(w1, scaleO, scaleT, low));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 24),
                            PairsAvx2(_mm256_srli_epi64(w1, 32), scaleO, scaleT, low));
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(s0), a0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(s0 + 4), a1);
    _mm256_store_si256(reinterpret_cast<__m256i*>(s1), c0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(s1 + 4), c1);
    return i;
}
#undef ORVALIS_AVX2

std::atomic<bool> gAvx2Allowed{true};

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && gAvx2Allowed.load(std::memory_order_relaxed);
}

}  // namespace
#endif

void DefaultRandomSource::allowAvx2(bool allow) {
#if defined(__SSE2__)
    gAvx2Allowed.store(allow, std::memory_order_relaxed);
#else
    (void)allow;
#endif
}

void DefaultRandomSource::fill(std::span<int> out, std::span<const int> bounds) {
    std::size_t done = 0;
#if defined(__SSE2__)
    if (bounds.size() == 2) {
        done = HasAvx2() ? FillPairsAvx2(s0_, s1_, out.data(), out.size(), bounds[0], bounds[1])
                         : FillPairsSse2(s0_, s1_, out.data(), out.size(), bounds[0], bounds[1]);
    }
#endif
    // Whole pairs were written, so the rest begins again at bounds[0].
    RandomSource::fill(out.subspan(done), bounds);
}

}  // namespace transitions
