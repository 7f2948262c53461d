// BMP reading and writing. Sizes from the file are checked in 64-bit arithmetic before use, and
// nothing is allocated before the file is known to hold the bytes it claims (for RLE, only the
// size limits bound the picture: a short stream may describe a large one).
#include "platform/gdi/BmpCodec.h"

#include <cstring>

#include "platform/gdi/BmpRle.h"
#include "platform/gdi/GdiInternal.h"

namespace gdi {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t I32(const uint8_t* p) {
  return static_cast<int32_t>(U32(p));
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Header sizes we know the field layout of: core, info, the two Adobe extensions, V4 and V5.
bool KnownHeaderSize(uint32_t size) {
  return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 ||
         size == 108 || size == 124;
}

}  // namespace

std::unique_ptr<BitmapObject> ReadBmp(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<BitmapObject> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  if (data == nullptr || size < kFileHeaderSize + 4) return fail("file too small for a BMP header");
  if (data[0] != 'B' || data[1] != 'M') return fail("not a BMP file (no BM signature)");
  const uint64_t pixelOffset = U32(data + 10);
  const uint32_t headerSize = U32(data + kFileHeaderSize);
  if (!KnownHeaderSize(headerSize)) {
    return fail("unsupported BMP header size " + std::to_string(headerSize));
  }
  if (kFileHeaderSize + headerSize > size) return fail("BMP header truncated");
  const uint8_t* h = data + kFileHeaderSize;
  const bool core = headerSize == kCoreHeaderSize;

  int64_t width = 0, height = 0;
  uint32_t planes = 0, compression = BI_RGB, colorsUsed = 0;
  int bitCount = 0;
  uint32_t masks[3] = {0, 0, 0};
  if (core) {
    width = U16(h + 4);
    height = U16(h + 6);
    planes = U16(h + 8);
    bitCount = U16(h + 10);
  } else {
    width = I32(h + 4);
    height = I32(h + 8);
    planes = U16(h + 12);
    bitCount = U16(h + 14);
    compression = U32(h + 16);
    colorsUsed = U32(h + 32);
    if (headerSize >= 52) {
      for (int c = 0; c < 3; ++c) masks[c] = U32(h + 40 + 4 * c);
    }
  }
  if (width <= 0) return fail("bitmap width must be positive");
  if (height == 0) return fail("bitmap height must not be zero");
  if (planes != 1) return fail("bitmap planes must be 1");
  // These name no bit count of their own (it is 0), so they are told apart before it is checked.
  if (compression == BI_JPEG) return fail("BMP files holding a JPEG picture are not supported");
  if (compression == BI_PNG) return fail("BMP files holding a PNG picture are not supported");
  if (!IsValidBitCount(bitCount)) {
    return fail("unsupported bits per pixel " + std::to_string(bitCount));
  }
  const bool rle = compression == BI_RLE8 || compression == BI_RLE4;
  if (rle) {
    if (bitCount != (compression == BI_RLE8 ? 8 : 4)) {
      return fail(compression == BI_RLE8 ? "RLE8 needs 8 bits per pixel"
                                         : "RLE4 needs 4 bits per pixel");
    }
    // Deltas and ends of line move up the picture, so the format has only bottom-up rows.
    if (height < 0) return fail("an RLE-compressed BMP file cannot be top-down");
  } else if (compression != BI_RGB && compression != BI_BITFIELDS) {
    return fail("unsupported BMP compression " + std::to_string(compression));
  }

  uint64_t tableStart = kFileHeaderSize + headerSize;
  if (compression == BI_BITFIELDS) {
    if (bitCount != 16 && bitCount != 32) return fail("bit fields need 16 or 32 bits per pixel");
    if (headerSize == kInfoHeaderSize) {
      // The plain info header keeps its masks right after it.
      if (tableStart + 12 > size) return fail("colour masks truncated");
      for (int c = 0; c < 3; ++c) masks[c] = U32(data + tableStart + 4 * c);
      tableStart += 12;
    }
    if (!ValidMasks(bitCount, masks[0], masks[1], masks[2])) {
      return fail("colour masks are zero, overlapping, split or wider than the pixel");
    }
  }

  BitmapLayout layout;
  layout.bitCount = bitCount;
  layout.compression = rle ? BI_RGB : compression;  // decoded, it is an ordinary bitmap
  layout.redMask = masks[0];
  layout.greenMask = masks[1];
  layout.blueMask = masks[2];
  uint64_t tableEnd = tableStart;
  if (bitCount <= 8) {
    const uint64_t full = uint64_t{1} << bitCount;
    const uint64_t count = colorsUsed == 0 || core ? full : colorsUsed;
    if (count > full) return fail("palette has more entries than the bits per pixel allow");
    const uint64_t entrySize = core ? 3 : 4;
    tableEnd = tableStart + count * entrySize;
    if (tableEnd > size) return fail("palette extends beyond the end of the file");
    layout.palette.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < layout.palette.size(); ++i) {
      const uint8_t* e = data + tableStart + i * entrySize;
      layout.palette[i] = RGBQUAD{e[0], e[1], e[2], 0};
    }
  }
  if (pixelOffset < tableEnd) return fail("pixel data offset points inside the headers");

