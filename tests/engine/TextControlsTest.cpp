// Overlay text: labels drawn glyph by glyph from a small strip made here (and once from the
// game's own font), clipped at the control's width, on a background block or transparent; the
// edit box's layouts, editing keys, caret, focus keys and key sampling every KeyDelay ms.

#include <limits>

#include "platform/ddraw/DDErrors.h"
#include "platform/host/HostKeys.h"
#include "tests/engine/ControlFixture.h"

namespace engine_test {
namespace {

// Glyphs of the test strip: A (k 33) 10 wide, B (k 34) 12, C (k 35) 3, the caret "|" (k 92) 2,
// code 254 (k 222) 5, so the background block is round(6.5) = 6 wide; height 6, so a glyph is
// drawn 5 rows high.
constexpr int kA = 33, kB = 34, kC = 35, kCaret = 92;
constexpr int32_t kHeight = 6;
constexpr TColor kPink = 12615935;  // the title's design background, 0xC080FF

// Keyboard codes.
enum : int {
  kEsc = 1,
  k1 = 2,
  k2 = 3,
  k3 = 4,
  kMinus = 12,
  kBack = 14,
  kTab = 15,
  kQ = 16,
  kW = 17,
  kReturn = 28,
  kLCtrl = 29,
  kA_ = 30,
  kF = 33,
  kApostrophe = 40,
  kGrave = 41,
  kLShift = 42,
  kBackslash = 43,
  kPeriod = 52,
  kSlash = 53,
  kRShift = 54,
  kAlt = 56,
  kSpace = 57,
  kCaps = 58,
  kF1 = 59,
  kPad7 = 71,
  kRCtrl = 157,
  kHome = 199,
  kUp = 200,
  kLeft = 203,
  kRight = 205,
  kEnd = 207,
  kInsert = 210,
  kDelete = 211
};

class TextControlsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterGameFont();
    StartWithWorld();
    InstallTestStrip({{kA, 10}, {kB, 12}, {kC, 3}, {kCaret, 2}, {222, 5}}, kHeight);
  }
  template <class T = TVornText>
  T* Make(int left, int top, int width, const std::string& text, bool transparent = true) {
    T* control = Place<T>(left, top, width, 30);
    control->Text = text;
    control->Font = 0;
    control->Transparent = transparent;
    control->Background = kPink;
    control->IsVisible = true;
    control->CreateSurfaces(engine_);
    return control;
  }
  // Checks glyph k, width wide, at back-buffer column x and row top: its own colour on its
  // drawn columns for kHeight - 1 rows, under(column) on its keyed columns, the scene below.
  static void ExpectGlyph(const TPixels& back, int x, int top, int k, int width,
                          const std::function<uint32_t(int)>& under) {
    for (int gx = 0; gx < width; ++gx) {
      for (int gy = 0; gy <= kHeight - 1; ++gy) {
        uint32_t want = gx % 3 == 1 ? under(gx) : Rgb(GlyphColour(k));
        if (gy == kHeight - 1) want = kScene;
        ASSERT_EQ(back.At(x + gx, top + gy), want) << "glyph " << k << " at " << gx << "," << gy;
      }
    }
  }
  static uint32_t Scene(int) { return kScene; }
  // The keys down for the next sampling, as ReadKeyboard would leave them.
  void Keys(const std::vector<int>& codes) {
    engine_->FKeys.fill(false);
    for (int code : codes) engine_->FKeys[static_cast<size_t>(code)] = true;
  }
  // One sampling by the edit box, its KeyDelay having passed.
  static void Sample(TVornEdit* edit) {
    edit->FLastKeyTime = GetTickCount() - static_cast<uint32_t>(KeyDelay);
    edit->HandleKeys();
  }
};

