// Device contexts: the screen, windows, memory contexts with a selected bitmap, and contexts
// over memory owned by the caller.
//
// A window context's pixels are the window system's; every drawing call through one marks the
// top-level window dirty at once (and releasing the context marks it again, for drawing done
// by other parts such as text), so the host shows the change on its next flush.
#include "platform/gdi/GdiInternal.h"

namespace gdi {

DeviceContext* LiveDC(HDC dc) {
  if (IsLive(dc, OBJ_DC) || IsLive(dc, OBJ_MEMDC)) return dc;
  return nullptr;
}

void NoteDrawn(DeviceContext& dc) {
  if (dc.kind == DeviceContext::Kind::Window) MarkWindowDirty(GetTopLevelWindow(dc.window));
}

}  // namespace gdi

using gdi::DeviceContext;

HDC GetDC(HWND hwnd) {
  if (hwnd == nullptr) return new DeviceContext(DeviceContext::Kind::Screen);
  if (GetWindowPixels(GetTopLevelWindow(hwnd)) == nullptr) return nullptr;
  auto* dc = new DeviceContext(DeviceContext::Kind::Window);
  dc->window = hwnd;
  return dc;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr) return 0;
  if (context->kind == DeviceContext::Kind::Window) {
    if (context->window != hwnd) return 0;
  } else if (context->kind != DeviceContext::Kind::Screen) {
    return 0;  // memory and pixel contexts end with DeleteDC
  }
  gdi::NoteDrawn(*context);
  delete context;
  return 1;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc != nullptr && gdi::LiveDC(dc) == nullptr) return nullptr;
  gdi::BitmapLayout mono;
  mono.bitCount = 1;
  mono.palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  auto context = std::make_unique<DeviceContext>(DeviceContext::Kind::Memory);
  context->defaultBitmap = gdi::MakeBitmap(1, 1, false, mono);
  gdi::MarkStock(context->defaultBitmap.get());
  context->bitmap = context->defaultBitmap.get();
  context->bitmap->selectedInto = 1;
  return context.release();
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr) return FALSE;
  gdi::NoteDrawn(*context);
  delete context;
  return TRUE;
}

HDC CreateDCForPixels(const gdi::PixelBuffer& pixels) {
  if (!pixels.Valid() || !gdi::IsValidBitCount(pixels.bitCount)) return nullptr;
  auto* dc = new DeviceContext(DeviceContext::Kind::Pixels);
  dc->external = pixels;
  return dc;
}
