// A 32-bit surface read back as 0x00RRGGBB pixels through tests/support's read-back, for
// comparing what was drawn with small expected pictures.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/SurfacePixels.h"

namespace engine_test {

using TPixels = test_support::SurfacePixels;

// The engine's surfaces in these tests are 32-bit; the whole surface, row by row.
inline TPixels ReadSurface(IDirectDrawSurface7* surface) {
  TPixels out;
  if (test_support::ReadSurface(surface, test_support::PixelValues::Rgb, out) != DD_OK) {
    ADD_FAILURE() << "cannot lock";
    return out;
  }
  EXPECT_EQ(out.bitCount, 32);
  return out;
}

}  // namespace engine_test