TEST_F(TextControlsTest, GlyphsFollowEachOtherFromPenOneAndTheExtentIsRecorded) {
  auto* text = Make(50, 40, 100, "AB");
  EXPECT_FALSE(text->Visible());
  EXPECT_EQ(text->FSurface, nullptr) << "no background block when Transparent";
  EXPECT_EQ(text->FBounds, Rect(0, 0, 0, 0)) << "all zero until the first draw";
  EXPECT_EQ(text->FGlyphHeight, kHeight);
  EXPECT_EQ(text->FGlyphWidths, &engine_->FFontWidths[0]) << "shared with the engine";
  DrawPass();
  const TPixels back = Back();
  EXPECT_EQ(back.At(50, 40), kScene) << "the pen starts at 1";
  ExpectGlyph(back, 51, 40, kA, 10, Scene);
  ExpectGlyph(back, 61, 40, kB, 12, Scene);
  EXPECT_EQ(back.At(73, 40), kScene);
  EXPECT_EQ(text->FBounds, Rect(0, 0, 23, kHeight));
}

TEST_F(TextControlsTest, TextEndsAtTheFirstGlyphPastTheWidth) {
  struct Case {
    const char* name;
    int width;
    std::vector<std::string> texts;  // drawn one after the other
    int drawnGlyphs;                 // of the last text, from A on
    TRect bounds;
  };
  const Case cases[] = {
      {"both fit exactly", 23, {"AB"}, 2, Rect(0, 0, 23, kHeight)},
      {"B one pixel too wide", 22, {"AB"}, 1, Rect(0, 0, 0, 0)},
      {"earlier extent kept", 22, {"A", "AB"}, 1, Rect(0, 0, 11, kHeight)},
      {"nothing fits", 10, {"AB"}, 0, Rect(0, 0, 0, 0)},
      {"codes below 32 skipped",
       23,
       {"\x01"
        "A\tB\x1f"},
       2,
       Rect(0, 0, 23, kHeight)},
  };
  int top = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* text = Make(50, top, c.width, c.texts.front());
    for (const std::string& t : c.texts) {
      text->Text = t;
      DrawPass();
    }
    EXPECT_EQ(text->FBounds, c.bounds);
    const TPixels back = Back();
    if (c.drawnGlyphs >= 1) {
      ExpectGlyph(back, 51, top, kA, 10, Scene);
    } else {
      EXPECT_EQ(back.At(51, top), kScene);
    }
    if (c.drawnGlyphs >= 2) {
      ExpectGlyph(back, 61, top, kB, 12, Scene);
    } else {
      EXPECT_EQ(back.At(61, top), kScene);
    }
    text->IsVisible = false;
    top += 10;
  }
}

// A label placed near the end of the coordinate range (a game's way of putting it out of sight):
// its glyphs and their background pieces lie beyond the panel and draw nothing.
TEST_F(TextControlsTest, ALabelNearTheEndOfTheRangeDrawsNothing) {
  auto* text = Make(std::numeric_limits<int>::max() - 5, 40, 100, "ABC", false);
  text->IsVisible = false;
  DrawPass();
  const TPixels without = Back();
  text->IsVisible = true;
  DrawPass();
  EXPECT_EQ(Back().values, without.values);
}

// The block is 6 wide, so pieces of at most 5 columns show behind a glyph; C (3 wide) gets all
// its columns, A (10) and B (12) only their first five.
TEST_F(TextControlsTest, BackgroundPiecesLieBehindTheGlyphsClippedToTheBlock) {
  auto* text = Make(50, 40, 100, "ABC", false);
  ASSERT_NE(text->FSurface, nullptr);
  EXPECT_EQ(text->FSurface->FWidth, 6);
  EXPECT_EQ(text->FSurface->FHeight, kHeight + 2);
  EXPECT_FALSE(text->FSurface->IsColorKeyed());
  const TPixels block = ReadSurface(text->FSurface->FDDSurface.Get());
  for (int y = 1; y < kHeight + 2; ++y) {
    for (int x = 1; x < 6; ++x) ASSERT_EQ(block.At(x, y), Rgb(kPink)) << x << "," << y;
  }
  DrawPass();
  const TPixels back = Back();
  auto behind = [](int gx) { return gx < 5 ? Rgb(kPink) : kScene; };
  ExpectGlyph(back, 51, 40, kA, 10, behind);
  ExpectGlyph(back, 61, 40, kB, 12, behind);
  ExpectGlyph(back, 73, 40, kC, 3, behind);
  EXPECT_EQ(back.At(50, 41), kScene);
  EXPECT_EQ(back.At(76, 41), kScene);
}

