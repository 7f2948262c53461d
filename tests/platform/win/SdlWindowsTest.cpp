// The window system on the SDL host (dummy video driver): a windowed top-level window's pixels
// are the SDL window surface itself, and what was drawn survives full screen, moves and the
// way back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/SdlHost.h"
#include "platform/win/WinApi.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/WindowPicture.h"

namespace {

constexpr int kWidth = 6, kHeight = 4;

// SDL reads the driver's name when the host starts, so it is set before the host exists.
struct DummyVideo {
  DummyVideo() { env.Set("SDL_VIDEODRIVER", "dummy"); }
  test_support::ScopedEnv env;
};

class SdlWindowsTest : public ::testing::Test {
 protected:
  SdlWindowsTest() : previous_(host::InstallHost(std::make_unique<host::SdlHost>())) {}
  ~SdlWindowsTest() override {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    host::InstallHost(std::move(previous_));
  }

  host::SdlHost& Sdl() { return static_cast<host::SdlHost&>(host::CurrentHost()); }
  SDL_Surface* Surface() {
    return SDL_GetWindowSurface(Sdl().NativeHandle(GetWindowPixels(hwnd_)->hostWindow));
  }
  // The window surface's pixel at (x, y), as 0x00RRGGBB.
  uint32_t SurfaceAt(int x, int y) {
    SDL_Surface* surface = Surface();
    const auto* row =
        static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
  }
  std::vector<uint32_t> SurfacePicture() {
    std::vector<uint32_t> shown;
    for (int y = 0; y < Surface()->h; ++y) {
      for (int x = 0; x < Surface()->w; ++x) shown.push_back(SurfaceAt(x, y));
    }
    return shown;
  }

  DummyVideo video_;
  std::unique_ptr<host::Host> previous_;
  HWND hwnd_ = nullptr;
};

TEST_F(SdlWindowsTest, WindowPixelsAreTheSurfaceAndSurviveFullScreenAndBack) {
  hwnd_ = CreateWindowEx(0, "Test", "Direct", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40,
                         kWidth + kFrameLeft + kFrameRight, kHeight + kFrameTop + kFrameBottom,
                         nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
  ASSERT_NE(hwnd_, nullptr);
  const WindowPixels* pixels = GetWindowPixels(hwnd_);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(Surface()->format->format, SDL_PIXELFORMAT_RGB888);
  std::vector<uint32_t> drawn;
  for (int i = 0; i < kWidth * kHeight; ++i)
    drawn.push_back(0x00010203u * static_cast<uint32_t>(i + 1));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels->Row(y)[x] = drawn[static_cast<size_t>(y * kWidth + x)];
  }
  MarkWindowDirty(hwnd_);
  FlushWindows();
  EXPECT_EQ(static_cast<void*>(pixels->Data()), Surface()->pixels);
  EXPECT_EQ(SurfacePicture(), drawn);

  // Moving the window keeps the surface and what it shows.
  ASSERT_TRUE(SetWindowPos(hwnd_, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  FlushWindows();
  EXPECT_EQ(static_cast<void*>(pixels->Data()), Surface()->pixels);
  EXPECT_EQ(SurfacePicture(), drawn);

  // Full screen: the picture is scaled from memory of the host's own, with what was drawn.
  ASSERT_TRUE(SetWindowFullScreen(hwnd_, TRUE, kWidth, kHeight));
  FlushWindows();
  EXPECT_NE(static_cast<void*>(pixels->Data()), Surface()->pixels);
  EXPECT_EQ(test_support::WindowPicture(hwnd_), drawn);
  // 6x4 on the dummy's 1024x768: 1024x682 from y = 43; the middle of picture pixel (4, 2).
  ASSERT_EQ(Surface()->w, 1024);
  EXPECT_EQ(SurfaceAt(9 * 1024 / 12, 43 + 5 * 682 / 8), drawn[2 * kWidth + 4]);
  EXPECT_EQ(SurfaceAt(512, 20), 0u) << "black above the picture";
  pixels->Row(3)[5] = 0x00FFFFFFu;  // drawn while full screen
  drawn[3 * kWidth + 5] = 0x00FFFFFFu;
  MarkWindowDirty(hwnd_);
  FlushWindows();

  ASSERT_TRUE(SetWindowFullScreen(hwnd_, FALSE, 0, 0));
  FlushWindows();
  EXPECT_EQ(static_cast<void*>(pixels->Data()), Surface()->pixels);
  EXPECT_EQ(test_support::WindowPicture(hwnd_), drawn);
  EXPECT_EQ(SurfacePicture(), drawn);
}

}  // namespace
