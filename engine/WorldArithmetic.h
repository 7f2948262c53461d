// Arithmetic on world positions, camera and times that holds for any 32-bit values a stored
// world may carry: results that leave the 32-bit range are held at its ends, and squared
// distances are formed without overflow. For values well inside the range every result is the
// one plain 32-bit arithmetic gives. The one rounding and tick arithmetic of the engine, the
// tile maps and the game.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace world_arithmetic {

// v held within the 32-bit range.
inline int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// v rounded to the nearest integer, halves to even, held within the 32-bit range (no number at
// all gives 0).
inline int32_t Round(double v) {
  if (std::isnan(v)) return 0;
  // Rounding keeps order, so a number at or beyond an end of the range rounds to that end or
  // beyond; any other rounds into the range.
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
#ifdef __SSE2__
  // The processor's conversion rounds as nearbyint does, in the current rounding mode (halves
  // to even by default), without a call: moves and particles round thousands of times a frame.
  return _mm_cvtsd_si32(_mm_set_sd(v));
#else
  return static_cast<int32_t>(std::nearbyint(v));
#endif
}

// dx² + dy² for differences of 32-bit values (each below 2^32 in size), as Real. The sum is
// exact whenever it fits in 64 bits, which covers every pair of differences below 2^31.5.
template <typename Real>
Real SquaredLength(int64_t dx, int64_t dy) {
  const auto ax = static_cast<uint64_t>(dx < 0 ? -dx : dx);
  const auto ay = static_cast<uint64_t>(dy < 0 ? -dy : dy);
  const uint64_t xx = ax * ax, yy = ay * ay;
  if (xx <= std::numeric_limits<uint64_t>::max() - yy) return static_cast<Real>(xx + yy);
  return static_cast<Real>(xx) + static_cast<Real>(yy);
}

// Ticks of the system timer wrap, and so do sums and differences of them: a - b is the time
// from b to a within the tick's wrapping range, whether the stamps are kept signed or unsigned.
inline int32_t TickSum(uint32_t a, uint32_t b) {
  return static_cast<int32_t>(a + b);
}
inline int32_t TickDifference(uint32_t a, uint32_t b) {
  return static_cast<int32_t>(a - b);
}

// An angle in whole degrees brought into 0..359.
inline int32_t NormalisedAngle(int64_t angle) {
  return static_cast<int32_t>(((angle % 360) + 360) % 360);
}

}  // namespace world_arithmetic
