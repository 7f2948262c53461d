// Shared sprite frames and their rotated pictures, with the one budget all pictures share.
#include "engine/SpriteFrames.h"

#include <algorithm>
#include <cstring>

namespace {

using UseList = std::list<std::pair<TSpriteFrames*, int32_t>>;

// What the canvas's FillRect of columns [left, right) and rows [0, bottom) does with the key as
// brush: the colour's raw value in each pixel, row by row. Pixels smaller than a byte go through
// the canvas.
void FillColumns(TBitmap& bitmap, TColor color, int left, int right, int bottom) {
  TCanvas* canvas = bitmap.Canvas();
  canvas->Brush()->Color = color;
  if (canvas->Brush()->Style == bsClear) return;
  const TBitmapPixels pixels = bitmap.Pixels();
  if (!pixels.Valid()) return;
  left = std::max(left, 0);
  right = std::min(right, pixels.Width());
  bottom = std::min(bottom, pixels.Height());
  if (left >= right || bottom <= 0) return;
  if (pixels.BitCount() % 8 != 0) {
    canvas->FillRect(Rect(left, 0, right, bottom));
    return;
  }
  const uint32_t raw = pixels.ColorToRaw(color);
  const size_t bytes = static_cast<size_t>(pixels.BitCount() / 8);
  pixels.FillRaw(left, 0, right - left, raw);
  const uint8_t* first = pixels.Row(0) + static_cast<size_t>(left) * bytes;
  const size_t length = static_cast<size_t>(right - left) * bytes;
  for (int y = 1; y < bottom; ++y) {
    std::memcpy(pixels.Row(y) + static_cast<size_t>(left) * bytes, first, length);
  }
}

// Target's canvas Draw of Frame at (left, 0). In the same layout that 1:1 copy moves whole rows,
// which is done here directly; other layouts convert through the canvas.
void CopyFrameInto(TBitmap& target, TBitmap& frame, int left) {
  const TBitmapPixels to = target.Pixels(), from = frame.Pixels();
  if (to.Valid() && from.Valid() && to.Row(0) != from.Row(0) && to.BitCount() % 8 == 0 &&
      to.SameLayout(from) && left >= 0 && left + from.Width() <= to.Width() &&
      from.Height() <= to.Height()) {
    const size_t bytes = static_cast<size_t>(to.BitCount() / 8);
    for (int y = 0; y < from.Height(); ++y) {
      std::memcpy(to.Row(y) + static_cast<size_t>(left) * bytes, from.Row(y),
                  static_cast<size_t>(from.Width()) * bytes);
    }
    return;
  }
  target.Canvas()->Draw(left, 0, &frame);
}

}  // namespace

std::unique_ptr<TBitmap> KeyedBitmap(int Width, int Height, TColor Key) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Canvas()->Brush()->Color = Key;
  bitmap->SetSize(Width, Height);
  return bitmap;
}

// The kept pictures of every sprite in order of use, the most recent first, and their bytes.
struct TRotationBudget {
  static TRotationBudget& Instance() {
    static TRotationBudget budget;
    return budget;
  }
  UseList uses;
  size_t bytes = 0;
  size_t limit = size_t{24} << 20;

  void Trim(const TRotatedPicture* keep) {
    while (bytes > limit && !uses.empty()) {
      auto [frames, angle] = uses.back();
      if (frames->FPictures[static_cast<size_t>(angle)].Picture.get() == keep) break;
      frames->Drop(angle);
    }
  }
  void DropAll() {
    while (!uses.empty()) {
      auto [frames, angle] = uses.front();
      frames->Drop(angle);
    }
  }
};

void SetRotationCacheBudget(size_t Bytes) {
  TRotationBudget& budget = TRotationBudget::Instance();
  budget.limit = Bytes;
  budget.Trim(nullptr);
}

size_t RotationCacheBytes() { return TRotationBudget::Instance().bytes; }

void ForgetRotatedPictures() { TRotationBudget::Instance().DropAll(); }

TSpriteFrames::TSpriteFrames(std::vector<std::unique_ptr<TBitmap>> Frames, int32_t FrameWidth,
                             int32_t Height, int32_t Width, TColor ColorKey,
                             TBitmapRotator Rotator)
    : FFrameCount(static_cast<int32_t>(Frames.size())),
      FFrameWidth(FrameWidth),
      FHeight(Height),
      FWidth(Width),
      FColorKey(ColorKey),
      FRotator(Rotator),
      FFrames(std::move(Frames)) {}

