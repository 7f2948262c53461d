// Layout conversion of a bitmap, and the palettes chosen for palette layouts.
#include "platform/gdi/Convert.h"

#include <unordered_map>

#include "platform/gdi/GdiInternal.h"

namespace gdi {
namespace {

// Takes red first, while RGBQUAD stores blue first; the last field stays 0.
RGBQUAD Quad(int r, int g, int b) {
  return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

// Black and white; the 16 standard colours; a 6 x 6 x 6 cube with 40 greys between.
std::vector<RGBQUAD> FixedPalette(size_t entries) {
  if (entries == 2) return {Quad(0, 0, 0), Quad(255, 255, 255)};
  if (entries == 16) {
    return {Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),
            Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192),
            Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),
            Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255)};
  }
  // Any other count ends up here: 6 * 6 * 6 = 216 cube colours plus 40 greys give exactly 256
  // entries, the size of an 8-bit table.
  std::vector<RGBQUAD> palette;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) palette.push_back(Quad(51 * r, 51 * g, 51 * b));
    }
  }
  for (int i = 1; i <= 40; ++i) {
    // Adding 20 rounds to the nearest step: i = 1 gives 275 / 41 = 6 and i = 40 gives 10220 / 41 =
    // 249, so the greys never repeat the cube's black or white.
    const int v = (i * 255 + 20) / 41;
    palette.push_back(Quad(v, v, v));
  }
  return palette;
}

// The picture's own colours in order of first appearance (top row first), or empty when it
// has more than `entries` of them.
std::vector<RGBQUAD> ExactPalette(const PixelBuffer& view, size_t entries) {
  std::unordered_map<COLORREF, bool> seen;
  std::vector<RGBQUAD> palette;
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      const COLORREF c = GetColor(view, x, y);
      if (!seen.emplace(c, true).second) continue;
      // Tested before the push, so a picture with exactly `entries` colours still fits; the next
      // new one ends the scan.
      if (palette.size() == entries) return {};
      palette.push_back(Quad(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
  }
  return palette;
}

std::vector<RGBQUAD> ChoosePalette(const BitmapObject& bitmap, const PixelBuffer& view,
                                   size_t entries) {
  // Goes by table size, not by colours used: a 256-entry table never fits a 4-bit target, even if
  // the picture shows only three of them.
  if (bitmap.bitCount <= 8 && !bitmap.palette.empty() && bitmap.palette.size() <= entries) {
    return bitmap.palette;
  }
  std::vector<RGBQUAD> exact = ExactPalette(view, entries);
  return exact.empty() ? FixedPalette(entries) : exact;
}

}  // namespace

// Builds a second bitmap in the new layout, fills it from the old pixels and takes over its
// contents only at the end, so each early return leaves the original as it was.
bool ConvertBitmap(BitmapObject& bitmap, int bitCount, uint32_t redMask, uint32_t greenMask,
                   uint32_t blueMask) {
  if (!IsValidBitCount(bitCount) || bitmap.bits.empty()) return false;
  BitmapLayout layout;
  layout.bitCount = bitCount;
  if ((bitCount == 16 || bitCount == 32) && (redMask | greenMask | blueMask) != 0) {
    layout.compression = BI_BITFIELDS;
    layout.redMask = redMask;
    layout.greenMask = greenMask;
    layout.blueMask = blueMask;
  }
  const PixelBuffer from = bitmap.View();
  if (bitCount <= 8) layout.palette = ChoosePalette(bitmap, from, size_t{1} << bitCount);
  auto converted = MakeBitmap(bitmap.width, bitmap.height, bitmap.topDown, layout);
  if (converted == nullptr) return false;
  const PixelBuffer to = converted->View();

  if (bitCount <= 8) {
    // Nearest-entry search is costly; each distinct colour is looked up once.
    std::unordered_map<COLORREF, uint32_t> index;
    for (int y = 0; y < from.height; ++y) {
      for (int x = 0; x < from.width; ++x) {
        const COLORREF c = GetColor(from, x, y);
        auto it = index.find(c);
        // The table index is cached under its colour, found against the new bitmap's palette.
        if (it == index.end()) it = index.emplace(c, ColorToRaw(to, c)).first;
        WriteRaw(to, x, y, it->second);
      }
    }
  } else {
    // Both rectangles have the same size, so this converts pixel for pixel without scaling.
    StretchPixels(to, 0, 0, to.width, to.height, from, 0, 0, from.width, from.height);
  }

  bitmap.bitCount = converted->bitCount;
  bitmap.compression = converted->compression;
  bitmap.redMask = converted->redMask;
  bitmap.greenMask = converted->greenMask;
  bitmap.blueMask = converted->blueMask;
  bitmap.palette.swap(converted->palette);
  // The old pixels now belong to `converted` and are freed on return, so views taken before the
  // call must be fetched again.
  bitmap.bits.swap(converted->bits);
  return true;
}

}  // namespace gdi
