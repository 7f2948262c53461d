// Colours, fonts, brushes, canvases and bitmaps of the form framework, on top of GDI.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Classes.h"
#include "platform/gdi/Gdi.h"

// TColor: 0x00BBGGRR, or a system colour (0x80000000 | index) resolved by ColorToRGB.
using TColor = uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnText = 0x80000012;

// The plain RGB value of a colour (system colours take the classic desktop scheme).
COLORREF ColorToRGB(TColor Color);

enum class TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;
constexpr TFontStyles fsBold = 1;
constexpr TFontStyles fsItalic = 2;
constexpr TFontStyles fsUnderline = 4;
constexpr TFontStyles fsStrikeOut = 8;

// A font description; the GDI font behind Handle() is made when first asked for and again after
// any attribute changed.
class TFont : public TObject {
 public:
  TFont();
  ~TFont() override;
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: character height in pixels
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  BYTE Charset = DEFAULT_CHARSET;
  int PixelsPerInch = 96;

  int Size() const;          // points
  void SetSize(int Points);  // sets Height
  void Assign(const TFont& Source);
  HFONT Handle();
  // True when Handle() would hand out the font it already has.
  bool HandleValid() const;
  // Notify is called with the font as it is destroyed, so that whoever keeps a plain reference
  // to it can let go. Asking again with the same function does nothing.
  using TFreeNotify = void (*)(TFont* Font);
  void FreeNotification(TFreeNotify Notify);

 private:
  LOGFONTA Describe() const;
  HFONT FHandle = nullptr;
  LOGFONTA FHandleFor;
  std::vector<TFreeNotify> FFreeNotifies;
};

enum class TBrushStyle { bsSolid, bsClear };
constexpr TBrushStyle bsSolid = TBrushStyle::bsSolid;
constexpr TBrushStyle bsClear = TBrushStyle::bsClear;

class TBrush : public TObject {
 public:
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

class TGraphic;

// Drawing on a device context. The context comes from the canvas's owner (a window or a bitmap)
// through RequireHandle.
class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;
  HDC Handle();
  TBrush* Brush() { return FBrush.get(); }
  TFont* Font() { return FFont.get(); }

  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Color);
  void FillRect(const TRect& Rect);
  // Copies Source of another canvas onto Dest, stretching when the sizes differ.
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& Rect, TGraphic* Graphic);
  TSize TextExtent(const std::string& Text);
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }
  // Opaque (on the brush colour) while the brush is solid, else transparent.
  void TextOut(int X, int Y, const std::string& Text);

 protected:
  // Makes the device context; null when there is nothing to draw on.
  virtual HDC CreateHandle() = 0;
  // Gives the device context back (the owner's pixels are about to change).
  virtual void FreeHandle() = 0;
  void PrepareText(HDC dc);
  HDC FHandle = nullptr;
  HGDIOBJ FStockFont = nullptr;  // the context's own font, selected while ours is replaced

 private:
  std::unique_ptr<TBrush> FBrush;
  std::unique_ptr<TFont> FFont;
  friend class TBitmap;
};

class TGraphic : public TObject {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  // Draws the picture stretched over Rect of the canvas.
  virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;
  virtual void LoadFromFile(const std::string& FileName) = 0;
  virtual void SaveToFile(const std::string& FileName) = 0;
};

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
constexpr TPixelFormat pfDevice = TPixelFormat::pfDevice;
constexpr TPixelFormat pf1bit = TPixelFormat::pf1bit;
constexpr TPixelFormat pf4bit = TPixelFormat::pf4bit;
constexpr TPixelFormat pf8bit = TPixelFormat::pf8bit;
constexpr TPixelFormat pf15bit = TPixelFormat::pf15bit;
constexpr TPixelFormat pf16bit = TPixelFormat::pf16bit;
constexpr TPixelFormat pf24bit = TPixelFormat::pf24bit;
constexpr TPixelFormat pf32bit = TPixelFormat::pf32bit;
constexpr TPixelFormat pfCustom = TPixelFormat::pfCustom;

