// The world: movement toward destinations, the camera, deletion with explosions and expiry,
// adding with a bad sprite, turning and aiming, shifting times, drawing order, the record.
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "engine/Particles.h"
#include "engine/Random.h"
#include "tests/engine/SpriteFixture.h"

namespace engine_test {
namespace {

// A world of 15000 by 3000 with four sprites, which tests name by index, so the order of the
// AddSprite calls matters: 0 is the two-frame block, 1 red, 2 green and rotatable, 3 the wide one
// with two frames.
class GameWorldTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    BasaltBaseInitialization();
    world = std::make_unique<TVornGameWorld>(GetTickCount(), engine_, 0, 0, 15000, 3000);
    WriteStrip("block.bmp", 20, 10, pf24bit, ColumnColour);
    // Only the top left pixel is black. It sets the transparent colour, which leaves the rest of
    // the square opaque.
    WriteStrip("red.bmp", 10, 10, pf24bit,
               [](int x, int y) { return x == 0 && y == 0 ? RGB(0, 0, 0) : RGB(255, 0, 0); });
    WriteStrip("green.bmp", 10, 10, pf24bit,
               [](int x, int y) { return x == 0 && y == 0 ? RGB(0, 0, 0) : RGB(0, 255, 0); });
    world->AddSprite("block.bmp", 2, false, 10);
    world->AddSprite("red.bmp", 1, false, 10);
    world->AddSprite("green.bmp", 1, true, 5);
    WriteStrip("wide.bmp", 64, 32, pf24bit, ColumnColour);
    world->AddSprite("wide.bmp", 2, false, 10);
  }
  // Looks up by present index without a check. After a deletion the same number names the next
  // object, so references should not be kept across one.
  TVornGameObject& Obj(int i) { return *world->Objects[static_cast<size_t>(i)]; }
  std::unique_ptr<TVornGameWorld> world;
};

TEST_F(GameWorldTest, MovementArrivesWithoutPassingTheDestination) {
  world->AddObj(true, 1, 0, 0, 30, 0, 10, -1, 0);
  world->SetDestination(0, 3, 4);
  // Fixes the elapsed time at 20 ms. Speed 30 then gives 30 * 20 / 100 = 6 pixels, more than the 5
  // to the target, which is what forces the cap.
  world->LastTime = 1000;
  world->UpdateFrame(1020);  // step 6 pixels: round(3.6) = 4 capped to 3, round(4.8) = 5 to 4
  EXPECT_EQ(Obj(0).X, 3);
  EXPECT_EQ(Obj(0).Y, 4);
  EXPECT_TRUE(Obj(0).Arrived);

  world->AddObj(true, 1, 100, 100, 0, 0, 10, -1, 0);
  world->SetDestination(1, 200, 100);
  world->UpdateFrame(world->LastTime + 1000);
  EXPECT_EQ(Obj(1).X, 100) << "speed 0 stays";
  EXPECT_FALSE(Obj(1).Arrived);

  // At its destination without having arrived: it arrives, nothing divides by zero.
  Obj(1).Arrived = false;
  // DestY already equals Y, so this makes the remaining distance zero, the value a direction would
  // be divided by.
  Obj(1).DestX = Obj(1).X;
  world->UpdateFrame(world->LastTime + 20);
  EXPECT_TRUE(Obj(1).Arrived);
}

TEST_F(GameWorldTest, CameraFollowsWithItsMargin) {
  struct Case {
    int cameraX, cameraY;
    int x, y;
    int sprite;
    int expectX, expectY;
  };
  // Sprite 3's bitmap is 64 wide (two frames of 32) and 32 high; sprite 1 is 10 x 10.
  const Case cases[] = {
      {1000, 1000, 1050, 1200, 1, 975, 1000},   // within the left margin
      {1000, 1000, 1700, 1200, 3, 1039, 1000},  // the whole bitmap's width counts
      {1000, 1100, 1200, 2990, 3, 1000, 2400},  // held at the bottom bound, not 2497
  };
  for (const Case& c : cases) {
    // Removes the previous case's object, so that Obj(0) is the new one and no other object pulls
    // the camera.
    world->Objects.clear();
    world->AddObj(true, 1, c.x, c.y, 0, c.sprite, 10, -1, 0);
    Obj(0).FollowCamera = true;
    world->CameraX = c.cameraX;
    world->CameraY = c.cameraY;
    world->UpdateFrame(world->LastTime + 16);
    EXPECT_EQ(world->CameraX, c.expectX) << c.x << "," << c.y;
    EXPECT_EQ(world->CameraY, c.expectY) << c.x << "," << c.y;
  }
}

