// Gamepads as keys, through SDL's own virtual game controller (the path a real pad takes from
// SDL's joystick layer on): the D-pad and the left stick hold the arrows, the south button
// Space, Back Escape, Start Enter; pads plugged in and out while the program runs. Dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/host/SdlHost.h"
#include "tests/support/SdlFixture.h"

namespace {

using host::HostEvent;
using test_support::SdlHostTest;
using test_support::VirtualPad;
using Type = HostEvent::Type;

constexpr SDL_Scancode kUp = SDL_SCANCODE_UP, kDown = SDL_SCANCODE_DOWN, kLeft = SDL_SCANCODE_LEFT,
                       kRight = SDL_SCANCODE_RIGHT, kSpace = SDL_SCANCODE_SPACE,
                       kEscape = SDL_SCANCODE_ESCAPE, kEnter = SDL_SCANCODE_RETURN;
constexpr SDL_Scancode kPadKeys[] = {kUp, kDown, kLeft, kRight, kSpace, kEscape, kEnter};

class SdlGamepadTest : public SdlHostTest {
 protected:
  void SetUp() override {
    window_ = host_.CreateNativeWindow("pad", 0, 0, 4, 2);
    host_.ShowNativeWindow(window_, true);
    DrainEvents();
  }
  // The keys the pads hold, and the key events the window system got, once SDL has pumped.
  std::vector<SDL_Scancode> Held() const {
    std::vector<SDL_Scancode> held;
    for (SDL_Scancode key : kPadKeys) {
      if (host_.KeyDown(key)) held.push_back(key);
    }
    return held;
  }
  std::vector<std::pair<int, bool>> KeyEvents() {
    std::vector<std::pair<int, bool>> keys;
    for (const HostEvent& e : Events()) {
      if (e.type == Type::KeyDown || e.type == Type::KeyUp) {
        keys.emplace_back(e.key, e.type == Type::KeyDown);
      }
    }
    return keys;
  }

  int window_ = 0;
};

TEST_F(SdlGamepadTest, ButtonsAndTheLeftStickHoldTheGamesKeys) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  EXPECT_TRUE(KeyEvents().empty());  // plugged in, nothing held
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<SDL_Scancode> held;
    std::vector<std::pair<int, bool>> events;
  };
  using B = SDL_GameControllerButton;
  auto button = [&](B b, bool down) { return [&pad, b, down] { pad.Button(b, down); }; };
  auto axis = [&](SDL_GameControllerAxis a, Sint16 v) { return [&pad, a, v] { pad.Axis(a, v); }; };
  const Step steps[] = {
      {"d-pad up", button(SDL_CONTROLLER_BUTTON_DPAD_UP, true), {kUp}, {{kUp, true}}},
      {"south button", button(SDL_CONTROLLER_BUTTON_A, true), {kUp, kSpace}, {{kSpace, true}}},
      {"d-pad up let go", button(SDL_CONTROLLER_BUTTON_DPAD_UP, false), {kSpace}, {{kUp, false}}},
      {"south button let go", button(SDL_CONTROLLER_BUTTON_A, false), {}, {{kSpace, false}}},
      {"d-pad left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), {kLeft}, {{kLeft, true}}},
      {"d-pad left let go", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), {}, {{kLeft, false}}},
      {"d-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), {kRight}, {{kRight, true}}},
      {"d-pad right let go",
       button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false),
       {},
       {{kRight, false}}},
      {"back", button(SDL_CONTROLLER_BUTTON_BACK, true), {kEscape}, {{kEscape, true}}},
      {"back let go", button(SDL_CONTROLLER_BUTTON_BACK, false), {}, {{kEscape, false}}},
      {"start", button(SDL_CONTROLLER_BUTTON_START, true), {kEnter}, {{kEnter, true}}},
      {"start let go", button(SDL_CONTROLLER_BUTTON_START, false), {}, {{kEnter, false}}},
      {"east button: no key", button(SDL_CONTROLLER_BUTTON_B, true), {}, {}},
      {"stick a little left", axis(SDL_CONTROLLER_AXIS_LEFTX, -12000), {}, {}},
      {"stick far left", axis(SDL_CONTROLLER_AXIS_LEFTX, -30000), {kLeft}, {{kLeft, true}}},
      {"stick far right",
       axis(SDL_CONTROLLER_AXIS_LEFTX, 30000),
       {kRight},
       {{kLeft, false}, {kRight, true}}},
      {"stick up and right", axis(SDL_CONTROLLER_AXIS_LEFTY, -20000), {kUp, kRight}, {{kUp, true}}},
      {"d-pad up as well: still one up",
       button(SDL_CONTROLLER_BUTTON_DPAD_UP, true),
       {kUp, kRight},
       {}},
      {"stick back to the middle",
       [&pad] {
         pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
         pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
       },
       {kUp},
       {{kRight, false}}},
      {"stick down", axis(SDL_CONTROLLER_AXIS_LEFTY, 32767), {kUp, kDown}, {{kDown, true}}},
      {"right stick: no key", axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768), {kUp, kDown}, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    SDL_PumpEvents();
    const std::vector<std::pair<int, bool>> events = KeyEvents();
    EXPECT_EQ(Held(), step.held);
    std::vector<std::pair<int, bool>> expected;
    for (const auto& [key, down] : step.events) expected.emplace_back(key, down);
    EXPECT_EQ(events, expected);
  }
}

// A key the keyboard and a pad hold together is one key: down once, up when both let go.
TEST_F(SdlGamepadTest, TheKeyboardAndAPadHoldingOneKeyMakeOnePress) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  SDL_Window* sdl = host_.NativeHandle(window_);
  SDL_Event down = test_support::KeyEvent(SDL_KEYDOWN, sdl, kSpace);
  SDL_PushEvent(&down);
  EXPECT_EQ(KeyEvents(), (std::vector<std::pair<int, bool>>{{kSpace, true}}));
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  SDL_PumpEvents();
  EXPECT_TRUE(KeyEvents().empty());
  SDL_Event up = test_support::KeyEvent(SDL_KEYUP, sdl, kSpace);
  SDL_PushEvent(&up);
  EXPECT_TRUE(KeyEvents().empty());
  EXPECT_TRUE(host_.KeyDown(kSpace)) << "the pad still holds it";
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  SDL_PumpEvents();
  EXPECT_EQ(KeyEvents(), (std::vector<std::pair<int, bool>>{{kSpace, false}}));
  EXPECT_FALSE(host_.KeyDown(kSpace));
}

// Unplugged while holding a key, a pad lets it go; one plugged in later works as the first.
TEST_F(SdlGamepadTest, PadsComeAndGoWhileTheProgramRuns) {
  for (int plug = 1; plug <= 2; ++plug) {
    SCOPED_TRACE(plug);
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    SDL_PumpEvents();
    // In the order of their key codes when they change together.
    EXPECT_EQ(KeyEvents(), (std::vector<std::pair<int, bool>>{{kSpace, true}, {kRight, true}}));
    pad.Unplug();
    SDL_PumpEvents();
    EXPECT_EQ(KeyEvents(), (std::vector<std::pair<int, bool>>{{kSpace, false}, {kRight, false}}));
    EXPECT_TRUE(Held().empty());
  }
}

}  // namespace
