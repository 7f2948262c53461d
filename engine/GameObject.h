// TVornGameObject: one thing in the world. It moves toward a destination, animates and draws
// its sprite relative to the camera, tests pixel collisions, exchanges damage and measures
// distances, and writes and reads its record in the object stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/BasaltBase.h"

class TVornGameWorld;
class TVornSprite;
namespace ddraw {
struct FastCopy;
}

class TVornGameObject : public TBasaltObject {
 public:
  static constexpr int32_t kTypeId = 1;
  static constexpr int32_t kRecordSize = 82;

  // A rotatable Sprite is copied for this object alone; any other is shared.
  TVornGameObject(int32_t Kind, int32_t X, int32_t Y, int32_t Speed, TVornSprite* Sprite,
                  int32_t ExplosionSprite, int32_t ExpiryTime);
  // Reads an object from the object stream (the world calls it through a class reference, so a
  // derived class can read itself: it calls this constructor, then reads its own fields).
  TVornGameObject(int32_t TypeId, TVornGameWorld* World);
  ~TVornGameObject() override;

  static std::unique_ptr<TVornGameObject> CreateFromStream(int32_t TypeId, TVornGameWorld* World);
  virtual void SaveToStream();

  void SetDestination(int32_t X, int32_t Y);
  void MoveForward(int32_t Distance);
  void Stop();
  void AnimateAndDraw(uint32_t Now);
  // AnimateAndDraw with the sprite's copy planned (TVornSprite::PlanDraw), as the world draws.
  void AnimateAndPlan(uint32_t Now, std::vector<ddraw::FastCopy>& Copies);
  bool Collides(const TVornGameObject* Other) const;
  void HitKind(int32_t Kind, int32_t SelfDamage, int32_t OtherDamage);
  int32_t DistanceTo(const TVornGameObject* Other) const;
  // Plays the world's sound SoundIndex from where this object is (TVornGameWorld::PlaySoundAt).
  void PlaySound(int32_t SoundIndex, int32_t Volume = 0) const;
  // True for a TVornParticle, which the world calls every frame: told without a cast.
  bool IsParticle() const { return FIsParticle; }

  int32_t Kind = 0;
  int32_t X = 0, Y = 0;
  int32_t Heading = 0;
  int32_t Speed = 0;
  int32_t DestX = 0, DestY = 0;
  int32_t StartX = 0, StartY = 0;
  int32_t ExpiryTime = 0;
  int32_t FrameTime = 0;
  int32_t FireTime = 0;
  TVornSprite* Sprite = nullptr;
  bool Arrived = true;
  bool FollowCamera = false;
  int32_t Frame = 1;
  int32_t Health = 0;
  int32_t MaxHealth = 0;
  int32_t ExplosionSprite = -1;
  TVornGameWorld* World = nullptr;

  // --- For games of their own (not stored in the object stream) ---
  // Not drawn; still animated, moved and hit.
  bool Hidden = false;
  // Exact motion, opted into per object (or by the world's ExactMotion for the objects it
  // adds): the world moves the object by its velocity, in pixels per second, from a position
  // that keeps its fraction, instead of toward its destination at Speed; X and Y are that
  // position rounded. Setting X or Y moves the exact position there too.
  bool ExactMotion = false;
  double ExactX = 0.0, ExactY = 0.0;
  double VelocityX = 0.0, VelocityY = 0.0;
  // Puts the object at (X, Y) exactly and opts it into exact motion.
  void SetExactPosition(double X, double Y);
  // One step of exact motion over Elapsed milliseconds.
  void MoveExactly(uint32_t Elapsed);
  // Names this object for as long as it lives, whatever happens to the others (indexes shift
  // when objects are deleted); the world's Find turns it back into the object.
  uint64_t Handle() const { return FHandle; }

 protected:
  bool FIsParticle = false;

 private:
  static uint64_t NextHandle();
  // Steps the animation to Now and finds where the sprite shows on the panel; false when there is
  // no sprite, the object is hidden or it stands off the tile map's cells.
  bool Animate(uint32_t Now, int32_t& ScreenX, int32_t& ScreenY);
  uint64_t FHandle = NextHandle();
  int32_t FExactShownX = 0, FExactShownY = 0;
  // Owns Sprite when it is this object's private copy.
  std::unique_ptr<TVornSprite> FOwnSprite;
};

// The class reference the world reads objects with.
using TVornGameObjectClass = std::unique_ptr<TVornGameObject> (*)(int32_t TypeId,
                                                                  TVornGameWorld* World);
