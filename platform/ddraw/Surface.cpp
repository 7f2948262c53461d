// Surfaces: memory in the display's pixel format, blits, flips, locks, device contexts, colour
// keys, loss and restore. The windowed primary has no memory of its own: it is the screen, and
// blits onto it land in the clipper window's client area.
#include <algorithm>
#include <cstring>

#include "platform/ddraw/DDrawBatch.h"
#include "platform/ddraw/DDrawInternal.h"
#include "platform/ddraw/DDrawPacking.h"

namespace ddraw::detail {

namespace {

// Right and bottom are exclusive, and empty rectangles fail. For 640 by 480, {0, 0, 640, 480}
// passes, while {0, 0, 641, 480} and {10, 10, 10, 20} do not.
bool Inside(const RECT& r, int width, int height) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
         r.bottom <= height;
}

// The window's pixels where the host keeps them now: fetched for each blit, never kept.
gdi::PixelBuffer WindowView(const WindowPixels& pixels) {
  gdi::PixelBuffer view;
  view.bits = reinterpret_cast<uint8_t*>(pixels.Data());
  view.width = pixels.width;
  view.height = pixels.height;
  // The window's pitch is in pixels of four bytes, the view's stride in bytes: 800 becomes 3200.
  view.stride = static_cast<ptrdiff_t>(pixels.Pitch()) * 4;
  view.bitCount = 32;
  return view;
}

// Sources at most this wide skip the run tables: a run of a few pixels costs more to look up
// than to test pixel by pixel, eight at a time.
constexpr int kNarrowKeyedWidth = 16;

// An unchecked cast: the pointer must come from this implementation. Null stays null, so callers
// can test the result.
Surface* Ours(IDirectDrawSurface7* surface) {
  return static_cast<Surface*>(surface);
}

}  // namespace

// Each surface enters two lists, the owner's for restoring and the hooks' for losing and counting;
// the destructor takes it out of both.
Surface::Surface(DirectDrawObject* owner, Kind kind, int width, int height,
                 const PixelFormat& format, DWORD caps)
    : owner_(owner), kind_(kind), width_(width), height_(height), format_(format), caps_(caps) {
  pitch_ = static_cast<int>(gdi::StrideFor(width, format.bits));
  // The windowed primary leaves pixels_ empty. Its View() then serves only to describe the pixel
  // layout.
  if (kind_ != Kind::WindowedPrimary) {
    pixels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height), 0);
  }
  owner_->Attach(this);
  RegisterSurface(this);
}

Surface::~Surface() {
  // The device context draws into pixels_, so it has to go before that memory does.
  if (dc_ != nullptr) DeleteDC(dc_);
  // A caller may still hold the back buffer through GetAttachedSurface, and it must not keep a
  // pointer to a dead front.
  if (back_) back_->front_ = nullptr;
  if (kind_ == Kind::WindowedPrimary || kind_ == Kind::FlipPrimary) owner_->PrimaryGone();
  UnregisterSurface(this);
  owner_->Detach(this);
}

ULONG Surface::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// Takes over the caller's reference to back, so the primary now keeps it alive. The pointer the
// other way is cleared by hand in ~Surface.
void Surface::AttachBackBuffer(Surface* back) {
  back_ = ComPtr<Surface>::Adopt(back);
  back->front_ = this;
}

// Builds the table of unkeyed runs on first need and keeps it. A source key must be set, since
// srcKey_ is dereferenced unchecked; BltFast tests for it first. Code that changes the pixels or
// the key has to call PixelsChanged, or a stale table would be used.
const SpanTable& Surface::OpaqueSpans() {
  if (!spansValid_) {
    BuildSpans(View(), *srcKey_, spans_);
    spansValid_ = true;
  }
  return spans_;
}

gdi::PixelBuffer Surface::View() const {
  Unpack();
  gdi::PixelBuffer view = Layout();
  view.bits = const_cast<uint8_t*>(pixels_.data());
  return view;
}

gdi::PixelBuffer Surface::Layout() const {
  gdi::PixelBuffer view;
  view.width = width_;
  view.height = height_;
  view.stride = pitch_;
  view.bitCount = format_.bits;
  view.redMask = format_.red;
  view.greenMask = format_.green;
  view.blueMask = format_.blue;
  return view;
}

