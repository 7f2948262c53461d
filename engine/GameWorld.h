// TVornGameWorld: everything the engine moves and draws — the sprites loaded for the game, a
// moving and a background layer of objects, text messages, the bounds and the camera — and the
// per-frame update that expires, steers, moves, follows, animates and draws them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/BasaltBase.h"
#include "engine/GameObject.h"
#include "engine/Sound.h"
#include "engine/Sprite.h"

class TVorn2dEngine;
class TVornMap;
class TVornTextSurface;

// AddObj's arguments by name, with defaults, for games of their own.
struct TVornObjectOptions {
  bool Moving = true;  // the moving layer; false: the background layer
  int32_t Kind = 0;
  int32_t X = 0, Y = 0;
  int32_t Speed = 0;  // pixels per 100 ms toward the destination
  int32_t Sprite = 0;  // index in the world's sprite list
  int32_t Health = 0;
  int32_t ExplosionSprite = -1;  // none
  int32_t ExpiryTime = 0;        // never
  int32_t Heading = 0;
  bool FollowCamera = false;
  bool Hidden = false;
  // Exact motion (the world's ExactMotion when not given) with this velocity in pixels per
  // second.
  int Exact = -1;  // -1: as the world says; 0: no; 1: yes
  double VelocityX = 0.0, VelocityY = 0.0;
};

class TVornGameWorld : public TBasaltObject {
 public:
  static constexpr int32_t kTypeId = 2;
  static constexpr int32_t CameraMargin = 75;
  // The least a sprite entry of the world record takes: an empty name, the frame count, the
  // rotatable flag and the angle step.
  static constexpr int32_t kSpriteEntryBytes = 6 + 4 + 1 + 4;

  TVornGameWorld(uint32_t Time, TVorn2dEngine* Engine, int32_t MinX, int32_t MinY, int32_t MaxX,
                 int32_t MaxY);
  // Reads a world from the object stream, its objects through ObjectClass (each record takes at
  // least an object's 82 bytes). A count the rest of the stream cannot hold is reported and ends
  // the reading there, as does a stream that runs out.
  TVornGameWorld(TVorn2dEngine* Engine, int32_t TypeId, int32_t ObjectTypeId,
                 TVornGameObjectClass ObjectClass);
  ~TVornGameWorld() override;

  virtual void SaveToStream();
  // One frame at tick Now; True: present the frame.
  virtual bool UpdateFrame(uint32_t Now);

  void AddSprite(const std::string& FileName, int32_t FrameCount, bool Rotatable,
                 int32_t AngleStep);
  int32_t IndexOfSprite(const TVornSprite* Sprite) const;
  // Loads a sound as sprites are loaded (see TVornSound); returns its index in Sounds.
  int32_t AddSound(const std::string& FileName);
  // Plays sound SoundIndex as heard from the view: panned toward the side of the screen (X, Y) is
  // on, up to PanAtEdge at the edges, and quieter the farther it is off the screen.
  void PlaySoundAt(int32_t SoundIndex, int32_t X, int32_t Y, int32_t Volume = 0);
  static constexpr int32_t PanAtEdge = 3000;
  // Hundredths of a decibel less per view width off the screen, down to OffScreenFloor.
  static constexpr int32_t OffScreenStep = 900;
  static constexpr int32_t OffScreenFloor = -3600;
  void AddObj(bool ToObjects, int32_t Kind, int32_t X, int32_t Y, int32_t Speed,
              int32_t SpriteIndex, int32_t Health, int32_t ExplosionSprite, int32_t ExpiryTime);
  void DeleteObj(bool FromObjects, int32_t Index);
  // --- For games of their own ---
  // AddObj by named options; the new object, the last of its layer.
  TVornGameObject& AddObj(const TVornObjectOptions& Options);
  // The object a handle names, in either layer; none once it is deleted.
  TVornGameObject* Find(uint64_t Handle) const;
  // The object's index in its layer, -1 when it is in neither.
  int32_t IndexOf(const TVornGameObject* Object) const;
  // DeleteObj of the object, in whichever layer it is; nothing for one not in the world.
  void DeleteObj(const TVornGameObject* Object);
  // The objects this world adds move exactly (TVornGameObject::ExactMotion) unless their
  // options say otherwise; objects added by AddObj's positional form move as they always did.
  bool ExactMotion = false;
  void AddText(const std::string& Text, TColor Color, int32_t X, int32_t Y);
  // Moves every stored time on by Delta, as after a pause of that length; a game with timers of
  // its own shifts them too.
  virtual void ShiftTimes(uint32_t Delta);
  void SetDestination(int32_t Index, int32_t X, int32_t Y);
  void MoveForward(int32_t Index, int32_t Distance);
  void JumpToDestination(int32_t Index);
  void Turn(int32_t Index, int32_t Delta, bool Halt);
  void SetHeading(int32_t Index, int32_t Angle, bool Halt);
  void TurnTowards(int32_t Index, int32_t Target);

