// Bitmaps and the object calls: DIB sections, compatible bitmaps, object queries, selection,
// deletion, solid brushes and rectangle fills.
#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiInternal.h"

using gdi::BitmapObject;
using gdi::BrushObject;
using gdi::DeviceContext;
using gdi::FontObject;
using gdi::IsLive;

// Implements handles as plain pointers to objects that carry their own type, so calls check that a
// handle is live before casting it. Creation passes ownership to the caller, who ends it with
// DeleteObject. Selecting a bitmap raises its selectedInto count and lowers that of the one it
// replaces, and deletion is refused while an object is selected. Callers therefore select the
// previous object back before deleting their own.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  // Cleared before any check, so the caller never keeps a stale pointer when creation fails.
  if (bits != nullptr) *bits = nullptr;
  if (dc != nullptr && gdi::LiveDC(dc) == nullptr) return nullptr;
  // File-mapping sections are not supported: the pixels always live in the bitmap.
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr || offset != 0) {
    return nullptr;
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // A negative height means rows stored top-down and is negated further down; INT32_MIN has no
  // positive counterpart, so negating it would overflow.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN) {
    return nullptr;
  }
  gdi::BitmapLayout layout;
  layout.bitCount = h.biBitCount;
  layout.compression = h.biCompression;
  if (!gdi::IsValidBitCount(layout.bitCount)) return nullptr;
  if (layout.compression == BI_BITFIELDS) {
    uint32_t masks[3];
    // With BI_BITFIELDS the three masks occupy the place of the colour table, in the order red,
    // green, blue, so 12 bytes must be readable there.
    std::memcpy(masks, info->bmiColors, sizeof(masks));
    layout.redMask = masks[0];
    layout.greenMask = masks[1];
    layout.blueMask = masks[2];
  }
  if (layout.bitCount <= 8) {
    const size_t full = size_t{1} << layout.bitCount;
    // Zero means a full table: 256 entries at 8 bits, 16 at 4. The caller's memory must hold that
    // many.
    const size_t used = h.biClrUsed == 0 ? full : h.biClrUsed;
    if (used > full) return nullptr;
    layout.palette.assign(info->bmiColors, info->bmiColors + used);
  }
  auto bitmap =
      gdi::MakeBitmap(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, h.biHeight < 0, layout);
  if (bitmap == nullptr) return nullptr;
  // Points into the bitmap's own storage, so it is valid only as long as the bitmap lives and must
  // not be freed separately.
  if (bits != nullptr) *bits = bitmap->bits.data();
  return bitmap.release();
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (dc != nullptr && gdi::LiveDC(dc) == nullptr) return nullptr;
  // The context is only checked for being live; its own format plays no part, as the layout is the
  // default one. A refused size gives null.
  return gdi::MakeBitmap(width, height, false, gdi::BitmapLayout{}).release();
}

// Returns the number of bytes written, or with a null out the size to provide, which for a bitmap
// is that of BITMAP. Zero means failure.
int GetObject(HGDIOBJ object, int size, void* out) {
  if (!IsLive(object) || size < 0) return 0;
  if (object->Type() == OBJ_FONT) {
    const LOGFONTA& font = static_cast<FontObject*>(object)->logFont;
    if (out == nullptr) return static_cast<int>(sizeof(LOGFONTA));
    // A font description may be cut short to the caller's size, whereas a bitmap needs room for at
    // least a whole BITMAP.
    const size_t n = std::min(static_cast<size_t>(size), sizeof(LOGFONTA));
    std::memcpy(out, &font, n);
    return static_cast<int>(n);
  }
  if (object->Type() != OBJ_BITMAP) return 0;
  auto* bitmap = static_cast<BitmapObject*>(object);
  if (out == nullptr) return static_cast<int>(sizeof(BITMAP));
  if (static_cast<size_t>(size) < sizeof(BITMAP)) return 0;

  BITMAP bm;
  bm.bmWidth = bitmap->width;
  bm.bmHeight = bitmap->height;
  bm.bmWidthBytes = static_cast<LONG>(bitmap->Stride());
  bm.bmBitsPixel = static_cast<WORD>(bitmap->bitCount);
  bm.bmBits = bitmap->bits.empty() ? nullptr : bitmap->bits.data();
  // The size alone decides which structure is returned: anything from BITMAP up to just below
  // DIBSECTION gets the short form.
  if (static_cast<size_t>(size) < sizeof(DIBSECTION)) {
    std::memcpy(out, &bm, sizeof(bm));
    return static_cast<int>(sizeof(BITMAP));
  }
  DIBSECTION ds;
  ds.dsBm = bm;
  ds.dsBmih.biWidth = bitmap->width;
  // The sign carries the row order, as in CreateDIBSection; bmHeight above stays positive either
  // way.
  ds.dsBmih.biHeight = bitmap->topDown ? -bitmap->height : bitmap->height;
  ds.dsBmih.biBitCount = static_cast<WORD>(bitmap->bitCount);
  ds.dsBmih.biCompression = bitmap->compression;
  ds.dsBmih.biSizeImage = static_cast<DWORD>(bitmap->bits.size());
  ds.dsBmih.biClrUsed = static_cast<DWORD>(bitmap->palette.size());
  if (bitmap->compression == BI_BITFIELDS) {
    ds.dsBitfields[0] = bitmap->redMask;
    ds.dsBitfields[1] = bitmap->greenMask;
    ds.dsBitfields[2] = bitmap->blueMask;
  }
  std::memcpy(out, &ds, sizeof(ds));
  return static_cast<int>(sizeof(DIBSECTION));
}

