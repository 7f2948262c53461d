// A view of pixel memory in one of the bitmap layouts (1, 4, 8 bits with a palette; 16 bits
// with channel masks; 24 and 32 bits), and the one place where colours are read from and
// written into such memory. Every GDI path (GetPixel, SetPixel, StretchBlt, text, format
// conversion) goes through these functions, so conversions agree everywhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/WinTypes.h"

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
  friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};

namespace gdi {

struct PixelBuffer {
  uint8_t* bits = nullptr;  // address of the top row
  int width = 0;
  int height = 0;
  ptrdiff_t stride = 0;  // bytes from one row to the row below (negative for bottom-up memory)
  int bitCount = 32;     // 1, 4, 8, 16, 24 or 32
  // Channel masks for 16 and 32 bits (16 bits without masks is 5-5-5, 32 bits is 0x00RRGGBB).
  uint32_t redMask = 0x00FF0000;
  uint32_t greenMask = 0x0000FF00;
  uint32_t blueMask = 0x000000FF;
  const RGBQUAD* palette = nullptr;  // 1, 4 and 8 bits
  int paletteSize = 0;

  bool Valid() const { return bits != nullptr && width > 0 && height > 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t* Row(int y) const { return bits + stride * y; }
};

// Standard masks.
constexpr uint32_t kRed555 = 0x7C00, kGreen555 = 0x03E0, kBlue555 = 0x001F;
constexpr uint32_t kRed565 = 0xF800, kGreen565 = 0x07E0, kBlue565 = 0x001F;

// Row size in bytes of a bitmap, rounded up to whole 32-bit words.
constexpr size_t StrideFor(int width, int bitCount) {
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
}

// Raw pixel values: palette index or packed channels, bitCount bits wide.
uint32_t ReadRaw(const PixelBuffer& buffer, int x, int y);
void WriteRaw(const PixelBuffer& buffer, int x, int y, uint32_t raw);
// Raw values of count pixels of row y from column x on, with one loop per pixel size; the
// columns must lie inside the buffer.
void ReadRawRow(const PixelBuffer& buffer, int x, int y, int count, uint32_t* out);
// Raw values of count pixels of row y at the given columns (any order, repeats allowed, all
// inside the buffer): the source side of a stretch.
void ReadRawColumns(const PixelBuffer& buffer, int y, const int* columns, int count, uint32_t* out);
// Writes count raw values into row y from column x on; the columns must lie inside the buffer.
void WriteRawRow(const PixelBuffer& buffer, int x, int y, int count, const uint32_t* in);
// Writes one raw value into count pixels of row y from column x on.
void FillRawRow(const PixelBuffer& buffer, int x, int y, int count, uint32_t raw);

// Colour of a raw value. Channels narrower than 8 bits widen by repeating their top bits
// (5-bit 31 becomes 255), so white stays white.
COLORREF RawToColor(const PixelBuffer& format, uint32_t raw);
// Raw value for a colour: palette formats take the nearest palette entry (first one on ties),
// packed formats keep each channel's top bits. RawToColor(ColorToRaw(RawToColor(r))) == r's
// colour, so a colour read from a pixel and written back is the same pixel.
uint32_t ColorToRaw(const PixelBuffer& format, COLORREF color);

// Colour of a pixel; CLR_INVALID outside the buffer.
COLORREF GetColor(const PixelBuffer& buffer, int x, int y);
// Writes a colour; ignored outside the buffer.
void SetColor(const PixelBuffer& buffer, int x, int y, COLORREF color);

// True when the two buffers store pixels the same way (same bits, masks and palette), so raw
// values can be copied between them.
bool SameLayout(const PixelBuffer& a, const PixelBuffer& b);

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

}  // namespace gdi
