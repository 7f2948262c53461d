// TVornSprite: a horizontal strip of equally wide animation frames loaded from one bitmap file,
// kept as frame bitmaps, as a colour-keyed surface to draw from and as a pixel mask of the
// first frame for collisions. A rotatable sprite shows every frame at any angle; the rotated
// pictures are shared per angle by the sprite and all its copies (engine/SpriteFrames.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/VornDisplay.h"
#include "engine/SpriteFrames.h"
#include "platform/forms/Graphics.h"
#include "rotation/BitmapRotation.h"

class TVorn2dEngine;

// The most working memory one sprite may take (64 MiB), as SpriteWorkingBytes counts it.
inline constexpr int64_t kSpriteMemoryBudget = int64_t{64} << 20;
// What a sprite of a Width x Height strip in FrameCount frames keeps: its frames as loaded and
// the strip's surface (and for a rotatable sprite the frames and strip its turns are rendered
// into) at 4 bytes a pixel, 4 KiB more for each frame's own bitmap, and the mask.
int64_t SpriteWorkingBytes(int32_t Width, int32_t Height, int32_t FrameCount, bool Rotatable);

class TVornSprite : public TObject {
 public:
  // Loads the strip. FrameCount must be 1 to the bitmap's width and RotationStep 1 to 360, and
  // the sprite must fit in kSpriteMemoryBudget; otherwise std::invalid_argument names the file.
  // A failure raises and no sprite is made.
  TVornSprite(const std::string& FileName, TVorn2dEngine* Engine, int32_t FrameCount,
              bool Rotatable, int32_t RotationStep);
  // A private copy for one object: its picture is empty until the first Rotate.
  static std::unique_ptr<TVornSprite> CreateCopy(const TVornSprite& Source);
  ~TVornSprite() override;

  // Draws frame Frame (1-based) with its top-left corner at panel point (X, Y), clipped.
  void Draw(int32_t X, int32_t Y, int32_t Frame);
  // Draw's copy appended to Copies instead of made (TDisplay::PlanBlt), for the display's
  // BltMany to make with the others of the frame: how the world draws its layers.
  void PlanDraw(int32_t X, int32_t Y, int32_t Frame, std::vector<ddraw::FastCopy>& Copies);
  // Shows every frame at Angle (0..360), rotated from the frames as loaded; a sprite that is not
  // rotatable only rebuilds its mask. An angle this sprite's source has shown before costs a
  // surface swap and a mask copy.
  void Rotate(int32_t Angle);
  // Rebuilds the mask from Frame (FFrameWidth x FHeight); the spare cells keep what they hold.
  void BuildMask(TBitmap* Frame);
  uint8_t MaskAt(int32_t Col, int32_t Row) const;
  void SetMaskAt(int32_t Col, int32_t Row, uint8_t Value);

  // One bit per mask cell, row by row, kept beside the byte mask for fast overlap tests:
  // row r (0-based) holds columns 0 .. FFrameWidth - 1 in MaskWordsPerRow() 64-bit words.
  const uint64_t* MaskBits(int32_t Row) const {
    return FMaskBits.data() + static_cast<size_t>(Row) * static_cast<size_t>(FMaskWordsPerRow);
  }
  int32_t MaskWordsPerRow() const { return FMaskWordsPerRow; }

  // Frame n (0-based) as loaded, shared with the source and its other copies.
  TBitmap& Frame(int32_t n) const { return FFrames->Frame(n); }
  // Frame n and the whole strip at the last angle given to Rotate (angle 0 before the first),
  // rendered on demand: a turn to a kept angle draws from the kept picture without them.
  TBitmap& RotatedFrame(int32_t n) { return FFrames->RotatedFrame(std::max(FAngle, 0), n); }
  TBitmap& Strip() { return FFrames->Strip(std::max(FAngle, 0)); }
  TSpriteFrames& Frames() const { return *FFrames; }
  // The last angle given to Rotate; -1 before the first.
  int32_t Angle() const { return FAngle; }

  int32_t FMaskSize = 0;
  TBitmapRotator FRotator = nullptr;
  std::unique_ptr<TSurface> FSurface;
  std::string FFileName;
  int32_t FFrameCount = 0;
  TColor FColorKey = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FFrameWidth = 0;
  int32_t FFrameHeight = 0;
  TVorn2dEngine* FEngine = nullptr;
  int32_t FPeriod = 250;
  bool FRotatable = false;
  int32_t FRotationStep = 0;
  int32_t FRotationStepCount = 0;
  // The shared sprite a private copy was made from (not owned); null for a loaded sprite.
  const TVornSprite* FSource = nullptr;

 private:
  TVornSprite() = default;
  // Draw's clipping to the panel: where frame Frame at (X, Y) goes and the part of the strip
  // that shows; false when none does.
  bool Place(int32_t X, int32_t Y, int32_t Frame, int32_t& DX, int32_t& DY, RECT& From) const;
  // PlanDraw of a frame that reaches the panel.
  void PlanOnPanel(int32_t X, int32_t Y, int32_t Frame, std::vector<ddraw::FastCopy>& Copies);
  void ClearMaskBits();
  void ShowRotated(int32_t Angle);
  // FMask's cells of the frame made again from the bits, when a turn or a new mask changed
  // them since.
  void UpdateMaskCells() const;
  // The byte mask (FMaskSize cells, column by column): its frame cells follow FMaskBits, made
  // from them only when a cell is read or written, so a turn copies the bits alone; the spare
  // cells past the frame keep what was written there.
  mutable TBitmask FMask;
  mutable bool FMaskCellsCurrent = true;
  std::shared_ptr<TSpriteFrames> FFrames;
  int32_t FAngle = -1;
  std::vector<uint64_t> FMaskBits;
  int32_t FMaskWordsPerRow = 0;
};
