// Drawing a tile map into the back buffer: where tiles land, the row that is never drawn, the
// border fill, and game objects standing on tiles in an engine frame.
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

constexpr uint32_t kCleared = 0x00123456u;  // what ClearBack leaves

TEST_F(MapTest, IsometricTileOneOneIsDrawnAtItsBoundingBox) {
  AddTileType("tile.bmp", 40, 20);
  Build(1, 2, true, 1.25f);
  ClearBack();
  map->Draw(100, 50);
  // Anchor (1, 1) is (0, -1); the x comes from the row below, B = 15 further left.
  for (const auto& [x, y] :
       std::vector<std::pair<int, int>>{{1, 0}, {39, 0}, {0, 19}, {39, 19}, {20, 10}}) {
    EXPECT_EQ(Back(85 + x, 49 + y), PlacePixel(x, y)) << "tile pixel (" << x << ", " << y << ")";
  }
  EXPECT_EQ(Back(85, 49), kCleared) << "the colour key is not drawn";
  EXPECT_EQ(Back(84, 55), kCleared);
  EXPECT_EQ(Back(125, 55), kCleared);
  EXPECT_EQ(Back(100, 48), kCleared);
  EXPECT_EQ(Back(100, 69), kCleared);
  // Tile (1, 2), the last row, would stand at (70, 70).
  EXPECT_EQ(Back(75, 75), kCleared);
}

TEST_F(MapTest, TheLastRowIsNeverDrawn) {
  AddTileType("tile.bmp", 8, 8);
  for (const int32_t rows : {1, 2, 5}) {
    Build(2, rows, false, 1.0f);
    ClearBack();
    map->Draw(10, 10);
    for (int32_t row = 1; row <= rows; ++row) {
      for (int32_t col = 1; col <= 2; ++col) {
        const uint32_t expected = row < rows ? PlacePixel(3, 2) : kCleared;
        EXPECT_EQ(Back(10 + (col - 1) * 8 + 3, 10 + (row - 1) * 8 + 2), expected)
            << rows << " rows, tile (" << col << ", " << row << ")";
      }
    }
  }
}

struct BorderCase {
  TVornTileBorderStyle style;
  bool fills;
};

class BorderTest : public MapTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderTest, OnlyTheBorderStyleFillsTheBackBufferWithTheBorderColour) {
  const BorderCase& c = GetParam();
  AddTileType("tile.bmp", 32, 32);
  map->TileBorderColor = RGB(255, 0, 0);  // 0x000000FF as a TColor
  Build(3, 3, false, 1.0f, c.style);
  ClearBack();
  map->Draw(0, 0);
  constexpr uint32_t red = 0x00FF0000u;
  const uint32_t outside = c.fills ? red : kCleared;
  EXPECT_EQ(Back(0, 0), outside) << "the key pixel of tile (1, 1) shows what lies under";
  EXPECT_EQ(Back(700, 500), outside) << "the whole back buffer is filled";
  EXPECT_EQ(Back(5, 5), PlacePixel(5, 5));
  if (c.fills) {
    EXPECT_EQ(Back(32, 5), red) << "gap between columns 1 and 2";
    EXPECT_EQ(Back(33, 5), red);
    EXPECT_EQ(Back(34 + 5, 5), PlacePixel(5, 5)) << "column 2 starts at 34";
    EXPECT_EQ(Back(5, 32), red) << "gap between rows 1 and 2";
    EXPECT_EQ(Back(5, 33 + 5), PlacePixel(5, 5)) << "row 2 starts at 33";
  } else {
    EXPECT_EQ(Back(32, 5), PlacePixel(0, 5)) << "column 2 starts at 32";
    EXPECT_EQ(Back(5, 32 + 5), PlacePixel(5, 5));
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, BorderTest,
                         ::testing::Values(BorderCase{tileStraight, false},
                                           BorderCase{tileBorder, true},
                                           BorderCase{tileMasked, false}));

TEST_F(MapTest, EveryEngineFrameFillsTheBorderOverTheBackgroundBeforeTheTiles) {
  AddTileType("tile.bmp", 32, 32);
  map->TileBorderColor = RGB(0, 0, 255);
  Build(2, 2, false, 1.0f, tileBorder);
  for (int frame = 0; frame < 2; ++frame) {
    ClearBack();
    Frame();
    EXPECT_EQ(Back(32, 5), 0x000000FFu) << "frame " << frame;
    EXPECT_EQ(Back(400, 300), 0x000000FFu) << "frame " << frame;
    EXPECT_EQ(Back(5, 5), PlacePixel(5, 5)) << "frame " << frame;
  }
}

// A world from outside may place its camera anywhere: the engine frame shifts the map by the
// camera's negation, which for the bottom of the range is held at the top, and tiles so far off
// are not drawn.
TEST_F(MapTest, ACameraAtTheEndsOfTheRangeShiftsTheTilesOffThePanel) {
  AddTileType("tile.bmp", 32, 32);
  Build(2, 2, false, 1.0f);
  const std::pair<int32_t, int32_t> cameras[] = {
      {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}, {0, INT32_MAX}};
  for (const auto& [x, y] : cameras) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    world->CameraX = x;
    world->CameraY = y;
    ClearBack();
    Frame();
    EXPECT_EQ(Back(5, 5), 0u) << "the frame's black fill, no tile";
    EXPECT_EQ(Back(40, 5), 0u);
  }
  ClearBack();
  map->Draw(INT32_MAX, INT32_MIN);
  EXPECT_EQ(Back(5, 5), kCleared);
  map->Draw(-32 + 1, 0);  // as before: column 31 of tile (1, 1) at panel column 0
  EXPECT_EQ(Back(0, 5), PlacePixel(31, 5));
}

