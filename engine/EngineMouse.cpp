// The mouse at any time: its place over the panel in every frame, and each button's presses and
// releases since the last frame, beside the press handling of overlay controls (which keeps its own fields).
#include "engine/Vorn2dEngine.h"
#include "engine/WorldArithmetic.h"

namespace {

size_t ButtonBit(TMouseButton Button) {
  switch (Button) {
    case mbRight:
      return 1;
    case mbMiddle:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

// A windowed display shows its frame one pixel left of the panel, so the pixel under the mouse
// is one to the right of the panel coordinate the press handling computes.
void TVorn2dEngine::TrackMouse(int X, int Y) {
  // In 64 bits, held at the range's ends: a point far off the panel stays off it.
  FMousePosX = Windowed ? world_arithmetic::Saturated(int64_t{X} - Left() + 1) : X;
  FMousePosY = Windowed ? world_arithmetic::Saturated(int64_t{Y} - Top()) : Y;
  FMouseOverPanel = FMousePosX >= 0 && FMousePosY >= 0 && FMousePosX < Width() &&
                    FMousePosY < Height();
}

void TVorn2dEngine::MouseMove(TObject*, TShiftState, int X, int Y) { TrackMouse(X, Y); }

bool TVorn2dEngine::MouseButtonDown(TMouseButton Button) const {
  return FMouseHeld.test(ButtonBit(Button));
}

bool TVorn2dEngine::MousePressedSinceLastFrame(TMouseButton Button) const {
  return FMousePressed.test(ButtonBit(Button));
}

bool TVorn2dEngine::MouseReleasedSinceLastFrame(TMouseButton Button) const {
  return FMouseReleased.test(ButtonBit(Button));
}

void TVorn2dEngine::TakeMousePresses() {
  FMousePressed = FMousePressPending;
  FMouseReleased = FMouseReleasePending;
  FMousePressPending.reset();
  FMouseReleasePending.reset();
}
