// Building a tile map: the anchors of the straight, bordered and isometric layouts, the tile
// types made from the table, who owns which sprite, neighbours, and the builds that must fail.
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

// Builds small maps on the fixture's headless engine and checks the anchor grid, the tiles and
// their types, the neighbour lists, and what a failed build leaves behind. Size, Theta and style
// are set first, then the engine is given the map and after it the world, because attaching the
// world runs the build. Failures therefore surface from SetWorld, or from the fixture's Build that
// wraps it. The live surface count, taken after registering types and before building, shows
// whether sprites are shared and released.
struct LayoutCase {
  const char* name;
  int spriteHeight;
  bool isometric;
  float theta;
  TVornTileBorderStyle style;
  int32_t step, span;
  // Expected anchors: col, row, x, y.
  std::vector<std::array<int32_t, 4>> anchors;
};

class LayoutTest : public MapTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, StepSpanAndAnchorsFollowTheLayout) {
  const LayoutCase& c = GetParam();
  // The picture is 40 wide in each case while the straight layouts expect columns 32 apart, so the
  // column step follows the sprite's height and Theta, not its width.
  AddTileType("tile.bmp", 40, c.spriteHeight);
  Build(3, 3, c.isometric, c.theta, c.style);
  ASSERT_TRUE(map->Built());
  EXPECT_EQ(map->FTileStep, c.step);
  EXPECT_EQ(map->FTileSpan, c.span);
  // Anchors go one column and one row past the 3 by 3 tiles, because a tile's right and lower
  // edges are the anchors of the next column and row.
  for (const auto& [col, row, x, y] : c.anchors) {
    EXPECT_EQ(map->GetTileX(col, row), x) << "anchor (" << col << ", " << row << ")";
    EXPECT_EQ(map->GetTileY(col, row), y) << "anchor (" << col << ", " << row << ")";
  }
}

