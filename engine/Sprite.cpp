// Sprites: loading a strip, private copies, clipped drawing, rotation and the pixel mask.
#include "engine/Sprite.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "engine/Vorn2dEngine.h"
#include "platform/gdi/GdiObjects.h"

namespace {

// A new bitmap of the given size in the key colour, ready to hold a frame.
std::unique_ptr<TBitmap> KeyedBitmap(int width, int height, TColor key) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Canvas()->Brush()->Color = key;
  bitmap->SetSize(width, height);
  return bitmap;
}

void CopyColumns(TBitmap& target, TBitmap& source, int left, int width, int height) {
  target.Canvas()->CopyRect(Rect(0, 0, width, height), source.Canvas(),
                            Rect(left, 0, left + width, height));
}

// What the canvas's FillRect of columns [left, right) and rows [0, bottom) does, without a device
// context: the brush colour's raw value in each pixel. Pixels of whole bytes fill one row and
// copy it down; other sizes go through the canvas.
void FillColumns(TBitmap& bitmap, TColor color, int left, int right, int bottom) {
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->Color = color;
  if (canvas->Brush()->Style == bsClear) return;
  gdi::BitmapObject* object = gdi::LiveAs<gdi::BitmapObject>(bitmap.Handle(), OBJ_BITMAP);
  if (object == nullptr) return;
  const gdi::PixelBuffer view = object->View();
  if (!view.Valid()) return;
  left = std::max(left, 0);
  right = std::min(right, view.width);
  bottom = std::min(bottom, view.height);
  if (left >= right || bottom <= 0) return;
  if (view.bitCount % 8 != 0) {
    canvas->FillRect(Rect(left, 0, right, bottom));
    return;
  }
  // As CreateSolidBrush keeps the colour.
  const uint32_t raw = gdi::ColorToRaw(view, ColorToRGB(color) & 0x00FFFFFFu);
  for (int x = left; x < right; ++x) gdi::WriteRaw(view, x, 0, raw);
  const size_t bytes = static_cast<size_t>(view.bitCount / 8);
  const uint8_t* first = view.Row(0) + static_cast<size_t>(left) * bytes;
  const size_t length = static_cast<size_t>(right - left) * bytes;
  for (int y = 1; y < bottom; ++y) {
    std::memcpy(view.Row(y) + static_cast<size_t>(left) * bytes, first, length);
  }
}

// Target's canvas Draw of Frame at (left, 0). In the same layout that 1:1 copy moves whole rows
// (StretchBlt's row-copy path), which is done here directly; other layouts go through the canvas.
void CopyFrameInto(TBitmap& target, TBitmap& frame, int left) {
  gdi::BitmapObject* to = gdi::LiveAs<gdi::BitmapObject>(target.Handle(), OBJ_BITMAP);
  gdi::BitmapObject* from = gdi::LiveAs<gdi::BitmapObject>(frame.Handle(), OBJ_BITMAP);
  if (to != nullptr && from != nullptr && to != from) {
    const gdi::PixelBuffer dst = to->View(), src = from->View();
    if (dst.Valid() && src.Valid() && dst.bitCount % 8 == 0 && gdi::SameLayout(dst, src) &&
        left >= 0 && left + src.width <= dst.width && src.height <= dst.height) {
      const size_t bytes = static_cast<size_t>(dst.bitCount / 8);
      for (int y = 0; y < src.height; ++y) {
        std::memcpy(dst.Row(y) + static_cast<size_t>(left) * bytes, src.Row(y),
                    static_cast<size_t>(src.width) * bytes);
      }
      return;
    }
  }
  target.Canvas()->Draw(left, 0, &frame);
}

TBitmapRotator RotatorFor(TPixelFormat format) {
  switch (format) {
    case pf8bit:
      return RotateBitmap8;
    case pf16bit:
      return RotateBitmap16;
    case pf24bit:
      return RotateBitmap24;
    case pf32bit:
    case pfDevice:
      return RotateBitmap32;
    default:
      return nullptr;
  }
}

}  // namespace