TEST_F(GameWorldTest, DeletionLeavesAnExplosionForHalfASecondAndExpiryLeavesNone) {
  world->AddObj(true, 1, 50, 60, 0, 0, 10, 1, 0);
  world->AddObj(true, 2, 70, 80, 0, 0, 10, 1, 0);
  world->DeleteObj(true, 0);
  ASSERT_EQ(world->ObjectCount(), 1);
  EXPECT_EQ(Obj(0).Kind, 2) << "the later object moved down";
  ASSERT_EQ(world->BackCount(), 1);
  const TVornGameObject& bang = *world->BackObjects[0];
  EXPECT_EQ(bang.Kind, 0);
  EXPECT_EQ(bang.X, 50);
  EXPECT_EQ(bang.Y, 60);
  EXPECT_EQ(bang.Sprite, world->Sprites[1].get());
  // The explosion has no explosion sprite of its own, so its removal cannot start another one.
  EXPECT_EQ(bang.ExplosionSprite, -1);
  // Copied out because bang refers to an object that the UpdateFrame at this tick destroys. Expiry
  // includes the tick itself: one before it the object is still there.
  const uint32_t due = static_cast<uint32_t>(bang.ExpiryTime);
  EXPECT_EQ(due, GetTickCount() + 500);
  world->UpdateFrame(due - 1);
  EXPECT_EQ(world->BackCount(), 1);
  world->UpdateFrame(due);
  EXPECT_EQ(world->BackCount(), 0);

  // This object does have an explosion sprite, so an empty background layer shows that expiry
  // takes a different way than DeleteObj.
  Obj(0).ExpiryTime = static_cast<int32_t>(world->LastTime) + 10;
  world->UpdateFrame(world->LastTime + 10);
  EXPECT_EQ(world->ObjectCount(), 0);
  EXPECT_EQ(world->BackCount(), 0) << "an expiring object leaves no explosion";
}

// Many objects of both layers expiring in one frame among survivors: the survivors keep their
// order, and the expiring ones leave no explosion.
TEST_F(GameWorldTest, ObjectsExpiringTogetherLeaveTheOthersInOrder) {
  const int32_t now = static_cast<int32_t>(world->LastTime) + 20;
  const struct {
    // Neighbours expire together at the two -1 entries and the last entry expires too, places
    // where removal during a walk could skip or misplace one. Six entries survive, among them 3,
    // which is due only after this frame.
    int32_t expiry;  // relative to the frame's tick; 0 never expires
  } pattern[] = {{0}, {-5}, {0}, {0}, {-1}, {-1}, {3}, {0}, {-9}, {0}, {-2}};
  for (bool moving : {true, false}) {
    int32_t survivor = 0;
    for (const auto& p : pattern) {
      const bool expires = p.expiry < 0;
      // Survivors are numbered 0 to 5 as they are added, giving kinds 100 to 105, and expiring
      // ones get 99. The final loop can therefore check the order from Kind alone.
      const int32_t tag = expires ? -1 : survivor++;
      world->AddObj(moving, 100 + tag, 5000 + tag, 2000, 0, 1, 1, 0,
                    p.expiry == 0 ? 0 : now + p.expiry);
    }
  }
  world->UpdateFrame(static_cast<uint32_t>(now));
  for (auto* layer : {&world->Objects, &world->BackObjects}) {
    ASSERT_EQ(layer->size(), 6u);
    for (size_t i = 0; i < layer->size(); ++i) EXPECT_EQ((*layer)[i]->Kind, 100 + static_cast<int32_t>(i));
  }
}

// HitKind tests only objects of the asked kind, in index order, and sees objects appended to the
// layer directly and kinds changed by the program once it says so (or at the next frame).
TEST_F(GameWorldTest, HitKindFindsEveryObjectOfItsKindAsTheLayerChanges) {
  world->AddObj(true, 7, 100, 100, 0, 1, 50, -1, 0);  // the hitter
  world->AddObj(true, 3, 102, 101, 0, 1, 20, -1, 0);
  world->AddObj(true, 4, 103, 103, 0, 1, 20, -1, 0);
  world->AddObj(true, 3, 500, 500, 0, 1, 20, -1, 0);  // of the kind, but far away
  Obj(0).HitKind(3, 1, 5);
  // One contact costs the hitter 1: the object at (103, 103) touches it but is of kind 4, and the
  // second of kind 3 is too far away.
  EXPECT_EQ(Obj(0).Health, 49);
  EXPECT_EQ(Obj(1).Health, 15);
  EXPECT_EQ(Obj(2).Health, 20);
  EXPECT_EQ(Obj(3).Health, 20);

  world->Objects.push_back(std::make_unique<TVornGameObject>(3, 104, 100, 0,
                                                             world->Sprites[1].get(), -1, 0));
  // Pushing to the layer directly skips what AddObj does, so the world and the health have to be
  // filled in here.
  world->Objects.back()->World = world.get();
  world->Objects.back()->Health = 20;
  Obj(2).Kind = 3;
  // Required after direct changes to a layer or a Kind; until then, or until the next frame,
  // HitKind may still go by the earlier kinds.
  world->ObjectsChanged();
  Obj(0).HitKind(3, 1, 5);
  // Index 1, the changed index 2 and the new index 4 are hit, so 49 - 3 = 46.
  EXPECT_EQ(Obj(0).Health, 46) << "three of kind 3 now touch the hitter";
  EXPECT_EQ(Obj(1).Health, 10);
  EXPECT_EQ(Obj(2).Health, 15);
  EXPECT_EQ(Obj(4).Health, 15);

  // DeleteObj needs no ObjectsChanged call after it. Two objects of the kind are left in contact,
  // so 46 - 2 = 44.
  world->DeleteObj(true, 1);
  Obj(0).HitKind(3, 1, 5);
  EXPECT_EQ(Obj(0).Health, 44) << "the deleted one is not hit";
}

