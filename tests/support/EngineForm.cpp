// The engine form with the game's design values, and the application that holds it.
#include "tests/support/EngineForm.h"

namespace test_support {

// Builds a form owning one engine panel and steps that engine through the application's idle
// handler. The constructor creates Engine before calling Apply, which writes through that pointer.
// Start shows the form and handles its messages before the engine starts on it, and Frame advances
// the clock before its idle call.
TEngineForm::TEngineForm(TComponent* AOwner, const EngineFormOptions& Options) : TForm(AOwner) {
  SetBounds(91, 47, 840, 655);
  Engine = CreateComponent<TVorn2dEngine>(this);
  Engine->SetParent(this);
  Engine->SetBounds(16, 8, 800, 600);
  Apply(Options);
}

void TEngineForm::Apply(const EngineFormOptions& Options) {
  SetCaption(Options.caption);
  Engine->SetVisible(Options.panelVisible);
  Engine->ColouredBack = Options.colouredBack;
  Engine->BkColour = Options.backColour;
  Engine->ShowFPS = Options.showFPS;
  Engine->Windowed = Options.windowed;
}

EngineOnForm::EngineOnForm(const EngineFormOptions& options, const std::string& title)
    : app_(std::make_unique<TApplication>()) {
  if (!title.empty()) app_->Title = title;
  app_->CreateForm(form_);  // with the default options, which these then replace
  form_->Apply(options);
}

EngineOnForm::~EngineOnForm() = default;

void EngineOnForm::Start() {
  form_->Show();
  app_->ProcessMessages();
  form_->Engine->Start(form_);
}

bool EngineOnForm::Idle() {
  // Stays true if the handler leaves it alone, so Idle then returns false and reports no further
  // work.
  bool done = true;
  app_->OnIdle(app_.get(), done);
  FlushWindows();
  return !done;
}

bool EngineOnForm::Frame(host::HeadlessHost& host) {
  host.AdvanceTicks(1);
  return Idle();
}

}  // namespace test_support
