// The SDL host's windows that grow: a picture in a larger window scaled by whole steps and
// centred on the border, the mouse mapped back to the picture, KORVANE_SCALE, and Alt+Enter's
// full screen of the same picture. On SDL's dummy video driver (a 1024 x 768 display).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/host/SdlHost.h"
#include "tests/support/SdlFixture.h"
#include "tests/support/ShowPicture.h"

namespace {

using host::HostEvent;
using host::SdlHost;
using test_support::ButtonEvent;
using test_support::KeyEvent;
using test_support::ReadWindow;
using test_support::SdlHostTest;
using test_support::Shown;
using test_support::ShowPicture;
using Type = HostEvent::Type;

constexpr uint32_t kBorder = SdlHost::kBorder;

// A picture whose pixels all differ (for sizes below 4096): x and y in the colour channels.
std::vector<uint32_t> Numbered(int width, int height) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.push_back(
          static_cast<uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8) << 4 | (y >> 8)));
    }
  }
  return pixels;
}

// Every pixel of the window: the picture's pixel at its whole-step place, else the border.
void ExpectScaled(const Shown& shown, const std::vector<uint32_t>& picture, int width, int height,
                  int scale, int left, int top) {
  int wrong = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      const int px = x - left, py = y - top;
      const bool inside = px >= 0 && py >= 0 && px < width * scale && py < height * scale;
      const uint32_t expected =
          inside ? picture[static_cast<size_t>(py / scale * width + px / scale)] : kBorder;
      if (shown.At(x, y) != expected && wrong++ < 5) {
        ADD_FAILURE() << "(" << x << ", " << y << ") shows " << std::hex << shown.At(x, y)
                      << ", expected " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The player makes the window larger (a window manager's resize, from outside): the window
// system paints its picture anew and the host shows it at the largest whole step that fits.
TEST_F(SdlHostTest, ALargerWindowShowsThePictureByWholeStepsCentredOnTheBorder) {
  struct Case {
    const char* name;
    int width, height;  // the window's new size
    int scale, left, top;
  };
  const Case cases[] = {
      {"twice", 40, 20, 2, 0, 0},
      {"twice, wider", 47, 20, 2, 3, 0},
      {"three times, higher", 60, 35, 3, 0, 2},
      {"not yet twice", 39, 25, 1, 9, 7},
  };
  const std::vector<uint32_t> picture = Numbered(20, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = host_.CreateNativeWindow("scaled", 0, 0, 20, 10);
    SDL_Window* sdl = host_.NativeHandle(w);
    host_.ShowNativeWindow(w, true);
    ASSERT_TRUE(ShowPicture(host_, w, picture, 20, 10));
    SDL_SetWindowSize(sdl, c.width, c.height);
    DrainEvents();
    // Drawn anew after the loss; the picture is the host's own now, not the surface.
    ASSERT_TRUE(ShowPicture(host_, w, picture, 20, 10));
    EXPECT_NE(static_cast<void*>(host_.NativePicture(w, 20, 10).pixels),
              SDL_GetWindowSurface(sdl)->pixels);
    const Shown shown = ReadWindow(sdl);
    ASSERT_EQ(shown.width, c.width);
    ASSERT_EQ(shown.height, c.height);
    ExpectScaled(shown, picture, 20, 10, c.scale, c.left, c.top);
    host_.DestroyNativeWindow(w);
  }
}

TEST_F(SdlHostTest, MousePositionsInAScaledWindowMapBackToThePicture) {
  const int w = host_.CreateNativeWindow("mouse", 0, 0, 20, 10);
  SDL_Window* sdl = host_.NativeHandle(w);
  host_.ShowNativeWindow(w, true);
  ASSERT_TRUE(ShowPicture(host_, w, Numbered(20, 10), 20, 10));
  SDL_SetWindowSize(sdl, 47, 20);  // twice, 3 pixels of border on the left
  DrainEvents();
  struct Case {
    int x, y;    // in the window
    int px, py;  // in the picture
  };
  const Case cases[] = {{3, 0, 0, 0}, {4, 1, 0, 0}, {5, 2, 1, 1}, {42, 19, 19, 9}, {2, 0, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e = ButtonEvent(type, sdl, c.x, c.y);
      SDL_PushEvent(&e);
    }
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(sdl);
    motion.motion.x = c.x;
    motion.motion.y = c.y;
    SDL_PushEvent(&motion);
    const std::vector<HostEvent> events = Events();
    ASSERT_EQ(events.size(), 3u);
    for (const HostEvent& e : events) {
      EXPECT_EQ(e.window, w);
      EXPECT_EQ(e.x, c.px);
      EXPECT_EQ(e.y, c.py);
    }
  }
}

// KORVANE_SCALE=N opens every window N times its size, showing its picture N times larger;
// anything else opens them at their size.
TEST(SdlStartScaleTest, KorvaneScaleOpensWindowsThatManyTimesLarger) {
  struct Case {
    std::optional<const char*> value;
    int scale;
  };
  const Case cases[] = {{"3", 3}, {"1", 1}, {std::nullopt, 1}, {"0", 1}, {"2x", 1}, {"9", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.value_or("unset"));
    test_support::DummyVideo video;
    test_support::ScopedEnv env;
    env.Set("KORVANE_SCALE", c.value ? std::optional<std::string>(*c.value) : std::nullopt);
    SdlHost host;
    const int w = host.CreateNativeWindow("start", 10, 10, 20, 10);
    SDL_Window* sdl = host.NativeHandle(w);
    host.ShowNativeWindow(w, true);
    const std::vector<uint32_t> picture = Numbered(20, 10);
    ASSERT_TRUE(ShowPicture(host, w, picture, 20, 10));
    const Shown shown = ReadWindow(sdl);
    ASSERT_EQ(shown.width, 20 * c.scale);
    ASSERT_EQ(shown.height, 10 * c.scale);
    ExpectScaled(shown, picture, 20, 10, c.scale, 0, 0);
  }
}

// Alt+Enter makes the window cover the display (borderless, which the dummy driver does not
// show) with the same picture scaled by whole steps; again brings the window back to the size and
// place the player gave it. Neither the keys nor their releases reach the window system, and the
// key table never holds them.
TEST_F(SdlHostTest, AltEnterTogglesABorderlessFullScreenOfTheSamePicture) {
  const int w = host_.CreateNativeWindow("toggle", 30, 40, 340, 256);
  SDL_Window* sdl = host_.NativeHandle(w);
  host_.ShowNativeWindow(w, true);
  const std::vector<uint32_t> picture = Numbered(340, 256);
  ASSERT_TRUE(ShowPicture(host_, w, picture, 340, 256));
  SDL_SetWindowSize(sdl, 700, 530);  // the player's own size: twice, with a border
  SDL_SetWindowPosition(sdl, 70, 50);
  DrainEvents();
  ASSERT_TRUE(ShowPicture(host_, w, picture, 340, 256));

  auto press = [&](SDL_Scancode key, Uint16 mod) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e = KeyEvent(type, sdl, key, mod);
      SDL_PushEvent(&e);
    }
  };
  auto keyEvents = [&]() {
    int keys = 0;
    for (const HostEvent& e : Events()) keys += e.type == Type::KeyDown || e.type == Type::KeyUp;
    return keys;
  };
  for (const SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
    SCOPED_TRACE(SDL_GetScancodeName(enter));
    SDL_Event down = KeyEvent(SDL_KEYDOWN, sdl, enter, KMOD_LALT);
    SDL_PushEvent(&down);
    EXPECT_EQ(keyEvents(), 0);
    EXPECT_FALSE(host_.KeyDown(enter));
    EXPECT_TRUE(host_.PlayerFullScreen(w));
    // 340 x 256 on 1024 x 768: three times, centred.
    ExpectScaled(ReadWindow(sdl), picture, 340, 256, 3, 2, 0);
    // The picture is still the window system's, drawn into and shown scaled.
    ASSERT_TRUE(ShowPicture(host_, w, picture, 340, 256));
    ExpectScaled(ReadWindow(sdl), picture, 340, 256, 3, 2, 0);
    // The release, after Alt went up first, is the host's too.
    SDL_Event up = KeyEvent(SDL_KEYUP, sdl, enter, 0);
    SDL_PushEvent(&up);
    EXPECT_EQ(keyEvents(), 0);

    press(enter, KMOD_RALT);
    EXPECT_EQ(keyEvents(), 0);
    EXPECT_FALSE(host_.PlayerFullScreen(w));
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(width, 700);
    EXPECT_EQ(height, 530);
    ExpectScaled(ReadWindow(sdl), picture, 340, 256, 2, 10, 9);
  }
  // Enter alone is the window system's key, as before.
  press(SDL_SCANCODE_RETURN, 0);
  EXPECT_EQ(keyEvents(), 2);
  EXPECT_FALSE(host_.PlayerFullScreen(w));
}

// Where three whole steps would leave a third of the screen bare, Alt+Enter fits the picture
// to the screen instead: 300 x 200 on 1024 x 768 is shown 1024 x 682, sharp but for the one
// pixel across each edge between two picture pixels, between two bands of border.
TEST_F(SdlHostTest, AltEnterFitsAPictureWholeStepsWouldLeaveTooBare) {
  const int w = host_.CreateNativeWindow("fit", 30, 40, 300, 200);
  SDL_Window* sdl = host_.NativeHandle(w);
  host_.ShowNativeWindow(w, true);
  const std::vector<uint32_t> picture = Numbered(300, 200);
  ASSERT_TRUE(ShowPicture(host_, w, picture, 300, 200));
  SDL_Event down = KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_RETURN, KMOD_LALT);
  SDL_PushEvent(&down);
  DrainEvents();
  ASSERT_TRUE(host_.PlayerFullScreen(w));
  ASSERT_TRUE(ShowPicture(host_, w, picture, 300, 200));
  const Shown shown = ReadWindow(sdl);
  ASSERT_EQ(shown.width, 1024);
  ASSERT_EQ(shown.height, 768);
  const host::Placement fitted{0, 43, 1024, 682};
  std::vector<uint32_t> expected(1024 * 768);
  ASSERT_TRUE(host::DrawScaled({picture.data(), 300, 200, 300}, {expected.data(), 1024, 768, 1024},
                               fitted, SdlHost::kBorder));
  EXPECT_EQ(shown.pixels, expected);
  EXPECT_EQ(shown.At(500, 42), SdlHost::kBorder);
  EXPECT_EQ(shown.At(500, 43 + 682), SdlHost::kBorder);
  // The picture's top-left pixel keeps its sharp core.
  EXPECT_EQ(shown.At(1, 44), picture[0]);
  host_.DestroyNativeWindow(w);
}

// While the window system holds the window full screen itself, Alt+Enter changes nothing.
TEST_F(SdlHostTest, AltEnterLeavesTheWindowSystemsFullScreenAlone) {
  const int w = host_.CreateNativeWindow("engine", 0, 0, 4, 2);
  SDL_Window* sdl = host_.NativeHandle(w);
  host_.ShowNativeWindow(w, true);
  host_.SetNativeFullScreen(w, true, 4, 2);
  ASSERT_TRUE(ShowPicture(host_, w, Numbered(4, 2), 4, 2));
  const Shown before = ReadWindow(sdl);
  SDL_Event down = KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_RETURN, KMOD_LALT);
  SDL_PushEvent(&down);
  DrainEvents();
  EXPECT_FALSE(host_.PlayerFullScreen(w));
  EXPECT_FALSE(host_.KeyDown(SDL_SCANCODE_RETURN));
  EXPECT_EQ(ReadWindow(sdl).pixels, before.pixels);
}

}  // namespace
