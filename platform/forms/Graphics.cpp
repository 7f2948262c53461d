// Fonts, canvases and bitmaps of the form framework.
#include "platform/forms/Graphics.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/PictureCodec.h"
#include "platform/gdi/Convert.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Resources.h"
#include "platform/win/FileNames.h"

// Implements colours, fonts, drawing canvases and bitmaps on top of GDI handles. Handles are made
// late: a canvas gets its device context at the first drawing call, and a font is created again
// when its description has changed. A bitmap's pixels live in an object behind FHandle, reached
// through Object, while its canvas selects that handle into a memory context. Before the handle is
// replaced, converted or handed out, that context is freed, and it comes back at the next drawing.
// Loaders decode completely before they replace the old picture, so a failed load leaves it in
// place.
COLORREF ColorToRGB(TColor Color) {
  // With the top bit clear the value is already a plain colour. With it set, the low byte picks a
  // system colour: 0x8000000F selects 15, the button face.
  if ((Color & 0x80000000u) == 0) return Color & 0x00FFFFFFu;
  switch (Color & 0xFFu) {
    case 5:  // window background
      return RGB(255, 255, 255);
    case 8:   // window text
    case 18:  // button text
      return RGB(0, 0, 0);
    case 15:  // button face: the classic grey of dialogs and forms
      return RGB(212, 208, 200);
    default:
      return RGB(128, 128, 128);
  }
}

// --- TFont -------------------------------------------------------------------------------------

TFont::TFont() = default;

TFont::~TFont() {
  // The callbacks run before the handle is deleted, so they still receive a whole font. They are
  // called in the order of registration.
  for (const TFreeNotify notify : FFreeNotifies) notify(this);
  if (FHandle != nullptr) DeleteObject(FHandle);
}

void TFont::FreeNotification(TFreeNotify Notify) {
  if (Notify == nullptr) return;
  // A function registered twice is kept once, so it is called a single time per font.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), Notify) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(Notify);
  }
}

// The inverse of SetSize, rounded to whole points. At 96 pixels per inch a Height of -11 gives
// (792 + 48) / 96, which is 8 after integer division.
int TFont::Size() const {
  // Height = -Size * PixelsPerInch / 72, rounded.
  return -(Height * 72 - (Height < 0 ? PixelsPerInch / 2 : -PixelsPerInch / 2)) / PixelsPerInch;
}

void TFont::SetSize(int Points) {
  const int scaled = Points * PixelsPerInch;
  // Adding half the divisor, with the sign of the value, rounds to the nearest pixel: 8 points at
  // 96 pixels per inch is (768 + 36) / 72 = 11, stored as -11.
  Height = -((scaled + (scaled >= 0 ? 36 : -36)) / 72);
}

// Copies the description, not the handle or the registered callbacks. Handle sees the difference
// at its next call and makes a matching font.
void TFont::Assign(const TFont& Source) {
  Name = Source.Name;
  Height = Source.Height;
  Style = Source.Style;
  Color = Source.Color;
  Charset = Source.Charset;
  PixelsPerInch = Source.PixelsPerInch;
}

LOGFONTA TFont::Describe() const {
  LOGFONTA wanted;
  wanted.lfHeight = Height;
  wanted.lfWeight = (Style & fsBold) ? FW_BOLD : FW_NORMAL;
  wanted.lfItalic = (Style & fsItalic) ? 1 : 0;
  wanted.lfUnderline = (Style & fsUnderline) ? 1 : 0;
  wanted.lfStrikeOut = (Style & fsStrikeOut) ? 1 : 0;
  wanted.lfCharSet = Charset;
  // The name is cut to LF_FACESIZE - 1 characters, and strncpy fills a shorter one up with zeros.
  // HandleValid compares bytes, so leftovers after the name would make equal fonts look different.
  std::strncpy(wanted.lfFaceName, Name.c_str(), LF_FACESIZE - 1);
  return wanted;
}

// Compares the current fields with those the handle was made from, so the fields can be changed
// freely without marking the font. Color is not part of the description; changing it keeps the
// handle.
bool TFont::HandleValid() const {
  const LOGFONTA wanted = Describe();
  return FHandle != nullptr && std::memcmp(&wanted, &FHandleFor, sizeof wanted) == 0;
}