bool Surface::Pack() {
  if (packed_) return true;
  if (kind_ != Kind::Offscreen || !srcKey_ || lost_ || Busy() || format_.bits < 8) return false;
  const gdi::PixelBuffer view = View();
  PackedRuns runs;
  if (!PackRuns(view, OpaqueSpans(), runs)) return false;
  packed_ = std::move(runs);
  std::vector<uint8_t>().swap(pixels_);
  return true;
}

void Surface::Unpack() const {
  if (!packed_) return;
  auto& pixels = const_cast<std::vector<uint8_t>&>(pixels_);
  pixels.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height_), 0);
  gdi::PixelBuffer view = Layout();
  view.bits = pixels.data();
  UnpackRuns(view, spans_, *packed_);
  packed_.reset();
}

size_t Surface::PixelBytes() const {
  if (!packed_) return pixels_.size();
  return packed_->bytes.size() + packed_->rowPixel.size() * sizeof(uint32_t) +
         spans_.spans.size() * sizeof(SpanTable::Span) + spans_.rowStart.size() * sizeof(uint32_t);
}

void Surface::FillDesc(DDSURFACEDESC2& desc) const {
  // The caller's size is saved because the next line wipes the whole structure, including any
  // stale values the caller left in it.
  const DWORD size = desc.dwSize;
  desc = DDSURFACEDESC2{};
  desc.dwSize = size;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc.dwWidth = static_cast<DWORD>(width_);
  desc.dwHeight = static_cast<DWORD>(height_);
  desc.lPitch = pitch_;
  desc.ddpfPixelFormat = ToDDPixelFormat(format_);
  desc.ddsCaps.dwCaps = caps_;
  if (kind_ == Kind::FlipPrimary) {
    desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
  }
  if (srcKey_) {
    desc.dwFlags |= DDSD_CKSRCBLT;
    desc.ddckCKSrcBlt = {srcKey_->low, srcKey_->high};
  }
}

// Shows the front buffer by stretching all of it over the owner's window: 640 by 480 in a 1280 by
// 960 client area is doubled. Blt, BltFast, Flip, Unlock and ReleaseDC call it after changing a
// flipping primary. Without usable window pixels there is nothing to show and it just returns.
void Surface::Present() {
  HWND hwnd = owner_->Window();
  WindowPixels* pixels = GetWindowPixels(hwnd);
  if (pixels == nullptr || pixels->width <= 0 || pixels->height <= 0) return;
  const RECT whole{0, 0, pixels->width, pixels->height};
  StretchCopy(WindowView(*pixels), whole, whole, View(), RECT{0, 0, width_, height_});
  MarkWindowDirty(hwnd);
}

// --- Blits ----------------------------------------------------------------------------------

HRESULT Surface::BltToWindow(const RECT* dst, Surface* src, const RECT& srcRect, DWORD flags,
                             const DDBLTFX* fx) {
  // The clipper is what names the window, so without one there is nowhere to draw.
  if (!clipper_) return DDERR_NOCLIPPERATTACHED;
  HWND hwnd = clipper_->Window();
  WindowPixels* pixels = GetWindowPixels(hwnd);
  // A clipper without a live window clips everything away.
  if (pixels == nullptr || pixels->width <= 0 || pixels->height <= 0) return DD_OK;
  // Still in screen coordinates here; null means the whole screen.
  RECT target = dst != nullptr ? *dst : RECT{0, 0, width_, height_};
  POINT topLeft{target.left, target.top};
  POINT bottomRight{target.right, target.bottom};
  // The window's pixels start at its client area. With the client origin at (100, 50) on the
  // screen, {100, 50, 740, 530} becomes {0, 0, 640, 480}.
  ScreenToClient(hwnd, &topLeft);
  ScreenToClient(hwnd, &bottomRight);
  target = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  const gdi::PixelBuffer view = WindowView(*pixels);
  const RECT clip{0, 0, pixels->width, pixels->height};
  if (flags & DDBLT_COLORFILL) {
    // Fill takes no clip rectangle, so the overlap is worked out here. A target from -20 to 100 is
    // filled from 0 to 100, and a target wholly outside leaves an empty part that is skipped.
    const RECT part{std::max(target.left, clip.left), std::max(target.top, clip.top),
                    std::min(target.right, clip.right), std::min(target.bottom, clip.bottom)};
    if (part.left < part.right && part.top < part.bottom) {
      // The fill colour is a raw pixel in this surface's format, while the window is 32-bit, so it
      // goes through a colour value: 0xF800 in 5-6-5 arrives as red.
      Fill(view, part, gdi::ColorToRaw(view, gdi::RawToColor(View(), fx->dwFillColor)));
    }
  } else {
    // Passes the full target along with the clip. Cutting the target down first would change the
    // scale of the stretch.
    StretchCopy(view, target, clip, src->View(), srcRect);
  }
  MarkWindowDirty(hwnd);
  return DD_OK;
}

