// Turning a drawn picture into the pixels of its file: hard key edges, the layout's colours, and
// drawn colours kept apart from the key in every display format.
#include "assets/Strip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>

namespace assets {
namespace {

// Turns a soft-edged floating-point picture into flat pixels with a hard key edge. MakeStrip first
// decides which pixels are drawn and blends those over the backdrop, adding dither for 5-6-5. It
// then brings the colours to the layout: a palette layout goes through ReducePalette and settles
// each mean once, while the others settle pixel by pixel. Settling has to be the last step,
// because both averaging and storing can bring a drawn colour back onto the key. The opaque array,
// not the pixel value, records what is drawn throughout.
int Red(uint32_t c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
int Green(uint32_t c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(uint32_t c) {
  return static_cast<int>(c & 0xFF);
}
int Channel(uint32_t c, int i) {
  return i == 0 ? Red(c) : i == 1 ? Green(c) : Blue(c);
}
// The clamp lets callers overshoot: Settle adds or subtracts steps without checking the range.
uint32_t Pack(int r, int g, int b) {
  return static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16 |
         static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 |
         static_cast<uint32_t>(std::clamp(b, 0, 255));
}
int To255(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Low bits are cut off, not rounded, so the channel values 96 to 103 all share one 5-bit level.
uint32_t Packed565(uint32_t c) {
  return static_cast<uint32_t>((Red(c) >> 3) << 11 | (Green(c) >> 2) << 5 | (Blue(c) >> 3));
}
uint32_t Packed555(uint32_t c) {
  return static_cast<uint32_t>((Red(c) >> 3) << 10 | (Green(c) >> 3) << 5 | (Blue(c) >> 3));
}

// Only 5-6-5 loses bits here; the other layouts hold full 8-bit channels.
uint32_t Stored(uint32_t c, Layout layout) {
  return layout == Layout::Rgb565 ? Through565(c) : c;
}

// The colour itself when the layout keeps it apart from the key, else the nearest colour found
// by moving one channel away from the key's value in steps of 8 (one 5-bit level).
uint32_t Settle(uint32_t c, uint32_t key, Layout layout) {
  uint32_t v = Stored(c, layout);
  // With key 0x000000, colour 0x000004 packs to the same 5-6-5 value, so step 1 raises blue to 12
  // and 0x00000C is returned. Each trial starts again from c, so only one channel ever differs
  // before storing. The loop ends because the channel moves towards the end of the range far from
  // the key's value, and Pack holds it there.
  for (int step = 1; !Distinct(v, key); ++step) {
    for (int i : {2, 1, 0}) {  // blue first: a cold tint is the least visible in space
      int ch[3] = {Red(c), Green(c), Blue(c)};
      ch[i] += Channel(key, i) < 128 ? 8 * step : -8 * step;
      v = Stored(Pack(ch[0], ch[1], ch[2]), layout);
      if (Distinct(v, key)) break;
    }
  }
  return v;
}

// A 4 x 4 ordered-dither threshold in 0..1.
float Dither(int x, int y) {
  static constexpr std::array<std::array<int, 4>, 4> kBayer{
      {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
  // The half keeps the result strictly between 0 and 1, from 0.03125 to 0.96875.
  return (static_cast<float>(kBayer[static_cast<size_t>(y & 3)][static_cast<size_t>(x & 3)]) +
          0.5f) /
         16.0f;
}

// Median cut: the picture's colours split into at most `entries` boxes along their widest
// channel, each box replaced by its pixel-weighted mean.
std::map<uint32_t, uint32_t> ReducePalette(const std::vector<uint32_t>& pixels,
                                           const std::vector<uint8_t>& opaque, size_t entries) {
  std::map<uint32_t, uint32_t> counts;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Only drawn pixels count, so the key does not use up a palette entry.
    if (opaque[i]) ++counts[pixels[i]];
  }
  struct Entry {
    uint32_t colour, count;
  };
  std::vector<Entry> all;
  for (const auto& [colour, count] : counts) all.push_back({colour, count});
  struct Box {
    size_t begin, end;
  };
  std::vector<Box> boxes{{0, all.size()}};
  // Sets channel to the one with the largest spread and returns that spread; on a tie red wins
  // over green and green over blue.
  auto widest = [&](const Box& b, int& channel) {
    int best = -1;
    for (int c = 0; c < 3; ++c) {
      int lo = 255, hi = 0;
      for (size_t i = b.begin; i < b.end; ++i) {
        lo = std::min(lo, Channel(all[i].colour, c));
        hi = std::max(hi, Channel(all[i].colour, c));
      }
      if (hi - lo > best) best = hi - lo, channel = c;
    }
    return best;
  };
  while (boxes.size() < entries) {
    size_t pick = boxes.size();
    double pickScore = 0;
    int pickChannel = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      // A box with one colour cannot be split. Any other holds different colours, so its range is
      // at least 1 and its score is above zero.
      if (boxes[b].end - boxes[b].begin < 2) continue;
      int channel = 0;
      const int range = widest(boxes[b], channel);
      double weight = 0;
      for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) weight += all[i].count;
      // Range counts more than pixel number, so a small area with widely differing colours can be
      // split before a large, nearly even one.
      const double score = static_cast<double>(range) * range * std::sqrt(weight);
      if (score > pickScore) pickScore = score, pick = b, pickChannel = channel;
    }
    // No box was picked, so each colour already has its own box and the picture needs fewer
    // entries than allowed.
    if (pick == boxes.size()) break;
    // A copy, because box.end is still needed after boxes[pick] has been overwritten.
    Box box = boxes[pick];
    // Sorting stays inside this box's range, so the index ranges of the other boxes remain valid.
    std::sort(all.begin() + static_cast<ptrdiff_t>(box.begin),
              all.begin() + static_cast<ptrdiff_t>(box.end), [&](const Entry& a, const Entry& b) {
                return Channel(a.colour, pickChannel) < Channel(b.colour, pickChannel);
              });
    double total = 0, running = 0;
    for (size_t i = box.begin; i < box.end; ++i) total += all[i].count;
    size_t split = box.begin + 1;
    // Splits where half the pixels are reached, but stops before the last colour so that neither
    // half is empty. Counts 1, 1, 8 split after the second colour, 6, 1, 1 after the first.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      running += all[i].count;
      split = i + 1;
      if (running * 2 >= total) break;
    }
    boxes[pick] = {box.begin, split};
    boxes.push_back({split, box.end});
  }
  std::map<uint32_t, uint32_t> mapping;
  for (const Box& b : boxes) {
    double sum[3] = {0, 0, 0}, weight = 0;
    for (size_t i = b.begin; i < b.end; ++i) {
      for (int c = 0; c < 3; ++c)
        sum[c] += Channel(all[i].colour, c) * static_cast<double>(all[i].count);
      weight += all[i].count;
    }
    const uint32_t mean = Pack(static_cast<int>(std::lround(sum[0] / weight)),
                               static_cast<int>(std::lround(sum[1] / weight)),
                               static_cast<int>(std::lround(sum[2] / weight)));
    for (size_t i = b.begin; i < b.end; ++i) mapping[all[i].colour] = mean;
  }
  return mapping;
}

}  // namespace

// Red 100 becomes level 12 and reads back as 99. A second pass changes nothing, which is what lets
// MakeStrip test whether a key is stored exactly.
uint32_t Through565(uint32_t c) {
  const int r = Red(c) >> 3, g = Green(c) >> 2, b = Blue(c) >> 3;
  return Pack(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

// 0x000400 and 0x000000 differ in 5-6-5 but share one 5-5-5 value, so they are not distinct.
bool Distinct(uint32_t a, uint32_t b) {
  a &= 0x00FFFFFF, b &= 0x00FFFFFF;
  return a != b && Packed565(a) != Packed565(b) && Packed555(a) != Packed555(b);
}

Strip MakeStrip(const std::string& name, int frames, bool turns, const Picture& picture,
                const Finish& finish) {
  Strip strip;
  strip.name = name;
  strip.frames = frames;
  strip.turns = turns;
  strip.layout = finish.layout;
  strip.width = picture.Width();
  strip.height = picture.Height();
  strip.key = finish.key & 0x00FFFFFF;
  // If storing changed the key, the background in the file would no longer match strip.key. In
  // 5-6-5, 0xFF00FF passes while a red of 100 is refused.
  if (Stored(strip.key, finish.layout) != strip.key) {
    throw std::logic_error(name + ": the transparent colour must be one its layout stores exactly");
  }
  const size_t count = static_cast<size_t>(strip.width) * static_cast<size_t>(strip.height);
  strip.pixels.assign(count, strip.key);
  strip.opaque.assign(count, 0);
  const float br = static_cast<float>(Red(finish.backdrop)) / 255.0f;
  const float bg = static_cast<float>(Green(finish.backdrop)) / 255.0f;
  const float bb = static_cast<float>(Blue(finish.backdrop)) / 255.0f;
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < strip.width; ++x) {
      const Rgba& p = picture.At(x, y);
      if (p.a < finish.threshold) continue;
      const size_t i =
          static_cast<size_t>(y) * static_cast<size_t>(strip.width) + static_cast<size_t>(x);
      // Only the backdrop is weighted by 1 - a: the picture's channels are taken as already
      // multiplied by their alpha.
      float r = p.r + br * (1 - p.a), g = p.g + bg * (1 - p.a), b = p.b + bb * (1 - p.a);
      if (finish.layout == Layout::Rgb565) {
        const float d = Dither(x, y);
        // Adds up to one storage level, 8 for red and blue and 4 for green, before Settle cuts the
        // low bits off. An opaque red of 100 ends up as level 13 in 9 of 16 cells and as level 12
        // in the rest.
        r += d * 8 / 255.0f, g += d * 4 / 255.0f, b += d * 8 / 255.0f;
      }
      strip.pixels[i] = Pack(To255(r), To255(g), To255(b));
      strip.opaque[i] = 1;
    }
  }
  // The reader in Sheet.cpp takes the key from this pixel, so a drawn corner would make it key out
  // the wrong colour.
  if (strip.opaque[0]) throw std::logic_error(name + ": the top-left pixel must be background");

  if (finish.layout == Layout::Palette8) {
    // 255 entries leave one of an 8-bit palette's 256 for the key.
    const std::map<uint32_t, uint32_t> palette = ReducePalette(strip.pixels, strip.opaque, 255);
    std::map<uint32_t, uint32_t> settled;
    for (const auto& [colour, mean] : palette) {
      auto it = settled.find(mean);
      // Two boxes may have the same mean; it is settled once and shared.
      if (it == settled.end())
        it = settled.emplace(mean, Settle(mean, strip.key, finish.layout)).first;
      (void)colour;
    }
    for (size_t i = 0; i < count; ++i) {
      if (strip.opaque[i]) strip.pixels[i] = settled.at(palette.at(strip.pixels[i]));
    }
  } else {
    for (size_t i = 0; i < count; ++i) {
      if (strip.opaque[i]) strip.pixels[i] = Settle(strip.pixels[i], strip.key, finish.layout);
    }
  }
  return strip;
}

}  // namespace assets
