// Presents drawn into the page's canvas (Module.canvas) with putImageData, then paced.
#include "platform/host/web/CanvasHost.h"

#include <emscripten.h>

#include <algorithm>

namespace host {
namespace {

// Rows [first, end) of the picture's bytes at rgba put on the canvas. Unchanged rows are not
// put: an unchanged canvas costs the page no drawing at all, and a few changed rows only
// theirs. The canvas is opaque (every pixel's alpha is 255), which spares the compositor
// blending it over the page. Setting a canvas's width or height clears it, whoever does it (SDL's
// browser driver does when the page is resized): the page then puts the whole picture again at
// its next animation frame, or the next present does.
EM_JS(void, korvane_put_canvas, (const uint8_t* rgba, int width, int height, int first, int end), {
  const canvas = Module['canvas'];
  if (!canvas) return;
  let shown = Module['korvaneCanvasShown'];
  if (!shown || shown.canvas !== canvas) {
    shown = Module['korvaneCanvasShown'] =
        { canvas, context: null, rgba: 0, width: 0, height: 0, cleared: true, restoring: false };
    shown.put = (from, to) => {
      if (shown.cleared) {
        shown.cleared = false;
        from = 0;
        to = shown.height;
      }
      if (!shown.rgba || from >= to) return;
      if (!shown.context) shown.context = canvas.getContext('2d', { alpha: false });
      const bytes = new Uint8ClampedArray(HEAPU8.buffer, shown.rgba, shown.width * shown.height * 4);
      shown.context.putImageData(new ImageData(bytes, shown.width, shown.height), 0, 0, 0, from,
                                 shown.width, to - from);
    };
    const clear = () => {
      shown.cleared = true;
      if (shown.restoring) return;
      shown.restoring = true;
      requestAnimationFrame(() => {
        shown.restoring = false;
        if (shown.cleared) shown.put(0, 0);
      });
    };
    for (const side of ['width', 'height']) {
      const own = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, side);
      Object.defineProperty(canvas, side, {
        configurable: true,
        enumerable: true,
        get() { return own.get.call(this); },
        set(value) { own.set.call(this, value); clear(); },
      });
    }
    canvas.addEventListener('contextrestored', clear);
  }
  shown.rgba = rgba;
  shown.width = width;
  shown.height = height;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  shown.put(first, end);
});

// The bytes are going: a canvas cleared after this stays clear.
EM_JS(void, korvane_forget_canvas_bytes, (const uint8_t* rgba), {
  const shown = Module['korvaneCanvasShown'];
  if (shown && shown.rgba === rgba) shown.rgba = 0;
});

}  // namespace

PageCanvas::~PageCanvas() {
  if (!rgba_.empty()) korvane_forget_canvas_bytes(rgba_.data());
}

void PageCanvas::Show(const uint32_t* pixels, int width, int height, int pitchPixels) {
  const CanvasRows rows = UpdateCanvasBytes(pixels, width, height, pitchPixels, rgba_);
  if (rgba_.empty()) return;
  // The page is told where the bytes are every time: a picture of another size moves them.
  korvane_put_canvas(rgba_.data(), width, height, rows.first, rows.end);
}

void CanvasHeadlessHost::PresentNativeWindow(int window) {
  HeadlessHost::PresentNativeWindow(window);
  const WindowState* w = Window(window);
  if (w == nullptr || w->picture.empty() || !w->visible) return;
  canvas_.Show(w->picture.data(), w->pictureWidth, w->pictureHeight, w->pictureWidth);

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
