// Overlay text: labels drawn glyph by glyph from the engine's glyph strips, and edit boxes that
// sample the key states every KeyDelay milliseconds into caret moves, deletions and typed
// characters of a Latin or a Russian layout.
#include "engine/TextControls.h"

#include <algorithm>

#include "engine/Vorn2dEngine.h"
#include "platform/dinput/DInput.h"

// The letter keys and the digits whose shifted characters differ between the layouts; the
// comments show the characters (Latin, shifted, Russian, shifted).
const std::array<TLayoutKey, 38> LayoutKeys = {{
    {DIK_Q, 0x71, 0x51, 0xE9, 0xC9},           // q Q й Й
    {DIK_W, 0x77, 0x57, 0xF6, 0xD6},           // w W ц Ц
    {DIK_E, 0x65, 0x45, 0xF3, 0xD3},           // e E у У
    {DIK_R, 0x72, 0x52, 0xEA, 0xCA},           // r R к К
    {DIK_T, 0x74, 0x54, 0xE5, 0xC5},           // t T е Е
    {DIK_Y, 0x79, 0x59, 0xED, 0xCD},           // y Y н Н
    {DIK_U, 0x75, 0x55, 0xE3, 0xC3},           // u U г Г
    {DIK_I, 0x69, 0x49, 0xF8, 0xD8},           // i I ш Ш
    {DIK_O, 0x6F, 0x4F, 0xF9, 0xD9},           // o O щ Щ
    {DIK_P, 0x70, 0x50, 0xE7, 0xC7},           // p P з З
    {DIK_LBRACKET, 0x5B, 0x7B, 0xF5, 0xD5},    // [ { х Х
    {DIK_RBRACKET, 0x5D, 0x7D, 0xFA, 0xDA},    // ] } ъ Ъ
    {DIK_A, 0x61, 0x41, 0xF4, 0xD4},           // a A ф Ф
    {DIK_S, 0x73, 0x53, 0xFB, 0xDB},           // s S ы Ы
    {DIK_D, 0x64, 0x44, 0xE2, 0xC2},           // d D в В
    {DIK_F, 0x66, 0x46, 0xE0, 0xC0},           // f F а А
    {DIK_G, 0x67, 0x47, 0xEF, 0xCF},           // g G п П
    {DIK_H, 0x68, 0x48, 0xF0, 0xD0},           // h H р Р
    {DIK_J, 0x6A, 0x4A, 0xEE, 0xCE},           // j J о О
    {DIK_K, 0x6B, 0x4B, 0xEB, 0xCB},           // k K л Л
    {DIK_L, 0x6C, 0x4C, 0xE4, 0xC4},           // l L д Д
    {DIK_SEMICOLON, 0x3B, 0x3A, 0xE6, 0xC6},   // ; : ж Ж
    {DIK_APOSTROPHE, 0x27, 0x22, 0xFD, 0xDD},  // ' " э Э
    {DIK_Z, 0x7A, 0x5A, 0xFF, 0xDF},           // z Z я Я
    {DIK_X, 0x78, 0x58, 0xF7, 0xD7},           // x X ч Ч
    {DIK_C, 0x63, 0x43, 0xF1, 0xD1},           // c C с С
    {DIK_V, 0x76, 0x56, 0xEC, 0xCC},           // v V м М
    {DIK_B, 0x62, 0x42, 0xE8, 0xC8},           // b B и И
    {DIK_N, 0x6E, 0x4E, 0xF2, 0xD2},           // n N т Т
    {DIK_M, 0x6D, 0x4D, 0xFC, 0xDC},           // m M ь Ь
    {DIK_COMMA, 0x2C, 0x3C, 0xE1, 0xC1},       // , < б Б
    {DIK_PERIOD, 0x2E, 0x3E, 0xFE, 0xDE},      // . > ю Ю
    {DIK_SLASH, 0x2F, 0x3F, 0x2E, 0x2C},       // / ? . ,
    {DIK_2, 0x32, 0x40, 0x32, 0x22},           // 2 @ 2 "
    {DIK_3, 0x33, 0x23, 0x33, 0xB9},           // 3 # 3 №
    {DIK_4, 0x34, 0x24, 0x34, 0x3B},           // 4 $ 4 ;
    {DIK_6, 0x36, 0x5E, 0x36, 0x3A},           // 6 ^ 6 :
    {DIK_7, 0x37, 0x26, 0x37, 0x3F},           // 7 & 7 ?
}};

