// A world run by the engine on the headless host for a few virtual seconds: objects move, the
// camera follows the marked one, a particle burst spreads, and a pause of five seconds neither
// moves anything nor eats into lifetimes. Screenshots of two moments are written for people to
// look at.
#include <filesystem>

#include "engine/Particles.h"
#include "engine/Random.h"
#include "tests/engine/SpriteFixture.h"

namespace engine_test {
namespace {

// Builds a seeded world of still objects and two moving ships, hands it to the engine, and lets
// each test advance it tick by tick and then read object state or count pixels in the shown
// picture. The tests address objects by position: the camera-followed ship is Objects[0], and a
// newly added object is expected at the back. The engine gets only a raw pointer, so the fixture
// owns the world and must outlast its use.
class WorldRunTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // A fixed seed makes the scattered positions below the same on each run.
    RandSeed(2024);
    WriteStrip("ship.bmp", 40, 30, pf24bit, [](int x, int y) {
      // A triangle pointing up: only x = 20 at y = 2, widening to x = 2..38 at y = 29.
      return (y >= 2 && std::abs(x - 20) <= (y - 2) * 2 / 3) ? RGB(80, 200, 255) : RGB(0, 0, 0);
    });
    WriteStrip("star.bmp", 6, 6, pf24bit, [](int x, int y) {
      return (x >= 2 && x <= 3 && y >= 2 && y <= 3) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    });
    WriteStrip("spark.bmp", 4, 4, pf24bit, [](int x, int y) {
      return (x >= 1 && y >= 1) ? RGB(255, 160, 0) : RGB(0, 0, 0);
    });
    world = std::make_unique<TVornGameWorld>(GetTickCount(), engine_, 0, 0, 15000, 3000);
    world->AddSprite("ship.bmp", 1, true, 5);
    world->AddSprite("star.bmp", 1, false, 10);
    world->AddSprite("spark.bmp", 1, false, 10);
    for (int i = 0; i < 200; ++i) {
      world->AddObj(false, 5, Random(3000), Random(1500), 0, 1, 1, -1, 0);
    }
    world->AddObj(true, 1, 400, 700, 30, 0, 50, -1, 0);  // followed ship
    world->Objects[0]->FollowCamera = true;
    // Headings run clockwise from up, so 90 moves right and leaves Y alone.
    world->SetHeading(0, 90, false);
    world->MoveForward(0, 2000);
    world->AddObj(true, 2, 300, 500, 20, 0, 50, -1, 0);  // a second ship heading down
    world->SetHeading(1, 180, false);
    world->MoveForward(1, 1000);
    engine_->SetWorld(world.get());
  }
  void TearDown() override {
    // Detach first, so the engine never holds a pointer to a destroyed world.
    engine_->SetWorld(nullptr);
    world.reset();
    SpriteTest::TearDown();
  }
  // A tick is 1/64 of a second, 15.625 ms, so 16 ticks make 250 ms.
  void RunFor(int ticks) {
    for (int i = 0; i < ticks; ++i) Frame();
  }
  int CountShown(uint32_t rgb) {
    int n = 0;
    for (uint32_t p : Shown().picture) n += p == rgb;
    return n;
  }
  std::unique_ptr<TVornGameWorld> world;
};

TEST_F(WorldRunTest, ObjectsMoveTheCameraFollowsAndABurstSpreads) {
  RunFor(64);  // one second
  TVornGameObject& ship = *world->Objects[0];
  EXPECT_EQ(ship.Y, 700);
  // At about 4.7 pixels a tick, the tolerance of 8 allows less than two ticks of drift.
  EXPECT_NEAR(ship.X, 400 + 300, 8) << "30 pixels per 100 ms for one second";
  EXPECT_GT(world->CameraX, 0) << "the camera follows the ship";
  EmitParticles(world.get(), 140, WanderParticle, 0, 0, 40, 10, world->Sprites[2].get(), ship.X,
                ship.Y - 100, 50, static_cast<int32_t>(GetTickCount()) + 1500, 0, 50);
  RunFor(8);
  const std::string folder = std::filesystem::current_path().string();
  ASSERT_TRUE(host().SaveScreenshot(window_, "world-1.png"));
  // Each spark has 3 x 3 coloured pixels, so passing 100 takes at least 12 of them in view.
  const int sparksEarly = CountShown(0x00FFA000u);
  EXPECT_GT(sparksEarly, 100) << "the burst is on screen";
  RunFor(32);
  ASSERT_TRUE(host().SaveScreenshot(window_, "world-2.png"));
  EXPECT_GT(CountShown(0x00FFA000u), 100);
  // Keep the pictures for a person to look at.
  const char* keep = std::getenv("KORVANE_KEEP_SCREENSHOTS");
  // Unset or empty skips the copying; otherwise the folder must already exist, or copy_file
  // throws.
  if (keep != nullptr && *keep != '\0') {
    std::filesystem::copy_file("world-1.png", std::string(keep) + "/world-1.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file("world-2.png", std::string(keep) + "/world-2.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  // With the 8 and 32 ticks before, this makes 104 ticks or 1625 ms, just past the 1500 ms
  // lifetime.
  RunFor(64);
  int particles = 0;
  for (const auto& o : world->Objects) particles += dynamic_cast<TVornParticle*>(o.get()) != nullptr;
  EXPECT_EQ(particles, 0) << "the burst expired after 1.5 s";
}

TEST_F(WorldRunTest, APauseOfFiveSecondsKeepsPositionsAndTheRestOfLifetimes) {
  RunFor(32);
  world->AddObj(true, 7, 600, 600, 0, 1, 1, -1, static_cast<int32_t>(GetTickCount()) + 1000);
  RunFor(16);  // 250 ms of its 1000 gone
  TVornGameObject& ship = *world->Objects[0];
  const int x = ship.X;
  const int32_t restBefore = world->Objects.back()->ExpiryTime - static_cast<int32_t>(GetTickCount());
  engine_->Pause();
  RunFor(320);  // five seconds
  EXPECT_EQ(ship.X, x);
  engine_->Resume();
  // The clock ran on during the pause, so an equal rest means ExpiryTime was moved by the paused
  // time.
  const int32_t restAfter = world->Objects.back()->ExpiryTime - static_cast<int32_t>(GetTickCount());
  EXPECT_EQ(restAfter, restBefore);
  Frame();
  EXPECT_LE(std::abs(ship.X - x), 5) << "one frame's step, no jump for the paused time";
  RunFor(64);
  // About 750 ms were left and 65 ticks give 1015 ms, so the second ship, kind 2, is last again.
  EXPECT_EQ(world->Objects.back()->Kind, 2) << "the short-lived object expired after its rest";
}

}  // namespace
}  // namespace engine_test