// Rocks that hit rocks: a game walks the rocks' list, and the first and the third rock each
// break into ten new ones and go; every other rock hits the others of its kind. The list being
// walked is not made again under the walk (the next ask gets a list of its own), so the walk
// sees the six rocks it started with, once each, and the hits see the layer as it is.
TEST_F(GameWorldTest, AListBeingWalkedStaysAsItWasWhenItsOwnKindIsAskedForAgain) {
  for (int i = 0; i < 6; ++i) world->AddObj(true, 3, 100 + 2 * i, 100, 0, 1, 20, -1, 0);
  const std::vector<TVornGameObject*> before = world->ObjectsOfKind(3);
  std::vector<TVornGameObject*> walked;
  for (TVornGameObject* rock : world->ObjectsOfKind(3)) {
    walked.push_back(rock);
    if (walked.size() == 1 || walked.size() == 3) {
      for (int i = 0; i < 10; ++i) {
        world->AddObj(true, 3, 2000 + 20 * i + static_cast<int32_t>(walked.size()) * 400, 900, 0,
                      1, 20, -1, 0);
      }
      world->DeleteObj(rock);
      continue;
    }
    rock->HitKind(3, 1, 0);
  }
  EXPECT_EQ(walked, before);
  EXPECT_EQ(world->ObjectsOfKind(3).size(), 24u);
  // Each rock left lost a point for every other of the six still there at its turn.
  EXPECT_EQ(before[1]->Health, 16);
  EXPECT_EQ(before[3]->Health, 17);
  EXPECT_EQ(before[4]->Health, 17);
  EXPECT_EQ(before[5]->Health, 17);
  for (int i = 4; i < 24; ++i) EXPECT_EQ(Obj(i).Health, 20) << "the far new ones";
}

// The lists of several kinds are found in one pass after each change; a kind asked for later
// still sees every change made since, through the world's operations, directly in the layer or
// to an object's kind.
TEST_F(GameWorldTest, EachKindsListSeesTheChangesMadeBeforeItIsAskedFor) {
  for (int32_t kind : {3, 4, 3, 4}) world->AddObj(true, kind, 100, 100, 0, 1, 20, -1, 0);
  EXPECT_EQ(world->ObjectsOfKind(3).size(), 2u);
  EXPECT_EQ(world->ObjectsOfKind(4).size(), 2u);

  world->AddObj(true, 4, 100, 100, 0, 1, 20, -1, 0);
  EXPECT_EQ(world->ObjectsOfKind(5).size(), 0u);  // every kind's list found again here
  Obj(1).Kind = 3;
  world->ObjectsChanged();
  EXPECT_EQ(world->ObjectsOfKind(4).size(), 2u) << "one of the three changed its kind";

  world->Objects.push_back(std::make_unique<TVornGameObject>(3, 0, 0, 0, world->Sprites[1].get(),
                                                             -1, 0));
  const std::vector<TVornGameObject*>& threes = world->ObjectsOfKind(3);
  ASSERT_EQ(threes.size(), 4u) << "one changed its kind, one appended to the layer directly";
  EXPECT_EQ(threes.back(), world->Objects.back().get());
  world->DeleteObj(true, 0);
  EXPECT_EQ(world->ObjectsOfKind(3).size(), 3u);
  EXPECT_EQ(world->ObjectsOfKind(4).size(), 2u);
}

