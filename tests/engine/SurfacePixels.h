// A 32-bit surface read back as 0x00RRGGBB pixels, for comparing what was drawn with small
// expected pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ddraw/DDraw.h"

namespace engine_test {

struct TPixels {
  int width = 0, height = 0;
  std::vector<uint32_t> values;
  uint32_t At(int x, int y) const {
    return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// A 32-bit surface's pixels as 0x00RRGGBB, row by row.
inline TPixels ReadSurface(IDirectDrawSurface7* surface) {
  TPixels out;
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != S_OK) {
    ADD_FAILURE() << "cannot lock";
    return out;
  }
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 32u);
  out.width = static_cast<int>(desc.dwWidth);
  out.height = static_cast<int>(desc.dwHeight);
  for (int y = 0; y < out.height; ++y) {
    const auto* row =
        static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
    for (int x = 0; x < out.width; ++x) {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      out.values.push_back(v & 0x00FFFFFF);
    }
  }
  (void)surface->Unlock(nullptr);
  return out;
}

}  // namespace engine_test
