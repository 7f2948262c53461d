// The ready-made program: the frames asked for with --frames, the world attached after the
// start, the last frame still shown for OnLastFrame, and every failure in the exit status and
// on standard error.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Vorn2dApp.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PngRead.h"

namespace {

// Counts its frames and can fail in one of them.
class TCountingWorld : public TVornGameWorld {
 public:
  TCountingWorld(TVorn2dEngine* AEngine, int AFailIn)
      : TVornGameWorld(GetTickCount(), AEngine, 0, 0, 320, 200), FailIn(AFailIn) {}
  bool UpdateFrame(uint32_t Now) override {
    ++Frames;
    if (Frames == FailIn)
      throw std::runtime_error("the world fails in frame " + std::to_string(Frames));
    return TVornGameWorld::UpdateFrame(Now);
  }
  int FailIn;
  int Frames = 0;
};

class Vorn2dAppTest : public test_support::HeadlessTest {
 protected:
  // Runs an app with the given arguments after the program's name; the status, and what it
  // wrote to standard error.
  int RunApp(std::vector<std::string> args, const std::function<void(TVorn2dApp&)>& Setup,
             std::string* err) {
    args.insert(args.begin(), "example");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    TVorn2dApp app(static_cast<int>(args.size()), argv.data(), "Example", 320, 200);
    app.Background = 0x00FF00;  // green as a TColor
    app.OnLastFrame = [this](TVorn2dApp& a) {
      lastFrame_ = a.Frames();
      a.Engine().SaveScreenshot("last.png");
    };
    testing::internal::CaptureStderr();
    const int status = app.Run(Setup);
    *err = testing::internal::GetCapturedStderr();
    frames_ = app.Frames();
    return status;
  }
  int lastFrame_ = 0;
  int frames_ = 0;
};

TEST_F(Vorn2dAppTest, RunsTheFramesAskedForWithTheWorldAttachedAfterTheStart) {
  TCountingWorld* world = nullptr;
  int counted = 0;
  std::string err;
  const int status = RunApp(
      {"--frames", "5"},
      [&](TVorn2dApp& a) {
        EXPECT_NE(a.World().Engine, nullptr);
        EXPECT_EQ(a.Engine().FWorld, &a.World()) << "the plain world is attached";
        world = &a.MakeWorld<TCountingWorld>(0);
        EXPECT_EQ(a.Engine().FWorld, world);
        a.World().AddText("Hello", clWhite, 10, 10);
        a.OnLastFrame = [&, last = a.OnLastFrame](TVorn2dApp& b) {
          counted = world->Frames;
          last(b);
        };
      },
      &err);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(frames_, 5);
  EXPECT_EQ(lastFrame_, 5);
  EXPECT_EQ(counted, 5);
  test_support::PngPicture png;
  ASSERT_TRUE(test_support::ReadPng("last.png", png)) << "taken while the frame was shown";
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 200);
  // The frame fills the client area to its edges, the background everywhere but the text.
  for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 199}, {319, 199}, {200, 150}}) {
    EXPECT_EQ(png.pixels[static_cast<size_t>(y * 320 + x)], 0x0000FF00u) << x << "," << y;
  }
}

TEST_F(Vorn2dAppTest, TheFrameLimitIsGivenEitherWay) {
  std::string err;
  EXPECT_EQ(RunApp({"--frames=3", "other"}, {}, &err), 0);
  EXPECT_EQ(frames_, 3);
}

// A frame's error is shown as the framework shows it and the frames go on; the status says so.
TEST_F(Vorn2dAppTest, AnErrorInAFrameIsShownAndMakesTheStatusOne) {
  TCountingWorld* world = nullptr;
  std::string err;
  const int status = RunApp(
      {"--frames", "4"}, [&](TVorn2dApp& a) { world = &a.MakeWorld<TCountingWorld>(2); }, &err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(frames_, 4);
  EXPECT_EQ(err, "Example: the world fails in frame 2.\n");
  ASSERT_EQ(host().MessageBoxes().size(), 1u);
  EXPECT_EQ(host().MessageBoxes()[0].text, "the world fails in frame 2.");
}

TEST_F(Vorn2dAppTest, ASetUpThatFailsEndsWithItsMessage) {
  std::string err;
  const int status = RunApp(
      {"--frames", "4"}, [](TVorn2dApp& a) { a.World().AddSprite("missing.bmp", 1, false, 10); },
      &err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(frames_, 0);
  EXPECT_NE(err.find("Example: "), std::string::npos) << err;
  EXPECT_NE(err.find("missing.bmp"), std::string::npos) << err;
}

TEST_F(Vorn2dAppTest, ABadFrameCountIsRefused) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--frames"},
                                               {"--frames", "0"},
                                               {"--frames", "ten"},
                                               {"--frames=-3"},
                                               {"--frames", "5x"}}) {
    std::string err;
    EXPECT_EQ(RunApp(args, {}, &err), 2) << args.back();
    EXPECT_EQ(err.rfind("Example: --frames needs a whole number of frames of at least 1", 0), 0u)
        << err;
    EXPECT_TRUE(host().WindowIds().empty()) << "nothing was opened";
  }
}

TEST_F(Vorn2dAppTest, TheEngineIsThereOnlyOnceRunHasOpenedTheWindow) {
  char name[] = "example";
  char* argv[] = {name, nullptr};
  TVorn2dApp app(1, argv, "Example", 320, 200);
  try {
    app.Engine();
    FAIL() << "an engine before Run";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "TVorn2dApp: the window opens in Run; use the engine, the "
              "form and the world inside Run's set-up");
  }
}

}  // namespace
