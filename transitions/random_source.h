#pragma once

#include <cstdint>
#include <span>

namespace transitions {

// Where the random effects take their numbers. The player and the
// positioning preview use the per-run default; tests inject a scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Called at the start of every drawing step of a random effect, where a
    // new pattern begins. Scripted sources may restart here; the default
    // source simply goes on with its stream.
    virtual void beginStep() {}

    // A uniform integer 0 .. bound - 1; bound is at least 1.
    virtual int next(int bound) = 0;

    // out[i] = next(bounds[i % bounds.size()]), in order. Sources may
    // override it to draw many numbers without a call per number.
    virtual void fill(std::span<int> out, std::span<const int> bounds);
};

// A fast generator (xoshiro128**) seeded once per run from the system's
// entropy source, or from a given seed for reproducible output.
class DefaultRandomSource final : public RandomSource {
public:
    DefaultRandomSource();
    explicit DefaultRandomSource(std::uint64_t seed);

    int next(int bound) override { return Bounded(nextWord(), bound); }
    void fill(std::span<int> out, std::span<const int> bounds) override;

private:
    static int Bounded(std::uint32_t word, int bound) {
        return static_cast<int>((static_cast<std::uint64_t>(word) *
                                 static_cast<std::uint32_t>(bound)) >> 32);
    }
    std::uint32_t nextWord() {
        const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
        const std::uint32_t t = s_[1] << 9;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 11);
        return result;
    }
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    void seed(std::uint64_t seed);

    std::uint32_t s_[4] = {};
};

}  // namespace transitions
