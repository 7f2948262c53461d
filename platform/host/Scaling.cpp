// Whole-step placement, mapping points back, and the scaled blit: each source row is widened
// once into the target and copied for the other rows of its step.
#include "platform/host/Scaling.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host {
namespace {

// C++ division rounds towards zero, which would round negative values up. Here -3 / 2 gives -1
// with a remainder and differing signs, so the result becomes -2. b must not be zero.
int FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

}  // namespace

// The tighter axis sets the scale: 640 x 480 in 1920 x 1080 allows 3 across but 2 down, so it is
// shown 1280 x 960 at (320, 60). An 800 x 600 picture in 640 x 480 divides to 0, is raised to 1
// and starts at (-80, -60).
Placement WholeStepPlacement(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  const int scale = std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
  const int width = pictureWidth * scale, height = pictureHeight * scale;
  return {FloorDiv(areaWidth - width, 2), FloorDiv(areaHeight - height, 2), width, height};
}

Placement FitPlacement(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  const Placement steps = WholeStepPlacement(pictureWidth, pictureHeight, areaWidth, areaHeight);
  const long long area = static_cast<long long>(areaWidth) * areaHeight;
  const long long shown = static_cast<long long>(steps.width) * steps.height;
  // The last test compares the border with a quarter of the area without dividing: 960 x 540 on
  // 1920 x 1200 leaves 230400 of 2304000 pixels bare at 2x, so the steps stay. A picture that
  // overflows the area also stays 1:1, since the aspect fit would shrink it.
  if (area <= 0 || steps.width > areaWidth || steps.height > areaHeight ||
      4 * (area - shown) <= area) {
    return steps;
  }
  return AspectFitPlacement(pictureWidth, pictureHeight, areaWidth, areaHeight);
}

Placement AspectFitPlacement(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  const long long pw = pictureWidth, ph = pictureHeight;
  int width = areaWidth, height = areaHeight;
  // Cross-multiplied comparison of the two aspect ratios, in long long through pw and ph. For 640
  // x 480 on 1920 x 1080, 921600 > 691200 means the height is the limit, and the width becomes
  // 1080 * 640 / 480 = 1440.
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
  // With a 640-wide picture shown 1280 wide at x = 320, point 323 gives 3 * 640 / 1280 = 1 and
  // point 319 gives -1. Nothing is clamped, so a point past the right edge comes back as
  // pictureWidth or more.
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
  // The scale comes from the width alone and was rounded down, so both sizes are multiplied back:
  // 1281 for a 640-wide picture gives 2, but 1280 is not 1281, and the placement is refused.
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
    // A picture wholly to one side has left and right clamped to the same column, so its rows are
    // all border too.
    if (y < top || y >= bottom || left >= right) {
      std::fill(out, out + target.width, border);
      continue;
    }
    std::fill(out, out + left, border);
    std::fill(out + right, out + target.width, border);
    const int sy = (y - placement.y) / scale;
    // The first visible row must come from the picture even in the middle of a step: at
    // placement.y = -1 and scale 2, target row 0 is the second row of its step but has no row
    // above it to copy.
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
      // A run ends where its picture pixel does, not scale columns on: with placement.x = -1 and
      // scale 3 the first run covers only columns 0 and 1, the next 2 to 4.
      const int end = std::min(right, placement.x + (sx + 1) * scale);
      std::fill(out + x, out + end, in[sx]);
      x = end;
    }
  }
  return true;
}

