// BMP files: reading every layout the bitmaps support and writing a bitmap back in the layout
// it has. The reader takes untrusted bytes: anything it cannot represent exactly is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// The bitmap in the file, keeping its stored layout (bits per pixel, masks, palette, row
// order); RLE8 and RLE4 files come decoded, as ordinary bottom-up 8- and 4-bit bitmaps. Null on
// failure, with the reason in *error when error is given.
std::unique_ptr<BitmapObject> ReadBmp(const uint8_t* data, size_t size, std::string* error);
// A BMP file (BITMAPINFOHEADER, masks for bit fields, palette, rows as stored).
std::vector<uint8_t> WriteBmp(const BitmapObject& bitmap);

}  // namespace gdi
