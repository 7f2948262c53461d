// The drawing kit: signed-distance shapes, paints and the compositing of both into a picture.
#include "assets/Raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace assets {
namespace {

// Shapes and paints are closures, evaluated one point at a time: functions such as Union, Grow and
// Shaded wrap others into a new closure, and nothing is drawn until a Picture method runs them.
// Fill and Add go through Cover, which samples at pixel centres and turns distance into coverage;
// Stroke and AddGlow build on those two. Paints return straight alpha while pixels_ holds
// premultiplied colour, so blending multiplies by alpha on the way in. Each call composites onto
// what earlier calls left, so drawing order matters.
float Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}
float Length(Vec a) {
  return std::sqrt(Dot(a, a));
}
float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

Rgba AtStops(const std::vector<Stop>& stops, float t) {
  if (stops.empty()) return Rgba{0, 0, 0, 0};
  t = Clamp01(t);
  if (t <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      return Mix(stops[i - 1].colour, stops[i].colour,
                 span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
    }
  }
  return stops.back().colour;
}

// Unsigned arithmetic wraps, so negative lattice coordinates are fine. The shifts carry high bits
// down, which matters because Noise reads only the low 16.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

}  // namespace

Rgba Rgb(int r, int g, int b, float a) {
  return Rgba{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
              static_cast<float>(b) / 255.0f, a};
}

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
              a.a + (b.a - a.a) * t};
}

// Alpha stays as it is, and channels may pass 1.
Rgba Scale(const Rgba& c, float brightness) {
  return Rgba{c.r * brightness, c.g * brightness, c.b * brightness, c.a};
}

// --- Shapes -------------------------------------------------------------------------------------

Shape Circle(Vec centre, float radius) {
  return [=](Vec p) { return Length(p - centre) - radius; };
}

Shape Ellipse(Vec centre, float rx, float ry) {
  // A close estimate of the true distance, exact on the axes and good within a pixel elsewhere
  // for the proportions used here.
  return [=](Vec p) {
    // With rx 10 and ry 20, a point 12 to the right gives k0 = 1.2, k1 = 0.12 and a distance of 2.
    // At the centre k1 is 0, hence the separate answer.
    const Vec q = p - centre;
    const float k0 = Length(Vec{q.x / rx, q.y / ry});
    const float k1 = Length(Vec{q.x / (rx * rx), q.y / (ry * ry)});
    if (k1 == 0) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
  };
}

Shape Box(Vec centre, Vec half, float cornerRadius) {
  return [=](Vec p) {
    // Measures to a box shrunk by the corner radius, then takes that radius off again, which
    // rounds the corners without growing the box. The min term gives the negative distance when
    // the point is inside the shrunken box.
    const Vec q{std::abs(p.x - centre.x) - half.x + cornerRadius,
                std::abs(p.y - centre.y) - half.y + cornerRadius};
    const Vec outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
  };
}

Shape Polygon(std::vector<Vec> points) {
  return [points = std::move(points)](Vec p) {
    const size_t n = points.size();
    // Too few points to enclose anything: a huge distance means no coverage.
    if (n < 3) return 1e6f;
    float best = Dot(p - points[0], p - points[0]);
    float sign = 1;
    // j trails i and starts at the last point, so the closing edge is included. Distances stay
    // squared until the single root at the end.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Vec e = points[j] - points[i];
      const Vec w = p - points[i];
      const Vec b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
      best = std::min(best, Dot(b, b));
      // Crossing count along a horizontal ray tells inside from outside.
      const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(best);
  };
}

Shape MirroredPolygon(float axis, const std::vector<Vec>& rightHalf) {
  std::vector<Vec> points = rightHalf;
  // Walking back from bottom to top keeps the outline continuous: about axis 0, (0,-5), (4,0),
  // (0,5) gains (-4,0). The axis test is exact, so points meant to lie on it must equal it.
  for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it) {
    if (it->x == axis) continue;  // points on the axis are already there
    points.push_back(Vec{2 * axis - it->x, it->y});
  }
  return Polygon(std::move(points));
}

Shape Capsule(Vec a, Vec b, float radius) {
  return Taper(a, b, radius, radius);
}

Shape Taper(Vec a, Vec b, float ra, float rb) {
  return [=](Vec p) {
    const Vec ab = b - a;
    const float len2 = Dot(ab, ab);
    // t is the nearest place along the segment and also picks the radius: halfway between radii 4
    // and 2 it is 3. When both ends coincide t is 0, leaving a circle of radius ra.
    const float t = len2 > 0 ? Clamp01(Dot(p - a, ab) / len2) : 0.0f;
    return Length(p - (a + ab * t)) - (ra + (rb - ra) * t);
  };
}

