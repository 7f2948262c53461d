// A recorded run of a Vorn2dApp program: the seed of its random numbers and, for every frame it
// drew, the frame's tick (counted from the engine's start), the key transitions the frame took
// and the mouse events that came before it, each at its own tick. A replay presses the same
// keys and clicks in the same frames and so plays the same game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vorn2dEngine.h"

struct TVornMouseRecord {
  char Kind = 'v';  // 'd' a press, 'u' a release, 'v' a move
  int Button = 1;   // 1 left, 2 right, 3 middle
  int X = 0, Y = 0;  // the form's client coordinates
  uint32_t Tick = 0;
};

struct TVornInputFrame {
  uint32_t Tick = 0;
  std::vector<TVornMouseRecord> Mouse;  // before the frame, in order
  std::vector<TVorn2dEngine::TKeyTransition> Keys;
};

struct TVornInputLog {
  uint32_t Seed = 0;
  std::vector<TVornInputFrame> Frames;

  // Text: "vorn2d-input 1", "seed <n>", then one line per frame: its tick, then the mouse
  // events ("d1:x,y@tick", "u1:x,y@tick", "v:x,y@tick") and the key transitions ("k57+",
  // "k57-"). Throws std::runtime_error naming the file when it cannot be written.
  void Save(const std::string& FileName) const;
  // Throws std::runtime_error naming the file and line when it cannot be read or is no log.
  static TVornInputLog Load(const std::string& FileName);
};
