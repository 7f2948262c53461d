// Stretching and copying between any two pixel layouts (nearest neighbour, never blending), and
// single pixels. One general colour-by-colour path; fast paths for the common cases on top.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiInternal.h"

namespace gdi {
namespace {

// One direction of a stretch: for each destination index inside the destination buffer, the
// source index it samples, or -1 when that falls outside the source.
struct AxisMap {
  int first = 0;            // first destination index inside the destination
  std::vector<int> source;  // per destination index from `first`
};

AxisMap MapAxis(int d0, int dn, int dLimit, int s0, int sn, int sLimit) {
  AxisMap map;
  int64_t dstStart = d0, dstCount = dn, srcStart = s0, srcCount = sn;
  bool flip = false;
  if (dstCount < 0) {
    dstStart += dstCount;
    dstCount = -dstCount;
    flip = !flip;
  }
  if (srcCount < 0) {
    srcStart += srcCount;
    srcCount = -srcCount;
    flip = !flip;
  }
  if (dstCount == 0 || srcCount == 0) return map;
  const int64_t from = std::max<int64_t>(0, -dstStart);
  const int64_t to = std::min<int64_t>(dstCount, dLimit - dstStart);
  if (from >= to) return map;
  map.first = static_cast<int>(dstStart + from);
  map.source.reserve(static_cast<size_t>(to - from));
  for (int64_t i = from; i < to; ++i) {
    int64_t j = ((2 * i + 1) * srcCount) / (2 * dstCount);
    if (flip) j = srcCount - 1 - j;
    const int64_t s = srcStart + j;
    map.source.push_back(s >= 0 && s < sLimit ? static_cast<int>(s) : -1);
  }
  return map;
}

uint32_t Mask(const PixelBuffer& b, int channel) {
  if (b.redMask == 0 && b.greenMask == 0 && b.blueMask == 0) {
    const uint32_t fallback[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    return fallback[channel];
  }
  const uint32_t masks[3] = {b.redMask, b.greenMask, b.blueMask};
  return masks[channel];
}

bool ByteChannels32(const PixelBuffer& b) {
  if (b.bitCount != 32) return false;
  for (int c = 0; c < 3; ++c) {
    if (std::popcount(Mask(b, c)) != 8) return false;
  }
  return true;
}

// The colour channels of a layout as GDI reads them: 16 bits without masks are 5-5-5, 24 and 32
// bits without masks are 8-8-8.
uint32_t ReadMask(const PixelBuffer& b, int channel) {
  if (b.bitCount == 16 && b.redMask == 0 && b.greenMask == 0 && b.blueMask == 0) {
    const uint32_t def555[3] = {kRed555, kGreen555, kBlue555};
    return def555[channel];
  }
  return Mask(b, channel);
}

// Converts raw pixels of any layout with channels of at most 8 bits, or of a palette, into a
// 32-bit layout with byte channels, exactly as the colour-by-colour path would: each channel is
// looked up in a table of its widened values, computed once per copy instead of per pixel.
class ToByte32Converter {
 public:
  // False when the source has a channel wider than 8 bits.
  bool Prepare(const PixelBuffer& from, const PixelBuffer& to) {
    palette_ = from.bitCount <= 8;
    if (palette_) {
      const size_t entries = size_t{1} << from.bitCount;
      paletteOut_.assign(entries, 0);
      for (size_t i = 0; i < entries; ++i) {
        paletteOut_[i] = ColorToRaw(to, RawToColor(from, static_cast<uint32_t>(i)));
      }
      return true;
    }
    for (int c = 0; c < 3; ++c) {
      const uint32_t mask = ReadMask(from, c);
      const int bits = std::popcount(mask);
      if (bits > 8) return false;
      shift_[c] = mask == 0 ? 0 : std::countr_zero(mask);
      mask_[c] = mask == 0 ? 0 : (mask >> shift_[c]);
      const int outShift = std::countr_zero(Mask(to, c));
      // The widened value of every channel value, already in its destination place.
      table_[c].assign(size_t{mask_[c]} + 1, 0);
      for (uint32_t v = 0; v <= mask_[c]; ++v) {
        const COLORREF colour = RawToColor(from, v << shift_[c]);
        const uint32_t value = c == 0   ? GetRValue(colour)
                               : c == 1 ? GetGValue(colour)
                                        : GetBValue(colour);
        table_[c][v] = value << outShift;
      }
    }
    return true;
  }
  uint32_t operator()(uint32_t raw) const {
    if (palette_) return raw < paletteOut_.size() ? paletteOut_[raw] : 0;
    return table_[0][(raw >> shift_[0]) & mask_[0]] | table_[1][(raw >> shift_[1]) & mask_[1]] |
           table_[2][(raw >> shift_[2]) & mask_[2]];
  }

 private:
  bool palette_ = false;
  std::vector<uint32_t> paletteOut_;
  int shift_[3] = {};
  uint32_t mask_[3] = {};
  std::vector<uint32_t> table_[3];
};

// Memory spanned by a buffer, to tell when source and destination share bytes.
std::pair<uintptr_t, uintptr_t> Span(const PixelBuffer& b) {
  const auto a = reinterpret_cast<uintptr_t>(b.bits);
  const auto last = reinterpret_cast<uintptr_t>(b.Row(b.height - 1));
  const auto rowBytes = static_cast<uintptr_t>(b.stride < 0 ? -b.stride : b.stride);
  return {std::min(a, last), std::max(a, last) + rowBytes};
}

}  // namespace

BlitPath StretchPixels(const PixelBuffer& dst, int x, int y, int w, int h, const PixelBuffer& src,
                       int sx, int sy, int sw, int sh, bool forceGeneral) {
  if (!dst.Valid() || !src.Valid()) return BlitPath::None;
  const AxisMap cols = MapAxis(x, w, dst.width, sx, sw, src.width);
  const AxisMap rows = MapAxis(y, h, dst.height, sy, sh, src.height);
  if (cols.source.empty() || rows.source.empty()) return BlitPath::None;

  // Overlapping memory (a copy within one bitmap): read from a snapshot of the source.
  PixelBuffer from = src;
  std::vector<uint8_t> snapshot;
  const auto [dLo, dHi] = Span(dst);
  const auto [sLo, sHi] = Span(src);
  if (dLo < sHi && sLo < dHi) {
    snapshot.assign(reinterpret_cast<const uint8_t*>(sLo), reinterpret_cast<const uint8_t*>(sHi));
    from.bits = snapshot.data() + (reinterpret_cast<uintptr_t>(src.bits) - sLo);
  }

  BlitPath path = BlitPath::General;
  if (!forceGeneral && SameLayout(dst, from)) {
    const bool oneToOne = w == sw && h == sh && w > 0 && h > 0;
    path = oneToOne && dst.bitCount % 8 == 0 ? BlitPath::RowCopy : BlitPath::RawCopy;
  } else if (!forceGeneral && ByteChannels32(dst) && ByteChannels32(from)) {
    path = BlitPath::Swizzle32;
  }
  ToByte32Converter toByte32;
  if (path == BlitPath::General && !forceGeneral && ByteChannels32(dst) &&
      toByte32.Prepare(from, dst)) {
    path = BlitPath::ToByte32;
  }

  const int colCount = static_cast<int>(cols.source.size());
  int shifts[6] = {};
  if (path == BlitPath::Swizzle32) {
    for (int c = 0; c < 3; ++c) {
      shifts[c] = std::countr_zero(Mask(from, c));
      shifts[3 + c] = std::countr_zero(Mask(dst, c));
    }
  }
  uint32_t lastRaw = 0;
  uint32_t lastOut = ColorToRaw(dst, RawToColor(from, lastRaw));
  for (size_t r = 0; r < rows.source.size(); ++r) {
    const int srcY = rows.source[r];
    if (srcY < 0) continue;
    const int dstY = rows.first + static_cast<int>(r);
    if (path == BlitPath::RowCopy) {
      // 1:1 columns: the valid ones are one run.
      int c0 = 0;
      while (c0 < colCount && cols.source[c0] < 0) ++c0;
      int c1 = c0;
      while (c1 < colCount && cols.source[c1] >= 0) ++c1;
      if (c1 == c0) continue;
      const size_t bytesPerPixel = static_cast<size_t>(dst.bitCount / 8);
      std::memmove(dst.Row(dstY) + bytesPerPixel * static_cast<size_t>(cols.first + c0),
                   from.Row(srcY) + bytesPerPixel * static_cast<size_t>(cols.source[c0]),
                   bytesPerPixel * static_cast<size_t>(c1 - c0));
      continue;
    }
    if (path == BlitPath::ToByte32 && from.bitCount % 8 == 0) {
      // Whole-byte sources read straight from the row; the destination row holds 32-bit words.
      const uint8_t* in = from.Row(srcY);
      uint8_t* out = dst.Row(dstY) + 4 * static_cast<size_t>(cols.first);
      const int bytes = from.bitCount / 8;
      for (int c = 0; c < colCount; ++c) {
        const int srcX = cols.source[c];
        if (srcX < 0) continue;
        const uint8_t* p = in + static_cast<size_t>(bytes) * static_cast<size_t>(srcX);
        uint32_t raw = p[0];
        if (bytes >= 2) raw |= static_cast<uint32_t>(p[1]) << 8;
        if (bytes >= 3) raw |= static_cast<uint32_t>(p[2]) << 16;
        if (bytes == 4) raw |= static_cast<uint32_t>(p[3]) << 24;
        const uint32_t converted = toByte32(raw);
        std::memcpy(out + 4 * static_cast<size_t>(c), &converted, 4);
      }
      continue;
    }
    for (int c = 0; c < colCount; ++c) {
      const int srcX = cols.source[c];
      if (srcX < 0) continue;
      const uint32_t raw = ReadRaw(from, srcX, srcY);
      uint32_t out = raw;
      if (path == BlitPath::ToByte32) {
        out = toByte32(raw);
      } else if (path == BlitPath::Swizzle32) {
        out = (((raw >> shifts[0]) & 0xFFu) << shifts[3]) |
              (((raw >> shifts[1]) & 0xFFu) << shifts[4]) |
              (((raw >> shifts[2]) & 0xFFu) << shifts[5]);
      } else if (path == BlitPath::General) {
        if (raw != lastRaw) {
          lastRaw = raw;
          lastOut = ColorToRaw(dst, RawToColor(from, raw));
        }
        out = lastOut;
      }
      WriteRaw(dst, cols.first + c, dstY, out);
    }
  }
  return path;
}

}  // namespace gdi

using gdi::DeviceContext;

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop) {
  DeviceContext* to = gdi::LiveDC(dst);
  DeviceContext* from = gdi::LiveDC(src);
  if (rop != SRCCOPY || to == nullptr || from == nullptr) return FALSE;
  const gdi::PixelBuffer target = to->Target();
  const gdi::PixelBuffer source = from->Target();
  if (!target.Valid() || !source.Valid()) return FALSE;
  gdi::StretchPixels(target, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight);
  gdi::NoteDrawn(*to);
  return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return StretchBlt(dst, x, y, width, height, src, srcX, srcY, width, height, rop);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr) return gdi::CLR_INVALID;
  return gdi::GetColor(context->Target(), x, y);
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr) return gdi::CLR_INVALID;
  const gdi::PixelBuffer target = context->Target();
  if (!target.Valid() || !target.Contains(x, y)) return gdi::CLR_INVALID;
  const uint32_t raw = gdi::ColorToRaw(target, color & 0x00FFFFFF);
  gdi::WriteRaw(target, x, y, raw);
  gdi::NoteDrawn(*context);
  return gdi::RawToColor(target, raw);
}