HRESULT Surface::Blt(RECT* dst, IDirectDrawSurface7* srcIface, RECT* srcRect, DWORD flags,
                     DDBLTFX* fx) {
  if (HRESULT hr = TakeFailure("Blt")) return hr;
  if (flags & ~(DDBLT_WAIT | DDBLT_COLORFILL)) return DDERR_UNSUPPORTED;
  const bool fill = (flags & DDBLT_COLORFILL) != 0;
  Surface* src = Ours(srcIface);
  if (fill ? (fx == nullptr || fx->dwSize != sizeof(DDBLTFX)) : src == nullptr) {
    return DDERR_INVALIDPARAMS;
  }
  if (lost_ || (!fill && src->lost_)) return DDERR_SURFACELOST;
  if (Busy() || (!fill && src->Busy())) return DDERR_SURFACEBUSY;
  if (TakeStillDrawing()) return DDERR_WASSTILLDRAWING;

  RECT from{};
  if (!fill) {
    if (src->kind_ == Kind::WindowedPrimary) return DDERR_UNSUPPORTED;  // the screen is not read
    from = srcRect != nullptr ? *srcRect : RECT{0, 0, src->width_, src->height_};
    if (!Inside(from, src->width_, src->height_)) return DDERR_INVALIDRECT;
  }
  if (kind_ == Kind::WindowedPrimary) return BltToWindow(dst, src, from, flags, fx);

  const RECT target = dst != nullptr ? *dst : RECT{0, 0, width_, height_};
  if (!Inside(target, width_, height_)) return DDERR_INVALIDRECT;
  Unpack();
  PixelsChanged();
  if (fill) {
    Fill(View(), target, fx->dwFillColor);
  } else if (src == this) {
    // Overlapping copy within one surface: read from a snapshot.
    Unpack();
    const std::vector<uint8_t> snapshot = pixels_;
    gdi::PixelBuffer copy = View();
    copy.bits = const_cast<uint8_t*>(snapshot.data());
    StretchCopy(View(), target, target, copy, from);
  } else {
    StretchCopy(View(), target, target, src->View(), from);
  }
  if (kind_ == Kind::FlipPrimary) Present();
  return DD_OK;
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* srcIface, RECT* srcRect,
                         DWORD flags) {
  if (HRESULT hr = TakeFailure("BltFast")) return hr;
  if (flags & ~(DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)) return DDERR_UNSUPPORTED;
  Surface* src = Ours(srcIface);
  if (src == nullptr) return DDERR_INVALIDPARAMS;
  // BltFast never clips, and the windowed primary is only reachable through its clipper.
  if (kind_ == Kind::WindowedPrimary || src->kind_ == Kind::WindowedPrimary) {
    return DDERR_UNSUPPORTED;
  }
  if (lost_ || src->lost_) return DDERR_SURFACELOST;
  if (Busy() || src->Busy()) return DDERR_SURFACEBUSY;
  const RECT from = srcRect != nullptr ? *srcRect : RECT{0, 0, src->width_, src->height_};
  if (!Inside(from, src->width_, src->height_) || x > static_cast<DWORD>(width_) ||
      y > static_cast<DWORD>(height_)) {
    return DDERR_INVALIDRECT;
  }
  const int dx = static_cast<int>(x);
  const int dy = static_cast<int>(y);
  const RECT to{dx, dy, dx + (from.right - from.left), dy + (from.bottom - from.top)};
  if (!Inside(to, width_, height_)) return DDERR_INVALIDRECT;
  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
  if (keyed && !src->srcKey_) return DDERR_NOCOLORKEY;
  const KeyRange* key = keyed ? &*src->srcKey_ : nullptr;

  const gdi::PixelBuffer to_view = View();
  PixelsChanged();
  if (CopiesNarrowKeyed(*src, key, from.right - from.left)) {
    // A narrow sprite (a spark, a shot) has too few pixels in a row for its runs to pay: the
    // branch-free keyed copy is the fastest way, and the fewer steps before it the better, since
    // a game draws thousands of them a frame.
    CopyKeyed32Fast(to_view, dx, dy, src->View(), from, key->low);
    if (kind_ == Kind::FlipPrimary) Present();
    return DD_OK;
  }
  if (key != nullptr && src != this && format_ == src->format_ && format_.bits >= 8) {
    // A keyed sprite is scanned for its key once; later blits copy its runs, from the runs
    // alone when it keeps no more.
    if (src->packed_) {
      CopyPackedSpans(to_view, dx, dy, from, src->spans_, *src->packed_);
      if (kind_ == Kind::FlipPrimary) Present();
      return DD_OK;
    }
    const SpanTable& spans = src->OpaqueSpans();
    if (WorthCopyingBySpans(spans)) {
      CopySpans(to_view, dx, dy, src->View(), from, spans);
      if (kind_ == Kind::FlipPrimary) Present();
      return DD_OK;
    }
  }
  gdi::PixelBuffer from_view = src->View();
  std::vector<uint8_t> snapshot;
  if (src == this) {
    snapshot = pixels_;
    from_view.bits = snapshot.data();
  }
  if (format_ == src->format_ || gdi::SameLayout(to_view, from_view)) {
    CopyRect(to_view, dx, dy, from_view, from, key);
  } else {
    // Surfaces made before a mode change keep their old layout: convert pixel by pixel.
    const uint32_t bits = ColourBits(from_view);
    for (int sy = from.top; sy < from.bottom; ++sy) {
      for (int sx = from.left; sx < from.right; ++sx) {
        const uint32_t raw = gdi::ReadRaw(from_view, sx, sy);
        if (key != nullptr && (raw & bits) >= key->low && (raw & bits) <= key->high) continue;
        gdi::WriteRaw(to_view, dx + sx - from.left, dy + sy - from.top,
                      gdi::ColorToRaw(to_view, gdi::RawToColor(from_view, raw)));
      }
    }
  }
  if (kind_ == Kind::FlipPrimary) Present();
  return DD_OK;
}

