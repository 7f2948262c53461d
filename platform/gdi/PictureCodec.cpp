// PNG pictures turned into colour-keyed 32-bit bitmaps; everything else goes to the BMP reader.
#include "platform/gdi/PictureCodec.h"

#include <unordered_set>
#include <vector>

#include "platform/gdi/BmpCodec.h"
#include "platform/win/PictureFiles.h"

namespace gdi {
namespace {

bool Transparent(uint32_t argb) { return (argb >> 24) < 0x80; }

// A colour that no opaque pixel has, magenta first, as paint programs' keys are.
uint32_t UnusedColour(const std::vector<uint32_t>& pixels) {
  std::unordered_set<uint32_t> used;
  for (uint32_t p : pixels) {
    if (!Transparent(p)) used.insert(p & 0xFFFFFF);
  }
  for (uint32_t candidate : {0xFF00FFu, 0x00FF00u, 0x010203u}) {
    if (used.count(candidate) == 0) return candidate;
  }
  for (uint32_t candidate = 0;; ++candidate) {
    if (used.count(candidate) == 0) return candidate;  // fewer pixels than colours: one is free
  }
}

}  // namespace

std::unique_ptr<BitmapObject> ReadPicture(const uint8_t* data, size_t size, std::string* error) {
  if (!IsPngData(data, size)) return ReadBmp(data, size, error);
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!DecodePngData(data, size, pixels, width, height, error)) return nullptr;
  const uint32_t key = Transparent(pixels[0]) ? UnusedColour(pixels) : pixels[0] & 0xFFFFFF;
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitCount = 32;
  bitmap->topDown = true;
  bitmap->bits.resize(bitmap->Stride() * static_cast<size_t>(height));
  uint8_t* out = bitmap->bits.data();
  for (uint32_t p : pixels) {
    const uint32_t rgb = Transparent(p) ? key : p & 0xFFFFFF;
    *out++ = static_cast<uint8_t>(rgb);        // blue
    *out++ = static_cast<uint8_t>(rgb >> 8);   // green
    *out++ = static_cast<uint8_t>(rgb >> 16);  // red
    *out++ = 0;
  }
  return bitmap;
}

}  // namespace gdi
