// The main form with its design-time values, its handlers and the program's entry sequence.
#include "app/KorvaneMain.h"

#include <vector>

#include "base/BasaltBase.h"
#include "base/DebugReports.h"
#include "engine/Random.h"
#include "engine/Vorn2dEngineUnit.h"
#include "map/Vorn2dMap.h"
#include "platform/win/Player.h"

// RunKorvane starts the units, has the application create Form1 and run the message loop, then
// finalises the units. The form's constructor builds the engine panel with its overlay controls
// and wires the form's events; FormCreate then starts the engine and makes the world. OwnedWorld
// owns that world, while GameWorld and the engine hold plain pointers to it, so ReleaseGameWorld
// has to clear both before the world is destroyed. Mouse events on the form are passed on to the
// engine.
TForm1* Form1 = nullptr;

namespace {

std::unique_ptr<TKorvaneWorld> OwnedWorld;
std::unique_ptr<TKorvaneWorld> FinishedWorld;

}  // namespace

void ReleaseGameWorld() {
  if (Form1 != nullptr && Form1->Engine != nullptr) Form1->Engine->SetWorld(nullptr);
  GameWorld = nullptr;
  OwnedWorld.reset();
  FinishedWorld.reset();
}

void StartNewGame() {
  if (Form1 != nullptr) Form1->StartNewGame();
}

void ForgetFinishedGame(const TKorvaneWorld* Current) {
  if (FinishedWorld && FinishedWorld.get() != Current) FinishedWorld.reset();
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetBounds(91, 47, 840, 655);
  SetCaption("Korvane");
  SetColor(clBtnFace);
  Font()->Charset = DEFAULT_CHARSET;
  Font()->Color = clWindowText;
  Font()->Height = -16;
  Font()->Name = "MS Sans Serif";
  Font()->Style = 0;
  PixelsPerInch = 96;
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    FormMouseDown(Sender, Button, Shift, X, Y);
  };
  OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    FormMouseUp(Sender, Button, Shift, X, Y);
  };

  Engine = CreateComponent<TVorn2dEngine>(this);
  Engine->Name = "Engine";
  Engine->SetParent(this);
  Engine->SetBounds(16, 8, 800, 600);
  Engine->SetVisible(false);
  Engine->ColouredBack = true;
  Engine->BkColour = 0;
  Engine->ShowFPS = true;
  Engine->Windowed = true;
  Engine->FName = "Back.bmp";  // never loaded: the background is coloured

  FLB = CreateComponent<TLabel>(this);
  FLB->Name = "FLB";
  FLB->ParentFont = false;
  FLB->SetParent(this);
  FLB->SetAutoSize(false);
  FLB->SetBounds(280, 528, 47, 28);
  FLB->SetCaption("FLB");
  FLB->Font()->Name = "Times New Roman";
  FLB->Font()->Height = -24;
  FLB->Font()->Style = fsBold | fsItalic;
  FLB->Font()->Color = 16744576;

  VornStatic1 = CreateLifeIcon("VornStatic1", 1);
  VornStatic2 = CreateLifeIcon("VornStatic2", 24);
  VornStatic3 = CreateLifeIcon("VornStatic3", 48);

  VornButton1 = CreateComponent<TVornButton>(this);
  VornButton1->Name = "VornButton1";
  VornButton1->SetParent(Engine);
  VornButton1->SetBounds(696, 8, 80, 40);
  VornButton1->Picture()->Bitmap()->LoadFromResourceName(GetModuleHandle(nullptr),
                                                        "PauseButton.bmp");
  VornButton1->SetAutoSize(true);
  VornButton1->PictureChanged();
  VornButton1->Transparent = true;
  VornButton1->TransColor = clBlack;
  VornButton1->IsVisible = true;
  VornButton1->HasAlternate = true;
  VornButton1->Alternate = "PAUSEA.BMP";
  VornButton1->OnPressed = [this](TObject* Sender) { VornButton1Pressed(Sender); };

  VornText1 = CreateComponent<TVornText>(this);
  VornText1->Name = "VornText1";
  VornText1->SetParent(Engine);
  VornText1->SetBounds(224, 8, 329, 65);
  VornText1->Transparent = true;
  VornText1->IsVisible = true;
  VornText1->TransColor = clBlack;
  VornText1->Font = 0;
  VornText1->Text = "Korvane";
  VornText1->Background = 12615935;
  ShowWindowIcon();
}