TEST_F(TextControlsTest, BlockWidthIsOnePointThreeGlyph254RoundedHalvesToEven) {
  struct Case {
    int32_t glyph254, blockWidth;
  };
  for (const Case c : {Case{5, 6}, Case{7, 9}, Case{10, 13}, Case{15, 20}, Case{25, 32}}) {
    engine_->FFontWidths[0][222] = c.glyph254;
    auto* text = Make(0, 0, 100, "A", false);
    ASSERT_NE(text->FSurface, nullptr);
    EXPECT_EQ(text->FSurface->FWidth, c.blockWidth) << c.glyph254;
    text->IsVisible = false;
  }
}

TEST_F(TextControlsTest, UnknownFontNumbersAreTheEngineError) {
  RegisterFont(3, &gameFont_);  // after the start: no strip was built for it
  for (const int32_t id : {7, 256, -1, 3}) {
    auto* text = Place<TVornText>(0, 0, 100, 30);
    text->Font = id;
    text->Transparent = true;
    // Registered after the start, 3 is told by the rule that was broken, not by its code.
    const std::string want =
        id == 3 ? std::string(
                      "Unknown Font: font 3 was registered after TVorn2dEngine::Start, "
                      "which builds the glyph strips; call RegisterFont before Start")
            : id == 7 ? std::string("Unknown Font: no glyph font 7 is registered; call "
                                    "RegisterFont(7, Font) before TVorn2dEngine::Start")
                      : "Unknown Font: font " + std::to_string(id) +
                            " is not one of the glyph fonts 0 to 255; give the label or edit "
                            "box the number of a registered font";
    EXPECT_EQ(ErrorOf([&] { text->CreateSurfaces(engine_); }), want) << id;
    EXPECT_EQ(LogLines().back(), want) << id;
    text->IsVisible = false;
  }
  // A label whose number goes bad later fails when it next takes the font.
  auto* text = Make(0, 0, 100, "A");
  text->Font = 9;
  EXPECT_EQ(ErrorOf([&] { text->UpdateText(); }),
            "Unknown Font: no glyph font 9 is registered; call RegisterFont(9, Font) before "
            "TVorn2dEngine::Start");
}

TEST_F(TextControlsTest, DrawingFailuresAreBlt) {
  auto* early = Place<TVornText>(0, 0, 100, 30);
  early->Text = "A";
  EXPECT_EQ(ErrorOf([&] { early->Draw(); }), std::string("Blt: ") + DDErrorString(E_POINTER))
      << "a label that never took its font";
  early->IsVisible = false;
  Make(0, 0, 100, "AB", false);
  ddraw::FailNext("BltFast", DDERR_GENERIC);
  EXPECT_EQ(ErrorOf([&] { world_->UpdateFrame(world_->LastTime + 1); }),
            std::string("Blt: ") + DDErrorString(DDERR_GENERIC));
}

// The game's title with its real glyph font, built by the engine's start.
using TitleTest = ControlTest;

TEST_F(TitleTest, TheTitleIsDrawnWithTheGameFontWithinItsExtent) {
  RegisterGameFont();
  auto* title = Place<TVornText>(224, 8, 329, 65);
  title->Transparent = true;
  title->IsVisible = true;
  title->TransColor = clBlack;
  title->Font = 0;
  title->Text = "Korvane";
  title->Background = kPink;
  StartWithWorld();
  DrawPass();
  int32_t pen = 1;
  for (char c : title->Text) pen += engine_->FFontWidths[0][static_cast<size_t>(c - 32)];
  const int32_t height = engine_->FFontHeights[0];
  EXPECT_EQ(title->FBounds, Rect(0, 0, pen, height));
  EXPECT_GT(height, 10);
  const TPixels back = Back();
  int inked = 0;
  for (int y = 0; y < 8 + 65 + 5; ++y) {
    for (int x = 220; x < 224 + 329 + 5; ++x) {
      const bool inside = x >= 224 + 1 && x < 224 + pen && y >= 8 && y < 8 + height - 1;
      if (inside) {
        inked += back.At(x, y) != kScene;
      } else {
        ASSERT_EQ(back.At(x, y), kScene) << x << "," << y;
      }
    }
  }
  EXPECT_GT(inked, 100) << "the letters show";
}

