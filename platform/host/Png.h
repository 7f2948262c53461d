// PNG files from 32-bit pixels: screenshots (RGB) and pictures with transparency (RGBA).
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

namespace host {

// Writes 32-bit 0x00RRGGBB pixels as an RGB PNG file; false on failure.
bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              int pitchPixels);
// Writes 32-bit 0xAARRGGBB pixels (straight alpha) as an RGBA PNG file; false on failure.
bool WritePngWithAlpha(const std::string& path, const uint32_t* pixels, int width, int height,
                       int pitchPixels);

// True when the bytes start with the PNG signature.
bool IsPng(const uint8_t* data, size_t size);
// Decodes a PNG file held in memory into 0xAARRGGBB pixels (straight alpha), rows top to
// bottom; false with the reason in *error when given.
bool ReadPng(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int& width,
             int& height, std::string* error);

}  // namespace host
