// Sprites on a started headless engine. Rotation: TVornSprite::Rotate of a rotatable 2-frame
// 300x110 strip (both frames turned, the strip rebuilt, the mask rebuilt, the strip uploaded),
// one frame's fill-and-rotate alone, and SDL2_gfx's rotozoomSurface without smoothing on the
// same frames. Collisions: TVornGameObject::Collides of two 150x110 objects against a bit-packed
// mask overlap of the same masks written here as the reference.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_rotozoom.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineClasses.h"
#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/StripFiles.h"

namespace {

constexpr int kFrameWidth = 150;
constexpr int kFrameHeight = 110;
constexpr int kFrames = 2;
constexpr uint32_t kKey = 0x00FF00FF;
const int kAngles[] = {0, 5, 45, 90, 135, 200, 270, 315};

// --- A started headless engine in a scratch folder ---------------------------------------------

std::unique_ptr<test_support::HeadlessEngine> theSetup;

TVorn2dEngine* Engine() {
  if (!theSetup) {
    theSetup = std::make_unique<test_support::HeadlessEngine>("korvane-sprite-bench",
                                                              test_support::WorkFolder::Fresh);
    theSetup->Start({.caption = "", .colouredBack = false, .showFPS = false});
  }
  return &theSetup->Engine();
}

// A 32-bit strip file whose pixel (x, y) is Pixel(x, y) as 0x00RRGGBB; pixel (0, 0) is the key.
void WriteStrip(const std::string& name, int width, int height,
                const std::function<uint32_t(int, int)>& pixel) {
  test_support::WriteStrip(name, width, height, pf32bit, [&pixel](int x, int y) {
    return TVorn2dEngine::SwapRedBlue(pixel(x, y));
  });
}

// Inside the ellipse that fills a frame, scaled by `scale` and moved right by `shift` pixels.
bool InEllipse(int x, int y, double scale = 1.0, double shift = 0.0) {
  const double fx = (x + 0.5 - shift) / kFrameWidth - 0.5;
  const double fy = (y + 0.5) / kFrameHeight - 0.5;
  return fx * fx + fy * fy <= 0.24 * scale * scale;
}

uint32_t Shade(int x, int y) { return 0x00204060u + static_cast<uint32_t>((x * 5 + y * 11) & 0xFFFF); }

// --- Rotation ----------------------------------------------------------------------------------

// A ship-like shape per frame: a shaded ellipse on the key, a different one per frame.
uint32_t ShipPixel(int x, int y) {
  const int frame = x / kFrameWidth;
  const double fx = (x % kFrameWidth + 0.5) / kFrameWidth - 0.5;
  const double fy = (y + 0.5) / kFrameHeight - 0.5;
  if (fx * fx + fy * fy * (1.5 + frame) > 0.2) return kKey;
  return Shade(x, y) + static_cast<uint32_t>(frame * 97);
}

struct RotatingSprite {
  RotatingSprite() {
    Engine();  // first: the engine's set-up moves into the scratch folder
    WriteStrip("ship.bmp", kFrames * kFrameWidth, kFrameHeight, ShipPixel);
    source = std::make_unique<TVornSprite>("ship.bmp", Engine(), kFrames, true, 5);
    sprite = TVornSprite::CreateCopy(*source);
  }
  std::unique_ptr<TVornSprite> source;
  std::unique_ptr<TVornSprite> sprite;  // an object's private copy, which is what turns
};

uint32_t Raw(TBitmap& bitmap, int x, int y) {
  return static_cast<const uint32_t*>(bitmap.ScanLine(y))[x] & 0x00FFFFFFu;
}

// The formula per pixel, every product formed anew, onto a frame filled with the key.
std::vector<uint32_t> Reference(TBitmap& frame, int angle) {
  std::vector<uint32_t> out(static_cast<size_t>(kFrameWidth * kFrameHeight), kKey);
  const double C = CosTable[static_cast<size_t>(angle)];
  const double S = SinTable[static_cast<size_t>(angle)];
  const int cx = kFrameWidth / 2, cy = kFrameHeight / 2;
  for (int x = kFrameWidth - 1; x >= 0; --x) {
    for (int y = kFrameHeight - 1; y >= 0; --y) {
      const double dx = x - cx, dy = y - cy;
      const double u = cx + std::nearbyint(dx * C - dy * S);
      const double v = cy + std::nearbyint(dx * S + dy * C);
      if (u < 0 || u >= kFrameWidth || v < 0 || v >= kFrameHeight) continue;
      const size_t cell = static_cast<size_t>(v) * kFrameWidth + static_cast<size_t>(u);
      out[cell] = Raw(frame, x, y);
      if (u > 0) out[cell - 1] = Raw(frame, x, y);
    }
  }
  return out;
}

// After Rotate(angle): every rotated frame holds the formula's pixels, the mask marks exactly
// the first one's non-key cells, and the strip holds the frames side by side.
bool RotatedExactly(TVornSprite& s, int angle) {
  for (int n = 0; n < kFrames; ++n) {
    TBitmap& turned = s.RotatedFrame(n);
    const std::vector<uint32_t> expected = Reference(s.Frame(n), angle);
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const uint32_t want = expected[static_cast<size_t>(y * kFrameWidth + x)];
        if (Raw(turned, x, y) != want || Raw(s.Strip(), n * kFrameWidth + x, y) != want) {
          return false;
        }
        if (n == 0 && s.MaskAt(x + 1, y + 1) != (want != kKey ? 1 : 0)) return false;
      }
    }
  }
  return true;
}