// The font keeps ownership of the result. After a change of description the next call deletes the
// earlier handle, so callers should ask again rather than store it, and must not have the old one
// selected in a context.
HFONT TFont::Handle() {
  if (HandleValid()) return FHandle;
  const LOGFONTA wanted = Describe();
  if (FHandle != nullptr) DeleteObject(FHandle);
  FHandle = CreateFontIndirect(&wanted);
  FHandleFor = wanted;
  return FHandle;
}

// --- TCanvas -----------------------------------------------------------------------------------

TCanvas::TCanvas() : FBrush(std::make_unique<TBrush>()), FFont(std::make_unique<TFont>()) {}

// Does not free the device context: a virtual call from here would no longer reach the derived
// class. Each derived canvas therefore calls FreeHandle in its own destructor.
TCanvas::~TCanvas() = default;

HDC TCanvas::Handle() {
  // A null result is not remembered, so a canvas that had nothing to draw on tries again at the
  // next call, for example once its bitmap has a size.
  if (FHandle == nullptr) FHandle = CreateHandle();
  return FHandle;
}

TColor TCanvas::Pixels(int X, int Y) {
  HDC dc = Handle();
  return dc ? GetPixel(dc, X, Y) : gdi::CLR_INVALID;
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  if (HDC dc = Handle()) SetPixel(dc, X, Y, ColorToRGB(Color));
}

void TCanvas::FillRect(const TRect& Rect) {
  HDC dc = Handle();
  if (dc == nullptr || FBrush->Style == bsClear) return;
  // The brush is passed to the fill directly and not selected into the context, so it can be
  // deleted right after.
  HBRUSH brush = CreateSolidBrush(ColorToRGB(FBrush->Color));
  ::FillRect(dc, &Rect, brush);
  DeleteObject(brush);
}

// Scales when the rectangles differ in size: a 10 by 10 source fills a 20 by 20 destination at
// double size. A null source canvas, or one without a context, copies nothing.
void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  HDC dc = Handle();
  HDC src = Canvas ? Canvas->Handle() : nullptr;
  if (dc == nullptr || src == nullptr) return;
  StretchBlt(dc, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, src,
             Source.left, Source.top, Source.right - Source.left, Source.bottom - Source.top,
             SRCCOPY);
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (Graphic == nullptr || Graphic->Empty()) return;
  Graphic->Draw(*this, Rect(X, Y, X + Graphic->Width(), Y + Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
  if (Graphic != nullptr && !Graphic->Empty()) Graphic->Draw(*this, Rect);
}

// Puts the canvas's font and colours into the context before text is measured or drawn. Both
// callers need it, because the font and brush may have changed since the last call.
void TCanvas::PrepareText(HDC dc) {
  // A font still selected cannot be deleted: put the context's own font back before ours is
  // replaced.
  if (!FFont->HandleValid() && FStockFont != nullptr) SelectObject(dc, FStockFont);
  HGDIOBJ previous = SelectObject(dc, FFont->Handle());
  // Only the first selection returns the context's own font; later ones return ours. FreeHandle
  // clears the field, since the next context brings its own.
  if (FStockFont == nullptr) FStockFont = previous;
  SetTextColor(dc, ColorToRGB(FFont->Color));
  SetBkColor(dc, ColorToRGB(FBrush->Color));
  // A solid brush fills the box behind the letters with the brush colour; other styles leave the
  // background showing through.
  SetBkMode(dc, FBrush->Style == bsSolid ? OPAQUE : TRANSPARENT);
}

TSize TCanvas::TextExtent(const std::string& Text) {
  TSize size;
  HDC dc = Handle();
  if (dc == nullptr) return size;
  // The extent depends on the selected font, so the font has to be selected before measuring.
  PrepareText(dc);
  GetTextExtentPoint32(dc, Text.data(), static_cast<int>(Text.size()), &size);
  return size;
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  HDC dc = Handle();
  if (dc == nullptr) return;
  PrepareText(dc);
  ::TextOut(dc, X, Y, Text.data(), static_cast<int>(Text.size()));
}

// --- TBitmap -----------------------------------------------------------------------------------

// The canvas of a bitmap: a memory device context with the bitmap selected.
class TBitmapCanvas : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
  ~TBitmapCanvas() override { FreeHandle(); }

 protected:
  HDC CreateHandle() override {
    if (FBitmap->FHandle == nullptr) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) return nullptr;
    FOldBitmap = SelectObject(dc, FBitmap->FHandle);
    return dc;
  }
  void FreeHandle() override {
    if (FHandle == nullptr) return;
    // The bitmap is taken out of the context before that is deleted, which leaves it free to be
    // deleted or selected elsewhere.
    SelectObject(FHandle, FOldBitmap);
    DeleteDC(FHandle);
    FHandle = nullptr;
    FStockFont = nullptr;
  }

 private:
  friend class TBitmap;
  TBitmap* FBitmap;
  HGDIOBJ FOldBitmap = nullptr;
};

