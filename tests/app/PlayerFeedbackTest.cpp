// What the player is shown and can do beside the rules: the start help that waits for the first
// key or click, the pause line with the game's own timers shifted by the pause, Enter after an
// outcome starting a new game, hit flashes and edge markers drawn over the frame, and the
// English texts.
#include <cstdlib>
#include <string>

#include "app/KorvaneHud.h"
#include "app/KorvaneTexts.h"
#include "platform/host/HostKeys.h"
#include "platform/win/Cp1251.h"
#include "tests/app/GameFixture.h"

namespace app_test {
namespace {

using W = TKorvaneWorld;

// The outline colour of the help, pause and bar boxes.
constexpr uint32_t kBoxOutline = 0x00788CDC;
constexpr uint32_t kWhite = 0x00FFFFFF;

class PlayerFeedbackTest : public GameTest {
 protected:
  void TearDown() override {
    unsetenv("KORVANE_LANG");
    GameTest::TearDown();
  }
  int Aliens() const { return CountKind(W::KindSmallAlien) + CountKind(W::KindLargeAlien); }
  // Frames until an alien is in the game, at most Limit.
  int FramesUntilAnAlien(int Limit) {
    for (int n = 1; n <= Limit; ++n) {
      Frame();
      if (Aliens() > 0) return n;
    }
    return -1;
  }
  // Pixels of a colour in the panel's rectangle [x0, x1) x [y0, y1).
  int Count(uint32_t Colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += Shown(x, y) == Colour;
    }
    return n;
  }
  void Tap(int Key) {
    Press(Key);
    Frame();
    Release(Key);
  }
};

// The headless host has nobody at it: the game starts at once, as tests and the autopilot need.
TEST_F(PlayerFeedbackTest, TheHeadlessGameStartsWithoutTheHelp) {
  StartGame();
  EXPECT_FALSE(World().FWaitingForPlayer);
  const int x = Transport().X;
  Frames(64);
  EXPECT_GT(Transport().X, x);
}

// Shown until the first key press or click; until then nothing of the rules runs, and the
// first alien comes ten seconds after the player, not after the program start.
TEST_F(PlayerFeedbackTest, TheHelpWaitsForTheFirstKeyOrClickAndTheFirstAlienWaitsWithIt) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "a click" : "a key");
    RestartGame();
    ShowForm();
    World().WaitForPlayer();
    const int x = Transport().X;
    Frames(64 * 12);
    EXPECT_TRUE(World().FWaitingForPlayer);
    EXPECT_EQ(Transport().X, x) << "the transport waits";
    EXPECT_EQ(Aliens(), 0) << "no alien while the help is up";
    EXPECT_GT(Count(kBoxOutline, 0, 280, 800, 600), 400) << "the help's box";
    if (click) {
      MouseDown(400, 560);
      MouseUp(400, 560);
      Frame();
    } else {
      Tap(host::kKeyLeft);
    }
    EXPECT_FALSE(World().FWaitingForPlayer);
    Frame();
    EXPECT_EQ(Count(kBoxOutline, 0, 280, 800, 600), 0) << "the help is gone";
    const int waited = FramesUntilAnAlien(64 * 11);
    EXPECT_GE(waited, 10 * 64 - 2);
    EXPECT_LE(waited, 10 * 64 + 2);
  }
}

// Today's fault: a pause longer than the spawn period spawned an alien in the first frame after
// it. The pause shifts the game's own timers as it shifts the world's times, and says so.
TEST_F(PlayerFeedbackTest, APauseShowsItsLineAndShiftsTheGamesTimers) {
  StartGame();
  ShowForm();
  Press(host::kKeySpace);
  Frames(64 * 5);
  Release(host::kKeySpace);
  Frame();
  const int32_t lastShot = World().FLastShot, lastSpawn = World().FLastSpawn;
  EXPECT_EQ(Count(kBoxOutline, 150, 240, 650, 360), 0);
  const int buttonX = 696 + 40, buttonY = 8 + 20;
  MouseDown(buttonX, buttonY);
  MouseUp(buttonX, buttonY);
  ASSERT_FALSE(Engine().FRunning);
  EXPECT_GT(Count(kBoxOutline, 150, 240, 650, 360), 300) << "the pause line's box";
  const uint32_t pausedAt = GetTickCount();
  Frames(64 * 15);
  MouseDown(buttonX, buttonY);
  MouseUp(buttonX, buttonY);
  ASSERT_TRUE(Engine().FRunning);
  const int32_t paused = static_cast<int32_t>(GetTickCount() - pausedAt);
  EXPECT_EQ(World().FLastSpawn, lastSpawn + paused);
  EXPECT_EQ(World().FLastShot, lastShot + paused);
  Frame();
  EXPECT_EQ(Count(kBoxOutline, 150, 240, 650, 360), 0) << "the line goes with the pause";
  // About five seconds of the spawn period were left before the pause.
  const int waited = FramesUntilAnAlien(64 * 11);
  EXPECT_GT(waited, 4 * 64);
  EXPECT_LT(waited, 6 * 64);
}

