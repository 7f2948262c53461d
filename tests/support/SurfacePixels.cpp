// Surface pixels through Lock, read and written with the GDI layer's pixel functions.
#include "tests/support/SurfacePixels.h"

#include "platform/gdi/Gdi.h"

namespace test_support {
namespace {

// The locked memory as the GDI layer sees a bitmap of the same layout.
gdi::PixelBuffer View(const DDSURFACEDESC2& desc) {
  // Width and height are in pixels, while lPitch is the distance in bytes from one row to the
  // next, so it can be larger than the row's own pixels need.
  gdi::PixelBuffer view;
  view.bits = static_cast<uint8_t*>(desc.lpSurface);
  view.width = static_cast<int>(desc.dwWidth);
  view.height = static_cast<int>(desc.dwHeight);
  view.stride = desc.lPitch;
  view.bitCount = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
  view.redMask = desc.ddpfPixelFormat.dwRBitMask;
  view.greenMask = desc.ddpfPixelFormat.dwGBitMask;
  view.blueMask = desc.ddpfPixelFormat.dwBBitMask;
  return view;
}

// A COLORREF keeps red in its lowest byte, so the channels are reordered: RGB(1, 2, 3) is
// 0x00030201 and becomes 0x00010203.
uint32_t ToRgb(COLORREF colour) {
  return static_cast<uint32_t>(GetRValue(colour)) << 16 |
         static_cast<uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
}

HRESULT Read(const gdi::PixelBuffer& view, PixelValues kind, const RECT* area, SurfacePixels& out) {
  const RECT whole{0, 0, view.width, view.height};
  const RECT r = area != nullptr ? *area : whole;
  // Right and bottom are exclusive, so they may equal the view's size. An area with left == right
  // or top == bottom passes and gives an empty result.
  if (r.left < 0 || r.top < 0 || r.right > view.width || r.bottom > view.height ||
      r.left > r.right || r.top > r.bottom) {
    return DDERR_INVALIDRECT;
  }
  // Checked before out is touched, so a refused read leaves it as the caller reset it.
  if (kind == PixelValues::Rgb && view.bitCount < 16) return DDERR_INVALIDPIXELFORMAT;
  out.width = r.right - r.left;
  out.height = r.bottom - r.top;
  out.bitCount = view.bitCount;
  out.values.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // The width test skips the loop for a zero-width area, which has no row to point into.
  for (int y = 0; y < out.height && out.width > 0; ++y) {
    uint32_t* row = out.values.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
    gdi::ReadRawRow(view, r.left, r.top + y, out.width, row);
    // The raw row is already in its final place, so each value is converted where it lies.
    if (kind == PixelValues::Rgb) {
      for (int x = 0; x < out.width; ++x) row[x] = ToRgb(gdi::RawToColor(view, row[x]));
    }
  }
  return DD_OK;
}

}  // namespace

HRESULT ReadSurface(IDirectDrawSurface7* surface, PixelValues kind, SurfacePixels& out,
                    const RECT* area) {
  // Cleared before Lock, so a failure there leaves no pixels from an earlier read.
  out = SurfacePixels{};
  DDSURFACEDESC2 desc;
  // DirectDraw requires dwSize to be set before the description is passed to Lock.
  desc.dwSize = kDDSurfaceDesc2Size;
  if (HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr); hr != DD_OK) return hr;
  // The result is held rather than returned at once, so the surface is unlocked after a refused
  // read too. The read's error then takes precedence over Unlock's.
  const HRESULT read = Read(View(desc), kind, area, out);
  const HRESULT unlocked = surface->Unlock(nullptr);
  return read != DD_OK ? read : unlocked;
}

HRESULT WriteSurface(IDirectDrawSurface7* surface, const std::vector<uint32_t>& values) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  if (HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr); hr != DD_OK) return hr;
  const gdi::PixelBuffer view = View(desc);
  // The size is known only once the surface is locked, so a wrong count skips the writing but
  // still goes through Unlock.
  const bool fits =
      values.size() == static_cast<size_t>(view.width) * static_cast<size_t>(view.height);
  // Runs on across rows, since values has no padding: on a 3 x 2 surface, pixel (1, 1) takes
  // values[4].
  size_t i = 0;
  for (int y = 0; fits && y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) gdi::WriteRaw(view, x, y, values[i++]);
  }
  const HRESULT unlocked = surface->Unlock(nullptr);
  return fits ? unlocked : DDERR_INVALIDPARAMS;
}

}  // namespace test_support