Shape Ring(Vec centre, float radius, float halfWidth) {
  return [=](Vec p) { return std::abs(Length(p - centre) - radius) - halfWidth; };
}

Shape Union(std::initializer_list<Shape> shapes) {
  std::vector<Shape> all(shapes);
  return [all = std::move(all)](Vec p) {
    // An empty union stays far from everything and draws nothing.
    float d = 1e6f;
    for (const Shape& s : all) d = std::min(d, s(p));
    return d;
  };
}

Shape Intersect(const Shape& a, const Shape& b) {
  return [=](Vec p) { return std::max(a(p), b(p)); };
}

Shape Subtract(const Shape& from, const Shape& cut) {
  // Negating a distance swaps inside and outside, so this intersects with everything outside the
  // cut.
  return [=](Vec p) { return std::max(from(p), -cut(p)); };
}

Shape Grow(const Shape& shape, float d) {
  return [=](Vec p) { return shape(p) - d; };
}

Shape MirrorX(const Shape& shape, float axis) {
  return [=](Vec p) { return shape(Vec{2 * axis - p.x, p.y}); };
}

Shape Turned(const Shape& shape, Vec centre, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  // Turning the shape clockwise is looking up each point turned counter-clockwise.
  return [=](Vec p) {
    const Vec q = p - centre;
    return shape(Vec{centre.x + q.x * c + q.y * s, centre.y - q.x * s + q.y * c});
  };
}

// --- Paints -------------------------------------------------------------------------------------

Paint Solid(Rgba colour) {
  return [=](Vec) { return colour; };
}

Paint Linear(Vec p0, Vec p1, std::vector<Stop> stops) {
  const Vec d = p1 - p0;
  // The floor avoids dividing by zero when both ends coincide; t is then 0 everywhere.
  const float len2 = std::max(Dot(d, d), 1e-6f);
  return [=, stops = std::move(stops)](Vec p) { return AtStops(stops, Dot(p - p0, d) / len2); };
}

Paint Radial(Vec centre, float radius, std::vector<Stop> stops) {
  return
      [=, stops = std::move(stops)](Vec p) { return AtStops(stops, Length(p - centre) / radius); };
}

Paint Shaded(const Shape& shape, Paint base, float bevel, float shine) {
  // Light from the upper left and somewhat in front; the halfway vector for the highlight.
  const float lx = -0.55f, ly = -0.65f, lz = 0.52f;
  const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  const float Lx = lx / ll, Ly = ly / ll, Lz = lz / ll;
  const float hl = std::sqrt(Lx * Lx + Ly * Ly + (Lz + 1) * (Lz + 1));
  const float Hx = Lx / hl, Hy = Ly / hl, Hz = (Lz + 1) / hl;
  return [=](Vec p) {
    Rgba colour = base(p);
    const float depth = -shape(p);
    // Deeper than the bevel the surface is flat and keeps its base colour; more than a pixel
    // outside nothing is drawn. Returning here also saves the four extra shape calls below.
    if (depth >= bevel || depth < -1.0f) return colour;
    const float h = 0.5f;
    // Central differences give the direction in which distance grows, which is outwards across the
    // nearest edge.
    const float gx = (shape(Vec{p.x + h, p.y}) - shape(Vec{p.x - h, p.y})) / (2 * h);
    const float gy = (shape(Vec{p.x, p.y + h}) - shape(Vec{p.x, p.y - h})) / (2 * h);
    // Steepest at the edge and level where the bevel ends: with bevel 4, depth 1 gives 1.6 * 0.75
    // = 1.2.
    const float slope = 1.6f * (1.0f - Clamp01(depth / bevel));
    float nx = gx * slope, ny = gy * slope, nz = 1;
    const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= nl, ny /= nl, nz /= nl;
    // Dividing by Lz makes a level surface come out at exactly 1, so lit is 1 there and the bevel
    // joins the flat middle without a seam. Subtracting Hz below does the same for the highlight,
    // which starts from 0.
    const float diffuse = std::max(0.0f, nx * Lx + ny * Ly + nz * Lz) / Lz;
    const float lit = 0.35f + 0.65f * diffuse;
    const float specular = std::max(0.0f, (nx * Hx + ny * Hy + nz * Hz - Hz) / (1 - Hz));
    const float glint = shine * specular * specular;
    colour.r = colour.r * lit + glint;
    colour.g = colour.g * lit + glint;
    colour.b = colour.b * lit + glint;
    return colour;
  };
}

