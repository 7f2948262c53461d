// Pictures drawn pixel by pixel and saved as BMP files.
#include "tests/support/StripFiles.h"

namespace test_support {

// Draws a picture by calling colour for each pixel, row by row, after sizing the bitmap and before
// converting its format. WriteStrip does this on a temporary bitmap and saves it under the given
// name.
void MakePicture(TBitmap& bitmap, int width, int height, TPixelFormat format,
                 const PixelColour& colour) {
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.Canvas()->SetPixels(x, y, colour(x, y));
  }
  bitmap.SetPixelFormat(format);
}

void WriteStrip(const std::string& name, int width, int height, TPixelFormat format,
                const PixelColour& colour) {
  TBitmap bitmap;
  MakePicture(bitmap, width, height, format, colour);
  bitmap.SaveToFile(name);
}

}  // namespace test_support