// The world draws a layer's objects in one batch of copies: the frame shows exactly what each
// object drawing itself in turn shows, for narrow and wide sprites, keyed pixels, overlaps,
// objects partly or wholly off the panel, hidden ones, frames past the strip and turned sprites.
TEST_F(GameWorldTest, TheLayersShowWhatEachObjectDrawingItselfShows) {
  WriteStrip("spark.bmp", 9, 9, pf24bit, [](int x, int y) {
    return (x + 2 * y) % 3 == 0 ? RGB(0, 0, 0) : RGB(static_cast<BYTE>(40 * x), 90, static_cast<BYTE>(25 * y));
  });
  WriteStrip("plasma.bmp", 14, 7, pf24bit, [](int x, int y) {
    return (x * y) % 4 == 1 ? RGB(0, 0, 0) : RGB(10, static_cast<BYTE>(30 * y), static_cast<BYTE>(17 * x));
  });
  world->AddSprite("spark.bmp", 1, false, 10);   // 4
  world->AddSprite("plasma.bmp", 2, false, 10);  // 5: frames 7 wide
  const uint32_t now = world->LastTime + 16;
  const int32_t w = engine_->Width(), h = engine_->Height();
  uint32_t seed = 7;
  const auto next = [&seed](int32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
  };
  for (int i = 0; i < 120; ++i) {
    const int32_t sprite = i < 60 ? 4 + i % 2 : next(6);
    const bool moving = i % 5 != 0;
    // Most of them crowded into a corner, where they overlap, the others anywhere on the panel,
    // across its edges or beyond them.
    const bool crowded = i % 3 != 0;
    const int32_t x = next(crowded ? 120 : w + 80) - 40, y = next(crowded ? 90 : h + 80) - 40;
    world->AddObj(moving, 1, x, y, 0, sprite, 10, -1, 0);
    TVornGameObject& o = moving ? *world->Objects.back() : *world->BackObjects.back();
    o.FrameTime = static_cast<int32_t>(now);
    o.Frame = 1 + next(3);  // frame 3 lies past every strip here
    o.Hidden = next(9) == 0;
    if (o.Sprite->FRotatable) o.Sprite->Rotate(next(361));
  }
  const auto frame = [&] {
    test_support::SurfacePixels pixels;
    EXPECT_EQ(test_support::ReadSurface(engine_->FDisplay->FBackBuffer.Get(),
                                        test_support::PixelValues::Rgb, pixels),
              DD_OK);
    return pixels.values;
  };
  ClearBack();
  world->UpdateFrame(now);
  const std::vector<uint32_t> drawn = frame();
  ClearBack();
  for (const auto& object : world->BackObjects) object->AnimateAndDraw(now);
  for (int32_t i = world->ObjectCount() - 1; i >= 0; --i) Obj(i).AnimateAndDraw(now);
  const std::vector<uint32_t> expected = frame();
  ASSERT_EQ(drawn.size(), expected.size());
  size_t differing = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0x00123456u), static_cast<long>(drawn.size()))
      << "something was drawn";
}

// A game walks one kind's list and, for each of those objects, asks for kinds it never asked
// for before: the list it walks stays whole while the world starts lists for the others.
TEST_F(GameWorldTest, AKindsListStaysWholeWhileOtherKindsAreFirstAskedFor) {
  for (int32_t kind = 10; kind <= 14; ++kind) world->AddObj(true, kind, 100, 100, 0, 1, 20, -1, 0);
  world->AddObj(true, 3, 101, 100, 0, 1, 20, -1, 0);
  world->AddObj(true, 3, 102, 101, 0, 1, 20, -1, 0);
  const std::vector<TVornGameObject*>& hitters = world->ObjectsOfKind(3);
  size_t walked = 0;
  for (; walked < hitters.size(); ++walked) {
    for (int32_t kind = 10; kind <= 14; ++kind) hitters[walked]->HitKind(kind, 1, 2);
  }
  EXPECT_EQ(walked, 2u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Obj(i).Health, 16) << "hit by both of kind 3";
  EXPECT_EQ(Obj(5).Health, 15);
  EXPECT_EQ(Obj(6).Health, 15);
}

TEST_F(GameWorldTest, AddObjWithABadSpriteIndexRaisesAndAddsNothing) {
  for (int bad : {4, -1}) {  // SpriteCount and below 0
    try {
      world->AddObj(true, 1, 0, 0, 0, bad, 10, -1, 0);
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                "AddObj: sprite index " + std::to_string(bad) +
                    " is not in the world's sprite list (the world's sprites are 0 to 3); load "
                    "the sprite with AddSprite first");
    }
  }
  EXPECT_EQ(world->ObjectCount(), 0);
}

