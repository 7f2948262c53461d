// The SDL host on SDL's dummy video driver: windows, pictures in and beside the window
// surface, full-screen scaling, event translation and waiting. Needs no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/host/SdlHost.h"
#include "tests/support/SdlFixture.h"
#include "tests/support/ShowPicture.h"

namespace {

using host::HostEvent;
using host::MouseButton;
using host::SdlHost;
using test_support::ReadWindow;
using test_support::SdlHostTest;
using test_support::Shown;
using test_support::ShowPicture;
using Type = HostEvent::Type;

constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;
constexpr uint32_t Y = 0xFFFF00, C = 0x00FFFF, M = 0xFF00FF;

TEST_F(SdlHostTest, ScreenGeometryComesFromTheDisplay) {
  ASSERT_EQ(host_.VideoDriver(), "dummy");
  host::HostRect screen = host_.ScreenRect();
  host::HostRect work = host_.WorkArea();
  EXPECT_EQ(screen.right - screen.left, 1024);  // the dummy driver's only mode
  EXPECT_EQ(screen.bottom - screen.top, 768);
  // The dummy driver knows no task bars: the work area is the whole screen.
  EXPECT_EQ(work.left, screen.left);
  EXPECT_EQ(work.top, screen.top);
  EXPECT_EQ(work.right, screen.right);
  EXPECT_EQ(work.bottom, screen.bottom);
}

TEST_F(SdlHostTest, WindowLifecycleAndPresentation) {
  int w = host_.CreateNativeWindow("Korvane — Конвой", 40, 30, 4, 3);
  ASSERT_EQ(w, 1);
  SDL_Window* sdl = host_.NativeHandle(w);
  ASSERT_NE(sdl, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Korvane — Конвой");
  EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN, 0u);
  int width = 0, height = 0;
  SDL_GetWindowSize(sdl, &width, &height);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 3);

  host_.ShowNativeWindow(w, true);
  EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN, 0u);

  // Pitch 5: the fifth pixel of each row is not picture.
  const std::vector<uint32_t> picture = {R, G, B, W, M,  //
                                         Y, C, M, K, M,  //
                                         W, B, G, R, M};
  ASSERT_TRUE(ShowPicture(host_, w, picture, 4, 3, 5));
  Shown shown = ReadWindow(sdl);
  ASSERT_EQ(shown.width, 4);
  ASSERT_EQ(shown.height, 3);
  EXPECT_EQ(shown.pixels, (std::vector<uint32_t>{R, G, B, W, Y, C, M, K, W, B, G, R}));

  host_.SetNativeCaption(w, "Отчёт");
  EXPECT_STREQ(SDL_GetWindowTitle(sdl), "Отчёт");
  host_.ResizeNativeWindow(w, 6, 5);
  SDL_GetWindowSize(sdl, &width, &height);
  EXPECT_EQ(width, 6);
  EXPECT_EQ(height, 5);

  // After a resize the surface is new: the picture moved out of the old one, so the next
  // present still shows it, centred on the border until the window system draws it anew.
  host_.PresentNativeWindow(w);
  shown = ReadWindow(sdl);
  ASSERT_EQ(shown.width, 6);
  EXPECT_EQ(shown.At(1, 1), R);
  EXPECT_EQ(shown.At(4, 3), R);
  EXPECT_EQ(shown.At(5, 4), SdlHost::kBorder);

  DrainEvents();
  host_.DestroyNativeWindow(w);
  EXPECT_EQ(host_.NativeHandle(w), nullptr);
  EXPECT_EQ(host_.CreateNativeWindow("next", 0, 0, 2, 2), 2);
}

