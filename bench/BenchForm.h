// The form the engine benchmarks run on: an 800 x 600 windowed engine panel with a coloured
// background, placed as the game places its own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"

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

// The headless host, the application and a started engine on a TBenchForm, in a scratch folder
// of the given name (where the benchmark writes its pictures), made once per benchmark program.
struct TBenchScene {
  explicit TBenchScene(const std::string& FolderName) {
    host::InstallHost(std::make_unique<host::HeadlessHost>());
    const auto folder = std::filesystem::temp_directory_path() / FolderName;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    TVorn2dEngine::StartLog();
    FillSinCosTables();
  }
  // Creates and shows the form and starts its engine; after the program's own start-up.
  void StartEngine() {
    app = std::make_unique<TApplication>();
    app->CreateForm(form);
    form->Show();
    app->ProcessMessages();
    form->Engine->Start(form);
  }
  std::unique_ptr<TApplication> app;
  TBenchForm* form = nullptr;
};