  // --- A game's save ---
  // Writes this world (sprites, objects, bounds, camera; not the texts) as an object-stream
  // file. False, with "<file>: <reason>" in Error, when it cannot be written.
  bool SaveToFile(const std::string& FileName, std::string& Error);
  // Reads a world that SaveToFile wrote and puts it in play: its sprites, objects, bounds and
  // camera replace this world's (texts and overlay controls stay). A file that cannot be opened
  // or is damaged changes nothing: False, with "<file>: <reason>" in Error, and no error box,
  // no report files, no end of the program.
  bool LoadFromFile(const std::string& FileName, std::string& Error);
  // A world record read from the open stream, or none (Error says why) when a sprite it names
  // cannot be loaded; errors of the stream itself go to the caller's TStreamErrorTrap.
  static std::unique_ptr<TVornGameWorld> ReadWorldFromStream(TVorn2dEngine* Engine,
                                                             std::string& Error);
  // Takes the sprites, objects, bounds and camera of Other (a world just read) as its own.
  void TakeContentOf(TVornGameWorld& Other);

  // The moving layer's objects of one kind, in index order. Kept between calls and made again
  // when the layer changes; code that changes an object's Kind in the layer, or the layer
  // itself other than through the world's operations, calls ObjectsChanged. A walk over the
  // list returned is never disturbed: asking for other kinds leaves it as it is, and asking for
  // this kind again after a change gives a new list while the walk goes on over the old one's
  // elements, kept until the frame's update has ended (FrameEnded).
  const std::vector<TVornGameObject*>& ObjectsOfKind(int32_t Kind);
  void ObjectsChanged() { ++FObjectsGeneration; }
  // The frame's update is over (the engine says so after UpdateFrame, which also says so at its
  // end): the kinds' lists replaced during it are let go.
  void FrameEnded();

  int32_t SpriteCount() const { return static_cast<int32_t>(Sprites.size()); }
  int32_t ObjectCount() const { return static_cast<int32_t>(Objects.size()); }
  int32_t BackCount() const { return static_cast<int32_t>(BackObjects.size()); }
  int32_t TextCount() const { return static_cast<int32_t>(Texts.size()); }
  int32_t SoundCount() const { return static_cast<int32_t>(Sounds.size()); }

  uint32_t LastTime = 0;
  int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  int32_t CameraX = 0, CameraY = 0;
  std::vector<std::unique_ptr<TVornSprite>> Sprites;
  std::vector<std::unique_ptr<TVornGameObject>> Objects;      // moving layer; 0 drawn on top
  std::vector<std::unique_ptr<TVornGameObject>> BackObjects;  // background layer
  std::vector<std::unique_ptr<TVornTextSurface>> Texts;
  std::vector<std::unique_ptr<TVornSound>> Sounds;
  TVorn2dEngine* Engine = nullptr;
  TVornMap* Map = nullptr;

 private:
  // Takes every object of the layer that Expire marks out of it in one pass, in index order,
  // keeping the order of the others; Leave runs for each before it is destroyed.
  template <typename Expire, typename Leave>
  void DeleteExpired(std::vector<std::unique_ptr<TVornGameObject>>& Layer, Expire IsExpired,
                     Leave OnLeave);
  struct KindList {
    int32_t Kind = 0;
    uint64_t Generation = 0;
    size_t LayerSize = 0;
    std::vector<TVornGameObject*> Objects;
    // What the list holds at NextGeneration and NextLayerSize, found by ScanKinds for every
    // kind at once and taken when this kind is next asked for.
    uint64_t NextGeneration = 0;
    size_t NextLayerSize = 0;
    std::vector<TVornGameObject*> Next;
  };
  void ScanKinds();
  // A deque: a kind asked for the first time adds its list without moving the others, which
  // callers may be walking.
  std::deque<KindList> FKindLists;
  // Lists replaced by newer ones while a caller may still be walking them; let go of when the
  // frame's update has ended (FrameEnded).
  std::vector<std::vector<TVornGameObject*>> FRetiredKindLists;
  uint64_t FObjectsGeneration = 1;
  // The copies a layer's draw plans, kept allocated from frame to frame.
  std::vector<ddraw::FastCopy> FCopies;

  // Brings the object's heading into 0 .. 359, turns its sprite and re-aims or halts it.
  void ApplyHeading(TVornGameObject& Object, bool Halt);

  // The steps of UpdateFrame, in the order it takes them.
  void ExpireBackground(uint32_t Now);
  void DrawBackground(uint32_t Now);
  // The particles' procedures, last to first, each when more than its Period has passed since
  // its last call.
  void CallParticles(uint32_t Now);
  // Every moving object toward its destination, last to first, the camera after each marked one.
  void MoveAndFollow(uint32_t Now);
  void DrawObjects(uint32_t Now);
  bool CanPlanCopies() const;
  void MakePlannedCopies();
  void ExpireObjects(uint32_t Now);
  void DrawTexts();
  void DrawControls();

  // One step along the way, never past the destination, for the time since the last frame.
  void MoveTowardDestination(TVornGameObject& Object, uint32_t Now) const;
  // Keeps the object CameraMargin pixels inside the view, within the world's bounds.
  void FollowWithCamera(const TVornGameObject& Object, int32_t ViewWidth, int32_t ViewHeight);
};