void BM_SpriteRotate(benchmark::State& state) {
  const int angle = static_cast<int>(state.range(0));
  RotatingSprite ship;
  ship.sprite->Rotate(angle);
  if (!RotatedExactly(*ship.sprite, angle)) {
    state.SkipWithError("Rotate differs from the formula");
    return;
  }
  // Each turn renders afresh: the kept picture is dropped first, and the rendered frames.
  for (auto _ : state) {
    ship.sprite->Frames().Forget(angle);
    ship.sprite->Rotate(angle == 0 ? 1 : 0);
    ship.sprite->Frames().Forget(angle == 0 ? 1 : 0);
    ship.sprite->Rotate(angle);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2 * kFrames);  // frames per second
}

// Turning to an angle whose picture the source keeps: a surface swap and a mask copy.
void BM_SpriteTurnToKeptAngle(benchmark::State& state) {
  const int angle = static_cast<int>(state.range(0));
  RotatingSprite ship;
  ship.sprite->Rotate(angle);
  ship.sprite->Rotate(angle + 5);
  int next = angle;
  for (auto _ : state) {
    ship.sprite->Rotate(next);
    next = next == angle ? angle + 5 : angle;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

// One frame as Rotate turns it: filled with the key (row by row here), then rotated into.
void BM_FrameRotate(benchmark::State& state) {
  const int angle = static_cast<int>(state.range(0));
  RotatingSprite ship;
  TVornSprite& s = *ship.sprite;
  TBitmap& frame = s.Frame(0);
  TBitmap& turned = s.RotatedFrame(0);
  for (auto _ : state) {
    for (int y = 0; y < kFrameHeight; ++y) {
      std::fill_n(static_cast<uint32_t*>(turned.ScanLine(y)), kFrameWidth, kKey);
    }
    s.FRotator(kFrameWidth / 2, kFrameHeight / 2, angle, &frame, &turned);
    benchmark::DoNotOptimize(turned.ScanLine(0));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

// The same two frames as SDL surfaces; rotozoomSurface makes (and here frees) a new surface
// each time, sized to the turned picture and cleared, which is its whole job.
void BM_SdlRotozoom(benchmark::State& state, int frames) {
  const double angle = static_cast<double>(state.range(0));
  std::vector<SDL_Surface*> surfaces;
  for (int f = 0; f < frames; ++f) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    for (int y = 0; y < kFrameHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < kFrameWidth; ++x) row[x] = ShipPixel(f * kFrameWidth + x, y);
    }
    surfaces.push_back(s);
  }
  for (auto _ : state) {
    for (SDL_Surface* frame : surfaces) {
      SDL_Surface* turned = rotozoomSurface(frame, angle, 1.0, SMOOTHING_OFF);
      benchmark::DoNotOptimize(turned);
      SDL_FreeSurface(turned);
    }
  }
  for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
  state.SetItemsProcessed(state.iterations() * frames);
}
void BM_SdlRotozoomFrame(benchmark::State& state) { BM_SdlRotozoom(state, 1); }
void BM_SdlRotozoomSprite(benchmark::State& state) { BM_SdlRotozoom(state, kFrames); }

void Angles(benchmark::internal::Benchmark* b) {
  for (const int angle : kAngles) b->Arg(angle);
}

BENCHMARK(BM_SpriteRotate)->Apply(Angles);
BENCHMARK(BM_SpriteTurnToKeptAngle)->Arg(45);
BENCHMARK(BM_SdlRotozoomSprite)->Apply(Angles);
BENCHMARK(BM_FrameRotate)->Apply(Angles);
BENCHMARK(BM_SdlRotozoomFrame)->Apply(Angles);

// --- Collisions --------------------------------------------------------------------------------

enum class Shape { Ellipse, Crescent, Lens, CheckerOdd, CheckerEven };

// Opaque cells: a full ellipse; a crescent and the lens that fills it out to the ellipse (so the
// two have no common pixel while their boxes coincide); two checkerboards one cell apart.
bool Opaque(Shape shape, int x, int y) {
  switch (shape) {
    case Shape::Ellipse:
      return InEllipse(x, y);
    case Shape::Crescent:
      return InEllipse(x, y) && !InEllipse(x, y, 0.9, 30);
    case Shape::Lens:
      return InEllipse(x, y) && InEllipse(x, y, 0.9, 30);
    case Shape::CheckerOdd:
      return (x + y) % 2 == 1;
    case Shape::CheckerEven:
      return (x + y) % 2 == 0 && (x != 0 || y != 0);  // (0, 0) gives the key
  }
  return false;
}

// Rows of 64-bit words, bit c of row r set when MaskAt(c + 1, r + 1) is set: the packing
// pixel-collision libraries use, read through the sprite's own mask access.
struct PackedMask {
  explicit PackedMask(const TVornSprite& s)
      : width(s.FFrameWidth), height(s.FHeight), words((s.FFrameWidth + 63) / 64),
        bits(static_cast<size_t>(words * height), 0) {
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        if (s.MaskAt(c + 1, r + 1) != 0) {
          bits[static_cast<size_t>(r * words + c / 64)] |= uint64_t{1} << (c % 64);
        }
      }
    }
  }
  const uint64_t* Row(int r) const { return bits.data() + static_cast<size_t>(r * words); }
  int width, height, words;
  std::vector<uint64_t> bits;
};