bool Surface::CopiesNarrowKeyed(const Surface& src, const KeyRange* key, int width) const {
  return key != nullptr && &src != this && !src.packed_ && format_.bits == 32 &&
         key->low == key->high && width <= kNarrowKeyedWidth && format_ == src.format_;
}

HRESULT Surface::BltFastMany(const FastCopy* copies, size_t count, size_t* made) {
  // The source of the last copies when BltFast took them the narrow keyed way, with what that
  // way needs. Nothing a copy does changes either surface's state (only the target's pixels),
  // so the next copy from that source with the same flags takes the same way: only its
  // rectangles are left to check, and the queued failures of the test hooks, which it must see.
  const Surface* run = nullptr;
  DWORD runFlags = 0;
  gdi::PixelBuffer to_view, from_view;
  uint32_t key = 0;
  HRESULT hr = DD_OK;
  size_t i = 0;
  for (; i < count; ++i) {
    const FastCopy& c = copies[i];
    const Surface* src = Ours(c.source);
    if (src != nullptr && src == run && c.flags == runFlags && queuedFailures == 0 &&
        c.from.right - c.from.left <= kNarrowKeyedWidth &&
        Inside(c.from, src->width_, src->height_) && c.x <= static_cast<DWORD>(width_) &&
        c.y <= static_cast<DWORD>(height_)) {
      const int dx = static_cast<int>(c.x), dy = static_cast<int>(c.y);
      const RECT to{dx, dy, dx + (c.from.right - c.from.left), dy + (c.from.bottom - c.from.top)};
      if (Inside(to, width_, height_)) {
        CopyKeyed32Fast(to_view, dx, dy, from_view, c.from, key);
        continue;
      }
    }
    RECT from = c.from;
    hr = BltFast(c.x, c.y, c.source, &from, c.flags);
    if (hr != DD_OK) break;
    run = nullptr;
    const bool keyed = (c.flags & DDBLTFAST_SRCCOLORKEY) != 0;
    if (src != nullptr && keyed && src->srcKey_ && kind_ != Kind::FlipPrimary &&
        CopiesNarrowKeyed(*src, &*src->srcKey_, c.from.right - c.from.left)) {
      run = src;
      runFlags = c.flags;
      to_view = View();
      from_view = src->View();
      key = src->srcKey_->low;
    }
  }
  if (made != nullptr) *made = i;
  return hr;
}