namespace {

// Turns a handle into the pixel object behind it. Callers take a null result as a bitmap without
// pixels, which is how an empty TBitmap reports size 0.
gdi::BitmapObject* Object(HBITMAP handle) {
  return gdi::LiveAs<gdi::BitmapObject>(handle, OBJ_BITMAP);
}

// A blank bitmap laid out like the model (same bits, masks, palette, orientation).
HBITMAP NewLike(const gdi::BitmapObject* model, int width, int height) {
  auto bitmap = std::make_unique<gdi::BitmapObject>();
  bitmap->width = width;
  bitmap->height = height;
  if (model != nullptr) {
    bitmap->bitCount = model->bitCount;
    bitmap->topDown = model->topDown;
    bitmap->compression = model->compression;
    bitmap->redMask = model->redMask;
    bitmap->greenMask = model->greenMask;
    bitmap->blueMask = model->blueMask;
    bitmap->palette = model->palette;
  }
  // Stride takes no arguments and works from the object's own fields, so the width and format must
  // be set before this line. The pixels start as zeros.
  bitmap->bits.assign(bitmap->Stride() * static_cast<size_t>(height), 0);
  // Ownership passes to the caller, who hands the object to Replace; DeleteObject ends its life
  // later.
  return bitmap.release();
}

}  // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  // The canvas goes first, so the bitmap is no longer selected in a context when it is deleted.
  FCanvas.reset();
  if (FHandle != nullptr) DeleteObject(FHandle);
}

int TBitmap::Width() const {
  const gdi::BitmapObject* b = Object(FHandle);
  return b ? b->width : 0;
}

int TBitmap::Height() const {
  const gdi::BitmapObject* b = Object(FHandle);
  return b ? b->height : 0;
}

bool TBitmap::Empty() const { return Width() == 0 || Height() == 0; }

void TBitmap::SetWidth(int Value) { SetSize(Value, Height()); }
void TBitmap::SetHeight(int Value) { SetSize(Width(), Value); }

// Takes ownership of Value and deletes the bitmap held before. The context is freed first because
// a selected bitmap cannot be deleted, and passing the present handle again must not destroy it.
// Pointers from ScanLine and Pixels into the old bitmap are dead afterwards.
void TBitmap::Replace(HBITMAP Value) {
  if (FCanvas) FCanvas->FreeHandle();
  if (FHandle != nullptr && FHandle != Value) DeleteObject(FHandle);
  FHandle = Value;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes count as 0 and so empty the bitmap.
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (AWidth == Width() && AHeight == Height()) return;
  gdi::BitmapObject* old = Object(FHandle);
  if (AWidth == 0 || AHeight == 0) {
    // An empty bitmap keeps no pixels, only its format for when it gets a size again.
    FPendingFormat = PixelFormat();
    Replace(nullptr);
    return;
  }
  HBITMAP fresh = NewLike(old, AWidth, AHeight);
  gdi::PixelBuffer target = fresh->View();
  // The whole new area gets the canvas's brush colour, so whatever the old picture does not cover
  // shows that colour.
  const COLORREF fill = ColorToRGB(Canvas()->Brush()->Color);
  const uint32_t raw = gdi::ColorToRaw(target, fill);
  for (int y = 0; y < AHeight; ++y) gdi::FillRawRow(target, 0, y, AWidth, raw);
  if (old != nullptr) {
    const gdi::PixelBuffer source = old->View();
    // Keeps the overlap at the top left: going from 100 by 50 to 60 by 80 copies 60 by 50 pixels
    // and leaves the lower 30 rows in the fill colour. Raw values can be copied as they are, since
    // NewLike gave the new bitmap the old one's layout.
    const int w = std::min(AWidth, old->width), h = std::min(AHeight, old->height);
    std::vector<uint32_t> row(static_cast<size_t>(std::max(w, 0)));
    for (int y = 0; y < h; ++y) {
      gdi::ReadRawRow(source, 0, y, w, row.data());
      gdi::WriteRawRow(target, 0, y, w, row.data());
    }
  }
  // Deletes the old bitmap, so it has to follow the copying above.
  Replace(fresh);
  // A bitmap that had no pixels was just made in the default layout; a format asked for earlier is
  // applied now. The two formats excluded here need no conversion.
  if (old == nullptr && FPendingFormat != pfDevice && FPendingFormat != pf32bit) {
    SetPixelFormat(FPendingFormat);
  }
}

