// A game's own saving and reading of its world as an object-stream file. Reading goes through a
// stream error trap into a world of its own, and only a whole, undamaged world replaces what is
// in play: a damaged file is reported to the caller and the game goes on as it was.
#include <exception>
#include <utility>

#include "base/BasaltBase.h"
#include "engine/GameWorld.h"
#include "engine/Map.h"
#include "engine/TextSurface.h"

namespace {

bool Failure(std::string& Error, const std::string& FileName, const std::string& Reason) {
  Error = FileName + ": " + Reason;
  return false;
}

}  // namespace

bool TVornGameWorld::SaveToFile(const std::string& FileName, std::string& Error) {
  Error.clear();
  TStreamErrorTrap trap;
  try {
    OpenStream(FileName);
    const TStreamCloser closer;
    SaveToStream();
  } catch (const std::exception& e) {
    return Failure(Error, FileName, e.what());
  }
  if (trap.Failed()) return Failure(Error, FileName, trap.Message());
  return true;
}

std::unique_ptr<TVornGameWorld> TVornGameWorld::ReadWorldFromStream(TVorn2dEngine* AEngine,
                                                                    std::string& Error) {
  std::unique_ptr<TVornGameWorld> read;
  try {
    read = std::make_unique<TVornGameWorld>(AEngine, kTypeId, TVornGameObject::kTypeId,
                                            &TVornGameObject::CreateFromStream);
  } catch (const std::exception& e) {
    Error = e.what();  // a sprite named in the file that cannot be loaded
    return nullptr;
  }
  return read;
}

bool TVornGameWorld::LoadFromFile(const std::string& FileName, std::string& Error) {
  Error.clear();
  TStreamErrorTrap trap;
  std::unique_ptr<TVornGameWorld> read;
  try {
    OpenStreamForReading(FileName);
  } catch (const std::exception& e) {
    return Failure(Error, FileName, e.what());
  }
  {
    const TStreamCloser closer;
    read = ReadWorldFromStream(Engine, Error);
    if (read == nullptr) return Failure(Error, FileName, Error);
    if (!trap.Failed() && StreamBytesLeft() != 0) {
      trap.Catch(std::to_string(StreamBytesLeft()) + " bytes follow the world record");
    }
  }
  if (trap.Failed()) return Failure(Error, FileName, trap.Message());
  TakeContentOf(*read);
  return true;
}

void TVornGameWorld::TakeContentOf(TVornGameWorld& Other) {
  MinX = Other.MinX, MinY = Other.MinY, MaxX = Other.MaxX, MaxY = Other.MaxY;
  CameraX = Other.CameraX, CameraY = Other.CameraY;
  // Old objects go before the sprites they show.
  Objects.clear();
  BackObjects.clear();
  Sprites = std::move(Other.Sprites);
  Objects = std::move(Other.Objects);
  BackObjects = std::move(Other.BackObjects);
  for (auto* layer : {&Objects, &BackObjects}) {
    for (const auto& object : *layer) object->World = this;
  }
  // The times of the objects read are relative to the tick they were read at, as LastTime is.
  LastTime = Other.LastTime;
  ObjectsChanged();
}

bool TVornMap::SaveGameFile(const std::string& FileName, std::string& Error) {
  Error.clear();
  TStreamErrorTrap trap;
  try {
    SaveToFile(FileName);
  } catch (const std::exception& e) {
    return Failure(Error, FileName, e.what());
  }
  if (trap.Failed()) return Failure(Error, FileName, trap.Message());
  return true;
}
