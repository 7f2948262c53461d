// Game objects: animation, movement targets, collisions (with cells compared only where both
// frames are), damage, distance, the 82-byte record and a round trip through the stream.
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/BasaltBase.h"
#include "tests/engine/SpriteFixture.h"

namespace engine_test {
namespace {

// Builds sprites and objects straight into the fixture's world, without AddObj, so a test controls
// each mask cell and position. The world owns what is built; the raw pointers returned stay good
// while it holds the sprite or object.
class GameObjectTest : public SpriteTest {
 protected:
  // A sprite whose frames are fully opaque in the mask (the key pixel cleared by hand).
  TVornSprite* OpaqueSprite(int width, int height, int frames = 1, bool rotatable = false) {
    // The number of sprites so far makes the file name unique, so a second sprite in the same test
    // does not overwrite the first one's bitmap.
    const std::string name = "opaque" + std::to_string(world_.Sprites.size()) + ".bmp";
    WriteStrip(name, width * frames, height, pf24bit, ColumnColour);
    world_.Sprites.push_back(
        std::make_unique<TVornSprite>(name, engine_, frames, rotatable, rotatable ? 5 : 10));
    TVornSprite* sprite = world_.Sprites.back().get();
    // The key pixel is the top left one and would be transparent. Mask columns and rows count from
    // 1, so it is cell (1, 1).
    sprite->SetMaskAt(1, 1, 1);
    return sprite;
  }
  TVornGameObject* Add(TVornSprite* sprite, int x, int y, int kind = 0) {
    world_.Objects.push_back(std::make_unique<TVornGameObject>(kind, x, y, 30, sprite, -1, 0));
    TVornGameObject* object = world_.Objects.back().get();
    // The constructor is not given a world, so it is set here. Without it, destinations would not
    // be clamped and HitKind would find nobody, as the test of the object outside any world shows.
    object->World = &world_;
    return object;
  }
};

TEST_F(GameObjectTest, AnimationStepsByWholePeriods) {
  TVornSprite* sprite = OpaqueSprite(10, 10, 2);
  TVornGameObject* object = Add(sprite, 0, 0);
  const uint32_t t = static_cast<uint32_t>(object->FrameTime);
  // The period is 250 ms and must be exceeded, not just reached: at t + 250 frame 1 stays, at t +
  // 251 it becomes 2. FrameTime then takes the current tick, not t + 250.
  object->AnimateAndDraw(t + 250);
  EXPECT_EQ(object->Frame, 1);
  object->AnimateAndDraw(t + 251);
  EXPECT_EQ(object->Frame, 2);
  EXPECT_EQ(object->FrameTime, static_cast<int32_t>(t + 251));
  // Another 1000 ms are four periods: 2 + 4 = 6, brought back into the range 1 to 2 gives 2.
  object->AnimateAndDraw(t + 251 + 1000);
  EXPECT_EQ(object->Frame, 2) << "2 + 4 steps, reduced by the frame count";
  TVornGameObject* single = Add(OpaqueSprite(10, 10, 1), 0, 0);
  single->AnimateAndDraw(t + 5000);
  EXPECT_EQ(single->Frame, 1);
}

TEST_F(GameObjectTest, DrawnRelativeToTheCamera) {
  TVornGameObject* object = Add(OpaqueSprite(10, 10), 1000, 500);
  world_.CameraX = 990;
  world_.CameraY = 480;
  ClearBack();
  object->AnimateAndDraw(GetTickCount());
  // The object appears at (1000 - 990, 500 - 480) = (10, 20). Its pixel (3, 4) carries its column
  // in the red byte and its row in the green one, so a shifted picture would show other values.
  EXPECT_EQ(Back(10 + 3, 20 + 4), 0x000304C8u);
}

TEST_F(GameObjectTest, MoveForwardAndClamping) {
  TVornGameObject* object = Add(OpaqueSprite(10, 10), 1000, 1000);
  struct Case {
    int heading, distance, x, y;
    int destX, destY;
  };
  // Heading 0 points up the screen and 90 to the right. The sine and cosine tables are slightly
  // off at right angles, so long moves drift sideways: 3000 pixels at heading 90 take Y from 1000
  // to 999. The world's bounds then cut the target, here 0 on the left and 3000 at the bottom.
  const Case cases[] = {
      {90, 3000, 1000, 1000, 4000, 999},
      {180, 3000, 1000, 1000, 1002, 3000},  // (1002, 4000) before clamping to MaxY
      {0, 40, 100, 100, 100, 60},
      {270, 2000, 1000, 1000, 0, 1002},  // clamped to MinX; CosTable[270] is just below 0
  };
  for (const Case& c : cases) {
    object->X = c.x;
    object->Y = c.y;
    object->Heading = c.heading;
    object->MoveForward(c.distance);
    EXPECT_EQ(object->DestX, c.destX) << c.heading;
    EXPECT_EQ(object->DestY, c.destY) << c.heading;
    EXPECT_FALSE(object->Arrived);
    EXPECT_EQ(object->StartX, c.x);
  }
  object->X = 0;
  object->Y = 0;
  // Both coordinates clamp to 0, where the object already is, so there is no way left to go and it
  // counts as arrived at once.
  object->SetDestination(-50, -50);
  EXPECT_TRUE(object->Arrived) << "clamped onto the position";
  object->SetDestination(10, 10);
  // Stop makes the present position the destination, so DestX falls back from 10 to 0.
  object->Stop();
  EXPECT_EQ(object->DestX, 0);
  EXPECT_TRUE(object->Arrived);
}

TEST_F(GameObjectTest, CollisionsOfOpaqueFrames) {
  TVornSprite* sprite = OpaqueSprite(10, 10);
  TVornGameObject* a = Add(sprite, 0, 0);
  TVornGameObject* b = Add(sprite, 5, 3);
  EXPECT_FALSE(a->Collides(a));
  EXPECT_TRUE(a->Collides(b));
  EXPECT_TRUE(b->Collides(a));
  // The object at 0 covers columns 0 to 9 and the other starts at 10. The box test lets touching
  // boxes through, so it is the mask comparison that has to say no.
  b->X = 10;
  b->Y = 0;
  EXPECT_FALSE(a->Collides(b)) << "boxes touch, no common pixel";
  b->X = 11;
  EXPECT_FALSE(a->Collides(b));
  b->X = 9;
  EXPECT_TRUE(a->Collides(b)) << "one column in common";
  // Both objects share this sprite, so the cell is cleared for both. With b at (9, 4), a's cell
  // (10, 5) lies over b's (1, 1); that pair is gone, but a's rows 6 to 10 still meet b's rows 2 to
  // 6.
  sprite->SetMaskAt(10, 5, 0);
  b->Y = 4;
  b->X = 9;
  EXPECT_TRUE(a->Collides(b));
}

TEST_F(GameObjectTest, OnlyCellsInsideBothFramesAreCompared) {
  // A tall object over a short one whose only opaque cell is (2, 1). Read by the linear index,
  // the short one's cell (1, 11) would be that same cell, so the tall one's opaque cell (1, 11)
  // below the short frame would "collide" with pixels that do not overlap.
  TVornSprite* tall = OpaqueSprite(4, 40);
  // Masks are stored column after column. At height 10, cell (1, 11) has index 0 * 10 + 10 = 10
  // and cell (2, 1) has 1 * 10 + 0 = 10, which is the clash this test needs.
  TVornSprite* flat = OpaqueSprite(4, 10);
  for (int col = 1; col <= 4; ++col) {
    for (int row = 1; row <= 10; ++row) flat->SetMaskAt(col, row, col == 2 && row == 1 ? 1 : 0);
  }
  // Column 2 of the tall sprite is cleared over the short one's height, so its opaque cell does
  // not meet flat's (2, 1) and a hit could come only from the wrong index.
  for (int row = 1; row <= 10; ++row) tall->SetMaskAt(2, row, 0);
  ASSERT_EQ(flat->MaskAt(1, 11), 1) << "the linear index, as sprites keep it";
  TVornGameObject* a = Add(tall, 0, 0);
  TVornGameObject* b = Add(flat, 0, 0);
  EXPECT_FALSE(a->Collides(b));
  EXPECT_FALSE(b->Collides(a));
  tall->SetMaskAt(2, 1, 1);  // now the cells really meet
  EXPECT_TRUE(a->Collides(b));
  EXPECT_TRUE(b->Collides(a));
}

// The cell-by-cell definition: A's opaque cells against B's, only where both frames are.
bool CollidesByCells(const TVornGameObject& a, const TVornGameObject& b) {
  const TVornSprite& sa = *a.Sprite;
  const TVornSprite& sb = *b.Sprite;
  // The comparisons are strict, so boxes that only touch go on to the cell loop, which then finds
  // no pair in range.
  if (a.X + sa.FFrameWidth < b.X || b.X + sb.FFrameWidth < a.X || a.Y + sa.FHeight < b.Y ||
      b.Y + sb.FHeight < a.Y) {
    return false;
  }
  const int dx = b.X - a.X, dy = b.Y - a.Y;
  for (int i = 1; i <= sa.FFrameWidth; ++i) {
    for (int j = 1; j <= sa.FHeight; ++j) {
      // Cell i of A lies over cell i - dx of B: with B five pixels to the right, A's column 6
      // covers B's column 1.
      const int bi = i - dx, bj = j - dy;
      // Needed before MaskAt is asked, since a row past the frame's height would read a cell of
      // the next column.
      if (bi < 1 || bj < 1 || bi > sb.FFrameWidth || bj > sb.FHeight) continue;
      if (sa.MaskAt(i, j) != 0 && sb.MaskAt(bi, bj) != 0) return true;
    }
  }
  return false;
}

TEST_F(GameObjectTest, WordWiseCollisionsAgreeWithTheCellByCellDefinition) {
  // Widths across word boundaries, sparse random masks, offsets on every side.
  TVornSprite* wide = OpaqueSprite(150, 23);
  TVornSprite* narrow = OpaqueSprite(67, 41);
  uint32_t state = 99;
  // A fixed start value and 32-bit wraparound give the same masks on each run. The top byte is
  // used because the low bits of such a generator repeat quickly; below 6 of 256 makes about 2
  // percent of the cells opaque.
  auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (TVornSprite* sprite : {wide, narrow}) {
    for (int col = 1; col <= sprite->FFrameWidth; ++col) {
      for (int row = 1; row <= sprite->FHeight; ++row) {
        sprite->SetMaskAt(col, row, (next() >> 24) < 6 ? 1 : 0);
      }
    }
  }
  TVornGameObject* a = Add(wide, 0, 0);
  TVornGameObject* b = Add(narrow, 0, 0);
  int hits = 0, misses = 0;
  // The ranges begin and end with the boxes apart: at dx = -70 the narrow one ends at -3, and 152
  // is past the wide one's 150. Likewise dy runs from -43, for a height of 41, to 25, past a
  // height of 23.
  for (int dx = -70; dx <= 152; dx += 3) {
    for (int dy = -43; dy <= 25; dy += 4) {
      b->X = dx;
      b->Y = dy;
      const bool expected = CollidesByCells(*a, *b);
      ASSERT_EQ(a->Collides(b), expected) << dx << "," << dy;
      ASSERT_EQ(b->Collides(a), CollidesByCells(*b, *a)) << dx << "," << dy;
      (expected ? hits : misses)++;
    }
  }
  // Guards the test itself: with nearly all hits or nearly all misses, the agreement would prove
  // little.
  EXPECT_GT(hits, 50);
  EXPECT_GT(misses, 50);
}

TEST_F(GameObjectTest, AnObjectOutsideAnyWorldMovesWithoutBounds) {
  TVornGameObject loose(0, 10, 10, 30, nullptr, -1, 0);
  loose.SetDestination(-100, 50000);
  EXPECT_EQ(loose.DestX, -100);
  EXPECT_EQ(loose.DestY, 50000);
  loose.Health = 5;
  // With no world there are no other objects to search, so the call returns with Health unchanged.
  loose.HitKind(0, 1, 1);
  EXPECT_EQ(loose.Health, 5);
}

TEST_F(GameObjectTest, WithoutASpriteNothingIsDrawnOrHit) {
  TVornGameObject* ghost = Add(nullptr, 0, 0);
  TVornGameObject* solid = Add(OpaqueSprite(10, 10), 0, 0);
  EXPECT_FALSE(ghost->Collides(solid));
  EXPECT_FALSE(solid->Collides(ghost));
  ClearBack();
  ghost->AnimateAndDraw(GetTickCount() + 1000);
  // The back buffer still has the colour that ClearBack gave it.
  EXPECT_EQ(Back(0, 0), 0x00123456u);
}

TEST_F(GameObjectTest, HitKindAndDistance) {
  TVornSprite* sprite = OpaqueSprite(10, 10);
  TVornGameObject* self = Add(sprite, 0, 0, 1);
  TVornGameObject* alien1 = Add(sprite, 5, 5, 2);
  TVornGameObject* alien2 = Add(sprite, 3, 0, 2);
  TVornGameObject* star = Add(sprite, 1, 1, 3);
  TVornGameObject* far = Add(sprite, 500, 500, 2);
  self->Health = 100;
  alien1->Health = alien2->Health = far->Health = star->Health = 50;
  // The caller loses 7 for each object hit and each of those loses 20. Two of kind 2 overlap, so
  // self drops by 14; far has the right kind but no contact, and star has contact but the wrong
  // kind.
  self->HitKind(2, 7, 20);
  EXPECT_EQ(self->Health, 100 - 14);
  EXPECT_EQ(alien1->Health, 30);
  EXPECT_EQ(alien2->Health, 30);
  EXPECT_EQ(far->Health, 50);
  EXPECT_EQ(star->Health, 50);

  TVornGameObject* a = Add(sprite, 0, 0);
  TVornGameObject* b = Add(sprite, 30, 40);
  // A 30, 40, 50 triangle between the two positions, not the gap of 20 and 30 pixels between the
  // boxes. Boxes that touch are the exception and give 0, although the positions are then 10
  // apart.
  EXPECT_EQ(a->DistanceTo(b), 50);
  b->X = 10;
  b->Y = 0;
  EXPECT_EQ(a->DistanceTo(b), 0) << "edges touch";
}

// A file that cannot be opened yields an empty vector, which the size check in the layout test
// catches before the bytes are indexed.
std::vector<uint8_t> FileBytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Copies the bytes because the record is packed and offsets such as 25 are not aligned for an int.
// There is no bounds check: offset + 4 must not exceed the size.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

TEST_F(GameObjectTest, RecordLayoutWithRelativeTimes) {
  BasaltBaseInitialization();
  TVornSprite* sprite = OpaqueSprite(10, 10);
  TVornGameObject* object = Add(sprite, 11, 22, 7);
  // Moves the clock well away from zero, so a time written as an absolute tick cannot pass for a
  // relative one.
  host().AdvanceMicros(2000000);
  const int32_t now = static_cast<int32_t>(GetTickCount());
  object->ExpiryTime = now + 300;
  object->FrameTime = now - 40;
  object->FireTime = now - 1000;
  object->Health = 5;
  object->MaxHealth = 9;
  object->Heading = 45;
  object->FollowCamera = true;
  object->ExplosionSprite = 3;
  OpenStream("object.bin");
  object->SaveToStream();
  CloseStream();
  const std::vector<uint8_t> bytes = FileBytes("object.bin");
  // Twenty 4-byte integers and two single bytes, at offsets 24 and 57, with no padding: 80 + 2 =
  // 82.
  ASSERT_EQ(bytes.size(), 82u);
  EXPECT_EQ(IntAt(bytes, 0), 1) << "type";
  EXPECT_EQ(IntAt(bytes, 4), 1) << "version";
  EXPECT_EQ(IntAt(bytes, 8), 0) << "index";
  EXPECT_EQ(IntAt(bytes, 12), 7);
  EXPECT_EQ(IntAt(bytes, 16), 11);
  EXPECT_EQ(IntAt(bytes, 20), 22);
  EXPECT_EQ(bytes[24], 1) << "arrived";
  EXPECT_EQ(IntAt(bytes, 25), 30);
  EXPECT_EQ(IntAt(bytes, 45), 5);
  EXPECT_EQ(IntAt(bytes, 49), 9);
  EXPECT_EQ(IntAt(bytes, 53), 1);
  EXPECT_EQ(bytes[57], 1);
  EXPECT_EQ(IntAt(bytes, 58), 45);
  // Times are stored as differences from the tick at saving, so they still make sense when the
  // clock reads differently at loading.
  EXPECT_EQ(IntAt(bytes, 62), 300);
  EXPECT_EQ(IntAt(bytes, 66), -40);
  EXPECT_EQ(IntAt(bytes, 70), -1000);
  EXPECT_EQ(IntAt(bytes, 74), 0) << "sprite index";
  EXPECT_EQ(IntAt(bytes, 78), 3);
  EXPECT_EQ(object->ExpiryTime, now + 300) << "saving changes nothing";
  // Zero means that the object does not expire. It must be written as 0 itself, not as 0 - now, or
  // it would come back as a time long past.
  object->ExpiryTime = 0;
  OpenStream("never.bin");
  object->SaveToStream();
  CloseStream();
  EXPECT_EQ(IntAt(FileBytes("never.bin"), 62), 0);
}

TEST_F(GameObjectTest, RoundTripKeepsARotatableObjectsOwnTurnedSprite) {
  BasaltBaseInitialization();
  TVornSprite* shared = OpaqueSprite(32, 32, 1, false);
  TVornSprite* turning = OpaqueSprite(32, 32, 2, true);
  TVornGameObject* plain = Add(shared, 100, 200, 3);
  TVornGameObject* ship = Add(turning, 300, 400, 1);
  ship->Heading = 90;
  ship->Sprite->Rotate(90);
  ship->ExpiryTime = 0;
  plain->ExpiryTime = static_cast<int32_t>(GetTickCount()) + 500;
  OpenStream("objects.bin");
  plain->SaveToStream();
  ship->SaveToStream();
  CloseStream();
  // The second record starts at byte 82 and its sprite index is at 74 within it. The ship's
  // private copy is not in the world's sprite list, so the index of its source, 1, is stored.
  EXPECT_EQ(IntAt(FileBytes("objects.bin"), 82 + 74), 1) << "the copy is written as its source";

  // Three seconds pass between saving and loading, so an expiry kept as an absolute tick would
  // already be over.
  host().AdvanceMicros(3000000);
  OpenStreamForReading("objects.bin");
  // Records carry no names to search by; they are read back in the order in which they were
  // written.
  auto plainBack = TVornGameObject::CreateFromStream(1, &world_);
  auto shipBack = TVornGameObject::CreateFromStream(1, &world_);
  CloseStream();
  EXPECT_EQ(plainBack->X, 100);
  EXPECT_EQ(plainBack->Kind, 3);
  EXPECT_EQ(plainBack->Sprite, shared);
  EXPECT_EQ(plainBack->ExpiryTime, static_cast<int32_t>(GetTickCount()) + 500)
      << "the rest of the lifetime is kept";
  EXPECT_EQ(shipBack->Y, 400);
  ASSERT_NE(shipBack->Sprite, nullptr);
  EXPECT_NE(shipBack->Sprite, turning) << "a private copy again";
  EXPECT_EQ(shipBack->Sprite->FSource, turning);
  EXPECT_EQ(shipBack->ExpiryTime, 0);
  // The record holds no mask, only the heading, so loading has to turn the fresh copy again to
  // reach the same cells.
  for (int col = 1; col <= 32; ++col) {
    for (int row = 1; row <= 32; ++row) {
      ASSERT_EQ(shipBack->Sprite->MaskAt(col, row), ship->Sprite->MaskAt(col, row))
          << "turned to its heading: " << col << "," << row;
    }
  }
}

}  // namespace
}  // namespace engine_test
