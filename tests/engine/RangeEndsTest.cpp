// Objects and the world with stored values at the ends of the 32-bit range, as a world from
// outside may hold them: animation, movement, turning and aiming, distances, damage and the
// times a pause moves all give an answer within the range, the one plain arithmetic gives
// where it does not overflow. Run under the sanitizers, an overflow here ends the test.
#include <climits>
#include <string>

#include "tests/engine/SpriteFixture.h"

namespace engine_test {
namespace {

class RangeEndsTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    WriteStrip("two.bmp", 20, 10, pf24bit, ColumnColour);
    world_.Sprites.push_back(std::make_unique<TVornSprite>("two.bmp", engine_, 2, false, 10));
    world_.Engine = engine_;  // the camera's view is the panel
  }
  TVornGameObject& Add(int32_t x, int32_t y, int32_t speed = 30) {
    world_.Objects.push_back(
        std::make_unique<TVornGameObject>(0, x, y, speed, world_.Sprites[0].get(), -1, 0));
    TVornGameObject& object = *world_.Objects.back();
    object.World = &world_;
    return object;
  }
};

TEST_F(RangeEndsTest, AnimationCountsRoundTheFramesForAnyFrameAndAnyElapsedTime) {
  struct Case {
    int32_t frame;
    int32_t elapsed;  // since FrameTime
    int32_t shown;
  };
  const Case cases[] = {
      {2, 1000, 2},  // 2 + 4 = 6, two rounds off: as before
      {1, 251, 2},
      {INT32_MAX, 251, 2},  // one period on from the top of the range
      {INT32_MAX - 1, INT32_MAX, 2},
      {1, INT32_MAX, 1},                // 8589934 periods: whole rounds
      {INT32_MIN, 251, INT32_MIN + 1},  // below the first frame: counted on, not round
      {1, 250, 1},                      // not a whole period more
      {1, INT32_MIN, 1},                // a frame time "ahead" of the clock: nothing elapsed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame) + " after " + std::to_string(c.elapsed));
    TVornGameObject& o = Add(10, 10);
    o.Frame = c.frame;
    o.FrameTime = 1000;
    o.AnimateAndDraw(static_cast<uint32_t>(1000 + int64_t{c.elapsed}));
    EXPECT_EQ(o.Frame, c.shown);
  }
}

TEST_F(RangeEndsTest, MovementEndsAtTheDestinationWhateverTheStep) {
  struct Case {
    int32_t x, y, destX, destY, speed, elapsed;
    int32_t endX, endY;
  };
  world_.MinX = world_.MinY = INT32_MIN;
  world_.MaxX = world_.MaxY = INT32_MAX;
  const Case cases[] = {
      {0, 0, 3, 4, 30, 20, 3, 4},                         // the in-range case: as before
      {100, 80, 5000, 2000, 1375731712, 20, 5000, 2000},  // a step past the range
      // Across the whole range in one step of 20 s.
      {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX, 20000, INT32_MAX, INT32_MIN},
      {INT32_MAX - 10, 0, INT32_MAX, 0, INT32_MAX, 20, INT32_MAX, 0},
      {0, 0, 1000, 0, INT32_MIN, 20000, INT32_MIN, 0},  // backwards at full speed: held at the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " speed " +
                 std::to_string(c.speed));
    world_.Objects.clear();
    TVornGameObject& o = Add(c.x, c.y, c.speed);
    o.SetDestination(c.destX, c.destY);
    world_.LastTime = 1000;
    world_.UpdateFrame(static_cast<uint32_t>(1000 + c.elapsed));
    EXPECT_EQ(o.X, c.endX);
    EXPECT_EQ(o.Y, c.endY);
  }
}

TEST_F(RangeEndsTest, TheCameraFollowsToTheEndsOfTheRange) {
  world_.MinX = world_.MinY = INT32_MIN;
  world_.MaxX = world_.MaxY = INT32_MAX;
  struct Case {
    int32_t cameraX, cameraY, x, y;
    int32_t endX, endY;
  };
  // The panel is 800 x 600 and the strip 20 x 10; the margin is 75.
  const Case cases[] = {
      {1000, 1100, 1050, 1200, 975, 1100},  // in range: as before
      {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 75, INT32_MIN},
      {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 75},
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX - 800, INT32_MAX - 600},
      {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    world_.Objects.clear();
    TVornGameObject& o = Add(c.x, c.y);
    o.FollowCamera = true;
    world_.CameraX = c.cameraX;
    world_.CameraY = c.cameraY;
    world_.LastTime = 1000;
    world_.UpdateFrame(1020);
    EXPECT_EQ(world_.CameraX, c.endX);
    EXPECT_EQ(world_.CameraY, c.endY);
  }
}

TEST_F(RangeEndsTest, TurningAimingAndMovingForwardFromTheEnds) {
  world_.MinX = world_.MinY = INT32_MIN;
  world_.MaxX = world_.MaxY = INT32_MAX;
  TVornGameObject& a = Add(INT32_MAX - 10, INT32_MIN + 10);
  TVornGameObject& b = Add(INT32_MIN, INT32_MAX);
  a.Heading = INT32_MAX;
  world_.Turn(0, INT32_MAX, false);
  EXPECT_EQ(a.Heading, static_cast<int32_t>((int64_t{INT32_MAX} * 2) % 360));
  a.Heading = INT32_MIN;
  world_.Turn(0, -10, true);
  EXPECT_EQ(a.Heading, static_cast<int32_t>(((int64_t{INT32_MIN} - 10) % 360 + 360) % 360));
  world_.SetHeading(0, 90, true);
  world_.MoveForward(0, 3000);  // right from the right edge: held there
  EXPECT_EQ(a.DestX, INT32_MAX);
  a.MoveForward(INT32_MAX);
  EXPECT_EQ(a.DestX, INT32_MAX);
  world_.SetHeading(1, 180, true);
  b.MoveForward(INT32_MAX);  // down from the bottom edge
  EXPECT_EQ(b.DestY, INT32_MAX);
  world_.TurnTowards(0, 1);  // the other far corner, down and to the left
  EXPECT_EQ(a.Heading, 225);
  EXPECT_EQ(a.DistanceTo(&b), INT32_MAX) << "six thousand million pixels, held at the end";
}

TEST_F(RangeEndsTest, DamageAndPausesStopAtTheEndsOfTheRange) {
  TVornGameObject& a = Add(0, 0);
  TVornGameObject& b = Add(5, 5);
  a.Kind = 4;
  b.Kind = 1;
  a.Health = INT32_MIN + 10;
  b.Health = INT32_MIN;
  a.HitKind(1, 25, 25);
  EXPECT_EQ(a.Health, INT32_MIN);
  EXPECT_EQ(b.Health, INT32_MIN);

  a.ExpiryTime = INT32_MAX - 100;
  a.FireTime = INT32_MAX - 100;
  b.ExpiryTime = 7000;
  b.FireTime = 10;
  world_.ShiftTimes(5000);
  EXPECT_EQ(a.ExpiryTime, INT32_MAX) << "a lifetime ends no later than the range allows";
  EXPECT_EQ(a.FireTime, INT32_MIN + 4899) << "a timer tick wraps";
  EXPECT_EQ(b.ExpiryTime, 12000) << "as before";
  EXPECT_EQ(b.FireTime, 5010);
}

}  // namespace
}  // namespace engine_test
