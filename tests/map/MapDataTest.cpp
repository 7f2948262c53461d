// Maps as a game uses them: tile types set per cell and kept when the map is built again, the
// place a tile is drawn at, the map file read back (and a damaged one refused without a change),
// and a program with a map that ends as any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/Vorn2dApp.h"
#include "tests/map/MapFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace map_test {
namespace {

class MapDataTest : public MapTest {
 protected:
  // Three tile types of one height, told apart by their attributes.
  void BuildThreeTypes() {
    AddTileType("grass.bmp", 32, 32, 1);
    AddTileType("water.bmp", 32, 32, 2);
    AddTileType("rock.bmp", 32, 32, 3);
    Build(4, 5, false, 1.0f);
  }
};

TEST_F(MapDataTest, TileTypesSetPerCellAreKeptWhenTheMapIsBuiltAgain) {
  BuildThreeTypes();
  EXPECT_TRUE(map->SetTileType(2, 3, 1));
  EXPECT_TRUE(map->SetTileType(4, 5, 2));
  EXPECT_FALSE(map->SetTileType(5, 1, 1)) << "no such cell";
  EXPECT_FALSE(map->SetTileType(1, 1, 3)) << "no such type";
  EXPECT_EQ(map->GetTile(2, 3)->FAttr1, 2);
  engine_->SetWorld(world.get());  // builds the map again
  EXPECT_EQ(map->TileType(2, 3), 1);
  EXPECT_EQ(map->TileType(4, 5), 2);
  EXPECT_EQ(map->TileType(1, 1), 0);
  EXPECT_EQ(map->GetTile(4, 5)->FAttr1, 3);
  EXPECT_EQ(map->TileType(0, 1), -1);
}

TEST_F(MapDataTest, ATilesScreenPlaceIsWhereItIsDrawn) {
  AddTileType("iso.bmp", 40, 20);
  Build(3, 3, true, 1.25f);
  world->CameraX = -100;
  world->CameraY = -50;
  int32_t x = 0, y = 0;
  ASSERT_TRUE(map->TileScreenPos(1, 1, x, y));
  // Tile (1, 1) is drawn at (-15 + DX, -1 + DY) with DX, DY = -camera.
  EXPECT_EQ(x, -15 + 100);
  EXPECT_EQ(y, -1 + 50);
  EXPECT_FALSE(map->TileScreenPos(4, 1, x, y));
  // Cameras at the ends of the range: each place is held at the end it lies beyond, never
  // wrapped round onto the panel.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  for (const auto& [col, row] : {std::pair{1, 1}, std::pair{3, 3}}) {
    world->CameraX = world->CameraY = 0;
    int32_t x0 = 0, y0 = 0;
    ASSERT_TRUE(map->TileScreenPos(col, row, x0, y0));
    for (const int32_t camera : {kMin, kMax}) {
      world->CameraX = world->CameraY = camera;
      ASSERT_TRUE(map->TileScreenPos(col, row, x, y));
      const int64_t wantX = std::clamp<int64_t>(int64_t{x0} - camera, kMin, kMax);
      const int64_t wantY = std::clamp<int64_t>(int64_t{y0} - camera, kMin, kMax);
      EXPECT_EQ(x, wantX) << "tile (" << col << ", " << row << "), camera " << camera;
      EXPECT_EQ(y, wantY) << "tile (" << col << ", " << row << "), camera " << camera;
    }
  }
}

TEST_F(MapDataTest, AMapFileIsReadBackAndADamagedOneChangesNothing) {
  BuildThreeTypes();
  WriteStrip("unit.bmp", 8, 8, pf24bit, PlaceColour);
  world->AddSprite("unit.bmp", 1, false, 10);
  world->AddObj(true, 7, 2, 3, 0, 0, 5, -1, 0);
  ASSERT_TRUE(map->GetTile(2, 3)->AddObject(world->Objects[0].get()));
  map->SetTileType(3, 4, 2);
  world->CameraX = 12;
  std::string error;
  ASSERT_TRUE(map->SaveGameFile("game.map", error)) << error;

  // The game goes on: the unit walks, a tile changes.
  world->Objects[0]->X = 3;
  map->SetTileType(3, 4, 0);
  map->SetTileType(1, 1, 1);
  world->CameraX = 0;

  const auto size = std::filesystem::file_size("game.map");
  std::filesystem::copy_file("game.map", "cut.map");
  std::filesystem::resize_file("cut.map", size - 9);
  EXPECT_FALSE(map->LoadFromFile("cut.map", error));
  EXPECT_EQ(error.rfind("cut.map: ", 0), 0u) << error;
  EXPECT_EQ(world->Objects[0]->X, 3) << "nothing changed";
  EXPECT_EQ(map->TileType(1, 1), 1);
  EXPECT_EQ(map->TileType(3, 4), 0);
  EXPECT_TRUE(host().MessageBoxes().empty());

  ASSERT_TRUE(map->LoadFromFile("game.map", error)) << error;
  ASSERT_EQ(world->ObjectCount(), 1);
  EXPECT_EQ(world->Objects[0]->X, 2);
  EXPECT_EQ(world->Objects[0]->Kind, 7);
  EXPECT_EQ(world->CameraX, 12);
  EXPECT_EQ(map->TileType(3, 4), 2);
  EXPECT_EQ(map->TileType(1, 1), 0);
  ASSERT_EQ(map->GetTile(2, 3)->ObjectCount(), 1);
  EXPECT_EQ(map->GetTile(2, 3)->FObjects[0], world->Objects[0].get());
}

TEST_F(MapDataTest, AFileOfAnotherSizeIsRefused) {
  BuildThreeTypes();
  std::string error;
  ASSERT_TRUE(map->SaveGameFile("small.map", error)) << error;
  map->SizeX = 6;
  engine_->SetWorld(world.get());
  EXPECT_FALSE(map->LoadFromFile("small.map", error));
  EXPECT_EQ(error, "small.map: the file holds a map of 4 x 5 tiles, this map is 6 x 5");
}

// A program with a map ends as any other: its world is taken off without building the map after
// the display has gone.
class MapProgramTest : public test_support::HeadlessTest {};

class TMapWorld : public TVornGameWorld {
 public:
  explicit TMapWorld(TVorn2dEngine* AEngine)
      : TVornGameWorld(GetTickCount(), AEngine, 0, 0, 320, 200) {}
};

TEST_F(MapProgramTest, AProgramWithAMapEndsWithStatusZero) {
  Vorn2dMapInitialization();
  WriteStrip("grass.bmp", 32, 16, pf24bit, PlaceColour);
  RegisterTileType("grass.bmp", 0, 0);
  char name[] = "map-program", frames[] = "--frames", count[] = "100";
  char* argv[] = {name, frames, count, nullptr};
  TVorn2dApp app(3, argv, "Map program", 320, 200);
  TVornRectMap* map = nullptr;
  testing::internal::CaptureStderr();
  const int status = app.Run([&](TVorn2dApp& a) {
    map = CreateComponent<TVornRectMap>(&a.Form());
    map->SizeX = 8;
    map->SizeY = 8;
    map->IsIsometric = true;
    map->Theta = 1.25f;
    a.Engine().SetMap(map);
    a.MakeWorld<TMapWorld>();
  });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(app.Frames(), 100);
  Vorn2dMapFinalization();
}

}  // namespace
}  // namespace map_test
