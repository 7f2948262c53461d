// Game objects: movement targets, animation, drawing, collisions, damage, distance and the
// object's record in the stream.
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/EngineClasses.h"
#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"

namespace {

using world_arithmetic::Round;
using world_arithmetic::Saturated;
using world_arithmetic::SquaredLength;
using world_arithmetic::TickDifference;
using world_arithmetic::TickSum;

// A frame number brought into 1..Count, counting round the frames as the animation does.
int32_t FrameWithin(int64_t frame, int32_t count) {
  if (count < 1) return Saturated(frame);
  const int64_t offset = (frame - 1) % count;
  return static_cast<int32_t>((offset < 0 ? offset + count : offset) + 1);
}

}  // namespace

namespace {
// Handles count up over the whole run, so a handle once given never names another object.
uint64_t gLastHandle = 0;
}  // namespace

uint64_t TVornGameObject::NextHandle() { return ++gLastHandle; }

TVornGameObject::TVornGameObject(int32_t AKind, int32_t AX, int32_t AY, int32_t ASpeed,
                                 TVornSprite* ASprite, int32_t AExplosionSprite,
                                 int32_t AExpiryTime)
    : Kind(AKind), X(AX), Y(AY), Speed(ASpeed), ExpiryTime(AExpiryTime),
      ExplosionSprite(AExplosionSprite) {
  TypeId = kTypeId;
  Version = FormatVersion;
  if (ASprite != nullptr && ASprite->FRotatable) {
    FOwnSprite = TVornSprite::CreateCopy(*ASprite);
    Sprite = FOwnSprite.get();
  } else {
    Sprite = ASprite;
  }
  Arrived = true;
  DestX = X;
  DestY = Y;
  FrameTime = FireTime = static_cast<int32_t>(GetTickCount());
  Frame = 1;
  Heading = 0;
  FollowCamera = false;
}

TVornGameObject::TVornGameObject(int32_t ATypeId, TVornGameWorld* AWorld) {
  TypeId = ATypeId;
  ReadHeader();
  const int32_t now = static_cast<int32_t>(GetTickCount());
  World = AWorld;
  // The record's fields in the order and sizes SaveToStream writes them.
  ReadInteger(Kind);
  ReadInteger(X);
  ReadInteger(Y);
  ReadBoolean(Arrived);
  ReadInteger(Speed);
  ReadInteger(DestX);
  ReadInteger(DestY);
  ReadInteger(StartX);
  ReadInteger(StartY);
  ReadInteger(Health);
  ReadInteger(MaxHealth);
  ReadInteger(Frame);
  ReadBoolean(FollowCamera);
  ReadInteger(Heading);
  int32_t expiry = 0, frameTime = 0, fireTime = 0, spriteIndex = 0;
  ReadInteger(expiry);
  ReadInteger(frameTime);
  ReadInteger(fireTime);
  ReadInteger(spriteIndex);
  ReadInteger(ExplosionSprite);
  // A remaining lifetime past the end of the clock's range ends as late as the range allows: a
  // wrapped sum would read as "never expires".
  ExpiryTime = expiry > 0 ? static_cast<int32_t>(std::min<int64_t>(
                                int64_t{expiry} + now, std::numeric_limits<int32_t>::max()))
                          : expiry;
  // Stored times and the clock they are relative to are system-timer ticks, which wrap: sums and
  // differences of them wrap too instead of overflowing.
  FrameTime = TickSum(frameTime, now);
  FireTime = TickSum(fireTime, now);
  if (spriteIndex < 0) return;
  if (World == nullptr || spriteIndex >= static_cast<int32_t>(World->Sprites.size())) {
    // A stream from elsewhere must not make the object point outside the sprite list.
    Error("Wrong sprite index read: " + std::to_string(spriteIndex));
    return;
  }
  TVornSprite* shared = World->Sprites[static_cast<size_t>(spriteIndex)].get();
  // A stored frame the sprite does not have names one it has, counted round its frames.
  Frame = FrameWithin(Frame, shared->FFrameCount);
  if (shared->FRotatable) {
    // A rotatable sprite's object turns its own copy, as when it was made.
    FOwnSprite = TVornSprite::CreateCopy(*shared);
    Sprite = FOwnSprite.get();
    Sprite->Rotate(std::clamp(Heading, 0, 360));
  } else {
    Sprite = shared;
  }
}

TVornGameObject::~TVornGameObject() = default;

std::unique_ptr<TVornGameObject> TVornGameObject::CreateFromStream(int32_t ATypeId,
                                                                   TVornGameWorld* AWorld) {
  return std::make_unique<TVornGameObject>(ATypeId, AWorld);
}

