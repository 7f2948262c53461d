// The map file: both sizes, the world's record with its objects exactly as the world writes it
// alone, then one record per tile, column by column, naming the tile's objects by their place in
// the world's moving layer.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Put(Bytes& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

int32_t IntAt(const Bytes& b, size_t offset) {
  uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | b.at(offset + static_cast<size_t>(i));
  return static_cast<int32_t>(u);
}

class MapFileTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    AddTileType("grass.bmp", 16, 16, 11, 22);
    WriteStrip("man.bmp", 4, 4, pf24bit, PlaceColour);
    world->AddSprite("man.bmp", 1, false, 10);
    world->AddObj(true, 1, 2, 1, 0, 0, 10, -1, 0);
    world->AddObj(true, 2, 2, 1, 0, 0, 20, -1, 0);
    world->AddObj(false, 3, 1, 1, 0, 0, 30, -1, 0);
    world->CameraX = 7;
    world->CameraY = -8;
    Build(2, 3, false, 1.0f);
  }
  // The world's record as it writes itself into a stream of its own: the object numbers within
  // a stream start at the world, in both files.
  Bytes WorldAlone() {
    OpenStream("world.bin");
    world->SaveToStream();
    CloseStream();
    return ReadAll("world.bin");
  }
  void Tile(Bytes& out, int32_t index, int32_t col, int32_t row, std::vector<int32_t> objects,
            int32_t attr1 = 11, int32_t attr2 = 22) {
    Put(out, 3);
    Put(out, 1);
    Put(out, index);
    Put(out, attr1);
    Put(out, attr2);
    Put(out, col);
    Put(out, row);
    Put(out, static_cast<int32_t>(objects.size()));
    for (int32_t o : objects) Put(out, o);
  }
};

TEST_F(MapFileTest, TheFileHoldsTheSizesTheWorldAndTheTilesColumnByColumn) {
  // Moving layer: index 0 kind 1, index 1 kind 2. Tile (2, 1) holds them in the other order.
  ASSERT_TRUE(map->GetTile(2, 1)->AddObject(world->Objects[1].get()));
  ASSERT_TRUE(map->GetTile(2, 1)->AddObject(world->Objects[0].get()));
  ASSERT_TRUE(map->GetTile(1, 3)->AddObject(world->Objects[0].get()));
  map->GetTile(1, 2)->FAttr1 = -5;
  const Bytes worldRecord = WorldAlone();
  map->SaveToFile("map.bin");
  const Bytes file = ReadAll("map.bin");

  Bytes expected;
  Put(expected, 2);
  Put(expected, 3);
  expected.insert(expected.end(), worldRecord.begin(), worldRecord.end());
  // The world is object 0 of the stream, its three objects 1 to 3; the tiles follow from 4.
  Tile(expected, 4, 1, 1, {});
  Tile(expected, 5, 1, 2, {}, -5);
  Tile(expected, 6, 1, 3, {0});
  Tile(expected, 7, 2, 1, {1, 0});
  Tile(expected, 8, 2, 2, {});
  Tile(expected, 9, 2, 3, {});
  EXPECT_EQ(file, expected);

  // The world's record where it belongs: header type 2, index 0; camera; one sprite; counts.
  ASSERT_GE(file.size(), 8u + 12u + 36u);
  EXPECT_EQ(IntAt(file, 8), 2);
  EXPECT_EQ(IntAt(file, 12), 1);
  EXPECT_EQ(IntAt(file, 16), 0);
  EXPECT_EQ(IntAt(file, 8 + 28), 7);
  EXPECT_EQ(IntAt(file, 8 + 32), -8);
  EXPECT_EQ(IntAt(file, 8 + 36), 1);
  // Sprite entry: tag BE BE, length 7, "man.bmp", frames, rotatable, step.
  const size_t counts = 8 + 40 + 2 + 4 + 7 + 4 + 1 + 4;
  EXPECT_EQ(IntAt(file, counts), 2) << "objects in the moving layer";
  EXPECT_EQ(IntAt(file, counts + 4), 1) << "objects in the background layer";
  EXPECT_EQ(worldRecord.size(), 40 + 2 + 4 + 7 + 4 + 1 + 4 + 8 + 3 * 82u);
  EXPECT_EQ(ObjectStream(), nullptr) << "the stream is closed after writing";
}

// Tiles that stand in a world no longer holding an object write -1 for it.
TEST_F(MapFileTest, AnObjectThatLeftTheMovingLayerIsWrittenAsMinusOne) {
  TVornGameObject* leaving = world->Objects[1].get();
  ASSERT_TRUE(map->GetTile(1, 1)->AddObject(leaving));
  std::unique_ptr<TVornGameObject> taken = std::move(world->Objects[1]);
  world->Objects.erase(world->Objects.begin() + 1);
  map->SaveToFile("map.bin");
  const Bytes file = ReadAll("map.bin");
  const size_t firstTile = 8 + WorldAlone().size();
  ASSERT_GE(file.size(), firstTile + 36);
  EXPECT_EQ(IntAt(file, firstTile + 12 + 16), 1) << "one object on tile (1, 1)";
  EXPECT_EQ(IntAt(file, firstTile + 32), -1);
}

TEST_F(MapFileTest, WithoutAWorldAnEmptyWorldRecordKeepsTheLayout) {
  map->World = nullptr;
  map->SaveToFile("map.bin");
  const Bytes file = ReadAll("map.bin");
  Bytes expected;
  Put(expected, 2);
  Put(expected, 3);
  for (int32_t v : {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) Put(expected, v);
  for (int32_t k = 0; k < 6; ++k) Tile(expected, 1 + k, 1 + k / 3, 1 + k % 3, {});
  EXPECT_EQ(file, expected);
}

TEST_F(MapTest, AnUnbuiltMapWritesNoFile) {
  map->SizeX = map->SizeY = 2;
  EXPECT_THROW(map->SaveToFile("map.bin"), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists("map.bin"));
  EXPECT_EQ(ObjectStream(), nullptr);
}

}  // namespace
}  // namespace map_test