void TForm1::ShowWindowIcon() {
  TBitmap icon;
  icon.LoadFromResourceName(GetModuleHandle(nullptr), "KorvaneIcon.bmp");
  const int width = icon.Width(), height = icon.Height();
  if (width <= 0 || height <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // TColor is 0x00BBGGRR; the window system's pixels are 0x00RRGGBB.
      const TColor c = icon.Canvas()->Pixels(x, y);
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
  }
  // The picture's top-left colour is its background.
  SetWindowIcon(Handle(), pixels.data(), width, height, pixels.front());
}

// The life icon's picture is stored with the form, that is, compiled into the program.
TVornStatic* TForm1::CreateLifeIcon(const char* IconName, int Left) {
  auto* icon = CreateComponent<TVornStatic>(this);
  icon->Name = IconName;
  icon->SetParent(Engine);
  icon->SetBounds(Left, 1, 21, 34);
  icon->Picture()->Bitmap()->LoadFromResourceName(GetModuleHandle(nullptr), "LifeIcon.bmp");
  icon->SetAutoSize(true);
  icon->PictureChanged();
  icon->Transparent = true;
  icon->TransColor = clBlack;
  icon->IsVisible = true;
  return icon;
}

// The world goes before the engine panel it draws on, which the form's components outlive.
TForm1::~TForm1() {
  // The engine test leaves GameWorld alone when it already belongs to another form's engine.
  if (GameWorld != nullptr && GameWorld->Engine == Engine) ReleaseGameWorld();
}

void TForm1::FormCreate(TObject*) {
  RegisterFont(0, FLB->Font());
  Engine->Start(Form1);
  Randomize();
  Lives = 3;
  ReleaseGameWorld();
  OwnedWorld = std::make_unique<TKorvaneWorld>(GetTickCount(), Engine);
  GameWorld = OwnedWorld.get();
  Engine->SetWorld(GameWorld);
  // A person first reads the help; tests and the autopilot start at once.
  if (win::HostHasPlayer()) GameWorld->WaitForPlayer();
}

void TForm1::StartNewGame() {
  // The finished world is in the middle of its frame: it goes at the new one's first frame.
  FinishedWorld = std::move(OwnedWorld);
  Lives = 3;
  for (TVornStatic* icon : {VornStatic1, VornStatic2, VornStatic3}) icon->IsVisible = true;
  OwnedWorld = std::make_unique<TKorvaneWorld>(GetTickCount(), Engine);
  GameWorld = OwnedWorld.get();
  Engine->SetWorld(GameWorld);
}

void TForm1::FormClose(TObject*, TCloseAction&) { Engine->ReleaseDisplay(); }

void TForm1::FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (GameWorld != nullptr) GameWorld->PlayerIsHere();
  Engine->MouseDown(Sender, Button, Shift, X, Y);
}

void TForm1::FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Engine->MouseUp(Sender, Button, Shift, X, Y);
}

void InitializeKorvaneUnits() {
  // The units start in their dependency order: reports, object base, tile maps, engine.
  BasaltReportsInitialization();
  BasaltBaseInitialization();
  Vorn2dMapInitialization();
  Vorn2dEngineInitialization();
}

// Runs against the start order: the tile maps, started after the object base, are finalised before
// it.
void FinalizeKorvaneUnits() {
  Vorn2dMapFinalization();
  BasaltBaseFinalization();
}

void TForm1::VornButton1Pressed(TObject*) {
  if (Engine->FRunning) {
    Engine->Pause();
    // No frames are drawn while paused: the line goes over the last one, shown at once.
    if (GameWorld != nullptr && Engine->FDisplay && Engine->FWorld == GameWorld) {
      GameWorld->DrawPaused();
      (void)Engine->FDisplay->ShowBackBuffer();
    }
  } else {
    Engine->Resume();
  }
}

int RunKorvane() {
  InitializeKorvaneUnits();
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  FinalizeKorvaneUnits();
  return 0;
}
