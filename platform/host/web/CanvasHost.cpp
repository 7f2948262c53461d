// Presents drawn into the page's canvas (Module.canvas) with putImageData, then paced.
#include "platform/host/web/CanvasHost.h"

#include <emscripten.h>
#include <wasm_simd128.h>

#include <algorithm>
#include <cstring>

namespace host {
namespace {

EM_JS(void, korvane_put_canvas, (const uint8_t* rgba, int width, int height), {
  const canvas = Module['canvas'];
  if (!canvas) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
});

}  // namespace

namespace {

// Red and blue change places, alpha goes on: 0x00RRGGBB as the bytes R, G, B, 255 (memory is
// little-endian).
uint32_t CanvasWord(uint32_t p) {
  return 0xFF000000u | ((p & 0x000000FFu) << 16) | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu);
}

// Four pixels a step with WebAssembly's 128-bit vectors (every browser that runs this build has
// them), the rest one by one.
__attribute__((target("simd128"))) void ToCanvasRow(const uint32_t* row, int width,
                                                    uint8_t* out) {
  const v128_t alpha = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
  int x = 0;
  for (; x + 4 <= width; x += 4, out += 16) {
    const v128_t v = wasm_v128_load(row + x);
    const v128_t swapped =
        wasm_i8x16_shuffle(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    wasm_v128_store(out, wasm_v128_or(swapped, alpha));
  }
  for (; x < width; ++x, out += 4) {
    const uint32_t word = CanvasWord(row[x]);
    std::memcpy(out, &word, 4);
  }
}

}  // namespace

void ToCanvasBytes(const uint32_t* pixels, int width, int height, int pitchPixels,
                   std::vector<uint8_t>& rgba) {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    ToCanvasRow(pixels + static_cast<ptrdiff_t>(y) * pitchPixels, width,
                rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
  }
}

void PutOnCanvas(const uint32_t* pixels, int width, int height, int pitchPixels,
                 std::vector<uint8_t>& rgba) {
  ToCanvasBytes(pixels, width, height, pitchPixels, rgba);
  korvane_put_canvas(rgba.data(), width, height);
}

void CanvasHeadlessHost::PresentNativeWindow(int window) {
  HeadlessHost::PresentNativeWindow(window);
  const WindowState* w = Window(window);
  if (w == nullptr || w->picture.empty() || !w->visible) return;
  PutOnCanvas(w->picture.data(), w->pictureWidth, w->pictureHeight, w->pictureWidth, rgba_);

  // Sleeping lets the browser show the canvas; it wakes when real time reaches virtual time.
  const double nowMs = emscripten_get_now();
  if (!paced_) {
    paced_ = true;
    realStartMs_ = nowMs;
    virtualStartMicros_ = NowMicros();
  }
  const double dueMs =
      realStartMs_ + static_cast<double>(NowMicros() - virtualStartMicros_) / 1000.0;
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, dueMs - nowMs)));
}

}  // namespace host
