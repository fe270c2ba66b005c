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

    // Fills out[i] with a number 0 .. bounds[i % bounds.size()] - 1, in
    // order. The default calls next() for each; sources may override it to
    // draw many numbers at once (the numbers need not be those next() would
    // have given, only as uniform).
    virtual void fill(std::span<int> out, std::span<const int> bounds);
};

// A fast generator: eight xorshift128+ streams, stepped together (with SSE2,
// or AVX2 where the processor has it) when many numbers are drawn at once,
// seeded once per run from the system's entropy source, or from a given seed
// for reproducible output.
class DefaultRandomSource final : public RandomSource {
public:
    DefaultRandomSource();
    explicit DefaultRandomSource(std::uint64_t seed) { seed_(seed); }

    int next(int bound) override {
        return Bounded(static_cast<std::uint32_t>(step(0) >> 32), bound);
    }
    void fill(std::span<int> out, std::span<const int> bounds) override;

    // Whether fill may use AVX2 where the processor has it (on by default;
    // tests turn it off to check the SSE2 path).
    static void allowAvx2(bool allow);

private:
    // Lemire's multiply-shift: uniform enough for pixels, no division.
    static int Bounded(std::uint32_t word, int bound) {
        return static_cast<int>(
            (static_cast<std::uint64_t>(word) * static_cast<std::uint32_t>(bound)) >> 32);
    }
    std::uint64_t step(int lane) {
        std::uint64_t a = s0_[lane];
        const std::uint64_t b = s1_[lane];
        s0_[lane] = b;
        a ^= a << 23;
        s1_[lane] = a ^ b ^ (a >> 17) ^ (b >> 26);
        return s1_[lane] + b;
    }
    void seed_(std::uint64_t seed);

    alignas(32) std::uint64_t s0_[8] = {};
    alignas(32) std::uint64_t s1_[8] = {};
};

}  // namespace transitions
