// Game controllers as keys: the state is read from SDL after every controller event, so a pad
// plugged in with a button held, or events SDL merged, still end in the pad's real state.
#include "platform/host/SdlGamepad.h"

#include <algorithm>
#include <iterator>

namespace host {
namespace {

// A stick tilted past half its travel holds the key of that direction.
constexpr Sint16 kStickHalfway = 16384;

struct ButtonKey {
  SDL_GameControllerButton button;
  SDL_Scancode key;
};
constexpr ButtonKey kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_SCANCODE_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_SCANCODE_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_SCANCODE_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_SCANCODE_RIGHT},
    {SDL_CONTROLLER_BUTTON_A, SDL_SCANCODE_SPACE},  // the south button, whatever its label
    {SDL_CONTROLLER_BUTTON_BACK, SDL_SCANCODE_ESCAPE},
    // Start plays again after a victory or a defeat, so a game can be played from the pad alone.
    {SDL_CONTROLLER_BUTTON_START, SDL_SCANCODE_RETURN},
};

}  // namespace

SdlGamepads::SdlGamepads() {
  // The game reads its keys in the background too; the pads' state must not freeze while
  // another window has the focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::IsPadEvent(const SDL_Event& event) {
  return event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERDEVICEREMAPPED;
}

std::vector<std::pair<int, bool>> SdlGamepads::Handle(const SDL_Event& event) {
  if (!open_) return {};
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // Added events name a device index; SDL also sends them for pads present at start.
    if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);  // opened twice
    }
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    auto it = pads_.find(event.cdevice.which);  // an instance id
    if (it != pads_.end()) {
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
    }
  }
  std::vector<int> now = HeldKeys();
  std::vector<std::pair<int, bool>> changes;
  // Releases first: a stick swung from left to right lets Left go before Right goes down.
  for (int key : held_) {
    if (!std::binary_search(now.begin(), now.end(), key)) changes.emplace_back(key, false);
  }
  for (int key : now) {
    if (!std::binary_search(held_.begin(), held_.end(), key)) changes.emplace_back(key, true);
  }
  held_ = std::move(now);
  return changes;
}

bool SdlGamepads::Holds(int hostKey) const {
  return std::binary_search(held_.begin(), held_.end(), hostKey);
}

std::vector<int> SdlGamepads::HeldKeys() const {
  std::vector<int> keys;
  for (const auto& [id, pad] : pads_) {
    for (const ButtonKey& b : kButtons) {
      if (SDL_GameControllerGetButton(pad, b.button) != 0) keys.push_back(b.key);
    }
    const Sint16 x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const Sint16 y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (x <= -kStickHalfway) keys.push_back(SDL_SCANCODE_LEFT);
    if (x >= kStickHalfway) keys.push_back(SDL_SCANCODE_RIGHT);
    if (y <= -kStickHalfway) keys.push_back(SDL_SCANCODE_UP);
    if (y >= kStickHalfway) keys.push_back(SDL_SCANCODE_DOWN);
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

}  // namespace host
