// Raw surface pixels for the DirectDraw and display tests: read back (empty when the surface
// cannot be locked) and written, failing the test when a surface will not lock for writing, the
// values do not cover it, or it will not unlock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/SurfacePixels.h"

namespace test_support {

inline std::vector<uint32_t> ReadRawPixels(IDirectDrawSurface7* surface) {
  SurfacePixels pixels;
  const HRESULT hr = ReadSurface(surface, PixelValues::Raw, pixels);
  if (!pixels.values.empty()) {
    EXPECT_EQ(hr, DD_OK) << "unlocking after the read";
  }
  return pixels.values;
}

inline void WriteRawPixels(IDirectDrawSurface7* surface, const std::vector<uint32_t>& values) {
  ASSERT_EQ(WriteSurface(surface, values), DD_OK)
      << "locked, " << values.size() << " values covering the surface, unlocked";
}

}  // namespace test_support
