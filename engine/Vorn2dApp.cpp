// The ready-made program: the form with its engine panel, the start in the order the engine
// needs (window shown, engine started, world attached after the start), the frame count and
// the --frames limit, and the errors on their way to standard error and the exit status.
#include "engine/Vorn2dApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <stdexcept>

#include "base/BasaltBase.h"
#include "engine/Map.h"
#include "engine/Random.h"
#include "platform/win/Cp1251.h"
#include "platform/win/WinApi.h"

namespace {

// Where the form starts before it is centred on the screen.
constexpr int kFormLeft = 80;
constexpr int kFormTop = 60;

// Where a form of the given outer size sits centred on the work area, its top-left corner kept
// inside the area when the form is larger than it.
TPoint CentredOnWorkArea(int OuterWidth, int OuterHeight) {
  RECT area{0, 0, 0, 0};
  if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0) || area.right <= area.left) {
    return {kFormLeft, kFormTop};
  }
  const int left = area.left + std::max(0, (area.right - area.left - OuterWidth) / 2);
  const int top = area.top + std::max(0, (area.bottom - area.top - OuterHeight) / 2);
  return {left, top};
}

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

// The value of "--Name FILE" or "--Name=FILE"; empty when not given.
std::string FileArgument(int argc, char** argv, const std::string& Name, std::string& Error) {
  const std::string option = "--" + Name;
  for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind(option + "=", 0) == 0) return arg.substr(option.size() + 1);
    if (arg != option) continue;
    if (i + 1 < argc && argv[i + 1] != nullptr && argv[i + 1][0] != '\0') return argv[i + 1];
    Error = option + " needs a file name";
  }
  return {};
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
  OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
    Engine->MouseMove(Sender, Shift, X, Y);
  };
  OnClose = [this](TObject*, TCloseAction&) { Engine->ReleaseDisplay(); };
}

// A windowed display shows its frame one pixel left of the panel, so the panel sits one pixel
// in from the client area's left edge: the frame then fills the client area exactly.
void TVorn2dForm::Layout(int Left, int Top, int Width, int Height) {
  SetBounds(Left, Top, Width + kFrameLeft + kFrameRight, Height + kFrameTop + kFrameBottom);
  Engine->SetBounds(1, 0, Width, Height);
}

void TVorn2dForm::LayoutCentred(int Width, int Height) {
  const TPoint at = CentredOnWorkArea(Width + kFrameLeft + kFrameRight,
                                      Height + kFrameTop + kFrameBottom);
  Layout(at.x, at.y, Width, Height);
}

TVorn2dApp::TVorn2dApp(int argc, char** argv, std::string Caption, int Width, int Height,
                       int DefaultFrames)
    : FCaption(std::move(Caption)), FWidth(Width), FHeight(Height) {
  FFrameLimit = FramesArgument(argc, argv, DefaultFrames, FArgumentError);
  FRecordFile = FileArgument(argc, argv, "record", FArgumentError);
  FReplayFile = FileArgument(argc, argv, "replay", FArgumentError);
  // Both at once: the replay is recorded again, as it plays.
}

