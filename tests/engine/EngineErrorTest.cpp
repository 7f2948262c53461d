// The engine error: Debug.txt, the raised message, lost surfaces recovered in the frame loop,
// other present failures releasing the display, and a display that cannot be made.
#include "tests/engine/EngineFixture.h"

#include <stdexcept>

#include "platform/ddraw/DDErrors.h"

namespace engine_test {
namespace {

// The engine has not been started here, so both lines are in the log before any display exists;
// the other tests count from them, and their own entries begin at index 2.
TEST_F(EngineTest, LogStartsWithItsTwoLines) {
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Start Logging");
  EXPECT_EQ(lines[1], "*************");
}

TEST_F(EngineTest, RaiseDDErrorLogsAndRaisesTheSameLine) {
  const std::string expected = std::string("Blt: ") + DDErrorString(DDERR_SURFACELOST);
  try {
    TVorn2dEngine::RaiseDDError(DDERR_SURFACELOST, "Blt");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), expected);
  }
  // Raising does not depend on the code being a failure: 0 throws as well, with the success text,
  // and 7, which has no description, gets the fallback text.
  EXPECT_THROW(TVorn2dEngine::RaiseDDError(0, "Test"), std::runtime_error);
  EXPECT_THROW(TVorn2dEngine::RaiseDDError(7, "AddObj"), std::runtime_error);
  const auto lines = LogLines();
  // Two opening lines plus one for each of the three raises, 2 + 3 = 5.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], expected);
  EXPECT_EQ(lines[3], "Test: The request completed successfully.");
  EXPECT_EQ(lines[4], "AddObj: Unrecognized Error");
}

TEST_F(EngineTest, LostSurfacesOnPresentingAreRestoredAndTheGameGoesOn) {
  engine_->BkColour = 0x00FF00;
  Start();
  TRecordingWorld world;
  engine_->SetWorld(&world);
  Frame();
  ddraw::LoseAllSurfaces();
  Frame();  // the clear fails silently, presenting reports the loss
  EXPECT_NE(engine_->FDisplay, nullptr);
  // The frame that met the loss is not counted, so three calls to Frame give a count of 2 at the
  // end.
  EXPECT_EQ(engine_->FFrameCount, 1);
  Frame();
  EXPECT_EQ(engine_->FFrameCount, 2) << "frames go on after the restore";
  // Pure green reads the same as a TColor and as 0x00RRGGBB, since swapping red and blue leaves it
  // unchanged.
  EXPECT_EQ(ShownPixel(400, 300), 0x0000FF00u);
  EXPECT_EQ(LogLines().size(), 2u) << "nothing logged";
  EXPECT_TRUE(host().MessageBoxes().empty());
}

TEST_F(EngineTest, AnyOtherPresentFailureReleasesTheDisplayAndReportsIt) {
  Start();
  Frame();
  // The clear is the frame's first blit (its result is ignored), presenting the second.
  ddraw::FailNext("Blt", DDERR_GENERIC);
  ddraw::FailNext("Blt", DDERR_GENERIC);
  TRecordingWorld world;
  engine_->SetWorld(&world);
  host().AdvanceTicks(1);
  bool done = true;
  EXPECT_THROW(app_->OnIdle(app_, done), std::runtime_error);
  EXPECT_EQ(engine_->FDisplay, nullptr);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], std::string("ProcessNextFrame: ") + DDErrorString(DDERR_GENERIC));
  // Later idle calls draw nothing and raise nothing.
  for (int i = 0; i < 5; ++i) Frame();
  // The one tick comes from the idle call that threw: the world was updated before presenting
  // failed, and the five later calls never reach it.
  EXPECT_EQ(world.Ticks.size(), 1u);
}

TEST_F(EngineTest, PresentFailureInTheRunningLoopShowsTheErrorBoxOnce) {
  Start();
  host().ScheduleAt(200000, [] {
    ddraw::FailNext("Blt", DDERR_GENERIC);
    ddraw::FailNext("Blt", DDERR_GENERIC);
  });
  // The close comes well after the failure at 200000, leaving the loop time to show a second box
  // if later frames raised again; it also lets Run return.
  host().ScheduleAt(1000000, [this] { host().ClickCloseBox(window_); });
  app_->Run();
  ASSERT_EQ(host().MessageBoxes().size(), 1u);
  std::string expected = std::string("ProcessNextFrame: ") + DDErrorString(DDERR_GENERIC);
  // The box ends its text with a full stop, adding one only where the message lacks it.
  if (expected.back() != '.') expected += '.';
  EXPECT_EQ(host().MessageBoxes()[0].text, expected);
  EXPECT_EQ(host().MessageBoxes()[0].caption, "Korvane");
}

TEST_F(EngineTest, ADisplayThatCannotBeMadeRaisesCreateWindowedDisplay) {
  ddraw::FailNext("DirectDrawCreateEx", DDERR_GENERIC);
  form_->Show();
  try {
    engine_->Start(form_);
    FAIL();
  } catch (const std::runtime_error& e) {
    // DirectDraw defines DDERR_GENERIC as E_FAIL, so the injected code and the reported one share
    // a description.
    EXPECT_EQ(std::string(e.what()), std::string("CreateWindowedDisplay: ") + DDErrorString(E_FAIL));
  }
  EXPECT_FALSE(static_cast<bool>(app_->OnIdle)) << "no idle hook when the display failed";
  EXPECT_EQ(LogLines().back(), std::string("CreateWindowedDisplay: ") + DDErrorString(E_FAIL));
}

}  // namespace
}  // namespace engine_test
