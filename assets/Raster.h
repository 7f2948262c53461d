// A small drawing kit for the game's pictures: shapes given as signed distances, paints given as
// colour functions, composited with soft one-pixel edges into a floating-point picture.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace assets {

struct Vec {
  float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, float s) {
  return {a.x * s, a.y * s};
}

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
// From 0..255 channels.
Rgba Rgb(int r, int g, int b, float a = 1);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Scale(const Rgba& c, float brightness);

// Distance from a point to the shape's edge in pixels: negative inside.
using Shape = std::function<float(Vec)>;
// Colour at a point.
using Paint = std::function<Rgba(Vec)>;

// --- Shapes -------------------------------------------------------------------------------------
Shape Circle(Vec centre, float radius);
Shape Ellipse(Vec centre, float rx, float ry);
// A box with rounded corners; half is half its size.
Shape Box(Vec centre, Vec half, float cornerRadius = 0);
// A closed polygon (any winding, may be concave).
Shape Polygon(std::vector<Vec> points);
// A polygon symmetric about the vertical line x = axis: the points of its right half from top
// to bottom, mirrored to make the left half.
Shape MirroredPolygon(float axis, const std::vector<Vec>& rightHalf);
// A segment with round ends.
Shape Capsule(Vec a, Vec b, float radius);
// A segment whose radius goes from ra at a to rb at b.
Shape Taper(Vec a, Vec b, float ra, float rb);
Shape Ring(Vec centre, float radius, float halfWidth);
Shape Union(std::initializer_list<Shape> shapes);
Shape Intersect(const Shape& a, const Shape& b);
Shape Subtract(const Shape& from, const Shape& cut);
// The shape grown (positive) or shrunk (negative) by d pixels.
Shape Grow(const Shape& shape, float d);
// The same shape mirrored about x = axis.
Shape MirrorX(const Shape& shape, float axis);
// The shape turned about centre by degrees (clockwise on screen).
Shape Turned(const Shape& shape, Vec centre, float degrees);

// --- Paints -------------------------------------------------------------------------------------
struct Stop {
  float at;  // 0..1
  Rgba colour;
};
Paint Solid(Rgba colour);
// Along the line from p0 (t = 0) to p1 (t = 1), clamped.
Paint Linear(Vec p0, Vec p1, std::vector<Stop> stops);
// Distance from centre over radius (t = 0 at the centre, 1 at the radius), clamped.
Paint Radial(Vec centre, float radius, std::vector<Stop> stops);
// A lit surface: the shape seen as a raised slab whose edges slope over `bevel` pixels, lit
// from the upper left, with a soft highlight on the lit slopes.
Paint Shaded(const Shape& shape, Paint base, float bevel, float shine = 0.6f);
// The paint with its colours scaled by brightness, multiplied by f(p).
Paint Modulate(Paint paint, std::function<float(Vec)> f);

// Smooth value noise in 0..1, repeatable from the seed.
float Noise(float x, float y, uint32_t seed);

// --- Pictures -----------------------------------------------------------------------------------
// Premultiplied colour per pixel, starting fully transparent.
class Picture {
 public:
  Picture(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Premultiplied red, green, blue, alpha of pixel (x, y).
  const Rgba& At(int x, int y) const { return pixels_[Index(x, y)]; }

  // Paints the shape over the picture; opacity scales its coverage.
  void Fill(const Shape& shape, const Paint& paint, float opacity = 1);
  // Paints a band of the given width along the shape's edge.
  void Stroke(const Shape& shape, float width, const Paint& paint, float opacity = 1);
  // Adds light: the paint's colour times its alpha and the coverage is added to the pixels, and
  // their alpha grows to the brightest added channel (a glow is as opaque as it is bright).
  void Add(const Shape& shape, const Paint& paint, float intensity = 1);
  // A soft glow about centre falling off to nothing at radius.
  void AddGlow(Vec centre, float radius, Rgba colour, float intensity = 1);
  // Copies another picture in at (x, y) (over what is there).
  void Place(const Picture& other, int x, int y);
  // Keeps only what lies inside the shape (edge pixels by their coverage).
  void Clip(const Shape& shape);

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  }
  template <class Blend>
  void Cover(const Shape& shape, float grow, const Blend& blend);
  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

}  // namespace assets
