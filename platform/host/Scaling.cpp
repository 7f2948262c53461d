// Whole-step placement, mapping points back, and the scaled blit: each source row is widened
// once into the target and copied for the other rows of its step.
#include "platform/host/Scaling.h"

#include <algorithm>

namespace host {
namespace {

// Division in C++ truncates toward zero, so a nonzero remainder with operands of opposite sign
// takes one off: -1 / 2 gives -1 here, not 0. b must not be 0.
int FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

}  // namespace

Placement WholeStepPlacement(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  // The tighter direction decides: 320x200 in 1000x700 allows 3 both ways, giving 960x600 at (20,
  // 50). A quotient of 0, from a picture larger than the area, is raised to 1 and the corner below
  // turns negative.
  const int scale = std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
  const int width = pictureWidth * scale, height = pictureHeight * scale;
  return {FloorDiv(areaWidth - width, 2), FloorDiv(areaHeight - height, 2), width, height};
}

Placement AspectFitPlacement(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  const long long pw = pictureWidth, ph = pictureHeight;
  int width = areaWidth, height = areaHeight;
  // Compares the two aspect ratios by cross-multiplying, in 64 bits and without fractions. 320x200
  // in 1920x1080: 384000 > 345600, so the height fills the area and the width becomes 345600 / 200
  // = 1728, with 96 columns left on each side.
  if (areaWidth * ph > areaHeight * pw) {
    width = static_cast<int>(areaHeight * pw / ph);
  } else {
    height = static_cast<int>(areaWidth * ph / pw);
  }
  return {(areaWidth - width) / 2, (areaHeight - height) / 2, width, height};
}

void ToPicture(const Placement& placement, int pictureWidth, int pictureHeight, int& x, int& y) {
  if (placement.width <= 0 || placement.height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
    return;
  }
  // Multiplying before dividing keeps the precision. With 320 columns shown as 640 from x = 10,
  // point 9 gives -320 / 640, floored to -1; truncation would put it in column 0.
  x = FloorDiv(static_cast<long long>(x - placement.x) * pictureWidth, placement.width);
  y = FloorDiv(static_cast<long long>(y - placement.y) * pictureHeight, placement.height);
}

bool DrawWholeSteps(const HostPixels& picture, const HostPicture& target,
                    const Placement& placement, uint32_t border) {
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0 ||
      picture.pitchPixels < picture.width || target.pixels == nullptr || target.width <= 0 ||
      target.height <= 0 || target.pitchPixels < target.width) {
    return false;
  }
  const int scale = placement.width / picture.width;
  // The same exact multiple must hold both ways, since one scale drives rows and columns below.
  if (scale < 1 || placement.width != picture.width * scale ||
      placement.height != picture.height * scale) {
    return false;
  }
  auto row = [&](int y) { return target.pixels + static_cast<ptrdiff_t>(y) * target.pitchPixels; };
  // The target's columns the picture covers, and the first picture column shown there.
  const int left = std::clamp(placement.x, 0, target.width);
  const int right = std::clamp(placement.x + placement.width, 0, target.width);
  const int top = std::clamp(placement.y, 0, target.height);
  const int bottom = std::clamp(placement.y + placement.height, 0, target.height);
  for (int y = 0; y < target.height; ++y) {
    uint32_t* out = row(y);
    if (y < top || y >= bottom || left >= right) {
      std::fill(out, out + target.width, border);
      continue;
    }
    std::fill(out, out + left, border);
    std::fill(out + right, out + target.width, border);
    const int sy = (y - placement.y) / scale;
    // The top visible row is built from the picture even in mid-step, as nothing above it can be
    // copied: at placement.y = -1 and scale 3, row 0 is widened and row 1 copies it.
    if (y > top && (y - placement.y) % scale != 0) {
      // The same picture row as the target row above: copy that one.
      std::copy(row(y - 1) + left, row(y - 1) + right, out + left);
      continue;
    }
    const uint32_t* in = picture.pixels + static_cast<ptrdiff_t>(sy) * picture.pitchPixels;
    if (scale == 1) {
      std::copy(in + (left - placement.x), in + (right - placement.x), out + left);
      continue;
    }
    for (int x = left; x < right;) {
      const int sx = (x - placement.x) / scale;
      // A step cut by the left edge gets a shorter run: at placement.x = -1 and scale 3, the first
      // ends at column 2.
      const int end = std::min(right, placement.x + (sx + 1) * scale);
      std::fill(out + x, out + end, in[sx]);
      x = end;
    }
  }
  return true;
}

}  // namespace host