TVornSprite::TVornSprite(const std::string& FileName, TVorn2dEngine* Engine, int32_t FrameCount,
                         bool Rotatable, int32_t RotationStep) {
  if (FrameCount < 1 || RotationStep < 1) {
    throw std::invalid_argument("TVornSprite " + FileName + ": frame count " +
                                std::to_string(FrameCount) + " and rotation step " +
                                std::to_string(RotationStep) + " must both be at least 1");
  }
  FEngine = Engine;
  FFileName = FileName;
  FFrameCount = FrameCount;
  FPeriod = 250;
  TBitmap loaded;
  loaded.LoadFromFile(FileName);
  FColorKey = loaded.Canvas()->Pixels(0, 0);
  FWidth = loaded.Width();
  FHeight = FFrameHeight = loaded.Height();
  FFrameWidth = FWidth / FFrameCount;
  FStrip = std::make_unique<TBitmap>();
  FStrip->Assign(loaded);
  FStrip->SetPixelFormat(pfDevice);
  for (int n = 0; n < FFrameCount; ++n) {
    FRotatedFrames.push_back(KeyedBitmap(FFrameWidth, FHeight, FColorKey));
    FFrames.push_back(KeyedBitmap(FFrameWidth, FHeight, FColorKey));
    CopyColumns(*FFrames.back(), loaded, n * FFrameWidth, FFrameWidth, FHeight);
  }
  FRotator = RotatorFor(loaded.PixelFormat());
  if (FRotator == nullptr) TVorn2dEngine::RaiseDDError(0, "Unsupported Pixel Format");
  FRotatable = Rotatable;
  FRotationStep = RotationStep;
  FRotationStepCount = 360 / RotationStep;
  FMaskSize = FFrameWidth * FHeight + 8;
  FMask.assign(static_cast<size_t>(FMaskSize), 0);
  BuildMask(FFrames[0].get());
  HRESULT hr = FEngine->FDisplay->CreateSurfaceFromBitmap(&FSurface, FileName, FWidth, FHeight);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "CreateSurfaceFromBitmap");
  hr = FSurface->SetColorKey(FColorKey);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "SetColorKey");
}

std::unique_ptr<TVornSprite> TVornSprite::CreateCopy(const TVornSprite& Source) {
  std::unique_ptr<TVornSprite> copy(new TVornSprite());
  TVornSprite& s = *copy;
  s.FEngine = Source.FEngine;
  s.FFrameCount = Source.FFrameCount;
  s.FPeriod = Source.FPeriod;
  s.FFrameWidth = Source.FFrameWidth;
  s.FColorKey = Source.FColorKey;
  s.FWidth = Source.FWidth;
  s.FHeight = Source.FHeight;
  s.FFrameHeight = Source.FFrameHeight;
  s.FSource = Source.FSource != nullptr ? Source.FSource : &Source;
  s.FStrip = std::make_unique<TBitmap>();
  s.FStrip->Assign(*Source.FStrip);
  for (int n = 0; n < s.FFrameCount; ++n) {
    s.FRotatedFrames.push_back(KeyedBitmap(s.FFrameWidth, s.FHeight, s.FColorKey));
    s.FFrames.push_back(KeyedBitmap(s.FFrameWidth, s.FHeight, s.FColorKey));
    s.FFrames.back()->Assign(*Source.FFrames[static_cast<size_t>(n)]);
  }
  s.FRotator = Source.FRotator;
  s.FRotatable = Source.FRotatable;
  s.FRotationStep = Source.FRotationStep;
  s.FRotationStepCount = Source.FRotationStepCount;
  s.FMaskSize = Source.FMaskSize;
  s.FMask.assign(static_cast<size_t>(s.FMaskSize), 0);
  s.BuildMask(s.FFrames[0].get());
  HRESULT hr = s.FEngine->FDisplay->CreateSurface(&s.FSurface, s.FWidth, s.FHeight);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "CreateSurfaceFromBitmap");
  hr = s.FSurface->SetColorKey(s.FColorKey);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "SetColorKey");
  return copy;
}

TVornSprite::~TVornSprite() {
  if (FSurface) FSurface->DestroySurface();
}

void TVornSprite::Draw(int32_t X, int32_t Y, int32_t Frame) {
  const int pw = FEngine->Width(), ph = FEngine->Height();
  if (X + FFrameWidth <= 0 || Y + FHeight <= 0 || X >= pw || Y >= ph) return;
  RECT r{(Frame - 1) * FFrameWidth, 0, Frame * FFrameWidth, FHeight};
  if (X < 0) {
    r.left += -X;
    X = 0;
  }
  if (Y < 0) {
    r.top += -Y;
    Y = 0;
  }
  if (X + (r.right - r.left) > pw) r.right -= X + (r.right - r.left) - pw;
  if (Y + (r.bottom - r.top) > ph) r.bottom -= Y + (r.bottom - r.top) - ph;
  if (r.left >= r.right || r.top >= r.bottom) return;
  const HRESULT hr = FEngine->FDisplay->Blt(X, Y, FSurface.get(), &r);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
}

