// Overlay text: a label drawn glyph by glyph from a glyph font's strip, optionally on a solid
// background, and an edit box that turns the engine's key states into typed text with a Latin
// and a Russian (Windows-1251) keyboard layout of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Fonts.h"
#include "engine/StaticControls.h"

// Milliseconds between two samplings of the keys by an edit box.
inline constexpr int32_t KeyDelay = 100;

// One key of the letter layouts: the character it types, by layout and shift state.
struct TLayoutKey {
  uint8_t Key;  // keyboard (DIK) code
  uint8_t Latin;
  uint8_t LatinShift;
  uint8_t Russian;
  uint8_t RussianShift;
};

// One key that types the same in both layouts.
struct TDigitKey {
  uint8_t Key;
  uint8_t Plain;
  uint8_t Shift;
};

// Looked up in this order; the first key down wins.
extern const std::array<TLayoutKey, 38> LayoutKeys;
// Looked up after LayoutKeys; a key down here replaces what the layout gave.
extern const std::array<TDigitKey, 8> DigitKeys;

// A label: Text in glyph font Font, drawn from the pen at x = 1 of the control, clipped at its
// Width. FSurface is the background block (none when Transparent); FBounds is the extent of the
// text last drawn.
class TVornText : public TVornStatic {
 public:
  explicit TVornText(TComponent* AOwner) : TVornStatic(AOwner) {}

  void CreateSurfaces(TVorn2dEngine* Engine) override;
  void Draw() override;
  // Takes the glyph data of font number Id from the engine; "Unknown Font" when it has none.
  void SelectFont(int32_t Id);
  // Selects Font again and draws; called after every change of Text by an edit box.
  void UpdateText();

  // --- Published properties ---
  std::string Text;  // single-byte Windows-1251
  int32_t Font = 0;  // glyph-font number
  TColor Background = 0;

  int32_t FGlyphHeight = 0;
  // The engine's glyph data of the selected font, shared, not copied.
  const TFontPos* FGlyphPositions = nullptr;
  const TFontPos* FGlyphWidths = nullptr;
  TSurface* FGlyphSurface = nullptr;

 protected:
  // Glyph k (code - 32) at pen position X: the background piece first unless Transparent.
  void DrawGlyph(int32_t K, int32_t X);
  int32_t GlyphWidth(int32_t K) const { return (*FGlyphWidths)[static_cast<size_t>(K)]; }
};

// An edit box: while it has the engine's focus it receives the key states each frame and shows
// a caret.
class TVornEdit : public TVornText {
 public:
  explicit TVornEdit(TComponent* AOwner) : TVornText(AOwner) {}

  void CreateSurfaces(TVorn2dEngine* Engine) override;
  void Draw() override;
  // Turns the engine's key states of this frame into at most one editing action, once every
  // KeyDelay milliseconds.
  virtual void HandleKeys();

  // --- Published properties ---
  // Left Shift + Left Ctrl switch the layout.
  bool CanSwitchLang = false;
  // Opted into by new games (False keeps the sampling of the key states every KeyDelay ms):
  // the edit box takes every key press since the last frame in order, so fast typing and
  // short taps are never lost, and a press anywhere in its rectangle gives it the focus, also
  // while it is empty.
  bool TypedInput = false;
  // False: Latin layout; True: Russian layout.
  bool Language = false;

  // Characters before the caret, 0..Text.size().
  int32_t FCaretPos = 0;
  uint32_t FLastKeyTime = 0;

 private:
  // The character the keys down type, or 0 for none.
  uint8_t TypedChar() const;
  // HandleKeys with TypedInput: the frame's key presses, one editing action each.
  void HandleTypedKeys();
};
