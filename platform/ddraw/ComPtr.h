// DirectDraw's counted references are the window system's ComPtr (shared with DirectSound).
#pragma once

#include "platform/win/ComPtr.h"
