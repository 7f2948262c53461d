// Presenting the back buffer: into the window at the image offset, flipping in full screen,
// retrying a busy blitter and restoring lost buffers.
#include "tests/display/DisplayFixture.h"
#include "tests/support/PngRead.h"
#include "tests/support/WindowPicture.h"

namespace {

using display_test::DisplayTest;
using test_support::WindowPicture;

constexpr int kClientWidth = 120;
constexpr int kClientHeight = 90;

// The client pixels expected after presenting a width x height image whose top-left pixel is
// marker and the rest fill, at (left, top) of a black client area.
std::vector<uint32_t> ExpectedClient(int left, int top, int width, int height, uint32_t marker,
                                     uint32_t fill) {
  std::vector<uint32_t> expected;
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      const bool inside = x >= left && x < left + width && y >= top && y < top + height;
      expected.push_back(!inside ? 0u : (x == left && y == top) ? marker : fill);
    }
  }
  return expected;
}

TEST_F(DisplayTest, WindowedPresentLandsInTheClientAreaAtTheOffset) {
  HWND hwnd = MakeWindow(100, 80, kClientWidth, kClientHeight);
  TDisplay display;
  // The engine panel sits at client (10, 20); the image starts at FOffsetX = 10 - 1.
  ASSERT_EQ(CreateForPanel(display, hwnd, 10, 20, 16, 8), S_OK);
  ASSERT_EQ(display.FOffsetX, 9);
  ASSERT_EQ(display.FOffsetY, 20);

  std::unique_ptr<TSurface> marker;
  ASSERT_EQ(display.CreateSurface(&marker, 1, 1), S_OK);
  WriteAll(marker->FDDSurface.Get(), {0x00FF0000});
  ASSERT_EQ(display.Clear(0x00336699), DD_OK);
  ASSERT_EQ(display.Blt(0, 0, marker.get(), nullptr), DD_OK);
  ASSERT_EQ(display.ShowBackBuffer(), DD_OK);
  EXPECT_EQ(WindowPicture(hwnd), ExpectedClient(9, 20, 16, 8, 0x00FF0000, 0x00336699));

  // After the window moved, the screen rectangle follows it and the image stays in place.
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(display.UpdateScreenRect(), S_OK);
  const LONG left = 300 + kFrameLeft + 9;
  const LONG top = 200 + kFrameTop + 20;
  EXPECT_EQ(display.FScreenRect, (RECT{left, top, left + 16, top + 8}));
  ASSERT_EQ(display.Clear(0x00445566), DD_OK);
  ASSERT_EQ(display.Blt(0, 0, marker.get(), nullptr), DD_OK);
  ASSERT_EQ(display.ShowBackBuffer(), DD_OK);
  EXPECT_EQ(WindowPicture(hwnd), ExpectedClient(9, 20, 16, 8, 0x00FF0000, 0x00445566));
}

