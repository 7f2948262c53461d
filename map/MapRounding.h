// Rounding of the map's geometry to whole pixels: to the nearest integer, halves to even, held
// within the 32-bit range so that no layout value can overflow a cell.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t RoundToPixel(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::nearbyint(std::fmin(std::fmax(v, lo), hi)));
}
