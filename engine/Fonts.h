// Glyph fonts: the registry of fonts numbered before the engine starts, and the layout of the
// glyph strips the engine renders from them (TVorn2dEngine::BuildFonts, in Fonts.cpp).
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/forms/Graphics.h"

class TVorn2dEngine;

// Glyph widths, glyph positions or strip heights, one entry per glyph or per slot.
using TFontPos = std::vector<int32_t>;

// Glyphs cover the single-byte codes 32..255; glyph k is code k + 32.
inline constexpr int32_t kFirstGlyphCode = 32;
inline constexpr int32_t kGlyphCount = 224;
// Key-coloured columns after each glyph in a strip.
inline constexpr int32_t kGlyphGap = 4;

// The registry, by slot (registration order). The fonts are owned elsewhere; a font freed after
// its registration leaves a null in its slot. FontList and FontIds always have the same length;
// FontSet holds the registered numbers within 0..255.
extern std::vector<TFont*> FontList;
extern std::vector<int32_t> FontIds;
extern std::bitset<256> FontSet;

// Appends a slot, even for a number already registered (lookups find the first), and asks the
// font to say when it is freed.
void RegisterFont(int32_t Id, TFont* Font);
// The lowest slot registered under Id that has a strip in Engine. Raises "Unknown Font" with Id
// as the code when Id is not in FontSet or no such slot has a strip (the font was registered
// after the engine started, or freed before it), so no caller indexes past the engine's glyph
// arrays.
int32_t FontSlot(int32_t Id, const TVorn2dEngine& Engine);
// The "Unknown Font" error for Id on Engine (null: no engine). A font registered after the
// strips were built, or before any were, and code 0 (whose description is the success text)
// are told by the rule they broke instead of the code's description.
[[noreturn]] void RaiseUnknownFont(int32_t Id, const TVorn2dEngine* Engine);
// The unit's initialisation: no fonts, no numbers.
void EmptyFontRegistry();

// Where glyph K is read from in a strip of the given height: the strip's top row is left out,
// so a drawn glyph is Widths[K] x (Height - 1) pixels.
TRect GlyphRect(const TFontPos& Widths, const TFontPos& Positions, int32_t Height, int32_t K);
