// Sprite rotation: every frame of a 2-frame 300x110 strip (two 150x110 frames, 32-bit) turned
// about its middle, by RotateBitmap32 into a frame filled with the background first, against
// SDL2_gfx's rotozoomSurface without smoothing on the same frames, and against the formula
// evaluated per pixel (what the hoisted products save). One iteration rotates both frames.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_rotozoom.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "rotation/BitmapRotation.h"

namespace {

constexpr int kFrameWidth = 150;
constexpr int kFrameHeight = 110;
constexpr int kFrames = 2;
constexpr uint32_t kBackground = 0x00FF00FF;
const int kAngles[] = {5, 45, 90, 135, 200, 315};

// A ship-like shape per frame: a shaded ellipse on the background colour, different per frame.
uint32_t StripPixel(int x, int y) {
  const int frame = x / kFrameWidth;
  const double fx = (x % kFrameWidth + 0.5) / kFrameWidth - 0.5;
  const double fy = (y + 0.5) / kFrameHeight - 0.5;
  if (fx * fx + fy * fy * (1.5 + frame) > 0.2) return kBackground;
  return 0x00204060u + static_cast<uint32_t>((x * 5 + y * 11 + frame * 97) & 0xFFFF);
}

struct Strip {
  std::vector<std::unique_ptr<TBitmap>> frames;
  std::unique_ptr<TBitmap> target;
};

std::unique_ptr<TBitmap> NewFrame() {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(kFrameWidth, kFrameHeight);
  return bitmap;
}

// The strip cut into its frames, as the sprite keeps them.
Strip MakeStrip() {
  Strip strip;
  for (int f = 0; f < kFrames; ++f) {
    auto frame = NewFrame();
    for (int y = 0; y < kFrameHeight; ++y) {
      auto* row = static_cast<uint32_t*>(frame->ScanLine(y));
      for (int x = 0; x < kFrameWidth; ++x) row[x] = StripPixel(f * kFrameWidth + x, y);
    }
    strip.frames.push_back(std::move(frame));
  }
  strip.target = NewFrame();
  return strip;
}

void FillBackground(TBitmap& bitmap) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::fill_n(static_cast<uint32_t*>(bitmap.ScanLine(y)), bitmap.Width(), kBackground);
  }
}

// The formula per pixel, every product formed anew.
void DirectRotate32(int CX, int CY, int Angle, TBitmap& Src, TBitmap& Dst) {
  const double C = CosTable[static_cast<size_t>(Angle)];
  const double S = SinTable[static_cast<size_t>(Angle)];
  bscan from;
  bscan to;
  BuildScanLines(&Src, from);
  BuildScanLines(&Dst, to);
  for (int x = Src.Width() - 1; x >= 0; --x) {
    for (int y = Src.Height() - 1; y >= 0; --y) {
      const double dx = x - CX;
      const double dy = y - CY;
      const double u = CX + std::nearbyint(dx * C - dy * S);
      const double v = CY + std::nearbyint(dx * S + dy * C);
      if (u < 0 || u >= Dst.Width() || v < 0 || v >= Dst.Height()) continue;
      const uint32_t pixel = static_cast<const uint32_t*>(from[static_cast<size_t>(y)])[x];
      auto* row = static_cast<uint32_t*>(to[static_cast<size_t>(v)]);
      row[static_cast<int>(u)] = pixel;
      if (u > 0) row[static_cast<int>(u) - 1] = pixel;
    }
  }
}

bool SamePixels(TBitmap& a, TBitmap& b) {
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.Width()) * 4) != 0) {
      return false;
    }
  }
  return true;
}

void BM_RotateBitmap32(benchmark::State& state) {
  FillSinCosTables();
  const int angle = static_cast<int>(state.range(0));
  Strip strip = MakeStrip();
  // Exactness first: the measured routine must give the formula's pixels.
  auto expected = NewFrame();
  for (auto& frame : strip.frames) {
    FillBackground(*expected);
    DirectRotate32(kFrameWidth / 2, kFrameHeight / 2, angle, *frame, *expected);
    FillBackground(*strip.target);
    RotateBitmap32(kFrameWidth / 2, kFrameHeight / 2, angle, frame.get(), strip.target.get());
    if (!SamePixels(*expected, *strip.target)) {
      state.SkipWithError("RotateBitmap32 differs from the formula");
      return;
    }
  }
  for (auto _ : state) {
    for (auto& frame : strip.frames) {
      FillBackground(*strip.target);
      RotateBitmap32(kFrameWidth / 2, kFrameHeight / 2, angle, frame.get(), strip.target.get());
      benchmark::DoNotOptimize(strip.target->ScanLine(0));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_DirectFormula32(benchmark::State& state) {
  FillSinCosTables();
  const int angle = static_cast<int>(state.range(0));
  Strip strip = MakeStrip();
  for (auto _ : state) {
    for (auto& frame : strip.frames) {
      FillBackground(*strip.target);
      DirectRotate32(kFrameWidth / 2, kFrameHeight / 2, angle, *frame, *strip.target);
      benchmark::DoNotOptimize(strip.target->ScanLine(0));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// The same frames as SDL surfaces; rotozoomSurface makes (and here frees) a new surface each
// time, sized to the turned picture and cleared, which is its whole job.
void BM_SdlRotozoom(benchmark::State& state) {
  const double angle = static_cast<double>(state.range(0));
  std::vector<SDL_Surface*> frames;
  for (int f = 0; f < kFrames; ++f) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    for (int y = 0; y < kFrameHeight; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < kFrameWidth; ++x) row[x] = StripPixel(f * kFrameWidth + x, y);
    }
    frames.push_back(s);
  }
  for (auto _ : state) {
    for (SDL_Surface* frame : frames) {
      SDL_Surface* turned = rotozoomSurface(frame, angle, 1.0, SMOOTHING_OFF);
      benchmark::DoNotOptimize(turned);
      SDL_FreeSurface(turned);
    }
  }
  for (SDL_Surface* s : frames) SDL_FreeSurface(s);
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void Angles(benchmark::internal::Benchmark* b) {
  for (const int angle : kAngles) b->Arg(angle);
}

BENCHMARK(BM_RotateBitmap32)->Apply(Angles);
BENCHMARK(BM_SdlRotozoom)->Apply(Angles);
BENCHMARK(BM_DirectFormula32)->Apply(Angles);

}  // namespace

BENCHMARK_MAIN();