// The window's pixels are the host's picture: each present is in the host's picture and its
// screenshot as soon as the windows are flushed, and frame after frame it is the same memory.
TEST_F(DisplayTest, WindowedPresentIsTheHostsPictureWithNoCopy) {
  HWND hwnd = MakeWindow(100, 80, kClientWidth, kClientHeight, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  TDisplay display;
  ASSERT_EQ(CreateForPanel(display, hwnd, 10, 20, 16, 8), S_OK);
  const int id = host().WindowIds().back();
  const host::HeadlessHost::WindowState* shown = host().Window(id);
  ASSERT_NE(shown, nullptr);
  const uint32_t* memory = shown->picture.data();
  EXPECT_EQ(memory, GetWindowPixels(hwnd)->Data());

  for (const uint32_t colour : {0x00336699u, 0x00445566u, 0x00FF8000u}) {
    SCOPED_TRACE(colour);
    const int presents = shown->presentCount;
    ASSERT_EQ(display.Clear(colour), DD_OK);
    ASSERT_EQ(display.ShowBackBuffer(), DD_OK);
    FlushWindows();
    EXPECT_EQ(shown->presentCount, presents + 1);
    EXPECT_EQ(shown->picture.data(), memory);
    EXPECT_EQ(shown->picture, ExpectedClient(9, 20, 16, 8, colour, colour));
    test_support::PngPicture screenshot;
    ASSERT_TRUE(host().SaveScreenshot(id, "frame.png"));
    ASSERT_TRUE(test_support::ReadPng("frame.png", screenshot));
    EXPECT_EQ(screenshot.pixels, shown->picture);
  }
}

class DisplayPresentModeTest : public DisplayTest, public ::testing::WithParamInterface<bool> {
 protected:
  // A 16 x 8 display, windowed or full screen, cleared to green.
  void Create() {
    hwnd_ = MakeWindow(100, 80, kClientWidth, kClientHeight);
    if (GetParam()) {
      ASSERT_EQ(CreateForPanel(display_, hwnd_, 10, 20, 16, 8), S_OK);
    } else {
      ASSERT_EQ(display_.CreateFullScreenDisplay(hwnd_, 16, 8, 32), S_OK);
    }
    ASSERT_EQ(display_.Clear(0x0000FF00), DD_OK);
  }
  // The window pixel where the image's top-left corner is shown.
  uint32_t ShownTopLeft() {
    const WindowPixels* pixels = GetWindowPixels(hwnd_);
    const int x = GetParam() ? display_.FOffsetX : 0;
    const int y = GetParam() ? display_.FOffsetY : 0;
    return pixels->Row(y)[x];
  }

  HWND hwnd_ = nullptr;
  TDisplay display_;
};

TEST_P(DisplayPresentModeTest, BusyBlitterIsAskedAgainUntilItAnswers) {
  Create();
  ddraw::StillDrawing(3);
  EXPECT_EQ(display_.ShowBackBuffer(), DD_OK);
  EXPECT_EQ(ShownTopLeft(), 0x0000FF00u);
  // All three busy answers went to presenting: the next blit is not refused.
  EXPECT_EQ(display_.Clear(0), DD_OK);
}

TEST_P(DisplayPresentModeTest, LostBuffersAreRestoredAndTheLossReported) {
  Create();
  std::unique_ptr<TSurface> sprite;
  ASSERT_EQ(display_.CreateSurface(&sprite, 2, 2), S_OK);
  ddraw::LoseAllSurfaces();
  EXPECT_EQ(display_.ShowBackBuffer(), DDERR_SURFACELOST);
  EXPECT_EQ(display_.FFrontBuffer->IsLost(), DD_OK);
  EXPECT_EQ(display_.FBackBuffer->IsLost(), DD_OK);
  // Other surfaces are the caller's to restore.
  EXPECT_EQ(sprite->FDDSurface->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(display_.ShowBackBuffer(), DD_OK);
}

TEST_P(DisplayPresentModeTest, FailureOfThePresentingCallIsReturned) {
  Create();
  ddraw::FailNext(GetParam() ? "Blt" : "Flip", DDERR_GENERIC);
  EXPECT_EQ(display_.ShowBackBuffer(), DDERR_GENERIC);
  EXPECT_EQ(display_.ShowBackBuffer(), DD_OK);
  EXPECT_EQ(ShownTopLeft(), 0x0000FF00u);
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayPresentModeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Windowed" : "FullScreen";
                         });

TEST_F(DisplayTest, PrimaryIsRestoredBeforeTheBackBufferAndRestoreResultsAreIgnored) {
  HWND hwnd = MakeWindow(100, 80, kClientWidth, kClientHeight);
  TDisplay display;
  ASSERT_EQ(CreateForPanel(display, hwnd, 10, 20, 16, 8), S_OK);
  ddraw::LoseAllSurfaces();
  ddraw::FailNext("Restore", DDERR_GENERIC);  // the first restore: the primary's
  EXPECT_EQ(display.ShowBackBuffer(), DDERR_SURFACELOST);
  EXPECT_EQ(display.FFrontBuffer->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(display.FBackBuffer->IsLost(), DD_OK);
}

}  // namespace
