// The convoy game's rules, played frame by frame on the headless host: the starting scene,
// controls and fire rate, spawning, alien steering and fire, damage, losses, victory and Escape.
#include <cmath>
#include <vector>

#include "platform/host/HostKeys.h"
#include "platform/win/Cp1251.h"
#include "tests/app/GameFixture.h"

namespace app_test {
namespace {

using W = TKorvaneWorld;

TEST_F(GameTest, TheStartingScene) {
  StartGame();
  TKorvaneWorld& world = World();
  EXPECT_EQ(world.SpriteCount(), 17);
  EXPECT_EQ(world.MinX, 0);
  EXPECT_EQ(world.MaxX, 15000);
  EXPECT_EQ(world.MaxY, 3000);
  EXPECT_EQ(Lives, 3);
  ASSERT_EQ(world.ObjectCount(), 2);
  EXPECT_EQ(Ship().Kind, W::KindShip);
  EXPECT_EQ(Ship().X, 1150);
  EXPECT_EQ(Ship().Y, 1250);
  EXPECT_EQ(Ship().Heading, 90);
  EXPECT_TRUE(Ship().FollowCamera);
  EXPECT_EQ(Ship().Health, 50);
  EXPECT_EQ(Ship().DestX, Ship().X) << "turned with stopping";
  EXPECT_EQ(Transport().Kind, W::KindTransport);
  EXPECT_EQ(Transport().Heading, 90);
  EXPECT_EQ(Transport().Health, 150);
  ASSERT_EQ(world.BackCount(), W::StarCount + 2);
  // The stars come from the seeded generator, three draws each in the order x, y, sprite.
  RandSeed(kSeed);
  for (int i = 0; i < 3; ++i) {
    const int x = Random(14950), y = Random(2950), sprite = 1 + Random(5);
    const TVornGameObject& star = *world.BackObjects[static_cast<size_t>(i)];
    EXPECT_EQ(star.X, x);
    EXPECT_EQ(star.Y, y);
    EXPECT_EQ(star.Sprite, world.Sprites[static_cast<size_t>(sprite)].get());
  }
  const TVornGameObject& start = *world.BackObjects[W::StarCount];
  const TVornGameObject& destination = *world.BackObjects[W::StarCount + 1];
  EXPECT_EQ(start.X, 1170);
  EXPECT_EQ(destination.X, 10000);
  EXPECT_EQ(destination.Y, 1350);
  EXPECT_EQ(Engine().FWorld, &world);
}

// Holding Space for two seconds: launches more than 200 ms apart, the first at once, each
// rocket starting 65 pixels ahead of (ship + 75, ship + 55) and living 7000 ms.
TEST_F(GameTest, HoldingSpaceFiresAtMostOneRocketPer200Ms) {
  StartGame();
  Press(host::kKeySpace);
  std::vector<uint32_t> launches;
  int rockets = 0;
  for (int i = 0; i < 128; ++i) {
    Frame();
    const int now = CountKind(W::KindRocket);
    if (now > rockets) {
      launches.push_back(GetTickCount());
      if (launches.size() == 1) {
        const TVornGameObject& rocket = *LastOfKind(W::KindRocket);
        EXPECT_EQ(rocket.Heading, 90);
        EXPECT_EQ(rocket.ExpiryTime, static_cast<int32_t>(GetTickCount() + 7000));
        EXPECT_EQ(rocket.DestX, Ship().X + 75 + 65 + 3000) << "3000 beyond its start";
      }
    }
    EXPECT_LE(now - rockets, 1);
    rockets = now;
  }
  ASSERT_GE(launches.size(), 9u);
  EXPECT_LE(launches.size(), 10u) << "two seconds at one rocket per 203 ms or more";
  for (size_t i = 1; i < launches.size(); ++i) {
    EXPECT_GT(launches[i] - launches[i - 1], 200u);
    EXPECT_LE(launches[i] - launches[i - 1], 220u) << "the next frame after 200 ms fires";
  }
}

TEST_F(GameTest, ARocketStartsAheadOfTheShipAlongItsHeading) {
  StartGame();
  Press(host::kKeySpace);
  // The ship stands still: it stopped when it was turned at the start.
  const int shipX = Ship().X, shipY = Ship().Y;
  const TVornGameObject* rocket = nullptr;
  for (int i = 0; i < 20 && rocket == nullptr; ++i) {  // the first shot waits for tick 200
    Frame();
    rocket = LastOfKind(W::KindRocket);
  }
  ASSERT_NE(rocket, nullptr);
  // Launched at (ship + 75 + 65, ship + 55) facing right, then one frame of flight at 60 pixels
  // per 100 ms, which is under 10 pixels.
  EXPECT_EQ(rocket->Y, shipY + 55);
  EXPECT_GE(rocket->X, shipX + 75 + 65);
  EXPECT_LE(rocket->X, shipX + 75 + 65 + 10);
}

TEST_F(GameTest, ArrowsTurnFiveDegreesPerFrameAndUpFlies) {
  StartGame();
  Press(host::kKeyLeft);
  Frames(3);
  EXPECT_EQ(Ship().Heading, 75);
  Release(host::kKeyLeft);
  Press(host::kKeyRight);
  Frames(20);
  EXPECT_EQ(Ship().Heading, 175);
  Release(host::kKeyRight);
  const int y = Ship().Y;
  Press(host::kKeyUp);
  Frames(32);  // half a second at 30 pixels per 100 ms, heading down
  EXPECT_NEAR(Ship().Y, y + 150, 8);
  Release(host::kKeyUp);
  const int released = Ship().Y;
  Frames(64);
  EXPECT_NEAR(Ship().Y, released + 40, 6) << "it stops 40 pixels after the key is let go";
}

TEST_F(GameTest, TheFirstAlienComesJustAfterTenSecondsAndThenEveryTen) {
  StartGame();
  const uint32_t created = GetTickCount();
  std::vector<uint32_t> spawns;
  int aliens = 0;
  while (GetTickCount() - created < 31000) {
    Frame();
    const int now = CountKind(W::KindSmallAlien) + CountKind(W::KindLargeAlien);
    if (now > aliens) spawns.push_back(GetTickCount() - created);
    aliens = now;
  }
  ASSERT_EQ(spawns.size(), 3u);
  EXPECT_GT(spawns[0], 10000u);
  EXPECT_LE(spawns[0], 10016u);
  EXPECT_GT(spawns[1] - spawns[0], 10000u);
  EXPECT_LE(spawns[1] - spawns[0], 10016u);
  // Near the ship: 450..699 pixels off horizontally and 300..449 vertically at spawn time.
  const TVornGameObject* alien = nullptr;
  for (const auto& o : World().Objects) {
    if (o->Kind == W::KindSmallAlien || o->Kind == W::KindLargeAlien) alien = o.get();
  }
  ASSERT_NE(alien, nullptr);
  EXPECT_EQ(alien->Speed, alien->Kind == W::KindSmallAlien ? 20 : 15);
  EXPECT_EQ(alien->Health, alien->Kind == W::KindSmallAlien ? 10 : 25);
}

// An alien placed by hand next to the transport: it may fire only 650 ms after it appeared, and
// only while its target is closer than 600 pixels.
TEST_F(GameTest, AliensFireAfter650MsAndOnlyAtCloseTargets) {
  struct Case {
    int offsetY;  // below the transport
    bool fires;
  };
  for (const Case c : {Case{150, true}, Case{1400, false}}) {
    SCOPED_TRACE(c.offsetY);
    RestartGame();
    TKorvaneWorld& world = World();
    world.AddObj(true, W::KindLargeAlien, Transport().X, Transport().Y + c.offsetY, 0,
                 W::SpriteLargeAlien, 25, -1, 0);
    const uint32_t appeared = GetTickCount();
    uint32_t firstShot = 0;
    while (GetTickCount() - appeared < 1500 && firstShot == 0) {
      Frame();
      if (CountKind(W::KindMissile) > 0) firstShot = GetTickCount() - appeared;
    }
    if (c.fires) {
      EXPECT_GT(firstShot, 650u);
      EXPECT_LE(firstShot, 670u);
      EXPECT_GE(CountKind(W::KindSpark), 140) << "a cone of sparks goes with each shot";
    } else {
      EXPECT_EQ(firstShot, 0u);
      EXPECT_EQ(CountKind(W::KindSpark), 0);
    }
  }
}

// The damage table, one real frame of overlap each: aliens take 5 from a rocket and 25 from the
// ship and deal the same; missiles deal and take 5; aliens and missiles leave each other alone.
// What drops to 0 or below is removed in the same frame.
TEST_F(GameTest, DamageFollowsTheTable) {
  struct Case {
    const char* name;
    int32_t kind, sprite, health;
    int32_t otherKind, otherSprite, otherHealth;
    bool atShip;  // the pair is the object and the ship instead of two objects far away
    int32_t expectHealth, expectOther;  // -99: removed
  };
  constexpr int32_t gone = -99;
  const Case cases[] = {
      {"alien and rocket", W::KindSmallAlien, W::SpriteSmallAlien, 10, W::KindRocket,
       W::SpriteRocket, 1, false, 5, gone},
      {"large alien and missile", W::KindLargeAlien, W::SpriteLargeAlien, 25, W::KindMissile,
       W::SpriteMissile, 1, false, 25, 1},
      {"missile and rocket", W::KindMissile, W::SpriteMissile, 1, W::KindRocket, W::SpriteRocket,
       1, false, gone, gone},
      {"large alien and ship", W::KindLargeAlien, W::SpriteLargeAlien, 30, W::KindShip, 0, 50,
       true, 5, 25},
      {"missile and ship", W::KindMissile, W::SpriteMissile, 1, W::KindShip, 0, 50, true, gone,
       45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartGame();
    TKorvaneWorld& world = World();
    int32_t x = 5000, y = 500;  // far from the ship and the transport, nobody fires
    int32_t otherX = x + 2, otherY = y + 2;
    if (c.atShip) {
      otherX = Ship().X;
      otherY = Ship().Y;
      x = otherX + 2;
      y = otherY + 2;
    } else {
      world.AddObj(true, c.otherKind, otherX, otherY, 0, c.otherSprite, c.otherHealth, -1, 0);
    }
    world.AddObj(true, c.kind, x, y, 0, c.sprite, c.health, -1, 0);
    Frame();
    // Nothing here moves, so kind and place find each object again, or find it gone.
    auto healthOf = [&](int32_t kind, int32_t atX, int32_t atY) {
      for (const auto& o : world.Objects) {
        if (o->Kind == kind && o->X == atX && o->Y == atY) return o->Health;
      }
      return gone;
    };
    EXPECT_EQ(healthOf(c.kind, x, y), c.expectHealth);
    EXPECT_EQ(healthOf(c.otherKind, otherX, otherY), c.expectOther);
  }
}

TEST_F(GameTest, AShipLostWithLivesLeftStaysAndTheFourthLossEndsTheGame) {
  StartGame();
  Frame();
  for (int lives = 2; lives >= 0; --lives) {
    const int x = Ship().X, y = Ship().Y, heading = Ship().Heading;
    Ship().Health = 0;
    Frame();
    EXPECT_EQ(Lives, lives);
    EXPECT_EQ(Ship().Kind, W::KindShip);
    EXPECT_EQ(Ship().Health, 50);
    EXPECT_EQ(Ship().X, x);
    EXPECT_EQ(Ship().Y, y);
    EXPECT_EQ(Ship().Heading, heading);
    EXPECT_FALSE(World().FGameOver);
    EXPECT_EQ(World().TextCount(), 0);
  }
  const int backBefore = World().BackCount();
  const int x = Ship().X, y = Ship().Y;
  Ship().Health = -3;
  Frame();
  EXPECT_EQ(Lives, -1);
  EXPECT_TRUE(World().FGameOver);
  ASSERT_EQ(World().TextCount(), 1);
  EXPECT_EQ(TextOf(0), win::Utf8ToCp1251("Вы погибли..."));
  EXPECT_EQ(win::Cp1251ToUtf8(TextOf(0)), "Вы погибли...");
  EXPECT_EQ(World().Texts[0]->FX, 800 / 2 - 200);
  EXPECT_EQ(World().Texts[0]->FY, 200);
  EXPECT_EQ(World().Texts[0]->FColor, 255u);
  EXPECT_EQ(World().Objects[0]->Kind, W::KindTransport) << "the ship is gone";
  ASSERT_EQ(World().BackCount(), backBefore + 1);
  const TVornGameObject& bang = *World().BackObjects.back();
  EXPECT_EQ(bang.Sprite, World().Sprites[W::SpriteBang2].get());
  EXPECT_EQ(bang.X, x);
  EXPECT_EQ(bang.Y, y);
  // Lost: nothing more is fired or spawned, but the world still runs.
  Press(host::kKeySpace);
  Frames(64 * 11);
  EXPECT_EQ(CountKind(W::KindRocket), 0);
  EXPECT_EQ(CountKind(W::KindSmallAlien) + CountKind(W::KindLargeAlien), 0);
  EXPECT_EQ(World().BackCount(), backBefore) << "the explosion expired";
}

TEST_F(GameTest, LosingTheLastLifeAndTheTransportInOneFrameShowsBothMessages) {
  StartGame();
  Lives = 0;
  Ship().Health = 0;
  Transport().Health = 0;
  Frame();
  EXPECT_TRUE(World().FGameOver);
  ASSERT_EQ(World().TextCount(), 2);
  EXPECT_EQ(win::Cp1251ToUtf8(TextOf(0)), "Вы погибли...");
  EXPECT_EQ(win::Cp1251ToUtf8(TextOf(1)), "Вы потеряли эскортируемый транспорт...");
  EXPECT_EQ(World().ObjectCount(), 0);
}

TEST_F(GameTest, ARocketHitAndAnAlienLossMakeSparksAndExplosions) {
  StartGame();
  TKorvaneWorld& world = World();
  world.AddObj(true, W::KindSmallAlien, 5000, 500, 0, W::SpriteSmallAlien, 5, -1, 0);
  world.AddObj(true, W::KindRocket, 5004, 504, 0, W::SpriteRocket, 1, W::SpriteBang3, 0);
  const int backBefore = world.BackCount();
  Frame();
  // The rocket dealt the alien its last 5 and was used up itself.
  EXPECT_EQ(CountKind(W::KindSmallAlien), 0);
  EXPECT_EQ(CountKind(W::KindRocket), 0);
  EXPECT_EQ(CountKind(W::KindSpark), 500) << "the alien's ring of sparks";
  ASSERT_EQ(world.BackCount(), backBefore + 1) << "only the rocket leaves an explosion";
  EXPECT_EQ(world.BackObjects.back()->Sprite, world.Sprites[W::SpriteBang3].get());
}

TEST_F(GameTest, VictoryIsShownOnceAndNothingIsLostAfterIt) {
  StartGame();
  Transport().X = W::VictoryX;
  Press(host::kKeySpace);
  Frames(5);
  ASSERT_EQ(World().TextCount(), 1);
  EXPECT_EQ(win::Cp1251ToUtf8(TextOf(0)), "Победа! Транспорт прибыл на место назначения!");
  Ship().Health = 0;
  Transport().Health = 0;
  Frames(64 * 11);
  EXPECT_EQ(World().TextCount(), 1);
  EXPECT_EQ(World().ObjectCount(), 2) << "no losses are counted after victory";
  EXPECT_EQ(Lives, 3);
  EXPECT_EQ(CountKind(W::KindRocket), 0);
  EXPECT_FALSE(World().FGameOver);
}

TEST_F(GameTest, EscapeEndsTheGameButNotWhilePaused) {
  StartGame();
  Frame();
  Engine().Pause();
  Press(host::kKeyEscape);
  Frames(10);
  EXPECT_FALSE(Engine().FRunning);
  EXPECT_NE(Engine().FDisplay, nullptr) << "the keyboard is not read while paused";
  EXPECT_FALSE(app_->Terminated()) << "the form is still open";
  Engine().Resume();
  Frame();
  app_->ProcessMessages();
  EXPECT_EQ(Engine().FDisplay, nullptr) << "the form closed and released the display";
  EXPECT_TRUE(app_->Terminated());
}

}  // namespace
}  // namespace app_test
