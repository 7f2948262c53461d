// A player's screenshot: the window's picture as a PNG file in the screenshot folder, under a
// name no earlier screenshot has taken. The folder is KORVANE_SCREENSHOTS when set (the
// installed launcher sets it to the player's pictures folder), else the one the program runs in.
#pragma once

#include <string>

#include "platform/host/Host.h"

namespace host {

// Writes <program>-YYYYMMDD-HHMMSS.png (korvane-... for the game; with -2, -3 ... when that
// exists) in the screenshot folder, made if missing: KORVANE_SCREENSHOTS when set, else the
// current folder. Returns the file's absolute path, empty on failure.
std::string SaveScreenshotHere(const HostPixels& picture);

}  // namespace host
