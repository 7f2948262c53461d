// Maps as data: tile types set per cell and kept across builds, the place a tile is drawn at,
// and the map file read back through a stream error trap.
#include <exception>
#include <memory>

#include "base/BasaltBase.h"
#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"
#include "map/Vorn2dMap.h"

namespace {

// A tile record as the file holds it.
struct TileRecord {
  int32_t Attr1 = 0, Attr2 = 0, Col = 0, Row = 0;
  // Indexes into the world's Objects; the saver writes -1 for an object it did not find there.
  std::vector<int32_t> Objects;
};

}  // namespace

// Copies the type's sprite and attributes into the cell's tile and leaves the tile's objects
// alone. A cell off the map or a type out of range returns false and changes nothing.
bool TVornRectMap::SetTileType(int32_t Col, int32_t Row, int32_t Type) {
  TVornTile* tile = GetTile(Col, Row);
  if (tile == nullptr || Type < 0 || Type >= static_cast<int32_t>(FTileTypes.size())) return false;
  const TVornTile& type = *FTileTypes[static_cast<size_t>(Type)];
  tile->FSprite = type.FSprite;
  tile->FAttr1 = type.FAttr1;
  tile->FAttr2 = type.FAttr2;
  // Cells count from 1, row by row, and entry 0 stays unused: with SizeX 10, cell (3, 2) is entry
  // 3 + 1 * 10 = 13. Entries added here start at -1, meaning no type was set for that cell.
  FKeptTypes.resize(static_cast<size_t>(SizeX) * static_cast<size_t>(SizeY) + 1, -1);
  FKeptTypes[static_cast<size_t>(Col + int64_t{Row - 1} * SizeX)] = Type;
  return true;
}

// BuildMap calls this once every cell holds a tile of the first type. If the number of cells no
// longer matches, the kept types are dropped.
void TVornRectMap::RestoreKeptTypes() {
  if (FKeptTypes.size() != static_cast<size_t>(SizeX) * static_cast<size_t>(SizeY) + 1) {
    FKeptTypes.clear();
    return;
  }
  // SetTileType writes to FKeptTypes, so the loop reads from a copy.
  const std::vector<int32_t> kept = FKeptTypes;
  for (int32_t col = 1; col <= SizeX; ++col) {
    for (int32_t row = 1; row <= SizeY; ++row) {
      const int32_t type = kept[static_cast<size_t>(col + int64_t{row - 1} * SizeX)];
      // An index past the current tile types is refused by SetTileType, and the cell stays with
      // the first type.
      if (type >= 0) SetTileType(col, row, type);
    }
  }
}

// Types are matched by sprite pointer, so of two types sharing a sprite the lower index is
// returned.
int32_t TVornRectMap::TileType(int32_t Col, int32_t Row) const {
  const TVornTile* tile = GetTile(Col, Row);
  if (tile == nullptr) return -1;
  for (size_t i = 0; i < FTileTypes.size(); ++i) {
    if (FTileTypes[i]->FSprite == tile->FSprite) return static_cast<int32_t>(i);
  }
  return -1;
}

// X comes from the row below, as in Draw. The anchor grid has a row past the last tile, so the
// bottom row works too.
bool TVornRectMap::TileScreenPos(int32_t Col, int32_t Row, int32_t& X, int32_t& Y) const {
  if (GetTile(Col, Row) == nullptr) return false;
  // In 64 bits, held at the ends of the range: a camera near an end must not wrap the place
  // round onto the panel.
  X = world_arithmetic::Saturated(int64_t{GetTileX(Col, Row + 1)} -
                                  (World != nullptr ? World->CameraX : 0));
  Y = world_arithmetic::Saturated(int64_t{GetTileY(Col, Row)} -
                                  (World != nullptr ? World->CameraY : 0));
  return true;
}

