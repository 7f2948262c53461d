// Sprites: loading a strip, private copies, clipped drawing, rotation and the pixel mask.
#include "engine/Sprite.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Vorn2dEngine.h"
#include "platform/ddraw/DDrawPacking.h"

namespace {

void CopyColumns(TBitmap& target, TBitmap& source, int left, int width, int height) {
  target.Canvas()->CopyRect(Rect(0, 0, width, height), source.Canvas(),
                            Rect(left, 0, left + width, height));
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

int64_t SpriteWorkingBytes(int32_t Width, int32_t Height, int32_t FrameCount, bool Rotatable) {
  if (Width <= 0 || Height <= 0 || FrameCount <= 0) return 0;
  constexpr int64_t kPixelBytes = 4, kFrameBitmapBytes = 4096;
  const int64_t frameWidth = Width / FrameCount;
  const int64_t frames = FrameCount * (frameWidth * Height * kPixelBytes + kFrameBitmapBytes);
  const int64_t strip = int64_t{Width} * Height * kPixelBytes;
  const int64_t mask = frameWidth * Height + 8 + (frameWidth + 63) / 64 * 8 * Height;
  // A rotatable sprite renders its turns into a second set of frames and a second strip.
  return (frames + strip) * (Rotatable ? 2 : 1) + mask;
}

TVornSprite::TVornSprite(const std::string& FileName, TVorn2dEngine* Engine, int32_t FrameCount,
                         bool Rotatable, int32_t RotationStep) {
  if (FrameCount < 1 || RotationStep < 1) {
    throw std::invalid_argument("TVornSprite " + FileName + ": frame count " +
                                std::to_string(FrameCount) + " and rotation step " +
                                std::to_string(RotationStep) + " must both be at least 1");
  }
  if (RotationStep > 360) {
    throw std::invalid_argument("TVornSprite " + FileName + ": rotation step " +
                                std::to_string(RotationStep) + " is more than 360 degrees");
  }
  // The strip's surface is made on the engine's display, which only Start creates.
  if (Engine == nullptr || !Engine->FDisplay) {
    TVorn2dEngine::RaiseUsageError(
        "AddSprite", FileName +
                         ": the engine has no display; call TVorn2dEngine::Start(Form) "
                         "before loading sprites");
  }
  FEngine = Engine;
  FFileName = FileName;
  FFrameCount = FrameCount;
  FPeriod = 250;
  TBitmap loaded;
  loaded.LoadFromFile(FileName);
  // What the file holds must make frames at least a pixel wide, within what a sprite may take.
  if (FrameCount > loaded.Width()) {
    throw std::invalid_argument("TVornSprite " + FileName + ": frame count " +
                                std::to_string(FrameCount) + " is more than the bitmap's width " +
                                std::to_string(loaded.Width()));
  }
  const int64_t needed = SpriteWorkingBytes(loaded.Width(), loaded.Height(), FrameCount, Rotatable);
  if (needed > kSpriteMemoryBudget) {
    constexpr int64_t kMiB = int64_t{1} << 20;
    throw std::invalid_argument(
        "TVornSprite " + FileName + ": " + std::to_string(loaded.Width()) + " x " +
        std::to_string(loaded.Height()) + " pixels in " + std::to_string(FrameCount) +
        (FrameCount == 1 ? " frame" : " frames") + " need " +
        std::to_string((needed + kMiB - 1) / kMiB) + " MiB, more than the " +
        std::to_string(kSpriteMemoryBudget / kMiB) + " MiB a sprite may take");
  }
  FColorKey = loaded.Canvas()->Pixels(0, 0);
  FWidth = loaded.Width();
  FHeight = FFrameHeight = loaded.Height();
  FFrameWidth = FWidth / FFrameCount;
  // Each frame keeps the file's layout and palette, so that an 8-bit rotation, which copies
  // palette indices, gives them the colours they have in the file. They come from a one-pixel
  // bitmap of that layout, so no frame copies the whole strip on its way.
  TBitmap layout;
  layout.Assign(loaded);
  layout.SetSize(1, 1);
  std::vector<std::unique_ptr<TBitmap>> frames;
  for (int n = 0; n < FFrameCount; ++n) {
    auto frame = std::make_unique<TBitmap>();
    frame->Assign(layout);
    frame->Canvas()->Brush()->Color = FColorKey;
    frame->SetSize(FFrameWidth, FHeight);
    CopyColumns(*frame, loaded, n * FFrameWidth, FFrameWidth, FHeight);
    frames.push_back(std::move(frame));
  }
  FRotator = RotatorFor(loaded.PixelFormat());
  if (FRotator == nullptr) TVorn2dEngine::RaiseDDError(0, "Unsupported Pixel Format");
  FFrames = std::make_shared<TSpriteFrames>(std::move(frames), FFrameWidth, FHeight, FWidth,
                                            FColorKey, FRotator);
  FRotatable = Rotatable;
  FRotationStep = RotationStep;
  FRotationStepCount = 360 / RotationStep;
  FMaskSize = FFrameWidth * FHeight + 8;
  FMask.assign(static_cast<size_t>(FMaskSize), 0);
  BuildMask(&Frame(0));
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
  // The frames as loaded never change, so the copy shares them (and their rotated pictures).
  s.FFrames = Source.FFrames;
  s.FRotator = Source.FRotator;
  s.FRotatable = Source.FRotatable;
  s.FRotationStep = Source.FRotationStep;
  s.FRotationStepCount = Source.FRotationStepCount;
  s.FMaskSize = Source.FMaskSize;
  s.FMask.assign(static_cast<size_t>(s.FMaskSize), 0);
  s.BuildMask(&s.Frame(0));
  HRESULT hr = s.FEngine->FDisplay->CreateSurface(&s.FSurface, s.FWidth, s.FHeight);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "CreateSurfaceFromBitmap");
  hr = s.FSurface->SetColorKey(s.FColorKey);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "SetColorKey");
  // Nothing to show before the first rotation: the empty surface holds only the key colour.
  DDCOLORKEY key{};
  if (s.FSurface->FDDSurface->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK) {
    DDBLTFX fill{};
    fill.dwSize = sizeof fill;
    fill.dwFillColor = key.dwColorSpaceLowValue;
    (void)s.FSurface->FDDSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT,
                                      &fill);
  }
  return copy;
}

