// A text message rendered once into a colour-keyed surface and drawn each frame.
#include "engine/TextSurface.h"

#include "engine/Vorn2dEngine.h"

TVornTextSurface::TVornTextSurface(TVorn2dEngine* Engine, const std::string& Text, HFONT Font,
                                   TColor Color, int32_t X, int32_t Y)
    : FEngine(Engine), FText(Text), FFont(Font), FColor(Color), FX(X), FY(Y) {
  // The message is rendered into a surface of the engine's display, which only Start creates.
  if (FEngine == nullptr || !FEngine->FDisplay) {
    TVorn2dEngine::RaiseUsageError("AddText", "\"" + Text +
                                                  "\": the engine has no display; call "
                                                  "TVorn2dEngine::Start(Form) before adding texts");
  }
  const HRESULT hr =
      FEngine->FDisplay->CreateSurfaceFromText(&FSurface, FFont, FText, FEngine->BkColour, FColor);
  if (hr != S_OK) {
    // A font with no face to draw it says which font and which file it needs.
    const std::string missing = MissingFontDescription(FFont);
    if (!missing.empty()) {
      TVorn2dEngine::RaiseUsageError("CreateSurfaceFromText", "\"" + Text +
                                                                  "\" cannot be drawn, "
                                                                  "its font is missing: " +
                                                                  missing);
    }
    TVorn2dEngine::RaiseDDError(hr, "CreateSurfaceFromText");
  }
  // Keying on the background lets only the letters show. The result is ignored: a key that could
  // not be set surfaces as the blit's failure when the message is drawn.
  (void)FSurface->SetColorKey(FEngine->BkColour);
}

TVornTextSurface::~TVornTextSurface() = default;

void TVornTextSurface::Draw() {
  const HRESULT hr = FEngine->FDisplay->Blt(FX, FY, FSurface.get(), nullptr);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "Blt");
}
