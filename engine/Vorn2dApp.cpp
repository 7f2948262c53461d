// The ready-made program: the form with its engine panel, the start in the order the engine
// needs (window shown, engine started, world attached after the start), the frame count and
// the --frames limit, and the errors on their way to standard error and the exit status.
#include "engine/Vorn2dApp.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "platform/win/Cp1251.h"
#include "platform/win/WinApi.h"

namespace {

// Where the form opens on the screen: clear of a desktop's panels.
constexpr int kFormLeft = 80;
constexpr int kFormTop = 60;

// The frame count of "--frames N" or "--frames=N"; Error says why a value is no count.
int FramesArgument(int argc, char** argv, int Default, std::string& Error) {
  const std::string option = "--frames";
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const std::string arg = argv[i];
    std::string value;
    if (arg == option) {
      value = i + 1 < argc && argv[i + 1] != nullptr ? argv[i + 1] : "";
    } else if (arg.rfind(option + "=", 0) == 0) {
      value = arg.substr(option.size() + 1);
    } else {
      continue;
    }
    char* end = nullptr;
    const long frames = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || frames < 1 || frames > 1000000000L) {
      Error = "--frames needs a whole number of frames of at least 1, not \"" + value + "\"";
      return 0;
    }
    return static_cast<int>(frames);
  }
  return Default;
}

}  // namespace

TVorn2dForm::TVorn2dForm(TComponent* AOwner) : TForm(AOwner) {
  Engine = CreateComponent<TVorn2dEngine>(this);
  Engine->SetParent(this);
  Engine->SetVisible(false);
  Engine->Windowed = true;
  Engine->ColouredBack = true;
  Engine->BkColour = clBlack;
  Layout(kFormLeft, kFormTop, 640, 480);
  OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Engine->MouseDown(Sender, Button, Shift, X, Y);
  };
  OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    Engine->MouseUp(Sender, Button, Shift, X, Y);
  };
  OnClose = [this](TObject*, TCloseAction&) { Engine->ReleaseDisplay(); };
}

// A windowed display shows its frame one pixel left of the panel, so the panel sits one pixel
// in from the client area's left edge: the frame then fills the client area exactly.
void TVorn2dForm::Layout(int Left, int Top, int Width, int Height) {
  SetBounds(Left, Top, Width + kFrameLeft + kFrameRight, Height + kFrameTop + kFrameBottom);
  Engine->SetBounds(1, 0, Width, Height);
}

TVorn2dApp::TVorn2dApp(int argc, char** argv, std::string Caption, int Width, int Height,
                       int DefaultFrames)
    : FCaption(std::move(Caption)), FWidth(Width), FHeight(Height) {
  FFrameLimit = FramesArgument(argc, argv, DefaultFrames, FArgumentError);
}

// The world goes before the engine panel it belongs to, which goes with the application.
TVorn2dApp::~TVorn2dApp() {
  if (FForm != nullptr) FForm->Engine->SetWorld(nullptr);
  FWorld.reset();
  FApplication.reset();
}

TVorn2dEngine& TVorn2dApp::Engine() {
  return *Form().Engine;
}

TVorn2dForm& TVorn2dApp::Form() {
  if (FForm == nullptr) {
    TVorn2dEngine::RaiseUsageError("TVorn2dApp",
                                   "the window opens in Run; use the engine, the "
                                   "form and the world inside Run's set-up");
  }
  return *FForm;
}

TVornGameWorld& TVorn2dApp::World() {
  if (!FWorld) Form();  // raises: no window, so no world yet
  return *FWorld;
}

void TVorn2dApp::AttachWorld(std::unique_ptr<TVornGameWorld> World) {
  Engine().SetWorld(World.get());
  FWorld = std::move(World);
}

void TVorn2dApp::Open() {
  FApplication = std::make_unique<TApplication>();
  FApplication->Title = FCaption;
  FApplication->Initialize();
  FApplication->CreateForm(FForm);
  FForm->SetCaption(FCaption);
  FForm->Layout(kFormLeft, kFormTop, FWidth, FHeight);
  FForm->Show();
  FApplication->ProcessMessages();
  Engine().BkColour = Background;
  // Start clears the world, so the world is attached after it.
  Engine().Start(FForm);
  AttachWorld(std::make_unique<TVornGameWorld>(GetTickCount(), &Engine(), 0, 0, FWidth, FHeight));
  // Frames are counted where the engine's idle hook runs them; a frame's error is still shown
  // by the application, and remembered for the exit status.
  TIdleEvent engineIdle = FApplication->OnIdle;
  FApplication->OnIdle = [this, engineIdle](TObject* Sender, bool& Done) {
    const uint32_t before = FForm->Engine->FLastTick;
    const auto count = [&] {
      if (FForm->Engine->FLastTick != before) ++FFrames;
    };
    try {
      engineIdle(Sender, Done);
    } catch (...) {
      count();
      FFrameFailed = true;
      throw;
    }
    count();
  };
}

void TVorn2dApp::Report(const std::exception& Error) {
  std::fprintf(stderr, "%s: %s\n", win::Cp1251ToUtf8(FCaption).c_str(),
               win::Cp1251ToUtf8(Error.what()).c_str());
}

void TVorn2dApp::Close() {
  if (FForm == nullptr) return;
  FForm->Close();
  // What is left in the queue goes, the request to end included, so none is left for later.
  FApplication->ProcessMessages();
  FForm->Engine->SetWorld(nullptr);
  FWorld.reset();
}

int TVorn2dApp::Run(const std::function<void(TVorn2dApp&)>& Setup) {
  if (!FArgumentError.empty()) {
    Report(std::invalid_argument(FArgumentError));
    return 2;
  }
  try {
    Open();
    if (Setup) Setup(*this);
  } catch (const std::exception& e) {
    Report(e);
    Close();
    return 1;
  }
  bool failed = false;
  while (!FApplication->Terminated()) {
    FApplication->HandleMessage();
    if (FFrameLimit > 0 && FFrames >= FFrameLimit) {
      try {
        if (OnLastFrame) OnLastFrame(*this);
      } catch (const std::exception& e) {
        Report(e);
        failed = true;
      }
      break;
    }
  }
  Close();
  // A signal or a lost display closed the window: the status says so.
  return ExitStatusAfterSession(failed || FFrameFailed ? 1 : 0);
}

TVornSound& TVorn2dApp::Sound(const std::string& FileName) {
  TVornGameWorld& world = World();
  for (const auto& sound : world.Sounds) {
    if (sound->FileName == FileName) return *sound;
  }
  return *world.Sounds[static_cast<size_t>(world.AddSound(FileName))];
}
