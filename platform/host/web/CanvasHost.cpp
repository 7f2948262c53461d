// Presents drawn into the page's canvas (Module.canvas) with putImageData, then paced.
#include "platform/host/web/CanvasHost.h"

#include <emscripten.h>

#include <algorithm>

namespace host {
namespace {

// Turns each present of a visible window into an image on the page. The base class handles the
// present first, then the window's pixels become RGBA bytes in a buffer kept between calls, and
// the script copies them from the program's memory to the canvas. The present ends by sleeping for
// as long as virtual time is ahead of real time, measured from the first picture drawn.
EM_JS(void, korvane_put_canvas, (const uint8_t* rgba, int width, int height), {
  const canvas = Module['canvas'];
  if (!canvas) return;
  if (canvas.width !== width || canvas.height !== height) {
    // Setting a canvas dimension clears the canvas even when the value is unchanged, so this is
    // done only for a new size.
    canvas.width = width;
    canvas.height = height;
  }
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
});

}  // namespace

void ToCanvasBytes(const uint32_t* pixels, int width, int height, int pitchPixels,
                   std::vector<uint8_t>& rgba) {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  uint8_t* out = rgba.data();
  for (int y = 0; y < height; ++y) {
    // The pitch counts pixels, not bytes; widening y first keeps the product out of int range
    // limits.
    const uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitchPixels;
    for (int x = 0; x < width; ++x) {
      *out++ = static_cast<uint8_t>(row[x] >> 16);
      *out++ = static_cast<uint8_t>(row[x] >> 8);
      *out++ = static_cast<uint8_t>(row[x]);
      *out++ = 255;
    }
  }
}

void CanvasHeadlessHost::PresentNativeWindow(int window) {
  HeadlessHost::PresentNativeWindow(window);
  const WindowState* w = Window(window);
  if (w == nullptr || w->picture.empty() || !w->visible) return;
  ToCanvasBytes(w->picture.data(), w->pictureWidth, w->pictureHeight, w->pictureWidth, rgba_);
  korvane_put_canvas(rgba_.data(), w->pictureWidth, w->pictureHeight);

  // Sleeping lets the browser show the canvas; it wakes when real time reaches virtual time.
  const double nowMs = emscripten_get_now();
  // Both clocks start at the first picture drawn, so errors in single sleeps do not add up. With
  // 50000 virtual microseconds and 30 real milliseconds gone, the sleep is 20 ms.
  if (!paced_) {
    paced_ = true;
    realStartMs_ = nowMs;
    virtualStartMicros_ = NowMicros();
  }
  const double dueMs =
      realStartMs_ + static_cast<double>(NowMicros() - virtualStartMicros_) / 1000.0;
  // A late present sleeps 0 ms, which still yields to the browser; a negative double must not
  // reach the unsigned cast.
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, dueMs - nowMs)));
}

}  // namespace host