// --- Edit boxes ---------------------------------------------------------------------------------

TEST_F(TextControlsTest, AnEditBoxStartsWithTheCaretAtTheEnd) {
  auto* edit = Make<TVornEdit>(10, 10, 200, "abc");
  EXPECT_EQ(edit->FCaretPos, 3);
  EXPECT_EQ(edit->FLastKeyTime, GetTickCount());
}

TEST_F(TextControlsTest, KeysTypeTheirLayoutsCharacter) {
  struct Case {
    bool russian;
    std::vector<int> keys;
    const char* typed;  // Windows-1251 bytes
  };
  const Case cases[] = {
      {false, {kQ}, "q"},
      {false, {kLShift, kQ}, "Q"},
      {false, {kRShift, kQ}, "Q"},
      {false, {kF}, "f"},
      {false, {kLShift, kApostrophe}, "\""},
      {true, {kQ}, "\xE9"},           // й
      {true, {kLShift, kQ}, "\xC9"},  // Й
      {true, {kF}, "\xE0"},           // а
      {true, {kPeriod}, "\xFE"},      // ю
      {true, {kRShift, kSlash}, ","},
      {true, {kSlash}, "."},
      {false, {kLShift, k2}, "@"},
      {true, {kLShift, k2}, "\""},
      {true, {kLShift, k3}, "\xB9"},  // №
      {false, {kLShift, k1}, "!"},
      {true, {kLShift, k1}, "!"},
      {true, {kMinus}, "-"},
      {false, {kLShift, kBackslash}, "|"},
      // One character per sampling: the digit row replaces the letters, letters the space,
      // and the first letter in table order wins.
      {false, {kQ, k1}, "1"},
      {false, {kSpace, kQ}, "q"},
      {false, {kSpace}, " "},
      {false, {kW, kQ}, "q"},
      {false, {kCaps, kQ}, "q"},  // Caps Lock is not consulted
      // Keys without an effect.
      {false, {kGrave}, ""},
      {false, {kPad7}, ""},
      {false, {kInsert}, ""},
      {false, {kUp}, ""},
      {false, {kF1}, ""},
      {false, {kRCtrl}, ""},
      {false, {kAlt}, ""},
      {false, {kLShift}, ""},
  };
  auto* edit = Make<TVornEdit>(10, 10, 400, "");
  for (const Case& c : cases) {
    edit->Text.clear();
    edit->FCaretPos = 0;
    edit->Language = c.russian;
    Keys(c.keys);
    Sample(edit);
    EXPECT_EQ(edit->Text, c.typed) << (c.russian ? "Russian " : "Latin ") << c.keys.size()
                                   << " keys, first " << c.keys.front();
    EXPECT_EQ(edit->FCaretPos, static_cast<int32_t>(edit->Text.size()));
  }
}

TEST_F(TextControlsTest, TypingInsertsAtTheCaretAndRedrawsAtOnce) {
  auto* edit = Make<TVornEdit>(50, 40, 200, "AB");
  edit->FCaretPos = 1;
  ASSERT_EQ(engine_->FDisplay->Clear(kScene), S_OK);
  Keys({kLShift, 46});  // C
  Sample(edit);
  EXPECT_EQ(edit->Text, "ACB");
  EXPECT_EQ(edit->FCaretPos, 2);
  // Drawn by the edit itself, without a control pass.
  const TPixels back = Back();
  ExpectGlyph(back, 51, 40, kA, 10, Scene);
  ExpectGlyph(back, 61, 40, kC, 3, Scene);
  ExpectGlyph(back, 64, 40, kB, 12, Scene);
  EXPECT_EQ(edit->FBounds, Rect(0, 0, 26, kHeight));
}

