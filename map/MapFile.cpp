// The map file: the map's sizes, its world with the world's objects, then every tile's record,
// column by column, written to the object stream.
#include <stdexcept>

#include "base/BasaltBase.h"
#include "map/Vorn2dMap.h"

namespace {

// The object's place in the world's moving layer, the number a reader looks it up by.
int32_t IndexInMovingLayer(const TVornGameWorld* World, const TVornGameObject* Object) {
  if (World == nullptr) return -1;
  for (size_t i = 0; i < World->Objects.size(); ++i) {
    if (World->Objects[i].get() == Object) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace

void TVornTile::SaveToStream() {
  TypeId = kTypeId;
  Version = FormatVersion;
  SaveHeader();
  WriteInteger(FAttr1);
  WriteInteger(FAttr2);
  WriteInteger(FCol);
  WriteInteger(FRow);
  WriteInteger(ObjectCount());
  const TVornGameWorld* world = FMap != nullptr ? FMap->World : nullptr;
  for (const TVornGameObject* object : FObjects) WriteInteger(IndexInMovingLayer(world, object));
}

void TVornRectMap::SaveToFile(const std::string& FileName) {
  if (!FBuilt) throw std::runtime_error("SaveToFile: the map for " + FileName + " is not built");
  OpenStream(FileName);
  const TStreamCloser closer;
  // The sizes belong to no object record; errors about them name the tile class.
  TBasaltObject sizes;
  sizes.TypeId = TVornTile::kTypeId;
  sizes.WriteInteger(SizeX);
  sizes.WriteInteger(SizeY);
  if (World != nullptr) {
    World->SaveToStream();
  } else {
    TVornGameWorld(0, Engine, 0, 0, 0, 0).SaveToStream();
  }
  for (int32_t col = 1; col <= SizeX; ++col) {
    for (int32_t row = 1; row <= SizeY; ++row) GetTile(col, row)->SaveToStream();
  }
}