// The world goes before the engine panel it belongs to, which goes with the application.
TVorn2dApp::~TVorn2dApp() {
  DetachWorld();
  FWorld.reset();
  FReplacedWorlds.clear();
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

// SetWorld(nullptr) would build the map once more, after the display has gone.
void TVorn2dApp::DetachWorld() {
  if (FForm == nullptr) return;
  TVorn2dEngine& engine = *FForm->Engine;
  engine.FWorld = nullptr;
  if (engine.Map() != nullptr) engine.Map()->World = nullptr;
}

void TVorn2dApp::Quit() {
  if (FForm != nullptr) FForm->Close();
}

bool TVorn2dApp::SaveGame(const std::string& FileName, std::string& Error) {
  TVornMap* map = Engine().Map();
  if (map == nullptr) return World().SaveToFile(FileName, Error);
  return map->SaveGameFile(FileName, Error);
}

bool TVorn2dApp::LoadGame(const std::string& FileName, std::string& Error) {
  TVornMap* map = Engine().Map();
  if (map == nullptr) return World().LoadFromFile(FileName, Error);
  return map->LoadFromFile(FileName, Error);
}

void TVorn2dApp::AttachWorld(std::unique_ptr<TVornGameWorld> World) {
  Engine().SetWorld(World.get());
  if (FWorld != nullptr && Engine().FInFrame) FReplacedWorlds.push_back(std::move(FWorld));
  FWorld = std::move(World);
}

void TVorn2dApp::Open() {
  FApplication = std::make_unique<TApplication>();
  FApplication->Title = FCaption;
  FApplication->Initialize();
  FApplication->CreateForm(FForm);
  FForm->SetCaption(FCaption);
  FForm->LayoutCentred(FWidth, FHeight);
  FForm->Show();
  FApplication->ProcessMessages();
  Engine().BkColour = Background;
  // Start clears the world, so the world is attached after it.
  Engine().Start(FForm);
  AttachWorld(std::make_unique<TVornGameWorld>(GetTickCount(), &Engine(), 0, 0, FWidth, FHeight));
  // Frames are counted where the engine's idle hook runs them; a frame's error is still shown
  // by the application, and remembered for the exit status.
  // A paused engine draws nothing, so the ticks that pass meanwhile are counted as well.
  TIdleEvent engineIdle = FApplication->OnIdle;
  FLastCountedTick = FForm->Engine->FLastTick;
  FStartTick = FForm->Engine->FLastTick;
  if (!FRecordFile.empty() || !FReplayFile.empty()) RecordMouse();
  FApplication->OnIdle = [this, engineIdle](TObject* Sender, bool& Done) {
    // A replay draws its frames at the ticks the recording drew them, after the mouse events
    // that came before each; between them the engine waits.
    if (!FReplayFile.empty() && !ReplayDue()) {
      Done = false;
      return;
    }
    const uint32_t before = FForm->Engine->FLastTick;
    const bool running = FForm->Engine->FRunning;
    const auto count = [&] {
      const uint32_t last = FForm->Engine->FLastTick;
      if (last != before) {
        ++FFrames;
        ++FTicks;
        FLastCountedTick = last;
      } else if (!running && GetTickCount() != FLastCountedTick) {
        FLastCountedTick = GetTickCount();
        ++FTicks;
      }
    };
    try {
      engineIdle(Sender, Done);
    } catch (...) {
      FReplacedWorlds.clear();
      count();
      RecordFrame(before);
      FFrameFailed = true;
      throw;
    }
    FReplacedWorlds.clear();
    count();
    RecordFrame(before);
  };
}

void TVorn2dApp::RecordMouse() {
  const auto wrap = [this](char Kind, TMouseButton Button, int X, int Y) {
    if (FRecordFile.empty()) return;
    const int button = Button == mbRight ? 2 : Button == mbMiddle ? 3 : 1;
    FPendingMouse.push_back({Kind, button, X, Y, GetTickCount() - FStartTick});
  };
  auto down = FForm->OnMouseDown;
  FForm->OnMouseDown = [wrap, down](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    wrap('d', B, X, Y);
    if (down) down(S, B, Sh, X, Y);
  };
  auto up = FForm->OnMouseUp;
  FForm->OnMouseUp = [wrap, up](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    wrap('u', B, X, Y);
    if (up) up(S, B, Sh, X, Y);
  };
  auto move = FForm->OnMouseMove;
  FForm->OnMouseMove = [wrap, move](TObject* S, TShiftState Sh, int X, int Y) {
    wrap('v', mbLeft, X, Y);
    if (move) move(S, Sh, X, Y);
  };
}

void TVorn2dApp::RecordFrame(uint32_t TickBefore) {
  TVorn2dEngine& engine = *FForm->Engine;
  if (FRecordFile.empty() || engine.FLastTick == TickBefore) return;
  TVornInputFrame frame;
  frame.Tick = engine.FLastTick - FStartTick;
  frame.Mouse = std::move(FPendingMouse);
  FPendingMouse.clear();
  frame.Keys = engine.TakeFrameKeyTransitions();
  FRecord.Frames.push_back(std::move(frame));
}

bool TVorn2dApp::ReplayDue() {
  TVorn2dEngine& engine = *FForm->Engine;
  const uint32_t now = GetTickCount() - FStartTick;
  if (FReplayFrame >= FReplay.Frames.size()) {
    FReplayDone = true;
    return false;
  }
  // The next frame's mouse events as they fall due (a click while paused resumes the game
  // before the frame after it).
  const TVornInputFrame& frame = FReplay.Frames[FReplayFrame];
  while (FReplayMouse < frame.Mouse.size() && frame.Mouse[FReplayMouse].Tick <= now) {
    const TVornMouseRecord& m = frame.Mouse[FReplayMouse++];
    const TMouseButton button = m.Button == 2 ? mbRight : m.Button == 3 ? mbMiddle : mbLeft;
    if (m.Kind == 'd') {
      SetCapture(FForm->Handle());  // the form holds the mouse while a button is down on it
      if (FForm->OnMouseDown) FForm->OnMouseDown(FForm, button, 0, m.X, m.Y);
    } else if (m.Kind == 'u') {
      if (FForm->OnMouseUp) FForm->OnMouseUp(FForm, button, 0, m.X, m.Y);
      ReleaseCapture();
    } else if (FForm->OnMouseMove) {
      FForm->OnMouseMove(FForm, 0, m.X, m.Y);
    }
  }
  if (now < frame.Tick) return false;
  engine.ReplayKeyTransitions(frame.Keys);
  ++FReplayFrame;
  FReplayMouse = 0;
  return true;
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
  DetachWorld();
  FWorld.reset();
  FReplacedWorlds.clear();
}

int TVorn2dApp::Run(const std::function<void(TVorn2dApp&)>& Setup) {
  if (!FArgumentError.empty()) {
    Report(std::invalid_argument(FArgumentError));
    return 2;
  }
  FFatalErrorsBefore = FatalErrorCount();
  try {
    // A recorded run starts its random numbers from a seed it writes down; a replay from that.
    if (!FReplayFile.empty()) {
      FReplay = TVornInputLog::Load(FReplayFile);
      FRecord.Seed = FReplay.Seed;
    } else if (!FRecordFile.empty()) {
      FRecord.Seed = static_cast<uint32_t>(std::time(nullptr)) ^ 0x9E3779B9u;
    }
    if (!FRecordFile.empty() || !FReplayFile.empty()) {
      SetRandomizeSeed(FRecord.Seed);
      RandSeed(FRecord.Seed);
    }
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
    if ((FFrameLimit > 0 && FTicks >= FFrameLimit) || FReplayDone) {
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
  if (!FRecordFile.empty()) {
    try {
      FRecord.Save(FRecordFile);
    } catch (const std::exception& e) {
      Report(e);
      failed = true;
    }
  }
  // The object stream's fatal errors end the program through the message loop.
  const bool fatal = FatalErrorCount() != FFatalErrorsBefore;
  // A signal or a lost display closed the window: the status says so.
  return ExitStatusAfterSession(failed || FFrameFailed || fatal ? 1 : 0);
}

TVornSound& TVorn2dApp::Sound(const std::string& FileName) {
  TVornGameWorld& world = World();
  for (const auto& sound : world.Sounds) {
    if (sound->FileName == FileName) return *sound;
  }
  return *world.Sounds[static_cast<size_t>(world.AddSound(FileName))];
}
