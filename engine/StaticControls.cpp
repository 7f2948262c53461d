// Overlay pictures and buttons: the picture copied into a surface at engine start, keyed on its
// top-left colour, and blitted each frame; a button's held-down picture loaded from its file.
#include "engine/StaticControls.h"

#include <limits>

#include "engine/Vorn2dEngine.h"
#include "platform/ddraw/DDErrors.h"

std::string TVornStatic::DescribeControl() const {
  const char* kind = dynamic_cast<const TVornButton*>(this) != nullptr ? "button" : "picture";
  // Appended rather than built with "(" + std::to_string(…): GCC 12 at -O3 warns of a bogus
  // overlap in that operator+ (-Wrestrict), which breaks optimised builds with warnings as errors.
  std::string at = "(";
  at += std::to_string(Left());
  at += ", ";
  at += std::to_string(Top());
  at += ")";
  return Name.empty() ? std::string("the ") + kind + " at " + at
                      : std::string("the ") + kind + " " + Name + " at " + at;
}

void TVornStatic::CreateSurfaces(TVorn2dEngine* Engine) {
  // From now on only the engine draws the control.
  SetVisible(false);
  FEngine = Engine;
  SetAutoSize(true);
  FBounds = Rect(0, 0, Width() - 1, Height() - 1);
  // An engine without a display (not started, or released) has nowhere to build the surface.
  if (FEngine == nullptr || !FEngine->FDisplay)
    TVorn2dEngine::RaiseDDError(E_POINTER, "CreateSurface");
  HRESULT hr = FEngine->FDisplay->CreateSurface(&FSurface, Width(), Height());
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "CreateSurface");
  TBitmap* picture = Picture()->Bitmap();
  if (picture->Empty()) {
    TVorn2dEngine::RaiseUsageError(
        "DrawBitmap", DescribeControl() +
                          " has no picture; give it one (Picture()->LoadFromFile or "
                          "Picture()->Bitmap()) before TVorn2dEngine::Start builds it");
  }
  hr = FSurface->DrawBitmap(picture->Handle(), 0, 0, Width(), Height());
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "DrawBitmap");
  if (Transparent) {
    // The picture says what its background is; a design-time key is overridden.
    TransColor = picture->Canvas()->Pixels(0, 0);
    hr = FSurface->SetColorKey(TransColor);
    if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "SetColorKey");
  }
}

void TVornStatic::Draw() {
  BltAt(Left(), Top(), FSurface.get(), FBounds);
}

void TVornStatic::BltAt(int64_t X, int64_t Y, TSurface* Surface, const TRect& Source) {
  if (FEngine == nullptr || !FEngine->FDisplay) TVorn2dEngine::RaiseDDError(E_POINTER, "Blt");
  // Beyond the range means beyond the panel's right or bottom edge; the display clips the rest.
  if (X > std::numeric_limits<int>::max() || Y > std::numeric_limits<int>::max()) return;
  const HRESULT hr = FEngine->FDisplay->Blt(static_cast<int>(X), static_cast<int>(Y), Surface,
                                            &Source);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
}

void TVornButton::CreateSurfaces(TVorn2dEngine* Engine) {
  TVornStatic::CreateSurfaces(Engine);
  if (!HasAlternate) return;
  HRESULT hr =
      FEngine->FDisplay->CreateSurfaceFromBitmap(&FAltSurface, Alternate, Width(), Height());
  if (hr != S_OK) {
    TVorn2dEngine::RaiseUsageError(
        "CreateSurface", "the Alternate picture \"" + Alternate + "\" of " + DescribeControl() +
                             " cannot be loaded (" + DDErrorString(hr) +
                             "); put the file in the current folder or set HasAlternate false");
  }
  if (Transparent) {
    // Keyed on the main picture's background, so both pictures share one outline.
    hr = FAltSurface->SetColorKey(TransColor);
    if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "SetColorKey");
  }
}

void TVornButton::Draw() {
  if (HasAlternate && FPressed && FAltSurface) {
    BltAt(Left(), Top(), FAltSurface.get(), FBounds);
  } else {
    TVornStatic::Draw();
  }
}