TEST_F(TextControlsTest, EditingKeysMoveTheCaretAndRemoveCharacters) {
  struct Case {
    const char* name;
    std::string text;
    int32_t caret;
    std::vector<int> keys;
    std::string textAfter;
    int32_t caretAfter;
  };
  const Case cases[] = {
      {"Backspace", "abc", 1, {kBack}, "bc", 0},
      {"Backspace at the end", "abc", 3, {kBack}, "ab", 2},
      {"Delete", "abc", 1, {kDelete}, "ac", 1},
      {"Delete at the end", "abc", 3, {kDelete}, "abc", 3},
      {"Backspace at 0 then Delete", "abc", 0, {kBack, kDelete}, "bc", 0},
      {"Backspace at 0 then typing", "abc", 0, {kBack, kQ}, "qabc", 1},
      {"Backspace before Delete", "abc", 2, {kBack, kDelete}, "ac", 1},
      {"Delete at the end takes the sampling", "abc", 3, {kDelete, kQ}, "abc", 3},
      {"Home", "abc", 2, {kHome}, "abc", 0},
      {"Home instead of typing", "abc", 2, {kHome, kQ}, "abc", 0},
      {"End", "abc", 1, {kEnd}, "abc", 3},
      {"Left", "abc", 2, {kLeft}, "abc", 1},
      {"Left at 0", "abc", 0, {kLeft}, "abc", 0},
      {"Right", "abc", 1, {kRight}, "abc", 2},
      {"Right at the end", "abc", 3, {kRight}, "abc", 3},
      {"Home before End", "abc", 1, {kHome, kEnd}, "abc", 0},
      // The program shortened the text behind the caret's back: the caret stays inside it.
      {"caret past a shortened text", "ab", 5, {kQ}, "abq", 3},
      {"Backspace past a shortened text", "ab", 5, {kBack}, "a", 1},
  };
  auto* edit = Make<TVornEdit>(10, 10, 400, "");
  for (const Case& c : cases) {
    edit->Text = c.text;
    edit->FCaretPos = c.caret;
    Keys(c.keys);
    Sample(edit);
    EXPECT_EQ(edit->Text, c.textAfter) << c.name;
    EXPECT_EQ(edit->FCaretPos, c.caretAfter) << c.name;
  }
}

TEST_F(TextControlsTest, LeftShiftAndLeftCtrlSwitchTheLayoutWhenAllowed) {
  auto* edit = Make<TVornEdit>(10, 10, 400, "");
  Keys({kLShift, kLCtrl, kA_});
  Sample(edit);
  EXPECT_EQ(edit->Text, "A") << "without CanSwitchLang the keys type";
  EXPECT_FALSE(edit->Language);

  edit->CanSwitchLang = true;
  edit->Text.clear();
  edit->FCaretPos = 0;
  Sample(edit);
  EXPECT_TRUE(edit->Language);
  EXPECT_EQ(edit->Text, "") << "switching takes the sampling";
  Sample(edit);
  EXPECT_FALSE(edit->Language) << "held, it flips at every sampling";
  Keys({kRShift, kLCtrl, kA_});
  Sample(edit);
  EXPECT_FALSE(edit->Language) << "only the left Shift switches";
  EXPECT_EQ(edit->Text, "A");
  Keys({kLShift, kLCtrl});
  Sample(edit);
  Keys({kA_});
  Sample(edit);
  EXPECT_EQ(edit->Text, "A\xF4") << "then the Russian layout types";
}

TEST_F(TextControlsTest, ReturnTabAndEscapeGiveUpTheFocus) {
  for (const int key : {kReturn, kTab, kEsc}) {
    auto* edit = Make<TVornEdit>(10, 10, 400, "ab");
    engine_->FFocusedEdit = edit;
    Keys({key, kQ});
    Sample(edit);
    EXPECT_EQ(engine_->FFocusedEdit, nullptr) << key;
    EXPECT_EQ(edit->Text, "ab") << key;
    edit->IsVisible = false;
  }
}

