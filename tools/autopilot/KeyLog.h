// A run's key states, one per frame, with the seed the run started from: written by a recording
// run, read back by a replay, which presses the same keys in the same frames and so plays the
// same game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/autopilot/Pilot.h"

namespace autopilot {

struct KeyLog {
  uint32_t seed = 0;
  std::vector<KeyState> frames;
};

// Text: the line "korvane-keys 1", the line "seed <n>", then one line per frame with its key
// state as a number (bits of Key). Throws std::runtime_error when the file cannot be written.
void SaveKeyLog(const KeyLog& Log, const std::string& FileName);
// Throws std::runtime_error naming the file and the line when it cannot be read or is not a
// key log.
KeyLog LoadKeyLog(const std::string& FileName);

}  // namespace autopilot