void TVornGameObject::SaveToStream() {
  SaveHeader();
  const int32_t now = static_cast<int32_t>(GetTickCount());
  // After the 12-byte header, 4-byte little-endian integers and 1-byte Booleans: 82 bytes.
  WriteInteger(Kind);
  WriteInteger(X);
  WriteInteger(Y);
  WriteBoolean(Arrived);
  WriteInteger(Speed);
  WriteInteger(DestX);
  WriteInteger(DestY);
  WriteInteger(StartX);
  WriteInteger(StartY);
  WriteInteger(Health);
  WriteInteger(MaxHealth);
  WriteInteger(Frame);
  WriteBoolean(FollowCamera);
  WriteInteger(Heading);
  WriteInteger(ExpiryTime > 0 ? TickDifference(ExpiryTime, now) : ExpiryTime);
  WriteInteger(TickDifference(FrameTime, now));
  WriteInteger(TickDifference(FireTime, now));
  // A private copy is written as the shared sprite it was made from.
  const TVornSprite* shared = Sprite != nullptr && Sprite->FSource != nullptr ? Sprite->FSource
                                                                              : Sprite;
  WriteInteger(World != nullptr ? World->IndexOfSprite(shared) : -1);
  WriteInteger(ExplosionSprite);
}

void TVornGameObject::SetDestination(int32_t AX, int32_t AY) {
  // An object not yet given to a world has no bounds to keep to.
  if (World != nullptr) {
    if (AX < World->MinX) AX = World->MinX;
    if (AY < World->MinY) AY = World->MinY;
    if (AX > World->MaxX) AX = World->MaxX;
    if (AY > World->MaxY) AY = World->MaxY;
  }
  DestX = AX;
  DestY = AY;
  StartX = X;
  StartY = Y;
  Arrived = DestX == X && DestY == Y;
}

void TVornGameObject::MoveForward(int32_t Distance) {
  const size_t h = static_cast<size_t>(std::clamp(Heading, 0, 360));
  SetDestination(Saturated(int64_t{X} + Round(Distance * static_cast<double>(SinTable[h]))),
                 Saturated(int64_t{Y} - Round(Distance * static_cast<double>(CosTable[h]))));
}

void TVornGameObject::Stop() {
  DestX = X;
  DestY = Y;
  Arrived = true;
}

bool TVornGameObject::Animate(uint32_t Now, int32_t& ScreenX, int32_t& ScreenY) {
  if (Sprite == nullptr) return false;  // nothing to show
  const int32_t elapsed = TickDifference(Now, FrameTime);
  const int32_t period = Sprite->FPeriod;
  if (period > 0 && elapsed > period) {
    // Taking whole rounds of the frames off at once is what subtracting the frame count until
    // the number fits does, for any number of elapsed periods.
    const int64_t frame = int64_t{Frame} + elapsed / period;
    Frame =
        frame > Sprite->FFrameCount ? FrameWithin(frame, Sprite->FFrameCount) : Saturated(frame);
    FrameTime = static_cast<int32_t>(Now);
  }
  const TVornMap* map = World != nullptr ? World->Map : nullptr;
  int64_t sx, sy;
  if (map != nullptr && map->IsTileMap()) {
    // X and Y are column and row: the sprite stands centred on its cell, its bottom edge on the
    // top of the cell below. An object off the map's cells is not shown.
    int32_t tileX = 0, tileY = 0;
    if (X < 1 || X > map->SizeX || Y < 1 || Y > map->SizeY ||
        !map->TileAnchor(X, Y + 1, tileX, tileY)) {
      return false;
    }
    sx = int64_t{tileX} + map->TileSpan() / 2 - Sprite->FFrameWidth / 2 - World->CameraX;
    sy = int64_t{tileY} - Sprite->FHeight - World->CameraY;
  } else {
    sx = int64_t{X} - (World != nullptr ? World->CameraX : 0);
    sy = int64_t{Y} - (World != nullptr ? World->CameraY : 0);
  }
  // A place beyond the 32-bit range is off the panel, and so is the end of the range.
  ScreenX = Saturated(sx);
  ScreenY = Saturated(sy);
  return !Hidden;
}

void TVornGameObject::AnimateAndDraw(uint32_t Now) {
  int32_t x = 0, y = 0;
  if (Animate(Now, x, y)) Sprite->Draw(x, y, Frame);
}

void TVornGameObject::AnimateAndPlan(uint32_t Now, std::vector<ddraw::FastCopy>& Copies) {
  int32_t x = 0, y = 0;
  if (Animate(Now, x, y)) Sprite->PlanDraw(x, y, Frame, Copies);
}