TEST_F(GameWorldTest, TurnTowardsTheFiveDirections) {
  world->AddObj(true, 1, 1000, 1000, 0, 0, 10, -1, 0);
  world->AddObj(true, 2, 0, 0, 0, 0, 10, -1, 0);
  struct Case {
    int x, y, heading;
  };
  // Y grows downwards, so a target with a smaller Y is north, heading 0. A target at the very same
  // point has no direction and gives 90. Ten right and ten up gives 45.
  const Case cases[] = {{1000, 900, 0},    {1100, 1000, 90}, {1000, 1000, 90},
                        {1000, 1100, 180}, {900, 1000, 270}, {1010, 990, 45}};
  for (const Case& c : cases) {
    Obj(1).X = c.x;
    Obj(1).Y = c.y;
    Obj(0).Heading = 7;  // something else, so the turn is made
    world->TurnTowards(0, 1);
    EXPECT_EQ(Obj(0).Heading, c.heading) << c.x << "," << c.y;
  }
}

TEST_F(GameWorldTest, TurningWrapsAndReaimsOrHalts) {
  world->AddObj(true, 1, 1000, 1000, 30, 2, 10, -1, 0);
  Obj(0).Heading = 5;
  world->Turn(0, -10, false);
  EXPECT_EQ(Obj(0).Heading, 355);
  // 355 + 370 = 725, which is more than one full turn too many; two are taken off to reach 5.
  world->Turn(0, 370, false);
  EXPECT_EQ(Obj(0).Heading, 5);
  // Re-aimed: the remaining distance along the new heading.
  Obj(0).Heading = 0;
  world->MoveForward(0, 100);
  ASSERT_EQ(Obj(0).DestY, 900);
  // The 100 pixels still to go are kept and laid along heading 90, so the target moves from (1000,
  // 900) to (1100, 1000). With true as the last argument the object halts where it stands instead.
  world->Turn(0, 90, false);
  EXPECT_EQ(Obj(0).DestX, 1100);
  EXPECT_EQ(Obj(0).DestY, 1000);
  world->Turn(0, 90, true);
  EXPECT_TRUE(Obj(0).Arrived);
  EXPECT_EQ(Obj(0).DestX, 1000);
  // The same heading again: no rotation, no new destination.
  world->MoveForward(0, 50);
  const int destX = Obj(0).DestX, destY = Obj(0).DestY;
  // Serves as a marker: this corner is transparent in the bitmap, so a rotation would rebuild the
  // mask and wipe the 1. The sprite is the object's own copy.
  Obj(0).Sprite->SetMaskAt(1, 1, 1);
  // Asks for a halt as well, yet the destination must stay, since an unchanged heading ends the
  // call before either step.
  world->SetHeading(0, Obj(0).Heading, true);
  EXPECT_EQ(Obj(0).DestX, destX);
  EXPECT_EQ(Obj(0).DestY, destY);
  EXPECT_EQ(Obj(0).Sprite->MaskAt(1, 1), 1) << "the sprite was not rotated";
  world->SetHeading(0, -90, false);
  EXPECT_EQ(Obj(0).Heading, 270);
}

TEST_F(GameWorldTest, ShiftTimesMovesExpiryAndFireTimesOnly) {
  world->AddObj(true, 1, 0, 0, 0, 0, 10, -1, 0);
  // An expiry of 7000 moves to 12000, while the 0 of the first object must stay 0, or an object
  // without expiry would gain one.
  world->AddObj(false, 1, 0, 0, 0, 0, 10, -1, 7000);
  Obj(0).FrameTime = 123;
  const int32_t fire = Obj(0).FireTime;
  const uint32_t last = world->LastTime;
  world->ShiftTimes(5000);
  EXPECT_EQ(Obj(0).ExpiryTime, 0);
  EXPECT_EQ(world->BackObjects[0]->ExpiryTime, 12000);
  EXPECT_EQ(Obj(0).FireTime, fire + 5000);
  // The animation clock is left alone by the shift.
  EXPECT_EQ(Obj(0).FrameTime, 123);
  EXPECT_EQ(world->LastTime, last + 5000);
}

TEST_F(GameWorldTest, IndexZeroIsDrawnOnTopAndTheBackgroundUnderneath) {
  world->AddObj(true, 1, 100, 100, 0, 1, 10, -1, 0);   // red, index 0
  world->AddObj(true, 1, 100, 100, 0, 2, 10, -1, 0);   // green, index 1
  world->AddObj(false, 1, 95, 95, 0, 0, 10, -1, 0);    // background block
  ClearBack();
  world->UpdateFrame(world->LastTime + 16);
  // All three layers of the picture matter here: the block covers 95 to 104, both squares 100 to
  // 109. At (105, 105) green was drawn first and red over it; (96, 96) is the block's own pixel
  // (1, 1).
  EXPECT_EQ(Back(105, 105), 0x00FF0000u) << "index 0 last, on top";
  EXPECT_EQ(Back(96, 96), 0x000101C8u) << "the background shows around them";
}

