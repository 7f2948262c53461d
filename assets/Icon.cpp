// The program's icon for desktops: the player's ship climbing to the upper right through deep
// space on a rounded tile. Drawn afresh at every size, so small sizes stay sharp.
#include <cmath>
#include <numbers>

#include "assets/Art.h"

namespace assets {

Picture DrawIcon(int size) {
  Picture p(size, size);
  const float s = static_cast<float>(size) / 256;
  const Vec centre{128 * s, 128 * s};
  // The tile: a dark blue glow, lighter towards the upper left, with a thin rim.
  const Shape tile = Box(centre, {120 * s, 120 * s}, 44 * s);
  p.Fill(tile, Radial({80 * s, 70 * s}, 230 * s,
                      {{0, Rgb(38, 56, 120)}, {0.55f, Rgb(14, 20, 52)}, {1, Rgb(5, 7, 20)}}));
  if (size >= 32) {
    const Vec stars[] = {{62, 180}, {190, 206}, {206, 70}, {92, 60}, {150, 40}, {50, 120}};
    for (const Vec& star : stars) {
      Lamp(p, star * s, 2.2f * s, Rgb(170, 200, 255), 0.5f);
    }
  }
  p.Stroke(tile, std::max(1.0f, 3 * s), Solid(Rgb(120, 160, 230, 0.55f)));

  // Ship coordinates: nose up, (0, 0) its middle, one unit 2.4 pixels at 256; turned 45
  // degrees clockwise about the tile's centre.
  const float k = 2.4f * s;
  const float turn = std::numbers::pi_v<float> / 4;
  auto at = [&](float x, float y) {
    return Vec{centre.x + 4 * s + k * (x * std::cos(turn) - y * std::sin(turn)),
               centre.y + 6 * s + k * (x * std::sin(turn) + y * std::cos(turn))};
  };
  auto mirrored = [&](std::initializer_list<Vec> rightHalf) {
    std::vector<Vec> points;
    for (Vec v : rightHalf) points.push_back(at(v.x, v.y));
    for (auto it = std::rbegin(rightHalf); it != std::rend(rightHalf); ++it) {
      if (it->x != 0) points.push_back(at(-it->x, it->y));
    }
    return Polygon(points);
  };
  for (float side : {-9.0f, 9.0f}) {
    p.Add(Taper(at(side, 34), at(side, 52), 4.5f * k, 1.0f * k),
          Linear(at(side, 34), at(side, 52),
                 {{0, Rgb(255, 250, 225)}, {0.3f, Rgb(255, 190, 80)}, {1, Rgb(255, 80, 30)}}));
    p.AddGlow(at(side, 36), 12 * k, Rgb(255, 150, 60), 0.5f);
  }
  const Shape wings =
      mirrored({{0, -10}, {9, -10}, {36, 16}, {40, 25}, {38, 29}, {12, 28}, {0, 28}});
  p.Fill(wings,
         Shaded(wings,
                Linear(at(-30, -10), at(30, 30), {{0, Rgb(150, 165, 190)}, {1, Rgb(60, 70, 95)}}),
                3 * k));
  p.Fill(Union({Polygon({at(15, 4), at(31, 18), at(33, 23), at(15, 11)}),
                Polygon({at(-15, 4), at(-31, 18), at(-33, 23), at(-15, 11)})}),
         Solid(Rgb(205, 45, 40)));
  const Shape nacelles =
      Union({Capsule(at(9, 16), at(9, 34), 5.5f * k), Capsule(at(-9, 16), at(-9, 34), 5.5f * k)});
  p.Fill(nacelles, Shaded(nacelles, Solid(Rgb(120, 125, 140)), 2 * k));
  const Shape hull =
      mirrored({{0, -50}, {4, -41}, {8, -25}, {10, -6}, {12, 12}, {11, 30}, {8, 37}, {0, 39}});
  p.Fill(hull,
         Shaded(hull,
                Linear(at(-12, 0), at(12, 0), {{0, Rgb(240, 244, 252)}, {1, Rgb(115, 125, 150)}}),
                4 * k));
  const Shape canopy = Turned(Ellipse(at(0, -20), 4.5f * k, 10 * k), at(0, -20), 45);
  p.Fill(canopy,
         Radial(at(-1.5f, -24), 11 * k,
                {{0, Rgb(200, 250, 255)}, {0.35f, Rgb(60, 170, 230)}, {1, Rgb(15, 40, 90)}}));
  return p;
}

}  // namespace assets
