// Converting a bitmap to another layout in place (the handle stays the same), as a bitmap's
// pixel format property does. Colours go through the same rules as every other GDI path.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiObjects.h"

namespace gdi {

// bitCount 1, 4, 8, 16, 24 or 32. For 16 and 32 bits, non-zero masks ask for bit fields and
// zero masks for the plain layout (5-5-5, 0x00RRGGBB); other bit counts ignore the masks.
// Palette targets keep the bitmap's own palette when it fits, else take a palette holding the
// picture's colours exactly when there are few enough, else a fixed palette with the nearest
// colour. Row order is kept. False (bitmap unchanged) for an impossible layout.
bool ConvertBitmap(BitmapObject& bitmap, int bitCount, uint32_t redMask, uint32_t greenMask,
                   uint32_t blueMask);

}  // namespace gdi
