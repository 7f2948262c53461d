// The list of pictures: file names, frame counts, which the game turns, the layout each is
// stored in and its transparent colour. Pictures that never turn are stored with a palette;
// the turning ones in 16-bit 5-6-5, 24 and 32 bits, so each of the game's rotators has work.
#include "assets/Catalogue.h"

#include <algorithm>
#include <functional>

#include "assets/Art.h"

namespace assets {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kCyan = 0x00FFFF;

struct Entry {
  const char* name;
  int frames;
  bool turns;
  Layout layout;
  uint32_t key;
  std::function<Picture()> draw;
};

// Keeps each frame of a turning strip inside the circle its turns keep in the frame. The
// drawings already stay inside; this makes sure no soft edge strays past it.
void KeepTurnable(Picture& picture, int frames) {
  const int width = picture.Width() / frames;
  const int radius = TurnRadius(width, picture.Height());
  for (int n = 0; n < frames; ++n) {
    const float cx = static_cast<float>(n * width + width / 2) + 0.5f;
    const float cy = static_cast<float>(picture.Height() / 2) + 0.5f;
    const float left = static_cast<float>(n * width), right = static_cast<float>((n + 1) * width);
    const Shape inside = Circle({cx, cy}, static_cast<float>(radius) - 0.2f);
    // Only this frame's columns are clipped here.
    picture.Clip([=](Vec p) {
      if (p.x < left || p.x >= right) return -1.0f;
      return inside(p);
    });
  }
}

std::vector<Strip> Build(const std::vector<Entry>& entries) {
  std::vector<Strip> strips;
  for (const Entry& e : entries) {
    Picture picture = e.draw();
    if (e.turns) KeepTurnable(picture, e.frames);
    Finish finish;
    finish.key = e.key;
    finish.layout = e.layout;
    strips.push_back(MakeStrip(e.name, e.frames, e.turns, picture, finish));
  }
  return strips;
}

}  // namespace

int TurnRadius(int frameWidth, int height) {
  const int cx = frameWidth / 2, cy = height / 2;
  return std::min({cx, cy, frameWidth - 1 - cx, height - 1 - cy});
}

std::vector<Strip> GamePictures() {
  return Build({
      {"Ship.bmp", 2, true, Layout::Rgb32, kMagenta, DrawShip},
      {"st1.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawStar(1); }},
      {"st2.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawStar(2); }},
      {"st3.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawStar(3); }},
      {"st4.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawStar(4); }},
      {"st5.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawStar(5); }},
      {"Base.bmp", 1, false, Layout::Palette8, kMagenta, DrawBase},
      {"Trans.bmp", 1, true, Layout::Rgb24, kBlack, DrawTransport},
      {"Rocket.bmp", 1, true, Layout::Rgb565, kBlack, DrawRocket},
      {"Alien1.bmp", 2, true, Layout::Rgb565, kMagenta, DrawSmallAlien},
      {"Alien2.bmp", 1, false, Layout::Palette8, kCyan, DrawLargeAlien},
      {"Missile1.bmp", 1, true, Layout::Rgb24, kMagenta, DrawMissile},
      {"Bang1.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawBang(1); }},
      {"Bang2.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawBang(2); }},
      {"Bang3.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawBang(3); }},
      {"Sparkle.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawSparkle(1); }},
      {"Sparkle2.bmp", 1, false, Layout::Palette8, kBlack, [] { return DrawSparkle(2); }},
      // Keyed by the pause button's own top-left colour, so its background is black too.
      {"PAUSEA.BMP", 1, false, Layout::Rgb24, kBlack, [] { return DrawPauseButton(true); }},
  });
}

std::vector<Strip> FormPictures() {
  return Build({
      {"LifeIcon.bmp", 1, false, Layout::Rgb24, kBlack, DrawLifeIcon},
      {"PauseButton.bmp", 1, false, Layout::Rgb24, kBlack, [] { return DrawPauseButton(false); }},
      // The window's icon: the menu entry's picture, on the black key.
      {"KorvaneIcon.bmp", 1, false, Layout::Rgb24, kBlack, [] { return DrawIcon(64); }},
  });
}

}  // namespace assets