  const bool topDown = height < 0;
  const int64_t rows = topDown ? -height : height;
  const uint64_t stride =
      (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32 * 4;
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(rows) > kMaxBitmapPixels ||
      stride * static_cast<uint64_t>(rows) > kMaxBitmapBytes) {
    return fail("bitmap too large");
  }
  const uint64_t pixelBytes = stride * static_cast<uint64_t>(rows);
  // An RLE stream runs to its end marker or, without one, to the end of the file (its stored
  // size is not trusted); what it leaves out stays index 0.
  if (pixelOffset + (rle ? 0 : pixelBytes) > size) {
    return fail("pixel data extends beyond the end of the file");
  }

  std::string why;
  auto bitmap = MakeBitmap(static_cast<int>(width), static_cast<int>(rows), topDown, layout, &why);
  if (bitmap == nullptr) return fail(why);
  if (rle) {
    DecodeRle(data + pixelOffset, size - static_cast<size_t>(pixelOffset), *bitmap);
  } else {
    std::memcpy(bitmap->bits.data(), data + pixelOffset, static_cast<size_t>(pixelBytes));
  }
  return bitmap;
}

std::vector<uint8_t> WriteBmp(const BitmapObject& bitmap) {
  std::vector<RGBQUAD> palette;
  if (bitmap.bitCount <= 8) {
    palette = bitmap.palette;
    // An empty table would read back as a full one of unknown colours.
    if (palette.empty()) palette.resize(size_t{1} << bitmap.bitCount);
  }
  const bool fields = bitmap.compression == BI_BITFIELDS;
  const uint32_t offset = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize +
                                                (fields ? 12 : 0) + 4 * palette.size());
  const auto imageSize = static_cast<uint32_t>(bitmap.bits.size());

  std::vector<uint8_t> out;
  out.reserve(offset + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageSize);
  Put32(out, 0);  // reserved
  Put32(out, offset);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(bitmap.width));
  Put32(out, static_cast<uint32_t>(bitmap.topDown ? -bitmap.height : bitmap.height));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bitmap.bitCount));
  Put32(out, fields ? BI_BITFIELDS : BI_RGB);
  Put32(out, imageSize);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, static_cast<uint32_t>(palette.size()));
  Put32(out, 0);
  if (fields) {
    Put32(out, bitmap.redMask);
    Put32(out, bitmap.greenMask);
    Put32(out, bitmap.blueMask);
  }
  for (const RGBQUAD& q : palette) {
    out.push_back(q.rgbBlue);
    out.push_back(q.rgbGreen);
    out.push_back(q.rgbRed);
    out.push_back(0);
  }
  out.insert(out.end(), bitmap.bits.begin(), bitmap.bits.end());
  return out;
}

}  // namespace gdi