TPixelFormat TBitmap::PixelFormat() const {
  gdi::BitmapObject* b = Object(FHandle);
  if (b == nullptr) return FPendingFormat;
  const gdi::PixelBuffer view = b->View();
  switch (b->bitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 16: {
      // Sixteen bits can be split in several ways. The view is compared with copies of itself
      // carrying the 5-5-5 and 5-6-5 masks, and a bitmap that matches neither is pfCustom.
      gdi::PixelBuffer p555 = view, p565 = view;
      p555.redMask = gdi::kRed555, p555.greenMask = gdi::kGreen555, p555.blueMask = gdi::kBlue555;
      p565.redMask = gdi::kRed565, p565.greenMask = gdi::kGreen565, p565.blueMask = gdi::kBlue565;
      if (gdi::SameLayout(view, p555)) return pf15bit;
      if (gdi::SameLayout(view, p565)) return pf16bit;
      return pfCustom;
    }
    case 24:
      return pf24bit;
    case 32: {
      gdi::PixelBuffer standard = view;
      standard.redMask = 0x00FF0000, standard.greenMask = 0x0000FF00, standard.blueMask = 0xFF;
      if (!gdi::SameLayout(view, standard)) return pfCustom;
      // Both formats have the same pixels in memory; the flag alone tells them apart.
      return FDevice ? pfDevice : pf32bit;
    }
    default:
      return pfCustom;
  }
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  // pfCustom names no definite layout to convert to, so the request is ignored.
  if (Value == pfCustom) return;
  // Set before the comparison below: switching between pfDevice and pf32bit then changes the flag
  // and leaves the pixels alone.
  FDevice = Value == pfDevice;
  gdi::BitmapObject* b = Object(FHandle);
  if (b == nullptr) {
    FPendingFormat = Value;  // applied when the bitmap gets a size
    return;
  }
  // Nothing to convert: a palette bitmap keeps its indices exactly.
  if (PixelFormat() == Value || (Value == pfDevice && PixelFormat() == pf32bit)) return;
  // The conversion changes the bitmap object in place, so its context is dropped first and made
  // anew at the next drawing.
  if (FCanvas) FCanvas->FreeHandle();
  switch (Value) {
    case pf1bit:
      gdi::ConvertBitmap(*b, 1, 0, 0, 0);
      break;
    case pf4bit:
      gdi::ConvertBitmap(*b, 4, 0, 0, 0);
      break;
    case pf8bit:
      gdi::ConvertBitmap(*b, 8, 0, 0, 0);
      break;
    case pf15bit:
      gdi::ConvertBitmap(*b, 16, gdi::kRed555, gdi::kGreen555, gdi::kBlue555);
      break;
    case pf16bit:
      gdi::ConvertBitmap(*b, 16, gdi::kRed565, gdi::kGreen565, gdi::kBlue565);
      break;
    case pf24bit:
      gdi::ConvertBitmap(*b, 24, 0, 0, 0);
      break;
    case pfDevice:
    case pf32bit:
      gdi::ConvertBitmap(*b, 32, 0, 0, 0);
      break;
    case pfCustom:
      break;
  }
}

// The pointer leads straight into the bitmap's memory, so writes change the picture. It must not
// be kept across a resize, load or Assign, and a row outside 0 to Height - 1 gives null.
void* TBitmap::ScanLine(int Row) {
  gdi::BitmapObject* b = Object(FHandle);
  if (b == nullptr || Row < 0 || Row >= b->height) return nullptr;
  return b->View().Row(Row);
}

// Returns a view and not a copy: it holds pointers to the pixels and palette. Take a new one after
// anything that replaces or converts the bitmap. Without usable pixels the result is a default,
// empty view.
TBitmapPixels TBitmap::Pixels() {
  TBitmapPixels pixels;
  gdi::BitmapObject* b = Object(FHandle);
  if (b == nullptr) return pixels;
  const gdi::PixelBuffer view = b->View();
  if (!view.Valid()) return pixels;
  pixels.FBits = view.bits;
  pixels.FStride = view.stride;
  pixels.FWidth = view.width;
  pixels.FHeight = view.height;
  pixels.FBitCount = view.bitCount;
  pixels.FMasks[0] = view.redMask;
  pixels.FMasks[1] = view.greenMask;
  pixels.FMasks[2] = view.blueMask;
  pixels.FPalette = view.palette;
  pixels.FPaletteSize = view.paletteSize;
  return pixels;
}

