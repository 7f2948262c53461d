// The world's operations, its frame update and its record in the object stream.
#include "engine/GameWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineClasses.h"
#include "engine/Particles.h"
#include "engine/Tables.h"
#include "engine/TextSurface.h"
#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"

namespace {

using world_arithmetic::NormalisedAngle;
using world_arithmetic::Round;
using world_arithmetic::Saturated;
using world_arithmetic::SquaredLength;

// Zero means the object does not expire. A negative time counts as passed while the signed tick is
// not below it, unlike in ExpireObjects, which asks for a time above zero.
bool Expired(const TVornGameObject& o, uint32_t now) {
  return o.ExpiryTime != 0 && o.ExpiryTime <= static_cast<int32_t>(now);
}

// Whether the object of this handle is still in the layer, looked for first at the index it had.
// By handle, never by address: an object made after another was deleted may have its address.
template <class Layer>
bool StillInLayer(const Layer& layer, int32_t index, uint64_t handle) {
  const auto at = static_cast<size_t>(index);
  if (at < layer.size() && layer[at]->Handle() == handle) return true;
  return std::any_of(layer.begin(), layer.end(),
                     [handle](const auto& held) { return held->Handle() == handle; });
}

}  // namespace

// The world starts empty, with the camera at 0, 0 and no map; Map stays null until it is set from
// outside.
TVornGameWorld::TVornGameWorld(uint32_t Time, TVorn2dEngine* AEngine, int32_t AMinX,
                               int32_t AMinY, int32_t AMaxX, int32_t AMaxY)
    : LastTime(Time), MinX(AMinX), MinY(AMinY), MaxX(AMaxX), MaxY(AMaxY), Engine(AEngine) {
  TypeId = kTypeId;
  Version = FormatVersion;
}

// Fields must be read in exactly the order SaveToStream writes them. A failed read or count
// returns early and leaves a world holding what was read so far. Engine is set before the sprite
// loop because AddSprite hands it to each sprite, and the sprites come before the objects, whose
// reader gets this world.
TVornGameWorld::TVornGameWorld(TVorn2dEngine* AEngine, int32_t ATypeId, int32_t ObjectTypeId,
                               TVornGameObjectClass ObjectClass) {
  TypeId = ATypeId;
  ReadHeader();
  Engine = AEngine;
  Map = Engine != nullptr ? Engine->Map() : nullptr;
  // The tick is not part of the record, so the first frame measures its step from the moment of
  // loading.
  LastTime = GetTickCount();
  ReadInteger(MaxX);
  ReadInteger(MaxY);
  ReadInteger(MinX);
  ReadInteger(MinY);
  ReadInteger(CameraX);
  ReadInteger(CameraY);
  // Counts come from outside: each must fit in what the stream still holds, and reading stops
  // once the stream has run out.
  int32_t sprites = 0;
  if (!ReadCount(sprites, kSpriteEntryBytes, "sprite")) return;
  for (int32_t i = 0; i < sprites && !StreamFailed(); ++i) {
    std::string fileName;
    int32_t frameCount = 0, angleStep = 0;
    bool rotatable = false;
    ReadString(fileName);
    ReadInteger(frameCount);
    ReadBoolean(rotatable);
    ReadInteger(angleStep);
    // An entry cut off part way ends the reading here, so no sprite is built from half-read
    // fields.
    if (StreamFailed()) return;
    AddSprite(fileName, frameCount, rotatable, angleStep);
  }
  int32_t objects = 0, backObjects = 0;
  // The 4 allows for the background count, which stands between this count and the first record.
  if (!ReadCount(objects, TVornGameObject::kRecordSize, "object", 4)) return;
  // The moving layer's records come first and are set aside: 3 objects take 246 bytes. The 64-bit
  // product cannot overflow.
  if (!ReadCount(backObjects, TVornGameObject::kRecordSize, "background object",
                 int64_t{objects} * TVornGameObject::kRecordSize)) {
    return;
  }
  for (int32_t i = 0; i < objects && !StreamFailed(); ++i) {
    Objects.push_back(ObjectClass(ObjectTypeId, this));
  }
  for (int32_t i = 0; i < backObjects && !StreamFailed(); ++i) {
    BackObjects.push_back(ObjectClass(ObjectTypeId, this));
  }
}

