// Start-up and the frame loop of the engine panel: one frame per tick change, drawn into the
// back buffer and presented, with lost-surface recovery and the frame rate in the caption.
#include <cstdio>

#include "engine/Sound.h"
#include "engine/SpriteFrames.h"
#include "engine/Vorn2dEngine.h"
#include "engine/Vorn2dEngineUnit.h"
#include "engine/WorldArithmetic.h"
#include "platform/ddraw/DDErrors.h"
#include "platform/win/WinApi.h"

namespace {

// Where the panel is on the screen, as the engine estimates it: the form's position, then the
// system's frame (kFrameLeft, kFrameTop) up to the form's client area, then the panel's place in
// that client area.
TPoint PanelOnScreen(const TForm& Form, const TControl& Panel) {
  return {Form.Left() + Panel.Left() + kFrameLeft, Form.Top() + Panel.Top() + kFrameTop};
}

}  // namespace

// A program that never ran the unit's initialisation gets it with its first engine.
TVorn2dEngine::TVorn2dEngine(TComponent* AOwner) : TPanel(AOwner) {
  Vorn2dEngineUnitOnFirstUse();
}

TVorn2dEngine::~TVorn2dEngine() {
  // The idle hook points at this panel; a later idle call must not reach a destroyed one.
  if (Application != nullptr && FForm != nullptr) Application->OnIdle = nullptr;
}

uint32_t TVorn2dEngine::SwapRedBlue(uint32_t Colour) {
  return (Colour >> 16) + (Colour & 0xFF00u) + ((Colour & 0xFFu) << 16);
}

void TVorn2dEngine::Start(TForm* Form) {
  if (Form == nullptr) RaiseUsageError("Start", "needs the form the engine panel is placed on");
  FStartDone = false;
  SetVisible(false);
  FFocusedEdit = nullptr;
  FWindowHandle = Form->Handle();
  FForm = Form;
  FCaption = Form->Caption();
  FDisplay = std::make_unique<TDisplay>();
  FFillColour = SwapRedBlue(BkColour);
  const TPoint onScreen = PanelOnScreen(*Form, *this);
  FScreenX = onScreen.x;
  FScreenY = onScreen.y;
  HRESULT hr;
  if (Windowed) {
    hr = FDisplay->CreateWindowedDisplay(FWindowHandle, Width(), Height(), FScreenX, FScreenY);
  } else {
    hr = FDisplay->CreateFullScreenDisplay(FWindowHandle, Width(), Height(),
                                           kFullScreenBitsPerPixel);
    Form->Hide();
  }
  if (hr != S_OK) RaiseDDError(hr, "CreateWindowedDisplay");
  if (!ColouredBack && !FName.empty()) {
    hr = FDisplay->CreateSurfaceFromBitmap(&FBackSurface, FName, Width(), Height());
    if (hr != S_OK) RaiseDDError(hr, "CreateSurfaceFromBitmap");
  }
  FLastTick = GetTickCount();
  FWorld = nullptr;
  Application->OnIdle = [this](TObject* Sender, bool& Done) { AppIdle(Sender, Done); };
  FRunning = true;
  FFpsStart = FLastTick;
  FFrameCount = 0;
  (void)InitKeyboard();  // without a keyboard the game simply sees no keys
  if (!FSound) {
    FSound = std::make_unique<TSoundDevice>();
    (void)FSound->Create(FWindowHandle);  // without an audio device every sound is silent
  }
  BuildFonts();
  FMouseX = 0;
  FMouseY = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    if (auto* control = dynamic_cast<TVornStatic*>(Controls(i))) control->CreateSurfaces(this);
  }
  FStartDone = true;
}

void TVorn2dEngine::SetWorld(TVornGameWorld* World) {
  // Start clears the world, so one set before it would be dropped without a word.
  if (World != nullptr && FForm == nullptr) {
    RaiseUsageError("SetWorld",
                    "the engine has not started; call Start(Form) first, then "
                    "SetWorld, since Start clears the world");
  }
  FWorld = World;
  if (FMap != nullptr) {
    FMap->World = World;
    FMap->Engine = this;
    FMap->BuildMap();
    if (World != nullptr) World->Map = FMap;
  } else if (World != nullptr) {
    World->Map = nullptr;
  }
}

void TVorn2dEngine::SetMap(TVornMap* Value) {
  FMap = Value;
  if (Value != nullptr) Value->Engine = this;
}

TVornFrameDrawing& TVorn2dEngine::FrameDrawing() {
  if (!FFrameDrawing) FFrameDrawing = std::make_unique<TVornFrameDrawing>(this);
  return *FFrameDrawing;
}

void TVorn2dEngine::ReleaseDisplay() {
  if (FInFrame) {
    FReleasePending = true;
    return;
  }
  FDisplay.reset();
}

