// A software DirectDraw 7: the DirectDraw object, surfaces in memory in the display's pixel
// format, clippers bound to windows. The primary surface is the screen: in windowed mode a blit
// onto it lands in the clipper window's client area; in exclusive mode the flipping primary is
// the window's full-screen picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ddraw/ComPtr.h"
#include "platform/ddraw/DDErrors.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Guid.h"
#include "platform/win/WinApi.h"

// --- Interface identifiers -------------------------------------------------------------------
inline constexpr GUID IID_IDirectDraw7 = {
    0x15e65ec0, 0x3b9c, 0x11d2, {0xb9, 0x2f, 0x00, 0x60, 0x97, 0x97, 0xea, 0x5b}};

// --- Flags -----------------------------------------------------------------------------------
constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;

constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
constexpr DWORD DDSD_CKSRCBLT = 0x00010000;

constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_3DDEVICE = 0x00002000;
constexpr DWORD DDSCAPS_VISIBLE = 0x00008000;

constexpr DWORD DDPF_FOURCC = 0x00000004;
constexpr DWORD DDPF_RGB = 0x00000040;

constexpr DWORD DDBLT_COLORFILL = 0x00000400;
constexpr DWORD DDBLT_WAIT = 0x01000000;

constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x00000000;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x00000001;
constexpr DWORD DDBLTFAST_WAIT = 0x00000010;

constexpr DWORD DDFLIP_WAIT = 0x00000001;

constexpr DWORD DDLOCK_WAIT = 0x00000001;

constexpr DWORD DDCKEY_COLORSPACE = 0x00000001;  // the key is the range low..high
constexpr DWORD DDCKEY_SRCBLT = 0x00000008;

// --- Descriptions ----------------------------------------------------------------------------
struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;
  DWORD dwColorSpaceHighValue = 0;
};

struct DDPIXELFORMAT {
  DWORD dwSize = 32;
  DWORD dwFlags = 0;
  DWORD dwFourCC = 0;
  DWORD dwRGBBitCount = 0;
  DWORD dwRBitMask = 0;
  DWORD dwGBitMask = 0;
  DWORD dwBBitMask = 0;
  DWORD dwRGBAlphaBitMask = 0;
};
static_assert(sizeof(DDPIXELFORMAT) == 32);

struct DDSCAPS2 {
  DWORD dwCaps = 0;
  DWORD dwCaps2 = 0;
  DWORD dwCaps3 = 0;
  DWORD dwCaps4 = 0;
};

// The fields in DirectDraw's order. Callers put 124 in dwSize, the size with 32-bit pointers.
// With 64-bit pointers lpSurface is aligned to offset 40 and is 8 bytes wide, so every later
// field moves 8 bytes on and sizeof is 136. Both 124 and sizeof are accepted as dwSize.
struct DDSURFACEDESC2 {
  DWORD dwSize = 0;
  DWORD dwFlags = 0;
  DWORD dwHeight = 0;
  DWORD dwWidth = 0;
  union {
    LONG lPitch = 0;
    DWORD dwLinearSize;
  };
  union {
    DWORD dwBackBufferCount = 0;
    DWORD dwDepth;
  };
  DWORD dwRefreshRate = 0;
  DWORD dwAlphaBitDepth = 0;
  DWORD dwReserved = 0;
  void* lpSurface = nullptr;
  DDCOLORKEY ddckCKDestOverlay;
  DDCOLORKEY ddckCKDestBlt;
  DDCOLORKEY ddckCKSrcOverlay;
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
  DWORD dwTextureStage = 0;
};
constexpr DWORD kDDSurfaceDesc2Size = 124;
static_assert(offsetof(DDSURFACEDESC2, dwTextureStage) + sizeof(DWORD) ==
              kDDSurfaceDesc2Size + (sizeof(void*) == 8 ? 8 : 0));

