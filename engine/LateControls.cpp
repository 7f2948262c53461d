// Overlay controls placed on the engine panel after Start: Start builds the surfaces of the
// controls it finds, so a later one gets its surfaces before the first frame that draws it,
// instead of failing to draw in every frame.
#include "engine/Vorn2dEngine.h"

void TVorn2dEngine::BuildLateControls() {
  // A start that failed part way leaves its controls as they are, as the start left them.
  if (!FStartDone) return;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* control = dynamic_cast<TVornStatic*>(Controls(i));
    if (control == nullptr || control->FEngine != nullptr) continue;
    try {
      control->CreateSurfaces(this);
    } catch (...) {
      // Its error is told once: the control is not drawn in the frames after.
      control->IsVisible = false;
      throw;
    }
  }
}
