// Reads a PNG file back for checking screenshots pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top-down (0xAARRGGBB from ReadPngWithAlpha)
  bool storedAlpha = false;      // the file itself has an alpha channel
};

// False when the file is missing or not a PNG; any PNG layout is converted to 8-bit RGB.
bool ReadPng(const std::string& path, PngPicture& picture);
// The same with the alpha channel in the top byte (255 where the file has none).
bool ReadPngWithAlpha(const std::string& path, PngPicture& picture);

}  // namespace test_support
