#pragma once

#include <cmath>
#include <cstdint>

namespace raster {

// Nearest integer, halves to even (2.5 gives 2, 3.5 gives 4): the rounding of
// every transition formula. std::nearbyint under the default rounding mode;
// never std::round, which takes halves away from zero.
inline std::int64_t Round(double v) {
    constexpr double kLimit = 4.0e18;  // keeps the conversion defined
    if (!(v > -kLimit)) {
        return v != v ? 0 : -static_cast<std::int64_t>(kLimit);
    }
    if (v > kLimit) {
        return static_cast<std::int64_t>(kLimit);
    }
    return static_cast<std::int64_t>(std::nearbyint(v));
}

// half(v) = Round(v / 2).
inline std::int64_t Half(std::int64_t v) {
    return Round(static_cast<double>(v) / 2.0);
}

}  // namespace raster