DWORD GetObjectType(HGDIOBJ object) {
  return IsLive(object) ? object->Type() : 0;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!IsLive(object) || gdi::IsStock(object)) return FALSE;
  switch (object->Type()) {
    case OBJ_BITMAP:
      // Still selected: freeing it would pull the pixels from under the context.
      if (static_cast<BitmapObject*>(object)->selectedInto > 0) return FALSE;
      break;
    case OBJ_FONT:
    case OBJ_BRUSH:
      // Fonts and brushes keep no selection count of their own, so the contexts are searched
      // instead.
      if (gdi::IsSelectedInAnyDC(object)) return FALSE;
      break;
    default:
      return FALSE;  // device contexts go through DeleteDC or ReleaseDC
  }
  delete object;
  return TRUE;
}

HGDIOBJ SelectObject(HDC context, HGDIOBJ object) {
  DeviceContext* dc = gdi::LiveDC(context);
  if (dc == nullptr || !IsLive(object)) return nullptr;
  switch (object->Type()) {
    case OBJ_BITMAP: {
      auto* bitmap = static_cast<BitmapObject*>(object);
      if (dc->kind != DeviceContext::Kind::Memory) return nullptr;
      // Must precede the count check, which would refuse this bitmap because its own selection
      // here already counts.
      if (dc->bitmap == bitmap) return bitmap;
      // One context at a time; another context's default bitmap never moves.
      if (bitmap->selectedInto > 0) return nullptr;
      if (gdi::IsStock(bitmap) && dc->defaultBitmap.get() != bitmap) return nullptr;
      BitmapObject* previous = dc->bitmap;
      // Releases the replaced bitmap, so that it can be selected elsewhere or deleted.
      if (previous != nullptr) --previous->selectedInto;
      ++bitmap->selectedInto;
      dc->bitmap = bitmap;
      return previous;
    }
    case OBJ_FONT: {
      HGDIOBJ previous = dc->font != nullptr ? static_cast<HGDIOBJ>(dc->font) : gdi::StockFont();
      auto* font = static_cast<FontObject*>(object);
      // The stock font is stored as null, and the line above turns null back into the stock font,
      // so callers always get a handle they can select again. Brushes work the same way.
      dc->font = font == gdi::StockFont() ? nullptr : font;
      return previous;
    }
    case OBJ_BRUSH: {
      HGDIOBJ previous = dc->brush != nullptr ? static_cast<HGDIOBJ>(dc->brush) : gdi::StockBrush();
      auto* brush = static_cast<BrushObject*>(object);
      dc->brush = brush == gdi::StockBrush() ? nullptr : brush;
      return previous;
    }
    default:
      return nullptr;
  }
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* brush = new BrushObject;
  // Keeps the three colour bytes and drops the top one.
  brush->color = color & 0x00FFFFFF;
  return brush;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr || rect == nullptr || !IsLive(brush, OBJ_BRUSH)) return 0;
  const gdi::PixelBuffer target = context->Target();
  if (!target.Valid()) return 0;
  // Clips to the target, with right and bottom exclusive: a rectangle from -5 to 10 across a
  // target 8 wide fills columns 0 to 7.
  const int left = std::max<LONG>(rect->left, 0), top = std::max<LONG>(rect->top, 0);
  const int right = std::min<LONG>(rect->right, target.width);
  const int bottom = std::min<LONG>(rect->bottom, target.height);
  // Converted once here, since every pixel of the fill gets the same raw value.
  const uint32_t raw = gdi::ColorToRaw(target, brush->color);
  for (int y = top; y < bottom; ++y) gdi::FillRawRow(target, left, y, right - left, raw);
  gdi::NoteDrawn(*context);
  return 1;
}