// The caret "|" (2 wide, its first column inked) stands at 1 + the widths of the characters
// before it, over the next character, only while the edit box has the focus.
TEST_F(TextControlsTest, TheCaretIsDrawnAtItsPlaceOnlyWhileFocused) {
  struct Case {
    std::string text;
    int32_t caret;
    int width;
    bool transparent;
    int caretX;  // relative to the control
  };
  const Case cases[] = {
      {"AB", 0, 100, true, 1},
      {"AB", 1, 100, true, 11},
      {"AB", 2, 100, true, 23},
      {"A\x01"
       "B",
       2, 100, true, 11},       // a code below 32 adds nothing
      {"AB", 2, 22, true, 23},  // no width check for the caret
      {"AB", 1, 100, false, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " caret " + std::to_string(c.caret));
    auto* edit = Make<TVornEdit>(50, 40, c.width, c.text, c.transparent);
    edit->FCaretPos = c.caret;
    engine_->FFocusedEdit = edit;
    DrawPass();
    TPixels back = Back();
    EXPECT_EQ(back.At(50 + c.caretX, 41), Rgb(GlyphColour(kCaret)));
    // Its keyed column shows its own background piece, or (transparent) the scene, since the
    // glyphs under it are keyed there too.
    EXPECT_EQ(back.At(50 + c.caretX + 1, 41), c.transparent ? kScene : Rgb(kPink));
    // Unfocused: what lies at the caret's place is the text (or the scene) again.
    engine_->FFocusedEdit = nullptr;
    DrawPass();
    back = Back();
    const uint32_t under = c.caretX == 1    ? Rgb(GlyphColour(kA))
                           : c.caretX == 11 ? Rgb(GlyphColour(kB))
                                            : kScene;
    EXPECT_EQ(back.At(50 + c.caretX, 41), under);
    edit->IsVisible = false;
  }
}

TEST_F(TextControlsTest, KeysAreSampledOnlyEveryKeyDelayMilliseconds) {
  EXPECT_EQ(KeyDelay, 100);
  auto* edit = Make<TVornEdit>(10, 10, 400, "");
  const uint32_t now = GetTickCount();
  Keys({kQ});
  edit->FLastKeyTime = now - 99;
  edit->HandleKeys();
  EXPECT_EQ(edit->Text, "");
  EXPECT_EQ(edit->FLastKeyTime, now - 99) << "no new period before the delay";
  edit->FLastKeyTime = now - 100;
  edit->HandleKeys();
  EXPECT_EQ(edit->Text, "q");
  EXPECT_EQ(edit->FLastKeyTime, now);

  // A sampling with no key down starts a new period too: a tap right after it is lost.
  Keys({});
  edit->FLastKeyTime = now - 100;
  edit->HandleKeys();
  EXPECT_EQ(edit->FLastKeyTime, now);
  Keys({kW});
  edit->HandleKeys();
  EXPECT_EQ(edit->Text, "q");
}

// Through the engine: a left press on the edit box's text gives it the keys; a held Q types
// once per sampling period while the game sees no key at all.
TEST_F(TextControlsTest, AHeldKeyTypesOncePerPeriodThroughTheEngine) {
  auto* edit = Make<TVornEdit>(50, 40, 400, "A");
  DrawPass();  // the hit rectangle is the text last drawn
  Press(mbLeft, 50 + 5, 40 + 2);
  Release(mbLeft);
  ASSERT_EQ(engine_->FFocusedEdit, edit);
  host().PressKey(host::kKeyQ);
  std::vector<uint32_t> typedAt;
  for (int i = 0; i < 64; ++i) {
    host().AdvanceTicks(1);
    ASSERT_EQ(engine_->ReadKeyboard(), S_OK);
    for (bool down : engine_->FKeys) ASSERT_FALSE(down) << "the game sees no key";
    if (edit->Text.size() > typedAt.size() + 1) typedAt.push_back(GetTickCount());
  }
  host().ReleaseKey(host::kKeyQ);
  EXPECT_EQ(edit->Text, "A" + std::string(typedAt.size(), 'q'));
  ASSERT_GE(typedAt.size(), 8u) << "a second of holding";
  for (size_t i = 1; i < typedAt.size(); ++i) {
    EXPECT_GE(typedAt[i] - typedAt[i - 1], 100u);
    EXPECT_LT(typedAt[i] - typedAt[i - 1], 100u + 16u) << "the first tick after the delay";
  }
  // Return gives the focus up; the game sees its keys again.
  host().PressKey(host::kKeyReturn);
  host().AdvanceTicks(8);
  ASSERT_EQ(engine_->ReadKeyboard(), S_OK);
  EXPECT_EQ(engine_->FFocusedEdit, nullptr);
  host().AdvanceTicks(1);
  ASSERT_EQ(engine_->ReadKeyboard(), S_OK);
  EXPECT_TRUE(engine_->FKeys[kReturn]);
}

}  // namespace
}  // namespace engine_test
