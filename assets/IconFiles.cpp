// The icon drawn at each size and written as RGBA PNG: premultiplied colour back to straight.
#include "assets/IconFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <vector>

#include "assets/Art.h"
#include "platform/host/Png.h"

namespace assets {
namespace {

// Draws the icon once for each entry in kIconSizes, packs every picture into 32-bit ARGB words
// with straight alpha and hands them to the PNG writer. Channel undoes the premultiplication of
// one colour. The first file that fails ends the run, and files already written stay.
uint32_t Channel(float premultiplied, float alpha) {
  const float straight = alpha > 0 ? premultiplied / alpha : 0;
  return static_cast<uint32_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255));
}

}  // namespace

bool WriteIcons(const std::filesystem::path& folder, std::string* error) {
  std::error_code made;
  // The error_code overload reports failure without throwing.
  std::filesystem::create_directories(folder, made);
  for (const int size : kIconSizes) {
    const Picture picture = DrawIcon(size);
    std::vector<uint32_t> argb;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Rgba& c = picture.At(x, y);
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        // Half-covered pure red is held as r 0.5, a 0.5: Channel gives 255 and the word is
        // 0x80FF0000.
        argb.push_back(static_cast<uint32_t>(std::lround(a * 255)) << 24 | Channel(c.r, a) << 16 |
                       Channel(c.g, a) << 8 | Channel(c.b, a));
      }
    }
    const std::filesystem::path file = folder / ("korvane-" + std::to_string(size) + ".png");
    if (!host::WritePngWithAlpha(file.string(), argb.data(), size, size, size)) {
      if (error) *error = "cannot write " + file.string();
      return false;
    }
  }
  return true;
}

}  // namespace assets
