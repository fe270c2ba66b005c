#include "transitions/random_source.h"

#include <random>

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
    seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

DefaultRandomSource::DefaultRandomSource(std::uint64_t value) { seed(value); }

void DefaultRandomSource::seed(std::uint64_t value) {
    // SplitMix64 spreads any seed (0 included) over the whole state.
    for (int i = 0; i < 2; ++i) {
        value += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = value;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        s_[2 * i] = static_cast<std::uint32_t>(z);
        s_[2 * i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
}

void DefaultRandomSource::fill(std::span<int> out, std::span<const int> bounds) {
    if (bounds.empty()) {
        return;
    }
    if (bounds.size() == 2) {
        const int b0 = bounds[0];
        const int b1 = bounds[1];
        std::size_t i = 0;
        for (; i + 1 < out.size(); i += 2) {
            out[i] = Bounded(nextWord(), b0);
            out[i + 1] = Bounded(nextWord(), b1);
        }
        if (i < out.size()) {
            out[i] = Bounded(nextWord(), b0);
        }
        return;
    }
    std::size_t b = 0;
    for (int& v : out) {
        v = Bounded(nextWord(), bounds[b]);
        if (++b == bounds.size()) {
            b = 0;
        }
    }
}

}  // namespace transitions
