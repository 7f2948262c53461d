// Run-length encoded BMP pixels (BI_RLE8, BI_RLE4), decoded into the rows of an ordinary 8- or
// 4-bit bitmap. Internal to the BMP reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// Decodes the stream data[0, size) into bitmap's zero-filled, bottom-up rows: 8 bits per pixel
// for RLE8, 4 for RLE4. Pixels the stream skips (a delta, an early end of line or of bitmap)
// keep index 0. Runs and deltas past the row or the picture are clipped; a stream that stops
// without its end-of-bitmap marker, or in the middle of a code, keeps what it decoded.
void DecodeRle(const uint8_t* data, size_t size, BitmapObject& bitmap);

}  // namespace gdi