// Objects go before the sprites they share.
TVornGameWorld::~TVornGameWorld() {
  Objects.clear();
  BackObjects.clear();
  Texts.clear();
  Sprites.clear();
  Sounds.clear();
}

// Sprites are stored as file name and settings, not as pictures. The record holds no texts, map or
// tick.
void TVornGameWorld::SaveToStream() {
  SaveHeader();
  WriteInteger(MaxX);
  WriteInteger(MaxY);
  WriteInteger(MinX);
  WriteInteger(MinY);
  WriteInteger(CameraX);
  WriteInteger(CameraY);
  WriteInteger(SpriteCount());
  for (const auto& sprite : Sprites) {
    WriteString(sprite->FFileName);
    WriteInteger(sprite->FFrameCount);
    WriteBoolean(sprite->FRotatable);
    WriteInteger(sprite->FRotationStep);
  }
  // Both counts go ahead of the records, so the reader can check them before it builds an object.
  WriteInteger(ObjectCount());
  WriteInteger(BackCount());
  for (const auto& object : Objects) object->SaveToStream();
  for (const auto& object : BackObjects) object->SaveToStream();
}

// Sprites are appended, so the order of adding gives the index that AddObj takes. The vector holds
// pointers, so a sprite keeps its address when the list grows.
void TVornGameWorld::AddSprite(const std::string& FileName, int32_t FrameCount, bool Rotatable,
                               int32_t AngleStep) {
  Sprites.push_back(std::make_unique<TVornSprite>(FileName, Engine, FrameCount, Rotatable,
                                                  AngleStep));
}

int32_t TVornGameWorld::AddSound(const std::string& FileName) {
  Sounds.push_back(std::make_unique<TVornSound>(Engine, FileName));
  return SoundCount() - 1;
}

void TVornGameWorld::PlaySoundAt(int32_t SoundIndex, int32_t X, int32_t Y, int32_t Volume) {
  if (SoundIndex < 0 || SoundIndex >= SoundCount() || Engine == nullptr) return;
  const int64_t width = std::max(Engine->Width(), 1);
  const int64_t height = std::max(Engine->Height(), 1);
  const int64_t screenX = int64_t{X} - CameraX;
  const int64_t screenY = int64_t{Y} - CameraY;
  const int64_t fromCentre = std::clamp<int64_t>(screenX - width / 2, -width / 2, width / 2);
  const auto pan = static_cast<int32_t>(fromCentre * PanAtEdge / std::max<int64_t>(width / 2, 1));
  // How far outside the view, in view widths (the larger of the two directions).
  const int64_t outX = screenX < 0 ? -screenX : std::max<int64_t>(screenX - width, 0);
  const int64_t outY = screenY < 0 ? -screenY : std::max<int64_t>(screenY - height, 0);
  const int64_t off = std::max(outX * 1000 / width, outY * 1000 / height);
  const auto quieter =
      static_cast<int32_t>(std::max<int64_t>(OffScreenFloor, -off * OffScreenStep / 1000));
  Sounds[static_cast<size_t>(SoundIndex)]->Play(Saturated(int64_t{Volume} + quieter), pan);
}

int32_t TVornGameWorld::IndexOfSprite(const TVornSprite* Sprite) const {
  if (Sprite == nullptr) return -1;
  for (size_t i = 0; i < Sprites.size(); ++i) {
    if (Sprites[i].get() == Sprite) return static_cast<int32_t>(i);
  }
  return -1;
}

