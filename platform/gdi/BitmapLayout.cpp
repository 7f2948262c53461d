// Bitmap layouts: which ones exist, and allocating a bitmap of one within the memory limits.
#include <bit>

#include "platform/gdi/GdiInternal.h"

namespace gdi {

// Guards the creation of bitmaps: a requested layout is checked for depth, compression, masks,
// palette and total size before any pixel memory is allocated. The depth and mask checks stand
// alone so that other code can apply them too. A layout can also be read back from an existing
// bitmap and passed in again to make another one like it.
bool IsValidBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
         bitCount == 32;
}

bool ValidMasks(int bitCount, uint32_t red, uint32_t green, uint32_t blue) {
  if (bitCount != 16 && bitCount != 32) return false;
  const uint32_t limit = bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
  for (const uint32_t m : {red, green, blue}) {
    if (m == 0 || (m & ~limit) != 0) return false;
    // Contiguous: shifted down to bit 0 it is one run of ones.
    const uint32_t run = m >> std::countr_zero(m);
    // A run of ones plus one shares no bit with itself: 0xF800 shifts to 0x1F, and 0x1F & 0x20 is
    // 0. The split mask 0x0F0F gives 0x0F0F & 0x0F10 = 0x0F00 and is refused.
    if ((run & (run + 1)) != 0) return false;
  }
  return (red & green) == 0 && (red & blue) == 0 && (green & blue) == 0;
}

BitmapLayout LayoutOf(const BitmapObject& bitmap) {
  BitmapLayout layout;
  layout.bitCount = bitmap.bitCount;
  layout.compression = bitmap.compression;
  layout.redMask = bitmap.redMask;
  layout.greenMask = bitmap.greenMask;
  layout.blueMask = bitmap.blueMask;
  layout.palette = bitmap.palette;
  return layout;
}

// Returns null on failure, with the reason in error when the caller gave one; on success error is
// left untouched.
std::unique_ptr<BitmapObject> MakeBitmap(int width, int height, bool topDown,
                                         const BitmapLayout& layout, std::string* error) {
  auto fail = [error](const char* why) {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  if (width <= 0 || height <= 0) return fail("bitmap width and height must be positive");
  if (!IsValidBitCount(layout.bitCount)) return fail("unsupported bits per pixel");
  if (layout.compression == BI_BITFIELDS) {
    if (!ValidMasks(layout.bitCount, layout.redMask, layout.greenMask, layout.blueMask)) {
      return fail("colour masks are zero, overlapping, split or wider than the pixel");
    }
  } else if (layout.compression != BI_RGB) {
    return fail("unsupported compression");
  }
  // A shorter palette is accepted, so a 4-bit bitmap may carry from 0 to 16 entries.
  if (layout.bitCount <= 8 && layout.palette.size() > (size_t{1} << layout.bitCount)) {
    return fail("palette larger than the bits per pixel allow");
  }
  // Computed in 64 bits because the product can exceed 32: 70000 x 70000 is 4.9 billion. The sign
  // check above must come first, since a negative size would convert to a huge unsigned value.
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const uint64_t bytes = static_cast<uint64_t>(StrideFor(width, layout.bitCount)) * height;
  if (pixels > kMaxBitmapPixels || bytes > kMaxBitmapBytes) return fail("bitmap too large");

  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitCount = layout.bitCount;
  bitmap->topDown = topDown;
  bitmap->compression = layout.compression;
  if (layout.compression == BI_BITFIELDS) {
    bitmap->redMask = layout.redMask;
    bitmap->greenMask = layout.greenMask;
    bitmap->blueMask = layout.blueMask;
  }
  if (layout.bitCount <= 8) bitmap->palette = layout.palette;
  // Every pixel starts as raw 0, which in a palette bitmap means entry 0.
  bitmap->bits.assign(static_cast<size_t>(bytes), 0);
  return bitmap;
}

}  // namespace gdi
