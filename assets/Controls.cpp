// The pictures of the on-screen controls: the life icon (a small copy of the player's ship) and
// the pause button, raised and held down.
#include "assets/Art.h"

namespace assets {

// Draws the controls from back to front, with later fills covering earlier ones. The life icon is
// laid out in offsets from a vertical axis at x = 10.5, the middle of its 21 pixels, so that its
// halves match. The pause button uses one set of shapes for both states and varies colours, glow
// and a small shift.
Picture DrawLifeIcon() {
  Picture p(21, 34);
  const float axis = 10.5f;
  auto at = [&](float dx, float y) { return Vec{axis + dx, y}; };
  for (float side : {-3.0f, 3.0f}) {
    p.Add(Taper(at(side, 27.5f), at(side, 33.5f), 1.8f, 0.4f),
          Linear(at(side, 27.5f), at(side, 33.5f),
                 {{0, Rgb(255, 245, 200)}, {0.4f, Rgb(255, 170, 60)}, {1, Rgb(255, 70, 20)}}));
  }
  const Shape wings = MirroredPolygon(
      axis, {at(0, 9), at(3, 9), at(10, 19), at(10.2f, 26), at(3, 25.5f), at(0, 25.5f)});
  p.Fill(wings, Shaded(wings, Solid(Rgb(120, 135, 165)), 1.5f));
  p.Fill(Union({Polygon({at(4, 17.5f), at(7.5f, 21.5f), at(7.5f, 23), at(4, 20)}),
                Polygon({at(-4, 17.5f), at(-7.5f, 21.5f), at(-7.5f, 23), at(-4, 20)})}),
         Solid(Rgb(205, 45, 40)));
  const Shape hull = MirroredPolygon(
      axis, {at(0, 0.5f), at(1.5f, 5), at(3, 13), at(3.5f, 24), at(2.5f, 28), at(0, 28.5f)});
  p.Fill(
      hull,
      Shaded(hull, Linear(at(-3, 0), at(3, 0), {{0, Rgb(240, 244, 252)}, {1, Rgb(125, 135, 160)}}),
             2));
  p.Fill(Ellipse(at(0, 10), 1.4f, 3.2f),
         Linear(at(0, 7), at(0, 13), {{0, Rgb(190, 245, 255)}, {1, Rgb(30, 90, 170)}}));
  return p;
}

Picture DrawPauseButton(bool pressed) {
  Picture p(80, 40);
  const Vec c{40, 20};
  // The body spans 1.5 to 78.5 across and 1.5 to 38.5 down, which leaves room for the rim and
  // keeps the corners in the background colour.
  const Shape body = Box(c, {38.5f, 18.5f}, 9);
  // Raised: lit from above. Held down: the light turns over, the face sinks and glows amber.
  const Rgba top = pressed ? Rgb(22, 30, 55) : Rgb(75, 110, 165);
  const Rgba bottom = pressed ? Rgb(55, 80, 125) : Rgb(25, 38, 75);
  const Rgba rim = pressed ? Rgb(255, 185, 70) : Rgb(150, 210, 255);
  const Rgba mark = pressed ? Rgb(255, 215, 130) : Rgb(225, 242, 255);
  p.Fill(body, Linear({0, 2}, {0, 38}, {{0, top}, {1, bottom}}));
  if (!pressed) p.Fill(Box({40, 12}, {33, 7}, 6), Solid(Rgb(255, 255, 255, 0.12f)));
  p.Stroke(body, 2.0f, Solid(rim));
  p.Stroke(Box(c, {35.5f, 15.5f}, 7), 1.0f, Solid(Rgb(10, 15, 30, 0.6f)));
  // Pressing moves the bars one pixel right and down: their centres go from (33, 20) and (47, 20)
  // to (34, 21) and (48, 21).
  const float shift = pressed ? 1.0f : 0.0f;
  for (float x : {-7.0f, 7.0f}) {
    const Vec at{c.x + x + shift, c.y + shift};
    p.AddGlow(at, 12, rim, pressed ? 0.55f : 0.3f);
    // The gradient is placed relative to at.y, so the shading moves with the bar.
    p.Fill(Box(at, {3.5f, 9.5f}, 1.5f),
           Linear({0, at.y - 9}, {0, at.y + 9}, {{0, mark}, {1, Scale(mark, 0.75f)}}));
  }
  return p;
}

}  // namespace assets
