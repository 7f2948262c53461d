// Pictures written as files through the host's PNG writer.
#include "platform/win/PictureFiles.h"

#include "platform/host/Png.h"

// Passes PNG saving, recognition and decoding on to the host and turns its results into BOOL; only
// saving checks its arguments first.
BOOL SavePixelsAsPng(const std::string& path, const uint32_t* pixels, int width, int height,
                     int pitchPixels) {
  // With a pitch below the width rows would overlap, so it is refused like an empty picture.
  if (pixels == nullptr || width <= 0 || height <= 0 || pitchPixels < width) return FALSE;
  return host::WritePng(path, pixels, width, height, pitchPixels) ? TRUE : FALSE;
}

BOOL IsPngData(const uint8_t* data, size_t size) { return host::IsPng(data, size) ? TRUE : FALSE; }

BOOL DecodePngData(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int& width,
                   int& height, std::string* error) {
  return host::ReadPng(data, size, pixels, width, height, error) ? TRUE : FALSE;
}
