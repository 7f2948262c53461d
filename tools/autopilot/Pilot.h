// The autopilot's pilot: looks at the game world each frame and decides which of the game's
// keys to hold, as a player would: turn toward the most dangerous alien, close in and fire;
// with no alien about, keep station beside the transport.
#pragma once

#include <cstdint>

#include "app/KorvaneWorld.h"

namespace autopilot {

// The keys the game reads, as bits of one frame's key state.
enum Key : uint8_t {
  KeyUp = 1,
  KeyLeft = 2,
  KeyRight = 4,
  KeySpace = 8,
  KeyEscape = 16,
};
using KeyState = uint8_t;

// The keys to hold in the next frame. The world must still hold its ship and transport.
KeyState ChooseKeys(const TKorvaneWorld& World);

// The heading (0 up, 90 right, whole degrees 0..359) from (FromX, FromY) toward (ToX, ToY).
int32_t HeadingTowards(double FromX, double FromY, double ToX, double ToY);
// Target - Current brought into -180..179: how far to turn, and which way.
int32_t TurnNeeded(int32_t Current, int32_t Target);

}  // namespace autopilot
