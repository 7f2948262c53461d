// PNG files from 32-bit pixels: screenshots (RGB) and pictures with transparency (RGBA).
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Writes 32-bit 0x00RRGGBB pixels as an RGB PNG file; false on failure.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              int pitchPixels);
// Writes 32-bit 0xAARRGGBB pixels (straight alpha) as an RGBA PNG file; false on failure.
bool WritePngWithAlpha(const std::string& path, const uint32_t* pixels, int width, int height,
                       int pitchPixels);

}  // namespace host
