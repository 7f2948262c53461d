// The frame loop: one frame per tick value, the game area cleared and presented inside the
// form, the frame rate in the caption, moves, pauses, a world that holds a frame back, and the
// full-screen path.
#include "tests/engine/EngineFixture.h"

namespace engine_test {
namespace {

TEST_F(EngineTest, StartHidesThePanelAndHooksTheIdleEvent) {
  engine_->SetVisible(true);
  Start();
  EXPECT_FALSE(engine_->Visible());
  EXPECT_EQ(engine_->FCaption, "Korvane");
  // The 16 and 8 are the panel's place inside the form, and 4 and 24 are added to reach screen
  // coordinates: X is 91 + 16 + 4 = 111 and Y is 47 + 8 + 24 = 79.
  EXPECT_EQ(engine_->FScreenX, 91 + 16 + 4);
  EXPECT_EQ(engine_->FScreenY, 47 + 8 + 24);
  EXPECT_TRUE(engine_->FRunning);
  ASSERT_TRUE(static_cast<bool>(app_->OnIdle));
  ASSERT_NE(engine_->FDisplay, nullptr);
  EXPECT_TRUE(engine_->FDisplay->FIsWindowed);
}

TEST_F(EngineTest, OneFramePerTickValue) {
  Start();
  TRecordingWorld world;
  engine_->SetWorld(&world);
  Frame();
  Idle();  // same tick: nothing
  Idle();
  Frame();
  ASSERT_EQ(world.Ticks.size(), 2u);
  // Each Frame moves the clock on by 15.625 ms and the tick is the whole part, so the first two
  // frames see 15 and 31 (from 31.25).
  EXPECT_EQ(world.Ticks[0], 15u);
  EXPECT_EQ(world.Ticks[1], 31u);
  EXPECT_EQ(engine_->FFrameCount, 2);
}

TEST_F(EngineTest, GameAreaIsFilledWithTheBackgroundColourInsideTheGreyForm) {
  engine_->BkColour = 0x0000FF;  // red as a TColor
  Start();
  EXPECT_EQ(engine_->FFillColour, 0xFF0000u);
  Frame();
  // The panel sits at client (16, 8); the image starts one pixel left of it (offset - 5).
  EXPECT_EQ(ShownPixel(400, 300), 0x00FF0000u);
  // The last pixel of the 800 by 600 image, at (814, 607). The probe at (820, 620) lies just past
  // it and must show the form.
  EXPECT_EQ(ShownPixel(15 + 799, 8 + 599), 0x00FF0000u);
  EXPECT_EQ(ShownPixel(5, 5), 0x00D4D0C8u) << "the form around it keeps its colour";
  EXPECT_EQ(ShownPixel(820, 620), 0x00D4D0C8u);
}

TEST_F(EngineTest, CaptionShowsTheFrameRateAboutOnceASecond) {
  Start();
  // The rate is worked out only once more than 1000 ms have gone by: frame 64 falls on tick 1000
  // and changes nothing, frame 65 on tick 1015 gives 65 * 1000 / 1015 = 64.04 and starts a new
  // count.
  for (int i = 0; i < 64; ++i) Frame();
  EXPECT_EQ(form_->Caption(), "Korvane") << "64 ticks are 1000 ms: not yet more than a second";
  Frame();
  EXPECT_EQ(form_->Caption(), "Korvane : 64.04 FPS");  // 65 frames over 1015 ms
  EXPECT_EQ(Shown().caption, "Korvane : 64.04 FPS");
  EXPECT_EQ(engine_->FFrameCount, 0);
  EXPECT_EQ(engine_->FFpsStart, 1015u);
}

TEST_F(EngineTest, CaptionFormatOfTheExample) {
  Start();
  host().AdvanceMicros(1000000);  // tick 1000
  // 1000 + 15 - 1016 wraps below zero to 4294967295. Unsigned subtraction still yields 1016 ms at
  // tick 1015, so the rate is 61 * 1000 / 1016 = 60.04.
  engine_->FFpsStart = GetTickCount() + 15 - 1016;
  engine_->FFrameCount = 60;
  Frame();  // tick 1015: 61 frames over 1016 ms
  EXPECT_EQ(form_->Caption(), "Korvane : 60.04 FPS");
}

TEST_F(EngineTest, WithoutShowFpsTheCaptionStaysButTheCountersReset) {
  engine_->ShowFPS = false;
  Start();
  for (int i = 0; i < 65; ++i) Frame();
  EXPECT_EQ(form_->Caption(), "Korvane");
  EXPECT_EQ(engine_->FFrameCount, 0);
  EXPECT_EQ(engine_->FFpsStart, 1015u);
}

TEST_F(EngineTest, AWorldThatAnswersFalseHoldsTheFrameBack) {
  engine_->BkColour = 0x00FF00;
  Start();
  TRecordingWorld world;
  engine_->SetWorld(&world);
  Frame();
  const int presented = Shown().presentCount;
  world.Answer = false;
  // The new colour gives the pixel check its force: had the held frame been presented, the green
  // picture would have turned black.
  engine_->BkColour = 0;
  Frame();
  EXPECT_EQ(Shown().presentCount, presented);
  EXPECT_EQ(engine_->FFrameCount, 1);
  EXPECT_EQ(ShownPixel(400, 300), 0x0000FF00u) << "the last presented picture stays";
}

TEST_F(EngineTest, TheFirstFrameAfterAMoveOnlyUpdatesTheBounds) {
  Start();
  TRecordingWorld world;
  engine_->SetWorld(&world);
  Frame();
  host().DragWindowTo(window_, 300, 200);
  // The drag has to reach the form as messages before the next frame, or that frame has no move to
  // notice.
  app_->ProcessMessages();
  Frame();
  EXPECT_EQ(world.Ticks.size(), 1u) << "nothing drawn in the frame that noticed the move";
  EXPECT_EQ(engine_->FScreenX, 300 - 4 + 16 + 4);
  EXPECT_EQ(engine_->FScreenY, 200 - 24 + 8 + 24);
  Frame();
  EXPECT_EQ(world.Ticks.size(), 2u);
  RECT expected;
  // The expected rectangle is derived from the form's real client origin, independently of the
  // FScreenX and FScreenY sums above.
  POINT origin{engine_->FDisplay->FOffsetX, engine_->FDisplay->FOffsetY};
  ClientToScreen(form_->Handle(), &origin);
  expected = {origin.x, origin.y, origin.x + 800, origin.y + 600};
  EXPECT_EQ(engine_->FDisplay->FScreenRect, expected);
}

TEST_F(EngineTest, PauseStopsFramesAndResumeShiftsTheWorldsTimes) {
  Start();
  TRecordingWorld world;
  engine_->SetWorld(&world);
  Frame();
  engine_->Pause();
  const uint32_t pausedAt = GetTickCount();
  // 320 frames of 15.625 ms make exactly 5000 ms, the shift that Resume must hand to the world.
  for (int i = 0; i < 320; ++i) Frame();  // 5 s
  EXPECT_EQ(world.Ticks.size(), 1u);
  const uint32_t lastTime = world.LastTime;
  engine_->Resume();
  EXPECT_EQ(world.LastTime - lastTime, GetTickCount() - pausedAt) << "times shifted by the pause";
  EXPECT_EQ(world.LastTime - lastTime, 5000u);
  Frame();
  EXPECT_EQ(world.Ticks.size(), 2u);
  engine_->Stop();
  Frame();
  EXPECT_EQ(world.Ticks.size(), 2u);
}

TEST_F(EngineTest, FullScreenShowsTheGameOnTheScreenWithTheFormHidden) {
  engine_->Windowed = false;
  engine_->BkColour = 0xFF0000;  // blue
  Start();
  EXPECT_FALSE(form_->Visible());
  Frame();
  const auto& w = Shown();
  EXPECT_TRUE(w.fullScreen);
  EXPECT_EQ(w.pictureWidth, 800);
  EXPECT_EQ(w.pictureHeight, 600);
  const std::vector<uint32_t> screen = host().ComposeScreen();
  ASSERT_FALSE(screen.empty());
  // Index size / 2 lands on the middle of the screen's rows, well inside the game picture. Blue as
  // a TColor is 0xFF0000 and arrives on screen as 0x0000FF.
  EXPECT_EQ(screen[screen.size() / 2], 0x000000FFu) << "the screen shows the game";
}

TEST(EngineColours, SwapRedBlue) {
  struct Case {
    uint32_t colour, swapped;
  };
  const Case cases[] = {{0x0000FF, 0xFF0000}, {0, 0}, {0x123456, 0x563412}, {0xFF8080, 0x8080FF}};
  // For 0x80123456, tested last, the top byte lands on the green part: 0x8012 + 0x3400 + 0x560000
  // = 0x56B412, where green is 0x80 + 0x34 = 0xB4.
  for (const Case& c : cases) EXPECT_EQ(TVorn2dEngine::SwapRedBlue(c.colour), c.swapped);
  // A top byte is added in, not dropped: the formula is a sum of shifted parts.
  EXPECT_EQ(TVorn2dEngine::SwapRedBlue(0x80123456u), 0x8012u + 0x3400u + 0x560000u);
}

}  // namespace
}  // namespace engine_test
