// Pieces shared by the GDI sources but not part of the public face: stock objects, bitmap
// allocation within the memory limits, and the one stretching engine every copy goes through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// --- Stock objects -----------------------------------------------------------------------------
// Stock objects (a memory DC's 1 x 1 default bitmap, the default font and brush) are never
// freed by DeleteObject.
void MarkStock(const GdiObject* object);
bool IsStock(const GdiObject* object);
// What SelectObject hands back when a context still uses its default font or brush, so the
// usual "select, draw, select the old one back" works.
FontObject* StockFont();
BrushObject* StockBrush();
// True when some live device context has this font or brush selected.
bool IsSelectedInAnyDC(const GdiObject* object);

// --- Bitmaps -----------------------------------------------------------------------------------
// Refuse anything larger than this, whatever asks for it (files, DIB sections, conversions).
constexpr uint64_t kMaxBitmapPixels = uint64_t{64} << 20;
constexpr uint64_t kMaxBitmapBytes = uint64_t{256} << 20;

struct BitmapLayout {
  int bitCount = 32;
  DWORD compression = BI_RGB;
  uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  std::vector<RGBQUAD> palette;
};

bool IsValidBitCount(int bitCount);
// Masks usable for a bit-field layout: each non-zero, contiguous, inside the pixel and apart
// from the others.
bool ValidMasks(int bitCount, uint32_t red, uint32_t green, uint32_t blue);
// The layout of an existing bitmap.
BitmapLayout LayoutOf(const BitmapObject& bitmap);
// A zero-filled bitmap, or null (with the reason in error when given) when the size or layout
// cannot be had.
std::unique_ptr<BitmapObject> MakeBitmap(int width, int height, bool topDown,
                                         const BitmapLayout& layout, std::string* error = nullptr);

// --- Stretching --------------------------------------------------------------------------------
// Which row function StretchPixels ran on every row (None: nothing to draw); tests use it to
// prove each fast path is really taken.
enum class BlitPath { None, General, RawCopy, RowCopy, Swizzle32, ToByte32 };

// Copies src's rectangle (sx, sy, sw, sh) onto dst's (x, y, w, h), nearest neighbour: in each
// direction destination pixel i takes source pixel floor((i + 0.5) * sw / w). Opposite signs of
// w and sw (or h and sh) mirror; a negative extent covers the pixels just before its origin, as
// in GDI. Pixels falling outside either buffer are left alone. forceGeneral runs the colour-by-
// colour path whatever the layouts, as the reference for the fast ones.
BlitPath StretchPixels(const PixelBuffer& dst, int x, int y, int w, int h, const PixelBuffer& src,
                       int sx, int sy, int sw, int sh, bool forceGeneral = false);

// --- Device contexts ---------------------------------------------------------------------------
// The context behind a handle, or null when the handle is stale or names another kind.
DeviceContext* LiveDC(HDC dc);
// Tells the window system that a window context's pixels changed.
void NoteDrawn(DeviceContext& dc);

}  // namespace gdi
