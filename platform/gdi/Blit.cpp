// Stretching and copying between any two pixel layouts (nearest neighbour, never blending), and
// single pixels. A stretch picks one row function for its pair of layouts, then runs it on every
// row: one colour-by-colour function, fast ones for the common cases on top.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiInternal.h"

namespace gdi {
namespace {

// One direction of a stretch: the destination indices inside the destination whose source
// index lies inside the source, and that source index for each. The mapping is monotonic, so
// those indices form one run.
struct AxisMap {
  int first = 0;            // first destination index of the run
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
  map.source.reserve(static_cast<size_t>(to - from));
  for (int64_t i = from; i < to; ++i) {
    int64_t j = ((2 * i + 1) * srcCount) / (2 * dstCount);
    if (flip) j = srcCount - 1 - j;
    const int64_t s = srcStart + j;
    if (s < 0 || s >= sLimit) continue;
    if (map.source.empty()) map.first = static_cast<int>(dstStart + i);
    map.source.push_back(static_cast<int>(s));
  }
  return map;
}

// Each index one more than the one before: a row read straight, not gathered.
bool Consecutive(const std::vector<int>& indices) {
  for (size_t i = 1; i < indices.size(); ++i) {
    if (indices[i] != indices[i - 1] + 1) return false;
  }
  return true;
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
  // Converts count raw values in place.
  void ConvertRow(uint32_t* values, int count) const {
    if (palette_) {
      const size_t entries = paletteOut_.size();
      for (int i = 0; i < count; ++i) {
        values[i] = values[i] < entries ? paletteOut_[values[i]] : 0;
      }
      return;
    }
    for (int i = 0; i < count; ++i) {
      const uint32_t raw = values[i];
      values[i] = table_[0][(raw >> shift_[0]) & mask_[0]] |
                  table_[1][(raw >> shift_[1]) & mask_[1]] |
                  table_[2][(raw >> shift_[2]) & mask_[2]];
    }
  }

 private:
  bool palette_ = false;
  std::vector<uint32_t> paletteOut_;
  int shift_[3] = {};
  uint32_t mask_[3] = {};
  std::vector<uint32_t> table_[3];
};

// How a row's source pixels are read: straight (1:1 columns), column by column (shrinking,
// mirroring), or, when enlarging, the columns' span straight, each of its pixels converted once
// and then repeated as often as the destination samples it.
enum class Reading { Straight, Gathered, Enlarged };

// Everything a row function needs, worked out once per stretch.
struct RowJob {
  PixelBuffer dst;
  PixelBuffer src;
  int dstX = 0;                  // first destination column written
  const int* columns = nullptr;  // source column of each destination column from dstX on
  int count = 0;
  Reading reading = Reading::Straight;
  // Enlarged: the source columns spanned, from spanFirst on, and their values.
  int spanFirst = 0;
  int spanCount = 0;
  std::vector<uint32_t> span;
  std::vector<uint32_t> values;  // the destination row's raw values
  ToByte32Converter toByte32;
  // Swizzle32: where each channel sits in the source, then in the destination.
  int shifts[6] = {};
  // General: the last raw value converted, and what it became.
  uint32_t lastRaw = 0;
  uint32_t lastOut = 0;
};

// Converts one source row into one destination row.
using RowFunction = void (*)(RowJob& job, int srcY, int dstY);

// Same layout, 1:1, whole-byte pixels: the row's bytes as they are.
void RowCopyRow(RowJob& job, int srcY, int dstY) {
  const size_t bytesPerPixel = static_cast<size_t>(job.dst.bitCount / 8);
  std::memmove(job.dst.Row(dstY) + bytesPerPixel * static_cast<size_t>(job.dstX),
               job.src.Row(srcY) + bytesPerPixel * static_cast<size_t>(job.columns[0]),
               bytesPerPixel * static_cast<size_t>(job.count));
}

// The conversions from the source's raw values to the destination's, in place.
// Same layout: raw values as they are.
void KeepRaw(RowJob&, uint32_t*, int) {}

// 32 bits with byte channels on both sides: each byte moves to its channel's place.
void Swizzle32(RowJob& job, uint32_t* values, int count) {
  const int* s = job.shifts;
  for (int i = 0; i < count; ++i) {
    const uint32_t raw = values[i];
    values[i] = (((raw >> s[0]) & 0xFFu) << s[3]) | (((raw >> s[1]) & 0xFFu) << s[4]) |
                (((raw >> s[2]) & 0xFFu) << s[5]);
  }
}

// Palettes and channels of at most 8 bits into 32 bits with byte channels, through tables.
void ToByte32(RowJob& job, uint32_t* values, int count) {
  job.toByte32.ConvertRow(values, count);
}

// Colour by colour: each raw value to its colour and back into the destination's layout.
void General(RowJob& job, uint32_t* values, int count) {
  for (int i = 0; i < count; ++i) {
    if (values[i] != job.lastRaw) {
      job.lastRaw = values[i];
      job.lastOut = ColorToRaw(job.dst, RawToColor(job.src, values[i]));
    }
    values[i] = job.lastOut;
  }
}

// Reads the source row as the job says, converts it and writes the destination row.
template <void (*Convert)(RowJob&, uint32_t*, int)>
void ConvertedRow(RowJob& job, int srcY, int dstY) {
  uint32_t* values = job.values.data();
  switch (job.reading) {
    case Reading::Straight:
      ReadRawRow(job.src, job.columns[0], srcY, job.count, values);
      Convert(job, values, job.count);
      break;
    case Reading::Gathered:
      ReadRawColumns(job.src, srcY, job.columns, job.count, values);
      Convert(job, values, job.count);
      break;
    case Reading::Enlarged: {
      uint32_t* span = job.span.data();
      ReadRawRow(job.src, job.spanFirst, srcY, job.spanCount, span);
      Convert(job, span, job.spanCount);
      for (int i = 0; i < job.count; ++i) values[i] = span[job.columns[i] - job.spanFirst];
      break;
    }
  }
  WriteRawRow(job.dst, job.dstX, dstY, job.count, values);
}

// The fastest path for the two layouts and scales, with what its row function needs prepared.
BlitPath ChoosePath(RowJob& job, bool oneToOne, bool forceGeneral) {
  const PixelBuffer& dst = job.dst;
  const PixelBuffer& src = job.src;
  if (!forceGeneral) {
    if (SameLayout(dst, src)) {
      return oneToOne && dst.bitCount % 8 == 0 ? BlitPath::RowCopy : BlitPath::RawCopy;
    }
    if (ByteChannels32(dst) && ByteChannels32(src)) {
      for (int c = 0; c < 3; ++c) {
        job.shifts[c] = std::countr_zero(Mask(src, c));
        job.shifts[3 + c] = std::countr_zero(Mask(dst, c));
      }
      return BlitPath::Swizzle32;
    }
    if (ByteChannels32(dst) && job.toByte32.Prepare(src, dst)) return BlitPath::ToByte32;
  }
  job.lastOut = ColorToRaw(dst, RawToColor(src, job.lastRaw));
  return BlitPath::General;
}

RowFunction RowFunctionFor(BlitPath path) {
  switch (path) {
    case BlitPath::RowCopy:
      return RowCopyRow;
    case BlitPath::RawCopy:
      return ConvertedRow<KeepRaw>;
    case BlitPath::Swizzle32:
      return ConvertedRow<Swizzle32>;
    case BlitPath::ToByte32:
      return ConvertedRow<ToByte32>;
    case BlitPath::General:
    case BlitPath::None:
      break;
  }
  return ConvertedRow<General>;
}

// How to read the source columns, and the span an enlargement reads.
void PlanReading(RowJob& job, const std::vector<int>& columns) {
  job.columns = columns.data();
  job.count = static_cast<int>(columns.size());
  job.values.assign(columns.size(), 0);
  if (Consecutive(columns)) {
    job.reading = Reading::Straight;
    return;
  }
  const auto [lo, hi] = std::minmax_element(columns.begin(), columns.end());
  job.spanFirst = *lo;
  job.spanCount = *hi - *lo + 1;
  if (job.spanCount < job.count) {
    job.reading = Reading::Enlarged;
    job.span.assign(static_cast<size_t>(job.spanCount), 0);
  } else {
    job.reading = Reading::Gathered;
  }
}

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

  RowJob job;
  job.dst = dst;
  job.src = src;
  // Overlapping memory (a copy within one bitmap): read from a snapshot of the source.
  std::vector<uint8_t> snapshot;
  const auto [dLo, dHi] = Span(dst);
  const auto [sLo, sHi] = Span(src);
  if (dLo < sHi && sLo < dHi) {
    snapshot.assign(reinterpret_cast<const uint8_t*>(sLo), reinterpret_cast<const uint8_t*>(sHi));
    job.src.bits = snapshot.data() + (reinterpret_cast<uintptr_t>(src.bits) - sLo);
  }

  job.dstX = cols.first;
  PlanReading(job, cols.source);

  const bool oneToOne = w == sw && h == sh && w > 0 && h > 0;
  const BlitPath path = ChoosePath(job, oneToOne, forceGeneral);
  const RowFunction row = RowFunctionFor(path);
  for (size_t r = 0; r < rows.source.size(); ++r) {
    row(job, rows.source[r], rows.first + static_cast<int>(r));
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
