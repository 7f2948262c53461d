// Glyph fonts: the unit's font registry and the engine's glyph strips, one wide colour-keyed
// surface per registered font holding characters 32..255, rendered once when the engine starts.
#include "engine/Fonts.h"

#include <algorithm>
#include <string>

#include "engine/Vorn2dEngine.h"
#include "engine/Vorn2dEngineUnit.h"

std::vector<TFont*> FontList;
std::vector<int32_t> FontIds;
std::bitset<256> FontSet;

namespace {

// Set while the registry exists (its destruction comes first), so a font freed at process exit
// after the registry does not touch it.
bool gRegistryAlive = false;
struct RegistryLifetime {
  RegistryLifetime() { gRegistryAlive = true; }
  ~RegistryLifetime() { gRegistryAlive = false; }
} gRegistryLifetime;

// A font freed while registered leaves its slot empty: the slot and its number stay, the next
// start builds no strip for it, and lookups of it fail.
void ForgetFont(TFont* Font) {
  if (!gRegistryAlive) return;
  std::replace(FontList.begin(), FontList.end(), Font, static_cast<TFont*>(nullptr));
}

bool InFontSet(int32_t Id) {
  return Id >= 0 && Id < static_cast<int32_t>(FontSet.size()) &&
         FontSet.test(static_cast<size_t>(Id));
}

}  // namespace

void RegisterFont(int32_t Id, TFont* Font) {
  // The unit's initialisation empties the registry: it must not come after a registration.
  Vorn2dEngineUnitOnFirstUse();
  if (Font != nullptr) Font->FreeNotification(ForgetFont);
  FontList.push_back(Font);
  FontIds.push_back(Id);
  if (Id >= 0 && Id < static_cast<int32_t>(FontSet.size())) FontSet.set(static_cast<size_t>(Id));
}

int32_t FontSlot(int32_t Id, const TVorn2dEngine& Engine) {
  if (InFontSet(Id)) {
    // A slot without a strip is passed over: registered after the engine started, its font
    // freed before the start, or the start failed before building it.
    for (size_t slot = 0; slot < FontIds.size(); ++slot) {
      if (FontIds[slot] == Id && slot < Engine.FFontSurfaces.size() &&
          Engine.FFontSurfaces[slot] != nullptr) {
        return static_cast<int32_t>(slot);
      }
    }
  }
  RaiseUnknownFont(Id, &Engine);
}

void RaiseUnknownFont(int32_t Id, const TVorn2dEngine* Engine) {
  bool registered = false, withoutStrips = false;
  for (size_t slot = 0; InFontSet(Id) && slot < FontIds.size(); ++slot) {
    if (FontIds[slot] != Id) continue;
    registered = true;
    if (Engine == nullptr || slot >= Engine->FFontSurfaces.size()) withoutStrips = true;
  }
  // The system's text is the description of the number as an error code; where that would
  // mislead (a registration made too late, code 0 reading as success), the rule is given.
  const std::string font = "font " + std::to_string(Id);
  if (withoutStrips && Engine != nullptr && Engine->FStartDone) {
    TVorn2dEngine::RaiseUsageError(
        "Unknown Font", font +
                            " was registered after TVorn2dEngine::Start, which builds the "
                            "glyph strips; call RegisterFont before Start");
  }
  if (withoutStrips) {
    TVorn2dEngine::RaiseUsageError(
        "Unknown Font", font +
                            " has no glyph strip yet; TVorn2dEngine::Start builds the strips "
                            "of the fonts registered before it");
  }
  if (Id == 0 && !registered) {
    TVorn2dEngine::RaiseUsageError(
        "Unknown Font",
        "no glyph font 0 is registered; call RegisterFont(0, Font) before "
        "TVorn2dEngine::Start");
  }
  if (Id == 0) {
    TVorn2dEngine::RaiseUsageError("Unknown Font",
                                   "font 0 has no glyph strip: its font was freed before "
                                   "TVorn2dEngine::Start, or the start failed before building it");
  }
  if (Id < 0 || Id > 255) {
    TVorn2dEngine::RaiseUsageError("Unknown Font",
                                   font + " is not one of the glyph fonts 0 to 255; give the "
                                          "label or edit box the number of a registered font");
  }
  TVorn2dEngine::RaiseUsageError(
      "Unknown Font", "no glyph font " + std::to_string(Id) + " is registered; call RegisterFont(" +
                          std::to_string(Id) + ", Font) before TVorn2dEngine::Start");
}

void EmptyFontRegistry() {
  FontList.clear();
  FontIds.clear();
  FontSet.reset();
}

TRect GlyphRect(const TFontPos& Widths, const TFontPos& Positions, int32_t Height, int32_t K) {
  const int32_t left = Positions[static_cast<size_t>(K)];
  return Rect(left, 1, left + Widths[static_cast<size_t>(K)], Height);
}

void TVorn2dEngine::BuildFonts() {
  const size_t count = FontList.size();
  FFontSurfaces.clear();
  FFontSurfaces.resize(count);
  FFontWidths.assign(count, TFontPos());
  FFontPositions.assign(count, TFontPos());
  FFontHeights.assign(count, 0);
  for (size_t slot = 0; slot < count; ++slot) {
    if (FontList[slot] == nullptr) continue;  // its font was freed: no strip
    BuildFontStrip(FontList[slot], FFontSurfaces[slot], FFontWidths[slot], FFontPositions[slot],
                   FFontHeights[slot]);
  }
}

void TVorn2dEngine::BuildFontStrip(TFont* Font, std::unique_ptr<TSurface>& Surface,
                                   TFontPos& Widths, TFontPos& Positions, int32_t& Height) {
  Widths.assign(kGlyphCount, 0);
  Positions.assign(kGlyphCount, 0);
  TBitmap bitmap;
  std::string all;
  for (int32_t k = 0; k < kGlyphCount; ++k) all.push_back(static_cast<char>(kFirstGlyphCode + k));
  // Red keys a black font; every other colour, pure red included, is keyed on black.
  const TColor key = Font->Color == 0 ? 255 : 0;
  TCanvas* canvas = bitmap.Canvas();
  canvas->Font()->Assign(*Font);
  canvas->Brush()->Color = key;
  // The canvas of an empty bitmap has no device context to measure with.
  bitmap.SetSize(1, 1);
  Height = canvas->TextHeight(all);
  bitmap.SetHeight(Height);
  bitmap.SetWidth(canvas->TextWidth(all) + kGlyphGap * kGlyphCount);
  canvas->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
  // Column 0 stays key-coloured, so no glyph touches the strip's left edge.
  int32_t x = 1;
  for (size_t k = 0; k < all.size(); ++k) {
    Widths[k] = canvas->TextWidth(all.substr(k, 1));
    Positions[k] = x;
    x += Widths[k] + kGlyphGap;
  }
  for (size_t k = 0; k < all.size(); ++k) canvas->TextOut(Positions[k], 0, all.substr(k, 1));
  HRESULT hr = FDisplay->CreateSurface(&Surface, bitmap.Width(), bitmap.Height());
  if (hr != S_OK) RaiseDDError(hr, "CreateSurface");
  hr = Surface->DrawBitmap(bitmap.Handle(), 0, 0, bitmap.Width(), bitmap.Height());
  if (hr != S_OK) RaiseDDError(hr, "DrawBitmap");
  hr = Surface->SetColorKey(key);
  if (hr != S_OK) RaiseDDError(hr, "SetColorKey");
}