namespace {

// For one axis: each output pixel's two neighbouring picture pixels and the second one's weight
// (0 .. 256), for a picture of `size` shown `shown` wide at the whole step `step` first.
struct Tap {
  int first = 0, second = 0, weight = 0;
};

// Expects shown to be at least size * step, so an output pixel spans at most one stepped pixel and
// crosses at most one edge. For size 2, step 1, shown 3 the ratio is 2/3: output 0 takes pixel 0
// with weight 0, output 1 mixes pixels 0 and 1 with weight 128, and output 2 lies wholly in pixel
// 1.
std::vector<Tap> Taps(int size, int step, int shown) {
  std::vector<Tap> taps(static_cast<size_t>(shown));
  const double stepped = static_cast<double>(size) * step;
  const double ratio = stepped / shown;  // stepped pixels per output pixel, at most 1
  for (int i = 0; i < shown; ++i) {
    // The output pixel's centre in the stepped picture, and the stepped pixels either side.
    const double centre = (i + 0.5) * ratio - 0.5;
    // The first centre can fall below 0 (-0.17 in the case above, floored to -1), hence the clamp.
    const int left =
        std::clamp(static_cast<int>(std::floor(centre)), 0, static_cast<int>(stepped) - 1);
    const int right = std::min(left + 1, static_cast<int>(stepped) - 1);
    Tap& tap = taps[static_cast<size_t>(i)];
    tap.first = left / step;
    tap.second = right / step;
    if (tap.first == tap.second) continue;  // inside one picture pixel: sharp
    // Linear across the edge between the two stepped pixels, over one output pixel at most.
    const double edge = right;  // where the second stepped pixel begins
    const double start = (i * ratio), end = ((i + 1) * ratio);
    // The share of the output pixel's span that lies beyond the edge; negative when the span ends
    // before it, so clamped to 0.
    const double covered = std::clamp((end - edge) / (end - start), 0.0, 1.0);
    tap.weight = static_cast<int>(std::lround(covered * 256));
  }
  return taps;
}

// Red and blue share one multiplication because 8 empty bits lie between them: 255 * 256 still
// fits in 16 bits, and the weights add up to 256. A mixed pixel has a zero top byte.
uint32_t Blend(uint32_t a, uint32_t b, int weight) {
  if (weight <= 0) return a;
  if (weight >= 256) return b;
  const uint32_t rb = ((a & 0xFF00FFu) * static_cast<uint32_t>(256 - weight) +
                       (b & 0xFF00FFu) * static_cast<uint32_t>(weight)) >>
                      8;
  const uint32_t g = ((a & 0x00FF00u) * static_cast<uint32_t>(256 - weight) +
                      (b & 0x00FF00u) * static_cast<uint32_t>(weight)) >>
                     8;
  // The shift leaves red's fraction in green's bits and green's fraction in blue's; the masks drop
  // both before the halves are joined.
  return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

}  // namespace

bool DrawScaled(const HostPixels& picture, const HostPicture& target, const Placement& placement,
                uint32_t border) {
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0 ||
      picture.pitchPixels < picture.width || target.pixels == nullptr || target.width <= 0 ||
      target.height <= 0 || target.pitchPixels < target.width || placement.width < picture.width ||
      placement.height < picture.height) {
    return false;
  }
  // One step serves both axes, and the size checks above make it at least 1. 640 x 480 shown at
  // 1440 x 1080 has step 2, but 1280 x 960 falls short, so it goes through the filter.
  const int step = std::min(placement.width / picture.width, placement.height / picture.height);
  if (placement.width == picture.width * step && placement.height == picture.height * step) {
    return DrawWholeSteps(picture, target, placement, border);
  }
  const std::vector<Tap> across = Taps(picture.width, step, placement.width);
  const std::vector<Tap> down = Taps(picture.height, step, placement.height);
  const int left = std::clamp(placement.x, 0, target.width);
  const int right = std::clamp(placement.x + placement.width, 0, target.width);
  const int top = std::clamp(placement.y, 0, target.height);
  const int bottom = std::clamp(placement.y + placement.height, 0, target.height);
  // Both rows span the whole placement, cut-off columns included, so they are indexed from
  // placement.x and not from the target's edge.
  std::vector<uint32_t> upper(static_cast<size_t>(placement.width));
  std::vector<uint32_t> lower(static_cast<size_t>(placement.width));
  auto widen = [&](int sy, std::vector<uint32_t>& out) {
    const uint32_t* in = picture.pixels + static_cast<ptrdiff_t>(sy) * picture.pitchPixels;
    for (size_t x = 0; x < across.size(); ++x) {
      out[x] = Blend(in[across[x].first], in[across[x].second], across[x].weight);
    }
  };
  // Picture rows now held in upper and lower; -1 matches no row. Neighbouring target rows mostly
  // need the same ones, so a row is widened again only when its number changes.
  int widenedUpper = -1, widenedLower = -1;
  for (int y = 0; y < target.height; ++y) {
    uint32_t* out = target.pixels + static_cast<ptrdiff_t>(y) * target.pitchPixels;
    if (y < top || y >= bottom || left >= right) {
      std::fill(out, out + target.width, border);
      continue;
    }
    std::fill(out, out + left, border);
    std::fill(out + right, out + target.width, border);
    const Tap& tap = down[static_cast<size_t>(y - placement.y)];
    if (widenedUpper != tap.first) {
      widen(tap.first, upper);
      widenedUpper = tap.first;
    }
    const uint32_t* a = upper.data() + (left - placement.x);
    // Inside one picture row, or with no share of the second, the widened row is copied as it is
    // and lower is left alone.
    if (tap.first == tap.second || tap.weight == 0) {
      std::copy(a, a + (right - left), out + left);
      continue;
    }
    if (widenedLower != tap.second) {
      widen(tap.second, lower);
      widenedLower = tap.second;
    }
    const uint32_t* b = lower.data() + (left - placement.x);
    for (int x = 0; x < right - left; ++x) out[left + x] = Blend(a[x], b[x], tap.weight);
  }
  return true;
}

}  // namespace host
