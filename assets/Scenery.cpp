// Scenery and effects: the five kinds of stars, the bases, the three explosions and the two
// kinds of sparks. None of these turn, so they may fill their frames.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "assets/Art.h"

namespace assets {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vec Centre(const Picture& p) {
  return {static_cast<float>(p.Width()) / 2, static_cast<float>(p.Height()) / 2};
}

Vec Polar(Vec centre, float radius, float degrees) {
  const float a = degrees * kPi / 180;
  return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// Repeatable pseudo-random numbers in 0..1 for scattering details.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

// Rays of light from the centre, as a star or a flash shows them.
void Rays(Picture& p, Vec c, int count, float length, float width, Rgba colour, float turn = 0,
          float intensity = 1) {
  for (int i = 0; i < count; ++i) {
    const float a = turn + 360.0f * static_cast<float>(i) / static_cast<float>(count);
    const Vec tip = Polar(c, length, a);
    p.Add(Taper(c, tip, width, 0.1f),
          Linear(c, tip, {{0, colour}, {1, Rgba{colour.r, colour.g, colour.b, 0}}}), intensity);
  }
}

// A ball of fire with a ragged edge: white at the heart, through yellow and orange to a smoky
// red rim.
void Fireball(Picture& p, Vec c, float radius, uint32_t seed) {
  const Shape ragged = [=](Vec q) {
    const float dx = q.x - c.x, dy = q.y - c.y;
    const float r = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx);
    const float wobble = Noise(std::cos(a) * 2.2f + 5, std::sin(a) * 2.2f + 5, seed) - 0.5f;
    const float fine = Noise(q.x / 4, q.y / 4, seed + 1) - 0.5f;
    return r - radius * (1 + 0.35f * wobble) - 3 * fine;
  };
  p.Fill(ragged, Modulate(Radial(c, radius * 1.15f,
                                 {{0, Rgb(255, 255, 235)},
                                  {0.22f, Rgb(255, 240, 150)},
                                  {0.45f, Rgb(255, 180, 60)},
                                  {0.7f, Rgb(235, 90, 25)},
                                  {0.9f, Rgb(140, 35, 15)},
                                  {1, Rgb(70, 25, 15)}}),
                          [=](Vec q) { return 0.8f + 0.4f * Noise(q.x / 6, q.y / 6, seed + 2); }));
  p.AddGlow(c, radius * 0.8f, Rgb(255, 250, 220), 0.6f);
}

// Dark smoke puffs around an explosion's edge, drawn before the fire.
void Smoke(Picture& p, Vec c, float radius, int count, uint32_t seed) {
  Scatter s(seed);
  for (int i = 0; i < count; ++i) {
    const Vec at = Polar(c, radius * s.Between(0.7f, 1.0f), s.Between(0, 360));
    const float r = radius * s.Between(0.18f, 0.3f);
    p.Fill(Circle(at, r), Radial(at, r, {{0, Rgb(95, 70, 60)}, {1, Rgb(45, 35, 35)}}), 0.9f);
  }
}

// Burning debris flung outwards.
void Debris(Picture& p, Vec c, float from, float to, int count, uint32_t seed) {
  Scatter s(seed);
  for (int i = 0; i < count; ++i) {
    const float a = s.Between(0, 360);
    const Vec head = Polar(c, s.Between(from, to), a);
    const Vec tail = Polar(c, from * 0.8f, a);
    p.Add(Taper(tail, head, 0.3f, 1.4f),
          Linear(tail, head, {{0, Rgb(255, 120, 30, 0)}, {1, Rgb(255, 220, 120)}}));
    p.Fill(Circle(head, 1.3f), Solid(Rgb(255, 240, 190)));
  }
}

}  // namespace

Picture DrawStar(int kind) {
  struct Look {
    int size;
    float core, glow;
    Rgba centre, colour;
  };
  static const Look looks[] = {
      {3, 0.9f, 1.6f, Rgb(225, 225, 235), Rgb(150, 150, 175)},   // faint white dot
      {5, 1.1f, 2.4f, Rgb(220, 235, 255), Rgb(120, 160, 255)},   // blue-white
      {7, 1.4f, 3.2f, Rgb(255, 245, 200), Rgb(255, 200, 90)},    // yellow
      {9, 2.0f, 4.2f, Rgb(255, 190, 140), Rgb(255, 90, 40)},     // red giant
      {21, 2.3f, 7.0f, Rgb(255, 255, 255), Rgb(150, 195, 255)},  // bright star with rays
  };
  const Look& look = looks[(kind - 1) % 5];
  Picture p(look.size, look.size);
  const Vec c = Centre(p);
  p.AddGlow(c, look.glow, look.colour, kind == 1 || kind == 5 ? 1.1f : 0.75f);
  if (kind == 5) {
    Rays(p, c, 4, 10, 1.1f, Rgb(200, 225, 255), 0, 1.2f);
    Rays(p, c, 4, 5, 0.7f, Rgb(160, 200, 255), 45, 0.9f);
  }
  p.Fill(Circle(c, look.core), Radial(c, look.core, {{0, look.centre}, {1, look.colour}}));
  return p;
}