// After either outcome Enter makes a new world with three lives and their icons; before an
// outcome it does nothing.
TEST_F(PlayerFeedbackTest, EnterAfterAnOutcomeStartsANewGame) {
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won ? "after victory" : "after defeat");
    RestartGame();
    ShowForm();
    Frame();
    TKorvaneWorld* first = GameWorld;
    Tap(host::kKeyReturn);
    EXPECT_EQ(GameWorld, first) << "Enter while playing";
    if (won) {
      Transport().X = W::VictoryX;
    } else {
      for (int loss = 0; loss < 4; ++loss) {
        Ship().Health = 0;
        Frame();
      }
    }
    Frames(3);
    ASSERT_TRUE(World().Decided());
    EXPECT_EQ(Form1->VornStatic1->IsVisible, won) << "the last icon went with the defeat";
    Tap(host::kKeyReturn);
    ASSERT_NE(GameWorld, first);
    EXPECT_EQ(Lives, 3);
    EXPECT_FALSE(World().Decided());
    EXPECT_EQ(World().TextCount(), 0);
    ASSERT_EQ(World().ObjectCount(), 2);
    EXPECT_EQ(Ship().X, 1150);
    EXPECT_EQ(Transport().X, 1590);
    EXPECT_EQ(Engine().FWorld, GameWorld);
    Frame();
    for (TVornStatic* icon : {Form1->VornStatic1, Form1->VornStatic2, Form1->VornStatic3}) {
      EXPECT_TRUE(icon->IsVisible);
    }
    Frames(64);
    EXPECT_GT(Transport().X, 1590) << "the new game runs";
  }
}

// A hit outlines the object in white for a moment; the transport's bar shows what it has left.
TEST_F(PlayerFeedbackTest, AHitFlashesTheObjectAndTheBarShowsTheTransportsHealth) {
  StartGame();
  ShowForm();
  Frame();
  auto outlineLeft = [&](const TVornGameObject& o) {
    const int x = o.X - World().CameraX - 2, y = o.Y - World().CameraY + o.Sprite->FHeight / 2;
    return Shown(x, y);
  };
  EXPECT_NE(outlineLeft(Transport()), kWhite);
  const int barGreen = Count(0x0050E650, 120, 6, 218, 14);
  EXPECT_GT(barGreen, 90 * 6) << "a full bar";
  Transport().Health -= 80;
  Frame();
  EXPECT_EQ(outlineLeft(Transport()), kWhite) << "the transport flashes";
  EXPECT_EQ(Count(0x0050E650, 120, 6, 218, 14), 0) << "no longer green";
  EXPECT_GT(Count(0x00F0D23C, 120, 6, 218, 14), 40 * 6) << "yellow, 70 of 150 left";
  Frames(20);
  EXPECT_NE(outlineLeft(Transport()), kWhite) << "only for a moment";
  Ship().Health -= 5;
  Frame();
  EXPECT_EQ(outlineLeft(Ship()), kWhite) << "the ship flashes";
}

// Off screen, the transport and each alien get an arrow at the panel's edge on their side.
TEST_F(PlayerFeedbackTest, MarkersPointToTheTransportAndTheAliensOffScreen) {
  StartGame();
  ShowForm();
  Frame();
  EXPECT_TRUE(World().FHud->FMarkers.empty()) << "the transport is in view at the start";
  Transport().X = Ship().X + 3000;
  World().AddObj(true, W::KindSmallAlien, Ship().X - 2000, Ship().Y, 0, W::SpriteSmallAlien, 10, -1,
                 0);
  Frame();
  const auto& markers = World().FHud->FMarkers;
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].Kind, W::KindSmallAlien);
  EXPECT_LE(markers[0].X, 10) << "on the left edge";
  EXPECT_EQ(markers[1].Kind, W::KindTransport);
  EXPECT_GE(markers[1].X, 790) << "on the right edge";
  EXPECT_GT(Count(0x005AFF5A, 760, 200, 800, 400), 40) << "the transport's green arrow";
  EXPECT_GT(Count(0x00FF4646, 0, 200, 40, 400), 40) << "the alien's red arrow";
}

TEST_F(PlayerFeedbackTest, KorvaneLangChoosesEnglish) {
  const struct {
    const char* value;
    TKorvaneLanguage language;
  } cases[] = {{"en", TKorvaneLanguage::English}, {"en_GB.UTF-8", TKorvaneLanguage::English},
               {"EN", TKorvaneLanguage::English}, {"ru", TKorvaneLanguage::Russian},
               {"", TKorvaneLanguage::Russian},   {"eng", TKorvaneLanguage::Russian}};
  for (const auto& c : cases) {
    setenv("KORVANE_LANG", c.value, 1);
    EXPECT_EQ(KorvaneLanguage(), c.language) << c.value;
  }
  unsetenv("KORVANE_LANG");
  EXPECT_EQ(KorvaneLanguage(), TKorvaneLanguage::Russian);
  // Every text has its English and Russian form, the Russian in Windows-1251.
  const TKorvaneTexts& en = KorvaneTexts(TKorvaneLanguage::English);
  const TKorvaneTexts& ru = KorvaneTexts(TKorvaneLanguage::Russian);
  EXPECT_EQ(win::Cp1251ToUtf8(ru.Paused), "Пауза");
  EXPECT_EQ(en.Paused, "Paused");
  EXPECT_EQ(en.Help.size(), ru.Help.size());
  for (const std::string& line : en.Help) {
    for (const char c : line) EXPECT_LT(static_cast<unsigned char>(c), 128) << line;
  }

  setenv("KORVANE_LANG", "en", 1);
  RestartGame();
  Lives = 0;
  Ship().Health = 0;
  Transport().Health = 0;
  Frame();
  ASSERT_EQ(World().TextCount(), 2);
  EXPECT_EQ(TextOf(0), "You have been killed...");
  EXPECT_EQ(TextOf(1), "You have lost the transport you were escorting...");
}

}  // namespace
}  // namespace app_test
