// korvane_pilot_keys: the autopilot's choice of keys for the game now in play, linked into the
// browser game's program only, so that the game page's tests can steer the real game through
// its real input path (key events on the canvas, SDL, DirectInput), as a player does. The page
// never calls it itself. Exported by the browser link (web/CMakeLists.txt), not by a macro.
#include <cstdint>

#include "app/KorvaneWorld.h"
#include "tools/autopilot/Pilot.h"

// The bits of autopilot::Key to hold in the next frame; 0 when there is no game to steer: no
// world yet, its ship or its transport gone, or the game won or lost.
extern "C" uint32_t korvane_pilot_keys() {
  const TKorvaneWorld* world = GameWorld;
  if (world == nullptr || world->Ship() == nullptr) return 0;
  // The pilot reads the transport where the world keeps it, just after the ship.
  if (world->ObjectCount() < 2 || world->Transport() != world->Objects[1].get()) return 0;
  if (world->Decided()) return 0;
  return autopilot::ChooseKeys(*world);
}
