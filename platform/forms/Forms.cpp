// Forms, the application's message loop and its error box.
#include "platform/forms/Forms.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/win/Cp1251.h"

// Ties forms to their windows and runs the program's message loop. Run repeats HandleMessage,
// which takes one message through ProcessMessage or calls Idle when there is none. Dispatch finds
// the form from the pointer its constructor stored in the window's user data, and WndProc turns
// the message into mouse, paint or close handling. Exceptions from message, idle and OnCreate
// handlers end in the error box, so the loop goes on. The global Application pointer is shared by
// forms and message boxes, and is null while no application object exists.
TApplication* Application = nullptr;

// The canvas of a form: the window's device context.
class TWindowCanvas : public TCanvas {
 public:
  explicit TWindowCanvas(TForm* Form) : FForm(Form) {}
  ~TWindowCanvas() override { FreeHandle(); }

 protected:
  // The context is kept between drawings until FreeHandle. A form without a window yields null,
  // which the drawing methods take as nothing to draw on.
  HDC CreateHandle() override { return FForm->HandleAllocated() ? GetDC(FForm->Handle()) : nullptr; }
  void FreeHandle() override {
    if (FHandle == nullptr) return;
    ReleaseDC(FForm->Handle(), FHandle);
    FHandle = nullptr;
    FStockFont = nullptr;
  }

 private:
  TForm* FForm;
};

// --- TForm -------------------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  FVisible = false;
  FFont->Name = "MS Sans Serif";
  FFont->Height = -11;
  FHandle = CreateWindowEx(0, "TForm", "", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                           GetModuleHandle(nullptr), nullptr);
  // Dispatch reads this pointer back for each message, so the form has to stay at the same address
  // while its window exists.
  if (FHandle != nullptr) SetWindowLongPtr(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TForm::~TForm() {
  // The canvas goes before DestroyWindow because its destructor releases the device context
  // through the form's window handle.
  FCanvas.reset();
  // Controls owned by the form go first, while the form is still whole.
  while (ComponentCount() > 0) RemoveComponent(Components(ComponentCount() - 1)).reset();
  if (FHandle != nullptr) DestroyWindow(FHandle);
}

// The window is asked first, as it may have been moved without SetBounds; the stored field answers
// when that query fails. Top, Width and Height work the same way.
int TForm::Left() const {
  RECT r;
  return GetWindowRect(FHandle, &r) ? r.left : FLeft;
}
int TForm::Top() const {
  RECT r;
  return GetWindowRect(FHandle, &r) ? r.top : FTop;
}
int TForm::Width() const {
  RECT r;
  return GetWindowRect(FHandle, &r) ? r.right - r.left : FWidth;
}
int TForm::Height() const {
  RECT r;
  return GetWindowRect(FHandle, &r) ? r.bottom - r.top : FHeight;
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  FLeft = ALeft, FTop = ATop, FWidth = AWidth, FHeight = AHeight;
  if (FHandle != nullptr) {
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(FHandle, nullptr, TRUE);
  }
}

TRect TForm::ClientRect() const {
  RECT r;
  if (GetClientRect(FHandle, &r)) return r;
  // Without a window the frame is taken off the stored outer size: 320 by 240 leaves 312 by 212
  // with a frame of 4 at the sides and bottom and 24 at the top.
  return Rect(0, 0, FWidth - kFrameLeft - kFrameRight, FHeight - kFrameTop - kFrameBottom);
}

const std::string& TForm::Caption() const {
  return FCaption;
}

void TForm::SetCaption(const std::string& Value) {
  FCaption = Value;
  if (FHandle != nullptr) SetWindowText(FHandle, Value.c_str());
}

void TForm::SetVisible(bool Value) {
  FVisible = Value;
  if (FHandle != nullptr) ShowWindow(FHandle, Value ? SW_SHOW : SW_HIDE);
}

// CreateForm calls this after it has stored the form's reference and the main form, so OnCreate
// can use both. If the handler throws, the form still exists.
void TForm::DoCreate() {
  try {
    if (OnCreate) OnCreate(this);
  } catch (...) {
    if (Application != nullptr) Application->HandleException(this);
  }
}

void TForm::Close() {
  // Hiding is the default when no OnClose is set. Any action but caNone goes on to the same end:
  // the main form posts the quit message, another form is hidden but not destroyed.
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

TCanvas* TForm::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TWindowCanvas>(this);
  return FCanvas.get();
}

void TForm::PaintWindow() {
  TCanvas* canvas = Canvas();
  // The brush is set again on each paint, since other code drawing on the same canvas may have
  // changed it. The background must come before the controls or it would cover them.
  canvas->Brush()->Color = Color();
  canvas->Brush()->Style = bsSolid;
  canvas->FillRect(ClientRect());
  PaintControls(*canvas, 0, 0);
  MarkWindowDirty(FHandle);
}

namespace {

bool ButtonMessage(UINT message, TMouseButton& button, bool& down) {
  switch (message) {
    case WM_LBUTTONDOWN:
      button = mbLeft, down = true;
      return true;
    case WM_LBUTTONUP:
      button = mbLeft, down = false;
      return true;
    case WM_RBUTTONDOWN:
      button = mbRight, down = true;
      return true;
    case WM_RBUTTONUP:
      button = mbRight, down = false;
      return true;
    case WM_MBUTTONDOWN:
      button = mbMiddle, down = true;
      return true;
    case WM_MBUTTONUP:
      button = mbMiddle, down = false;
      return true;
    default:
      return false;
  }
}

}  // namespace

void TForm::WndProc(const MSG& Msg) {
  TMouseButton button = mbLeft;
  bool down = false;
  if (ButtonMessage(Msg.message, button, down)) {
    // The coordinates are signed: with the mouse captured, a point left of or above the client
    // area is negative.
    const int x = GET_X_LPARAM(Msg.lParam), y = GET_Y_LPARAM(Msg.lParam);
    // The form keeps the mouse while any button is held on it, so the release comes here too.
    if (down) {
      // Counts held buttons so that capture lasts until the last release. Left down, right down,
      // left up, right up gives 1, 2, 1, 0, and only the 0 releases. A release with no counted
      // press leaves the count at 0.
      ++FButtonsDown;
      SetCapture(FHandle);
    } else if (FButtonsDown > 0 && --FButtonsDown == 0) {
      ReleaseCapture();
    }
    TControl* target = ControlAtPos(x, y);
    // The receiver expects its own client coordinates: a click at (50, 40) on a control whose
    // origin is (30, 25) arrives as (20, 15). With no control there, the form itself gets the
    // point unchanged.
    const TPoint origin = target ? target->OriginInForm() : TPoint{0, 0};
    TControl* receiver = target ? target : this;
    if (down) {
      receiver->MouseDown(button, 0, x - origin.x, y - origin.y);
    } else {
      receiver->MouseUp(button, 0, x - origin.x, y - origin.y);
    }
    return;
  }
  switch (Msg.message) {
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(this, 0, GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam));
      break;
    case WM_PAINT:
      PaintWindow();
      break;
    case WM_CLOSE:
      Close();
      break;
    default:
      break;
  }
}