// Reads in the order SaveToFile writes: sizes, world, tiles. Everything goes into locals first, so
// a refused file leaves this map's tiles and World as they were.
bool TVornRectMap::LoadFromFile(const std::string& FileName, std::string& Error) {
  Error.clear();
  const auto fail = [&](const std::string& reason) {
    Error = FileName + ": " + reason;
    return false;
  };
  if (!FBuilt || World == nullptr) return fail("the map is not built with a world to read into");
  TStreamErrorTrap trap;
  std::unique_ptr<TVornGameWorld> read;
  std::vector<TileRecord> tiles;
  try {
    OpenStreamForReading(FileName);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  {
    const TStreamCloser closer;
    TBasaltObject sizes;
    sizes.TypeId = TVornTile::kTypeId;
    int32_t sizeX = 0, sizeY = 0;
    sizes.ReadInteger(sizeX);
    sizes.ReadInteger(sizeY);
    // Tested before the sizes are compared, so a failed read is reported as itself and not as a
    // size mismatch.
    if (trap.Failed()) return fail(trap.Message());
    if (sizeX != SizeX || sizeY != SizeY) {
      return fail("the file holds a map of " + std::to_string(sizeX) + " x " +
                  std::to_string(sizeY) + " tiles, this map is " + std::to_string(SizeX) + " x " +
                  std::to_string(SizeY));
    }
    std::string reason;
    read = TVornGameWorld::ReadWorldFromStream(Engine, reason);
    if (read == nullptr) return fail(reason);
    // The product is taken in 64 bits, since two large 32-bit sizes could overflow it.
    for (int64_t i = 0; i < int64_t{SizeX} * SizeY && !trap.Failed(); ++i) {
      TVornTile record(nullptr, nullptr, 0, 0, 0, 0);
      record.TypeId = TVornTile::kTypeId;
      record.ReadHeader();
      TileRecord tile;
      int32_t count = 0;
      record.ReadInteger(tile.Attr1);
      record.ReadInteger(tile.Attr2);
      record.ReadInteger(tile.Col);
      record.ReadInteger(tile.Row);
      // A refused count leaves the loop before it can size the vector.
      if (!record.ReadCount(count, 4, "tile object")) break;
      tile.Objects.resize(static_cast<size_t>(count));
      for (int32_t& index : tile.Objects) record.ReadInteger(index);
      tiles.push_back(std::move(tile));
    }
    if (!trap.Failed() && StreamBytesLeft() != 0) {
      trap.Catch(std::to_string(StreamBytesLeft()) + " bytes follow the last tile record");
    }
  }
  if (trap.Failed()) return fail(trap.Message());
  // Everything is checked before anything changes.
  std::vector<int32_t> types;
  for (const TileRecord& tile : tiles) {
    if (GetTile(tile.Col, tile.Row) == nullptr) {
      return fail("a tile record names cell (" + std::to_string(tile.Col) + ", " +
                  std::to_string(tile.Row) + "), which the map does not have");
    }
    int32_t type = -1;
    // A record holds attributes but no type index, so the first type with both attributes equal is
    // taken.
    for (size_t i = 0; i < FTileTypes.size() && type < 0; ++i) {
      if (FTileTypes[i]->FAttr1 == tile.Attr1 && FTileTypes[i]->FAttr2 == tile.Attr2) {
        type = static_cast<int32_t>(i);
      }
    }
    if (type < 0) {
      return fail("no tile type of this map has the attributes (" + std::to_string(tile.Attr1) +
                  ", " + std::to_string(tile.Attr2) + ") of tile (" + std::to_string(tile.Col) +
                  ", " + std::to_string(tile.Row) + ")");
    }
    for (int32_t index : tile.Objects) {
      // With 3 objects, -1 to 2 pass and 3 is refused.
      if (index < -1 || index >= read->ObjectCount()) {
        return fail("tile (" + std::to_string(tile.Col) + ", " + std::to_string(tile.Row) +
                    ") names object " + std::to_string(index) + " of " +
                    std::to_string(read->ObjectCount()));
      }
    }
    types.push_back(type);
  }
  // Must come before the loop below, which takes its object pointers from World->Objects.
  World->TakeContentOf(*read);
  for (size_t i = 0; i < tiles.size(); ++i) {
    const TileRecord& record = tiles[i];
    // This also records the type in FKeptTypes, so a later BuildMap restores it.
    SetTileType(record.Col, record.Row, types[i]);
    TVornTile* tile = GetTile(record.Col, record.Row);
    // If two records name the same cell, the later one's type and objects remain.
    tile->FObjects.clear();
    for (int32_t index : record.Objects) {
      if (index >= 0) tile->AddObject(World->Objects[static_cast<size_t>(index)].get());
    }
  }
  return true;
}
