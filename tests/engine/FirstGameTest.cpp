// What a first game of one's own met in the ready-made program: ending from inside a frame, a
// paused run under a frame limit, taps made during a pause, the window's place, an overlay label
// moved every frame, a damaged save, and the next level made from inside a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/BasaltBase.h"
#include "base/DebugReports.h"
#include "engine/Vorn2dApp.h"
#include "platform/host/HostKeys.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/StepWorld.h"
#include "tests/support/StripFiles.h"

namespace {

using test_support::TStepWorld;

class FirstGameTest : public test_support::HeadlessTest {
 protected:
  // Runs an app of 320 x 200 for the frames given; the status, and standard error in err_.
  int RunApp(int frames, const std::function<void(TVorn2dApp&)>& Setup) {
    std::vector<std::string> args = {"first-game", "--frames", std::to_string(frames)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    TVorn2dApp app(static_cast<int>(args.size()), argv.data(), "First game", 320, 200);
    app.Background = 0x00FF00;  // green as a TColor
    testing::internal::CaptureStderr();
    const int status = app.Run(Setup);
    err_ = testing::internal::GetCapturedStderr();
    frames_ = app.Frames();
    ticks_ = app.Ticks();
    return status;
  }
  std::string err_;
  int frames_ = 0;
  int ticks_ = 0;
};

TEST_F(FirstGameTest, EndingTheGameInsideAFrameEndsTheProgramWithStatusZero) {
  struct Case {
    const char* name;
    std::function<void(TVorn2dApp&, TStepWorld&)> end;
  };
  const std::vector<Case> cases = {
      {"the form closed", [](TVorn2dApp&, TStepWorld& w) { w.Engine->FForm->Close(); }},
      {"the display released", [](TVorn2dApp&, TStepWorld& w) { w.Engine->ReleaseDisplay(); }},
      {"Quit", [](TVorn2dApp& a, TStepWorld&) { a.Quit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStepWorld* world = nullptr;
    const int status = RunApp(100, [&](TVorn2dApp& a) {
      world = &a.MakeWorld<TStepWorld>([&a, &c](TStepWorld& w) {
        if (w.Frames == 3) c.end(a, w);
      });
      world->AddText("Score 0", clWhite, 10, 10);  // drawn by the inherited update after the end
    });
    EXPECT_EQ(status, 0) << err_;
    EXPECT_EQ(err_, "");
    if (std::string(c.name) == "the display released") {
      // The window stays, so frames go on being asked for; they draw nothing.
      EXPECT_EQ(frames_, 100);
    } else {
      EXPECT_EQ(frames_, 3) << "the frame that ended the game was the last";
    }
  }
}

TEST_F(FirstGameTest, APausedRunEndsAfterItsFrameTicks) {
  const int status = RunApp(50, [](TVorn2dApp& a) {
    a.MakeWorld<TStepWorld>([](TStepWorld& w) {
      if (w.Frames == 2) w.Engine->Pause();  // and never resumed
    });
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(frames_, 2);
  EXPECT_EQ(ticks_, 50);
}

TEST_F(FirstGameTest, TapsMadeDuringAPauseAreDroppedAtResume) {
  std::vector<int> tapFrames;
  const int status = RunApp(60, [&](TVorn2dApp& a) {
    a.MakeWorld<TStepWorld>([&](TStepWorld& w) {
      if (w.Engine->KeyPressedSinceLastFrame(DIK_SPACE)) tapFrames.push_back(w.Frames);
      if (w.Frames != 5) return;
      w.Engine->Pause();
      const uint64_t now = host().NowMicros();
      host().ScheduleAt(now + 50'000, [this] { host().PressKey(host::kKeySpace); });
      host().ScheduleAt(now + 70'000, [this] { host().ReleaseKey(host::kKeySpace); });
      host().ScheduleAt(now + 200'000, [&w] { w.Engine->Resume(); });
      // A tap after the pause is still seen.
      host().ScheduleAt(now + 400'000, [this] { host().PressKey(host::kKeySpace); });
      host().ScheduleAt(now + 410'000, [this] { host().ReleaseKey(host::kKeySpace); });
    });
  });
  EXPECT_EQ(status, 0);
  ASSERT_EQ(tapFrames.size(), 1u) << "only the tap made after the resume";
  EXPECT_GT(tapFrames[0], 8);
}

TEST_F(FirstGameTest, TheWindowOpensCentredOnTheWorkArea) {
  host().SetWorkArea({0, 0, 1024, 738});
  host::HeadlessHost::WindowState opened;
  const int status = RunApp(2, [&](TVorn2dApp&) { opened = *host().Window(host().WindowIds().back()); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(opened.width, 320);
  EXPECT_EQ(opened.x, (1024 - 320) / 2);
  const int outerHeight = 200 + kFrameTop + kFrameBottom;
  EXPECT_EQ(opened.y, (738 - outerHeight) / 2 + kFrameTop);
}

// The form's client area is its panel: the frame is the window's picture, and no repaint of the
// form may cover it between frames.
TEST_F(FirstGameTest, ALabelMovedInEveryFrameLeavesTheWindowsPictureAlone) {
  std::vector<uint32_t> between;
  const int status = RunApp(6, [&](TVorn2dApp& a) {
    auto* label = CreateComponent<TVornStatic>(&a.Form());
    TBitmap bitmap;
    test_support::MakePicture(bitmap, 8, 8, pf24bit, [](int, int) { return clWhite; });
    label->Picture()->Assign(bitmap);
    label->SetParent(&a.Engine());
    label->IsVisible = true;
    a.MakeWorld<TStepWorld>([label](TStepWorld& w) {
      label->SetBounds(10 + w.Frames, 10, 8, 8);
    });
    a.OnLastFrame = [&](TVorn2dApp&) {
      Application->ProcessMessages();
      const int id = host().WindowIds().back();
      between = host().Window(id)->picture;
    };
  });
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(between.empty());
  // Green background where no picture is: the frame, not the form's grey.
  EXPECT_EQ(between[between.size() / 2] & 0xFFFFFF, 0x00FF00u);
}

}  // namespace

namespace {

void CutFileTo(const std::string& name, std::uintmax_t size) {
  std::filesystem::resize_file(name, size);
}

TEST_F(FirstGameTest, ADamagedSaveIsReportedAndLeavesTheWorldInPlay) {
  std::vector<std::string> results;
  int objectsAfterBadLoad = -1, objectsAfterGoodLoad = -1;
  int32_t xAfterGoodLoad = -1;
  const int status = RunApp(10, [&](TVorn2dApp& a) {
    test_support::WriteStrip("dot.bmp", 4, 4, pf32bit, [](int, int) { return clWhite; });
    TVornGameWorld& w = a.World();
    w.AddSprite("dot.bmp", 1, false, 10);
    w.AddObj(true, 1, 40, 50, 0, 0, 10, -1, 0);
    w.AddObj(true, 2, 60, 70, 0, 0, 10, -1, 0);
    std::string error;
    ASSERT_TRUE(a.SaveGame("save.bin", error)) << error;
    const auto size = std::filesystem::file_size("save.bin");
    std::filesystem::copy_file("save.bin", "cut.bin");
    CutFileTo("cut.bin", size - 30);
    w.AddObj(true, 3, 80, 90, 0, 0, 10, -1, 0);
    w.Objects[0]->X = 99;
    results.push_back(a.LoadGame("cut.bin", error) ? "loaded" : error);
    objectsAfterBadLoad = w.ObjectCount();
    results.push_back(a.LoadGame("missing.bin", error) ? "loaded" : error);
    results.push_back(a.LoadGame("save.bin", error) ? "loaded" : error);
    objectsAfterGoodLoad = w.ObjectCount();
    xAfterGoodLoad = w.Objects[0]->X;
  });
  EXPECT_EQ(status, 0) << err_;
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].rfind("cut.bin: ", 0), 0u) << results[0];
  EXPECT_NE(results[0].find(": Error in an object of class "), std::string::npos) << results[0];
  EXPECT_EQ(objectsAfterBadLoad, 3) << "the world in play is as it was";
  EXPECT_EQ(results[1].rfind("missing.bin: ", 0), 0u) << results[1];
  EXPECT_EQ(results[2], "loaded");
  EXPECT_EQ(objectsAfterGoodLoad, 2);
  EXPECT_EQ(xAfterGoodLoad, 40);
  EXPECT_TRUE(host().MessageBoxes().empty()) << "no error box for a game's own reading";
  EXPECT_FALSE(std::filesystem::exists("report.ref") &&
               std::filesystem::file_size("report.ref") > 0 &&
               FatalErrorCount() > 0);
}

TEST_F(FirstGameTest, AProgramEndedByAFatalStreamErrorReturnsNonZero) {
  BasaltReportsInitialization();  // the report files the fatal path writes
  const int status = RunApp(100, [](TVorn2dApp& a) {
    a.MakeWorld<TStepWorld>([](TStepWorld& w) {
      if (w.Frames != 2) return;
      std::ofstream("short.bin", std::ios::binary) << "\x02\x00";
      // The object stream's own path, as Korvane's own callers take it: the box, then the end.
      OpenStreamForReading("short.bin");
      TVornGameWorld read(w.Engine, TVornGameWorld::kTypeId, TVornGameObject::kTypeId,
                          &TVornGameObject::CreateFromStream);
      CloseStream();
    });
  });
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(host().MessageBoxes().empty());
  EXPECT_EQ(frames_, 2) << "the program ended after the frame that met the error";
}

// The next level made from inside the level's own frame: the level in play finishes that frame
// (its update goes on after MakeWorld), then goes before the next level's first frame.
TEST_F(FirstGameTest, TheNextLevelMadeInsideAFrameReplacesTheLevelAfterThatFrame) {
  auto firstLevel = std::make_shared<int>(0);
  const std::weak_ptr<int> firstLevelAlive = firstLevel;
  int nextLevelFrames = 0;
  bool firstGoneAtNextLevel = false;
  const int status = RunApp(10, [&](TVorn2dApp& a) {
    // The first level's step holds firstLevel: it goes when that world goes.
    a.MakeWorld<TStepWorld>([&, held = std::move(firstLevel)](TStepWorld& w) {
      if (w.Frames != 3) return;
      a.MakeWorld<TStepWorld>([&](TStepWorld&) {
        if (++nextLevelFrames == 1) firstGoneAtNextLevel = firstLevelAlive.expired();
      });
      w.AddText("Level 2", clWhite, 10, 30);  // the replaced level still in its frame
      EXPECT_NE(held, nullptr);
    }).AddText("Level 1", clWhite, 10, 10);
  });
  EXPECT_EQ(status, 0) << err_;
  EXPECT_EQ(err_, "");
  EXPECT_EQ(frames_, 10);
  EXPECT_EQ(nextLevelFrames, 7);
  EXPECT_TRUE(firstGoneAtNextLevel) << "the replaced level is kept no longer than its frame";
}

}  // namespace