// The comments show the characters (plain, shifted).
const std::array<TDigitKey, 8> DigitKeys = {{
    {DIK_1, 0x31, 0x21},          // 1 !
    {DIK_5, 0x35, 0x25},          // 5 %
    {DIK_8, 0x38, 0x2A},          // 8 *
    {DIK_9, 0x39, 0x28},          // 9 (
    {DIK_0, 0x30, 0x29},          // 0 )
    {DIK_MINUS, 0x2D, 0x5F},      // - _
    {DIK_EQUALS, 0x3D, 0x2B},     // = +
    {DIK_BACKSLASH, 0x5C, 0x7C},  // \ |
}};

namespace {

// The glyph drawn as the caret ("|") and the one that sizes the background block (code 254).
constexpr int32_t kCaretGlyph = 92;
constexpr int32_t kWideGlyph = 222;

// The first N characters (all of them when N is past the end); never out of range, whatever
// caret position the text was left with.
std::string Head(const std::string& Text, int32_t N) {
  return Text.substr(
      0, static_cast<size_t>(std::clamp<int32_t>(N, 0, static_cast<int32_t>(Text.size()))));
}
// Everything from index From on (nothing when From is past the end).
std::string Tail(const std::string& Text, int32_t From) {
  return From >= static_cast<int32_t>(Text.size())
             ? std::string()
             : Text.substr(static_cast<size_t>(std::max(From, 0)));
}

// 1.3 x Width to the nearest integer, halves to even, in exact integer arithmetic.
int32_t BlockWidth(int32_t Width) {
  const int32_t tenths = 13 * Width;
  int32_t whole = tenths / 10;
  const int32_t rest = tenths % 10;
  if (rest > 5 || (rest == 5 && whole % 2 != 0)) ++whole;
  return whole;
}

}  // namespace

// --- TVornText ---------------------------------------------------------------------------------

void TVornText::SelectFont(int32_t Id) {
  if (Id < 0 || Id >= static_cast<int32_t>(FontSet.size()) ||
      !FontSet.test(static_cast<size_t>(Id))) {
    RaiseUnknownFont(Id, FEngine);
  }
  Font = Id;
  // Without an engine there are no strips to take the glyphs from.
  if (FEngine == nullptr) RaiseUnknownFont(Id, nullptr);
  const auto slot = static_cast<size_t>(FontSlot(Id, *FEngine));
  FGlyphSurface = FEngine->FFontSurfaces[slot].get();
  FGlyphWidths = &FEngine->FFontWidths[slot];
  FGlyphHeight = FEngine->FFontHeights[slot];
  FGlyphPositions = &FEngine->FFontPositions[slot];
}

void TVornText::UpdateText() {
  SelectFont(Font);
  Draw();
}

// No picture and no auto-size: a label's size is its design size, FBounds follows the text.
void TVornText::CreateSurfaces(TVorn2dEngine* Engine) {
  FEngine = Engine;
  SetVisible(false);
  SelectFont(Font);
  if (Transparent) return;
  const int32_t width = BlockWidth(GlyphWidth(kWideGlyph));
  const int32_t height = FGlyphHeight + 2;
  if (!FEngine->FDisplay) TVorn2dEngine::RaiseDDError(E_POINTER, "CreateSurface");
  HRESULT hr = FEngine->FDisplay->CreateSurface(&FSurface, width, height);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "CreateSurface");
  // Only pieces from (1, 1) on are drawn, so the top row and left column stay unfilled.
  TBitmap block;
  block.SetSize(width, height);
  block.Canvas()->Brush()->Color = Background;
  block.Canvas()->FillRect(Rect(1, 1, width, height));
  hr = FSurface->DrawBitmap(block.Handle(), 0, 0, width, height);
  if (hr != S_OK) TVorn2dEngine::RaiseDDError(hr, "DrawBitmap");
}

