// GDI: bitmaps (device-independent, every layout), device contexts, stretching with format
// conversion, pixels, fonts and opaque text. Handles are pointers to GDI objects; every call
// checks that a handle names a live object of the right kind and fails cleanly otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/PixelBuffer.h"
#include "platform/win/WinApi.h"

using HANDLE = void*;

namespace gdi {
class GdiObject;
class BitmapObject;
class FontObject;
class BrushObject;
class DeviceContext;
}  // namespace gdi

using HGDIOBJ = gdi::GdiObject*;
using HBITMAP = gdi::BitmapObject*;
using HFONT = gdi::FontObject*;
using HBRUSH = gdi::BrushObject*;
using HDC = gdi::DeviceContext*;

// Object kinds (GetObjectType).
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_MEMDC = 10;

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;
constexpr DWORD BI_JPEG = 4;
constexpr DWORD BI_PNG = 5;

constexpr UINT DIB_RGB_COLORS = 0;

constexpr DWORD SRCCOPY = 0x00CC0020;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADFROMFILE = 0x0010;
constexpr UINT LR_CREATEDIBSECTION = 0x2000;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE RUSSIAN_CHARSET = 204;

constexpr int LF_FACESIZE = 32;

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
  WORD bfType = 0;
  DWORD bfSize = 0;
  WORD bfReserved1 = 0;
  WORD bfReserved2 = 0;
  DWORD bfOffBits = 0;
};
#pragma pack(pop)

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

// A header followed by the colour table, or by three DWORD masks for BI_BITFIELDS (stored in
// the first three bmiColors entries, as in the file layout).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {0, 0, 0};
  HANDLE dshSection = nullptr;
  DWORD dsOffset = 0;
};

struct LOGFONTA {
  LONG lfHeight = 0;  // negative: character height; positive: cell height; 0: default
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICA {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  BYTE tmFirstChar = 32;
  BYTE tmLastChar = 255;
  BYTE tmDefaultChar = 0x98;
  BYTE tmBreakChar = 32;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmCharSet = DEFAULT_CHARSET;
};

// --- Bitmaps ---------------------------------------------------------------------------------
// bits receives the address of the pixel memory (as stored: bottom-up unless biHeight < 0).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// A 32-bit bitmap, as the display's device-compatible format.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap by name: without LR_LOADFROMFILE from the program's embedded resources only, with it
// from the file (found without regard to case when the exact name is missing); a caller wanting
// "resource, else file" makes both calls. cx, cy: 0 keeps the bitmap's own size, otherwise it
// is scaled (nearest neighbour). Returns a DIB section or null.
HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);

// --- Objects ---------------------------------------------------------------------------------
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// BITMAP for bitmaps (DIBSECTION when size allows), LOGFONTA for fonts. Returns bytes written.
int GetObject(HGDIOBJ object, int size, void* out);
DWORD GetObjectType(HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

// --- Owning handles --------------------------------------------------------------------------
namespace gdi {
// Owns a GDI object and ends it with DeleteObject, so a bitmap (or font) made for a while is not
// leaked on an early return.
struct ObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <class Object>
using Owned = std::unique_ptr<Object, ObjectDeleter>;
using OwnedBitmap = Owned<BitmapObject>;
}  // namespace gdi

// --- Device contexts -------------------------------------------------------------------------
// GetDC(nullptr) is the screen; GetDC(window) draws into the window's client area.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// A device context over memory owned by the caller (the DirectDraw surfaces hand one out).
// The memory must outlive the context; release it with DeleteDC.
HDC CreateDCForPixels(const gdi::PixelBuffer& pixels);

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

HBRUSH CreateSolidBrush(COLORREF color);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// --- Text ------------------------------------------------------------------------------------
// Text is Windows-1251 bytes.
HFONT CreateFontIndirect(const LOGFONTA* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// Opaque by default: every character cell takes the background colour first.
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
// Width = sum of the characters' advances; height = the font's cell height.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRICA* metrics);
// Our own: when text cannot be drawn with a font (null: the default font) because no face for
// it is to be had, the font and the file it needs, for the error message; empty when it can.
std::string MissingFontDescription(HFONT font);

// The object classes, so that every kind of handle converts to HGDIOBJ.
#include "platform/gdi/GdiObjects.h"
