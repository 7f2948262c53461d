// DirectDraw hot paths against SDL and the memory limit: colour-keyed 32-bit sprite blits
// (plain and clipped at the left edge), colour fill, and an empty frame (clear the back buffer,
// show it in a window). SDL families use the same sizes, shapes and 32-bit 0x00RRGGBB pixels.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawBatch.h"
#include "platform/ddraw/DDrawTestHooks.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/Host.h"
#include "tests/support/SurfaceDescs.h"
#include "tests/support/SurfacePixels.h"

namespace {

constexpr uint32_t kKey = 0x00FF00FF;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

enum class Shape { Round, Opaque, Noise };

// The sprite's pixel at (x, y): a disc on the key colour, every pixel opaque, or opaque and
// keyed pixels at random (half each). random is advanced once per Noise pixel.
uint32_t SpritePixel(int x, int y, int width, int height, Shape shape, std::mt19937& random) {
  const double dx = (x + 0.5) / width - 0.5;
  const double dy = (y + 0.5) / height - 0.5;
  const uint32_t colour = 0x00203040u + static_cast<uint32_t>(x * 7 + y * 13);
  bool keyed = false;
  if (shape == Shape::Round) keyed = dx * dx + dy * dy > 0.25;
  if (shape == Shape::Noise) keyed = (random() & 1u) != 0;
  return keyed ? kKey : (colour & 0x00FFFFFFu);
}

// Where a sprite goes: fully inside the screen, or half off its left edge.
struct Placement {
  int x;
  int y;
  RECT source;  // the part of the sprite that lands, as a caller of BltFast clips it
};

Placement Place(int width, int height, bool clipped) {
  if (!clipped) return {37, 41, RECT{0, 0, width, height}};
  return {0, 41, RECT{width / 2, 0, width, height}};
}

ComPtr<IDirectDraw7> MakeDirectDraw() {
  void* raw = nullptr;
  if (FAILED(DirectDrawCreateEx(nullptr, &raw, IID_IDirectDraw7, nullptr))) return {};
  auto dd = ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(raw));
  if (FAILED(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) return {};
  return dd;
}

ComPtr<IDirectDrawSurface7> MakeSurface(IDirectDraw7* dd, int width, int height) {
  DDSURFACEDESC2 desc = test_support::OffscreenDesc(width, height);
  ComPtr<IDirectDrawSurface7> surface;
  if (FAILED(dd->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr))) return {};
  return surface;
}

// Fills a 32-bit surface with the sprite shape: a disc on the key colour, every pixel opaque,
// or opaque and keyed pixels at random (half each).
bool Paint(IDirectDrawSurface7* surface, int width, int height, Shape shape) {
  std::mt19937 random(7);
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.push_back(SpritePixel(x, y, width, height, shape, random));
    }
  }
  if (FAILED(test_support::WriteSurface(surface, pixels))) return false;
  DDCOLORKEY key{kKey, kKey};
  return SUCCEEDED(surface->SetColorKey(DDCKEY_SRCBLT, &key));
}

void BM_DDraw_KeyedBltFast32(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const auto shape = static_cast<Shape>(state.range(2));
  const Placement place = Place(width, height, state.range(3) != 0);
  ddraw::ResetHooks();
  auto dd = MakeDirectDraw();
  auto back = dd ? MakeSurface(dd.Get(), kScreenWidth, kScreenHeight)
                 : ComPtr<IDirectDrawSurface7>();
  auto sprite = dd ? MakeSurface(dd.Get(), width, height) : ComPtr<IDirectDrawSurface7>();
  if (!back || !sprite || !Paint(sprite.Get(), width, height, shape)) {
    state.SkipWithError("surface setup failed");
    return;
  }
  RECT source = place.source;
  for (auto _ : state) {
    HRESULT hr = back->BltFast(static_cast<DWORD>(place.x), static_cast<DWORD>(place.y),
                               sprite.Get(), &source, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    benchmark::DoNotOptimize(hr);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (source.right - source.left) * height);
}

// The game's two sparks (7 x 7 and 9 x 9 discs): a heavy fight draws thousands of them a frame.
constexpr std::pair<int, int> kSparkSizes[] = {{7, 7}, {9, 9}};

// w, h, shape (0 round, 1 opaque, 2 noise), clipped (half off the left edge). The 1 x 1 opaque
// sprite measures what a call costs apart from copying pixels.
void SpriteArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "shape", "clip"});
  b->Args({1, 1, static_cast<int>(Shape::Opaque), 0});
  for (const auto& [w, h] : kSparkSizes) b->Args({w, h, static_cast<int>(Shape::Round), 0});
  for (const auto& [w, h] : {std::pair{64, 64}, std::pair{300, 110}}) {
    for (Shape shape : {Shape::Round, Shape::Opaque, Shape::Noise}) {
      for (int clip : {0, 1}) b->Args({w, h, static_cast<int>(shape), clip});
    }
  }
}
BENCHMARK(BM_DDraw_KeyedBltFast32)->Apply(SpriteArgs);

