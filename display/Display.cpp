// TDisplay: the DirectDraw object, the primary surface and the back buffer, windowed or full
// screen; clipped blits into the back buffer, presenting, and the surface makers.
#include <memory>

#include "display/VornDisplay.h"

namespace {

// Describes a plain off-screen surface by size and caps only. With no pixel format named,
// DirectDraw gives the surface the format of the current display.
DDSURFACEDESC2 OffscreenDesc(int Width, int Height) {
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  desc.dwWidth = static_cast<DWORD>(Width);
  desc.dwHeight = static_cast<DWORD>(Height);
  return desc;
}

HRESULT CreateDirectDraw(ComPtr<IDirectDraw7>& DirectDraw) {
  void* raw = nullptr;
  const HRESULT hr = DirectDrawCreateEx(nullptr, &raw, IID_IDirectDraw7, nullptr);
  if (hr != DD_OK) return hr;
  // The raw pointer already carries the reference from DirectDrawCreateEx, so it is adopted rather
  // than counted a second time.
  DirectDraw = ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(raw));
  return DD_OK;
}

}  // namespace

TDisplay::TDisplay() = default;

TDisplay::~TDisplay() {
  // DestroyObjects is virtual; the qualified call shows that this class's own version runs during
  // destruction, whatever a derived class overrides.
  TDisplay::DestroyObjects();
}

// --- Creation ---------------------------------------------------------------------------------

