// Pictures written as files: 32-bit pixels 0x00RRGGBB (as a window's pixels are) saved as PNG by
// the host's writer, for programs that take screenshots above the platform.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

// Rows top to bottom, pitchPixels apart; FALSE when the picture is empty or the file cannot be
// written.
BOOL SavePixelsAsPng(const std::string& path, const uint32_t* pixels, int width, int height,
                     int pitchPixels);

// Pictures read from files: a PNG file's bytes as 0xAARRGGBB pixels, rows top to bottom.
// FALSE for bytes that are no PNG picture (the reason in *error when given).
BOOL IsPngData(const uint8_t* data, size_t size);
BOOL DecodePngData(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int& width,
                   int& height, std::string* error);
