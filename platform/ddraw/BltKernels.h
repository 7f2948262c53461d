// Pixel kernels of the surfaces: keyed copies, fills and nearest-pixel stretches. Each has one
// general path that works for every layout through gdi::ReadRaw/WriteRaw, and the dispatchers
// pick a fast path for the common 32-bit case. Tests compare the two on the same input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/win/WinTypes.h"

namespace ddraw::detail {

// Source pixels whose value (masked with the layout's colour bits) lies in low..high are keyed.
struct KeyRange {
  uint32_t low = 0;
  uint32_t high = 0;
};

// Bits of a raw value that carry colour (the unused top byte of 32-bit pixels is ignored).
uint32_t ColourBits(const gdi::PixelBuffer& format);

// Copies src's rectangle (already inside src) to (x, y) in dst (already inside dst), skipping
// keyed pixels when key is given. Layouts must be the same.
void CopyRectGeneral(const gdi::PixelBuffer& dst, int x, int y, const gdi::PixelBuffer& src,
                     const RECT& srcRect, const KeyRange* key);
// 32-bit only, key low == high.
void CopyKeyed32Fast(const gdi::PixelBuffer& dst, int x, int y, const gdi::PixelBuffer& src,
                     const RECT& srcRect, uint32_t key);
void CopyRect(const gdi::PixelBuffer& dst, int x, int y, const gdi::PixelBuffer& src,
              const RECT& srcRect, const KeyRange* key);

// The unkeyed runs of every row of a picture for one key: a sprite drawn many times is scanned
// for its key once, and each blit then only copies runs. Row r's runs are
// spans[rowStart[r] .. rowStart[r + 1]), in order, as pixel columns [begin, end).
struct SpanTable {
  struct Span {
    int32_t begin;
    int32_t end;
  };
  std::vector<uint32_t> rowStart;
  std::vector<Span> spans;
  uint64_t opaquePixels = 0;
  // No pixel is keyed: blits copy whole rows without looking at the runs.
  bool allOpaque = false;
};
// Runs shorter than this on average (speckled pictures) copy faster through the per-pixel
// keyed path than one memcpy a run.
constexpr uint64_t kMinAverageRun = 16;
bool WorthCopyingBySpans(const SpanTable& table);
// Scans src (8 bits a pixel or more) for the runs whose pixels are not keyed.
void BuildSpans(const gdi::PixelBuffer& src, const KeyRange& key, SpanTable& table);
// The keyed copy through src's span table (built for the key and src's current pixels); same
// arguments and result as CopyRectGeneral with that key.
// Runs are copied inline with the widest vectors the processor has (32 bytes with AVX2, else 16).
void CopySpans(const gdi::PixelBuffer& dst, int x, int y, const gdi::PixelBuffer& src,
               const RECT& srcRect, const SpanTable& table);
// CopySpans with vectors of exactly vectorBytes (16, or 32 where the processor has AVX2), so tests
// reach every width; false, and nothing drawn, when that width is not available.
bool CopySpansWithVectors(int vectorBytes, const gdi::PixelBuffer& dst, int x, int y,
                          const gdi::PixelBuffer& src, const RECT& srcRect, const SpanTable& table);
// The run copy itself on n bytes (d and s do not overlap); same availability as above.
bool CopyBytesWithVectors(int vectorBytes, uint8_t* d, const uint8_t* s, size_t n);

// A keyed picture kept as its unkeyed runs only, packed one after another in the span table's
// order: a picture that is drawn but no longer written needs none of its keyed pixels. 32-bit
// pixels whose pad byte is the same throughout keep 3 bytes each (the pad goes back on as they
// are drawn); any other pixel keeps its own size.
struct PackedRuns {
  std::vector<uint8_t> bytes;      // the runs' pixels, then slack for whole-vector loads
  std::vector<uint32_t> rowPixel;  // packed pixels before row r's first run; rows + 1 entries
  int pixelBytes = 4;              // what a pixel takes in `bytes`
  uint32_t pad = 0;                // with 3-byte pixels: the pad byte in place (value << 24)
  // The raw value of every keyed pixel, which unpacking writes back.
  uint32_t keyed = 0;
};
// Packs the runs of src (8 bits a pixel or more; table built for src's current pixels and its
// key). False, and out left as it was, when the keyed pixels are not all one raw value: they
// could not be given back.
bool PackRuns(const gdi::PixelBuffer& src, const SpanTable& table, PackedRuns& out);
// What keyed blits of src's rectangle from the packed runs draw: the same as CopySpans with the
// picture they were packed from (dst in its layout, except that 3-byte pixels go to 32 bits).
void CopyPackedSpans(const gdi::PixelBuffer& dst, int x, int y, const RECT& srcRect,
                     const SpanTable& table, const PackedRuns& runs);
// The picture back: the keyed value everywhere, then the runs (dst of the packed picture's size
// and layout).
void UnpackRuns(const gdi::PixelBuffer& dst, const SpanTable& table, const PackedRuns& runs);
// CopyPackedSpans with vectors of exactly vectorBytes (16, where 3-byte pixels go one by one, or
// 32 where the processor has AVX2), so tests reach every path; false when not available.
bool CopyPackedSpansWithVectors(int vectorBytes, const gdi::PixelBuffer& dst, int x, int y,
                                const RECT& srcRect, const SpanTable& table,
                                const PackedRuns& runs);

// Fills rect (already inside dst) with a raw value.
void FillGeneral(const gdi::PixelBuffer& dst, const RECT& rect, uint32_t raw);
// Rows that are contiguous in memory are filled as one run, with memset when all four bytes of
// raw are equal and with wide stores otherwise.
void Fill32Fast(const gdi::PixelBuffer& dst, const RECT& rect, uint32_t raw);
// Fill32Fast for 32 bits, else gdi::FillRawRow a row.
void Fill(const gdi::PixelBuffer& dst, const RECT& rect, uint32_t raw);

// Stretches src's rectangle (inside src) onto dstRect of dst, nearest pixel, drawing only the
// part inside clip (which lies inside dst). Converts colours when the layouts differ.
void StretchCopy(const gdi::PixelBuffer& dst, const RECT& dstRect, const RECT& clip,
                 const gdi::PixelBuffer& src, const RECT& srcRect);

}  // namespace ddraw::detail