HRESULT TDisplay::CreateWindowedDisplay(HWND Wnd, int Width, int Height, int Left, int Top) {
  // Earlier objects go first, so the same display can be created again in either mode. A failure
  // further down leaves what was made so far until the next DestroyObjects.
  DestroyObjects();
  if (CreateDirectDraw(FDirectDraw) != DD_OK) return E_FAIL;
  // DirectDraw requires a cooperative level before it will create surfaces.
  if (FDirectDraw->SetCooperativeLevel(Wnd, DDSCL_NORMAL) != DD_OK) return E_FAIL;

  // A framed window: the image is placed relative to its caption and border.
  DWORD style = static_cast<DWORD>(GetWindowLong(Wnd, GWL_STYLE));
  style = (style & ~WS_POPUP) | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX;
  SetWindowLong(Wnd, GWL_STYLE, static_cast<LONG>(style));

  // Keep the caption reachable: the window's top-left corner goes inside the work area.
  RECT work{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  RECT window{};
  GetWindowRect(Wnd, &window);
  // Only the local left and top are raised here. The offset calculation below reads them again, so
  // they must hold the position the window is really moved to.
  if (window.left < work.left) window.left = work.left;
  if (window.top < work.top) window.top = work.top;
  SetWindowPos(Wnd, nullptr, window.left, window.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  DDSURFACEDESC2 primary;
  primary.dwSize = kDDSurfaceDesc2Size;
  primary.dwFlags = DDSD_CAPS;
  primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (FDirectDraw->CreateSurface(&primary, FFrontBuffer.ReleaseAndGetAddressOf(), nullptr) !=
      DD_OK) {
    return E_FAIL;
  }

  FWidth = Width;
  FHeight = Height;
  DDSURFACEDESC2 back = OffscreenDesc(Width, Height);
  // Replaces the caps from OffscreenDesc, so the plain off-screen flag has to be repeated beside
  // the 3D one.
  back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
  if (FDirectDraw->CreateSurface(&back, FBackBuffer.ReleaseAndGetAddressOf(), nullptr) != DD_OK) {
    return E_FAIL;
  }

  // Turns the wanted screen position into client coordinates, which UpdateScreenRect later passes
  // to ClientToScreen. With Left 125 and the window at 100, FOffsetX is 125 - 100 - 5 = 20.
  FOffsetX = Left - window.left - 5;
  FOffsetY = Top - window.top - 24;

  // The primary holds the clipper; the display keeps no reference of its own.
  ComPtr<IDirectDrawClipper> clipper;
  if (FDirectDraw->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr) != DD_OK) {
    return E_FAIL;
  }
  // The primary covers the whole screen. Tied to the window, the clipper keeps each presented
  // frame within the window's visible part and off any window lying over it.
  if (clipper->SetHWnd(0, Wnd) != DD_OK) return E_FAIL;
  if (FFrontBuffer->SetClipper(clipper.Get()) != DD_OK) return E_FAIL;
  clipper.Reset();

  FWnd = Wnd;
  FIsWindowed = true;
  // Must come after the size, offsets, window handle and mode are stored, since the windowed
  // branch reads all of them.
  UpdateScreenRect();
  return S_OK;
}

HRESULT TDisplay::CreateFullScreenDisplay(HWND Wnd, int Width, int Height, int BitsPerPixel) {
  DestroyObjects();
  if (CreateDirectDraw(FDirectDraw) != DD_OK) return E_FAIL;
  // Changing the display mode and flipping both need exclusive full-screen access, so this comes
  // before them.
  if (FDirectDraw->SetCooperativeLevel(Wnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK) {
    return E_FAIL;
  }
  if (FDirectDraw->SetDisplayMode(static_cast<DWORD>(Width), static_cast<DWORD>(Height),
                                  static_cast<DWORD>(BitsPerPixel), 0, 0) != DD_OK) {
    return E_FAIL;
  }

  DDSURFACEDESC2 primary;
  primary.dwSize = kDDSurfaceDesc2Size;
  primary.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  primary.ddsCaps.dwCaps =
      DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
  // One call creates the primary together with its single back buffer as a flipping chain. The
  // back buffer is then fetched from the chain, not created separately.
  primary.dwBackBufferCount = 1;
  if (FDirectDraw->CreateSurface(&primary, FFrontBuffer.ReleaseAndGetAddressOf(), nullptr) !=
      DD_OK) {
    return E_FAIL;
  }
  DDSCAPS2 caps;
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  if (FFrontBuffer->GetAttachedSurface(&caps, FBackBuffer.ReleaseAndGetAddressOf()) != DD_OK) {
    return E_FAIL;
  }

  FWnd = Wnd;
  FIsWindowed = false;
  // Needs FIsWindowed to be set already. The full-screen branch takes the system's screen size, so
  // FWidth and FHeight may follow.
  UpdateScreenRect();
  FWidth = Width;
  FHeight = Height;
  return S_OK;
}

// Releases the surfaces before the DirectDraw object that made them, and returns to the normal
// cooperative level to end exclusive mode. With nothing created it still returns S_OK. Size,
// offsets and window handle keep their old values.
HRESULT TDisplay::DestroyObjects() {
  FBackBuffer.Reset();
  FFrontBuffer.Reset();
  if (FDirectDraw) {
    (void)FDirectDraw->SetCooperativeLevel(FWnd, DDSCL_NORMAL);
    FDirectDraw.Reset();
  }
  return S_OK;
}

// Recomputes where ShowBackBuffer puts a windowed frame. The rectangle is stored, so this must run
// again whenever the window moves. With offset (20, 30), size 800 x 600 and the client origin at
// (105, 124), it becomes (125, 154) to (925, 754).
HRESULT TDisplay::UpdateScreenRect() {
  if (FIsWindowed) {
    POINT topLeft{FOffsetX, FOffsetY};
    POINT bottomRight{FOffsetX + FWidth, FOffsetY + FHeight};
    ClientToScreen(FWnd, &topLeft);
    ClientToScreen(FWnd, &bottomRight);
    FScreenRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  } else {
    FScreenRect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return S_OK;
}

void TDisplay::GetDirectDraw(ComPtr<IDirectDraw7>& DirectDraw) const {
  DirectDraw = FDirectDraw;
}

// --- Drawing ----------------------------------------------------------------------------------

HRESULT TDisplay::Clear(uint32_t FillColor) {
  if (!FBackBuffer) return E_POINTER;
  DDBLTFX fx;
  fx.dwSize = sizeof(DDBLTFX);
  fx.dwFillColor = FillColor;
  return FBackBuffer->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}

namespace {

// A rectangle in 64 bits: a place near the ends of the coordinate range plus a width must not
// overflow before it is cut.
struct WideRect {
  int64_t left, top, right, bottom;
};

// An edge below Limit moved up to it, and the other rectangle's matching edge by as much.
void CutLow(int64_t& Edge, int64_t& Matching, int64_t Limit) {
  if (Edge >= Limit) return;
  Matching += Limit - Edge;
  Edge = Limit;
}

// An edge beyond Limit moved back to it, and the other rectangle's matching edge by as much.
void CutHigh(int64_t& Edge, int64_t& Matching, int64_t Limit) {
  if (Edge <= Limit) return;
  Matching -= Edge - Limit;
  Edge = Limit;
}

// BltFast does not clip, so both rectangles are cut here to the back buffer (Width x Height)
// and the surface; each cut moves the other rectangle's matching edge by the same amount. False
// when nothing is left to copy.
bool ClipBlt(int X, int Y, const TSurface& Surface, const RECT* SrcRect, int32_t Width,
             int32_t Height, ddraw::FastCopy& Copy) {
  const int32_t surfaceWidth = Surface.FWidth;
  const int32_t surfaceHeight = Surface.FHeight;
  const RECT given = SrcRect != nullptr ? *SrcRect : RECT{0, 0, surfaceWidth, surfaceHeight};
  WideRect src{given.left, given.top, given.right, given.bottom};
  WideRect dst{X, Y, int64_t{X} + (src.right - src.left), int64_t{Y} + (src.bottom - src.top)};

  CutLow(dst.left, src.left, 0);
  CutLow(dst.top, src.top, 0);
  CutLow(src.left, dst.left, 0);
  CutLow(src.top, dst.top, 0);
  CutHigh(dst.right, src.right, Width);
  CutHigh(dst.bottom, src.bottom, Height);
  CutHigh(src.right, dst.right, surfaceWidth);
  CutHigh(src.bottom, dst.bottom, surfaceHeight);
  if (dst.left >= dst.right || dst.top >= dst.bottom || src.left >= src.right ||
      src.top >= src.bottom) {
    return false;
  }
  // Both are within the surfaces now, so within 32 bits.
  Copy.source = Surface.FDDSurface.Get();
  Copy.x = static_cast<DWORD>(dst.left);
  Copy.y = static_cast<DWORD>(dst.top);
  Copy.from = RECT{static_cast<LONG>(src.left), static_cast<LONG>(src.top),
                   static_cast<LONG>(src.right), static_cast<LONG>(src.bottom)};
  Copy.flags = Surface.IsColorKeyed() ? (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT) : DDBLTFAST_WAIT;
  return true;
}

}  // namespace

HRESULT TDisplay::Blt(int X, int Y, TSurface* Surface, const RECT* SrcRect) {
  if (Surface == nullptr) return E_INVALIDARG;
  // Checked before clipping: without a back buffer the size is 0 and everything would clip away.
  if (!FBackBuffer) return E_POINTER;
  ddraw::FastCopy copy;
  if (!ClipBlt(X, Y, *Surface, SrcRect, FWidth, FHeight, copy)) return S_OK;
  return BltFast(static_cast<int>(copy.x), static_cast<int>(copy.y), copy.source, &copy.from,
                 copy.flags);
}

HRESULT TDisplay::PlanBlt(int X, int Y, TSurface* Surface, const RECT* SrcRect,
                          std::vector<ddraw::FastCopy>& Copies) const {
  if (Surface == nullptr) return E_INVALIDARG;
  if (!FBackBuffer) return E_POINTER;
  ddraw::FastCopy copy;
  if (ClipBlt(X, Y, *Surface, SrcRect, FWidth, FHeight, copy)) Copies.push_back(copy);
  return S_OK;
}

HRESULT TDisplay::BltMany(const std::vector<ddraw::FastCopy>& Copies) {
  if (Copies.empty()) return S_OK;
  if (!FBackBuffer) return E_POINTER;
  return ddraw::BltFastMany(FBackBuffer.Get(), Copies.data(), Copies.size());
}

// Does no clipping. X and Y become unsigned, so a negative value would turn into a huge
// coordinate; callers must pass a position and rectangle that already fit.
HRESULT TDisplay::BltFast(int X, int Y, IDirectDrawSurface7* DDSurface, RECT* SrcRect,
                          DWORD Flags) {
  if (!FBackBuffer) return E_POINTER;
  return FBackBuffer->BltFast(static_cast<DWORD>(X), static_cast<DWORD>(Y), DDSurface, SrcRect,
                              Flags);
}

// A lost surface is restored here but still reported, so the caller restores (and redraws) the
// rest; a busy blitter is simply asked again.
HRESULT TDisplay::ShowBackBuffer() {
  if (!FFrontBuffer || !FBackBuffer) return E_POINTER;
  HRESULT hr = DD_OK;
  do {
    if (FIsWindowed) {
      RECT target = FScreenRect;
      hr = FFrontBuffer->Blt(&target, FBackBuffer.Get(), nullptr, DDBLT_WAIT, nullptr);
    } else {
      // A flip exchanges the two buffers, so the back buffer does not keep the frame just shown
      // and the next one must be drawn in full.
      hr = FFrontBuffer->Flip(nullptr, DDFLIP_WAIT);
    }
    if (hr == DDERR_SURFACELOST) {
      (void)FFrontBuffer->Restore();
      (void)FBackBuffer->Restore();
    }
  } while (hr == DDERR_WASSTILLDRAWING);
  return hr;
}

// --- Surface makers ---------------------------------------------------------------------------

HRESULT TDisplay::CreateSurface(std::unique_ptr<TSurface>* Surface, int Width, int Height) {
  // Emptied before any check, so a failed call never leaves the caller with an older surface. The
  // new one is built in a local and handed over only once its DirectDraw surface exists.
  if (Surface != nullptr) Surface->reset();
  if (!FDirectDraw) return E_POINTER;
  if (Surface == nullptr) return E_INVALIDARG;
  DDSURFACEDESC2 desc = OffscreenDesc(Width, Height);
  auto surface = std::make_unique<TSurface>();
  const HRESULT hr = surface->CreateDDSurface(FDirectDraw.Get(), desc);
  if (hr != DD_OK) return hr;
  *Surface = std::move(surface);
  return S_OK;
}

HRESULT TDisplay::CreateSurfaceFromBitmap(std::unique_ptr<TSurface>* Surface,
                                          const std::string& FileName, int DesiredWidth,
                                          int DesiredHeight) {
  if (Surface != nullptr) Surface->reset();
  if (!FDirectDraw || FileName.empty() || Surface == nullptr) return E_INVALIDARG;

  // The program's own resources first, then the file of that name.
  gdi::OwnedBitmap bitmap(
      static_cast<HBITMAP>(LoadImage(GetModuleHandle(nullptr), FileName.c_str(), IMAGE_BITMAP,
                                     DesiredWidth, DesiredHeight, LR_CREATEDIBSECTION)));
  // A desired width or height of 0 makes LoadImage use the picture's actual size.
  if (bitmap == nullptr) {
    bitmap.reset(
        static_cast<HBITMAP>(LoadImage(nullptr, FileName.c_str(), IMAGE_BITMAP, DesiredWidth,
                                       DesiredHeight, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  }
  if (bitmap == nullptr) return E_FAIL;

  BITMAP bm;
  GetObject(bitmap.get(), sizeof(bm), &bm);
  // The surface takes the size of the bitmap actually loaded, not the requested one.
  DDSURFACEDESC2 desc = OffscreenDesc(bm.bmWidth, bm.bmHeight);
  auto surface = std::make_unique<TSurface>();
  const HRESULT hr = surface->CreateDDSurface(FDirectDraw.Get(), desc);
  if (hr != DD_OK) return hr;
  surface->FWidth = bm.bmWidth;
  surface->FHeight = bm.bmHeight;
  *Surface = std::move(surface);
  // The zeros select the whole bitmap, which matches the surface's size. The bitmap is freed on
  // return, after DrawBitmap has dropped the memory context it was selected into.
  return (*Surface)->DrawBitmap(bitmap.get(), 0, 0, 0, 0);
}

HRESULT TDisplay::CreateSurfaceFromText(std::unique_ptr<TSurface>* Surface, HFONT Font,
                                        const std::string& Text, TColor Background,
                                        TColor Foreground) {
  if (Surface != nullptr) Surface->reset();
  if (!FDirectDraw || Text.empty() || Surface == nullptr) return E_INVALIDARG;

  SIZE extent{};
  HDC screen = GetDC(nullptr);
  if (screen != nullptr) {
    // The text is measured in the same font DrawText will use, so the surface fits it exactly;
    // without a Font both use their context's default.
    HGDIOBJ previous = Font != nullptr ? SelectObject(screen, Font) : nullptr;
    GetTextExtentPoint32(screen, Text.data(), static_cast<int>(Text.size()), &extent);
    // The former font goes back before the context is released, so the caller's font is no longer
    // selected anywhere.
    if (previous != nullptr) SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
  }

  DDSURFACEDESC2 desc = OffscreenDesc(extent.cx, extent.cy);
  auto surface = std::make_unique<TSurface>();
  const HRESULT hr = surface->CreateDDSurface(FDirectDraw.Get(), desc);
  if (hr != DD_OK) return hr;
  surface->FWidth = extent.cx;
  surface->FHeight = extent.cy;
  *Surface = std::move(surface);
  // Drawn at (0, 0), as the surface is just the size of the text.
  return (*Surface)->DrawText(Font, Text, 0, 0, Background, Foreground);
}
