// The engine on a form as the game lays it out: an 800 x 600 windowed engine panel at (16, 8)
// on an 840 x 655 form, with options for what tests, benchmarks and tools set differently; and
// the application holding such a form, which starts its engine and steps its frames. Without
// GoogleTest.
#pragma once

#include <memory>
#include <string>

#include "engine/Vorn2dEngine.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"

namespace test_support {

// Defaults are the game's own form (app/KorvaneMain.cpp).
struct EngineFormOptions {
  std::string caption = "Korvane";  // a form's own is empty
  bool panelVisible = false;        // the game hides the panel; the display draws over it
  bool colouredBack = true;
  TColor backColour = 0;
  bool showFPS = true;
  bool windowed = true;
};

class TEngineForm : public TForm {
 public:
  explicit TEngineForm(TComponent* AOwner, const EngineFormOptions& Options = {});
  // Sets everything the options name, as the constructor does; before the engine starts.
  void Apply(const EngineFormOptions& Options);
  TVorn2dEngine* Engine;
};

// An application (titled when title is not empty) that made a TEngineForm as its main form on
// the installed host.
class EngineOnForm {
 public:
  explicit EngineOnForm(const EngineFormOptions& options = {}, const std::string& title = "");
  ~EngineOnForm();
  EngineOnForm(const EngineOnForm&) = delete;
  EngineOnForm& operator=(const EngineOnForm&) = delete;

  // Shows the form, lets it handle its messages and starts its engine on it.
  void Start();
  // One idle call of the application, then the windows' update; true when the idle handler
  // asks to be called again.
  bool Idle();
  // Moves the headless clock on by one timer step, then Idle.
  bool Frame(host::HeadlessHost& host);

  TApplication& App() const { return *app_; }
  TEngineForm& Form() const { return *form_; }
  TVorn2dEngine& Engine() const { return *form_->Engine; }

 private:
  std::unique_ptr<TApplication> app_;
  TEngineForm* form_ = nullptr;  // owned by the application
};

}  // namespace test_support
