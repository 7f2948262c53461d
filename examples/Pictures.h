// The examples' pictures, drawn in code and written as BMP files into the current folder at
// start, where the engine looks for them (after the program's own resources), so an example
// runs from any folder. A sprite's transparent colour is its top-left pixel: black here.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/Graphics.h"

namespace examples {

// A Width x Height picture whose pixel (x, y) is Colour(x, y), saved as a 24-bit BMP file.
inline void WritePicture(const std::string& Name, int Width, int Height,
                         const std::function<TColor(int, int)>& Colour) {
  TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) bitmap.Canvas()->SetPixels(x, y, Colour(x, y));
  }
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SaveToFile(Name);
}

// A disc of Colour filling a Size x Size square, black (transparent) around it.
inline void WriteDisc(const std::string& Name, int Size, TColor Colour) {
  const double r = Size / 2.0;
  WritePicture(Name, Size, Size, [&](int x, int y) {
    const double dx = x + 0.5 - r, dy = y + 0.5 - r;
    return dx * dx + dy * dy <= (r - 1) * (r - 1) ? Colour : clBlack;
  });
}

}  // namespace examples
