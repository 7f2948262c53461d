// Tile maps on a started headless engine: tile pictures written as small BMP files in the
// scratch folder, the tile-type table emptied around each test, and a world the map belongs to.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "map/Vorn2dMap.h"
#include "tests/support/SpriteTest.h"
#include "tests/support/StripFiles.h"

namespace map_test {

using test_support::WriteStrip;

// Pixel (x, y) of a tile picture tells its place: red = x, green = y, blue = 200. Pixel (0, 0)
// is black, the picture's colour key.
inline TColor PlaceColour(int x, int y) {
  return test_support::ColumnColour(x, y);
}
// The same pixel as the back buffer holds it (0x00RRGGBB).
inline uint32_t PlacePixel(int x, int y) {
  return (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 200u;
}

class MapTest : public test_support::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    Vorn2dMapInitialization();
    world = std::make_unique<TVornGameWorld>(GetTickCount(), engine_, 0, 0, 15000, 3000);
    map = std::make_unique<TVornRectMap>(nullptr);
  }
  void TearDown() override {
    engine_->SetMap(nullptr);
    engine_->SetWorld(nullptr);
    map.reset();
    world.reset();
    Vorn2dMapFinalization();
    SpriteTest::TearDown();
  }
  // Writes a tile picture of the given size (each pixel telling its place) and registers it.
  static void AddTileType(const std::string& name, int width, int height, int32_t attr1 = 0,
                          int32_t attr2 = 0) {
    WriteStrip(name, width, height, pf24bit, PlaceColour);
    RegisterTileType(name, attr1, attr2);
  }
  // Sets the map's size and layout, hands it to the engine and attaches the world, which builds
  // the map.
  void Build(int32_t sizeX, int32_t sizeY, bool isometric, float theta,
             TVornTileBorderStyle style = tileStraight, int32_t phi = 0) {
    map->SizeX = sizeX;
    map->SizeY = sizeY;
    map->IsIsometric = isometric;
    map->Theta = theta;
    map->TileBorderStyle = style;
    map->Phi = phi;
    engine_->SetMap(map.get());
    engine_->SetWorld(world.get());
  }
  static std::pair<int32_t, int32_t> Place(const TVornTile* tile) {
    if (tile == nullptr) return {0, 0};
    return {tile->FCol, tile->FRow};
  }

  std::unique_ptr<TVornGameWorld> world;
  std::unique_ptr<TVornRectMap> map;
};

}  // namespace map_test
