// VornDisplay: the engine's door to the screen. TDisplay owns the DirectDraw object, the
// primary surface and one back buffer, and makes the off-screen surfaces everything else draws
// from; TSurface wraps one off-screen surface with an optional source colour key. Every
// operation returns an HRESULT; nothing here raises.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawBatch.h"
#include "platform/forms/Graphics.h"

class TSurface : public TObject {
 public:
  TSurface();
  ~TSurface() override;

  [[nodiscard]] HRESULT CreateDDSurface(IDirectDraw7* DirectDraw, DDSURFACEDESC2& Desc);
  HRESULT DestroySurface();
  // Stretches the bitmap's rectangle (X, Y, Width, Height) over the whole surface; Width or
  // Height 0 takes the bitmap's own.
  [[nodiscard]] HRESULT DrawBitmap(HBITMAP Bitmap, int X, int Y, int Width, int Height);
  // One line of opaque text at (X, Y); Font 0 is the device context's default font.
  [[nodiscard]] HRESULT DrawText(HFONT Font, const std::string& Text, int X, int Y,
                                 TColor Background, TColor Foreground);
  [[nodiscard]] HRESULT SetColorKey(TColor Color);
  // The raw pixel value Color has in this surface (0xFFFFFFFF: the current top-left pixel).
  uint32_t ColorToPixel(TColor Color);
  bool IsColorKeyed() const { return FColorKeyed; }
  // A counted reference; empty when there is no surface.
  void GetDDrawSurface(ComPtr<IDirectDrawSurface7>& DDSurface) const;

  ComPtr<IDirectDrawSurface7> FDDSurface;
  DDSURFACEDESC2 FDesc{};
  bool FColorKeyed = false;
  int32_t FHeight = 0;
  int32_t FWidth = 0;
  uint8_t FPixelLayout = 0;  // 0 other, 1 16-bit 5-5-5, 2 16-bit 5-6-5, 3 other 16, 4 24, 5 32
};

class TDisplay : public TObject {
 public:
  TDisplay();
  ~TDisplay() override;

  [[nodiscard]] HRESULT CreateWindowedDisplay(HWND Wnd, int Width, int Height, int Left, int Top);
  [[nodiscard]] HRESULT CreateFullScreenDisplay(HWND Wnd, int Width, int Height, int BitsPerPixel);
  virtual HRESULT DestroyObjects();

  // FillColor is a raw pixel value of the back buffer's format.
  [[nodiscard]] HRESULT Clear(uint32_t FillColor);
  // Draws SrcRect of Surface (null: all of it) at (X, Y), clipped to the back buffer and the
  // surface, colour-keyed when the surface is.
  [[nodiscard]] HRESULT Blt(int X, int Y, TSurface* Surface, const RECT* SrcRect);
  // Blt in two steps, for many small copies a frame: PlanBlt clips as Blt does and appends the
  // copy Blt would make now (none when nothing is left) to Copies, or returns Blt's error;
  // BltMany then makes the copies planned, in order (ddraw::BltFastMany). The surfaces must stay
  // as they are in between.
  [[nodiscard]] HRESULT PlanBlt(int X, int Y, TSurface* Surface, const RECT* SrcRect,
                                std::vector<ddraw::FastCopy>& Copies) const;
  [[nodiscard]] HRESULT BltMany(const std::vector<ddraw::FastCopy>& Copies);
  [[nodiscard]] HRESULT BltFast(int X, int Y, IDirectDrawSurface7* DDSurface, RECT* SrcRect,
                                DWORD Flags);
  [[nodiscard]] HRESULT ShowBackBuffer();
  HRESULT UpdateScreenRect();
  void GetDirectDraw(ComPtr<IDirectDraw7>& DirectDraw) const;

  // Surface makers: the out argument holds nothing after a failure up to the creation of the
  // DirectDraw surface; a failure while drawing into it leaves the surface there.
  [[nodiscard]] HRESULT CreateSurface(std::unique_ptr<TSurface>* Surface, int Width, int Height);
  [[nodiscard]] HRESULT CreateSurfaceFromBitmap(std::unique_ptr<TSurface>* Surface,
                                                const std::string& FileName, int DesiredWidth,
                                                int DesiredHeight);
  [[nodiscard]] HRESULT CreateSurfaceFromText(std::unique_ptr<TSurface>* Surface, HFONT Font,
                                              const std::string& Text, TColor Background,
                                              TColor Foreground);

  bool FIsWindowed = false;
  HWND FWnd = nullptr;
  ComPtr<IDirectDraw7> FDirectDraw;
  ComPtr<IDirectDrawSurface7> FFrontBuffer;
  ComPtr<IDirectDrawSurface7> FBackBuffer;
  RECT FScreenRect{};
  int32_t FHeight = 0;
  int32_t FWidth = 0;
  int32_t FOffsetX = 0;
  int32_t FOffsetY = 0;
};
