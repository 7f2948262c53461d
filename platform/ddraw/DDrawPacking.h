// Beyond DirectDraw 7: a colour-keyed off-screen surface whose picture is only drawn from from
// now on can keep just its unkeyed runs, in far less memory than the whole picture. Keyed blits
// from it draw exactly what they drew before; any other use of its pixels (a lock, a device
// context, a blit into it or an unkeyed one from it, a new key) gives it its whole picture back.
#pragma once

#include <cstddef>

#include "platform/ddraw/DDraw.h"

namespace ddraw {

// Packs the surface's unkeyed runs. False, and nothing changes, when it has no key, is busy or
// lost, is not an off-screen surface, or its keyed pixels are not all one value.
bool KeepOnlyUnkeyedRuns(IDirectDrawSurface7* surface);
// The bytes the surface's pixels take now, packed or not (0 without a surface).
size_t SurfacePixelBytes(IDirectDrawSurface7* surface);

}  // namespace ddraw