TEST_F(SdlHostTest, FullScreenScalesKeepingAspectAndMapsTheMouseBack) {
  int w = host_.CreateNativeWindow("full", 0, 0, 4, 2);
  SDL_Window* sdl = host_.NativeHandle(w);
  host_.ShowNativeWindow(w, true);
  host_.SetNativeFullScreen(w, true, 4, 2);
  const std::vector<uint32_t> picture = {R, G, B, W,  //
                                         Y, C, M, R};
  ASSERT_TRUE(ShowPicture(host_, w, picture, 4, 2));

  // 4x2 on 1024x768: 1024x512 with black bars of 128 above and below, 256 pixels per pixel.
  Shown shown = ReadWindow(sdl);
  ASSERT_EQ(shown.width, 1024);
  ASSERT_EQ(shown.height, 768);
  EXPECT_EQ(shown.At(0, 0), K);
  EXPECT_EQ(shown.At(1023, 127), K);
  EXPECT_EQ(shown.At(0, 128), R);
  EXPECT_EQ(shown.At(255, 383), R);
  EXPECT_EQ(shown.At(256, 383), G);
  EXPECT_EQ(shown.At(767, 384), M);
  EXPECT_EQ(shown.At(1023, 639), R);
  EXPECT_EQ(shown.At(1023, 640), K);

  DrainEvents();
  struct Case {
    int x, y;    // window coordinates
    int px, py;  // picture coordinates
  };
  const Case cases[] = {{0, 128, 0, 0}, {300, 400, 1, 1}, {1023, 639, 3, 1}, {10, 10, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(sdl);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = c.x;
    e.button.y = c.y;
    SDL_PushEvent(&e);
    HostEvent got;
    ASSERT_TRUE(host_.PollEvent(got));
    EXPECT_EQ(got.type, Type::MouseDown);
    EXPECT_EQ(got.x, c.px);
    EXPECT_EQ(got.y, c.py);
  }

  host_.SetNativeFullScreen(w, false, 0, 0);
  shown = ReadWindow(sdl);
  EXPECT_EQ(shown.width, 4);
  EXPECT_EQ(shown.height, 2);
  EXPECT_EQ(shown.pixels, picture);
}

// A windowed picture is the window surface itself: the window system draws into what SDL
// shows, and presenting copies nothing. Full screen scales the host's own copy instead; the
// picture's content goes along both ways.
TEST_F(SdlHostTest, AWindowedPictureIsTheWindowSurfaceAndKeepsItsContentAcrossFullScreen) {
  int w = host_.CreateNativeWindow("direct", 0, 0, 4, 2);
  SDL_Window* sdl = host_.NativeHandle(w);
  host_.ShowNativeWindow(w, true);
  const std::vector<uint32_t> picture = {R, G, B, W,  //
                                         Y, C, M, R};
  ASSERT_TRUE(ShowPicture(host_, w, picture, 4, 2));
  auto surfacePixels = [&]() -> void* {
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    return surface != nullptr ? surface->pixels : nullptr;
  };
  auto held = [&](const host::HostPicture& p) {
    std::vector<uint32_t> packed;
    host::CopyPicture(host::HostPixels{p.pixels, p.width, p.height, p.pitchPixels}, packed);
    return packed;
  };
  const host::HostPicture direct = host_.NativePicture(w, 4, 2);
  ASSERT_NE(direct.pixels, nullptr);
  EXPECT_EQ(static_cast<void*>(direct.pixels), surfacePixels());
  EXPECT_EQ(ReadWindow(sdl).pixels, picture);
  // Drawn in place and presented: shown with nothing handed over.
  direct.pixels[0] = K;
  host_.PresentNativeWindow(w);
  EXPECT_EQ(ReadWindow(sdl).At(0, 0), K);
  direct.pixels[0] = R;

  host_.SetNativeFullScreen(w, true, 4, 2);
  const host::HostPicture full = host_.NativePicture(w, 4, 2);
  ASSERT_NE(full.pixels, nullptr);
  EXPECT_NE(static_cast<void*>(full.pixels), surfacePixels());
  EXPECT_EQ(held(full), picture);
  EXPECT_EQ(ReadWindow(sdl).At(300, 400), C) << "shown scaled at once";
  full.pixels[1] = K;  // drawn while full screen
  host_.PresentNativeWindow(w);
  EXPECT_EQ(ReadWindow(sdl).At(300, 200), K);

  host_.SetNativeFullScreen(w, false, 0, 0);
  std::vector<uint32_t> expected = picture;
  expected[1] = K;
  const host::HostPicture back = host_.NativePicture(w, 4, 2);
  EXPECT_EQ(static_cast<void*>(back.pixels), surfacePixels());
  EXPECT_EQ(held(back), expected);
  EXPECT_EQ(ReadWindow(sdl).pixels, expected);
}

// A resize from outside (a window manager's) takes the surface holding the picture away
// before anyone could save it, even when the window gets its old size back before the host
// looks: the window system is asked to paint the picture anew.
TEST_F(SdlHostTest, APictureLostToAnOutsideResizeIsReportedForPainting) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> sizes;  // the window's sizes, one after the other
  };
  const Case cases[] = {{"larger", {{5, 3}}}, {"larger and back", {{5, 3}, {4, 2}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int w = host_.CreateNativeWindow("resized", 0, 0, 4, 2);
    SDL_Window* sdl = host_.NativeHandle(w);
    host_.ShowNativeWindow(w, true);
    const std::vector<uint32_t> picture(8, Y);
    ASSERT_TRUE(ShowPicture(host_, w, picture, 4, 2));
    DrainEvents();

    for (const auto& [width, height] : c.sizes) SDL_SetWindowSize(sdl, width, height);
    HostEvent got;
    int lost = 0;
    while (host_.PollEvent(got)) lost += got.type == Type::PictureLost && got.window == w;
    EXPECT_EQ(lost, 1);
    const host::HostPicture after = host_.NativePicture(w, 4, 2);
    ASSERT_NE(after.pixels, nullptr);
    EXPECT_EQ(after.pixels[0], K) << "what was lost starts black";

    // Painted anew: shown 1:1 (the window is not twice as large), the border beside it.
    ASSERT_TRUE(ShowPicture(host_, w, picture, 4, 2));
    const Shown shown = ReadWindow(sdl);
    ASSERT_EQ(shown.width, c.sizes.back().first);
    EXPECT_EQ(shown.At(3, 1), Y);
    EXPECT_EQ(shown.At(shown.width - 1, shown.height - 1), shown.width > 4 ? SdlHost::kBorder : Y);
    host_.DestroyNativeWindow(w);
  }
}

TEST_F(SdlHostTest, TranslatesSdlEvents) {
  int w = host_.CreateNativeWindow("events", 0, 0, 8, 8);
  SDL_Window* sdl = host_.NativeHandle(w);
  const Uint32 sdlId = SDL_GetWindowID(sdl);
  host_.ShowNativeWindow(w, true);
  DrainEvents();

  auto key = [&](Uint32 type, SDL_Scancode code, Uint8 repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = sdlId;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
  };
  auto button = [&](Uint32 type, Uint8 which, Uint32 window, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  };
  auto windowEvent = [&](SDL_WindowEventID id, int data1, int data2) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = sdlId;
    e.window.event = static_cast<Uint8>(id);
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
  };
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = sdlId;
  motion.motion.x = 3;
  motion.motion.y = 4;
  SDL_Event quit{};
  quit.type = SDL_QUIT;

  struct Case {
    const char* name;
    SDL_Event in;
    std::optional<HostEvent> out;  // nullopt: the host reports nothing
  };
  const Case cases[] = {
      {"key down", key(SDL_KEYDOWN, SDL_SCANCODE_A, 0),
       HostEvent{Type::KeyDown, w, SDL_SCANCODE_A, MouseButton::Left, 0, 0}},
      {"auto-repeat", key(SDL_KEYDOWN, SDL_SCANCODE_A, 1), std::nullopt},
      {"key up", key(SDL_KEYUP, SDL_SCANCODE_A, 0),
       HostEvent{Type::KeyUp, w, SDL_SCANCODE_A, MouseButton::Left, 0, 0}},
      {"left down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, sdlId, 5, 6),
       HostEvent{Type::MouseDown, w, 0, MouseButton::Left, 5, 6}},
      {"right up", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, sdlId, 7, 1),
       HostEvent{Type::MouseUp, w, 0, MouseButton::Right, 7, 1}},
      {"middle down", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, sdlId, 0, 2),
       HostEvent{Type::MouseDown, w, 0, MouseButton::Middle, 0, 2}},
      {"side button", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, sdlId, 1, 1), std::nullopt},
      {"foreign window", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, sdlId + 100, 1, 1),
       std::nullopt},
      {"motion", motion, HostEvent{Type::MouseMove, w, 0, MouseButton::Left, 3, 4}},
      {"moved", windowEvent(SDL_WINDOWEVENT_MOVED, 120, 90),
       HostEvent{Type::WindowMoved, w, 0, MouseButton::Left, 120, 90}},
      {"close box", windowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0),
       HostEvent{Type::CloseRequested, w, 0, MouseButton::Left, 0, 0}},
      {"quit", quit, HostEvent{Type::Quit, 0, 0, MouseButton::Left, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Event in = c.in;
    ASSERT_EQ(SDL_PushEvent(&in), 1);
    HostEvent got;
    if (!c.out) {
      EXPECT_FALSE(host_.PollEvent(got));
      continue;
    }
    ASSERT_TRUE(host_.PollEvent(got));
    EXPECT_EQ(got.type, c.out->type);
    EXPECT_EQ(got.window, c.out->window);
    EXPECT_EQ(got.key, c.out->key);
    EXPECT_EQ(got.x, c.out->x);
    EXPECT_EQ(got.y, c.out->y);
    if (got.type == Type::MouseDown || got.type == Type::MouseUp) {
      EXPECT_EQ(got.button, c.out->button);
    }
    if (got.type == Type::KeyDown || got.type == Type::KeyUp) {
      EXPECT_EQ(host_.KeyDown(SDL_SCANCODE_A), got.type == Type::KeyDown);
    }
  }
}

