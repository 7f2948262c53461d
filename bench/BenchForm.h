// The form the engine benchmarks run on: an 800 x 600 windowed engine panel with a coloured
// background, placed as the game places its own.
#pragma once

#include "engine/Vorn2dEngine.h"
#include "platform/forms/Forms.h"

class TBenchForm : public TForm {
 public:
  explicit TBenchForm(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(91, 47, 840, 655);
    Engine = CreateComponent<TVorn2dEngine>(this);
    Engine->SetParent(this);
    Engine->SetBounds(16, 8, 800, 600);
    Engine->ColouredBack = true;
    Engine->Windowed = true;
  }
  TVorn2dEngine* Engine;
};