namespace {

// Whether the bit masks of two frames share an opaque cell when `right` stands dx >= 0 columns
// right of and dy rows below `left`. Bits past a frame's width are clear in every row, so
// only cells inside both frames can meet and no word needs masking at the edges.
bool MasksOverlap(const TVornSprite& left, const TVornSprite& right, int64_t dx, int64_t dy) {
  const int64_t rowLo = std::max<int64_t>(0, dy);
  const int64_t rowHi = std::min<int64_t>(left.FHeight, right.FHeight + dy);
  const int64_t leftWords = left.MaskWordsPerRow(), rightWords = right.MaskWordsPerRow();
  const int64_t wordShift = dx / 64;
  const int bitShift = static_cast<int>(dx % 64);
  const int64_t wordHi = std::min(leftWords, (right.FFrameWidth + dx + 63) / 64);
  if (rowLo >= rowHi || wordShift >= wordHi) return false;
  const uint64_t* leftRow = left.MaskBits(static_cast<int32_t>(rowLo));
  const uint64_t* rightRow = right.MaskBits(static_cast<int32_t>(rowLo - dy));
  for (int64_t row = rowLo; row < rowHi; ++row, leftRow += leftWords, rightRow += rightWords) {
    uint64_t carry = 0;  // the high bits of the right frame's previous word, moved into this one
    for (int64_t w = wordShift; w < wordHi; ++w) {
      const int64_t i = w - wordShift;
      const uint64_t bits = i < rightWords ? rightRow[i] : 0;
      const uint64_t shifted = bitShift == 0 ? bits : (bits << bitShift) | carry;
      if (bitShift != 0) carry = bits >> (64 - bitShift);
      if ((leftRow[w] & shifted) != 0) return true;
    }
  }
  return false;
}

}  // namespace

bool TVornGameObject::Collides(const TVornGameObject* Other) const {
  if (Other == this || Other == nullptr || Sprite == nullptr || Other->Sprite == nullptr) {
    return false;
  }
  const TVornSprite& a = *Sprite;
  const TVornSprite& b = *Other->Sprite;
  const int64_t aw = a.FFrameWidth, ah = a.FHeight, bw = b.FFrameWidth, bh = b.FHeight;
  if (X + aw < Other->X || Other->X + bw < X || Y + ah < Other->Y || Other->Y + bh < Y) {
    return false;
  }
  // A's column c meets B's column c - dx; the overlap is the same seen from either side, so
  // the frame further left is the one the other is shifted against.
  const int64_t dx = static_cast<int64_t>(Other->X) - X, dy = static_cast<int64_t>(Other->Y) - Y;
  if (aw <= 0 || ah <= 0 || bw <= 0 || bh <= 0) return false;
  return dx >= 0 ? MasksOverlap(a, b, dx, dy) : MasksOverlap(b, a, -dx, -dy);
}

void TVornGameObject::HitKind(int32_t AKind, int32_t SelfDamage, int32_t OtherDamage) {
  if (World == nullptr) return;
  // The moving layer's objects of that kind in index order: what a scan of the whole layer
  // would test, in the same order.
  for (TVornGameObject* other : World->ObjectsOfKind(AKind)) {
    if (other->Kind == AKind && Collides(other)) {
      // Hit points end at the bottom of the range rather than wrap to the top.
      other->Health = Saturated(int64_t{other->Health} - OtherDamage);
      Health = Saturated(int64_t{Health} - SelfDamage);
    }
  }
}

int32_t TVornGameObject::DistanceTo(const TVornGameObject* Other) const {
  const int64_t aw = Sprite ? Sprite->FFrameWidth : 0, ah = Sprite ? Sprite->FHeight : 0;
  const int64_t bw = Other->Sprite ? Other->Sprite->FFrameWidth : 0;
  const int64_t bh = Other->Sprite ? Other->Sprite->FHeight : 0;
  if (X + aw >= Other->X && Other->X + bw >= X && Y + ah >= Other->Y && Other->Y + bh >= Y) {
    return 0;
  }
  const int64_t dx = static_cast<int64_t>(Other->X) - X, dy = static_cast<int64_t>(Other->Y) - Y;
  return Round(std::sqrt(SquaredLength<double>(dx, dy)));
}

void TVornGameObject::PlaySound(int32_t SoundIndex, int32_t Volume) const {
  if (World != nullptr) World->PlaySoundAt(SoundIndex, X, Y, Volume);
}

void TVornGameObject::SetExactPosition(double AX, double AY) {
  ExactMotion = true;
  ExactX = AX;
  ExactY = AY;
  X = FExactShownX = world_arithmetic::Saturated(static_cast<int64_t>(std::floor(AX + 0.5)));
  Y = FExactShownY = world_arithmetic::Saturated(static_cast<int64_t>(std::floor(AY + 0.5)));
  DestX = X, DestY = Y, Arrived = true;
}

void TVornGameObject::MoveExactly(uint32_t Elapsed) {
  // A program that set X or Y itself moved the object there.
  if (X != FExactShownX) ExactX = X;
  if (Y != FExactShownY) ExactY = Y;
  const double seconds = Elapsed / 1000.0;
  SetExactPosition(ExactX + VelocityX * seconds, ExactY + VelocityY * seconds);
}