void TVornGameWorld::AddObj(bool ToObjects, int32_t Kind, int32_t X, int32_t Y, int32_t Speed,
                            int32_t SpriteIndex, int32_t Health, int32_t ExplosionSprite,
                            int32_t ExpiryTime) {
  if (SpriteIndex < 0 || SpriteIndex >= SpriteCount()) {
    const std::string range =
        SpriteCount() == 0 ? std::string("the world has no sprites")
                           : "the world's sprites are 0 to " + std::to_string(SpriteCount() - 1);
    TVorn2dEngine::RaiseUsageError("AddObj", "sprite index " + std::to_string(SpriteIndex) +
                                                 " is not in the world's sprite list (" + range +
                                                 "); load the sprite with AddSprite first");
  }
  auto object = std::make_unique<TVornGameObject>(
      Kind, X, Y, Speed, Sprites[static_cast<size_t>(SpriteIndex)].get(), ExplosionSprite,
      ExpiryTime);
  object->World = this;
  object->Health = object->MaxHealth = Health;
  if (object->Sprite != nullptr && object->Sprite->FRotatable) object->Sprite->Rotate(0);
  (ToObjects ? Objects : BackObjects).push_back(std::move(object));
  if (ToObjects) ObjectsChanged();
}

TVornGameObject& TVornGameWorld::AddObj(const TVornObjectOptions& o) {
  AddObj(o.Moving, o.Kind, o.X, o.Y, o.Speed, o.Sprite, o.Health, o.ExplosionSprite, o.ExpiryTime);
  auto& layer = o.Moving ? Objects : BackObjects;
  TVornGameObject& made = *layer.back();
  made.FollowCamera = o.FollowCamera;
  made.Hidden = o.Hidden;
  if (o.Heading != 0) {
    made.Heading = NormalisedAngle(o.Heading);
    if (made.Sprite != nullptr) made.Sprite->Rotate(made.Heading);
  }
  if (o.Exact == 1 || (o.Exact == -1 && ExactMotion)) {
    made.SetExactPosition(o.X, o.Y);
    made.VelocityX = o.VelocityX;
    made.VelocityY = o.VelocityY;
  }
  return made;
}

TVornGameObject* TVornGameWorld::Find(uint64_t Handle) const {
  for (const auto* layer : {&Objects, &BackObjects}) {
    for (const auto& object : *layer) {
      if (object->Handle() == Handle) return object.get();
    }
  }
  return nullptr;
}

