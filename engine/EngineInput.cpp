// Keyboard and mouse input of the engine panel: the keyboard read once per frame into FKeys,
// mouse presses turned into panel coordinates, buttons pressed and edit boxes focused.
#include <vector>

#include "engine/Vorn2dEngine.h"

// All four edges count as inside, so a rectangle from 0 to 10 accepts 11 positions across.
bool PointInRect(int X, int Y, const TRect& Rect) {
  return Rect.left <= X && X <= Rect.right && Rect.top <= Y && Y <= Rect.bottom;
}

HRESULT TVorn2dEngine::InitKeyboard() {
  void* created = nullptr;
  HRESULT hr = DirectInput8Create(GetModuleHandle(nullptr), DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  &created, nullptr);
  if (hr != DI_OK) return hr;
  FDirectInput = ComPtr<IDirectInput8A>::Adopt(static_cast<IDirectInput8A*>(created));
  hr = FDirectInput->CreateDevice(GUID_SysKeyboard, FKeyboard.ReleaseAndGetAddressOf(), nullptr);
  if (hr != DI_OK) return hr;
  hr = FKeyboard->SetDataFormat(&c_dfDIKeyboard);
  if (hr != DI_OK) return hr;
  hr = FKeyboard->SetCooperativeLevel(FWindowHandle, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
  if (hr != DI_OK) return hr;
  DIPROPDWORD property;
  property.diph.dwSize = sizeof(DIPROPDWORD);
  property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  property.diph.dwObj = 0;
  property.diph.dwHow = DIPH_DEVICE;
  // Room for a fast typist's presses and releases within one frame: the frame's presses
  // (KeyPressedSinceLastFrame, typed text) come from here; the key states the game reads do not.
  property.dwData = 128;
  hr = FKeyboard->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
  if (hr != DI_OK) return hr;
  return FKeyboard->Acquire();
}

HRESULT TVorn2dEngine::ReadKeyboard() {
  if (!FKeyboard && !FReplaying) return S_OK;
  uint8_t state[256] = {};
  if (FReplaying) {
    for (size_t code = 0; code < 256; ++code) state[code] = FReplayKeys.test(code) ? 0x80 : 0;
  } else if (FAILED(FKeyboard->GetDeviceState(sizeof state, state))) {
    // Lost or not acquired: take the device back; this frame reads every key as up.
    HRESULT hr = FKeyboard->Acquire();
    while (hr == DIERR_INPUTLOST) hr = FKeyboard->Acquire();
  }
  for (int code = 0; code < 256; ++code) FKeys[static_cast<size_t>(code)] = (state[code] & 0x80) != 0;
  ForgetFocusOffThePanel();
  if (FFocusedEdit != nullptr) {
    FFocusedEdit->HandleKeys();
    FKeys.fill(false);
  }
  return S_OK;
}

void TVorn2dEngine::MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  TrackMouse(X, Y);
  if (FMouseOverPanel) {
    FMouseHeld.set(Button == mbRight ? 1 : Button == mbMiddle ? 2 : 0);
    FMousePressPending.set(Button == mbRight ? 1 : Button == mbMiddle ? 2 : 0);
  }
  FLeftDown = FRightDown = FMiddleDown = false;
  const bool captured = FForm != nullptr && GetCapture() == FForm->Handle();
  const bool inside =
      Top() <= Y && Y <= Top() + Height() && Left() <= X && X <= Left() + Width();
  if (!captured || !inside) {
    FMouseX = 0;
    FMouseY = 0;
    return;
  }
  FMouseX = X;
  FMouseY = Y;
  if (Windowed) {
    FMouseX -= Left();
    FMouseY -= Top();
  }
  FLeftDown = Button == mbLeft;
  FRightDown = Button == mbRight;
  FMiddleDown = Button == mbMiddle;
  FFocusedEdit = nullptr;
  if (!FLeftDown) return;
  // A button's handler may take controls off the panel, its own button too (a "Start" button
  // that goes once pressed): the press goes on over the controls there when it came, each only
  // while it is still on the panel, and the handler runs from a copy, which its button's end
  // leaves whole. A control the handler makes may stand where a freed one was, so what is found
  // at an address is asked its class again before it is treated as the button there.
  std::vector<TControl*> controls;
  for (int i = 0; i < ControlCount(); ++i) controls.push_back(Controls(i));
  for (TControl* control : controls) {
    if (OnPanel(control) == nullptr) continue;
    if (auto* button = dynamic_cast<TVornButton*>(control)) {
      if (button->IsVisible && button->OnPressed &&
          PointInRect(FMouseX - button->Left(), FMouseY - button->Top(), button->FBounds)) {
        const TNotifyEvent pressed = button->OnPressed;
        pressed(this);
        if (dynamic_cast<TVornButton*>(OnPanel(control)) == button) button->FPressed = true;
      } else {
        button->FPressed = false;
      }
    } else if (auto* edit = dynamic_cast<TVornEdit*>(control)) {
      // An edit box that takes typed text is hit over its whole rectangle, also when empty.
      const TRect hit = edit->TypedInput ? Rect(0, 0, edit->Width() - 1, edit->Height() - 1)
                                         : edit->FBounds;
      if (edit->IsVisible && PointInRect(FMouseX - edit->Left(), FMouseY - edit->Top(), hit)) {
        FFocusedEdit = edit;
      }
    }
  }
  ForgetFocusOffThePanel();  // a later handler may have taken the edit box off
}

TControl* TVorn2dEngine::OnPanel(const TControl* Control) const {
  for (int i = 0; i < ControlCount(); ++i) {
    if (Controls(i) == Control) return Controls(i);
  }
  return nullptr;
}

void TVorn2dEngine::ForgetFocusOffThePanel() {
  if (FFocusedEdit != nullptr && dynamic_cast<TVornEdit*>(OnPanel(FFocusedEdit)) != FFocusedEdit) {
    FFocusedEdit = nullptr;
  }
}

void TVorn2dEngine::MouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  TrackMouse(X, Y);
  const size_t bit = Button == mbRight ? 1 : Button == mbMiddle ? 2 : 0;
  if (FMouseHeld.test(bit)) FMouseReleasePending.set(bit);
  FMouseHeld.reset(bit);
  if (Button != mbLeft) return;
  FLeftDown = false;
  for (int i = 0; i < ControlCount(); ++i) {
    if (auto* button = dynamic_cast<TVornButton*>(Controls(i))) button->FPressed = false;
  }
}