class TBitmapCanvas;

// A bitmap's pixel memory for code that works on whole rows (sprites, masks): row addresses, the
// pixel size and the conversions between raw values and colours that the canvas itself uses.
// Valid until the bitmap changes size or pixel format; empty for a bitmap without pixels.
class TBitmapPixels {
 public:
  bool Valid() const { return FBits != nullptr && FWidth > 0 && FHeight > 0; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int BitCount() const { return FBitCount; }
  uint8_t* Row(int Y) const { return FBits + FStride * Y; }
  TColor RawToColor(uint32_t Raw) const;
  uint32_t ColorToRaw(TColor Color) const;
  // Raw values, or colours, of Count pixels of row Y from column X on (inside the bitmap).
  void ReadRaw(int X, int Y, int Count, uint32_t* Out) const;
  void ReadColors(int X, int Y, int Count, TColor* Out) const;
  // Writes Raw into Count pixels of row Y from column X on.
  void FillRaw(int X, int Y, int Count, uint32_t Raw) const;
  // Raw values mean the same colours in both (same size, masks and palette).
  bool SameLayout(const TBitmapPixels& Other) const;

 private:
  friend class TBitmap;
  gdi::PixelBuffer Buffer() const;
  uint8_t* FBits = nullptr;
  ptrdiff_t FStride = 0;
  int FWidth = 0;
  int FHeight = 0;
  int FBitCount = 0;
  uint32_t FMasks[3] = {0, 0, 0};
  const void* FPalette = nullptr;
  int FPaletteSize = 0;
};

// A device-independent bitmap with a canvas. A new bitmap is in the device's format (32 bits)
// until PixelFormat is set; setting it converts the pixels.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  int Width() const override;
  int Height() const override;
  bool Empty() const override;
  void SetWidth(int Value);
  void SetHeight(int Value);
  // Keeps the picture's top-left part; new area takes the canvas's brush colour.
  void SetSize(int AWidth, int AHeight);
  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat Value);
  // Address of row Row (0 = top); null outside the bitmap. Valid until the size or the pixel
  // format changes.
  void* ScanLine(int Row);
  TBitmapPixels Pixels();
  TCanvas* Canvas();
  // The bitmap's handle, free for use elsewhere: the canvas lets go of it first (a bitmap can be
  // selected into one device context only).
  HBITMAP Handle();
  // Takes ownership of a bitmap handle (as from LoadImage); the previous one is deleted.
  void SetHandle(HBITMAP Value);
  void Assign(const TBitmap& Source);

  // Raises EFOpenError when the file cannot be opened, EInvalidGraphic when it is no valid
  // bitmap; the bitmap is unchanged then.
  void LoadFromFile(const std::string& FileName) override;
  void LoadFromStream(TStream& Stream);
  // A bitmap compiled into the program under ResName (a form's stored pictures). Raises
  // EResNotFound when there is none, EInvalidGraphic when it is no valid bitmap; the bitmap is
  // unchanged then. The program has one module, so Instance only names it.
  void LoadFromResourceName(HINSTANCE Instance, const std::string& ResName);
  void SaveToFile(const std::string& FileName) override;
  void SaveToStream(TStream& Stream);
  void Draw(TCanvas& Canvas, const TRect& Rect) override;

 private:
  friend class TBitmapCanvas;
  void Replace(HBITMAP Value);
  HBITMAP FHandle = nullptr;
  bool FDevice = true;
  TPixelFormat FPendingFormat = pfDevice;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};

// A picture property: owns one bitmap.
class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;
  TBitmap* Bitmap() { return FBitmap.get(); }
  TGraphic* Graphic() { return FBitmap->Empty() ? nullptr : FBitmap.get(); }
  int Width() const { return FBitmap->Width(); }
  int Height() const { return FBitmap->Height(); }
  void LoadFromFile(const std::string& FileName) { FBitmap->LoadFromFile(FileName); }
  void Assign(const TBitmap& Source) { FBitmap->Assign(Source); }

 private:
  std::unique_ptr<TBitmap> FBitmap;
};
