// The engine tests' fixture, tests/support's engine on the game's form, and a world whose
// per-frame answer and calls the tests can see.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Vorn2dEngine.h"
#include "tests/support/EngineTest.h"

namespace engine_test {

using test_support::EngineTest;

// Records the frames the engine runs instead of running the world's own update.
class TRecordingWorld : public TVornGameWorld {
 public:
  TRecordingWorld() : TVornGameWorld(0, nullptr, 0, 0, 15000, 3000) {}
  bool UpdateFrame(uint32_t Tick) override {
    Ticks.push_back(Tick);
    return Answer;
  }
  bool Answer = true;
  std::vector<uint32_t> Ticks;
};

}  // namespace engine_test