// Rebuilds the description that the drawing helpers expect, field for field the reverse of
// TBitmap::Pixels. A field added to one must be added to the other.
gdi::PixelBuffer TBitmapPixels::Buffer() const {
  gdi::PixelBuffer b;
  b.bits = FBits;
  b.stride = FStride;
  b.width = FWidth;
  b.height = FHeight;
  b.bitCount = FBitCount;
  b.redMask = FMasks[0];
  b.greenMask = FMasks[1];
  b.blueMask = FMasks[2];
  b.palette = static_cast<const RGBQUAD*>(FPalette);
  b.paletteSize = FPaletteSize;
  return b;
}

TColor TBitmapPixels::RawToColor(uint32_t Raw) const {
  return gdi::RawToColor(Buffer(), Raw);
}

uint32_t TBitmapPixels::ColorToRaw(TColor Color) const {
  // System colours are resolved first: 0x8000000F becomes the button grey before it is matched to
  // the bitmap's layout.
  return gdi::ColorToRaw(Buffer(), ColorToRGB(Color) & 0x00FFFFFFu);
}

void TBitmapPixels::ReadRaw(int X, int Y, int Count, uint32_t* Out) const {
  gdi::ReadRawRow(Buffer(), X, Y, Count, Out);
}

void TBitmapPixels::ReadColors(int X, int Y, int Count, TColor* Out) const {
  const gdi::PixelBuffer b = Buffer();
  // The raw values are read into the caller's array and then turned into colours in place, so Out
  // needs room for Count entries and no second buffer is used.
  gdi::ReadRawRow(b, X, Y, Count, Out);
  const bool standard = b.redMask == 0x00FF0000 && b.greenMask == 0x0000FF00 &&
                        b.blueMask == 0x000000FF;
  if ((b.bitCount == 32 || b.bitCount == 24) && standard) {
    // 8-bit channels in the 0x00RRGGBB places: the colour is the bytes reordered.
    for (int i = 0; i < Count; ++i) {
      const uint32_t raw = Out[i];
      // Swaps the outer bytes, as a TColor has red lowest: raw 0x00FF8040 becomes 0x004080FF.
      Out[i] = ((raw >> 16) & 0xFF) | (raw & 0xFF00) | ((raw & 0xFF) << 16);
    }
    return;
  }
  // Sprites hold few distinct values in a row: convert only when the raw value changes.
  uint32_t lastRaw = 0;
  // Starting with the colour of raw value 0 makes the first comparison valid, so a row that begins
  // with zeros needs no special case.
  TColor lastColor = gdi::RawToColor(b, lastRaw);
  for (int i = 0; i < Count; ++i) {
    if (Out[i] != lastRaw) {
      lastRaw = Out[i];
      lastColor = gdi::RawToColor(b, lastRaw);
    }
    Out[i] = lastColor;
  }
}

// Being const covers the view's own fields; the pixels it points to are changed.
void TBitmapPixels::FillRaw(int X, int Y, int Count, uint32_t Raw) const {
  gdi::FillRawRow(Buffer(), X, Y, Count, Raw);
}

bool TBitmapPixels::SameLayout(const TBitmapPixels& Other) const {
  return gdi::SameLayout(Buffer(), Other.Buffer());
}

// GDI lets a bitmap be selected in one context at a time, so the canvas lets go of it before the
// caller gets the handle. The canvas object keeps its brush and font. The bitmap still owns the
// handle, so the caller must not delete it.
HBITMAP TBitmap::Handle() {
  if (FCanvas) FCanvas->FreeHandle();
  return FHandle;
}

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
  return FCanvas.get();
}

void TBitmap::SetHandle(HBITMAP Value) {
  // A bitmap from outside reports its real layout, so 32 bits in the standard order reads as
  // pf32bit and not pfDevice.
  FDevice = false;
  Replace(Value);
}