void TVornText::Draw() {
  if (FGlyphWidths == nullptr) TVorn2dEngine::RaiseDDError(E_POINTER, "Blt");
  int32_t x = 1;
  for (const char c : Text) {
    const int32_t code = static_cast<uint8_t>(c);
    if (code < kFirstGlyphCode) continue;
    const int32_t k = code - kFirstGlyphCode;
    // The first glyph that does not fit ends the text; the extent of the last full draw stays.
    if (x + GlyphWidth(k) > Width()) return;
    DrawGlyph(k, x);
    x += GlyphWidth(k);
  }
  FBounds = Rect(0, 0, x, FGlyphHeight);
}

void TVornText::DrawGlyph(int32_t K, int32_t X) {
  // The block clips the piece, so a glyph wider than the block gets a narrower background.
  if (!Transparent && FSurface) {
    BltAt(int64_t{Left()} + X, Top(), FSurface.get(),
          Rect(1, 1, GlyphWidth(K) + 1, FGlyphHeight));
  }
  BltAt(int64_t{Left()} + X, Top(), FGlyphSurface,
        GlyphRect(*FGlyphWidths, *FGlyphPositions, FGlyphHeight, K));
}

// --- TVornEdit ---------------------------------------------------------------------------------

void TVornEdit::CreateSurfaces(TVorn2dEngine* Engine) {
  FCaretPos = static_cast<int32_t>(Text.size());
  FLastKeyTime = GetTickCount();
  TVornText::CreateSurfaces(Engine);
}

void TVornEdit::Draw() {
  TVornText::Draw();
  if (FEngine == nullptr || FEngine->FFocusedEdit != this) return;
  int32_t x = 1;
  const int32_t before = std::min(FCaretPos, static_cast<int32_t>(Text.size()));
  for (int32_t i = 0; i < before; ++i) {
    const int32_t code = static_cast<uint8_t>(Text[static_cast<size_t>(i)]);
    if (code >= kFirstGlyphCode) x += GlyphWidth(code - kFirstGlyphCode);
  }
  // Over the character after the caret, unclipped, in every frame while focused.
  DrawGlyph(kCaretGlyph, x);
}

void TVornEdit::HandleKeys() {
  if (FEngine == nullptr) return;
  if (TypedInput) {
    HandleTypedKeys();
    return;
  }
  const uint32_t now = GetTickCount();
  if (now - FLastKeyTime < static_cast<uint32_t>(KeyDelay)) return;
  // A new period starts whether or not a key is down: a held key acts once per period.
  FLastKeyTime = now;
  // The program may have shortened Text since the caret was placed; the caret stays inside it.
  FCaretPos = std::clamp<int32_t>(FCaretPos, 0, static_cast<int32_t>(Text.size()));
  const auto& keys = FEngine->FKeys;
  const auto length = static_cast<int32_t>(Text.size());
  if (keys[DIK_RETURN] || keys[DIK_TAB] || keys[DIK_ESCAPE]) {
    FEngine->FFocusedEdit = nullptr;
    return;
  }
  if (CanSwitchLang && keys[DIK_LSHIFT] && keys[DIK_LCONTROL]) {
    Language = !Language;
    return;
  }
  // At the start of the text Backspace has nothing to remove and the other keys are tried.
  if (keys[DIK_BACK] && FCaretPos > 0) {
    Text = Head(Text, FCaretPos - 1) + Tail(Text, FCaretPos);
    --FCaretPos;
    UpdateText();
    return;
  }
  if (keys[DIK_DELETE] && FCaretPos <= length) {
    Text = Head(Text, FCaretPos) + Tail(Text, FCaretPos + 1);
    FCaretPos = std::min(FCaretPos, static_cast<int32_t>(Text.size()));
    UpdateText();
    return;
  }
  if (keys[DIK_HOME]) {
    FCaretPos = 0;
    return;
  }
  if (keys[DIK_END]) {
    FCaretPos = length;
    return;
  }
  if (keys[DIK_LEFT]) {
    FCaretPos = std::max(0, FCaretPos - 1);
    return;
  }
  if (keys[DIK_RIGHT]) {
    FCaretPos = std::min(length, FCaretPos + 1);
    return;
  }
  const uint8_t typed = TypedChar();
  if (typed == 0) return;
  Text = Head(Text, FCaretPos) + static_cast<char>(typed) + Tail(Text, FCaretPos);
  ++FCaretPos;
  UpdateText();
}