TSpriteFrames::~TSpriteFrames() {
  for (int32_t angle = 0; angle < kAngles; ++angle) Drop(angle);
}

TBitmap& TSpriteFrames::RotatedFrame(int32_t Angle, int32_t n) {
  if (FRenderedAngle != Angle) Render(Angle);
  return *FRotatedFrames[static_cast<size_t>(n)];
}

TBitmap& TSpriteFrames::Strip(int32_t Angle) {
  if (FRenderedAngle != Angle) Render(Angle);
  return *FStrip;
}

// Every frame rotated afresh from the frame as loaded into its key-filled bitmap, then the
// rotated frames side by side into the strip, whose columns past the last frame keep the key.
void TSpriteFrames::Render(int32_t Angle) {
  if (!FStrip) {
    FStrip = KeyedBitmap(FWidth, FHeight, FColorKey);
    for (int32_t n = 0; n < FFrameCount; ++n) {
      // A rotation copies raw pixels, so the rotated frame starts as its frame's twin: in the
      // same layout, with the same palette, where a palette index means the same colour.
      auto rotated = KeyedBitmap(FFrameWidth, FHeight, FColorKey);
      rotated->Assign(*FFrames[static_cast<size_t>(n)]);
      rotated->Canvas()->Brush()->Color = FColorKey;
      FRotatedFrames.push_back(std::move(rotated));
    }
  }
  FRenderedAngle = -1;
  FillColumns(*FStrip, FColorKey, FFrameCount * FFrameWidth, FWidth, FHeight);
  for (int32_t n = 0; n < FFrameCount; ++n) {
    TBitmap& rotated = *FRotatedFrames[static_cast<size_t>(n)];
    FillColumns(rotated, FColorKey, 0, FFrameWidth, FHeight);
    FRotator(FFrameWidth / 2, FHeight / 2, Angle, FFrames[static_cast<size_t>(n)].get(), &rotated);
    CopyFrameInto(*FStrip, rotated, n * FFrameWidth);
  }
  FRenderedAngle = Angle;
}

const TRotatedPicture* TSpriteFrames::Find(int32_t Angle) {
  if (Angle < 0 || Angle >= kAngles) return nullptr;
  Slot& slot = FPictures[static_cast<size_t>(Angle)];
  if (!slot.Picture) return nullptr;
  UseList& uses = TRotationBudget::Instance().uses;
  uses.splice(uses.begin(), uses, slot.Use);
  return slot.Picture.get();
}

const TRotatedPicture& TSpriteFrames::Keep(int32_t Angle, TRotatedPicture Picture) {
  Drop(Angle);
  TRotationBudget& budget = TRotationBudget::Instance();
  Slot& slot = FPictures[static_cast<size_t>(Angle)];
  slot.Picture = std::make_unique<TRotatedPicture>(std::move(Picture));
  budget.uses.emplace_front(this, Angle);
  slot.Use = budget.uses.begin();
  budget.bytes += slot.Picture->Bytes;
  const TRotatedPicture* kept = slot.Picture.get();
  budget.Trim(kept);
  return *kept;
}

void TSpriteFrames::Forget(int32_t Angle) {
  if (Angle >= 0 && Angle < kAngles) Drop(Angle);
}

void TSpriteFrames::Drop(int32_t Angle) {
  Slot& slot = FPictures[static_cast<size_t>(Angle)];
  if (!slot.Picture) return;
  TRotationBudget& budget = TRotationBudget::Instance();
  budget.bytes -= slot.Picture->Bytes;
  budget.uses.erase(slot.Use);
  slot.Picture.reset();
}

size_t TSpriteFrames::PictureCount() const {
  return static_cast<size_t>(std::count_if(FPictures.begin(), FPictures.end(),
                                           [](const Slot& s) { return s.Picture != nullptr; }));
}

void TSpriteFrames::SetBaseMask(const std::vector<uint64_t>& Bits) {
  FBaseMaskBits = Bits;
  FBaseMaskBuilt = true;
}