TEST_F(GameWorldTest, RecordRoundTrip) {
  world->CameraX = 1234;
  world->CameraY = 567;
  world->AddObj(true, 1, 10, 20, 30, 2, 50, 1, 0);
  world->AddObj(true, 2, 40, 50, 30, 1, 5, -1, 0);
  world->AddObj(false, 3, 60, 70, 0, 0, 1, -1, 0);
  // Assigning the field does not turn the sprite, so Rotate is called to keep the two in step
  // before saving.
  Obj(0).Heading = 90;
  Obj(0).Sprite->Rotate(90);
  OpenStream("world.bin");
  world->SaveToStream();
  CloseStream();
  OpenStreamForReading("world.bin");
  TVornGameWorld back(engine_, 2, 1, &TVornGameObject::CreateFromStream);
  CloseStream();
  EXPECT_EQ(back.MinX, 0);
  EXPECT_EQ(back.MaxX, 15000);
  EXPECT_EQ(back.MaxY, 3000);
  EXPECT_EQ(back.CameraX, 1234);
  EXPECT_EQ(back.CameraY, 567);
  ASSERT_EQ(back.SpriteCount(), 4);
  EXPECT_EQ(back.Sprites[2]->FFileName, "green.bmp");
  EXPECT_TRUE(back.Sprites[2]->FRotatable);
  EXPECT_EQ(back.Sprites[0]->FFrameCount, 2);
  ASSERT_EQ(back.ObjectCount(), 2);
  ASSERT_EQ(back.BackCount(), 1);
  EXPECT_EQ(back.Objects[1]->Kind, 2);
  // The pointer must lead into the new world's sprites, not those of the saved one, which is still
  // alive here. The rotatable object instead has a private copy whose source is the new world's
  // sprite.
  EXPECT_EQ(back.Objects[1]->Sprite, back.Sprites[1].get());
  EXPECT_EQ(back.Objects[0]->Sprite->FSource, back.Sprites[2].get());
  EXPECT_EQ(back.BackObjects[0]->Y, 70);
  EXPECT_EQ(back.TextCount(), 0);
}

// --- Particles -------------------------------------------------------------------------------

class ParticleTest : public GameWorldTest {
 protected:
  void SetUp() override {
    GameWorldTest::SetUp();
    // A fixed seed makes the random bursts the same on each run.
    RandSeed(12345);
  }
  // The reference cast throws std::bad_cast if the object is not a particle, so a wrong index
  // fails loudly.
  TVornParticle& Particle(int i) { return dynamic_cast<TVornParticle&>(Obj(i)); }
  static double Distance(const TVornGameObject& o, int x, int y) {
    return std::hypot(o.X - x, o.Y - y);
  }
};

TEST_F(ParticleTest, ModesPlaceTheBurstWithinItsRadii) {
  // A count of zero is accepted and adds nothing.
  EmitParticles(world.get(), 0, WanderParticle, 0, 0, 40, 10, world->Sprites[1].get(), 5000, 1500,
                40, 0, 0, 50);
  EXPECT_EQ(world->ObjectCount(), 0);
  EmitParticles(world.get(), 300, WanderParticle, 0, 0, 40, 10, world->Sprites[1].get(), 5000,
                1500, 40, 0, 0, 50);
  ASSERT_EQ(world->ObjectCount(), 300);
  for (int i = 0; i < 300; ++i) {
    const double d = Distance(Obj(i), 5000, 1500);
    // Distances drawn run from 10 to 39, the outer 40 being excluded. Positions are whole pixels,
    // so rounding may move a particle a little, and 1.5 allows for that.
    EXPECT_GE(d, 10 - 1.5);
    EXPECT_LE(d, 39 + 1.5);
    EXPECT_EQ(Obj(i).Kind, -1);
    EXPECT_EQ(Obj(i).Health, 10);
    EXPECT_FALSE(Obj(i).Arrived) << "aimed 40 pixels ahead";
  }
  world->Objects.clear();
  // Mode 3 puts the whole burst on the centre point, whatever the random numbers are.
  EmitParticles(world.get(), 50, WanderParticle, 3, 0, 1, 0, world->Sprites[1].get(), 5000, 1500,
                40, 0, 0, 50);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Obj(i).X, 5000);
    EXPECT_EQ(Obj(i).Y, 1500);
  }
  world->Objects.clear();
  EmitParticles(world.get(), 50, WanderParticle, 2, 0, 10, 5, world->Sprites[1].get(), 5000, 1500,
                40, 0, 0, 50);
  EXPECT_EQ(world->ObjectCount(), 0) << "no placement for mode 2";
}

