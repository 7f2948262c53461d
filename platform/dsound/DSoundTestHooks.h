// Hooks for tests: make a named call fail (a device that cannot be opened, a buffer that cannot
// be made) and count live objects.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace dsound {

// The next call of the named operation ("DirectSoundCreate8", "CreateSoundBuffer",
// "DuplicateSoundBuffer") returns code. Calls queue: naming one twice fails its next two calls.
void FailNext(const std::string& operation, HRESULT code);
void ResetHooks();

int LiveDirectSoundObjects();
int LiveSoundBuffers();

}  // namespace dsound