TVornSprite::~TVornSprite() {
  if (FSurface) FSurface->DestroySurface();
}

bool TVornSprite::Place(int32_t X, int32_t Y, int32_t Frame, int32_t& DX, int32_t& DY,
                        RECT& From) const {
  // In 64 bits, so that any place and any frame number give an answer rather than an overflow.
  const int64_t pw = FEngine->Width(), ph = FEngine->Height();
  int64_t x = X, y = Y;
  if (x + FFrameWidth <= 0 || y + FHeight <= 0 || x >= pw || y >= ph) return false;
  // A frame whose columns lie outside the strip (frame 0 and below, or past the strip's end)
  // has nothing to draw, as the display would find.
  const int64_t left = (int64_t{Frame} - 1) * FFrameWidth;
  if (left >= FWidth || left + FFrameWidth <= 0) return false;
  int64_t rl = left, rt = 0, rr = left + FFrameWidth, rb = FHeight;
  if (x < 0) {
    rl += -x;
    x = 0;
  }
  if (y < 0) {
    rt += -y;
    y = 0;
  }
  if (x + (rr - rl) > pw) rr -= x + (rr - rl) - pw;
  if (y + (rb - rt) > ph) rb -= y + (rb - rt) - ph;
  if (rl >= rr || rt >= rb) return false;
  DX = static_cast<int32_t>(x);
  DY = static_cast<int32_t>(y);
  From = RECT{static_cast<LONG>(rl), static_cast<LONG>(rt), static_cast<LONG>(rr),
              static_cast<LONG>(rb)};
  return true;
}

void TVornSprite::Draw(int32_t X, int32_t Y, int32_t Frame) {
  int32_t x = 0, y = 0;
  RECT r{};
  if (!Place(X, Y, Frame, x, y, r)) return;
  const HRESULT hr = FEngine->FDisplay->Blt(x, y, FSurface.get(), &r);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
}

void TVornSprite::PlanDraw(int32_t X, int32_t Y, int32_t Frame,
                           std::vector<ddraw::FastCopy>& Copies) {
  // Most of a big world stands off the panel: that answer comes first, on the shortest way.
  if (int64_t{X} >= FEngine->Width() || int64_t{Y} >= FEngine->Height() ||
      int64_t{X} + FFrameWidth <= 0 || int64_t{Y} + FHeight <= 0) {
    return;
  }
  PlanOnPanel(X, Y, Frame, Copies);
}

void TVornSprite::PlanOnPanel(int32_t X, int32_t Y, int32_t Frame,
                              std::vector<ddraw::FastCopy>& Copies) {
  int32_t x = 0, y = 0;
  RECT r{};
  if (!Place(X, Y, Frame, x, y, r)) return;
  const HRESULT hr = FEngine->FDisplay->PlanBlt(x, y, FSurface.get(), &r, Copies);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
}

