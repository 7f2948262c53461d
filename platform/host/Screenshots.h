// A player's screenshot: the window's picture as a PNG file in the folder the program runs in,
// under a name no earlier screenshot has taken.
#pragma once

#include <string>

#include "platform/host/Host.h"

namespace host {

// Writes <program>-YYYYMMDD-HHMMSS.png (korvane-... for the game) (with -2, -3 ... when that exists) in the current folder;
// returns the file's absolute path, empty on failure.
std::string SaveScreenshotHere(const HostPixels& picture);

}  // namespace host
