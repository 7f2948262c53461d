// The frames of one loaded sprite, shared by the sprite and every copy made from it, with the
// pictures already rotated: per angle, the strip as a colour-keyed surface and the first frame's
// mask. Every rotation starts from the unrotated frames, so an angle's picture never changes and
// turning back to an angle seen before only swaps a surface and copies a mask. The rotated
// pictures of all sprites share one memory budget; the least recently used go first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/forms/Graphics.h"
#include "rotation/BitmapRotation.h"

using TBitmask = std::vector<uint8_t>;

// One angle's picture: the strip in the display's format, keeping only its opaque runs, and the
// mask of rotated frame 1 as its bit copy (row by row; the sprite makes its byte cells from it).
struct TRotatedPicture {
  ComPtr<IDirectDrawSurface7> Surface;
  std::vector<uint64_t> MaskBits;
  size_t Bytes = 0;
};

class TSpriteFrames {
 public:
  static constexpr int kAngles = 361;  // 0..360: the tables' range

  // Frames: FrameCount bitmaps of FrameWidth x Height as loaded; Width is the whole strip's.
  TSpriteFrames(std::vector<std::unique_ptr<TBitmap>> Frames, int32_t FrameWidth, int32_t Height,
                int32_t Width, TColor ColorKey, TBitmapRotator Rotator);
  ~TSpriteFrames();
  TSpriteFrames(const TSpriteFrames&) = delete;
  TSpriteFrames& operator=(const TSpriteFrames&) = delete;

  // Frame n (0-based) as loaded.
  TBitmap& Frame(int32_t n) const { return *FFrames[static_cast<size_t>(n)]; }
  // The rotated frames and strip, rendered afresh at Angle unless they already show it.
  TBitmap& RotatedFrame(int32_t Angle, int32_t n);
  TBitmap& Strip(int32_t Angle);

  // The picture kept for Angle, or null; a hit counts as the most recent use.
  const TRotatedPicture* Find(int32_t Angle);
  // Keeps Picture for Angle, then drops least recently used pictures while all sprites' pictures
  // together pass the budget (never the one just kept).
  const TRotatedPicture& Keep(int32_t Angle, TRotatedPicture Picture);
  void Forget(int32_t Angle);
  size_t PictureCount() const;

  // The mask bits of frame 1 unrotated, built once (a sprite that does not turn rebuilds only
  // that).
  bool HasBaseMask() const { return FBaseMaskBuilt; }
  void SetBaseMask(const std::vector<uint64_t>& Bits);
  const std::vector<uint64_t>& BaseMaskBits() const { return FBaseMaskBits; }

 private:
  friend struct TRotationBudget;
  void Render(int32_t Angle);
  void Drop(int32_t Angle);

  int32_t FFrameCount;
  int32_t FFrameWidth;
  int32_t FHeight;
  int32_t FWidth;
  TColor FColorKey;
  TBitmapRotator FRotator;
  std::vector<std::unique_ptr<TBitmap>> FFrames;
  // Where rotations are rendered: the strip and one bitmap per frame, at FRenderedAngle.
  std::unique_ptr<TBitmap> FStrip;
  std::vector<std::unique_ptr<TBitmap>> FRotatedFrames;
  int32_t FRenderedAngle = -1;

  struct Slot {
    std::unique_ptr<TRotatedPicture> Picture;
    std::list<std::pair<TSpriteFrames*, int32_t>>::iterator Use;
  };
  std::array<Slot, kAngles> FPictures;
  bool FBaseMaskBuilt = false;
  std::vector<uint64_t> FBaseMaskBits;
};

// A new bitmap of the given size with the key as its brush colour, ready to hold a frame.
std::unique_ptr<TBitmap> KeyedBitmap(int Width, int Height, TColor Key);

// Sets the memory all sprites' rotated pictures may take together (24 MiB unless set).
void SetRotationCacheBudget(size_t Bytes);
// What the kept pictures take now.
size_t RotationCacheBytes();
// Drops every kept picture of every sprite: their surfaces lost their pixels.
void ForgetRotatedPictures();
