// PNG screenshots through libpng's simplified writer, which does the setjmp error handling and
// removes a half-written file itself.
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/host/HeadlessHost.h"

namespace host {

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              int pitchPixels) {
  if (pixels == nullptr || width <= 0 || height <= 0 || pitchPixels < width) return false;
  const size_t w = static_cast<size_t>(width);
  std::vector<png_byte> rgb(w * 3 * static_cast<size_t>(height));
  png_byte* out = rgb.data();
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitchPixels;
    for (size_t x = 0; x < w; ++x) {
      *out++ = static_cast<png_byte>(row[x] >> 16);
      *out++ = static_cast<png_byte>(row[x] >> 8);
      *out++ = static_cast<png_byte>(row[x]);
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(),
                                         static_cast<png_int_32>(w * 3), nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace host
