// The moving things: the player's ship, the transport, the two aliens, the rocket and the
// missile. What the game turns is drawn around the frame's centre and stays well inside the
// frame's inscribed circle, so no heading cuts a corner off.
#include <cmath>
#include <numbers>

#include "assets/Art.h"

namespace assets {
namespace {

// Points relative to a frame's centre (the pixel the game turns the frame about).
struct Frame {
  // In picture coordinates, where y grows downwards: a negative dy lies towards the nose and a
  // positive one towards the tail.
  Vec centre;
  Vec operator()(float dx, float dy) const { return {centre.x + dx, centre.y + dy}; }
};
// Half a pixel is added to reach the middle of the centre pixel: a 150 x 110 frame gives (75.5,
// 55.5), inside pixel (75, 55).
Frame FrameOf(int width, int height) {
  return Frame{{static_cast<float>(width / 2) + 0.5f, static_cast<float>(height / 2) + 0.5f}};
}

// A shape and its mirror image about the frame's vertical axis.
Shape BothSides(const Shape& right, const Frame& f) {
  // Joining both halves into one shape lets a single fill or bevel cover the pair.
  return Union({right, MirrorX(right, f.centre.x)});
}

// Keeps the order given, since it is the outline's order. Lists meant for MirroredPolygon describe
// the right half from front to back and begin and end on the axis, at dx 0.
std::vector<Vec> Points(const Frame& f, std::initializer_list<Vec> offsets) {
  std::vector<Vec> points;
  for (Vec o : offsets) points.push_back(f(o.x, o.y));
  return points;
}

// An exhaust flame from the nozzle at a, pointing along b - a.
void Flame(Picture& p, Vec a, Vec b, float radius, Rgba hot, Rgba cool, float intensity = 1) {
  // The flame is added as light instead of painted over what lies beneath. It narrows to a quarter
  // of its radius at b, and the glow sits at the nozzle: radius 3.6 gives a tip of 0.9 and a glow
  // of about 9.4.
  p.Add(Taper(a, b, radius, radius * 0.25f),
        Linear(a, b, {{0, Rgb(255, 250, 235)}, {0.25f, hot}, {0.7f, cool}, {1, Scale(cool, 0.2f)}}),
        intensity);
  p.AddGlow(a, radius * 2.6f, hot, 0.55f * intensity);
}

// The light colour belongs to from and the dark one to to. Callers run from the left or upper left
// to the right or lower right, which gives the metal parts a common light direction.
Paint Metal(const Shape& shape, Vec from, Vec to, Rgba light, Rgba dark, float bevel = 3.5f) {
  return Shaded(shape, Linear(from, to, {{0, light}, {1, dark}}), bevel);
}

// Paints from back to front, so the order of the parts decides what hides what. Only the flames
// depend on the frame number; the rest must stay identical or the ship would seem to jump between
// frames.
void DrawShipFrame(Picture& p, int frame) {
  const Frame f = FrameOf(p.Width(), p.Height());
  // Wings swept back, with red bands and cannon pods at the tips.
  const Shape wings = MirroredPolygon(
      f.centre.x, Points(f, {{0, -10}, {9, -10}, {36, 16}, {40, 25}, {38, 29}, {12, 28}, {0, 28}}));
  p.Fill(wings, Metal(wings, f(-30, -10), f(30, 30), Rgb(150, 165, 190), Rgb(60, 70, 95)));
  const Shape band = BothSides(Polygon(Points(f, {{15, 4}, {31, 18}, {33, 23}, {15, 11}})), f);
  p.Fill(band, Solid(Rgb(205, 45, 40)));
  const Shape pods = BothSides(Capsule(f(35, 6), f(35, 25), 2.2f), f);
  p.Fill(pods, Metal(pods, f(30, 0), f(40, 25), Rgb(210, 215, 225), Rgb(80, 85, 100), 1.5f));
  const Shape canards =
      BothSides(Polygon(Points(f, {{5, -30}, {14, -19}, {13, -16}, {6, -18}})), f);
  p.Fill(canards,
         Metal(canards, f(0, -30), f(14, -16), Rgb(170, 180, 200), Rgb(80, 90, 110), 1.5f));
  // Engine nacelles beside the tail.
  const Shape nacelles = BothSides(Capsule(f(9, 18), f(9, 36), 5.5f), f);
  p.Fill(nacelles, Metal(nacelles, f(-14, 18), f(14, 36), Rgb(140, 145, 160), Rgb(45, 48, 60)));
  const Shape nozzles = BothSides(Circle(f(9, 38), 3.2f), f);
  p.Fill(nozzles, Solid(Rgb(40, 30, 30)));
  // The hull.
  const Shape hull = MirroredPolygon(
      f.centre.x,
      Points(f, {{0, -50}, {4, -41}, {8, -25}, {10, -6}, {12, 12}, {11, 30}, {8, 37}, {0, 39}}));
  // Comes after the wings and nacelles to hide their joints: the nacelles begin 3.5 from the axis,
  // and the hull covers up to 12.
  p.Fill(hull, Metal(hull, f(-12, -40), f(12, 35), Rgb(235, 240, 250), Rgb(110, 120, 145), 5));
  p.Stroke(Box(f(0, 8), {6.5f, 12}, 3), 1, Solid(Rgb(70, 80, 100, 0.6f)));
  p.Fill(Capsule(f(0, -44), f(0, -38), 1.5f), Solid(Rgb(205, 45, 40)));
  // Canopy.
  const Shape canopy = Ellipse(f(0, -20), 4.5f, 10);
  p.Fill(canopy,
         Radial(f(-1.5f, -24), 11,
                {{0, Rgb(200, 250, 255)}, {0.35f, Rgb(60, 170, 230)}, {1, Rgb(15, 40, 90)}}));
  p.Stroke(canopy, 1.2f, Solid(Rgb(40, 50, 70)));
  // Flames: short in frame 1, long in frame 2.
  const float reach = frame == 0 ? 8.0f : 13.0f;
  for (float side : {-9.0f, 9.0f}) {
    Flame(p, f(side, 39), f(side, 39 + reach), 3.6f, Rgb(255, 200, 90), Rgb(255, 90, 30),
          frame == 0 ? 0.85f : 1.0f);
  }
  // Navigation lights on the wing tips.
  Lamp(p, f(-38, 27), 1.3f, Rgb(255, 60, 50), 0.6f);
  Lamp(p, f(38, 27), 1.3f, Rgb(60, 255, 110), 0.6f);
}

// The crescent is a circle of radius 46 with one of radius 40, set 18 further forward, cut out of
// it. At the back it runs from 18 to 42, so it is 24 thick; at the front the cutting circle
// reaches past the outer one, which opens the gap between the horns.
void DrawSmallAlienFrame(Picture& p, int frame) {
  const Frame f = FrameOf(p.Width(), p.Height());
  // A crescent whose horns reach forward like claws.
  const Shape crescent = Subtract(Circle(f(0, -4), 46), Circle(f(0, -22), 40));
  // The mottling is computed from the point and a constant, not from the frame number, so it does
  // not change with the pulse.
  const Paint chitin = Modulate(
      Shaded(crescent,
             Radial(f(0, 20), 46,
                    {{0, Rgb(120, 210, 90)}, {0.6f, Rgb(40, 140, 70)}, {1, Rgb(20, 70, 50)}}),
             5),
      [](Vec q) { return 0.75f + 0.45f * Noise(q.x / 5, q.y / 5, 11); });
  p.Fill(crescent, chitin);
  // Spines on its back.
  const Shape spines = BothSides(Polygon(Points(f, {{13, 38}, {18, 47}, {23, 36}})), f);
  p.Fill(spines, Solid(Rgb(30, 90, 55)));
  // The body and the head.
  const Shape body = Ellipse(f(0, 6), 16, 23);
  p.Fill(body,
         Shaded(body,
                Linear(f(-16, 0), f(16, 0),
                       {{0, Rgb(170, 90, 200)}, {0.5f, Rgb(120, 50, 150)}, {1, Rgb(60, 20, 80)}}),
                6));
  for (float y : {4.0f, 14.0f, 24.0f}) {
    const Shape rib = Ellipse(f(0, y), 13, 5);
    const Shape line = [rib](Vec q) { return std::abs(rib(q)) - 0.6f; };
    // Shrinking the body by one pixel before the intersection keeps the ribs off its outline.
    p.Fill(Intersect(line, Grow(body, -1)), Solid(Rgb(50, 15, 70, 0.7f)));
  }
  const Shape head = Circle(f(0, -19), 10);
  p.Fill(head, Shaded(head, Solid(Rgb(90, 170, 90)), 4));
  // Glowing eye, and lights along the crescent that pulse from frame to frame.
  const Rgba eye = frame == 0 ? Rgb(255, 60, 40) : Rgb(255, 150, 40);
  p.Fill(Ellipse(f(0, -21), 6, 4), Radial(f(0, -21), 6, {{0, Rgb(255, 245, 200)}, {0.5f, eye}}));
  p.AddGlow(f(0, -21), 12, eye, frame == 0 ? 0.8f : 0.5f);
  // The order matters to the pulse below: even places hold the left lights and the tail light, odd
  // places the right ones.
  const Vec lights[] = {f(-24, 26), f(24, 26), f(-36, 8), f(36, 8), f(0, 34)};
  for (int i = 0; i < 5; ++i) {
    // Even lights are bright in frame 0 and odd ones in frame 1, so the brightness swaps from the
    // left and tail to the right.
    const bool lit = (i % 2 == 0) == (frame == 0);
    Lamp(p, lights[i], 1.8f, lit ? Rgb(200, 255, 80) : Rgb(90, 160, 60), lit ? 1.0f : 0.25f);
  }
}

}  // namespace

// The glow argument changes the halo's strength but not its size: radius 2 with glow 0.5 gives a
// halo of 6.4 at strength 0.35.
void Lamp(Picture& p, Vec at, float radius, Rgba colour, float glow) {
  p.Fill(Circle(at, radius), Radial(at, radius, {{0, Rgb(255, 255, 245)}, {0.6f, colour}}));
  p.AddGlow(at, radius * 3.2f, colour, 0.7f * glow);
}

// Giving each frame its own picture lets draw work from that frame's centre and keeps glows from
// spilling into the neighbouring frame. The second 150 pixel frame is then placed at x = 150.
Picture SideBySide(int frames, int width, int height,
                   const std::function<void(Picture&, int)>& draw) {
  Picture strip(frames * width, height);
  for (int n = 0; n < frames; ++n) {
    Picture frame(width, height);
    draw(frame, n);
    strip.Place(frame, n * width, 0);
  }
  return strip;
}

Picture DrawShip() {
  return SideBySide(2, kCraftWidth, kCraftHeight, DrawShipFrame);
}

Picture DrawSmallAlien() {
  return SideBySide(2, kCraftWidth, kCraftHeight, DrawSmallAlienFrame);
}

// Built from back to front along the spine, which runs from -54 to 58: the engine block and the
// bridge are painted over its ends. The frame may turn within a radius of 89, and the farthest
// parts, the nose at -84 and the flames ending at 83, stay inside that.
Picture DrawTransport() {
  Picture p(kTransportSize, kTransportSize);
  const Frame f = FrameOf(p.Width(), p.Height());
  // Spine and engine block behind the cargo.
  const Shape spine = Box(f(0, 2), {6, 56});
  p.Fill(spine, Metal(spine, f(-6, 0), f(6, 0), Rgb(150, 155, 165), Rgb(60, 62, 72), 2));
  const Shape engines = Box(f(0, 59), {24, 8}, 4);
  p.Fill(engines, Metal(engines, f(-24, 52), f(24, 66), Rgb(170, 175, 185), Rgb(55, 58, 70)));
  for (float x : {-14.0f, 0.0f, 14.0f}) {
    const Shape nozzle = Box(f(x, 69), {5, 3}, 1.5f);
    p.Fill(nozzle, Solid(Rgb(60, 55, 60)));
    Flame(p, f(x, 71), f(x, 83), 4.2f, Rgb(140, 200, 255), Rgb(60, 90, 255));
  }
  // Four rows of cargo containers each side, in a freighter's mixed colours.
  const Rgba colours[] = {Rgb(215, 120, 40), Rgb(40, 150, 150), Rgb(220, 190, 60),
                          Rgb(180, 55, 45),  Rgb(70, 100, 175), Rgb(215, 120, 40),
                          Rgb(90, 160, 70),  Rgb(220, 190, 60)};
  // Runs on across the rows, so the eight containers take one list entry each. The remainder would
  // start the list again if rows were added.
  int c = 0;
  for (int row = 0; row < 4; ++row) {
    // The rows lie at -34, -10, 14 and 38. Containers are 22 high, so the step of 24 leaves gaps
    // of 2.
    const float y = -34.0f + 24.0f * static_cast<float>(row);
    // A container reaches from 7 to 29 off the axis, just clear of the spine's edge at 6.
    for (float x : {-18.0f, 18.0f}) {
      const Shape box = Box(f(x, y), {11, 11}, 1.5f);
      const Rgba base = colours[c++ % 8];
      p.Fill(box, Metal(box, f(x - 11, y - 11), f(x + 11, y + 11), base, Scale(base, 0.45f), 2.5f));
      for (float dx : {-5.5f, 0.0f, 5.5f}) {
        p.Fill(Box(f(x + dx, y), {0.6f, 9.5f}), Solid(Scale(base, 0.5f)));
      }
    }
  }
  // Clamps holding the containers to the spine.
  for (int row = 0; row < 5; ++row) {
    // Starts 12 above the first row and uses the same step, so the clamps at -22, 2 and 26 fall in
    // the gaps between rows and the other two at the ends. Change both row formulas together.
    const float y = -46.0f + 24.0f * static_cast<float>(row);
    p.Fill(Box(f(0, y), {30, 1.2f}), Solid(Rgb(110, 115, 125)));
  }
  // The bridge section at the front.
  const Shape nose = MirroredPolygon(
      f.centre.x, Points(f, {{0, -84}, {9, -81}, {17, -72}, {20, -60}, {20, -48}, {0, -48}}));
  p.Fill(nose, Metal(nose, f(-20, -84), f(20, -48), Rgb(230, 232, 238), Rgb(105, 110, 125), 4));
  for (float x : {-9.0f, -4.5f, 0.0f, 4.5f, 9.0f}) {
    p.Fill(Box(f(x, -66), {1.5f, 2}, 0.5f), Solid(Rgb(255, 225, 140)));
  }
  p.Fill(Box(f(0, -55), {14, 1}), Solid(Rgb(80, 85, 100)));
  Lamp(p, f(-19, -54), 1.5f, Rgb(255, 60, 50), 0.7f);
  Lamp(p, f(19, -54), 1.5f, Rgb(60, 255, 110), 0.7f);
  Lamp(p, f(0, -80), 1.2f, Rgb(255, 255, 255), 0.6f);
  return p;
}

// The flame is drawn first so that the body, which ends at about 7, covers its start at 6. In a 32
// pixel frame turning keeps a radius of 15; the flame's tip ends at about 13.6.
Picture DrawRocket() {
  Picture p(kShotSize, kShotSize);
  const Frame f = FrameOf(p.Width(), p.Height());
  Flame(p, f(0, 6), f(0, 13), 2.2f, Rgb(255, 210, 100), Rgb(255, 80, 20));
  const Shape fins = BothSides(Polygon(Points(f, {{1.5f, 0}, {5, 6}, {5, 8}, {1.5f, 6}})), f);
  p.Fill(fins, Solid(Rgb(190, 40, 35)));
  const Shape body = Capsule(f(0, -7), f(0, 5), 2.2f);
  p.Fill(body,
         Linear(f(-2.2f, 0), f(2.2f, 0),
                {{0, Rgb(255, 255, 255)}, {0.5f, Rgb(215, 220, 230)}, {1, Rgb(120, 125, 140)}}));
  const Shape tip = Polygon(Points(f, {{0, -13}, {2.3f, -7}, {-2.3f, -7}}));
  p.Fill(tip, Solid(Rgb(230, 50, 40)));
  return p;
}

// The trail ends at 14 with a tip radius of 0.5, so it reaches 14.5 against the clipping limit of
// 14.8 for this frame size.
Picture DrawMissile() {
  Picture p(kShotSize, kShotSize);
  const Frame f = FrameOf(p.Width(), p.Height());
  // A violet dart with a burning green head and a green trail.
  p.Add(Taper(f(0, 6), f(0, 14), 2.5f, 0.5f),
        Linear(f(0, 6), f(0, 14),
               {{0, Rgb(200, 255, 200)}, {0.4f, Rgb(60, 255, 120)}, {1, Rgb(0, 80, 40)}}));
  const Shape dart = MirroredPolygon(
      f.centre.x, Points(f, {{0, -10}, {2.5f, -4}, {2.5f, 3}, {5.5f, 8}, {2, 6.5f}, {0, 7}}));
  p.Fill(dart,
         Shaded(dart, Linear(f(-5, 0), f(5, 0), {{0, Rgb(200, 120, 255)}, {1, Rgb(80, 30, 130)}}),
                1.5f));
  // The glow goes down before the head, so the head's white centre is painted over it and keeps
  // its sharp edge.
  p.AddGlow(f(0, -9), 7, Rgb(120, 255, 140), 0.9f);
  p.Fill(Circle(f(0, -9), 2.3f),
         Radial(f(0, -9), 2.3f, {{0, Rgb(255, 255, 255)}, {1, Rgb(120, 255, 150)}}));
  return p;
}

// The hull reaches 70 to either side, well beyond the radius of 54 that a turning frame of this
// size may use. It fits only because this picture is catalogued as not turning; marking it as
// turning would clip both ends.
Picture DrawLargeAlien() {
  Picture p(kCraftWidth, kCraftHeight);
  const Frame f = FrameOf(p.Width(), p.Height());
  // Its drive glows beneath it.
  p.AddGlow(f(0, 24), 20, Rgb(220, 60, 255), 0.6f);
  p.Fill(Ellipse(f(0, 24), 15, 4.5f),
         Radial(f(0, 24), 15,
                {{0, Rgb(255, 230, 255)}, {0.5f, Rgb(235, 110, 255)}, {1, Rgb(150, 40, 200)}}));
  // The saucer: a lower hull, an upper deck, a glass dome with its pilot.
  const Shape hull = Ellipse(f(0, 8), 70, 17);
  p.Fill(hull,
         Shaded(hull,
                Linear(f(0, -9), f(0, 25),
                       {{0, Rgb(190, 150, 210)}, {0.5f, Rgb(120, 70, 150)}, {1, Rgb(45, 20, 65)}}),
                5));
  const Shape deck = Ellipse(f(0, 2), 56, 11);
  p.Fill(
      deck,
      Shaded(deck,
             Linear(f(-56, 0), f(56, 0),
                    {{0, Rgb(215, 200, 230)}, {0.5f, Rgb(160, 130, 185)}, {1, Rgb(85, 60, 110)}}),
             4));
  p.Stroke(Ellipse(f(0, 3), 44, 8), 1.2f, Solid(Rgb(70, 40, 95, 0.8f)));
  // The box ends at y = 0 and cuts the ellipse flat there, so the dome rises from the deck up to
  // -30.
  const Shape dome = Intersect(Ellipse(f(0, -6), 28, 24), Box(f(0, -20), {40, 20}));
  p.Fill(dome, Radial(f(-9, -18), 34,
                      {{0, Rgb(200, 255, 235)}, {0.3f, Rgb(70, 210, 170)}, {1, Rgb(10, 70, 70)}}));
  const Shape pilot = Union({Ellipse(f(0, -13), 8, 9), Ellipse(f(0, -2), 12, 5)});
  p.Fill(pilot, Solid(Rgb(20, 60, 45, 0.85f)));
  for (float side : {-1.0f, 1.0f}) {
    // The angle takes its sign from side, which makes the eyes slant as mirror images.
    p.Fill(Turned(Ellipse(f(3.5f * side, -14), 2.6f, 1.5f), f(3.5f * side, -14), 30 * side),
           Solid(Rgb(5, 10, 10)));
  }
  p.Stroke(dome, 1.4f, Solid(Rgb(40, 90, 90)));
  p.Fill(Ellipse(f(-11, -18), 5, 3), Solid(Rgb(255, 255, 255, 0.55f)));
  // A ring of lamps along the rim.
  const Rgba lamps[] = {Rgb(255, 220, 60), Rgb(255, 70, 60), Rgb(80, 230, 255)};
  for (int i = 0; i < 9; ++i) {
    // Runs from 18 to 162 degrees in steps of 18, where the sine is positive, so the lamps follow
    // the near, lower rim. The first lies at about (-57, 11.5) and the middle one at (0, 17).
    const float t = std::numbers::pi_v<float> * (0.1f + 0.8f * static_cast<float>(i) / 8.0f);
    Lamp(p, f(-60 * std::cos(t), 9 + 8 * std::sin(t)), 2.0f, lamps[i % 3], 0.8f);
  }
  return p;
}

}  // namespace assets
