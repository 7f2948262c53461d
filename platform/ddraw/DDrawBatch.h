// Beyond DirectDraw 7: many unscaled copies into one surface in one call. A game that draws
// thousands of small sprites a frame spends more on each BltFast's way and checks than on the
// pixels; here each copy is still exactly the one BltFast would make, in order, but what copies
// from one source in a row share (the surfaces' states, formats and key) is checked once.
#pragma once

#include <cstddef>

#include "platform/ddraw/DDraw.h"

namespace ddraw {

// One BltFast: the source, where its rectangle goes, and BltFast's flags.
struct FastCopy {
  IDirectDrawSurface7* source = nullptr;
  DWORD x = 0;
  DWORD y = 0;
  RECT from{};
  DWORD flags = 0;
};

// Makes target->BltFast(c.x, c.y, c.source, &c.from, c.flags) for each copy, first to last. DD_OK
// when all were made; otherwise what BltFast returned for the first that failed, and the copies
// after it are not made. *made, when given, is the number made (before the failed one).
[[nodiscard]] HRESULT BltFastMany(IDirectDrawSurface7* target, const FastCopy* copies,
                                  size_t count, size_t* made = nullptr);

}  // namespace ddraw