// --- TApplication ------------------------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr), FPrevious(Application) {
  Application = this;
  if (const char* name = std::getenv("KORVANE_TITLE")) Title = name;
}

TApplication::~TApplication() {
  // Forms go before the application stops being the current one.
  while (ComponentCount() > 0) RemoveComponent(Components(ComponentCount() - 1)).reset();
  FMainForm = nullptr;
  Application = FPrevious;
}

void TApplication::Initialize() {
  // A title set earlier, by the program or from the environment in the constructor, is kept.
  if (Title.empty()) Title = program_invocation_short_name;
}

void TApplication::Run() {
  if (FMainForm != nullptr && ShowMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    // Returning true counts the quit as a handled message, so HandleMessage does not go on to Idle
    // and wait there.
    return true;
  }
  try {
    Dispatch(Msg);
  } catch (...) {
    HandleException(this);
  }
  FlushWindows();
  return true;
}

void TApplication::Dispatch(const MSG& Msg) {
  if (Msg.hwnd == nullptr) return;
  // Messages without a window, or for a window with no stored form, are dropped.
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtr(Msg.hwnd, GWLP_USERDATA));
  if (form != nullptr) form->WndProc(Msg);
}

void TApplication::Idle() {
  // A handler that wants to run again at once gets its next call when the tick moves or input
  // arrives; in between, the loop sleeps instead of spinning.
  if (FIdleAgain && GetTickCount() == FLastIdleTick) {
    WaitMessageOrTick(FLastIdleTick);
    if (GetTickCount() == FLastIdleTick) return;  // input arrived first: handle it
  }
  FLastIdleTick = GetTickCount();
  // Without a handler, or when it leaves done true, the loop sleeps in WaitMessage until input
  // comes. Setting done to false asks for another call.
  bool done = true;
  try {
    if (OnIdle) OnIdle(this, done);
  } catch (...) {
    HandleException(this);
    // The handler could not say what it wanted; keep calling it rather than stall the loop.
    done = false;
  }
  FIdleAgain = !done;
  FlushWindows();
  if (done) WaitMessage();
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

void TApplication::HandleException(TObject*) {
  try {
    // Rethrows the exception in flight to learn its type. Called outside a catch block, this would
    // end the program through std::terminate.
    throw;
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(Exception("Unknown exception"));
  }
}

void TApplication::ShowException(const std::exception& E) {
  std::string message = E.what();
  // The error box ends every message with a full stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  // A box may open behind a terminal, or not at all: whoever started the program from one sees
  // the error there too.
  std::fprintf(stderr, "%s: %s\n", win::Cp1251ToUtf8(Title).c_str(),
               win::Cp1251ToUtf8(message).c_str());
  MessageBox(FMainForm ? FMainForm->Handle() : nullptr, message.c_str(), Title.c_str(),
             MB_OK | MB_ICONSTOP);
}

void ShowMessage(const std::string& Msg) {
  // Works before an application or main form exists: the box then has no owner, and without an
  // application an empty title.
  HWND owner = Application && Application->MainForm() ? Application->MainForm()->Handle() : nullptr;
  MessageBox(owner, Msg.c_str(), Application ? Application->Title.c_str() : "", MB_OK);
}
