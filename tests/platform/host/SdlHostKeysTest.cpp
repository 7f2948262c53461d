// The SDL host's own keys: F12 writes the window's picture as a PNG file in the current folder
// and names it on standard error; neither F12 nor Alt+Enter ever reaches the window system or
// the key table, while the other keys do as before. On SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/SdlHost.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PngRead.h"
#include "tests/support/SdlFixture.h"
#include "platform/host/ProgramName.h"
#include "tests/support/ShowPicture.h"

namespace {

using host::HostEvent;
using test_support::KeyEvent;
using test_support::SdlHostTest;
using test_support::ShowPicture;
using Type = HostEvent::Type;

std::vector<std::filesystem::path> Screenshots(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(host::ProgramName() + "-") && name.ends_with(".png")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// The shot is the window's picture at its own size, however large the window shows it.
TEST_F(SdlHostTest, F12WritesTheWindowsPictureAsAPngHereAndNamesIt) {
  test_support::ScratchFolder folder;
  const int w = host_.CreateNativeWindow("shot", 0, 0, 6, 4);
  SDL_Window* sdl = host_.NativeHandle(w);
  host_.ShowNativeWindow(w, true);
  SDL_SetWindowSize(sdl, 13, 9);  // shown twice as large
  DrainEvents();
  std::vector<uint32_t> picture;
  for (uint32_t i = 0; i < 24; ++i) picture.push_back((0x102030u * i + 0x0A0B0Cu) & 0xFFFFFFu);
  ASSERT_TRUE(ShowPicture(host_, w, picture, 6, 4));

  std::vector<std::string> named;
  for (int shot = 1; shot <= 2; ++shot) {
    SCOPED_TRACE(shot);
    testing::internal::CaptureStderr();
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e = KeyEvent(type, sdl, SDL_SCANCODE_F12);
      SDL_PushEvent(&e);
      EXPECT_TRUE(Events().empty());
      EXPECT_FALSE(host_.KeyDown(SDL_SCANCODE_F12));
    }
    named.push_back(testing::internal::GetCapturedStderr());
    ASSERT_EQ(Screenshots(folder.path()).size(), static_cast<size_t>(shot));
  }
  for (const std::filesystem::path& file : Screenshots(folder.path())) {
    SCOPED_TRACE(file.string());
    test_support::PngPicture png;
    ASSERT_TRUE(test_support::ReadPng(file.string(), png));
    EXPECT_EQ(png.width, 6);
    EXPECT_EQ(png.height, 4);
    EXPECT_EQ(png.pixels, picture);
    // Named on standard error with its whole path, each shot its own file.
    int namings = 0;
    for (const std::string& said : named) {
      namings += said == "screenshot: " + std::filesystem::absolute(file).string() + "\n";
    }
    EXPECT_EQ(namings, 1);
  }
}

TEST_F(SdlHostTest, OnlyTheHostsOwnKeysAreKeptFromTheWindowSystem) {
  test_support::ScratchFolder folder;  // for the F12 shot
  const int w = host_.CreateNativeWindow("keys", 0, 0, 4, 2);
  SDL_Window* sdl = host_.NativeHandle(w);
  host_.ShowNativeWindow(w, true);
  ASSERT_TRUE(ShowPicture(host_, w, std::vector<uint32_t>(8, 0x123456), 4, 2));
  DrainEvents();
  struct Step {
    const char* name;
    SDL_Event in;
    int reported;  // key events the window system gets
    SDL_Scancode key;
    bool held;  // the key's state in the key table after the step
  };
  const Step steps[] = {
      {"space down", KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_SPACE), 1, SDL_SCANCODE_SPACE, true},
      {"left alt down", KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_LALT), 1, SDL_SCANCODE_LALT, true},
      {"enter with alt", KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_RETURN, KMOD_LALT), 0,
       SDL_SCANCODE_RETURN, false},
      {"space still held", KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_SPACE, KMOD_LALT, 1), 0,
       SDL_SCANCODE_SPACE, true},
      {"enter up", KeyEvent(SDL_KEYUP, sdl, SDL_SCANCODE_RETURN, KMOD_LALT), 0, SDL_SCANCODE_RETURN,
       false},
      {"f12 with alt", KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_F12, KMOD_LALT), 0, SDL_SCANCODE_F12,
       false},
      {"left alt up", KeyEvent(SDL_KEYUP, sdl, SDL_SCANCODE_LALT), 1, SDL_SCANCODE_LALT, false},
      {"f12 up", KeyEvent(SDL_KEYUP, sdl, SDL_SCANCODE_F12), 0, SDL_SCANCODE_F12, false},
      {"enter alone", KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_RETURN), 1, SDL_SCANCODE_RETURN,
       true},
      {"alt down while enter is held", KeyEvent(SDL_KEYDOWN, sdl, SDL_SCANCODE_RALT), 1,
       SDL_SCANCODE_RALT, true},
      {"enter up with alt: the window system's",
       KeyEvent(SDL_KEYUP, sdl, SDL_SCANCODE_RETURN, KMOD_RALT), 1, SDL_SCANCODE_RETURN, false},
      {"space up", KeyEvent(SDL_KEYUP, sdl, SDL_SCANCODE_SPACE), 1, SDL_SCANCODE_SPACE, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    SDL_Event in = step.in;
    testing::internal::CaptureStderr();  // the shot's name
    ASSERT_EQ(SDL_PushEvent(&in), 1);
    int reported = 0;
    for (const HostEvent& e : Events()) {
      if (e.type != Type::KeyDown && e.type != Type::KeyUp) continue;
      ++reported;
      EXPECT_EQ(e.key, step.key);
      EXPECT_EQ(e.type == Type::KeyDown, step.held);
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported, step.reported);
    EXPECT_EQ(host_.KeyDown(step.key), step.held);
  }
  EXPECT_TRUE(host_.PlayerFullScreen(w)) << "Alt+Enter was taken once";
  EXPECT_EQ(Screenshots(folder.path()).size(), 1u);
}

}  // namespace