// Only the full-screen picture is copied into the surface, so only there can the shown copy
// be lost; a windowed picture is the surface itself and is just shown again.
TEST_F(SdlHostTest, ExposeRedrawsTheLastPictureAndIsReported) {
  for (const bool fullScreen : {true, false}) {
    SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
    int w = host_.CreateNativeWindow("exposed", 0, 0, 2, 1);
    SDL_Window* sdl = host_.NativeHandle(w);
    host_.ShowNativeWindow(w, true);
    host_.SetNativeFullScreen(w, fullScreen, 2, 1);
    const std::vector<uint32_t> picture = {C, Y};
    ASSERT_TRUE(ShowPicture(host_, w, picture, 2, 1));
    DrainEvents();
    const Shown before = ReadWindow(sdl);

    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    ASSERT_NE(surface, nullptr);
    if (fullScreen) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 9, 9, 9));  // the copy is lost
    }
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdl);
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    HostEvent got;
    ASSERT_TRUE(host_.PollEvent(got));
    EXPECT_EQ(got.type, Type::WindowExposed);
    EXPECT_EQ(got.window, w);
    const Shown after = ReadWindow(sdl);
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(after.At(0, fullScreen ? 384 : 0), C);
    host_.DestroyNativeWindow(w);
  }
}

TEST_F(SdlHostTest, WaitReachesTheDeadlineWithoutEvents) {
  DrainEvents();
  const uint64_t start = host_.NowMicros();
  const uint64_t deadline = start + 30'000;
  host_.WaitUntil(deadline);
  EXPECT_GE(host_.NowMicros(), deadline);
  HostEvent e;
  EXPECT_FALSE(host_.PollEvent(e));
}

Uint32 PushQuitOnce(Uint32, void*) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  return 0;
}

TEST_F(SdlHostTest, WaitReturnsForAnEventAndKeepsItForPolling) {
  DrainEvents();
  // Already pending: no wait at all.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  uint64_t deadline = host_.NowMicros() + 60'000'000;
  host_.WaitUntil(deadline);
  EXPECT_LT(host_.NowMicros(), deadline);
  HostEvent e;
  ASSERT_TRUE(host_.PollEvent(e));
  EXPECT_EQ(e.type, Type::Quit);

  // Arriving during the wait, from another thread.
  SDL_TimerID timer = SDL_AddTimer(10, PushQuitOnce, nullptr);
  ASSERT_NE(timer, 0);
  deadline = host_.NowMicros() + 60'000'000;
  host_.WaitUntil(deadline);
  EXPECT_LT(host_.NowMicros(), deadline);
  ASSERT_TRUE(host_.PollEvent(e));
  EXPECT_EQ(e.type, Type::Quit);
  EXPECT_FALSE(host_.PollEvent(e));
}

}  // namespace