void TVornSprite::Rotate(int32_t Angle) {
  if (!FRotatable) {
    BuildMask(FFrames[0].get());
    return;
  }
  // The frames are copied 1:1 over every strip pixel they cover, so only the columns past the
  // last frame keep the key from this fill.
  FillColumns(*FStrip, FColorKey, FFrameCount * FFrameWidth, FWidth, FHeight);
  for (int n = 0; n < FFrameCount; ++n) {
    TBitmap& rotated = *FRotatedFrames[static_cast<size_t>(n)];
    FillColumns(rotated, FColorKey, 0, FFrameWidth, FHeight);
    FRotator(FFrameWidth / 2, FHeight / 2, Angle, FFrames[static_cast<size_t>(n)].get(), &rotated);
    CopyFrameInto(*FStrip, rotated, n * FFrameWidth);
  }
  BuildMask(FRotatedFrames[0].get());
  const HRESULT hr = FSurface->DrawBitmap(FStrip->Handle(), 0, 0, FWidth, FHeight);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "DrawBitmap");
}

void TVornSprite::ClearMaskBits() {
  FMaskWordsPerRow = (FFrameWidth + 63) / 64;
  FMaskBits.assign(static_cast<size_t>(FMaskWordsPerRow) * static_cast<size_t>(FHeight), 0);
}

void TVornSprite::BuildMask(TBitmap* Frame) {
  ClearMaskBits();
  gdi::BitmapObject* bitmap = gdi::LiveAs<gdi::BitmapObject>(Frame->Handle(), OBJ_BITMAP);
  if (bitmap == nullptr) return;
  const gdi::PixelBuffer view = bitmap->View();
  const int width = std::min(FFrameWidth, view.width), height = std::min(FHeight, view.height);
  // A cell is opaque when its colour (GetColor) differs from the key. With 8-bit channels in
  // the 0x00RRGGBB places (the documented layout of 24 and 32 bits without masks) the colour is
  // the channel bytes reordered; otherwise it is converted only when the raw value changes.
  const bool masksOff = view.redMask == 0 && view.greenMask == 0 && view.blueMask == 0;
  const bool masksStandard =
      view.redMask == 0x00FF0000 && view.greenMask == 0x0000FF00 && view.blueMask == 0x000000FF;
  const bool bytes888 = (view.bitCount == 32 || view.bitCount == 24) && (masksOff || masksStandard);
  uint32_t lastRaw = 0;
  bool lastOpaque = gdi::RawToColor(view, lastRaw) != FColorKey;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = view.Row(y);
    uint64_t* bits = FMaskBits.data() + static_cast<size_t>(y) * static_cast<size_t>(FMaskWordsPerRow);
    for (int x = 0; x < width; ++x) {
      uint32_t raw;
      if (view.bitCount == 32) {
        std::memcpy(&raw, row + static_cast<size_t>(x) * 4, 4);
      } else if (view.bitCount == 16) {
        uint16_t word;
        std::memcpy(&word, row + static_cast<size_t>(x) * 2, 2);
        raw = word;
      } else if (view.bitCount == 24) {
        const uint8_t* p = row + static_cast<size_t>(x) * 3;
        raw = p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
      } else {
        raw = gdi::ReadRaw(view, x, y);
      }
      if (bytes888) {
        lastOpaque = RGB(static_cast<BYTE>(raw >> 16), static_cast<BYTE>(raw >> 8),
                         static_cast<BYTE>(raw)) != FColorKey;
      } else if (raw != lastRaw) {
        lastRaw = raw;
        lastOpaque = gdi::RawToColor(view, raw) != FColorKey;
      }
      FMask[static_cast<size_t>(x) * static_cast<size_t>(FHeight) + static_cast<size_t>(y)] =
          lastOpaque ? 1 : 0;
      bits[x / 64] |= uint64_t{lastOpaque} << (x % 64);
    }
  }
}

uint8_t TVornSprite::MaskAt(int32_t Col, int32_t Row) const {
  if (Col < 1 || Row < 1) return 0;
  const int64_t index = static_cast<int64_t>(Col - 1) * FHeight + Row;
  if (index > FMaskSize) return 0;
  return FMask[static_cast<size_t>(index - 1)];
}

void TVornSprite::SetMaskAt(int32_t Col, int32_t Row, uint8_t Value) {
  if (Col < 1 || Row < 1) return;
  const int64_t index = static_cast<int64_t>(Col - 1) * FHeight + Row;
  if (index > FMaskSize) return;
  FMask[static_cast<size_t>(index - 1)] = Value;
  // The linear index may name a cell of the next column; the bit copy follows the cell it hits.
  if (FHeight <= 0) return;
  const int64_t x = (index - 1) / FHeight, y = (index - 1) % FHeight;
  if (x >= FFrameWidth) return;  // one of the spare cells beyond the frame
  uint64_t& word = FMaskBits[static_cast<size_t>(y) * static_cast<size_t>(FMaskWordsPerRow) +
                             static_cast<size_t>(x / 64)];
  const uint64_t bit = uint64_t{1} << (x % 64);
  word = Value != 0 ? (word | bit) : (word & ~bit);
}