int32_t TVornGameWorld::IndexOf(const TVornGameObject* Object) const {
  for (const auto* layer : {&Objects, &BackObjects}) {
    for (size_t i = 0; i < layer->size(); ++i) {
      if ((*layer)[i].get() == Object) return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void TVornGameWorld::DeleteObj(const TVornGameObject* Object) {
  for (bool moving : {true, false}) {
    const auto& layer = moving ? Objects : BackObjects;
    for (size_t i = 0; i < layer.size(); ++i) {
      if (layer[i].get() == Object) {
        DeleteObj(moving, static_cast<int32_t>(i));
        return;
      }
    }
  }
}

// An index out of range is ignored. The map and the explosion are dealt with before the erase,
// since the object they read dies with it. Later objects then move down by one, so indices above
// AIndex change.
void TVornGameWorld::DeleteObj(bool FromObjects, int32_t AIndex) {
  auto& layer = FromObjects ? Objects : BackObjects;
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(layer.size())) return;
  if (FromObjects) {
    const TVornGameObject& object = *layer[static_cast<size_t>(AIndex)];
    // A tile map lets go of the object if it stands on one of its tiles.
    if (Map != nullptr) Map->RemoveFromTile(&object);
    if (object.ExplosionSprite != -1) {
      // The explosion goes to the background layer, so this call does not change the layer that
      // still holds the referenced object. Its own explosion sprite is -1, so it starts no other.
      // Made at tick 10000, it expires at 10500 and leaves in the first frame from then on.
      AddObj(false, 0, object.X, object.Y, 0, object.ExplosionSprite, 0, -1,
             static_cast<int32_t>(GetTickCount()) + 500);
    }
  }
  layer.erase(layer.begin() + AIndex);
  ObjectsChanged();
}

const std::vector<TVornGameObject*>& TVornGameWorld::ObjectsOfKind(int32_t AKind) {
  auto it = std::find_if(FKindLists.begin(), FKindLists.end(),
                         [AKind](const KindList& list) { return list.Kind == AKind; });
  if (it == FKindLists.end()) {
    FKindLists.push_back(KindList{AKind, 0, 0, {}, 0, 0, {}});
    it = FKindLists.end() - 1;
  }
  // Objects may also be appended to the layer directly (particles): a new size is a change.
  if (it->Generation != FObjectsGeneration || it->LayerSize != Objects.size()) {
    if (it->NextGeneration != FObjectsGeneration || it->NextLayerSize != Objects.size()) {
      ScanKinds();
    }
    // A walk over the list may be under way (rocks hitting rocks): its elements go aside,
    // still whole, until the frame has ended.
    FRetiredKindLists.push_back(std::move(it->Objects));
    it->Objects = std::move(it->Next);
    it->Next = {};
    it->Generation = FObjectsGeneration;
    it->LayerSize = Objects.size();
    it->NextGeneration = 0;
  }
  return it->Objects;
}

// One pass over the layer for every kind asked for so far, into the lists' next contents: a
// frame's collisions ask for several kinds after each change, and each list still changes only
// when its own kind is asked for (a game may be walking another meanwhile).
void TVornGameWorld::ScanKinds() {
  for (KindList& list : FKindLists) {
    list.Next.clear();
    list.NextGeneration = FObjectsGeneration;
    list.NextLayerSize = Objects.size();
  }
  // The last object's kind is the likeliest next: layers hold runs of one kind (a burst of
  // sparks), most of them of kinds nobody asked for.
  int32_t lastKind = 0;
  KindList* lastList = nullptr;
  bool looked = false;
  for (const auto& object : Objects) {
    const int32_t kind = object->Kind;
    if (!looked || kind != lastKind) {
      looked = true;
      lastKind = kind;
      lastList = nullptr;
      for (KindList& list : FKindLists) {
        if (list.Kind == kind) {
          lastList = &list;
          break;
        }
      }
    }
    if (lastList != nullptr) lastList->Next.push_back(object.get());
  }
}

// Survivors slide down over the gaps in one pass. With five objects of which 1 and 3 expire, 0, 2
// and 4 end in slots 0, 1 and 2. OnLeave must not walk or resize the layer, since slots already
// passed may be empty.
template <typename Expire, typename Leave>
void TVornGameWorld::DeleteExpired(std::vector<std::unique_ptr<TVornGameObject>>& Layer,
                                   Expire IsExpired, Leave OnLeave) {
  size_t kept = 0;
  const size_t count = Layer.size();
  for (size_t i = 0; i < count; ++i) {
    if (IsExpired(*Layer[i])) {
      OnLeave(*Layer[i]);
      Layer[i].reset();
    } else {
      // Slot kept was emptied or moved from earlier, so the move destroys no live object.
      if (kept != i) Layer[kept] = std::move(Layer[i]);
      ++kept;
    }
  }
  // When nothing left, the generation stays as it is and the kind lists need no rebuilding.
  if (kept == count) return;
  Layer.resize(kept);
  ObjectsChanged();
}

// UpdateFrame draws texts but does not remove them, so a text stays until Texts itself is changed.
void TVornGameWorld::AddText(const std::string& Text, TColor Color, int32_t X, int32_t Y) {
  Texts.push_back(std::make_unique<TVornTextSurface>(Engine, Text, nullptr, Color, X, Y));
}

// Moves the stored times along with the clock, so that a gap of Delta ticks costs no lifetime.
// With a Delta of 3000, an expiry at 10500 becomes 13500.
void TVornGameWorld::ShiftTimes(uint32_t Delta) {
  const int32_t delta = static_cast<int32_t>(Delta);
  for (auto* layer : {&BackObjects, &Objects}) {
    for (const auto& object : *layer) {
      // A lifetime ends no later than the clock's range allows, as when it was read; the fire
      // time is a timer tick and wraps with it.
      if (object->ExpiryTime > 0) {
        // Zero is left alone: shifted, it would turn an object without expiry into one that
        // expires.
        object->ExpiryTime = Saturated(int64_t{object->ExpiryTime} + delta);
      }
      object->FireTime = world_arithmetic::TickSum(object->FireTime, delta);
    }
  }
  // Otherwise the next frame's step would count the gap as travel time.
  LastTime += Delta;
}

void TVornGameWorld::SetDestination(int32_t AIndex, int32_t X, int32_t Y) {
  if (AIndex < 0 || AIndex >= ObjectCount()) return;
  Objects[static_cast<size_t>(AIndex)]->SetDestination(X, Y);
}

// Sets a destination only; the position changes in MoveAndFollow. Heading 0 points up and 90
// right, and Y grows downward, hence the minus: from 100, 100 at heading 90, a distance of 40 aims
// at 140, 100.
void TVornGameWorld::MoveForward(int32_t AIndex, int32_t Distance) {
  if (AIndex < 0 || AIndex >= ObjectCount()) return;
  const TVornGameObject& o = *Objects[static_cast<size_t>(AIndex)];
  // The tables are indexed by whole degrees; a heading outside 0 .. 360 uses the nearest end
  // instead of reading past them.
  const size_t h = static_cast<size_t>(std::clamp(o.Heading, 0, 360));
  SetDestination(AIndex,
                 Saturated(int64_t{o.X} + Round(Distance * static_cast<double>(SinTable[h]))),
                 Saturated(int64_t{o.Y} - Round(Distance * static_cast<double>(CosTable[h]))));
}

// Arrived is set along with the position, so the next frame takes no step for this object.
void TVornGameWorld::JumpToDestination(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= ObjectCount()) return;
  TVornGameObject& o = *Objects[static_cast<size_t>(AIndex)];
  o.X = o.DestX;
  o.Y = o.DestY;
  o.Arrived = true;
}

// Normalising comes first because both the sprite and the new aim use the heading. An object that
// has arrived only turns.
void TVornGameWorld::ApplyHeading(TVornGameObject& O, bool Halt) {
  O.Heading = NormalisedAngle(O.Heading);
  if (O.Sprite != nullptr) O.Sprite->Rotate(O.Heading);
  if (O.Arrived) return;
  if (Halt) {
    O.Stop();
    return;
  }
  const int64_t dx = static_cast<int64_t>(O.DestX) - O.X, dy = static_cast<int64_t>(O.DestY) - O.Y;
  // The remaining distance is kept and laid along the new heading: with 30 across and 40 down
  // still to go, the object is aimed 50 ahead.
  O.MoveForward(Round(std::sqrt(SquaredLength<double>(dx, dy))));
}

void TVornGameWorld::Turn(int32_t AIndex, int32_t Delta, bool Halt) {
  if (AIndex < 0 || AIndex >= ObjectCount()) return;
  TVornGameObject& o = *Objects[static_cast<size_t>(AIndex)];
  // The sum is made in 64 bits so that a large Delta cannot overflow; 350 turned by 20 gives 10.
  o.Heading = NormalisedAngle(int64_t{o.Heading} + Delta);
  ApplyHeading(o, Halt);
}

void TVornGameWorld::SetHeading(int32_t AIndex, int32_t Angle, bool Halt) {
  if (AIndex < 0 || AIndex >= ObjectCount()) return;
  TVornGameObject& o = *Objects[static_cast<size_t>(AIndex)];
  // The same angle changes nothing, even with Halt, so a moving object goes on. The test comes
  // before normalising: 360 given to an object at 0 still re-aims or halts it.
  if (Angle == o.Heading) return;
  o.Heading = Angle;
  ApplyHeading(o, Halt);
}

void TVornGameWorld::TurnTowards(int32_t AIndex, int32_t Target) {
  if (AIndex < 0 || AIndex >= ObjectCount() || Target < 0 || Target >= ObjectCount()) return;
  const TVornGameObject& a = *Objects[static_cast<size_t>(AIndex)];
  const TVornGameObject& t = *Objects[static_cast<size_t>(Target)];
  int32_t angle;
  // Equal heights would divide by zero below. Two objects on the same spot give 90.
  if (a.Y == t.Y) {
    angle = t.X >= a.X ? 90 : 270;
  } else {
    const double ratio =
        static_cast<double>(int64_t{t.X} - a.X) / static_cast<double>(int64_t{t.Y} - a.Y);
    // The arctangent covers only half a circle, so targets above need the further 180 taken off. A
    // target 10 right and 10 below gives 180 - 45 = 135; 10 right and 10 above gives 225 - 180 =
    // 45.
    angle = 180 - Round(std::atan(ratio) / M_PI * 180.0);
    if (t.Y < a.Y) angle -= 180;
  }
  // A target up and to the left comes out negative, -45 for instance, and is normalised to 315.
  SetHeading(AIndex, NormalisedAngle(angle), false);
}

bool TVornGameWorld::UpdateFrame(uint32_t Now) {
  ExpireBackground(Now);
  DrawBackground(Now);
  CallParticles(Now);
  MoveAndFollow(Now);
  DrawObjects(Now);
  ExpireObjects(Now);
  DrawTexts();
  DrawControls();
  LastTime = Now;
  FrameEnded();
  return true;
}

void TVornGameWorld::FrameEnded() { FRetiredKindLists.clear(); }

void TVornGameWorld::ExpireBackground(uint32_t Now) {
  // Deleting the expired objects one by one from the first would move the later ones down each
  // time; one pass gives the same layer.
  DeleteExpired(
      BackObjects, [Now](const TVornGameObject& o) { return Expired(o, Now); },
      [](const TVornGameObject&) {});
}

// With the camera the previous frame left.
void TVornGameWorld::DrawBackground(uint32_t Now) {
  if (!CanPlanCopies()) {
    for (const auto& object : BackObjects) object->AnimateAndDraw(Now);
    return;
  }
  FCopies.clear();
  for (const auto& object : BackObjects) object->AnimateAndPlan(Now, FCopies);
  MakePlannedCopies();
}

void TVornGameWorld::CallParticles(uint32_t Now) {
  for (int32_t i = ObjectCount() - 1; i >= 0; --i) {
    if (i >= ObjectCount()) continue;  // a procedure may have removed objects
    TVornGameObject* object = Objects[static_cast<size_t>(i)].get();
    if (!object->IsParticle()) continue;
    auto* particle = static_cast<TVornParticle*>(object);
    if (particle->Callback == nullptr) continue;
    if (world_arithmetic::TickDifference(Now, particle->LastCall) > particle->Period) {
      const uint64_t generation = FObjectsGeneration;
      const uint64_t handle = particle->Handle();
      particle->Callback(particle);
      // A procedure may delete its own particle (one that has left the field, say): after a
      // change to the layer the particle is touched again only if it is still there (where
      // objects added behind it leave it, or moved by deletions before it).
      if (FObjectsGeneration != generation && !StillInLayer(Objects, i, handle)) continue;
      particle->LastCall = Now;
    }
  }
}

void TVornGameWorld::MoveAndFollow(uint32_t Now) {
  const int32_t viewWidth = Engine != nullptr ? Engine->Width() : 0;
  const int32_t viewHeight = Engine != nullptr ? Engine->Height() : 0;
  for (int32_t i = ObjectCount() - 1; i >= 0; --i) {
    TVornGameObject& o = *Objects[static_cast<size_t>(i)];
    if (o.ExactMotion) {
      o.MoveExactly(Now - LastTime);
    } else if (!o.Arrived) {
      MoveTowardDestination(o, Now);
    }
    o.Arrived = o.Arrived || (o.X == o.DestX && o.Y == o.DestY);
    if (o.FollowCamera) FollowWithCamera(o, viewWidth, viewHeight);
  }
}

void TVornGameWorld::MoveTowardDestination(TVornGameObject& o, uint32_t Now) const {
  // Speed is in pixels per 100 ticks: 20 ms at speed 50 gives a step of 10. The unsigned
  // difference stays right when the tick counter wraps.
  const float step = static_cast<float>(static_cast<int64_t>(Now - LastTime) * o.Speed) / 100.0f;
  const int64_t dx = static_cast<int64_t>(o.DestX) - o.X, dy = static_cast<int64_t>(o.DestY) - o.Y;
  const float distance = std::sqrt(SquaredLength<float>(dx, dy));
  if (distance == 0.0f) {
    // Standing on the destination without having arrived: it has arrived.
    o.Arrived = true;
    return;
  }
  // A step that would leave the 32-bit range passes the destination anyway, and is capped there
  // like any other.
  const float ux = static_cast<float>(dx) / distance, uy = static_cast<float>(dy) / distance;
  // The step is split along the unit direction: from 0, 0 toward 30, 40 a step of 10 lands on 6,
  // 8.
  const int32_t nx = Round(static_cast<float>(o.X) + ux * step);
  const int32_t ny = Round(static_cast<float>(o.Y) + uy * step);
  // Each axis is capped at its own destination: a step of 60 on that path would give 36, 48 and
  // stops at 30, 40.
  o.X = o.X < o.DestX ? std::min(nx, o.DestX) : std::max(nx, o.DestX);
  o.Y = o.Y < o.DestY ? std::min(ny, o.DestY) : std::max(ny, o.DestY);
}

// The camera rests while the object stays inside the margins. With a view 800 wide, a sprite of 50
// and the camera at 0, an object at 700 is past 675, so the camera goes to 25 if MaxX allows. The
// right and bottom tests run last and see what the left and top ones set.
void TVornGameWorld::FollowWithCamera(const TVornGameObject& o, int32_t ViewWidth,
                                      int32_t ViewHeight) {
  // In 64 bits: a stored camera or position near the ends of the range must not overflow.
  const int64_t m = CameraMargin, x = o.X, y = o.Y;
  const int64_t sw = o.Sprite != nullptr ? o.Sprite->FWidth : 0;
  const int64_t sh = o.Sprite != nullptr ? o.Sprite->FHeight : 0;
  if (CameraX + m > x) CameraX = Saturated(std::max<int64_t>(MinX, x - m));
  if (CameraY + m > y) CameraY = Saturated(std::max<int64_t>(MinY, y - m));
  if (int64_t{CameraX} + ViewWidth - sw - m < x) {
    CameraX = Saturated(std::min<int64_t>(int64_t{MaxX} - ViewWidth, x + m + sw - ViewWidth));
  }
  if (int64_t{CameraY} + ViewHeight - sh - m < y) {
    CameraY = Saturated(std::min<int64_t>(int64_t{MaxY} - ViewHeight, y + m + sh - ViewHeight));
  }
}

// Last to first, so index 0 is on top.
void TVornGameWorld::DrawObjects(uint32_t Now) {
  if (!CanPlanCopies()) {
    for (int32_t i = ObjectCount() - 1; i >= 0; --i) {
      Objects[static_cast<size_t>(i)]->AnimateAndDraw(Now);
    }
    return;
  }
  FCopies.clear();
  for (int32_t i = ObjectCount() - 1; i >= 0; --i) {
    Objects[static_cast<size_t>(i)]->AnimateAndPlan(Now, FCopies);
  }
  MakePlannedCopies();
}

// The world's sprites are its engine's, drawn on its display; a world without one draws each
// object as it comes.
bool TVornGameWorld::CanPlanCopies() const {
  return Engine != nullptr && Engine->FDisplay != nullptr;
}

// A layer's copies, planned object by object, made in one call: each is still the Blt the
// object's sprite would make, in the same order, without the way to the blitter for each.
void TVornGameWorld::MakePlannedCopies() {
  if (FCopies.empty()) return;
  const HRESULT hr = Engine->FDisplay->BltMany(FCopies);
  FCopies.clear();
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
}

void TVornGameWorld::ExpireObjects(uint32_t Now) {
  // An expiring object leaves no explosion; the tile map lets go of each object in index order,
  // as deleting them one by one would.
  DeleteExpired(
      Objects,
      [Now](const TVornGameObject& o) {
        return o.ExpiryTime > 0 && o.ExpiryTime <= static_cast<int32_t>(Now);
      },
      [this](TVornGameObject& o) {
        o.ExplosionSprite = -1;
        if (Map != nullptr) Map->RemoveFromTile(&o);
      });
}

void TVornGameWorld::DrawTexts() {
  for (const auto& text : Texts) text->Draw();
}

// Every visible overlay control on the engine panel, in control order.
void TVornGameWorld::DrawControls() {
  if (Engine == nullptr) return;
  for (int i = 0; i < Engine->ControlCount(); ++i) {
    // Controls of other types give null here and are passed over.
    auto* control = dynamic_cast<TVornStatic*>(Engine->Controls(i));
    if (control != nullptr && control->IsVisible) control->Draw();
  }
}
