// The tile-type table of the unit and the map's tile types made from it.
#include <algorithm>

#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"
#include "map/Vorn2dMap.h"

std::vector<TTileRec> TileRecs;
int32_t TileTypeCount = 0;

void RegisterTileType(const std::string& FileName, int32_t Attr1, int32_t Attr2) {
  TileRecs.push_back(TTileRec{FileName, Attr1, Attr2});
  TileTypeCount = static_cast<int32_t>(TileRecs.size());
}

void Vorn2dMapInitialization() {
  TileRecs.clear();
  TileTypeCount = 0;
}

void Vorn2dMapFinalization() {
  TileRecs.clear();
  TileRecs.shrink_to_fit();
  TileTypeCount = 0;
}

void TVornRectMap::ReadTiles() {
  // A count set past the records' end takes only the records there are.
  FTileTypeCount = std::min(TileTypeCount, static_cast<int32_t>(TileRecs.size()));
  // Sprites are loaded onto the engine's display: without one there is nothing to make them on.
  if (FTileTypeCount <= 0 || Engine == nullptr || !Engine->FDisplay) {
    FTileTypeCount = 0;
    TVorn2dEngine::RaiseDDError(0, "ReadTiles");
  }
  FTileTypes.clear();
  FTileTypes.reserve(static_cast<size_t>(FTileTypeCount));
  for (int32_t i = 0; i < FTileTypeCount; ++i) {
    const TTileRec& rec = TileRecs[static_cast<size_t>(i)];
    auto sprite = std::make_unique<TVornSprite>(rec.FileName, Engine, 1, false, 10);
    FTileTypes.push_back(
        std::make_unique<TVornTile>(this, std::move(sprite), 0, 0, rec.Attr1, rec.Attr2));
  }
  FTileStep =
      world_arithmetic::Round(static_cast<float>(FTileTypes.back()->FSprite->FHeight) * Theta);
}