// Whether a at (ax, ay) and b at (bx, by) share an opaque cell. b is shifted onto a's columns
// word by word (b's column c - dx under a's column c); bits past a row's width are zero, so
// only the overlapping rows and words need visiting.
bool PackedOverlap(const PackedMask& a, int ax, int ay, const PackedMask& b, int bx, int by) {
  if (bx < ax) return PackedOverlap(b, bx, by, a, ax, ay);  // so that b starts right of a
  const int dx = bx - ax, dy = by - ay;
  if (dx >= a.width || dy >= a.height || -dy >= b.height) return false;
  const int rowLo = std::max(0, dy), rowHi = std::min(a.height, b.height + dy);
  const int wordShift = dx / 64, bitShift = dx % 64;
  const int wordHi = std::min(a.words, (b.width + dx + 63) / 64);
  for (int r = rowLo; r < rowHi; ++r) {
    const uint64_t* ar = a.Row(r);
    const uint64_t* br = b.Row(r - dy);
    uint64_t carry = 0;  // the high bits of b's previous word, moved into this one
    for (int w = wordShift; w < wordHi; ++w) {
      const int i = w - wordShift;
      const uint64_t bw = i < b.words ? br[i] : 0;
      const uint64_t shifted = bitShift == 0 ? bw : (bw << bitShift) | carry;
      if (bitShift != 0) carry = bw >> (64 - bitShift);
      if ((ar[w] & shifted) != 0) return true;
    }
  }
  return false;
}