Paint Modulate(Paint paint, std::function<float(Vec)> f) {
  return [=](Vec p) { return Scale(paint(p), f(p)); };
}

float Noise(float x, float y, uint32_t seed) {
  // floor rather than a plain cast, so that cells keep their size across zero and tx, ty stay in
  // 0..1.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  // The easing has zero slope at both ends, which hides the lattice lines: 0.25 becomes 0.156.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  auto v = [&](int dx, int dy) {
    return static_cast<float>(Hash(ix + dx, iy + dy, seed) & 0xFFFFu) / 65535.0f;
  };
  const float top = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
  const float bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
  return top + (bottom - top) * sy;
}

// --- Pictures -----------------------------------------------------------------------------------

Picture::Picture(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), Rgba{0, 0, 0, 0}) {}

template <class Blend>
void Picture::Cover(const Shape& shape, float grow, const Blend& blend) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // An edge through the pixel's centre covers half of it; half a pixel further in gives 1,
      // half a pixel out gives 0. This relies on shapes returning distances in pixels.
      const float coverage = Clamp01(0.5f - shape(p) + grow);
      if (coverage > 0) blend(pixels_[Index(x, y)], p, coverage);
    }
  }
}

void Picture::Fill(const Shape& shape, const Paint& paint, float opacity) {
  Cover(shape, 0, [&](Rgba& d, Vec p, float coverage) {
    const Rgba s = paint(p);
    // Half-opaque red at half coverage on an empty pixel has a = 0.25 and leaves r 0.25, a 0.25.
    // The clamp keeps 1 - a from going negative.
    const float a = Clamp01(s.a * coverage * opacity);
    d.r = s.r * a + d.r * (1 - a);
    d.g = s.g * a + d.g * (1 - a);
    d.b = s.b * a + d.b * (1 - a);
    d.a = a + d.a * (1 - a);
  });
}

void Picture::Stroke(const Shape& shape, float width, const Paint& paint, float opacity) {
  // The band is centred on the edge: a width of 3 reaches 1.5 pixels to either side.
  const float half = width / 2;
  Fill([&](Vec p) { return std::abs(shape(p)) - half; }, paint, opacity);
}

void Picture::Add(const Shape& shape, const Paint& paint, float intensity) {
  Cover(shape, 0, [&](Rgba& d, Vec p, float coverage) {
    const Rgba s = paint(p);
    const float k = s.a * coverage * intensity;
    d.r += s.r * k;
    d.g += s.g * k;
    d.b += s.b * k;
    // Colour may add up past 1, but alpha stops there.
    d.a = Clamp01(std::max({d.a, d.r, d.g, d.b}));
  });
}

void Picture::AddGlow(Vec centre, float radius, Rgba colour, float intensity) {
  Add(
      Circle(centre, radius),
      [=](Vec p) {
        const float t = Clamp01(Length(p - centre) / radius);
        // Both value and slope reach zero at the radius, so the circle's rim does not show; at
        // half the radius the glow is 0.5625.
        const float f = (1 - t * t) * (1 - t * t);
        return Rgba{colour.r, colour.g, colour.b, colour.a * f};
      },
      intensity);
}

void Picture::Place(const Picture& other, int x0, int y0) {
  for (int y = 0; y < other.height_; ++y) {
    for (int x = 0; x < other.width_; ++x) {
      const int tx = x0 + x, ty = y0 + y;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const Rgba& s = other.At(x, y);
      Rgba& d = pixels_[Index(tx, ty)];
      // The source is already premultiplied, so it is not multiplied by its alpha again.
      d.r = s.r + d.r * (1 - s.a);
      d.g = s.g + d.g * (1 - s.a);
      d.b = s.b + d.b * (1 - s.a);
      d.a = s.a + d.a * (1 - s.a);
    }
  }
}

void Picture::Clip(const Shape& shape) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float keep = Clamp01(0.5f - shape(p));
      Rgba& d = pixels_[Index(x, y)];
      // All four channels shrink together to keep the colour premultiplied. Only what is already
      // drawn is cut; later drawing is not confined to the shape.
      d.r *= keep, d.g *= keep, d.b *= keep, d.a *= keep;
    }
  }
}

}  // namespace assets
