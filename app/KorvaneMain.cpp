// The main form with its design-time values, its handlers and the program's entry sequence.
#include "app/KorvaneMain.h"

#include "base/BasaltBase.h"
#include "base/DebugReports.h"
#include "engine/Random.h"
#include "engine/Vorn2dEngineUnit.h"

TForm1* Form1 = nullptr;

namespace {

std::unique_ptr<TKorvaneWorld> OwnedWorld;

}  // namespace

void ReleaseGameWorld() {
  if (Form1 != nullptr && Form1->Engine != nullptr) Form1->Engine->SetWorld(nullptr);
  GameWorld = nullptr;
  OwnedWorld.reset();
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
}

// The world goes before the engine panel it draws on, which the form's components outlive.
TForm1::~TForm1() {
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
}

void TForm1::FormClose(TObject*, TCloseAction&) { Engine->ReleaseDisplay(); }

void TForm1::FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Engine->MouseDown(Sender, Button, Shift, X, Y);
}

void TForm1::FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Engine->MouseUp(Sender, Button, Shift, X, Y);
}

void InitializeKorvaneUnits() {
  // The units start in their dependency order: reports, object base, engine.
  BasaltReportsInitialization();
  BasaltBaseInitialization();
  Vorn2dEngineInitialization();
}

void FinalizeKorvaneUnits() { BasaltBaseFinalization(); }

int RunKorvane() {
  InitializeKorvaneUnits();
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  FinalizeKorvaneUnits();
  return 0;
}
