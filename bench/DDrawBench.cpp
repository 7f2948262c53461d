// DirectDraw hot paths: colour-keyed 32-bit BltFast of sprites and colour fill of a back buffer.
// Each family is registered by name so that peer libraries (SDL_BlitSurface, SDL_FillRect) can
// be added beside it with the same sizes and shapes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawTestHooks.h"

namespace {

constexpr uint32_t kKey = 0x00FF00FF;

enum class Shape { Round, Opaque, Noise };

ComPtr<IDirectDraw7> MakeDirectDraw() {
  void* raw = nullptr;
  if (FAILED(DirectDrawCreateEx(nullptr, &raw, IID_IDirectDraw7, nullptr))) return {};
  auto dd = ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(raw));
  if (FAILED(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) return {};
  return dd;
}

ComPtr<IDirectDrawSurface7> MakeSurface(IDirectDraw7* dd, int width, int height) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  ComPtr<IDirectDrawSurface7> surface;
  if (FAILED(dd->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr))) return {};
  return surface;
}

// Fills a 32-bit surface with the sprite shape: a disc on the key colour, every pixel opaque,
// or opaque and keyed pixels at random (half each).
bool Paint(IDirectDrawSurface7* surface, int width, int height, Shape shape) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return false;
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(desc.lpSurface) +
                                            static_cast<ptrdiff_t>(y) * desc.lPitch);
    for (int x = 0; x < width; ++x) {
      const double dx = (x + 0.5) / width - 0.5;
      const double dy = (y + 0.5) / height - 0.5;
      const uint32_t colour = 0x00203040u + static_cast<uint32_t>(x * 7 + y * 13);
      bool keyed = false;
      if (shape == Shape::Round) keyed = dx * dx + dy * dy > 0.25;
      if (shape == Shape::Noise) keyed = (random() & 1u) != 0;
      row[x] = keyed ? kKey : (colour & 0x00FFFFFFu);
    }
  }
  if (FAILED(surface->Unlock(nullptr))) return false;
  DDCOLORKEY key{kKey, kKey};
  return SUCCEEDED(surface->SetColorKey(DDCKEY_SRCBLT, &key));
}

void BM_DDraw_KeyedBltFast32(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const auto shape = static_cast<Shape>(state.range(2));
  ddraw::ResetHooks();
  auto dd = MakeDirectDraw();
  auto back = dd ? MakeSurface(dd.Get(), 800, 600) : ComPtr<IDirectDrawSurface7>();
  auto sprite = dd ? MakeSurface(dd.Get(), width, height) : ComPtr<IDirectDrawSurface7>();
  if (!back || !sprite || !Paint(sprite.Get(), width, height, shape)) {
    state.SkipWithError("surface setup failed");
    return;
  }
  for (auto _ : state) {
    HRESULT hr =
        back->BltFast(37, 41, sprite.Get(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    benchmark::DoNotOptimize(hr);
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_DDraw_KeyedBltFast32)
    ->ArgNames({"w", "h", "shape"})
    ->Args({64, 64, static_cast<int>(Shape::Round)})
    ->Args({64, 64, static_cast<int>(Shape::Opaque)})
    ->Args({64, 64, static_cast<int>(Shape::Noise)})
    ->Args({300, 110, static_cast<int>(Shape::Round)})
    ->Args({300, 110, static_cast<int>(Shape::Opaque)})
    ->Args({300, 110, static_cast<int>(Shape::Noise)});

void BM_DDraw_ColorFill32(benchmark::State& state) {
  ddraw::ResetHooks();
  auto dd = MakeDirectDraw();
  auto back = dd ? MakeSurface(dd.Get(), 800, 600) : ComPtr<IDirectDrawSurface7>();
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

}  // namespace

BENCHMARK_MAIN();