Picture DrawBase() {
  Picture p(300, 180);
  const Vec c = Centre(p);
  auto at = [&](float dx, float dy) { return Vec{c.x + dx, c.y + dy}; };
  // The long truss with bracing.
  const Shape truss = Box(c, {134, 4});
  p.Fill(truss, Shaded(truss, Solid(Rgb(135, 140, 150)), 2));
  for (float x = -130; x < 130; x += 10) {
    p.Fill(Capsule(at(x, -3), at(x + 10, 3), 0.6f), Solid(Rgb(70, 72, 80)));
  }
  // Solar wings, two panels at each end.
  for (float x : {-108.0f, 108.0f}) {
    p.Fill(Capsule(at(x, -56), at(x, 56), 1.6f), Solid(Rgb(150, 155, 165)));
    for (float y : {-35.0f, 35.0f}) {
      const Shape panel = Box(at(x, y), {20, 19}, 1);
      p.Fill(panel,
             Linear(at(x - 20, y - 19), at(x + 20, y + 19),
                    {{0, Rgb(70, 110, 200)}, {0.5f, Rgb(30, 50, 120)}, {1, Rgb(20, 30, 80)}}));
      for (float g = -15; g <= 15; g += 5) {
        p.Fill(Box(at(x + g * 1.28f, y), {0.45f, 18.5f}), Solid(Rgb(120, 150, 210, 0.7f)));
        p.Fill(Box(at(x, y + g * 1.2f), {19.5f, 0.45f}), Solid(Rgb(120, 150, 210, 0.7f)));
      }
      p.Stroke(panel, 1.2f, Solid(Rgb(170, 175, 185)));
    }
    Lamp(p, at(x, -57), 1.8f, Rgb(255, 60, 50));
    Lamp(p, at(x, 57), 1.8f, Rgb(255, 60, 50));
  }
  // Docking modules above and below the hub.
  for (float y : {-66.0f, 66.0f}) {
    const Shape module = Box(at(0, y), {15, 14}, 4);
    p.Fill(
        module,
        Shaded(module,
               Linear(at(-15, y), at(15, y), {{0, Rgb(200, 200, 205)}, {1, Rgb(95, 98, 108)}}), 3));
    p.Fill(Box(at(0, y + (y < 0 ? -10.0f : 10.0f)), {8, 3}, 1), Solid(Rgb(30, 30, 40)));
    Lamp(p, at(-12, y + (y < 0 ? -12.0f : 12.0f)), 1.5f, Rgb(60, 255, 110));
    Lamp(p, at(12, y + (y < 0 ? -12.0f : 12.0f)), 1.5f, Rgb(60, 255, 110));
  }
  // The habitat ring, its spokes and the core.
  for (float a : {45.0f, 135.0f, 225.0f, 315.0f}) {
    p.Fill(Capsule(c, Polar(c, 46, a), 3), Solid(Rgb(120, 125, 135)));
  }
  const Shape ring = Ring(c, 48, 9);
  p.Fill(ring, Shaded(ring,
                      Radial(c, 57,
                             {{0.7f, Rgb(120, 125, 138)},
                              {0.85f, Rgb(215, 218, 225)},
                              {1, Rgb(110, 112, 122)}}),
                      3.5f));
  for (int i = 0; i < 36; ++i) {
    if (i % 9 == 4) continue;  // gaps where the spokes meet
    const float a = 10.0f * static_cast<float>(i) + 2.5f;
    const Vec w = Polar(c, 48, a);
    p.Fill(Turned(Box(w, {1.6f, 2.6f}, 0.5f), w, a), Solid(Rgb(255, 220, 130)));
  }
  const Shape core = Circle(c, 21);
  p.Fill(core,
         Shaded(core, Radial(at(-6, -6), 28, {{0, Rgb(230, 232, 240)}, {1, Rgb(90, 95, 110)}}), 6));
  p.Stroke(Circle(c, 13), 1.5f, Solid(Rgb(80, 85, 100)));
  Lamp(p, c, 3.0f, Rgb(90, 220, 255));
  return p;
}

Picture DrawBang(int kind) {
  switch (kind) {
    case 1: {  // the transport breaking up: a big ragged fireball in smoke, debris all round
      Picture p(kTransportSize, kTransportSize);
      const Vec c = Centre(p);
      Smoke(p, c, 66, 14, 7);
      Fireball(p, {c.x - 40, c.y + 30}, 22, 21);
      Fireball(p, {c.x + 38, c.y - 34}, 24, 22);
      Fireball(p, {c.x + 30, c.y + 40}, 16, 23);
      Fireball(p, c, 52, 3);
      Debris(p, c, 50, 86, 22, 5);
      return p;
    }
    case 2: {  // the ship: a fireball inside a bright shock ring
      Picture p(kCraftWidth, kCraftHeight);
      const Vec c = Centre(p);
      p.Add(Ring(c, 48, 2.2f),
            Radial(c, 50, {{0.9f, Rgb(120, 170, 255)}, {1, Rgb(220, 235, 255)}}));
      Smoke(p, c, 40, 10, 9);
      Fireball(p, c, 34, 4);
      Debris(p, c, 30, 52, 14, 6);
      return p;
    }
    default: {  // a rocket or missile: a small star-shaped flash
      Picture p(kShotSize, kShotSize);
      const Vec c = Centre(p);
      p.AddGlow(c, 13, Rgb(255, 150, 50), 1.0f);
      Rays(p, c, 6, 14, 2.0f, Rgb(255, 210, 120), 15, 1.0f);
      Fireball(p, c, 6, 8);
      return p;
    }
  }
}

Picture DrawSparkle(int kind) {
  if (kind == 1) {  // golden four-pointed sparks
    Picture p(9, 9);
    const Vec c = Centre(p);
    p.AddGlow(c, 3.5f, Rgb(255, 170, 40), 1.0f);
    Rays(p, c, 4, 4.5f, 1.0f, Rgb(255, 230, 140), 0, 1.2f);
    p.Fill(Circle(c, 1.2f), Solid(Rgb(255, 255, 225)));
    return p;
  }
  Picture p(7, 7);  // green plasma
  const Vec c = Centre(p);
  p.AddGlow(c, 3.4f, Rgb(70, 255, 120), 1.2f);
  p.Fill(Circle(c, 1.3f), Solid(Rgb(215, 255, 220)));
  return p;
}

}  // namespace assets
