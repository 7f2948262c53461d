// Forms and the application object: the message loop with its idle event, the standard error
// box, and the main form whose closing ends the program.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Controls.h"

class TWindowCanvas;

// A top-level window. Left, Top, Width and Height are its outer rectangle on the screen; the
// client area lies inside the frame (4 pixels left, right and bottom, 24 at the top).
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  HWND Handle() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != nullptr; }

  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TRect ClientRect() const override;

  const std::string& Caption() const override;
  void SetCaption(const std::string& Value) override;
  void SetVisible(bool Value) override;
  int PixelsPerInch = 96;

  TNotifyEvent OnCreate;
  TCloseEvent OnClose;
  // The mouse moved over the form's client area (or anywhere while a button is held on it), at
  // (X, Y) of the client area.
  std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)> OnMouseMove;

  // Runs OnCreate; an exception there goes to the application's error box.
  void DoCreate();
  // Asks OnClose what to do; closing the main form ends the application.
  void Close();
  TCanvas* Canvas();
  // Paints the background colour and the visible controls into the window.
  void PaintWindow();
  // One message for this form's window.
  void WndProc(const MSG& Msg);

 private:
  HWND FHandle = nullptr;
  std::unique_ptr<TWindowCanvas> FCanvas;
  int FButtonsDown = 0;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  void Initialize();
  // Makes a form owned by the application, stores it in Reference, then runs its OnCreate.
  // The first form made is the main form.
  template <class T>
  void CreateForm(T*& Reference) {
    auto form = std::make_unique<T>(this);
    T* raw = form.get();
    InsertComponent(std::move(form));
    Reference = raw;
    if (FMainForm == nullptr) FMainForm = raw;
    raw->DoCreate();
  }
  // Shows the main form and runs the message loop until the application terminates.
  void Run();
  // Handles one message, or idles when there is none.
  void HandleMessage();
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  TForm* MainForm() const { return FMainForm; }
  bool ShowMainForm = true;
  std::string Title;
  TIdleEvent OnIdle;

  // For use in a catch block: shows the exception being handled in the error box.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);

 private:
  bool ProcessMessage(MSG& Msg);
  void Idle();
  void Dispatch(const MSG& Msg);
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FIdleAgain = false;  // the idle handler asked to be called again at once
  DWORD FLastIdleTick = 0;
  TApplication* FPrevious = nullptr;
};

// The application object of the running program (the most recently made TApplication).
extern TApplication* Application;

// A message box with the application's title and an OK button.
void ShowMessage(const std::string& Msg);