TEST_F(ParticleTest, ConeAnglesWrapAroundNorth) {
  EmitParticles(world.get(), 500, WanderParticle, 1, 350, 50, 120, world->Sprites[1].get(), 5000,
                1500, 50, 0, 0, 50);
  bool sawHigh = false, sawLow = false;
  for (int i = 0; i < world->ObjectCount(); ++i) {
    const int a = Obj(i).Heading;
    // A cone of 50 degrees around 350 runs from 325 to 374, and what exceeds 360 comes down by
    // 360, so 361 to 374 become 1 to 14. North itself stays 360 rather than 0.
    EXPECT_TRUE((a >= 325 && a <= 360) || (a >= 1 && a <= 14)) << a;
    sawHigh = sawHigh || a >= 325;
    sawLow = sawLow || a <= 14;
    const double d = Distance(Obj(i), 5000, 1500);
    EXPECT_GE(d, 60 - 1.5);
    EXPECT_LE(d, 179 + 1.5);
  }
  // Both sides of north must have occurred, or the wrap would not have been tested. This also
  // fails if no particle was made.
  EXPECT_TRUE(sawHigh && sawLow);
}

// Bursts at the ends of the coordinate range, with radii and spreads as large as they come:
// every particle stands near its centre's end, none wrapped round to the other.
TEST_F(ParticleTest, BurstsAtTheEndsOfTheRangeStayThere) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const struct Case {
    uint8_t mode;
    int32_t direction, spread, radius;
  } cases[] = {{ParticleRing, 0, 1001, 1000},  {ParticleRing, 0, kMax, kMin},
               {ParticleCone, 90, 40, kMax},   {ParticleDisc, 0, kMax, 0},
               {ParticleCone, kMax, kMax, 5}};
  for (const Case& c : cases) {
    world->Objects.clear();
    EmitParticles(world.get(), 100, nullptr, c.mode, c.direction, c.spread, c.radius,
                  world->Sprites[1].get(), kMax - 10, kMin + 10, 40, 0, 0, 50);
    for (int i = 0; i < world->ObjectCount(); ++i) {
      EXPECT_GT(Obj(i).X, 0) << "mode " << int{c.mode} << ", particle " << i;
      EXPECT_LT(Obj(i).Y, 0) << "mode " << int{c.mode} << ", particle " << i;
    }
  }
}

TEST_F(ParticleTest, WanderCorrectsTheHeading) {
  EmitParticles(world.get(), 1, WanderParticle, 3, 0, 1, 0, world->Sprites[1].get(), 5000, 1500,
                40, 0, 0, 50);
  TVornParticle& p = Particle(0);
  // Find seeds whose next Random(21) gives the wanted change, then check the correction.
  auto seedFor = [](int change) {
    for (uint32_t seed = 0;; ++seed) {
      RandSeed(seed);
      if (Random(21) - 10 == change) return seed;
    }
  };
  struct Case {
    int heading, change, expected;
  };
  // 355 + 10 = 365 becomes 5 and 5 - 10 = -5 becomes 355, but 352 + 8 = 360 is left as it is.
  const Case cases[] = {{355, 10, 5}, {5, -10, 355}, {352, 8, 360}, {100, 0, 100}};
  for (const Case& c : cases) {
    p.Heading = c.heading;
    RandSeed(seedFor(c.change));
    WanderParticle(&p);
    EXPECT_EQ(p.Heading, c.expected) << c.heading << " + " << c.change;
  }
}

TEST_F(ParticleTest, FirstCallbackComesAfterThePeriod) {
  // Static so that the lambda can reach it without a capture, and set to 0 separately because a
  // static keeps its value if the test is run again.
  static int calls;
  calls = 0;
  auto count = [](TVornParticle*) { ++calls; };
  const uint32_t t = GetTickCount();
  EmitParticles(world.get(), 1, count, 3, 0, 1, 0, world->Sprites[1].get(), 5000, 1500, 40, 0,
                0, 50);
  world->UpdateFrame(t + 50);
  // Exactly 50 ms is not enough; the period has to be exceeded, as at t + 51. The next call is
  // counted from that tick, so t + 90 is only 39 ms later and brings none.
  EXPECT_EQ(calls, 0);
  world->UpdateFrame(t + 51);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Particle(0).LastCall, t + 51);
  world->UpdateFrame(t + 90);
  EXPECT_EQ(calls, 1);
}

