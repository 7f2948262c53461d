// Small bitmaps built in code for the GDI tests: every layout in one table, owned contexts, and
// fills with distinct raw values.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

namespace gdi_test {

struct DcDeleter {
  void operator()(gdi::DeviceContext* dc) const { DeleteDC(dc); }
};
using OwnedDC = std::unique_ptr<gdi::DeviceContext, DcDeleter>;

struct Layout {
  const char* name;
  int bitCount;
  DWORD compression = BI_RGB;
  uint32_t red = 0, green = 0, blue = 0;
};

inline const Layout kPal1{"pal1", 1};
inline const Layout kPal4{"pal4", 4};
inline const Layout kPal8{"pal8", 8};
inline const Layout k555{"rgb555", 16};
inline const Layout k555Fields{"fields555", 16, BI_BITFIELDS, 0x7C00, 0x03E0, 0x001F};
inline const Layout k565{"fields565", 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F};
inline const Layout k24{"rgb24", 24};
inline const Layout k32{"rgb32", 32};
inline const Layout k32Fields{"fields32", 32, BI_BITFIELDS, 0x00FF0000, 0x0000FF00, 0x000000FF};
inline const Layout k32Bgr{"fields32bgr", 32, BI_BITFIELDS, 0x000000FF, 0x0000FF00, 0x00FF0000};
inline const Layout kAllLayouts[] = {kPal1, kPal4, kPal8, k555,      k555Fields,
                                     k565,  k24,   k32,   k32Fields, k32Bgr};

// 2^bits distinct colours; entry i has red i * 255 / (n - 1) so no two entries are alike.
inline std::vector<RGBQUAD> DistinctPalette(int bitCount) {
  const int n = 1 << bitCount;
  std::vector<RGBQUAD> palette;
  for (int i = 0; i < n; ++i) {
    palette.push_back(RGBQUAD{static_cast<BYTE>((i * 7 + 30) & 0xFF), static_cast<BYTE>(255 - i),
                              static_cast<BYTE>(i * 255 / (n - 1)), 0});
  }
  return palette;
}

inline gdi::OwnedBitmap MakeDib(const Layout& layout, int width, int height, bool topDown = false,
                                void** bits = nullptr) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = topDown ? -height : height;
  info.bmiHeader.biBitCount = static_cast<WORD>(layout.bitCount);
  info.bmiHeader.biCompression = layout.compression;
  if (layout.compression == BI_BITFIELDS) {
    const uint32_t masks[3] = {layout.red, layout.green, layout.blue};
    std::memcpy(info.bmiColors, masks, sizeof(masks));
  }
  if (layout.bitCount <= 8) {
    const auto palette = DistinctPalette(layout.bitCount);
    std::copy(palette.begin(), palette.end(), info.bmiColors);
  }
  return gdi::OwnedBitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
}

// Every value a pixel of this buffer can hold without bits outside its channels.
inline uint32_t RawMask(const gdi::PixelBuffer& b) {
  if (b.bitCount <= 8) return (1u << b.bitCount) - 1;
  if (b.bitCount == 16 && (b.redMask | b.greenMask | b.blueMask) == 0) return 0x7FFF;
  return b.redMask | b.greenMask | b.blueMask;
}

// Raw values that differ from pixel to pixel (within what the layout can store).
inline void FillPattern(const gdi::PixelBuffer& b, uint32_t seed = 1) {
  uint32_t v = seed * 2654435761u;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      v = v * 1664525u + 1013904223u;
      gdi::WriteRaw(b, x, y, (v >> 5) & RawMask(b));
    }
  }
}

inline OwnedDC MemoryDC(gdi::BitmapObject* bitmap) {
  OwnedDC dc(CreateCompatibleDC(nullptr));
  if (dc != nullptr && bitmap != nullptr) SelectObject(dc.get(), bitmap);
  return dc;
}

}  // namespace gdi_test