// A world's objects stand on the tiles: centred on the cell, bottom edge on the row below.
struct StandingCase {
  const char* name;
  bool isometric;
  int tileWidth, tileHeight;
  float theta;
  int32_t col, row;
  int sx, sy;  // expected top-left of the object's frame with the camera at 0, 0
};

class StandingTest : public MapTest, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(StandingTest, ObjectsAreDrawnAtTheirTilesInAnEngineFrame) {
  const StandingCase& c = GetParam();
  AddTileType("tile.bmp", c.tileWidth, c.tileHeight);
  WriteStrip("man.bmp", 9, 6, pf24bit,
             [](int x, int y) { return x == 0 && y == 0 ? RGB(0, 0, 0) : RGB(255, 255, 0); });
  world->AddSprite("man.bmp", 1, false, 10);
  world->AddObj(true, 1, c.col, c.row, 0, 0, 1, -1, 0);
  world->AddObj(true, 1, 9, 1, 0, 0, 1, -1, 0);   // off the map: not drawn
  world->AddObj(false, 1, 1, 0, 0, 0, 1, -1, 0);  // row 0: not drawn
  Build(3, 3, c.isometric, c.theta);
  world->CameraX = -200;
  world->CameraY = -100;
  Frame();
  int yellow = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) yellow += Back(x, y) == 0x00FFFF00u;
  }
  EXPECT_EQ(yellow, 9 * 6 - 1) << "only the object on the map is drawn";
  EXPECT_EQ(Back(200 + c.sx + 1, 100 + c.sy), 0x00FFFF00u);
  EXPECT_EQ(Back(200 + c.sx + 8, 100 + c.sy + 5), 0x00FFFF00u);
  EXPECT_NE(Back(200 + c.sx + 9, 100 + c.sy + 5), 0x00FFFF00u);
  EXPECT_NE(Back(200 + c.sx + 8, 100 + c.sy + 6), 0x00FFFF00u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, StandingTest,
                         ::testing::Values(
                             // Anchor (2, 2) is (32, 32), span 32: x = 32 + 16 - 4, y = 32 - 6.
                             StandingCase{"Straight", false, 32, 32, 1.0f, 2, 1, 44, 26},
                             // Anchor (1, 2) is (-15, 20), span 40: x = -15 + 20 - 4, y = 20 - 6.
                             StandingCase{"Isometric", true, 40, 20, 1.25f, 1, 1, 1, 14},
                             // The last row stands on the lower edge: anchor (3, 4) is (5, 60).
                             StandingCase{"IsometricLastRow", true, 40, 20, 1.25f, 3, 3, 21, 54}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace map_test
