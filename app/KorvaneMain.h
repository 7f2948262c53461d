// KorvaneMain: the main form. Its engine panel turns it into the game window; FormCreate starts
// the engine and the game.
#pragma once

#include <memory>

#include "app/KorvaneWorld.h"
#include "engine/Vorn2dEngine.h"
#include "platform/forms/Forms.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);
  ~TForm1() override;

  TVorn2dEngine* Engine;
  TLabel* FLB;
  // The overlay controls on the engine panel: three life icons, hidden from the third to the
  // first as lives are lost; the pause button; the title in glyph font 0.
  TVornStatic* VornStatic1;
  TVornStatic* VornStatic2;
  TVornStatic* VornStatic3;
  TVornButton* VornButton1;
  TVornText* VornText1;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // Pauses the running engine, or resumes the paused one. The paused picture says so.
  void VornButton1Pressed(TObject* Sender);
  // After an outcome: a new world, three lives and their icons again, nothing of the old game.
  void StartNewGame();

 private:
  TVornStatic* CreateLifeIcon(const char* IconName, int Left);
  // The window's icon: the menu entry's picture, stored with the form.
  void ShowWindowIcon();
};

extern TForm1* Form1;

// The world FormCreate makes lives as long as the form; GameWorld points at it.
void ReleaseGameWorld();
// Enter after an outcome: the form's new game, from the next frame on.
void StartNewGame();
// The game a new game replaced stays until the new one's first frame, since the old one asked
// for it in the middle of its own; Current is the world whose frame runs.
void ForgetFinishedGame(const TKorvaneWorld* Current);

// The units' initialisations in program order (reports, object base, tile maps, engine) and
// their finalisations; RunKorvane brackets the application with them, and so does any other
// driver of the real program.
void InitializeKorvaneUnits();
void FinalizeKorvaneUnits();

// Unit initialisations in program order, then the application: creates Form1 and runs the
// message loop until the main form closes. Returns the process exit code.
int RunKorvane();
