// Picture files for bitmaps: BMP in every layout the bitmaps support, and PNG, whose
// transparent pixels (alpha below half) take the picture's colour key, the top-left colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// A PNG file becomes a 32-bit top-down bitmap: where the top-left pixel is transparent, every
// transparent pixel gets one colour that no opaque pixel has, so that keying on the top-left
// colour hides exactly them; where it is opaque, they get its colour. Anything else is read as
// a BMP file (ReadBmp). Null on failure, with the reason in *error when given.
std::unique_ptr<BitmapObject> ReadPicture(const uint8_t* data, size_t size, std::string* error);

}  // namespace gdi
