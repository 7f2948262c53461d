// TSurface: one DirectDraw off-screen surface, filled through GDI (a stretched bitmap or a line
// of text) and optionally keyed on a TColor converted into the surface's own pixel format.
#include <cstring>

#include "display/VornDisplay.h"

namespace {

// The memory context of DrawBitmap goes on every path once it exists.
struct MemoryDC {
  HDC dc = CreateCompatibleDC(nullptr);
  MemoryDC() = default;
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC() {
    if (dc != nullptr) DeleteDC(dc);
  }
};

uint8_t PixelLayoutOf(const DDPIXELFORMAT& format) {
  switch (format.dwRGBBitCount) {
    case 16:
      if (format.dwRBitMask == 0xF800 && format.dwGBitMask == 0x07E0 &&
          format.dwBBitMask == 0x001F) {
        return 2;
      }
      if (format.dwRBitMask == 0x7C00 && format.dwGBitMask == 0x03E0 &&
          format.dwBBitMask == 0x001F) {
        return 1;
      }
      return 3;
    case 24:
      return 4;
    case 32:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

TSurface::TSurface() = default;

TSurface::~TSurface() {
  DestroySurface();
}

HRESULT TSurface::CreateDDSurface(IDirectDraw7* DirectDraw, DDSURFACEDESC2& Desc) {
  if (DirectDraw == nullptr) return E_POINTER;
  ComPtr<IDirectDrawSurface7> surface;
  const HRESULT hr = DirectDraw->CreateSurface(&Desc, surface.ReleaseAndGetAddressOf(), nullptr);
  if (hr != DD_OK) return hr;
  FDDSurface = std::move(surface);

  FDesc.dwSize = kDDSurfaceDesc2Size;
  (void)FDDSurface->GetSurfaceDesc(&FDesc);
  FWidth = static_cast<int32_t>(FDesc.dwWidth);
  FHeight = static_cast<int32_t>(FDesc.dwHeight);
  FPixelLayout = PixelLayoutOf(FDesc.ddpfPixelFormat);
  return S_OK;
}

HRESULT TSurface::DestroySurface() {
  FDDSurface.Reset();
  return S_OK;
}

HRESULT TSurface::DrawBitmap(HBITMAP Bitmap, int X, int Y, int Width, int Height) {
  if (Bitmap == nullptr || !FDDSurface) return E_INVALIDARG;
  HRESULT hr = FDDSurface->Restore();
  if (hr != DD_OK) return hr;

  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  desc.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  (void)FDDSurface->GetSurfaceDesc(&desc);
  // GDI cannot write into a FourCC layout.
  if (desc.ddpfPixelFormat.dwFlags == DDPF_FOURCC) return E_NOTIMPL;

  const MemoryDC memory;
  if (memory.dc == nullptr) return E_FAIL;
  SelectObject(memory.dc, Bitmap);
  BITMAP bm;
  GetObject(Bitmap, sizeof(bm), &bm);
  if (Width == 0) Width = bm.bmWidth;
  if (Height == 0) Height = bm.bmHeight;

  HDC surfaceDC = nullptr;
  hr = FDDSurface->GetDC(&surfaceDC);
  if (hr != DD_OK) return hr;
  StretchBlt(surfaceDC, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
             memory.dc, X, Y, Width, Height, SRCCOPY);
  hr = FDDSurface->ReleaseDC(surfaceDC);
  if (hr != DD_OK) return hr;
  return S_OK;
}

HRESULT TSurface::DrawText(HFONT Font, const std::string& Text, int X, int Y, TColor Background,
                           TColor Foreground) {
  if (!FDDSurface || Text.empty()) return E_INVALIDARG;
  HRESULT hr = FDDSurface->Restore();
  if (hr != DD_OK) return hr;
  HDC dc = nullptr;
  hr = FDDSurface->GetDC(&dc);
  if (hr != DD_OK) return hr;
  SetBkColor(dc, Background);
  SetTextColor(dc, Foreground);
  if (Font != nullptr) SelectObject(dc, Font);
  TextOut(dc, X, Y, Text.data(), static_cast<int>(Text.size()));
  return FDDSurface->ReleaseDC(dc);
}

// GDI writes the colour into pixel (0, 0) and the stored value is read back, so the key matches
// whatever GDI later writes for that colour; the pixel gets its former colour again.
uint32_t TSurface::ColorToPixel(TColor Color) {
  if (!FDDSurface) return 0;
  uint32_t result = 0xFFFFFFFF;
  const bool write = Color != 0xFFFFFFFF;

  bool written = false;
  COLORREF saved = 0;
  HDC dc = nullptr;
  if (write && FDDSurface->GetDC(&dc) == DD_OK) {
    saved = GetPixel(dc, 0, 0);
    SetPixel(dc, 0, 0, Color);
    (void)FDDSurface->ReleaseDC(dc);
    written = true;
  }

  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  if (FDDSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
    // Rows are padded to 4 bytes, so the first 32 bits are always there.
    uint32_t raw = 0;
    std::memcpy(&raw, desc.lpSurface, sizeof(raw));
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    if (bits < 32) raw &= (1u << bits) - 1;
    result = raw;
    (void)FDDSurface->Unlock(nullptr);
  }

  if (written && FDDSurface->GetDC(&dc) == DD_OK) {
    SetPixel(dc, 0, 0, saved);
    (void)FDDSurface->ReleaseDC(dc);
  }
  return result;
}

HRESULT TSurface::SetColorKey(TColor Color) {
  if (!FDDSurface) return E_POINTER;
  // Blt keys by this flag, even when setting the key below fails.
  FColorKeyed = true;
  const uint32_t pixel = ColorToPixel(Color);
  DDCOLORKEY key;
  key.dwColorSpaceLowValue = pixel;
  key.dwColorSpaceHighValue = pixel;
  return FDDSurface->SetColorKey(DDCKEY_SRCBLT, &key);
}

void TSurface::GetDDrawSurface(ComPtr<IDirectDrawSurface7>& DDSurface) const {
  DDSurface = FDDSurface;
}