// In the isometric cases A = 20 * 1.25 = 25 and B = sqrt(25 * 25 - 20 * 20) = 15, which gives step
// A and span A + B = 40. Anchor (3, 3) is then x = 2 * 25 - 2 * 15 = 20 and y = 2 * 20 = 40. With
// borders it is x = 2 * 27 - 2 * 15 = 24 and y = 2 * 21 = 42.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTest,
    ::testing::Values(
        // Column 4 and row 4 are the right and lower edges of the last tiles.
        LayoutCase{"Straight",
                   32,
                   false,
                   1.0f,
                   tileStraight,
                   32,
                   32,
                   {{1, 1, 0, 0},
                    {2, 1, 32, 0},
                    {1, 2, 0, 32},
                    {3, 3, 64, 64},
                    {4, 1, 96, 0},
                    {1, 4, 0, 96},
                    {4, 4, 96, 96}}},
        LayoutCase{"Masked", 32, false, 1.0f, tileMasked, 32, 32, {{2, 3, 32, 64}, {4, 4, 96, 96}}},
        LayoutCase{"Bordered",
                   32,
                   false,
                   1.0f,
                   tileBorder,
                   32,
                   32,
                   {{1, 1, 0, 0}, {2, 1, 34, 0}, {1, 2, 0, 33}, {3, 3, 68, 66}, {4, 4, 102, 99}}},
        // A = 25, B = 15; row 1 sits one pixel higher.
        LayoutCase{"Isometric",
                   20,
                   true,
                   1.25f,
                   tileStraight,
                   25,
                   40,
                   {{1, 1, 0, -1},
                    {2, 1, 25, -1},
                    {1, 2, -15, 20},
                    {2, 2, 10, 20},
                    {3, 3, 20, 40},
                    {4, 1, 75, -1},
                    {1, 4, -45, 60},
                    {4, 4, 30, 60}}},
        // Each column adds A + 2, each row H + 1.
        LayoutCase{"IsometricBordered",
                   20,
                   true,
                   1.25f,
                   tileBorder,
                   25,
                   40,
                   {{1, 1, 0, -1}, {2, 1, 27, -1}, {1, 2, -15, 21}, {3, 3, 24, 42}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MapTest, PhiTurnsTheIsometricLayoutAboutTheOrigin) {
  AddTileType("tile.bmp", 40, 20);
  // Unturned, anchor (1, 2) is (-15, 20), so the turn gives (20, 15). The one-pixel lift of row 1
  // turns too: (0, -1) becomes (-1, 0).
  Build(2, 2, true, 1.25f, tileStraight, 90);
  // Turned by 90 degrees: (px, py) becomes (py, -px), up to the tables' precision.
  const std::vector<std::array<int32_t, 4>> anchors = {
      {1, 1, -1, 0}, {2, 1, -1, -25}, {1, 2, 20, 15}, {2, 2, 20, -10}};
  for (const auto& [col, row, x, y] : anchors) {
    EXPECT_EQ(map->GetTileX(col, row), x) << "anchor (" << col << ", " << row << ")";
    EXPECT_EQ(map->GetTileY(col, row), y) << "anchor (" << col << ", " << row << ")";
  }
}

// The grids must hold column SizeX + 1 apart from the first column of the next row.
TEST_F(MapTest, TheEdgeColumnHasCellsOfItsOwn) {
  AddTileType("tile.bmp", 10, 10);
  Build(3, 2, false, 1.0f);
  // With rows only SizeX cells wide, (4, 1) and (1, 2) would share a cell and the second write
  // would overwrite 111.
  map->SetTileX(4, 1, 111);
  map->SetTileX(1, 2, 222);
  map->SetTileY(4, 3, 333);
  EXPECT_EQ(map->GetTileX(4, 1), 111);
  EXPECT_EQ(map->GetTileX(1, 2), 222);
  EXPECT_EQ(map->GetTileY(4, 3), 333);
  EXPECT_EQ(map->GetTileY(1, 3), 20) << "the lower edge of column 1 is untouched";
  // Outside the grids: nothing is read or written.
  map->SetTileX(5, 1, 999);
  // Columns count from 1, so 0 is as far outside as 5. A read outside the grid gives 0.
  map->SetTileX(0, 1, 999);
  EXPECT_EQ(map->GetTileX(5, 1), 0);
  EXPECT_EQ(map->GetTileX(1, 4), 0);
  // The tile grid is smaller than the anchor grid: column 4 and row 3 have anchors here but no
  // tiles.
  EXPECT_EQ(map->GetTile(4, 1), nullptr);
  EXPECT_EQ(map->GetTile(1, 3), nullptr);
  EXPECT_EQ(map->GetTile(0, 1), nullptr);
}

TEST_F(MapTest, TilesAreCopiesOfTheFirstTypeSharingItsSprite) {
  // The two heights differ so that step and span reveal which type each was taken from. With Theta
  // 1 both equal a sprite height.
  AddTileType("grass.bmp", 16, 8, 7, -3);
  AddTileType("water.bmp", 16, 12, 9, 9);
  const int surfacesBefore = ddraw::LiveSurfaces();
  Build(3, 2, false, 1.0f);
  ASSERT_EQ(map->FTileTypeCount, 2);
  ASSERT_EQ(map->FTileTypes.size(), 2u);
  EXPECT_EQ(ddraw::LiveSurfaces(), surfacesBefore + 2) << "one sprite per tile type, none per tile";
  const TVornTile& grass = *map->FTileTypes[0];
  // A type is a pattern and stands in no cell, hence column and row 0; its copies get their own
  // place.
  EXPECT_EQ(grass.FCol, 0);
  EXPECT_EQ(grass.FRow, 0);
  EXPECT_EQ(grass.FAttr1, 7);
  EXPECT_EQ(map->FTileTypes[1]->FAttr1, 9);
  EXPECT_EQ(map->FTileStep, 12) << "the step comes from the last tile type";
  EXPECT_EQ(map->FTileSpan, 8) << "the span from the first";
  for (int col = 1; col <= 3; ++col) {
    for (int row = 1; row <= 2; ++row) {
      const TVornTile* tile = map->GetTile(col, row);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(Place(tile), std::make_pair(col, row));
      EXPECT_EQ(tile->FSprite, grass.FSprite);
      EXPECT_EQ(tile->FMap, map.get());
      EXPECT_EQ(tile->FAttr1, 7);
      EXPECT_EQ(tile->FAttr2, -3);
      EXPECT_EQ(tile->ObjectCount(), 0);
    }
  }
}

// Tiles go before the types whose sprites they show, each sprite once: a rebuild and the end of
// the map give back exactly the surfaces the types made.
TEST_F(MapTest, RebuildingAndDestroyingReleaseEachSpriteOnce) {
  AddTileType("grass.bmp", 16, 8);
  AddTileType("water.bmp", 16, 8);
  const int surfacesBefore = ddraw::LiveSurfaces();
  Build(4, 4, true, 1.5f);
  EXPECT_EQ(ddraw::LiveSurfaces(), surfacesBefore + 2);
  // The second build must release the first set of types, otherwise the count would rise to four
  // more than before.
  map->BuildMap();
  EXPECT_EQ(ddraw::LiveSurfaces(), surfacesBefore + 2);
  ASSERT_NE(map->GetTile(4, 4), nullptr);
  // After a rebuild the tiles must point at the new type's sprite, since the old one is gone.
  EXPECT_EQ(map->GetTile(4, 4)->FSprite, map->FTileTypes[0]->FSprite);
  // The fixture owns the map, while engine and world only refer to it, so both references are
  // cleared before it is destroyed.
  engine_->SetMap(nullptr);
  world->Map = nullptr;
  map.reset();
  EXPECT_EQ(ddraw::LiveSurfaces(), surfacesBefore);
}

TEST_F(MapTest, ATileReplacedInItsCellIsKnownToItsNeighbours) {
  AddTileType("grass.bmp", 16, 8, 1, 0);
  Build(3, 3, false, 1.0f);
  auto replacement = TVornTile::CreateFrom(*map->FTileTypes[0], 2, 2);
  // The plain pointer is taken before the move, which leaves the unique_ptr empty.
  TVornTile* fresh = replacement.get();
  map->SetTile(2, 2, std::move(replacement));
  EXPECT_EQ(map->GetTile(2, 2), fresh);
  EXPECT_EQ(fresh->NeighbourCount(), 8);
  const TVornTile& corner = *map->GetTile(1, 1);
  ASSERT_EQ(corner.NeighbourCount(), 3);
  // Neighbours count from 1, and the corner's list is (2, 1), (2, 2), (1, 2), so the second entry
  // is the replaced cell. A stale link would still show the old tile.
  EXPECT_EQ(corner.Neighbour(2), fresh);
}

struct NeighbourCase {
  int32_t col, row;
  std::vector<std::pair<int32_t, int32_t>> expected;
};

// Positions off the map are skipped, not stored as null, so an index does not stand for a fixed
// direction. Tile (3, 1) has left, below, then below left: its second neighbour is (3, 2), while
// for (2, 2) the second is (1, 1).
TEST_F(MapTest, NeighboursRunLeftThenClockwiseOnAThreeByThreeMap) {
  AddTileType("tile.bmp", 10, 10);
  Build(3, 3, false, 1.0f);
  const std::vector<NeighbourCase> cases = {
      {1, 1, {{2, 1}, {2, 2}, {1, 2}}},
      {2, 2, {{1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}}},
      {3, 3, {{2, 3}, {2, 2}, {3, 2}}},
      {3, 1, {{2, 1}, {3, 2}, {2, 2}}},
      {2, 3, {{1, 3}, {1, 2}, {2, 2}, {3, 2}, {3, 3}}},
  };
  for (const NeighbourCase& c : cases) {
    const TVornTile& tile = *map->GetTile(c.col, c.row);
    std::vector<std::pair<int32_t, int32_t>> found;
    for (int32_t n = 1; n <= tile.NeighbourCount(); ++n) found.push_back(Place(tile.Neighbour(n)));
    EXPECT_EQ(found, c.expected) << "tile (" << c.col << ", " << c.row << ")";
  }
}

TEST_F(MapTest, AOneTileMapHasNoNeighbours) {
  AddTileType("tile.bmp", 10, 10);
  Build(1, 1, true, 1.0f);
  EXPECT_EQ(map->GetTile(1, 1)->NeighbourCount(), 0);
  // An index past the count or below 1 gives null.
  EXPECT_EQ(map->GetTile(1, 1)->Neighbour(1), nullptr);
  EXPECT_EQ(map->GetTile(1, 1)->Neighbour(0), nullptr);
  EXPECT_EQ(map->FTileSpan, 10) << "Theta 1: the slant has no length";
}

std::string DebugText() {
  // Binary mode keeps the carriage return that the log check looks for. If the file is absent the
  // text is empty.
  std::ifstream file("Debug.txt", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(MapTest, WithoutTileTypesTheBuildFailsInReadTiles) {
  map->SizeX = map->SizeY = 2;
  map->Theta = 1.0f;
  engine_->SetMap(map.get());
  try {
    // SetMap alone builds nothing, so only SetWorld needs to be inside the try block.
    engine_->SetWorld(world.get());
    FAIL() << "the build went through without tile types";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "ReadTiles: The request completed successfully.");
  }
  EXPECT_NE(DebugText().find("ReadTiles: The request completed successfully.\r\n"),
            std::string::npos);
  EXPECT_FALSE(map->Built());
  EXPECT_EQ(map->GetTile(1, 1), nullptr);
  EXPECT_EQ(world->Map, nullptr) << "the world is given the map only once it is built";
  // An unbuilt map draws nothing and finds nothing.
  ClearBack();
  map->Draw(0, 0);
  EXPECT_EQ(Back(5, 5), 0x00123456u);
  EXPECT_EQ(map->TileAt(5, 5), nullptr);
}

TEST_F(MapTest, ACountBeyondTheRecordsTakesOnlyTheRecords) {
  AddTileType("tile.bmp", 10, 10);
  // The count is raised to 3 with a single record registered; the build must not read past that
  // record.
  TileTypeCount = 3;
  Build(2, 2, false, 1.0f);
  EXPECT_EQ(map->FTileTypeCount, 1);
}

TEST_F(MapTest, AMissingTileBitmapLeavesTheMapUnbuilt) {
  // Registering does not open the picture, so a missing file shows up only when the build loads
  // it.
  RegisterTileType("nowhere.bmp", 0, 0);
  map->SizeX = map->SizeY = 2;
  map->Theta = 1.0f;
  engine_->SetMap(map.get());
  EXPECT_ANY_THROW(engine_->SetWorld(world.get()));
  EXPECT_FALSE(map->Built());
  EXPECT_TRUE(map->FTileTypes.empty());
}

class ThetaTest : public MapTest, public ::testing::WithParamInterface<std::tuple<bool, float>> {};

TEST_P(ThetaTest, ThetaBelowOneFailsTheBuildWithAClearError) {
  const auto [isometric, theta] = GetParam();
  AddTileType("tile.bmp", 10, 10);
  const int surfacesBefore = ddraw::LiveSurfaces();
  try {
    Build(3, 3, isometric, theta);
    FAIL() << "the build went through with Theta " << theta;
  } catch (const std::runtime_error& e) {
    // Only part of the message is compared, so text around it may vary.
    EXPECT_NE(std::string(e.what()).find("PlaceTiles: Theta must be a finite value of at least 1"),
              std::string::npos)
        << e.what();
  }
  EXPECT_FALSE(map->Built());
  EXPECT_EQ(map->GetTile(1, 1), nullptr);
  // The anchor grid is left empty as well, so this read counts as outside it and gives 0.
  EXPECT_EQ(map->GetTileX(2, 2), 0);
  EXPECT_EQ(ddraw::LiveSurfaces(), surfacesBefore) << "the tile types made are released";
}

// NAN compares false with everything, so a bare test for Theta below 1 would let it through, and
// INFINITY needs the finiteness check. 0.99 sits just under the limit.
INSTANTIATE_TEST_SUITE_P(BothLayouts, ThetaTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(0.0f, 0.99f, -2.0f, NAN, INFINITY)));

TEST_F(MapTest, ANegativeSizeFailsTheBuild) {
  AddTileType("tile.bmp", 10, 10);
  map->SizeX = -1;
  map->SizeY = 3;
  map->Theta = 1.0f;
  engine_->SetMap(map.get());
  // The type matters: a negative size reaching a container would raise length_error or bad_alloc,
  // and neither derives from runtime_error.
  EXPECT_THROW(engine_->SetWorld(world.get()), std::runtime_error);
  EXPECT_FALSE(map->Built());
}

TEST_F(MapTest, AMapMadeInCodeHasEveryPublishedPropertyZeroOrFalse) {
  const TVornRectMap fresh(nullptr);
  EXPECT_EQ(fresh.SizeX, 0);
  EXPECT_EQ(fresh.SizeY, 0);
  EXPECT_FALSE(fresh.IsIsometric);
  EXPECT_EQ(fresh.Phi, 0);
  // Zero is below the allowed minimum, so Theta must be set before a new map can be built.
  EXPECT_EQ(fresh.Theta, 0.0f);
  EXPECT_EQ(fresh.TileBorderStyle, tileStraight);
  EXPECT_EQ(fresh.TileBorderColor, 0u);
}

TEST_F(MapTest, AnEmptyMapBuildsAndDrawsNothing) {
  AddTileType("tile.bmp", 10, 10);
  // Size zero is valid, unlike a negative one: the map counts as built although it has no tiles. A
  // type is still registered so that the build gets past ReadTiles.
  Build(0, 0, false, 1.0f);
  EXPECT_TRUE(map->Built());
  ClearBack();
  map->Draw(0, 0);
  EXPECT_EQ(Back(1, 1), 0x00123456u);
  EXPECT_EQ(map->TileAt(0, 0), nullptr);
}

}  // namespace
}  // namespace map_test
