// A DirectDraw surface's pixels read back through Lock at any depth, as the raw values it
// stores or as 0x00RRGGBB colours through the GDI layer's own conversion, and raw values
// written into it. Without GoogleTest, for tests and benchmarks alike.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ddraw/DDraw.h"

namespace test_support {

enum class PixelValues {
  Raw,  // as stored: packed channels of the surface's bit count
  Rgb,  // 0x00RRGGBB, channels narrower than 8 bits widened as GDI widens them (16-32 bits)
};

struct SurfacePixels {
  int width = 0, height = 0;
  std::vector<uint32_t> values;  // row by row, width per row
  int bitCount = 0;              // the surface's
  uint32_t At(int x, int y) const {
    return values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// The pixels of area (the whole surface when null). DD_OK; the error of Lock (nothing read);
// DDERR_INVALIDRECT for an area outside the surface and DDERR_INVALIDPIXELFORMAT for colours of a
// palette surface (both after unlocking, nothing read); or the error of Unlock (pixels read).
HRESULT ReadSurface(IDirectDrawSurface7* surface, PixelValues kind, SurfacePixels& out,
                    const RECT* area = nullptr);

// Writes raw values over the whole surface, row by row. DD_OK; the error of Lock (nothing
// written); DDERR_INVALIDPARAMS when the count is not width x height (after unlocking, nothing
// written); or the error of Unlock.
HRESULT WriteSurface(IDirectDrawSurface7* surface, const std::vector<uint32_t>& values);

}  // namespace test_support
