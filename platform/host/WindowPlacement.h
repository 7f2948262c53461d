// Where a window that opens larger than asked for (KORVANE_SCALE) goes: the largest scale up to
// the one wanted at which it fits the display's usable area, centred where the window asked to
// be centred, and kept inside that area.
#pragma once

#include "platform/host/Host.h"

namespace host {

struct WindowPlacement {
  int x = 0, y = 0;  // the scaled window's top-left corner on the screen
  int scale = 1;
};

// A window asked for at (X, Y), Width x Height, shown WantedScale times as large on a display
// whose usable area is Usable (an empty one holds anything). At scale 1 the window stays where
// it asked to be.
WindowPlacement PlaceScaledWindow(int X, int Y, int Width, int Height, int WantedScale,
                                  const HostRect& Usable);

}  // namespace host