// A burst of sparks as a world draws it: 256 keyed copies of one sprite at places spread over
// the screen, made one BltFast at a time (many = 0) or in one BltFastMany (many = 1). The time
// per copy is the counter per_copy.
void BM_DDraw_KeyedBurst32(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool many = state.range(2) != 0;
  ddraw::ResetHooks();
  auto dd = MakeDirectDraw();
  auto back = dd ? MakeSurface(dd.Get(), kScreenWidth, kScreenHeight)
                 : ComPtr<IDirectDrawSurface7>();
  auto sprite = dd ? MakeSurface(dd.Get(), width, height) : ComPtr<IDirectDrawSurface7>();
  if (!back || !sprite || !Paint(sprite.Get(), width, height, Shape::Round)) {
    state.SkipWithError("surface setup failed");
    return;
  }
  constexpr int kCopies = 256;
  std::mt19937 random(11);
  std::vector<ddraw::FastCopy> copies(kCopies);
  for (ddraw::FastCopy& c : copies) {
    c.source = sprite.Get();
    c.x = static_cast<DWORD>(random() % static_cast<uint32_t>(kScreenWidth - width));
    c.y = static_cast<DWORD>(random() % static_cast<uint32_t>(kScreenHeight - height));
    c.from = RECT{0, 0, width, height};
    c.flags = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
  }
  for (auto _ : state) {
    HRESULT hr = DD_OK;
    if (many) {
      hr = ddraw::BltFastMany(back.Get(), copies.data(), copies.size());
    } else {
      for (ddraw::FastCopy& c : copies) hr |= back->BltFast(c.x, c.y, c.source, &c.from, c.flags);
    }
    benchmark::DoNotOptimize(hr);
    benchmark::ClobberMemory();
  }
  state.counters["per_copy"] = benchmark::Counter(
      kCopies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DDraw_KeyedBurst32)
    ->ArgNames({"w", "h", "many"})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({7, 7, 0})
    ->Args({7, 7, 1})
    ->Args({9, 9, 0})
    ->Args({9, 9, 1});

// The physical limit of a keyed blit: memcpy of the same rows (every pixel, keyed or not) from
// the sprite's memory into an 800-pixel-wide screen.
void BM_Memcpy_SpriteRows32(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const Placement place = Place(width, height, state.range(3) != 0);
  const int copied = place.source.right - place.source.left;
  std::vector<uint32_t> sprite(static_cast<size_t>(width) * static_cast<size_t>(height), 1);
  std::vector<uint32_t> screen(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  for (auto _ : state) {
    for (int y = 0; y < height; ++y) {
      std::memcpy(screen.data() + static_cast<size_t>(place.y + y) * kScreenWidth + place.x,
                  sprite.data() + static_cast<size_t>(y) * width + place.source.left,
                  static_cast<size_t>(copied) * 4);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * copied * height);
}
BENCHMARK(BM_Memcpy_SpriteRows32)->Apply(SpriteArgs);

// --- SDL -------------------------------------------------------------------------------------
// Surfaces need no video driver; the dummy one keeps SDL off any display all the same.

struct SdlSurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceFree>;

SdlSurface MakeSdlSurface(int width, int height) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  return SdlSurface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
}

SdlSurface MakeSdlSprite(int width, int height, Shape shape, bool rle) {
  SdlSurface sprite = MakeSdlSurface(width, height);
  if (!sprite) return sprite;
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sprite->pixels) +
                                            static_cast<ptrdiff_t>(y) * sprite->pitch);
    for (int x = 0; x < width; ++x) row[x] = SpritePixel(x, y, width, height, shape, random);
  }
  if (SDL_SetColorKey(sprite.get(), SDL_TRUE, kKey) != 0) return {};
  if (rle && SDL_SetSurfaceRLE(sprite.get(), 1) != 0) return {};
  return sprite;
}

