// Reading and writing colours in every bitmap layout.
#include "platform/gdi/PixelBuffer.h"

#include <bit>
#include <algorithm>
#include <cstring>

namespace gdi {
namespace {

// Converts between stored pixel values and COLORREF for depths of 1, 4, 8, 16, 24 and 32 bits. A
// raw value goes from ReadRaw to RawToColor, and back from ColorToRaw to WriteRaw: up to 8 bits it
// is a palette index, above that it holds channels cut out by masks. EffectiveMask supplies those
// masks, using the 5-5-5 or 8-8-8 defaults only when all three are zero. GetColor and SetColor
// check bounds; the raw, row and column functions do not, so their callers must clip first.
uint32_t EffectiveMask(const PixelBuffer& b, int channel) {
  const uint32_t masks[3] = {b.redMask, b.greenMask, b.blueMask};
  if (b.bitCount == 16 && b.redMask == 0 && b.greenMask == 0 && b.blueMask == 0) {
    const uint32_t def555[3] = {kRed555, kGreen555, kBlue555};
    return def555[channel];
  }
  if ((b.bitCount == 32 || b.bitCount == 24) && b.redMask == 0 && b.greenMask == 0 &&
      b.blueMask == 0) {
    const uint32_t def888[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    return def888[channel];
  }
  return masks[channel];
}

// Widens a channel of `bits` bits to 8 bits by repeating its top bits.
uint8_t Widen(uint32_t value, int bits) {
  if (bits <= 0) return 0;
  // Channels wider than 8 bits keep their top 8: the 10-bit value 1023 becomes 255.
  if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
  uint32_t result = 0;
  int filled = 0;
  // Repeating the bits makes a full channel reach 255, which a plain shift would not. The 5-bit
  // value 22 gives 22 << 3 = 176, then 22 >> 2 = 5 fills the low bits, for 181; 31 gives 248 + 7 =
  // 255.
  while (filled < 8) {
    const int shift = 8 - filled - bits;
    result |= shift >= 0 ? (value << shift) : (value >> -shift);
    filled += bits;
  }
  return static_cast<uint8_t>(result & 0xFF);
}

// The mask must be contiguous, since its bit count is taken as the channel's width. Mask 0x07E0
// gives shift 5 and 6 bits, so raw 0xFFFF yields 63, widened to 255.
uint8_t Extract(uint32_t raw, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  return Widen((raw & mask) >> shift, bits);
}

// Reverse of Extract. Low bits are cut off, not rounded, so a channel of up to 8 bits that was
// widened by Extract packs back to the same value. With mask 0x07E0, 255 becomes 63 and then
// 0x07E0.
uint32_t Pack(uint8_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const uint32_t narrowed = bits >= 8 ? (static_cast<uint32_t>(value) << (bits - 8))
                                      : (static_cast<uint32_t>(value) >> (8 - bits));
  return (narrowed << shift) & mask;
}

// Whole-byte pixels at their address; 16 and 32 bits in memory order, 24 bits low byte first.
uint32_t Load16(const uint8_t* p) {
  // memcpy works at any address, where reading through a cast pointer would need alignment and
  // break aliasing rules.
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

uint32_t Load24(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16);
}

uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void Store16(uint8_t* p, uint32_t raw) {
  const uint16_t v = static_cast<uint16_t>(raw);
  std::memcpy(p, &v, 2);
}

void Store24(uint8_t* p, uint32_t raw) {
  p[0] = static_cast<uint8_t>(raw);
  p[1] = static_cast<uint8_t>(raw >> 8);
  p[2] = static_cast<uint8_t>(raw >> 16);
}

void Store32(uint8_t* p, uint32_t raw) {
  std::memcpy(p, &raw, 4);
}

}  // namespace

uint32_t ReadRaw(const PixelBuffer& b, int x, int y) {
  const uint8_t* row = b.Row(y);
  switch (b.bitCount) {
    case 1:
      // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1, shifted right by 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
      // Even columns sit in the high half of the byte, odd ones in the low half.
      return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    case 8:
      return row[x];
    case 16:
      return Load16(row + 2 * x);
    case 24:
      return Load24(row + 3 * x);
    case 32:
      return Load32(row + 4 * x);
    default:
      return 0;
  }
}

void WriteRaw(const PixelBuffer& b, int x, int y, uint32_t raw) {
  uint8_t* row = b.Row(y);
  switch (b.bitCount) {
    case 1: {
      // Eight pixels share the byte, so only this pixel's bit is changed and the other seven are
      // kept.
      const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
      row[x >> 3] = static_cast<uint8_t>((raw & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
      break;
    }
    case 4: {
      uint8_t& cell = row[x >> 1];
      cell = (x & 1) ? static_cast<uint8_t>((cell & 0xF0) | (raw & 0x0F))
                     : static_cast<uint8_t>((cell & 0x0F) | ((raw & 0x0F) << 4));
      break;
    }
    case 8:
      row[x] = static_cast<uint8_t>(raw);
      break;
    case 16:
      Store16(row + 2 * x, raw);
      break;
    case 24:
      Store24(row + 3 * x, raw);
      break;
    case 32:
      Store32(row + 4 * x, raw);
      break;
    default:
      break;
  }
}

COLORREF RawToColor(const PixelBuffer& f, uint32_t raw) {
  if (f.bitCount <= 8) {
    // An index past the palette's end, or a missing palette, reads as black instead of running off
    // the table.
    if (f.palette == nullptr || static_cast<int>(raw) >= f.paletteSize) return RGB(0, 0, 0);
    const RGBQUAD& q = f.palette[raw];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
  return RGB(Extract(raw, EffectiveMask(f, 0)), Extract(raw, EffectiveMask(f, 1)),
             Extract(raw, EffectiveMask(f, 2)));
}

uint32_t ColorToRaw(const PixelBuffer& f, COLORREF color) {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  if (f.bitCount <= 8) {
    int best = 0;
    // Larger than any possible distance, which is at most 3 * 255 * 255 = 195075, so the first
    // entry is always taken. An empty palette leaves index 0.
    int bestDistance = 1 << 30;
    for (int i = 0; i < f.paletteSize; ++i) {
      const RGBQUAD& q = f.palette[i];
      const int dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
      const int distance = dr * dr + dg * dg + db * db;
      // The strict comparison lets the lowest index win among duplicate or equally near entries.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
        if (distance == 0) break;
      }
    }
    return static_cast<uint32_t>(best);
  }
  return Pack(static_cast<uint8_t>(r), EffectiveMask(f, 0)) |
         Pack(static_cast<uint8_t>(g), EffectiveMask(f, 1)) |
         Pack(static_cast<uint8_t>(b), EffectiveMask(f, 2));
}

void ReadRawRow(const PixelBuffer& b, int x, int y, int count, uint32_t* out) {
  const uint8_t* row = b.Row(y);
  switch (b.bitCount) {
    case 8:
      for (int i = 0; i < count; ++i) out[i] = row[x + i];
      return;
    case 16:
      for (int i = 0; i < count; ++i) out[i] = Load16(row + 2 * (x + i));
      return;
    case 24:
      for (int i = 0; i < count; ++i) out[i] = Load24(row + 3 * (x + i));
      return;
    case 32:
      std::memcpy(out, row + 4 * x, static_cast<size_t>(count) * 4);
      return;
    default:
      // Depths of 1 and 4 bits share bytes between pixels, so they go one by one through ReadRaw.
      for (int i = 0; i < count; ++i) out[i] = ReadRaw(b, x + i, y);
      return;
  }
}

// Columns may repeat, skip or run backwards, which lets one call stretch, shrink or mirror a row:
// 0, 0, 1, 1 doubles two pixels.
void ReadRawColumns(const PixelBuffer& b, int y, const int* columns, int count, uint32_t* out) {
  const uint8_t* row = b.Row(y);
  switch (b.bitCount) {
    case 8:
      for (int i = 0; i < count; ++i) out[i] = row[columns[i]];
      return;
    case 16:
      for (int i = 0; i < count; ++i) out[i] = Load16(row + 2 * columns[i]);
      return;
    case 24:
      for (int i = 0; i < count; ++i) out[i] = Load24(row + 3 * columns[i]);
      return;
    case 32:
      for (int i = 0; i < count; ++i) out[i] = Load32(row + 4 * columns[i]);
      return;
    default:
      for (int i = 0; i < count; ++i) out[i] = ReadRaw(b, columns[i], y);
      return;
  }
}

void WriteRawRow(const PixelBuffer& b, int x, int y, int count, const uint32_t* in) {
  // A negative count would become a huge size_t in the 32-bit memcpy, so empty and negative runs
  // stop here.
  if (count <= 0) return;
  uint8_t* row = b.Row(y);
  switch (b.bitCount) {
    case 8:
      for (int i = 0; i < count; ++i) row[x + i] = static_cast<uint8_t>(in[i]);
      return;
    case 16:
      for (int i = 0; i < count; ++i) Store16(row + 2 * (x + i), in[i]);
      return;
    case 24:
      for (int i = 0; i < count; ++i) Store24(row + 3 * (x + i), in[i]);
      return;
    case 32:
      std::memcpy(row + 4 * x, in, static_cast<size_t>(count) * 4);
      return;
    default:
      for (int i = 0; i < count; ++i) WriteRaw(b, x + i, y, in[i]);
      return;
  }
}

void FillRawRow(const PixelBuffer& b, int x, int y, int count, uint32_t raw) {
  if (count <= 0) return;
  uint8_t* row = b.Row(y);
  switch (b.bitCount) {
    case 8:
      std::memset(row + x, static_cast<int>(raw & 0xFF), static_cast<size_t>(count));
      return;
    case 16:
    case 24:
    case 32: {
      // One pixel written, then the filled part doubled until the run is complete.
      const size_t bytes = static_cast<size_t>(b.bitCount / 8);
      uint8_t* first = row + static_cast<size_t>(x) * bytes;
      WriteRaw(b, x, y, raw);
      size_t done = bytes;
      const size_t total = bytes * static_cast<size_t>(count);
      // Each step copies no more than is already filled, so source and destination never overlap.
      // Five 24-bit pixels need 15 bytes: done goes 3, 6, 12, 15.
      while (done < total) {
        const size_t step = std::min(done, total - done);
        std::memcpy(first + done, first, step);
        done += step;
      }
      return;
    }
    default:
      for (int i = 0; i < count; ++i) WriteRaw(b, x + i, y, raw);
      return;
  }
}

COLORREF GetColor(const PixelBuffer& b, int x, int y) {
  if (!b.Valid() || !b.Contains(x, y)) return CLR_INVALID;
  return RawToColor(b, ReadRaw(b, x, y));
}

void SetColor(const PixelBuffer& b, int x, int y, COLORREF color) {
  if (!b.Valid() || !b.Contains(x, y)) return;
  // For palette layouts ColorToRaw searches the table on each call; for a run of one colour,
  // convert once and use FillRawRow.
  WriteRaw(b, x, y, ColorToRaw(b, color));
}

// True means raw values can be copied from one buffer to the other without changing their colours.
bool SameLayout(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.bitCount != b.bitCount) return false;
  if (a.bitCount <= 8) {
    if (a.paletteSize != b.paletteSize) return false;
    // Two empty palettes match here, before their pointers, which may be null, reach memcmp.
    if (a.paletteSize == 0) return true;
    return a.palette == b.palette ||
           std::memcmp(a.palette, b.palette, sizeof(RGBQUAD) * static_cast<size_t>(a.paletteSize)) == 0;
  }
  for (int c = 0; c < 3; ++c) {
    // Comparing effective masks lets a 16-bit buffer with zero masks match one that spells out
    // 5-5-5.
    if (EffectiveMask(a, c) != EffectiveMask(b, c)) return false;
  }
  return true;
}

}  // namespace gdi