void TVorn2dEngine::Pause() {
  FRunning = false;
  FPauseTick = GetTickCount();
}

void TVorn2dEngine::Resume() {
  FRunning = true;
  // What was pressed while paused belongs to the pause, not to the first frame after it.
  DropInputTakenWhilePaused();
  if (FWorld != nullptr) FWorld->ShiftTimes(GetTickCount() - FPauseTick);
}

void TVorn2dEngine::Stop() { FRunning = false; }

void TVorn2dEngine::AppIdle(TObject*, bool& Done) {
  if (FRunning) {
    const HRESULT hr = ProcessNextFrame();
    if (hr != S_OK) RaiseDDError(hr, "ProcessNextFrame");
  }
  Done = false;
}

HRESULT TVorn2dEngine::ProcessNextFrame() {
  const uint32_t tick = GetTickCount();
  if (tick == FLastTick) return S_OK;
  FLastTick = tick;
  if (FMusic) FMusic->Update();
  const HRESULT hr = DrawFrame();
  if (hr == S_OK) return S_OK;
  if (hr == DDERR_SURFACELOST) {
    (void)RestoreSurfaces();
    return S_OK;
  }
  ReleaseDisplay();
  return hr;
}

HRESULT TVorn2dEngine::RestoreSurfaces() {
  ComPtr<IDirectDraw7> directDraw;
  if (FDisplay) FDisplay->GetDirectDraw(directDraw);
  if (!directDraw) return E_POINTER;
  // Restored surfaces come back without their pixels: rotated pictures kept for later turns
  // would show black, so they are rendered again when next needed.
  ForgetRotatedPictures();
  if (FFrameDrawing) FFrameDrawing->ForgetTexts();
  return directDraw->RestoreAllSurfaces();
}

void TVorn2dEngine::UpdateBounds() {
  FDisplay->UpdateScreenRect();
  const TPoint onScreen = PanelOnScreen(*FForm, *this);
  FScreenX = onScreen.x;
  FScreenY = onScreen.y;
}

HRESULT TVorn2dEngine::DrawFrame() {
  if (!FDisplay || FInFrame) return S_OK;
  FInFrame = true;
  HRESULT hr = S_OK;
  try {
    hr = DrawFrameOnDisplay();
  } catch (...) {
    EndFrame();
    throw;
  }
  // Released during the frame: the frame ends unpresented and the display goes now.
  if (EndFrame()) return S_OK;
  return hr;
}

bool TVorn2dEngine::EndFrame() {
  FInFrame = false;
  if (!FReleasePending) return false;
  FReleasePending = false;
  FDisplay.reset();
  return true;
}

HRESULT TVorn2dEngine::DrawFrameOnDisplay() {
  const TPoint onScreen = PanelOnScreen(*FForm, *this);
  if (onScreen.x != FScreenX || onScreen.y != FScreenY) {
    UpdateBounds();
    return S_OK;
  }
  (void)FDisplay->Clear(ColouredBack ? FFillColour : 0);
  if (!ColouredBack) (void)FDisplay->Blt(0, 0, FBackSurface.get(), nullptr);
  if (FMap != nullptr) {
    if (FWorld != nullptr) {
      // A camera at the bottom of the range has no 32-bit negation: the shift is held at the top.
      FMap->Draw(world_arithmetic::Saturated(-int64_t{FWorld->CameraX}),
                 world_arithmetic::Saturated(-int64_t{FWorld->CameraY}));
    } else {
      FMap->Draw(0, 0);
    }
  }
  ForgetFocusOffThePanel();
  TakeKeyPresses();
  TakeMousePresses();
  BuildLateControls();
  if (FWorld != nullptr) {
    // Whatever the program changed in the objects since the last frame is seen afresh.
    FWorld->ObjectsChanged();
    const bool present = FWorld->UpdateFrame(FLastTick);
    // No walk over a kind's list outlives the update, whether or not it called the inherited one.
    if (FWorld != nullptr) FWorld->FrameEnded();
    if (!present) {
      if (FFrameDrawing) FFrameDrawing->Forget();
      return S_OK;
    }
  }
  if (FReleasePending) return S_OK;
  if (FFrameDrawing) FFrameDrawing->DrawQueued();
  const HRESULT hr = FDisplay->ShowBackBuffer();
  if (hr != S_OK) return hr;
  ++FFrameCount;
  const uint32_t now = GetTickCount();
  const uint32_t elapsed = now - FFpsStart;
  if (elapsed <= 1000) return S_OK;
  if (ShowFPS) {
    const double fps = FFrameCount / (elapsed / 1000.0);
    FForm->SetCaption(FCaption + " : " + FormatFloat2(fps) + " FPS");
  }
  FFpsStart = now;
  FFrameCount = 0;
  return S_OK;
}