void TBitmap::Assign(const TBitmap& Source) {
  if (&Source == this) return;
  const gdi::BitmapObject* src = Object(Source.FHandle);
  // An empty source still passes on its format, which takes effect when this bitmap gets a size.
  if (src == nullptr) {
    Replace(nullptr);
    FDevice = Source.FDevice;
    FPendingFormat = Source.FPendingFormat;
    return;
  }
  HBITMAP copy = NewLike(src, src->width, src->height);
  // NewLike copied the format but zeroed the pixels; size and layout are equal, so the bits can be
  // taken over whole.
  copy->bits = src->bits;
  Replace(copy);
  FDevice = Source.FDevice;
  // The brush colour comes along because SetSize fills new area with it. The cast is needed as
  // Canvas may create the canvas object on first use and so is not const.
  Canvas()->Brush()->Color = const_cast<TBitmap&>(Source).Canvas()->Brush()->Color;
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  const std::string path = win::ResolveFileName(FileName);
  std::error_code error;
  // With the error code passed in, a failed check does not throw. A missing file passes both
  // checks and is reported as EFOpenError when opening fails.
  if (std::filesystem::is_directory(path, error)) {
    throw EInvalidGraphic("Bitmap image is not valid: " + FileName + ": a folder, not a file");
  }
  // Devices and pipes (a name from a stream may be /dev/zero) would be read without end.
  if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
    throw EInvalidGraphic("Bitmap image is not valid: " + FileName + ": not a regular file");
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EFOpenError("Cannot open file " + FileName);
  std::vector<uint8_t> data;
  try {
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    file.setstate(std::ios::badbit);  // the stream library's own text names no file
  }
  if (file.bad()) throw EInvalidGraphic("Bitmap image is not valid: " + FileName + ": unreadable");
  std::string reason;
  std::unique_ptr<gdi::BitmapObject> bitmap = gdi::ReadPicture(data.data(), data.size(), &reason);
  if (!bitmap) throw EInvalidGraphic("Bitmap image is not valid: " + FileName + ": " + reason);
  FDevice = false;
  // Reached after decoding has succeeded; each throw above leaves the present picture untouched.
  Replace(bitmap.release());
}

void TBitmap::LoadFromResourceName(HINSTANCE, const std::string& ResName) {
  const gdi::Resource resource = gdi::FindResource(ResName);
  if (resource.data == nullptr) throw EResNotFound("Resource " + ResName + " not found");
  std::string error;
  std::unique_ptr<gdi::BitmapObject> bitmap = gdi::ReadPicture(resource.data, resource.size, &error);
  if (!bitmap) throw EInvalidGraphic("Bitmap image is not valid: " + ResName + ": " + error);
  FDevice = false;
  Replace(bitmap.release());
}

void TBitmap::LoadFromStream(TStream& Stream) {
  // Takes everything from the current position to the end as the picture, so data stored after it
  // in the same stream would be consumed too.
  const int64_t size = Stream.Size() - Stream.Position();
  // The limit of 1 GiB, 1073741824 bytes, also keeps the cast to int32_t below from overflowing.
  if (size <= 0 || size > (int64_t{1} << 30)) throw EInvalidGraphic("Bitmap image is not valid");
  std::vector<uint8_t> data(static_cast<size_t>(size));
  Stream.ReadBuffer(data.data(), static_cast<int32_t>(size));
  std::string error;
  std::unique_ptr<gdi::BitmapObject> bitmap = gdi::ReadPicture(data.data(), data.size(), &error);
  if (!bitmap) throw EInvalidGraphic("Bitmap image is not valid: " + error);
  FDevice = false;
  Replace(bitmap.release());
}

void TBitmap::SaveToStream(TStream& Stream) {
  const gdi::BitmapObject* b = Object(FHandle);
  // A bitmap without pixels cannot be written and raises an error instead of storing nothing.
  if (b == nullptr) throw EInvalidGraphic("Bitmap image is not valid");
  const std::vector<uint8_t> data = gdi::WriteBmp(*b);
  Stream.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
}

void TBitmap::SaveToFile(const std::string& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(stream);
}

void TBitmap::Draw(TCanvas& Canvas, const TRect& Rect) {
  // Uses the canvas's context, in which the bitmap is already selected. Calling this bitmap's
  // Handle here would free that context.
  HDC src = this->Canvas()->Handle();
  HDC dst = Canvas.Handle();
  if (src == nullptr || dst == nullptr) return;
  // The whole bitmap is scaled to Rect. TCanvas::Draw passes a rectangle of the bitmap's own size,
  // which gives an unscaled copy.
  StretchBlt(dst, Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top, src, 0, 0,
             Width(), Height(), SRCCOPY);
}

// --- TPicture ----------------------------------------------------------------------------------

TPicture::TPicture() : FBitmap(std::make_unique<TBitmap>()) {}
TPicture::~TPicture() = default;