void TVornSprite::Rotate(int32_t Angle) {
  TSpriteFrames& frames = *FFrames;
  if (!FRotatable) {
    // The mask of frame 1 as loaded; the spare cells past the frame keep what they hold.
    if (!frames.HasBaseMask()) {
      BuildMask(&Frame(0));
      frames.SetBaseMask(FMaskBits);
    }
    FMaskBits = frames.BaseMaskBits();
    FMaskCellsCurrent = false;
    return;
  }
  FAngle = Angle;
  const TRotatedPicture* picture = frames.Find(Angle);
  if (picture != nullptr && picture->Surface->IsLost() != DD_OK) {
    frames.Forget(Angle);
    picture = nullptr;
  }
  if (picture == nullptr) {
    ShowRotated(Angle);
    return;
  }
  FMaskBits = picture->MaskBits;
  FMaskCellsCurrent = false;
  FSurface->FDDSurface = picture->Surface;
}

// An angle not kept: every frame rotated afresh, the mask built from rotated frame 1 and the
// strip uploaded into a surface of its own, which this sprite then draws from and the frames keep.
void TVornSprite::ShowRotated(int32_t Angle) {
  TSpriteFrames& frames = *FFrames;
  BuildMask(&frames.RotatedFrame(Angle, 0));
  std::unique_ptr<TSurface> surface;
  HRESULT hr = FEngine->FDisplay->CreateSurface(&surface, FWidth, FHeight);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "DrawBitmap");
  hr = surface->DrawBitmap(frames.Strip(Angle).Handle(), 0, 0, FWidth, FHeight);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "DrawBitmap");
  hr = surface->SetColorKey(FColorKey);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "SetColorKey");
  FSurface->FDDSurface = surface->FDDSurface;
  if (Angle < 0 || Angle >= TSpriteFrames::kAngles) return;
  // Kept, the picture is only drawn from: its opaque runs are all it needs.
  (void)ddraw::KeepOnlyUnkeyedRuns(surface->FDDSurface.Get());
  TRotatedPicture picture;
  picture.Surface = surface->FDDSurface;
  picture.MaskBits = FMaskBits;
  picture.Bytes =
      ddraw::SurfacePixelBytes(picture.Surface.Get()) + picture.MaskBits.size() * sizeof(uint64_t);
  frames.Keep(Angle, std::move(picture));
}

void TVornSprite::ClearMaskBits() {
  FMaskWordsPerRow = (FFrameWidth + 63) / 64;
  FMaskBits.assign(static_cast<size_t>(FMaskWordsPerRow) * static_cast<size_t>(FHeight), 0);
}

// A cell is opaque when its pixel's colour differs from the key; each row's colours are read
// in one go.
void TVornSprite::BuildMask(TBitmap* Frame) {
  ClearMaskBits();
  FMaskCellsCurrent = false;
  const TBitmapPixels pixels = Frame->Pixels();
  if (!pixels.Valid()) return;
  const int width = std::min(FFrameWidth, pixels.Width());
  const int height = std::min(FHeight, pixels.Height());
  if (width <= 0) return;
  std::vector<TColor> colours(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    pixels.ReadColors(0, y, width, colours.data());
    uint64_t* bits =
        FMaskBits.data() + static_cast<size_t>(y) * static_cast<size_t>(FMaskWordsPerRow);
    for (int x = 0; x < width; ++x) {
      bits[x / 64] |= uint64_t{colours[static_cast<size_t>(x)] != FColorKey} << (x % 64);
    }
  }
}

void TVornSprite::UpdateMaskCells() const {
  if (FMaskCellsCurrent) return;
  FMaskCellsCurrent = true;
  const int64_t cells = std::min<int64_t>(int64_t{FFrameWidth} * FHeight, FMaskSize);
  if (FHeight <= 0 || cells <= 0) return;
  for (int32_t y = 0; y < FHeight; ++y) {
    const uint64_t* bits = MaskBits(y);
    uint8_t* cell = FMask.data() + y;
    for (int32_t x = 0; x < FFrameWidth; ++x, cell += FHeight) {
      *cell = static_cast<uint8_t>((bits[x / 64] >> (x % 64)) & 1u);
    }
  }
}

uint8_t TVornSprite::MaskAt(int32_t Col, int32_t Row) const {
  if (Col < 1 || Row < 1) return 0;
  const int64_t index = static_cast<int64_t>(Col - 1) * FHeight + Row;
  if (index > FMaskSize) return 0;
  UpdateMaskCells();
  return FMask[static_cast<size_t>(index - 1)];
}

void TVornSprite::SetMaskAt(int32_t Col, int32_t Row, uint8_t Value) {
  if (Col < 1 || Row < 1) return;
  const int64_t index = static_cast<int64_t>(Col - 1) * FHeight + Row;
  if (index > FMaskSize) return;
  UpdateMaskCells();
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
