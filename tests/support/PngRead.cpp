// Reads a PNG file through libpng's simplified reader.
#include "tests/support/PngRead.h"

#include <png.h>

#include <cstring>

namespace test_support {

namespace {

// Decodes in two steps, header then pixels, and packs each pixel into one integer. Both public
// readers come here and differ only in the alpha flag. On failure the picture may be partly
// changed, since storedAlpha is set before the pixels are decoded.
bool Read(const std::string& path, PngPicture& picture, bool withAlpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  // Must be read before the next line replaces the file's format with the requested one.
  picture.storedAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const size_t channels = withAlpha ? 4 : 3;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return false;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const png_byte* p = &bytes[channels * i];
    const uint32_t alpha = withAlpha ? p[3] : 0;
    // Bytes 12 34 56 with alpha FF (hex) give 0xFF123456; without alpha the top byte is 0.
    picture.pixels[i] = alpha << 24 | static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, PngPicture& picture) { return Read(path, picture, false); }

bool ReadPngWithAlpha(const std::string& path, PngPicture& picture) {
  return Read(path, picture, true);
}

}  // namespace test_support
