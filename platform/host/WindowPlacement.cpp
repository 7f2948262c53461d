// The scale stepped down until the window fits, and the scaled window centred on the place the
// window system gave it.
#include "platform/host/WindowPlacement.h"

#include <algorithm>

namespace host {

WindowPlacement PlaceScaledWindow(int X, int Y, int Width, int Height, int WantedScale,
                                  const HostRect& Usable) {
  WindowPlacement placed{X, Y, std::max(WantedScale, 1)};
  const int usableWidth = Usable.right - Usable.left, usableHeight = Usable.bottom - Usable.top;
  if (usableWidth <= 0 || usableHeight <= 0) return placed;
  while (placed.scale > 1 &&
         (Width * placed.scale > usableWidth || Height * placed.scale > usableHeight)) {
    --placed.scale;
  }
  if (placed.scale == 1) return placed;
  const int scaledWidth = Width * placed.scale, scaledHeight = Height * placed.scale;
  const int centreX = X + Width / 2, centreY = Y + Height / 2;
  placed.x = std::clamp(centreX - scaledWidth / 2, Usable.left, Usable.right - scaledWidth);
  placed.y = std::clamp(centreY - scaledHeight / 2, Usable.top, Usable.bottom - scaledHeight);
  return placed;
}

}  // namespace host