// A procedure may add and delete objects, its own particle included (one that has left the
// field): the particles still in the layer are called once each and keep the time of their call.
TEST_F(ParticleTest, AProcedureMayAddObjectsAndDeleteItsOwnParticleOrAnother) {
  static std::map<const TVornParticle*, int> calls;
  static bool deleteFirstObject;
  static const TVornParticle* adding;
  const auto procedure = [](TVornParticle* p) {
    if (deleteFirstObject) {
      deleteFirstObject = false;
      p->World->DeleteObj(true, 0);  // an object below: every particle moves down one place
      return;
    }
    if (++calls[p] == 2) p->World->DeleteObj(p);  // gone at its second call
    if (p == adding && calls[p] == 1) p->World->AddObj(true, 0, 10, 10, 0, 1, 0, -1, 0);
  };
  calls.clear();
  deleteFirstObject = false;
  const uint32_t t = GetTickCount();
  world->AddObj(true, 0, 100, 100, 0, 1, 0, -1, 0);
  EmitParticles(world.get(), 4, procedure, 3, 0, 1, 0, world->Sprites[1].get(), 5000, 1500, 40,
                0, 0, 50);
  ASSERT_EQ(world->ObjectCount(), 5);
  std::vector<const TVornParticle*> particles;
  for (int i = 1; i < 5; ++i) particles.push_back(&Particle(i));
  adding = particles[2];

  // The last particle, called first, takes the plain object away; the third adds one behind.
  deleteFirstObject = true;
  world->UpdateFrame(t + 60);
  ASSERT_EQ(world->ObjectCount(), 5);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(&Particle(i), particles[static_cast<size_t>(i)]);
    EXPECT_EQ(Particle(i).LastCall, t + 60) << "particle " << i << ", moved down one place";
  }
  EXPECT_FALSE(Obj(4).IsParticle());
  // The second call of the first three: each deletes itself.
  world->UpdateFrame(t + 120);
  ASSERT_EQ(world->ObjectCount(), 2);
  EXPECT_EQ(&Particle(0), particles[3]);
  EXPECT_EQ(Particle(0).LastCall, t + 120);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(calls[particles[i]], 2) << "particle " << i;
  world->UpdateFrame(t + 180);
  EXPECT_EQ(world->ObjectCount(), 1);
  EXPECT_EQ(calls[particles[3]], 2);
}

// A procedure that deletes its own particle and adds an object in its place: the new object may
// be made at the freed particle's address, and must not be taken for the particle (its call time
// written into it).
TEST_F(ParticleTest, AnObjectMadeWhereTheProcedureDeletedItsParticleIsNotTakenForIt) {
  // As large as a particle, so that the allocator hands it the particle's freed block.
  struct TSameSize : TVornGameObject {
    TSameSize() : TVornGameObject(7, 0, 0, 0, nullptr, -1, 0) { Fill.fill(0xAB); }
    std::array<uint8_t, sizeof(TVornParticle) - sizeof(TVornGameObject)> Fill{};
  };
  static TSameSize* made;
  static const void* freed;
  made = nullptr;
  const auto procedure = [](TVornParticle* p) {
    TVornGameWorld* w = p->World;
    freed = p;
    w->DeleteObj(p);
    auto object = std::make_unique<TSameSize>();
    made = object.get();
    w->Objects.push_back(std::move(object));
  };
  const uint32_t t = GetTickCount();
  EmitParticles(world.get(), 1, procedure, 3, 0, 1, 0, world->Sprites[1].get(), 5000, 1500, 40,
                0, 0, 50);
  world->UpdateFrame(t + 60);
  ASSERT_EQ(world->ObjectCount(), 1);
  ASSERT_EQ(&Obj(0), made);
  EXPECT_FALSE(Obj(0).IsParticle());
  if (static_cast<const void*>(made) != freed) {
    GTEST_SKIP() << "the allocator gave the object another block (the sanitizers hold freed "
                    "blocks back): nothing to take it for";
  }
  for (const uint8_t byte : made->Fill) ASSERT_EQ(byte, 0xAB) << "the particle's call time landed here";
}

TEST(RandomTest, RangeAndRepeatability) {
  // A range of zero or less has no valid result below it, so 0 is returned.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
  RandSeed(7);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) {
    const int v = Random(6);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 6);
    first.push_back(v);
  }
  RandSeed(7);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(6), first[static_cast<size_t>(i)]);
  const double r = RandomReal();
  EXPECT_GE(r, 0.0);
  EXPECT_LT(r, 1.0);
}

TEST(RandomTest, AFixedSeedReplacesTheClockUntilCleared) {
  SetRandomizeSeed(1234);
  Randomize();
  EXPECT_EQ(RandSeedValue(), 1234u);
  // Moves the state away from 1234, so the next check can pass only if Randomize really seeds
  // again.
  RandSeed(5);
  Randomize();
  EXPECT_EQ(RandSeedValue(), 1234u) << "each Randomize starts the same sequence again";
  // The fixed seed outlives this test's own calls, so it has to be cleared or later Randomize
  // calls would keep using it.
  ClearRandomizeSeed();
  Randomize();
  const uint32_t fromClock = RandSeedValue();
  Randomize();
  // Two clock seeds a moment apart may match, but not both the fixed one.
  EXPECT_FALSE(fromClock == 1234u && RandSeedValue() == 1234u);
}

}  // namespace
}  // namespace engine_test
