// The SDL host on SDL's dummy video driver (no display needed), what its windows show, SDL
// events made by hand and SDL's virtual game controller.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host/SdlHost.h"
#include "tests/support/ScopedEnv.h"

namespace test_support {

// What the window currently shows, as 0x00RRGGBB pixels.
struct Shown {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

inline Shown ReadWindow(SDL_Window* window) {
  Shown shown;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return shown;
  shown.width = surface->w;
  shown.height = surface->h;
  shown.pixels.resize(static_cast<size_t>(surface->w * surface->h));
  SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                    surface->pitch, SDL_PIXELFORMAT_RGB888, shown.pixels.data(), surface->w * 4);
  for (uint32_t& p : shown.pixels) p &= 0xFFFFFF;
  return shown;
}

// SDL reads the driver's name when the host starts, so it is set before the host exists.
struct DummyVideo {
  DummyVideo() { env.Set("SDL_VIDEODRIVER", "dummy"); }
  test_support::ScopedEnv env;
};

// A key press or release as SDL's keyboard would queue it.
inline SDL_Event KeyEvent(Uint32 type, SDL_Window* window, SDL_Scancode code, Uint16 mod = 0,
                          Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

inline SDL_Event ButtonEvent(Uint32 type, SDL_Window* window, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(window);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// A virtual controller plugged in: SDL maps its buttons and axes one to one onto the game
// controller's.
class VirtualPad {
 public:
  VirtualPad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { Unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool Plugged() const { return joystick_ != nullptr; }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
  }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void Unplug() {
    if (joystick_ == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class SdlHostTest : public ::testing::Test {
 protected:
  void DrainEvents() {
    host::HostEvent e;
    while (host_.PollEvent(e)) {
    }
  }
  // Every event the host reports now.
  std::vector<host::HostEvent> Events() {
    std::vector<host::HostEvent> events;
    host::HostEvent e;
    while (host_.PollEvent(e)) events.push_back(e);
    return events;
  }

  DummyVideo video_;
  host::SdlHost host_;
};

}  // namespace test_support
