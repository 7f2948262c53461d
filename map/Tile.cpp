// Tiles and tile types: making, drawing, neighbours and the objects standing on a tile.
#include <algorithm>

#include "map/Vorn2dMap.h"

// FSprite is declared before FOwnSprite, so Sprite.get() is read before Sprite is moved from. Were
// the two members swapped in the class, FSprite would start out null.
TVornTile::TVornTile(TVornRectMap* Map, std::unique_ptr<TVornSprite> Sprite, int32_t Col,
                     int32_t Row, int32_t Attr1, int32_t Attr2)
    : FSprite(Sprite.get()),
      FCol(Col),
      FRow(Row),
      FAttr1(Attr1),
      FAttr2(Attr2),
      FMap(Map),
      FOwnSprite(std::move(Sprite)) {
  TypeId = kTypeId;
  Version = FormatVersion;
}

// FOwnSprite stays empty here, so the sprite is borrowed and TileType has to outlive the tile. The
// default constructor is private, which is why the tile is made with new and not with
// std::make_unique.
std::unique_ptr<TVornTile> TVornTile::CreateFrom(const TVornTile& TileType, int32_t Col,
                                                 int32_t Row) {
  std::unique_ptr<TVornTile> tile(new TVornTile());
  tile->TypeId = kTypeId;
  tile->Version = FormatVersion;
  tile->FCol = Col;
  tile->FRow = Row;
  tile->FSprite = TileType.FSprite;
  tile->FMap = TileType.FMap;
  tile->FAttr1 = TileType.FAttr1;
  tile->FAttr2 = TileType.FAttr2;
  return tile;
}

TVornTile::~TVornTile() = default;

void TVornTile::Draw(int32_t X, int32_t Y) {
  if (FSprite != nullptr) FSprite->Draw(X, Y, 1);
}

// Neighbours are packed without gaps, so a slot number does not tell a direction. In a 3 x 3 map
// tile (1, 1) gets right, lower right and down as neighbours 1 to 3. The cells around must be
// filled first: BuildMap calls this after its last SetTile.
void TVornTile::FindNeighbours() {
  FNeighbourCount = 0;
  FNeighbours.fill(nullptr);
  if (FMap == nullptr) return;
  const int32_t sizeX = FMap->SizeX, sizeY = FMap->SizeY;
  const auto add = [&](bool exists, int32_t col, int32_t row) {
    if (!exists) return;
    TVornTile* tile = FMap->GetTile(col, row);
    if (tile != nullptr) FNeighbours[static_cast<size_t>(FNeighbourCount++)] = tile;
  };
  add(FCol > 1, FCol - 1, FRow);
  add(FCol > 1 && FRow > 1, FCol - 1, FRow - 1);
  add(FRow > 1, FCol, FRow - 1);
  add(FCol < sizeX && FRow > 1, FCol + 1, FRow - 1);
  add(FCol < sizeX, FCol + 1, FRow);
  add(FCol < sizeX && FRow < sizeY, FCol + 1, FRow + 1);
  add(FRow < sizeY, FCol, FRow + 1);
  add(FCol > 1 && FRow < sizeY, FCol - 1, FRow + 1);
}

// The search compares addresses alone, so Object is not read through before it is found in the
// world.
bool TVornTile::AddObject(TVornGameObject* Object) {
  const TVornGameWorld* world = FMap != nullptr ? FMap->World : nullptr;
  if (Object == nullptr || world == nullptr) return false;
  const auto in = std::find_if(world->Objects.begin(), world->Objects.end(),
                               [Object](const auto& o) { return o.get() == Object; });
  if (in == world->Objects.end()) return false;
  FObjects.push_back(Object);
  return true;
}

// Later entries move down by one, so indices held past AIndex no longer fit.
void TVornTile::RemoveObject(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= ObjectCount()) return;
  FObjects.erase(FObjects.begin() + AIndex);
}
