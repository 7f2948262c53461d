// A gamepad on the SDL host reaches the DirectInput keyboard as the keys it holds: the system
// keyboard's state has the DIK codes of the arrows, Space, Escape and Enter, and nothing of the
// pad.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/dinput/DInput.h"
#include "platform/host/SdlHost.h"
#include "tests/support/SdlFixture.h"

namespace {

// Presses a virtual pad's buttons one after another and checks after each press which DIK codes
// the DirectInput keyboard reports as down. The SDL host is installed as the process's host first,
// then the keyboard is created and acquired on it, then the pad is plugged in. Each press reaches
// the keyboard only once the host's events have been polled. At the end the devices and the pad go
// before the previous host is put back.
TEST(GamepadKeysTest, TheKeyboardDeviceReadsThePadsKeysAsKeyCodes) {
  test_support::DummyVideo video;
  auto owned = std::make_unique<host::SdlHost>();
  // Ownership passes to InstallHost below, so this reference is what the test polls the host
  // through.
  host::SdlHost& sdl = *owned;
  std::unique_ptr<host::Host> previous = host::InstallHost(std::move(owned));
  {
    void* raw = nullptr;
    ASSERT_EQ(DirectInput8Create(GetModuleHandle(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                 &raw, nullptr),
              DI_OK);
    auto* input = static_cast<IDirectInput8A*>(raw);
    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    test_support::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    struct Step {
      const char* name;
      SDL_GameControllerButton button;
      std::vector<int> down;  // DIK codes
    };
    // Buttons are pressed and never released, so each row expects the keys of the rows before it
    // as well. The codes stand in ascending order because the scan below collects them that way.
    const Step steps[] = {
        {"south button: Space", SDL_CONTROLLER_BUTTON_A, {57}},
        {"and d-pad left: Left arrow", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {57, 203}},
        {"and back: Escape", SDL_CONTROLLER_BUTTON_BACK, {1, 57, 203}},
        {"and d-pad up: Up arrow", SDL_CONTROLLER_BUTTON_DPAD_UP, {1, 57, 200, 203}},
        {"and d-pad right: Right arrow", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {1, 57, 200, 203, 205}},
        {"and start: Enter", SDL_CONTROLLER_BUTTON_START, {1, 28, 57, 200, 203, 205}},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      pad.Button(step.button, true);
      host::HostEvent event;
      // The events themselves are of no interest; polling until none is left is what brings the
      // press into the keyboard's state.
      while (sdl.PollEvent(event)) {
      }
      std::array<BYTE, 256> state{};
      ASSERT_EQ(keyboard->GetDeviceState(256, state.data()), DI_OK);
      std::vector<int> down;
      for (int code = 0; code < 256; ++code) {
        if (state[static_cast<size_t>(code)] == 0x80) down.push_back(code);
      }
      EXPECT_EQ(down, step.down);
    }
    keyboard->Release();
    input->Release();
  }
  host::InstallHost(std::move(previous));
}

}  // namespace
