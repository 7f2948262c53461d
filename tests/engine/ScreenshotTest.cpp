// The engine's screenshot: the frame last presented, at the panel's size, as a PNG file, read
// back and compared with what the window shows, windowed and in full screen.
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/EngineFixture.h"
#include "tests/support/PngRead.h"
#include "tests/support/WindowPicture.h"

namespace engine_test {
namespace {

// Fills the frame with the engine's colour, then draws a square of its own colour.
class TSquareWorld : public TVornGameWorld {
 public:
  explicit TSquareWorld(TVorn2dEngine* AEngine) : TVornGameWorld(0, AEngine, 0, 0, 800, 600) {}
  bool UpdateFrame(uint32_t Now) override {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0x00FFFF00;  // yellow, as the back buffer holds it
    RECT square{100, 50, 140, 90};
    (void)Engine->FDisplay->FBackBuffer->Blt(&square, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    return TVornGameWorld::UpdateFrame(Now);
  }
};

struct Mode {
  const char* name;
  bool windowed;
  int left, top;  // where the frame lies in the window's pixels
};

void PrintTo(const Mode& mode, std::ostream* out) {
  *out << mode.name;
}

class ScreenshotTest : public EngineTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(ScreenshotTest, TheLastFrameIsWrittenAtThePanelsSize) {
  const Mode c = GetParam();
  engine_->Windowed = c.windowed;
  engine_->BkColour = 0x0000FF;  // red as a TColor
  Start();
  TSquareWorld world(engine_);
  engine_->SetWorld(&world);
  Frame();
  engine_->SaveScreenshot("frame.png");
  engine_->SetWorld(nullptr);
  test_support::PngPicture png;
  ASSERT_TRUE(test_support::ReadPng("frame.png", png));
  ASSERT_EQ(png.width, 800);
  ASSERT_EQ(png.height, 600);
  const auto at = [&](int x, int y) { return png.pixels[static_cast<size_t>(y * 800 + x)]; };
  EXPECT_EQ(at(0, 0), 0x00FF0000u);
  EXPECT_EQ(at(799, 599), 0x00FF0000u);
  EXPECT_EQ(at(100, 50), 0x00FFFF00u);
  EXPECT_EQ(at(139, 89), 0x00FFFF00u);
  EXPECT_EQ(at(140, 90), 0x00FF0000u);
  // Every pixel is the window's own, where the frame was presented.
  const std::vector<uint32_t> shown = test_support::WindowPicture(form_->Handle());
  const int width = GetWindowPixels(form_->Handle())->width;
  int different = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const size_t i = static_cast<size_t>((c.top + y) * width + c.left + x);
      different += shown[i] != at(x, y) ? 1 : 0;
    }
  }
  EXPECT_EQ(different, 0);
}

// Windowed, the panel sits at client (16, 8) and its frame lands one pixel left of it; in full
// screen the window's picture is the frame.
INSTANTIATE_TEST_SUITE_P(Displays, ScreenshotTest,
                         ::testing::Values(Mode{"Windowed", true, 15, 8},
                                           Mode{"FullScreen", false, 0, 0}),
                         [](const auto& mode) { return std::string(mode.param.name); });

}  // namespace
}  // namespace engine_test
