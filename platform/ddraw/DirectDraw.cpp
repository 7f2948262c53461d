// The DirectDraw object (cooperative level, display mode, creating surfaces and clippers) and
// the clipper.
#include <new>

#include "platform/ddraw/DDrawInternal.h"

namespace ddraw::detail {

namespace {
// Larger surfaces are refused as out of memory rather than attempted.
constexpr DWORD kMaxSurfaceSide = 16384;
}  // namespace

// --- Clipper --------------------------------------------------------------------------------

ULONG Clipper::Release() {
  // The count goes into a local first, because refs_ dies with the object and must not be read
  // after the delete.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// A null hwnd is accepted and takes the window away again. Only the handle is kept, so the window
// may be destroyed later; blits therefore look its pixels up afresh each time.
HRESULT Clipper::SetHWnd(DWORD flags, HWND hwnd) {
  // Injected failures are taken before the arguments are looked at, so even a call with bad
  // arguments gets the queued code.
  if (HRESULT hr = TakeFailure("SetHWnd")) return hr;
  if (flags != 0 || (hwnd != nullptr && !IsWindow(hwnd))) return DDERR_INVALIDPARAMS;
  hwnd_ = hwnd;
  return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* hwnd) {
  if (hwnd == nullptr) return DDERR_INVALIDPARAMS;
  *hwnd = hwnd_;
  return DD_OK;
}

// --- DirectDraw object ----------------------------------------------------------------------

ULONG DirectDrawObject::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

DirectDrawObject::~DirectDrawObject() {
  // Surfaces hold a reference to us, so none is left here.
  LeaveFullScreen();
  CountDirectDraw(-1);
}

// Runs from the destructor and from the switch to DDSCL_NORMAL. The window may already be
// destroyed, hence the IsWindow test; modeSet_ is cleared either way, so a second call does
// nothing.
void DirectDrawObject::LeaveFullScreen() {
  if (modeSet_ && IsWindow(hwnd_)) SetWindowFullScreen(hwnd_, FALSE, 0, 0);
  modeSet_ = false;
}

// Called from ~Surface, so that RestoreAllSurfaces never walks over a dead pointer.
void DirectDrawObject::Detach(Surface* surface) {
  std::erase(surfaces_, surface);
}

// The mode's format counts only while the object is exclusive and a mode has been set. Exclusive
// without SetDisplayMode still answers the default format.
PixelFormat DirectDrawObject::DisplayFormat() const {
  return (exclusive_ && modeSet_) ? modeFormat_ : DefaultDisplayFormat();
}

// Exactly two flag values are accepted: DDSCL_NORMAL, or exclusive together with full screen.
// Anything else, such as DDSCL_FULLSCREEN alone, is refused. All checks come before the first
// change, so a refused call leaves the earlier level and window in force.
HRESULT DirectDrawObject::SetCooperativeLevel(HWND hwnd, DWORD flags) {
  if (HRESULT hr = TakeFailure("SetCooperativeLevel")) return hr;
  constexpr DWORD kExclusiveFull = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN;
  if (flags == DDSCL_NORMAL) {
    if (hwnd != nullptr && !IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
    // Must come before hwnd_ is replaced below: it is the old window that has to leave full
    // screen.
    LeaveFullScreen();
    exclusive_ = false;
  } else if (flags == kExclusiveFull) {
    // Unlike the normal level, this one needs a live window, since SetDisplayMode will make it
    // full screen.
    if (!IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
    exclusive_ = true;
  } else {
    return DDERR_INVALIDPARAMS;
  }
  hwnd_ = hwnd;
  levelSet_ = true;
  return DD_OK;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bpp,
                                         DWORD /*refreshRate*/, DWORD flags) {
  if (HRESULT hr = TakeFailure("SetDisplayMode")) return hr;
  if (flags != 0 || width == 0 || height == 0 || width > kMaxSurfaceSide ||
      height > kMaxSurfaceSide) {
    return DDERR_INVALIDPARAMS;
  }
  if (!exclusive_) return DDERR_NOEXCLUSIVEMODE;
  // Stays empty for depths without a case below, such as 8, which then end in DDERR_INVALIDMODE.
  std::optional<PixelFormat> format;
  if (bpp == 15) {
    // A 15-bit mode is stored as 16 bits per pixel with 5-5-5 masks, because MakeFormat knows no
    // 15-bit layout.
    format = MakeFormat(16, gdi::kRed555, gdi::kGreen555, gdi::kBlue555);
  } else if (bpp == 16) {
    format = MakeFormat(16, gdi::kRed565, gdi::kGreen565, gdi::kBlue565);
  } else if (bpp == 24 || bpp == 32) {
    // The masks are passed as zero because MakeFormat ignores them at these depths.
    format = MakeFormat(static_cast<int>(bpp), 0, 0, 0);
  }
  if (!format) return DDERR_INVALIDMODE;
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  if (!SetWindowFullScreen(hwnd_, TRUE, w, h)) return DDERR_GENERIC;
  // The mode is recorded only after the window has switched, so a failed switch leaves the
  // previous size and format in place.
  modeSet_ = true;
  modeWidth_ = w;
  modeHeight_ = h;
  modeFormat_ = *format;
  return DD_OK;
}

// Makes one of three things, chosen by the caps: a windowed primary, a flipping primary with its
// back buffer, or an offscreen surface. The caller receives the reference the new surface was
// created with, so there is no AddRef here.
HRESULT DirectDrawObject::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface,
                                        void* outer) {
  if (HRESULT hr = TakeFailure("CreateSurface")) return hr;
  if (desc == nullptr || surface == nullptr || outer != nullptr || !ValidDescSize(desc->dwSize)) {
    return DDERR_INVALIDPARAMS;
  }
  *surface = nullptr;
  // From here on a refused call leaves *surface null; the argument check above returns without
  // touching it.
  if (!levelSet_) return DDERR_NOCOOPERATIVELEVELSET;
  if ((desc->dwFlags & DDSD_CAPS) == 0) return DDERR_INVALIDPARAMS;
  const DWORD caps = desc->ddsCaps.dwCaps;

  // Starts from the display's format; a format in the description replaces it. That can only take
  // effect for offscreen surfaces, since a primary refuses DDSD_PIXELFORMAT below.
  PixelFormat format = DisplayFormat();
  if (desc->dwFlags & DDSD_PIXELFORMAT) {
    const DDPIXELFORMAT& pf = desc->ddpfPixelFormat;
    // The flags must equal DDPF_RGB exactly, so palettes, FourCC codes and formats with an alpha
    // channel all end in DDERR_INVALIDPIXELFORMAT.
    const auto asked = (pf.dwFlags == DDPF_RGB)
                           ? MakeFormat(static_cast<int>(pf.dwRGBBitCount), pf.dwRBitMask,
                                        pf.dwGBitMask, pf.dwBBitMask)
                           : std::nullopt;
    if (!asked) return DDERR_INVALIDPIXELFORMAT;
    format = *asked;
  }

  // The Surface constructor allocates the pixel memory and may throw; the handler below turns that
  // into a result code.
  try {
    if (caps & DDSCAPS_PRIMARYSURFACE) {
      // A primary takes its size and format from the screen or the mode, so a caller may not ask
      // for its own.
      if (desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) return DDERR_INVALIDPARAMS;
      // One primary at a time. The destructor of the old one reports PrimaryGone, after which
      // another can be made.
      if (primary_ != nullptr) return DDERR_PRIMARYSURFACEALREADYEXISTS;
      const bool flipping = (caps & DDSCAPS_FLIP) != 0;
      if (!flipping) {
        if (desc->dwFlags & DDSD_BACKBUFFERCOUNT) return DDERR_INVALIDCAPS;
        // Sized as the whole screen, because blits onto it use screen coordinates.
        auto* primary = new Surface(this, Surface::Kind::WindowedPrimary,
                                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                    format, caps | DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER);
        primary_ = primary;
        *surface = primary;
        return DD_OK;
      }
      if ((caps & DDSCAPS_COMPLEX) == 0 || (desc->dwFlags & DDSD_BACKBUFFERCOUNT) == 0) {
        return DDERR_INVALIDCAPS;
      }
      if (!exclusive_) return DDERR_NOEXCLUSIVEMODE;
      // One back buffer: the chain the display builds. Longer chains are not needed.
      if (desc->dwBackBufferCount != 1) return DDERR_UNSUPPORTED;
      // Without a set mode the chain takes the desktop's size. After SetDisplayMode(640, 480, 16,
      // ...) it is 640 by 480 in 5-6-5.
      const int w = modeSet_ ? modeWidth_ : GetSystemMetrics(SM_CXSCREEN);
      const int h = modeSet_ ? modeHeight_ : GetSystemMetrics(SM_CYSCREEN);
      auto* primary = new Surface(this, Surface::Kind::FlipPrimary, w, h, format,
                                  caps | DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER);
      // Held until the back buffer exists, so that a failed allocation cannot leak it.
      auto chain = ComPtr<Surface>::Adopt(primary);
      // The back buffer keeps the requested caps except those that mark the visible front. A
      // request for PRIMARYSURFACE, FLIP and COMPLEX gives FLIP, COMPLEX and BACKBUFFER, which is
      // what GetAttachedSurface later matches against.
      auto* back =
          new Surface(this, Surface::Kind::BackBuffer, w, h, format,
                      (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER | DDSCAPS_VISIBLE)) |
                          DDSCAPS_BACKBUFFER);
      primary->AttachBackBuffer(back);
      // Gives up the guard's reference without releasing it; that reference now belongs to the
      // caller.
      chain.Detach();
      primary_ = primary;
      *surface = primary;
      return DD_OK;
    }
    if ((caps & DDSCAPS_OFFSCREENPLAIN) == 0) return DDERR_INVALIDCAPS;
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
        desc->dwWidth == 0 || desc->dwHeight == 0) {
      return DDERR_INVALIDPARAMS;
    }
    // Also keeps the casts to int below in range.
    if (desc->dwWidth > kMaxSurfaceSide || desc->dwHeight > kMaxSurfaceSide) {
      return DDERR_OUTOFMEMORY;
    }
    *surface = new Surface(this, Surface::Kind::Offscreen, static_cast<int>(desc->dwWidth),
                           static_cast<int>(desc->dwHeight), format, caps);
    return DD_OK;
  } catch (const std::bad_alloc&) {
    return DDERR_OUTOFMEMORY;
  }
}

// Needs no cooperative level. The clipper is given no pointer to this object, so it can outlive
// it.
HRESULT DirectDrawObject::CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) {
  if (HRESULT hr = TakeFailure("CreateClipper")) return hr;
  if (flags != 0 || clipper == nullptr || outer != nullptr) return DDERR_INVALIDPARAMS;
  *clipper = new Clipper;
  return DD_OK;
}

// Uses RestoreNow, not Restore, so failures queued for "Restore" stay queued. Back buffers attach
// themselves like any other surface and need no extra step here.
HRESULT DirectDrawObject::RestoreAllSurfaces() {
  for (Surface* surface : surfaces_) surface->RestoreNow();
  return DD_OK;
}

}  // namespace ddraw::detail

HRESULT DirectDrawCreateEx(const GUID* driver, void** out, REFIID iid, void* outer) {
  if (HRESULT hr = ddraw::detail::TakeFailure("DirectDrawCreateEx")) return hr;
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = nullptr;
  // Only the default driver and the IDirectDraw7 interface are offered.
  if (driver != nullptr || outer != nullptr || !(iid == IID_IDirectDraw7)) {
    return DDERR_INVALIDPARAMS;
  }
  // Converted to the interface pointer before it goes into the void pointer, because the caller
  // will read it back as an IDirectDraw7*.
  IDirectDraw7* object = new ddraw::detail::DirectDrawObject;
  *out = object;
  return DD_OK;
}
