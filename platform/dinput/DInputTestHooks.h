// Hooks for tests: lose the keyboard, make a named call fail, and count live objects.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

namespace dinput {

// Every live keyboard device is lost: its next GetDeviceState answers DIERR_INPUTLOST and
// leaves it unacquired, and its next acquireFailures Acquire calls answer DIERR_INPUTLOST
// before one succeeds.
void LoseKeyboard(int acquireFailures = 1);
// The next call of the named operation ("DirectInput8Create", "CreateDevice", "SetDataFormat",
// "SetCooperativeLevel", "SetProperty", "Acquire") returns code and does nothing else. Calls
// queue: naming an operation twice fails its next two calls.
void FailNext(const std::string& operation, HRESULT code);
// Clears pending failures. Devices already lost stay lost until acquired again.
void ResetHooks();

int LiveDirectInputObjects();
int LiveInputDevices();

}  // namespace dinput
