// Presents drawn into the page's canvas (Module.canvas) with putImageData, then paced.
#include "platform/host/web/CanvasHost.h"

#include <emscripten.h>

#include <algorithm>

namespace host {
namespace {

// Rows [first, end) of the picture in rgba put on the canvas. Unchanged rows are not put: an
// unchanged canvas costs the page no drawing at all, and a few changed rows only theirs. The
// canvas is opaque (every pixel's alpha is 255), which spares the compositor blending it over
// the page. Setting a canvas's width or height clears it, whoever does it (SDL's browser
// driver does when the page is resized): such a canvas takes the whole picture next time.
EM_JS(void, korvane_put_canvas, (const uint8_t* rgba, int width, int height, int first, int end), {
  const canvas = Module['canvas'];
  if (!canvas) return;
  let put = Module['korvaneCanvasPut'];
  if (!put || put.canvas !== canvas) {
    put = Module['korvaneCanvasPut'] = { canvas, context: null, cleared: true };
    for (const side of ['width', 'height']) {
      const own = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, side);
      Object.defineProperty(canvas, side, {
        configurable: true,
        enumerable: true,
        get() { return own.get.call(this); },
        set(value) { put.cleared = true; own.set.call(this, value); },
      });
    }
    canvas.addEventListener('contextrestored', () => { put.cleared = true; });
  }
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  if (put.cleared) {
    put.cleared = false;
    first = 0;
    end = height;
  }
  if (first >= end) return;
  if (!put.context) put.context = canvas.getContext('2d', { alpha: false });
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  put.context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, first, width, end - first);
});

}  // namespace

void PutOnCanvas(const uint32_t* pixels, int width, int height, int pitchPixels,
                 std::vector<uint8_t>& rgba) {
  const CanvasRows rows = UpdateCanvasBytes(pixels, width, height, pitchPixels, rgba);
  korvane_put_canvas(rgba.data(), width, height, rows.first, rows.end);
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