HRESULT Surface::Flip(IDirectDrawSurface7* target, DWORD flags) {
  if (HRESULT hr = TakeFailure("Flip")) return hr;
  if (kind_ != Kind::FlipPrimary || !back_) return DDERR_NOTFLIPPABLE;
  if ((target != nullptr && Ours(target) != back_.Get()) || (flags & ~DDFLIP_WAIT)) {
    return DDERR_INVALIDPARAMS;
  }
  if (lost_ || back_->lost_) return DDERR_SURFACELOST;
  if (Busy() || back_->Busy()) return DDERR_SURFACEBUSY;
  if (TakeStillDrawing()) return DDERR_WASSTILLDRAWING;
  Unpack();
  back_->Unpack();
  pixels_.swap(back_->pixels_);
  PixelsChanged();
  back_->PixelsChanged();
  Present();
  return DD_OK;
}

// --- Descriptions, attachments, keys, clippers ----------------------------------------------

HRESULT Surface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) {
  if (HRESULT hr = TakeFailure("GetAttachedSurface")) return hr;
  if (caps == nullptr || surface == nullptr) return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  // Every cap asked for must be present: BACKBUFFER alone matches, BACKBUFFER with PRIMARYSURFACE
  // does not. Zero is refused because it would match anything.
  if (!back_ || (caps->dwCaps & back_->caps_) != caps->dwCaps || caps->dwCaps == 0) {
    return DDERR_NOTFOUND;
  }
  // The caller gets a reference of its own and has to release it.
  back_->AddRef();
  *surface = back_.Get();
  return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC2* desc) {
  if (desc == nullptr || !ValidDescSize(desc->dwSize)) return DDERR_INVALIDPARAMS;
  FillDesc(*desc);
  return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (HRESULT hr = TakeFailure("SetColorKey")) return hr;
  // Only source-blit keys: nothing here draws with destination or overlay keys.
  if ((flags & ~DDCKEY_COLORSPACE) != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
  // The runs are those of the old key.
  Unpack();
  if (key == nullptr) {
    srcKey_.reset();
    PixelsChanged();
    return DD_OK;
  }
  const uint32_t low = key->dwColorSpaceLowValue;
  const uint32_t high = (flags & DDCKEY_COLORSPACE) ? key->dwColorSpaceHighValue : low;
  if (high < low) return DDERR_INVALIDPARAMS;
  srcKey_ = KeyRange{low, high};
  PixelsChanged();
  return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (key == nullptr || flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
  if (!srcKey_) return DDERR_NOCOLORKEY;
  *key = {srcKey_->low, srcKey_->high};
  return DD_OK;
}

// Null detaches the clipper. It has an effect only on the windowed primary, as the other kinds
// never consult it.
HRESULT Surface::SetClipper(IDirectDrawClipper* clipper) {
  if (HRESULT hr = TakeFailure("SetClipper")) return hr;
  clipper_ = ComPtr<Clipper>(static_cast<Clipper*>(clipper));
  return DD_OK;
}

HRESULT Surface::GetClipper(IDirectDrawClipper** clipper) {
  if (clipper == nullptr) return DDERR_INVALIDPARAMS;
  *clipper = nullptr;
  if (!clipper_) return DDERR_NOCLIPPERATTACHED;
  clipper_->AddRef();
  *clipper = clipper_.Get();
  return DD_OK;
}

// --- Memory access --------------------------------------------------------------------------

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE /*event*/) {
  if (HRESULT hr = TakeFailure("Lock")) return hr;
  if (desc == nullptr || !ValidDescSize(desc->dwSize) || (flags & ~DDLOCK_WAIT)) {
    return DDERR_INVALIDPARAMS;
  }
  if (kind_ == Kind::WindowedPrimary) return DDERR_UNSUPPORTED;
  if (lost_) return DDERR_SURFACELOST;
  // One thread: waiting would never see the surface come free.
  if (Busy()) return DDERR_SURFACEBUSY;
  const RECT area = rect != nullptr ? *rect : RECT{0, 0, width_, height_};
  if (!Inside(area, width_, height_)) return DDERR_INVALIDRECT;
  Unpack();
  FillDesc(*desc);
  desc->dwFlags |= DDSD_LPSURFACE;
  desc->lpSurface = pixels_.data() + static_cast<ptrdiff_t>(area.top) * pitch_ +
                    static_cast<ptrdiff_t>(area.left) * (format_.bits / 8);
  locked_ = true;
  PixelsChanged();
  return DD_OK;
}

// The rectangle is not needed, since a surface has at most one lock at a time.
HRESULT Surface::Unlock(RECT* /*rect*/) {
  if (!locked_) return DDERR_NOTLOCKED;
  locked_ = false;
  PixelsChanged();  // the caller may have written up to the last moment
  if (kind_ == Kind::FlipPrimary) Present();
  return DD_OK;
}

HRESULT Surface::GetDC(HDC* dc) {
  if (HRESULT hr = TakeFailure("GetDC")) return hr;
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  *dc = nullptr;
  // The windowed primary has no memory of its own to draw into.
  if (kind_ == Kind::WindowedPrimary) return DDERR_CANTCREATEDC;
  if (lost_) return DDERR_SURFACELOST;
  if (Busy()) return DDERR_SURFACEBUSY;
  // The context draws straight into pixels_, so there is nothing to copy back in ReleaseDC.
  dc_ = CreateDCForPixels(View());
  if (dc_ == nullptr) return DDERR_CANTCREATEDC;
  *dc = dc_;
  PixelsChanged();
  return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
  // Null is tested on its own because dc_ is null when no context is out, and the two would
  // compare equal.
  if (dc == nullptr || dc != dc_) return DDERR_INVALIDPARAMS;
  DeleteDC(dc_);
  dc_ = nullptr;
  PixelsChanged();
  if (kind_ == Kind::FlipPrimary) Present();
  return DD_OK;
}

// --- Loss -----------------------------------------------------------------------------------

void Surface::RestoreNow() {
  if (!lost_) return;
  if (packed_) {
    packed_.reset();
    pixels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height_), 0);
  }
  std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
  PixelsChanged();
  lost_ = false;
}