struct CollisionCase {
  std::unique_ptr<TVornSprite> aSprite, bSprite;
  std::unique_ptr<TVornGameObject> a, b;
  std::unique_ptr<PackedMask> aMask, bMask;
};

CollisionCase MakeCase(Shape aShape, Shape bShape, int bx, int by) {
  CollisionCase c;
  const auto sprite = [](Shape shape, const std::string& name) {
    WriteStrip(name, kFrameWidth, kFrameHeight, [shape](int x, int y) {
      return Opaque(shape, x, y) ? Shade(x, y) : kKey;
    });
    return std::make_unique<TVornSprite>(name, Engine(), 1, false, 10);
  };
  c.aSprite = sprite(aShape, "a.bmp");
  c.bSprite = sprite(bShape, "b.bmp");
  c.a = std::make_unique<TVornGameObject>(0, 1000, 1000, 30, c.aSprite.get(), -1, 0);
  c.b = std::make_unique<TVornGameObject>(0, 1000 + bx, 1000 + by, 30, c.bSprite.get(), -1, 0);
  c.aMask = std::make_unique<PackedMask>(*c.aSprite);
  c.bMask = std::make_unique<PackedMask>(*c.bSprite);
  return c;
}

struct CollisionCaseDef {
  const char* name;
  Shape a, b;
  int bx, by;
  bool hit;
};

const CollisionCaseDef kCases[] = {
    {"FullEllipses", Shape::Ellipse, Shape::Ellipse, 0, 0, true},
    {"FullCrescentLens", Shape::Crescent, Shape::Lens, 0, 0, false},
    {"FullCheckers", Shape::CheckerOdd, Shape::CheckerEven, 0, 0, false},
    {"PartialEllipses", Shape::Ellipse, Shape::Ellipse, 75, 55, true},
    {"PartialCheckers", Shape::CheckerOdd, Shape::CheckerEven, 75, 55, false},
};

// Both answers agree with the case's, before anything is timed.
bool CaseHolds(const CollisionCaseDef& def, const CollisionCase& c) {
  const bool ours = c.a->Collides(c.b.get());
  const bool reference = PackedOverlap(*c.aMask, c.a->X, c.a->Y, *c.bMask, c.b->X, c.b->Y);
  return ours == def.hit && reference == def.hit;
}

void BM_Collides(benchmark::State& state, const CollisionCaseDef& def) {
  Engine();
  CollisionCase c = MakeCase(def.a, def.b, def.bx, def.by);
  if (!CaseHolds(def, c)) {
    state.SkipWithError("Collides or the reference gives the wrong answer");
    return;
  }
  const TVornGameObject* a = c.a.get();
  const TVornGameObject* b = c.b.get();
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(a->Collides(b));
  }
}

void BM_PackedReference(benchmark::State& state, const CollisionCaseDef& def) {
  Engine();
  CollisionCase c = MakeCase(def.a, def.b, def.bx, def.by);
  if (!CaseHolds(def, c)) {
    state.SkipWithError("Collides or the reference gives the wrong answer");
    return;
  }
  const PackedMask* a = c.aMask.get();
  const PackedMask* b = c.bMask.get();
  int ax = c.a->X, ay = c.a->Y, bx = c.b->X, by = c.b->Y;
  for (auto _ : state) {
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(ax);
    benchmark::DoNotOptimize(bx);
    benchmark::DoNotOptimize(PackedOverlap(*a, ax, ay, *b, bx, by));
  }
}

void RegisterCollisions() {
  for (const CollisionCaseDef& def : kCases) {
    benchmark::RegisterBenchmark((std::string("BM_Collides/") + def.name).c_str(),
                                 [&def](benchmark::State& s) { BM_Collides(s, def); });
    benchmark::RegisterBenchmark((std::string("BM_PackedReference/") + def.name).c_str(),
                                 [&def](benchmark::State& s) { BM_PackedReference(s, def); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterCollisions();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  theSetup.reset();
  return 0;
}
