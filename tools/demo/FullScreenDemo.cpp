// The engine's full-screen path on the real host: a form whose engine panel is not windowed
// takes the whole screen at the panel's size, scaled by the host. It runs until the window
// manager closes it or the process is stopped.
#include <cstdio>
#include <exception>

#include "engine/Vorn2dEngine.h"
#include "engine/Vorn2dEngineUnit.h"

namespace {

class TFullScreenForm : public TForm {
 public:
  explicit TFullScreenForm(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(91, 47, 840, 655);
    SetCaption("Korvane full screen");
    Engine = CreateComponent<TVorn2dEngine>(this);
    Engine->SetParent(this);
    Engine->SetBounds(16, 8, 800, 600);
    Engine->SetVisible(false);
    Engine->ColouredBack = true;
    Engine->BkColour = 0x804000;  // a dark blue, so the full-screen picture is easy to tell
    Engine->ShowFPS = true;
    Engine->Windowed = false;
    OnCreate = [this](TObject*) { Engine->Start(this); };
    OnClose = [this](TObject*, TCloseAction&) { Engine->ReleaseDisplay(); };
  }
  TVorn2dEngine* Engine;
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