// Same arguments as the BltFast family, plus rle (SDL_RLEACCEL).
void BM_SDL_KeyedBlit32(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const auto shape = static_cast<Shape>(state.range(2));
  const bool clipped = state.range(3) != 0;
  const bool rle = state.range(4) != 0;
  SdlSurface screen = MakeSdlSurface(kScreenWidth, kScreenHeight);
  SdlSurface sprite = MakeSdlSprite(width, height, shape, rle);
  if (!screen || !sprite) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  // SDL clips for itself: the destination starts left of the screen.
  const Placement place = Place(width, height, clipped);
  const SDL_Rect at{clipped ? -width / 2 : place.x, place.y, width, height};
  SDL_Rect dst = at;
  // The first blit builds the RLE encoding; it is not timed.
  if (SDL_BlitSurface(sprite.get(), nullptr, screen.get(), &dst) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    dst = at;
    int rc = SDL_BlitSurface(sprite.get(), nullptr, screen.get(), &dst);
    benchmark::DoNotOptimize(rc);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (place.source.right - place.source.left) * height);
}
BENCHMARK(BM_SDL_KeyedBlit32)->Apply([](benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "shape", "clip", "rle"});
  for (int rle : {0, 1}) b->Args({1, 1, static_cast<int>(Shape::Opaque), 0, rle});
  for (const auto& [w, h] : kSparkSizes) {
    for (int rle : {0, 1}) b->Args({w, h, static_cast<int>(Shape::Round), 0, rle});
  }
  for (const auto& [w, h] : {std::pair{64, 64}, std::pair{300, 110}}) {
    for (Shape shape : {Shape::Round, Shape::Opaque, Shape::Noise}) {
      for (int clip : {0, 1}) {
        for (int rle : {0, 1}) b->Args({w, h, static_cast<int>(shape), clip, rle});
      }
    }
  }
});

