// Strips into bitmaps and bitmaps into files. Colours go in through the platform's own colour
// rules, so what the game reads back is exactly what was drawn.
#include "assets/BmpFile.h"

#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>

#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/PixelBuffer.h"

namespace assets {
namespace {

// Turns strips into bitmaps in memory and writes those out as files. ToBitmap first sets the
// format from the strip's layout, then allocates the rows, then fills them: palette strips store
// entry numbers, the others store colours. WriteStrips encodes and saves one bitmap after another.
// Strip colours are numbers of the form 0xRRGGBB, which the two small converters reorder for the
// platform's types.
COLORREF ToColorRef(uint32_t rgb) {
  return RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
}

// RGBQUAD starts with blue, so 0xFF8000 becomes {0, 128, 255, 0}.
RGBQUAD ToQuad(uint32_t rgb) {
  return RGBQUAD{static_cast<BYTE>(rgb), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb >> 16),
                 0};
}

}  // namespace

std::unique_ptr<gdi::BitmapObject> ToBitmap(const Strip& strip) {
  auto bitmap = std::make_unique<gdi::BitmapObject>();
  bitmap->width = strip.width;
  bitmap->height = strip.height;
  std::map<uint32_t, BYTE> index;
  switch (strip.layout) {
    case Layout::Palette8: {
      bitmap->bitCount = 8;
      // The key gets entry 0 even when no pixel uses it.
      bitmap->palette.push_back(ToQuad(strip.key));
      index[strip.key] = 0;
      for (uint32_t c : strip.pixels) {
        if (index.count(c) != 0) continue;
        // Entry numbers must fit a byte. As the key holds one entry, 255 other colours fit and one
        // more throws.
        if (bitmap->palette.size() == 256) {
          throw std::logic_error(strip.name + ": more than 256 colours for a palette");
        }
        index[c] = static_cast<BYTE>(bitmap->palette.size());
        bitmap->palette.push_back(ToQuad(c));
      }
      break;
    }
    case Layout::Rgb565:
      bitmap->bitCount = 16;
      // A 16-bit BMP without masks would be read as 5-5-5, so the 5-6-5 layout has to state its
      // masks.
      bitmap->compression = BI_BITFIELDS;
      bitmap->redMask = gdi::kRed565;
      bitmap->greenMask = gdi::kGreen565;
      bitmap->blueMask = gdi::kBlue565;
      break;
    case Layout::Rgb24:
      bitmap->bitCount = 24;
      break;
    case Layout::Rgb32:
      bitmap->bitCount = 32;
      break;
  }
  // The row size depends on the bit count, so this must follow the switch.
  bitmap->bits.assign(bitmap->Stride() * static_cast<size_t>(strip.height), 0);
  const gdi::PixelBuffer view = bitmap->View();
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < strip.width; ++x) {
      const uint32_t c = strip.Pixel(x, y);
      if (strip.layout == Layout::Palette8) {
        gdi::WriteRaw(view, x, y, index.at(c));
      } else {
        gdi::SetColor(view, x, y, ToColorRef(c));
      }
    }
  }
  return bitmap;
}

// An existing folder is not an error. Strips written before a failure stay on disk.
bool WriteStrips(const std::vector<Strip>& strips, const std::filesystem::path& folder,
                 std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  for (const Strip& strip : strips) {
    const std::vector<uint8_t> bytes = gdi::WriteBmp(*ToBitmap(strip));
    const std::filesystem::path path = folder / strip.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches errors that show up only then.
    out.close();
    if (!out) {
      if (error) *error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

}  // namespace assets
