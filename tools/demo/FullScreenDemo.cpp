// The engine's full-screen path on the real host: a form whose engine panel is not windowed
// takes the whole screen at the panel's size, scaled by the host. It runs until the window
// manager closes it or the process is stopped.
#include <cstdio>
#include <exception>

#include "engine/Vorn2dEngineUnit.h"
#include "tests/support/EngineForm.h"

namespace {

// The game's form and panel, the panel not windowed; a dark blue background, so the
// full-screen picture is easy to tell.
class TFullScreenForm : public test_support::TEngineForm {
 public:
  explicit TFullScreenForm(TComponent* AOwner)
      : TEngineForm(AOwner,
                    {.caption = "Korvane full screen", .backColour = 0x804000, .windowed = false}) {
    OnCreate = [this](TObject*) { Engine->Start(this); };
    OnClose = [this](TObject*, TCloseAction&) { Engine->ReleaseDisplay(); };
  }
};

TFullScreenForm* FullScreenForm = nullptr;

}  // namespace

int main() {
  try {
    TApplication application;
    Vorn2dEngineInitialization();
    Application->Initialize();
    Application->CreateForm(FullScreenForm);
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvane_fullscreen: %s\n", e.what());
    return 1;
  }
  return 0;
}