// Called on the back buffer, it restores that buffer alone; the front stays lost.
HRESULT Surface::Restore() {
  if (HRESULT hr = TakeFailure("Restore")) return hr;
  RestoreNow();
  // Restoring a flipping primary restores its whole chain.
  if (back_) back_->RestoreNow();
  return DD_OK;
}

// Reports this surface only; a flipping primary does not answer for its back buffer.
HRESULT Surface::IsLost() {
  return lost_ ? DDERR_SURFACELOST : DD_OK;
}

}  // namespace ddraw::detail

namespace ddraw {

bool KeepOnlyUnkeyedRuns(IDirectDrawSurface7* surface) {
  return surface != nullptr && static_cast<detail::Surface*>(surface)->Pack();
}

HRESULT BltFastMany(IDirectDrawSurface7* target, const FastCopy* copies, size_t count,
                    size_t* made) {
  if (target == nullptr || (copies == nullptr && count > 0)) {
    if (made != nullptr) *made = 0;
    return DDERR_INVALIDPARAMS;
  }
  return static_cast<detail::Surface*>(target)->BltFastMany(copies, count, made);
}

size_t SurfacePixelBytes(IDirectDrawSurface7* surface) {
  return surface != nullptr ? static_cast<detail::Surface*>(surface)->PixelBytes() : 0;
}

}  // namespace ddraw
