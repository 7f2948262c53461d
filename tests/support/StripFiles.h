// Pictures made in code for sprites, tiles and controls: each pixel a function of its place,
// drawn at 32 bits and then converted to the layout asked for (so palette layouts get a palette
// of the picture's own colours), and such pictures written as BMP strip files. Without
// GoogleTest.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/Graphics.h"

namespace test_support {

using PixelColour = std::function<TColor(int x, int y)>;

void MakePicture(TBitmap& bitmap, int width, int height, TPixelFormat format,
                 const PixelColour& colour);

// A width x height strip file in the given layout whose pixel (x, y) is colour(x, y).
void WriteStrip(const std::string& name, int width, int height, TPixelFormat format,
                const PixelColour& colour);

}  // namespace test_support
