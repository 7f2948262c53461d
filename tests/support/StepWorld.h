// A 320 x 200 world that runs a test's step in every frame, after reading the keyboard and
// before the engine's own update, and counts its frames.
#pragma once

#include <functional>
#include <utility>

#include "engine/GameWorld.h"
#include "engine/Vorn2dEngine.h"
#include "platform/win/WinApi.h"

namespace test_support {

class TStepWorld : public TVornGameWorld {
 public:
  TStepWorld(TVorn2dEngine* AEngine, std::function<void(TStepWorld&)> AStep)
      : TVornGameWorld(GetTickCount(), AEngine, 0, 0, 320, 200), Step(std::move(AStep)) {}
  bool UpdateFrame(uint32_t Now) override {
    ++Frames;
    Engine->ReadKeyboard();
    if (Step) Step(*this);
    return TVornGameWorld::UpdateFrame(Now);
  }
  std::function<void(TStepWorld&)> Step;
  int Frames = 0;
};

}  // namespace test_support