// Blit effects. Only the fill colour is used; the Z-buffer, alpha and pattern fields are kept
// as plain 32-bit values so that the record has its 100-byte size.
struct DDBLTFX {
  DWORD dwSize = 0;
  DWORD dwDDFX = 0;
  DWORD dwROP = 0;
  DWORD dwDDROP = 0;
  DWORD dwRotationAngle = 0;
  DWORD dwZBufferOpCode = 0;
  DWORD dwZBufferLow = 0;
  DWORD dwZBufferHigh = 0;
  DWORD dwZBufferBaseDest = 0;
  DWORD dwZDestConstBitDepth = 0;
  DWORD dwZDestConst = 0;
  DWORD dwZSrcConstBitDepth = 0;
  DWORD dwZSrcConst = 0;
  DWORD dwAlphaEdgeBlendBitDepth = 0;
  DWORD dwAlphaEdgeBlend = 0;
  DWORD dwReserved = 0;
  DWORD dwAlphaDestConstBitDepth = 0;
  DWORD dwAlphaDestConst = 0;
  DWORD dwAlphaSrcConstBitDepth = 0;
  DWORD dwAlphaSrcConst = 0;
  DWORD dwFillColor = 0;  // raw pixel value in the destination's format
  DDCOLORKEY ddckDestColorkey;
  DDCOLORKEY ddckSrcColorkey;
};
static_assert(sizeof(DDBLTFX) == 100);

// --- Interfaces ------------------------------------------------------------------------------
// Objects delete themselves when their count falls to 0. Every surface and clipper handed to a
// method must come from this implementation.

class IDirectDrawClipper {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // flags must be 0; the window's client area is where blits onto the primary land.
  [[nodiscard]] virtual HRESULT SetHWnd(DWORD flags, HWND hwnd) = 0;
  [[nodiscard]] virtual HRESULT GetHWnd(HWND* hwnd) = 0;

 protected:
  virtual ~IDirectDrawClipper() = default;
};

class IDirectDrawSurface7 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Stretching copy (nearest pixel) or, with DDBLT_COLORFILL, a fill with fx->dwFillColor.
  // Null rectangles mean the whole surface. On the windowed primary dst is in screen
  // coordinates and the result is clipped to the clipper window's client area.
  [[nodiscard]] virtual HRESULT Blt(RECT* dst, IDirectDrawSurface7* src, RECT* srcRect, DWORD flags,
                                    DDBLTFX* fx) = 0;
  // Unscaled copy to (x, y), optionally skipping pixels that match the source's colour key.
  // Rectangles that leave either surface fail with DDERR_INVALIDRECT; nothing is clipped.
  [[nodiscard]] virtual HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* src, RECT* srcRect,
                                        DWORD flags) = 0;
  [[nodiscard]] virtual HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) = 0;
  [[nodiscard]] virtual HRESULT GetAttachedSurface(DDSCAPS2* caps,
                                                   IDirectDrawSurface7** surface) = 0;
  [[nodiscard]] virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) = 0;
  [[nodiscard]] virtual HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags,
                                     HANDLE event) = 0;
  [[nodiscard]] virtual HRESULT Unlock(RECT* rect) = 0;
  [[nodiscard]] virtual HRESULT GetDC(HDC* dc) = 0;
  [[nodiscard]] virtual HRESULT ReleaseDC(HDC dc) = 0;
  [[nodiscard]] virtual HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  [[nodiscard]] virtual HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key) = 0;
  [[nodiscard]] virtual HRESULT Restore() = 0;
  [[nodiscard]] virtual HRESULT IsLost() = 0;
  [[nodiscard]] virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
  [[nodiscard]] virtual HRESULT GetClipper(IDirectDrawClipper** clipper) = 0;

 protected:
  virtual ~IDirectDrawSurface7() = default;
};

class IDirectDraw7 {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  [[nodiscard]] virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  // bpp 16 is 5-6-5, 24 and 32 are 8 bits a channel; 15 picks 16-bit 5-5-5 (our extension).
  // Needs the exclusive level; the window's picture then fills the screen.
  [[nodiscard]] virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp,
                                               DWORD refreshRate, DWORD flags) = 0;
  [[nodiscard]] virtual HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface,
                                              void* outer) = 0;
  [[nodiscard]] virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper,
                                              void* outer) = 0;
  [[nodiscard]] virtual HRESULT RestoreAllSurfaces() = 0;

 protected:
  virtual ~IDirectDraw7() = default;
};

// driver must be null (the default display), iid IID_IDirectDraw7, outer null. *out receives
// an IDirectDraw7* stored as void*.
[[nodiscard]] HRESULT DirectDrawCreateEx(const GUID* driver, void** out, REFIID iid, void* outer);
