// Where a window's picture lands in a window or on a screen larger than itself, and the blits that
// put it there: whole steps (2x, 3x ...) with nearest neighbour, so it is never blurred; and,
// where whole steps would leave too much border, the largest whole step and then a sharp filter
// for the rest of the way, which blurs no more than one pixel at an edge between two pixels.
#pragma once

#include <cstdint>

#include "platform/host/Host.h"

namespace host {

// The picture's place in the area it is shown in: its top-left corner and its shown size.
struct Placement {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest whole scale (at least 1) at which the picture fits the area, centred. A picture
// larger than the area stays 1:1 and centred, its edges cut off.
Placement WholeStepPlacement(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);
// Whole steps while they leave at most a quarter of the area as border; otherwise as large as
// fits keeping the aspect ratio (a 832 x 627 picture on 1920 x 1080: 2x leaves 50 % of the
// screen bare, so it is shown 1433 x 1080).
Placement FitPlacement(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);
// As large as fits keeping the aspect ratio, centred (the engine's own full screen).
Placement AspectFitPlacement(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// A point of the area back in picture coordinates (floor, so points left of or above the
// picture are negative). Unchanged for an empty placement or picture.
void ToPicture(const Placement& placement, int pictureWidth, int pictureHeight, int& x, int& y);

// Copies the picture into target at placement, every pixel a square of placement.width /
// picture.width pixels (a whole step, the same both ways), clipped to the target; the rest of
// the target becomes border. False, with nothing drawn, for an empty or malformed picture or
// target or a placement that is not a whole step of the picture.
bool DrawWholeSteps(const HostPixels& picture, const HostPicture& target,
                    const Placement& placement, uint32_t border);

// Copies the picture into target at any placement at least its own size: a whole-step
// placement as DrawWholeSteps does; any other by the largest whole step that fits, then a linear
// blend between neighbouring pixels of that step only where an output pixel straddles their
// edge, so every picture pixel keeps a sharp square core. The rest of the target becomes
// border. False, with nothing drawn, for an empty or malformed picture or target or a placement
// smaller than the picture.
bool DrawScaled(const HostPixels& picture, const HostPicture& target, const Placement& placement,
                uint32_t border);

}  // namespace host