uint8_t TVornEdit::TypedChar() const {
  const auto& keys = FEngine->FKeys;
  uint8_t typed = keys[DIK_SPACE] ? 0x20 : 0;
  const bool shift = keys[DIK_LSHIFT] || keys[DIK_RSHIFT];
  for (const TLayoutKey& row : LayoutKeys) {
    if (!keys[row.Key]) continue;
    if (Language) {
      typed = shift ? row.RussianShift : row.Russian;
    } else {
      typed = shift ? row.LatinShift : row.Latin;
    }
    break;
  }
  for (const TDigitKey& row : DigitKeys) {
    if (!keys[row.Key]) continue;
    typed = shift ? row.Shift : row.Plain;
    break;
  }
  return typed;
}

// --- Typed text --------------------------------------------------------------------------------

uint8_t TVorn2dEngine::CharOfKey(uint8_t Key, bool Shift, bool Russian) {
  if (Key == DIK_SPACE) return 0x20;
  for (const TLayoutKey& row : LayoutKeys) {
    if (row.Key != Key) continue;
    if (Russian) return Shift ? row.RussianShift : row.Russian;
    return Shift ? row.LatinShift : row.Latin;
  }
  for (const TDigitKey& row : DigitKeys) {
    if (row.Key == Key) return Shift ? row.Shift : row.Plain;
  }
  return 0;
}

std::string TVorn2dEngine::TypedText(bool Russian) const {
  std::string typed;
  if (FFocusedEdit != nullptr) return typed;  // the edit box's, as the keys are
  for (const TKeyPress& press : FKeyPressQueue) {
    const uint8_t c = CharOfKey(press.Key, press.Shift, Russian);
    if (c != 0) typed.push_back(static_cast<char>(c));
  }
  return typed;
}

void TVornEdit::HandleTypedKeys() {
  bool control = FEngine->FKeys[DIK_LCONTROL];
  for (const TVorn2dEngine::TKeyPress& press : FEngine->KeyPressesSinceLastFrame()) {
    FCaretPos = std::clamp<int32_t>(FCaretPos, 0, static_cast<int32_t>(Text.size()));
    const auto length = static_cast<int32_t>(Text.size());
    switch (press.Key) {
      case DIK_RETURN:
      case DIK_TAB:
      case DIK_ESCAPE:
        FEngine->FFocusedEdit = nullptr;
        return;  // the presses after it are not the edit box's
      case DIK_LCONTROL:
        control = true;
        continue;
      case DIK_BACK:
        if (FCaretPos > 0) {
          Text = Head(Text, FCaretPos - 1) + Tail(Text, FCaretPos);
          --FCaretPos;
        }
        continue;
      case DIK_DELETE:
        Text = Head(Text, FCaretPos) + Tail(Text, FCaretPos + 1);
        continue;
      case DIK_HOME:
        FCaretPos = 0;
        continue;
      case DIK_END:
        FCaretPos = length;
        continue;
      case DIK_LEFT:
        FCaretPos = std::max(0, FCaretPos - 1);
        continue;
      case DIK_RIGHT:
        FCaretPos = std::min(length, FCaretPos + 1);
        continue;
      default:
        break;
    }
    if (CanSwitchLang && press.Key == DIK_LSHIFT && control) {
      Language = !Language;
      continue;
    }
    const uint8_t typed = TVorn2dEngine::CharOfKey(press.Key, press.Shift, Language);
    if (typed == 0) continue;
    Text = Head(Text, FCaretPos) + static_cast<char>(typed) + Tail(Text, FCaretPos);
    ++FCaretPos;
  }
}
