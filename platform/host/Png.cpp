// PNG files through libpng's simplified writer, which does the setjmp error handling and
// removes a half-written file itself.
#include "platform/host/Png.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace host {
namespace {

// WritePng and WritePngWithAlpha both end here. Shifting splits each pixel into bytes in red,
// green, blue (and alpha) order, so the file comes out the same whatever the machine's byte order.
bool Write(const std::string& path, const uint32_t* pixels, int width, int height, int pitchPixels,
           bool alpha) {
  if (pixels == nullptr || width <= 0 || height <= 0 || pitchPixels < width) return false;
  const size_t w = static_cast<size_t>(width);
  const size_t channels = alpha ? 4 : 3;
  // Rows are packed without padding: a 640 x 480 picture without alpha takes 640 * 3 * 480 =
  // 921600 bytes, whatever pitchPixels is.
  std::vector<png_byte> bytes(w * channels * static_cast<size_t>(height));
  png_byte* out = bytes.data();
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitchPixels;
    for (size_t x = 0; x < w; ++x) {
      *out++ = static_cast<png_byte>(row[x] >> 16);
      *out++ = static_cast<png_byte>(row[x] >> 8);
      *out++ = static_cast<png_byte>(row[x]);
      if (alpha) *out++ = static_cast<png_byte>(row[x] >> 24);
    }
  }
  png_image image;
  // libpng expects a zeroed structure with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The 0 asks for no conversion to 8 bits, as the samples are 8-bit already; the stride counts
  // samples, here one byte each.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(),
                                         static_cast<png_int_32>(w * channels), nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              int pitchPixels) {
  return Write(path, pixels, width, height, pitchPixels, false);
}

bool WritePngWithAlpha(const std::string& path, const uint32_t* pixels, int width, int height,
                       int pitchPixels) {
  return Write(path, pixels, width, height, pitchPixels, true);
}

// The size is tested before the bytes are compared, so a shorter buffer is not read past its end.
// A match says nothing about the rest of the file, which ReadPng may still refuse.
bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data != nullptr && size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

// libpng's simplified reader, as BGRA bytes: on a little-endian machine each pixel reads as
// 0xAARRGGBB.
bool ReadPng(const uint8_t* data, size_t size, std::vector<uint32_t>& pixels, int& width,
             int& height, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  const auto fail = [&](const char* fallback) {
    if (error != nullptr) *error = image.message[0] != '\0' ? image.message : fallback;
    png_image_free(&image);
    return false;
  };
  if (!png_image_begin_read_from_memory(&image, data, size)) return fail("not a PNG file");
  // A picture the engine could never hold is refused before its memory is asked for.
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    return fail("the PNG picture is larger than 16384 pixels a side");
  }
  // Set only after the header is read, because that call fills in the file's own format; libpng
  // then converts to this one.
  image.format = PNG_FORMAT_BGRA;
  // Decoding goes to a local vector, so a damaged file leaves the caller's pixels, width and
  // height as they were. At the size limit this takes 16384 * 16384 * 4 bytes, 1 GiB.
  std::vector<uint32_t> out(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, out.data(), static_cast<png_int_32>(image.width * 4),
                             nullptr)) {
    return fail("the PNG file is damaged");
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels = std::move(out);
  png_image_free(&image);
  return true;
}

}  // namespace host
