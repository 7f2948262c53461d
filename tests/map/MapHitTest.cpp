// Finding the tile under a view point, the polygon test behind it, and the objects a tile keeps:
// adding them, and the world letting go of them when it deletes an object.
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

TEST(PointInPolygonTest, TheSquareHoldsItsInsideAndItsEdges) {
  const std::vector<TPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  struct Case {
    TPoint p;
    bool inside;
  };
  for (const Case& c : std::vector<Case>{{{5, 5}, true},
                                         {{10, 5}, true},
                                         {{0, 0}, true},
                                         {{10, 10}, true},
                                         {{5, 0}, true},
                                         {{11, 5}, false},
                                         {{-1, 5}, false},
                                         {{5, 11}, false},
                                         {{5, -1}, false}}) {
    EXPECT_EQ(PointInPolygon(c.p, square), c.inside) << "(" << c.p.x << ", " << c.p.y << ")";
  }
}

TEST(PointInPolygonTest, CornersMustRunClockwiseOnTheScreen) {
  const std::vector<TPoint> anticlockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  EXPECT_FALSE(PointInPolygon({5, 5}, anticlockwise));
  const std::vector<TPoint> triangle = {{0, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(PointInPolygon({2, 8}, triangle));
  EXPECT_TRUE(PointInPolygon({5, 5}, triangle));
  EXPECT_FALSE(PointInPolygon({8, 2}, triangle));
}

TEST(PointInPolygonTest, AnEmptyCornerListHoldsEveryPoint) {
  EXPECT_TRUE(PointInPolygon({12345, -678}, std::span<const TPoint>{}));
}

// Far from the origin the cross products leave the 32-bit range; the answer must not flip.
TEST(PointInPolygonTest, LargeCoordinatesDoNotOverflow) {
  const std::vector<TPoint> square = {{-2000000000, -2000000000},
                                      {2000000000, -2000000000},
                                      {2000000000, 2000000000},
                                      {-2000000000, 2000000000}};
  EXPECT_TRUE(PointInPolygon({0, 0}, square));
  EXPECT_FALSE(PointInPolygon({2100000000, 0}, square));
}

struct HitCase {
  int x, y;
  int32_t col, row;  // 0, 0: no tile
};

void ExpectHits(const TVornRectMap& map, const std::vector<HitCase>& cases) {
  for (const HitCase& c : cases) {
    const TVornTile* tile = map.TileAt(c.x, c.y);
    const std::pair<int32_t, int32_t> found =
        tile == nullptr ? std::make_pair(0, 0) : std::make_pair(tile->FCol, tile->FRow);
    EXPECT_EQ(found, std::make_pair(c.col, c.row)) << "point (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(MapTest, StraightTileAtCoversEveryTileAndGivesSharedEdgesToTheFirstMet) {
  AddTileType("tile.bmp", 32, 32);
  Build(3, 3, false, 1.0f);
  ExpectHits(*map, {
                       {0, 0, 1, 1},
                       {10, 10, 1, 1},
                       {32, 10, 1, 1},  // edge of columns 1 and 2: column 1 is met first
                       {33, 10, 2, 1},
                       {10, 32, 1, 1},  // edge of rows 1 and 2
                       {10, 33, 1, 2},
                       {32, 32, 1, 1},  // the corner of four tiles
                       {64, 64, 2, 2},
                       {80, 10, 3, 1},  // last column
                       {10, 80, 1, 3},  // last row
                       {80, 80, 3, 3},
                       {96, 96, 3, 3},  // the outer corner of the last tile
                       {97, 50, 0, 0},
                       {50, 97, 0, 0},
                       {-1, 5, 0, 0},
                       {5, -1, 0, 0},
                   });
}

TEST_F(MapTest, TileAtAddsTheWorldsCamera) {
  AddTileType("tile.bmp", 32, 32);
  Build(3, 3, false, 1.0f);
  world->CameraX = 40;
  world->CameraY = 70;
  ExpectHits(*map, {{0, 0, 2, 3}, {-8, -6, 1, 2}, {-8, -5, 1, 3}, {56, 0, 3, 3}, {57, 0, 0, 0}});
  map->World = nullptr;
  ExpectHits(*map, {{0, 0, 1, 1}, {40, 70, 2, 3}});
}

TEST_F(MapTest, BorderedTileAtGivesTheGapToTheTileBeforeIt) {
  AddTileType("tile.bmp", 32, 32);
  Build(3, 3, false, 1.0f, tileBorder);
  // Anchors every 34 across and 33 down: the gap belongs to the quadrilateral of the tile left
  // or above of it.
  ExpectHits(*map, {{33, 5, 1, 1},
                    {34, 5, 1, 1},
                    {35, 5, 2, 1},
                    {5, 33, 1, 1},
                    {5, 34, 1, 2},
                    {100, 95, 3, 3},
                    {102, 99, 3, 3},
                    {103, 99, 0, 0}});
}

TEST_F(MapTest, IsometricTileAtFindsTheParallelograms) {
  AddTileType("tile.bmp", 40, 20);
  Build(3, 3, true, 1.25f);
  // Anchor (c, r) = (25 (c - 1) - 15 (r - 1), 20 (r - 1)), one higher in row 1.
  ExpectHits(*map, {
                       {12, 9, 1, 1},  // middle of (1, 1)
                       {2, 1, 1, 1},
                       {-10, 10, 0, 0},  // left of the slanted left edge of (1, 1)
                       {-7, 10, 1, 1},
                       {20, 6, 1, 1},  // on the edge of (1, 1) and (2, 1)
                       {21, 6, 2, 1},
                       {55, 10, 3, 1},   // last column
                       {78, 5, 0, 0},    // right of it
                       {-25, 50, 1, 3},  // last row
                       {25, 50, 3, 3},   // last column and row
                       {18, 59, 3, 3},
                       {25, 61, 0, 0},  // below it
                   });
}

// The scan over every tile is the reference: each panel point finds the one tile whose
// quadrilateral holds it, the first one in column-then-row order.
TEST_F(MapTest, TurnedIsometricTileAtAgreesWithAFullScan) {
  AddTileType("tile.bmp", 40, 20);
  Build(6, 5, true, 1.25f, tileBorder, 30);
  world->CameraX = -120;
  world->CameraY = -90;
  int hits = 0;
  for (int y = 0; y < 240; y += 3) {
    for (int x = 0; x < 300; x += 3) {
      const TPoint p{x - 120, y - 90};
      const TVornTile* expected = nullptr;
      for (int32_t col = 1; col <= 6 && expected == nullptr; ++col) {
        for (int32_t row = 1; row <= 5 && expected == nullptr; ++row) {
          const TPoint corners[4] = {
              {map->GetTileX(col, row), map->GetTileY(col, row)},
              {map->GetTileX(col + 1, row), map->GetTileY(col + 1, row)},
              {map->GetTileX(col + 1, row + 1), map->GetTileY(col + 1, row + 1)},
              {map->GetTileX(col, row + 1), map->GetTileY(col, row + 1)}};
          if (PointInPolygon(p, corners)) expected = map->GetTile(col, row);
        }
      }
      ASSERT_EQ(map->TileAt(x, y), expected) << "panel point (" << x << ", " << y << ")";
      hits += expected != nullptr;
    }
  }
  EXPECT_GT(hits, 500) << "the sample covers the map";
}

// --- Objects on tiles -------------------------------------------------------------------------

class TileObjectsTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    AddTileType("tile.bmp", 16, 16);
    WriteStrip("man.bmp", 4, 4, pf24bit, PlaceColour);
    world->AddSprite("man.bmp", 1, false, 10);
    Build(3, 3, false, 1.0f);
  }
  TVornGameObject* Add(int32_t col, int32_t row, int32_t kind) {
    world->AddObj(true, kind, col, row, 0, 0, 1, -1, 0);
    return world->Objects.back().get();
  }
  std::vector<int32_t> KindsOn(int32_t col, int32_t row) {
    std::vector<int32_t> kinds;
    for (const TVornGameObject* o : map->GetTile(col, row)->FObjects) kinds.push_back(o->Kind);
    return kinds;
  }
};

TEST_F(TileObjectsTest, OnlyObjectsOfTheMovingLayerStandOnTiles) {
  TVornTile& tile = *map->GetTile(2, 2);
  EXPECT_TRUE(tile.AddObject(Add(2, 2, 1)));
  world->AddObj(false, 2, 2, 2, 0, 0, 1, -1, 0);
  EXPECT_FALSE(tile.AddObject(world->BackObjects.back().get()));
  EXPECT_FALSE(tile.AddObject(nullptr));
  EXPECT_EQ(KindsOn(2, 2), std::vector<int32_t>{1});
}

TEST_F(TileObjectsTest, DeletingAnObjectTakesItOffItsTile) {
  TVornTile& tile = *map->GetTile(2, 3);
  for (int32_t kind : {1, 2, 3}) ASSERT_TRUE(tile.AddObject(Add(2, 3, kind)));
  world->DeleteObj(true, 1);  // kind 2
  EXPECT_EQ(KindsOn(2, 3), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(world->ObjectCount(), 2);
  world->DeleteObj(true, 0);
  EXPECT_EQ(KindsOn(2, 3), std::vector<int32_t>{3});
}

TEST_F(TileObjectsTest, OnlyTheFirstEntryOfAnObjectIsRemoved) {
  TVornTile& tile = *map->GetTile(1, 1);
  TVornGameObject* twice = Add(1, 1, 5);
  ASSERT_TRUE(tile.AddObject(twice));
  ASSERT_TRUE(tile.AddObject(Add(1, 1, 6)));
  ASSERT_TRUE(tile.AddObject(twice));
  map->RemoveFromTile(twice);
  EXPECT_EQ(KindsOn(1, 1), (std::vector<int32_t>{6, 5}));
  map->RemoveFromTile(twice);
  map->RemoveFromTile(twice);
  EXPECT_EQ(KindsOn(1, 1), std::vector<int32_t>{6});
}

// An object looked for on the tile of its column and row; one that has left its tile, or
// stands off the map, leaves every tile as it was.
TEST_F(TileObjectsTest, DeletingAnObjectOffItsTileOrOffTheMapDoesNoMapWork) {
  TVornTile& tile = *map->GetTile(3, 3);
  ASSERT_TRUE(tile.AddObject(Add(3, 3, 1)));
  for (const auto& [col, row] : std::vector<std::pair<int32_t, int32_t>>{
           {4, 3}, {3, 4}, {0, 1}, {1, 0}, {-5, 2}, {2, 1000000}, {INT32_MAX, INT32_MAX}}) {
    world->AddObj(true, 9, col, row, 0, 0, 1, -1, 0);
    world->DeleteObj(true, world->ObjectCount() - 1);
  }
  world->Objects[0]->X = 2;  // walked away without the tile knowing
  world->DeleteObj(true, 0);
  EXPECT_EQ(world->ObjectCount(), 0);
  ASSERT_EQ(tile.ObjectCount(), 1) << "the entry stays on the tile it was put on";
}

TEST_F(TileObjectsTest, RemoveObjectTakesOneEntryAndIgnoresIndicesOutsideTheList) {
  TVornTile& tile = *map->GetTile(1, 2);
  for (int32_t kind : {1, 2, 3}) ASSERT_TRUE(tile.AddObject(Add(1, 2, kind)));
  tile.RemoveObject(3);
  tile.RemoveObject(-1);
  EXPECT_EQ(KindsOn(1, 2), (std::vector<int32_t>{1, 2, 3}));
  tile.RemoveObject(0);
  EXPECT_EQ(KindsOn(1, 2), (std::vector<int32_t>{2, 3}));
  tile.RemoveObject(1);
  EXPECT_EQ(KindsOn(1, 2), std::vector<int32_t>{2});
  EXPECT_EQ(tile.FObjects.size(), 1u);
}

}  // namespace
}  // namespace map_test
