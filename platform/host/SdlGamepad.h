// Gamepads through SDL's game-controller interface, seen as keys: the D-pad or the left stick
// holds the arrow keys, the south button (A) Space, Back Escape, Start Enter. Pads may come and
// go at any time; a pad that goes lets its keys go.
#pragma once

#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

namespace host {

class SdlGamepads {
 public:
  // Opens SDL's game-controller subsystem; without one there are simply no pads.
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Whether the event is one of a pad coming, going, or moving a button or axis.
  static bool IsPadEvent(const SDL_Event& event);
  // Follows a game-controller event (a pad added or removed, a button or axis moved) and returns
  // the host keys whose held state changed, with their new state.
  std::vector<std::pair<int, bool>> Handle(const SDL_Event& event);
  // True while any pad holds the host key.
  bool Holds(int hostKey) const;

 private:
  // The keys the open pads hold now, as SDL last saw them.
  std::vector<int> HeldKeys() const;

  bool open_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::vector<int> held_;
};

}  // namespace host
