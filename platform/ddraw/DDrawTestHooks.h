// Hooks for tests: lose surfaces, make blits and flips report a busy blitter, make a named call
// fail, pick the display's pixel format, and count live objects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WinTypes.h"

namespace ddraw {

// Every live surface is lost until restored.
void LoseAllSurfaces();
// The next n Blt or Flip calls answer DDERR_WASSTILLDRAWING.
void StillDrawing(int n);
// The next call of the named operation ("Blt", "CreateSurface", ...) returns code. Calls queue:
// naming an operation twice fails its next two calls.
void FailNext(const std::string& operation, HRESULT code);
// Clears pending failures and busy answers and goes back to the 32-bit display format.
void ResetHooks();

// The display's format outside exclusive mode: bits 16 (with masks), 24 or 32 (masks ignored,
// 0x00RRGGBB). False, and nothing changes, for any other layout.
bool SetDefaultDisplayFormat(int bits, uint32_t redMask = 0, uint32_t greenMask = 0,
                             uint32_t blueMask = 0);

int LiveDirectDrawObjects();
int LiveSurfaces();
int LiveClippers();

}  // namespace ddraw
