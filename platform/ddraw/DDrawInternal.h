// The objects behind the DirectDraw interfaces, and the hook state they consult.
#pragma once

#include <optional>
#include <vector>

#include "platform/ddraw/BltKernels.h"
#include "platform/ddraw/DDrawBatch.h"
#include "platform/ddraw/DDraw.h"

namespace ddraw::detail {

struct PixelFormat {
  int bits = 32;
  uint32_t red = 0x00FF0000;
  uint32_t green = 0x0000FF00;
  uint32_t blue = 0x000000FF;
  friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};
// The 16 (with masks), 24 and 32 layouts we support; masks of 24 and 32 made standard.
std::optional<PixelFormat> MakeFormat(int bits, uint32_t red, uint32_t green, uint32_t blue);
DDPIXELFORMAT ToDDPixelFormat(const PixelFormat& format);

// --- Hook state -----------------------------------------------------------------------------
// How many failures FailNext has queued and no call has taken yet. Every call checks its hook,
// so the usual case, none queued, must not look the operation's name up.
extern int queuedFailures;
HRESULT TakeQueuedFailure(const char* operation);
// S_OK, or the failure queued for this operation by FailNext (consumed).
inline HRESULT TakeFailure(const char* operation) {
  return queuedFailures == 0 ? S_OK : TakeQueuedFailure(operation);
}
// True when this blit or flip is to report DDERR_WASSTILLDRAWING (consumed).
bool TakeStillDrawing();
PixelFormat DefaultDisplayFormat();

class Surface;
class DirectDrawObject;
void RegisterSurface(Surface* surface);
void UnregisterSurface(Surface* surface);
void CountDirectDraw(int delta);
void CountClipper(int delta);

bool ValidDescSize(DWORD size);

class Clipper final : public IDirectDrawClipper {
 public:
  Clipper() { CountClipper(1); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT SetHWnd(DWORD flags, HWND hwnd) override;
  HRESULT GetHWnd(HWND* hwnd) override;
  HWND Window() const { return hwnd_; }

 private:
  ~Clipper() override { CountClipper(-1); }
  ULONG refs_ = 1;
  HWND hwnd_ = nullptr;
};

class DirectDrawObject final : public IDirectDraw7 {
 public:
  DirectDrawObject() { CountDirectDraw(1); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override;
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD refreshRate,
                         DWORD flags) override;
  HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void* outer) override;
  HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) override;
  HRESULT RestoreAllSurfaces() override;

  // Format of new surfaces: the mode's in exclusive mode once set, else the default.
  PixelFormat DisplayFormat() const;
  HWND Window() const { return hwnd_; }
  void Attach(Surface* surface) { surfaces_.push_back(surface); }
  void Detach(Surface* surface);
  void PrimaryGone() { primary_ = nullptr; }

 private:
  ~DirectDrawObject() override;
  void LeaveFullScreen();

  ULONG refs_ = 1;
  HWND hwnd_ = nullptr;
  bool levelSet_ = false;
  bool exclusive_ = false;
  bool modeSet_ = false;
  int modeWidth_ = 0;
  int modeHeight_ = 0;
  PixelFormat modeFormat_;
  Surface* primary_ = nullptr;      // not owned
  std::vector<Surface*> surfaces_;  // not owned; each removes itself when it dies
};

class Surface final : public IDirectDrawSurface7 {
 public:
  enum class Kind { Offscreen, WindowedPrimary, FlipPrimary, BackBuffer };

  Surface(DirectDrawObject* owner, Kind kind, int width, int height, const PixelFormat& format,
          DWORD caps);

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT Blt(RECT* dst, IDirectDrawSurface7* src, RECT* srcRect, DWORD flags,
              DDBLTFX* fx) override;
  HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* src, RECT* srcRect, DWORD flags) override;
  HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
  HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** surface) override;
  HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
  HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override;
  HRESULT Unlock(RECT* rect) override;
  HRESULT GetDC(HDC* dc) override;
  HRESULT ReleaseDC(HDC dc) override;
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) override;
  HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) override;
  HRESULT Restore() override;
  HRESULT IsLost() override;
  HRESULT SetClipper(IDirectDrawClipper* clipper) override;
  HRESULT GetClipper(IDirectDrawClipper** clipper) override;

  void MarkLost() { lost_ = true; }
  // Restores without consulting the hooks (RestoreAllSurfaces).
  void RestoreNow();
  // The flipping primary's back buffer; the primary holds a reference to it.
  void AttachBackBuffer(Surface* back);
  // The pixels, unpacked first if they were packed.
  gdi::PixelBuffer View() const;
  // Keeps only the unkeyed runs of a colour-keyed off-screen surface (PackedRuns), drawn from
  // by keyed blits as they are; anything else that reads or writes the pixels unpacks them
  // first. False, and nothing changes, when there is no key, the surface is busy or lost, or its
  // keyed pixels are not all one value.
  bool Pack();
  // What the pixels take now: packed runs and their tables, or the whole picture.
  size_t PixelBytes() const;
  // ddraw::BltFastMany into this surface.
  HRESULT BltFastMany(const FastCopy* copies, size_t count, size_t* made);

 private:
  ~Surface() override;
  bool Busy() const { return locked_ || dc_ != nullptr; }
  // Whether a keyed BltFast of a rectangle this wide from src takes the narrow way (no runs).
  bool CopiesNarrowKeyed(const Surface& src, const KeyRange* key, int width) const;
  // Every write to the pixels or the key goes through here: the span table no longer holds.
  void PixelsChanged() { spansValid_ = false; }
  // The unkeyed runs for srcKey_, built on first use after a change.
  const SpanTable& OpaqueSpans();
  // Gives back the whole picture of a packed surface; nothing otherwise.
  void Unpack() const;
  // The view without the pixels' address: the layout and size only, packed or not.
  gdi::PixelBuffer Layout() const;
  void FillDesc(DDSURFACEDESC2& desc) const;
  // Shows the flipping primary's picture in the window.
  void Present();
  HRESULT BltToWindow(const RECT* dst, Surface* src, const RECT& srcRect, DWORD flags,
                      const DDBLTFX* fx);

  ULONG refs_ = 1;
  ComPtr<DirectDrawObject> owner_;
  Kind kind_;
  int width_;
  int height_;
  PixelFormat format_;
  DWORD caps_;
  std::vector<uint8_t> pixels_;  // rows of pitch_ bytes; empty for the windowed primary
  int pitch_ = 0;
  bool lost_ = false;
  bool locked_ = false;
  HDC dc_ = nullptr;
  std::optional<KeyRange> srcKey_;
  SpanTable spans_;  // kept allocated between rebuilds
  bool spansValid_ = false;
  // Set while the pixels are kept as runs only; pixels_ is empty then, spans_ valid.
  mutable std::optional<PackedRuns> packed_;
  ComPtr<Clipper> clipper_;
  ComPtr<Surface> back_;      // the flipping primary's back buffer
  Surface* front_ = nullptr;  // the back buffer's primary, not owned
};

}  // namespace ddraw::detail
