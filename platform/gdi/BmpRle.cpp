// RLE8 and RLE4 decoding. The stream is a series of two-byte codes: a count and an index (or two
// 4-bit indices), or an escape (0 then end of line, end of bitmap, delta or an absolute run).
#include "platform/gdi/BmpRle.h"

namespace gdi {

void DecodeRle(const uint8_t* data, size_t size, BitmapObject& bitmap) {
  const bool nibbles = bitmap.bitCount == 4;
  const size_t stride = bitmap.Stride();
  const size_t width = static_cast<size_t>(bitmap.width);
  const size_t rows = static_cast<size_t>(bitmap.height);
  // Position in storage order: row 0 is the bottom row, the first one the stream describes.
  // Only put() writes, and only inside the picture, so no code can reach outside the rows.
  size_t x = 0, y = 0;
  auto put = [&](unsigned index) {
    if (x < width) {
      uint8_t* row = bitmap.bits.data() + y * stride;
      if (!nibbles) {
        row[x] = static_cast<uint8_t>(index);
      } else if (x % 2 == 0) {
        row[x / 2] = static_cast<uint8_t>((row[x / 2] & 0x0F) | (index << 4));
      } else {
        row[x / 2] = static_cast<uint8_t>((row[x / 2] & 0xF0) | (index & 0x0F));
      }
    }
    ++x;  // at most 255 past the row per code, so it cannot wrap
  };

  size_t at = 0;
  while (y < rows && size - at >= 2) {
    const unsigned count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      // Encoded run: RLE4 alternates the high and the low nibble, starting with the high one.
      for (unsigned i = 0; i < count; ++i) {
        put(!nibbles ? value : i % 2 == 0 ? value >> 4 : value & 0x0F);
      }
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        ++y;
        break;
      case 1:  // end of bitmap
        return;
      case 2:  // delta: so many pixels right and rows up, which in a bottom-up file is forward
        if (size - at < 2) return;
        x += data[at];
        y += data[at + 1];
        at += 2;
        break;
      default: {
        // Absolute run of `value` pixels, its bytes padded to a 16-bit word. A cut run keeps
        // the pixels that are there.
        const size_t bytes = nibbles ? (value + 1) / 2 : value;
        for (unsigned i = 0; i < value; ++i) {
          const size_t byte = at + (nibbles ? i / 2 : i);
          if (byte >= size) return;
          put(!nibbles ? data[byte] : i % 2 == 0 ? data[byte] >> 4 : data[byte] & 0x0F);
        }
        at += bytes + bytes % 2;
        if (at > size) return;
      }
    }
  }
}

}  // namespace gdi