void BM_DDraw_ColorFill32(benchmark::State& state) {
  ddraw::ResetHooks();
  auto dd = MakeDirectDraw();
  auto back = dd ? MakeSurface(dd.Get(), kScreenWidth, kScreenHeight)
                 : ComPtr<IDirectDrawSurface7>();
  if (!back) {
    state.SkipWithError("surface setup failed");
    return;
  }
  DDBLTFX fx;
  fx.dwSize = sizeof(DDBLTFX);
  fx.dwFillColor = 0x00123456;
  for (auto _ : state) {
    HRESULT hr = back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    benchmark::DoNotOptimize(hr);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_DDraw_ColorFill32);

// The floor for a fill: memset of a buffer of the same size.
void BM_Memset_800x600x32(benchmark::State& state) {
  std::vector<uint8_t> buffer(800 * 600 * 4);
  for (auto _ : state) {
    std::memset(buffer.data(), 0x12, buffer.size());
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_Memset_800x600x32);

// --- Empty frame: clear the back buffer and show it --------------------------------------------

// A headless host with one 800 x 600 window; the primary surface draws into its client area.
class FrameSetup {
 public:
  FrameSetup() {
    previous_ = host::InstallHost(std::make_unique<host::HeadlessHost>(1024, 768));
    // The window system's frame: 4 pixels each side, a 24-pixel caption; Ready() checks it.
    hwnd_ = CreateWindowEx(0, "Bench", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                           kScreenWidth + 8, kScreenHeight + 28, nullptr, nullptr,
                           GetModuleHandle(nullptr), nullptr);
    ddraw::ResetHooks();
    dd_ = MakeDirectDraw();
    if (hwnd_ == nullptr || !dd_) return;
    DDSURFACEDESC2 desc = test_support::WindowedPrimaryDesc();
    ComPtr<IDirectDrawClipper> clipper;
    if (FAILED(dd_->CreateSurface(&desc, primary_.ReleaseAndGetAddressOf(), nullptr)) ||
        FAILED(dd_->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr)) ||
        FAILED(clipper->SetHWnd(0, hwnd_)) || FAILED(primary_->SetClipper(clipper.Get()))) {
      primary_.Reset();
      return;
    }
    back_ = MakeSurface(dd_.Get(), kScreenWidth, kScreenHeight);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    screen_ = RECT{origin.x, origin.y, origin.x + kScreenWidth, origin.y + kScreenHeight};
  }
  ~FrameSetup() {
    back_.Reset();
    primary_.Reset();
    dd_.Reset();
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    host::InstallHost(std::move(previous_));
  }
  FrameSetup(const FrameSetup&) = delete;
  FrameSetup& operator=(const FrameSetup&) = delete;

  // The window really has an 800 x 600 client area and every object exists.
  bool Ready() const {
    const WindowPixels* pixels = hwnd_ != nullptr ? GetWindowPixels(hwnd_) : nullptr;
    return back_ && primary_ && pixels != nullptr && pixels->width == kScreenWidth &&
           pixels->height == kScreenHeight;
  }
  IDirectDrawSurface7* Back() const { return back_.Get(); }
  IDirectDrawSurface7* Primary() const { return primary_.Get(); }
  RECT* Screen() { return &screen_; }
  const uint32_t* WindowPixelData() const { return GetWindowPixels(hwnd_)->Data(); }

 private:
  std::unique_ptr<host::Host> previous_;
  HWND hwnd_ = nullptr;
  ComPtr<IDirectDraw7> dd_;
  ComPtr<IDirectDrawSurface7> primary_;
  ComPtr<IDirectDrawSurface7> back_;
  RECT screen_{};
};

void BM_DDraw_EmptyFrame800x600x32(benchmark::State& state) {
  FrameSetup frame;
  if (!frame.Ready()) {
    state.SkipWithError("frame setup failed");
    return;
  }
  DDBLTFX fx;
  fx.dwSize = sizeof(DDBLTFX);
  fx.dwFillColor = 0x00102030;
  for (auto _ : state) {
    HRESULT fill = frame.Back()->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    HRESULT show = frame.Primary()->Blt(frame.Screen(), frame.Back(), nullptr, DDBLT_WAIT, nullptr);
    benchmark::DoNotOptimize(fill);
    benchmark::DoNotOptimize(show);
    benchmark::ClobberMemory();
  }
  if (frame.WindowPixelData()[kScreenWidth * kScreenHeight - 1] != fx.dwFillColor) {
    state.SkipWithError("the frame did not reach the window");
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight * 4 * 2);
}
BENCHMARK(BM_DDraw_EmptyFrame800x600x32);

// The memory limit of the same frame: memset of the back buffer, memcpy of it into another.
void BM_Memory_EmptyFrame800x600x32(benchmark::State& state) {
  const size_t bytes = size_t{kScreenWidth} * kScreenHeight * 4;
  std::vector<uint8_t> back(bytes);
  std::vector<uint8_t> window(bytes);
  for (auto _ : state) {
    std::memset(back.data(), 0x12, bytes);
    benchmark::ClobberMemory();
    std::memcpy(window.data(), back.data(), bytes);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes) * 2);
}
BENCHMARK(BM_Memory_EmptyFrame800x600x32);

void BM_SDL_EmptyFrame800x600x32(benchmark::State& state) {
  SdlSurface back = MakeSdlSurface(kScreenWidth, kScreenHeight);
  SdlSurface window = MakeSdlSurface(kScreenWidth, kScreenHeight);
  if (!back || !window) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  for (auto _ : state) {
    int fill = SDL_FillRect(back.get(), nullptr, 0x00102030);
    int show = SDL_BlitSurface(back.get(), nullptr, window.get(), nullptr);
    benchmark::DoNotOptimize(fill);
    benchmark::DoNotOptimize(show);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight * 4 * 2);
}
BENCHMARK(BM_SDL_EmptyFrame800x600x32);

}  // namespace

BENCHMARK_MAIN();
