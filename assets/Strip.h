// A finished picture as it goes into its file: flat 0x00RRGGBB pixels in the colours its stored
// layout can hold, the transparent colour in every background pixel and in the top-left one, and
// no drawn pixel that any display format would take for that colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/Raster.h"

namespace assets {

enum class Layout { Palette8, Rgb565, Rgb24, Rgb32 };

struct Strip {
  std::string name;  // file name
  int frames = 1;
  bool turns = false;  // the game rotates it per object
  Layout layout = Layout::Rgb24;
  int width = 0, height = 0;
  uint32_t key = 0;              // transparent colour, 0x00RRGGBB
  std::vector<uint32_t> pixels;  // width * height, top row first, 0x00RRGGBB
  std::vector<uint8_t> opaque;   // 1 where the picture is drawn, 0 where it shows the key

  uint32_t Pixel(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  bool Opaque(int x, int y) const {
    return opaque[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] !=
           0;
  }
};

// How a picture's soft edges become the hard edge of a colour key.
struct Finish {
  uint32_t key = 0;  // 0x00RRGGBB
  Layout layout = Layout::Rgb24;
  // Pixels at least this opaque are drawn; the rest show the key.
  float threshold = 0.4f;
  // Drawn edge pixels are blended with this colour (what the picture is seen against).
  uint32_t backdrop = 0x0003040A;
};

// Flattens the picture: opaque pixels blended over the backdrop, brought to the layout's colours
// (a 5-6-5 layout with ordered dithering, a palette layout reduced to at most 255 colours beside
// the key) and moved off the key where any display format would confuse them.
Strip MakeStrip(const std::string& name, int frames, bool turns, const Picture& picture,
                const Finish& finish);

// The colour after storing it as 5-6-5 and reading it back (channels widened by repeating their
// top bits).
uint32_t Through565(uint32_t rgb);
// True when no display format makes the two colours one pixel value: they differ as 8-bit
// channels, in 5-6-5 and in 5-5-5.
bool Distinct(uint32_t a, uint32_t b);

}  // namespace assets
