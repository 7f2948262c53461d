// Glyph fonts: the registry and its lookups, and the strips a started engine builds: their size,
// glyph places, key colours, the glyph pixels, and the top row left out of every drawn glyph.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/Tables.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/SurfacePixels.h"

namespace engine_test {
namespace {

// A surface's pixels as 0x00RRGGBB, row by row.

std::string AllGlyphs() {
  std::string all;
  for (int c = 32; c <= 255; ++c) all.push_back(static_cast<char>(c));
  return all;
}

// Measured on the screen's device context, not through a bitmap's canvas as the strip is.
SIZE ScreenExtent(TFont& font, const std::string& text) {
  SIZE size{};
  HDC screen = GetDC(nullptr);
  HGDIOBJ previous = SelectObject(screen, font.Handle());
  GetTextExtentPoint32(screen, text.data(), static_cast<int>(text.size()), &size);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return size;
}

// One character drawn alone at x = margin on the key colour, as 0x00RRGGBB pixels.
TPixels SoloGlyph(TFont& font, char c, int width, int height, int margin, TColor key) {
  TBitmap bitmap;
  bitmap.Canvas()->Brush()->Color = key;
  bitmap.Canvas()->Font()->Assign(font);
  bitmap.SetSize(width, height);
  bitmap.Canvas()->TextOut(margin, 0, std::string(1, c));
  TPixels out{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out.values.push_back(SwapRB(bitmap.Canvas()->Pixels(x, y)));
  }
  return out;
}

struct FontCase {
  const char* name;
  int height;
  TFontStyles style;
  TColor color;
  TColor key;
};

// The game's font 0 first; a black font is keyed on red, any other colour (pure red too) on black.
const FontCase kFonts[] = {
    {"Times New Roman", -24, fsBold | fsItalic, 0xFF8080, 0},
    {"MS Sans Serif", -11, 0, 0, 255},
    {"Times New Roman", -13, 0, 255, 0},
    {"MS Sans Serif", -16, fsBold, 0x00FF00, 0},
};

class FontTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    EmptyFontRegistry();
  }
  void TearDown() override {
    EmptyFontRegistry();
    EngineTest::TearDown();
  }
  TFont* MakeFont(const FontCase& c) {
    fonts_.push_back(std::make_unique<TFont>());
    TFont* f = fonts_.back().get();
    f->Name = c.name;
    f->Height = c.height;
    f->Style = c.style;
    f->Color = c.color;
    return f;
  }
  void RegisterAll() {
    for (const FontCase& c : kFonts) RegisterFont(static_cast<int32_t>(&c - kFonts), MakeFont(c));
  }
  TPixels Strip(size_t slot) { return ReadSurface(engine_->FFontSurfaces[slot]->FDDSurface.Get()); }
  // The font's key as the strip stores it.
  static uint32_t KeyPixel(const FontCase& c) { return SwapRB(c.key); }
  std::string UnknownFontMessage(int32_t id) {
    try {
      (void)FontSlot(id, *engine_);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "no error";
  }
  std::vector<std::unique_ptr<TFont>> fonts_;
};

TEST_F(FontTest, StripSizeAndGlyphPlaces) {
  RegisterAll();
  Start();
  ASSERT_EQ(engine_->FFontSurfaces.size(), std::size(kFonts));
  const std::string all = AllGlyphs();
  for (size_t slot = 0; slot < std::size(kFonts); ++slot) {
    SCOPED_TRACE(kFonts[slot].name + std::to_string(kFonts[slot].height));
    TFont& font = *fonts_[slot];
    const SIZE whole = ScreenExtent(font, all);
    const TSurface& strip = *engine_->FFontSurfaces[slot];
    const TFontPos& widths = engine_->FFontWidths[slot];
    const TFontPos& positions = engine_->FFontPositions[slot];
    ASSERT_GT(whole.cx, 224) << "the font must render";
    EXPECT_EQ(strip.FWidth, whole.cx + 896);
    EXPECT_EQ(strip.FHeight, whole.cy);
    EXPECT_EQ(engine_->FFontHeights[slot], whole.cy);
    ASSERT_EQ(widths.size(), 224u);
    ASSERT_EQ(positions.size(), 224u);
    EXPECT_EQ(positions[0], 1);
    for (size_t k = 0; k < 224; ++k) {
      EXPECT_EQ(widths[k], ScreenExtent(font, all.substr(k, 1)).cx) << "glyph " << k;
      if (k + 1 < 224) {
        EXPECT_EQ(positions[k + 1], positions[k] + widths[k] + 4) << "glyph " << k;
      }
    }
  }
}

// Each glyph is drawn at its position in the font's colour on the key, and the four columns
// after it hold the key. Glyphs whose ink leaves their cell (italic and bold overhangs, found by
// drawing each character alone) reach into the gaps by design, so those cells are not compared.
TEST_F(FontTest, GlyphsSitInTheirCellsWithKeyedGapsBetween) {
  RegisterAll();
  Start();
  const std::string all = AllGlyphs();
  for (size_t slot = 0; slot < std::size(kFonts); ++slot) {
    SCOPED_TRACE(kFonts[slot].name + std::to_string(kFonts[slot].height));
    const TPixels strip = Strip(slot);
    const TFontPos& widths = engine_->FFontWidths[slot];
    const TFontPos& positions = engine_->FFontPositions[slot];
    const uint32_t key = KeyPixel(kFonts[slot]);
    constexpr int kMargin = 16;
    std::vector<bool> spills(224);
    std::vector<TPixels> solo(224);
    for (size_t k = 0; k < 224; ++k) {
      solo[k] = SoloGlyph(*fonts_[slot], all[k], widths[k] + 2 * kMargin, strip.height, kMargin,
                          kFonts[slot].key);
      for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < solo[k].width; ++x) {
          const bool inCell = x >= kMargin && x < kMargin + widths[k];
          if (!inCell && solo[k].At(x, y) != key) spills[k] = true;
        }
      }
    }
    int compared = 0;
    bool fontColourSeen = false;
    for (size_t k = 0; k < 224; ++k) {
      if (spills[k] || (k > 0 && spills[k - 1]) || (k + 1 < 224 && spills[k + 1])) continue;
      ++compared;
      const int left = positions[k];
      const int gapEnd = std::min(left + widths[k] + 4, strip.width);
      for (int y = 0; y < strip.height; ++y) {
        for (int x = left; x < left + widths[k]; ++x) {
          ASSERT_EQ(strip.At(x, y), solo[k].At(x - left + kMargin, y))
              << "glyph " << k << " at " << x << "," << y;
          fontColourSeen = fontColourSeen || strip.At(x, y) == SwapRB(kFonts[slot].color);
        }
        for (int x = left + widths[k]; x < gapEnd; ++x) {
          ASSERT_EQ(strip.At(x, y), key) << "gap after glyph " << k << " at " << x << "," << y;
        }
      }
    }
    // Bold italic leaves about 40 glyphs and their neighbours inside their cells, upright fonts
    // about 150.
    EXPECT_GE(compared, 30) << "enough glyphs stay inside their cells to compare";
    EXPECT_TRUE(fontColourSeen) << "glyphs are drawn in the font's colour";
  }
}

TEST_F(FontTest, KeyColourFillsTheUncoveredStripAndKeysIt) {
  RegisterAll();
  Start();
  for (size_t slot = 0; slot < std::size(kFonts); ++slot) {
    SCOPED_TRACE(kFonts[slot].name + std::to_string(kFonts[slot].height));
    const TPixels strip = Strip(slot);
    const uint32_t key = KeyPixel(kFonts[slot]);
    for (int y = 0; y < strip.height; ++y) EXPECT_EQ(strip.At(0, y), key) << "column 0, row " << y;
    // Space (glyph 0) has no ink: its whole cell is key.
    for (int x = 1; x < 1 + engine_->FFontWidths[slot][0]; ++x) {
      EXPECT_EQ(strip.At(x, strip.height / 2), key) << "space column " << x;
    }
    TSurface& surface = *engine_->FFontSurfaces[slot];
    EXPECT_TRUE(surface.IsColorKeyed());
    DDCOLORKEY colourKey{};
    ASSERT_EQ(surface.FDDSurface->GetColorKey(DDCKEY_SRCBLT, &colourKey), S_OK);
    EXPECT_EQ(colourKey.dwColorSpaceLowValue & 0x00FFFFFF, key);
    EXPECT_EQ(colourKey.dwColorSpaceHighValue & 0x00FFFFFF, key);
  }
}

// A glyph is read from rows 1 .. H-1 only. The small sans font has ink in its strip's top row
// (accents of capitals), so leaving that row out is visible on the back buffer.
TEST_F(FontTest, DrawnGlyphsLeaveOutTheStripsTopRow) {
  RegisterFont(0, MakeFont(kFonts[1]));
  Start();
  const TPixels strip = Strip(0);
  const TFontPos& widths = engine_->FFontWidths[0];
  const TFontPos& positions = engine_->FFontPositions[0];
  const int32_t height = engine_->FFontHeights[0];
  const uint32_t key = KeyPixel(kFonts[1]), back = 0x00123456;
  int topInked = 0;
  for (int32_t k = 0; k < kGlyphCount; ++k) {
    const TRect rect = GlyphRect(widths, positions, height, k);
    ASSERT_EQ(rect.left, positions[static_cast<size_t>(k)]);
    ASSERT_EQ(rect.top, 1);
    ASSERT_EQ(rect.right, rect.left + widths[static_cast<size_t>(k)]);
    ASSERT_EQ(rect.bottom, height);
    bool inkOnTop = false;
    for (int x = rect.left; x < rect.right; ++x) inkOnTop = inkOnTop || strip.At(x, 0) != key;
    if (!inkOnTop) continue;
    ++topInked;
    ASSERT_EQ(engine_->FDisplay->Clear(back), S_OK);
    constexpr int kX = 40, kY = 30;
    ASSERT_EQ(engine_->FDisplay->Blt(kX, kY, engine_->FFontSurfaces[0].get(), &rect), S_OK);
    const TPixels shown = ReadSurface(engine_->FDisplay->FBackBuffer.Get());
    for (int x = -1; x <= widths[static_cast<size_t>(k)]; ++x) {
      EXPECT_EQ(shown.At(kX + x, kY - 1), back) << "glyph " << k;
      EXPECT_EQ(shown.At(kX + x, kY + height - 1), back) << "glyph " << k << " is H - 1 tall";
    }
    for (int y = 0; y < height - 1; ++y) {
      for (int x = 0; x < widths[static_cast<size_t>(k)]; ++x) {
        const uint32_t source = strip.At(rect.left + x, y + 1);
        ASSERT_EQ(shown.At(kX + x, kY + y), source == key ? back : source)
            << "glyph " << k << " row " << y << " is strip row " << y + 1;
      }
    }
  }
  EXPECT_GT(topInked, 0) << "some glyph of this font reaches the strip's top row";
}

TEST_F(FontTest, ANumberRegisteredTwiceHasTwoSlotsAndFindsTheFirst) {
  RegisterFont(3, MakeFont(kFonts[0]));
  RegisterFont(3, MakeFont(kFonts[1]));
  EXPECT_EQ(FontList.size(), 2u);
  EXPECT_EQ(FontIds, (std::vector<int32_t>{3, 3}));
  EXPECT_EQ(FontSet.count(), 1u);
  Start();
  EXPECT_EQ(FontSlot(3, *engine_), 0);
  ASSERT_EQ(engine_->FFontSurfaces.size(), 2u);
  // Each strip comes from its own font: the second is black, so keyed on red.
  EXPECT_EQ(Strip(0).At(0, 0), KeyPixel(kFonts[0]));
  EXPECT_EQ(Strip(1).At(0, 0), KeyPixel(kFonts[1]));
  EXPECT_EQ(engine_->FFontHeights[0], ScreenExtent(*fonts_[0], AllGlyphs()).cy);
  EXPECT_EQ(engine_->FFontHeights[1], ScreenExtent(*fonts_[1], AllGlyphs()).cy);
  EXPECT_NE(engine_->FFontHeights[0], engine_->FFontHeights[1]);
}

TEST_F(FontTest, NumbersOutsideTheSetAreUnknown) {
  RegisterFont(256, MakeFont(kFonts[0]));
  RegisterFont(-1, MakeFont(kFonts[1]));
  RegisterFont(255, MakeFont(kFonts[2]));
  EXPECT_EQ(FontSet.count(), 1u);
  Start();
  EXPECT_EQ(engine_->FFontSurfaces.size(), 3u) << "every slot gets a strip";
  EXPECT_EQ(FontSlot(255, *engine_), 2);
  for (int32_t id : {256, -1, 0, 254, 1000}) {
    const std::string message = UnknownFontMessage(id);
    EXPECT_EQ(message.rfind("Unknown Font: ", 0), 0u) << id << ": " << message;
    EXPECT_EQ(LogLines().back(), message) << id;
  }
  // A number outside the glyph fonts is told by the rule, not by a result text that names nothing.
  EXPECT_EQ(UnknownFontMessage(256),
            "Unknown Font: font 256 is not one of the glyph fonts 0 to 255; give the label or edit "
            "box the number of a registered font");
}

// A font registered once the engine runs has no strip; looking it up fails rather than handing
// out a slot past the engine's arrays. A slot only counts once an engine has built its strip.
TEST_F(FontTest, FontsWithoutAStripAreUnknown) {
  RegisterFont(0, MakeFont(kFonts[0]));
  EXPECT_EQ(UnknownFontMessage(0).rfind("Unknown Font: ", 0), 0u) << "before the engine starts";
  Start();
  EXPECT_EQ(FontSlot(0, *engine_), 0);
  RegisterFont(1, MakeFont(kFonts[1]));
  RegisterFont(0, MakeFont(kFonts[2]));
  EXPECT_EQ(FontList.size(), 3u);
  EXPECT_EQ(engine_->FFontSurfaces.size(), 1u) << "the strips are not rebuilt";
  EXPECT_EQ(UnknownFontMessage(1).rfind("Unknown Font: ", 0), 0u);
  EXPECT_EQ(FontSlot(0, *engine_), 0) << "the first registration still has its strip";
}

// A font freed after its registration is forgotten: its slot and number stay, the next start
// builds no strip for it, and a lookup finds another slot of its number or fails.
TEST_F(FontTest, AFontFreedAfterRegistrationLeavesAnEmptySlot) {
  auto freed = std::make_unique<TFont>();
  freed->Assign(*MakeFont(kFonts[0]));
  RegisterFont(0, freed.get());
  RegisterFont(5, freed.get());
  RegisterFont(0, MakeFont(kFonts[1]));
  TFont* kept = MakeFont(kFonts[2]);
  RegisterFont(9, kept);
  freed.reset();
  EXPECT_EQ(FontList, (std::vector<TFont*>{nullptr, nullptr, fonts_[1].get(), kept}));
  EXPECT_EQ(FontIds, (std::vector<int32_t>{0, 5, 0, 9}));
  EXPECT_EQ(FontSet.count(), 3u);
  Start();
  ASSERT_EQ(engine_->FFontSurfaces.size(), 4u);
  EXPECT_EQ(engine_->FFontSurfaces[0], nullptr);
  EXPECT_EQ(engine_->FFontSurfaces[1], nullptr);
  EXPECT_NE(engine_->FFontSurfaces[2], nullptr);
  EXPECT_TRUE(engine_->FFontWidths[0].empty());
  EXPECT_EQ(FontSlot(0, *engine_), 2) << "the number's slot that has a strip";
  EXPECT_EQ(FontSlot(9, *engine_), 3);
  EXPECT_EQ(UnknownFontMessage(5).rfind("Unknown Font: ", 0), 0u);
  // Freed while the engine runs: the strip is the engine's and stays.
  fonts_[1].reset();
  EXPECT_EQ(FontList[2], nullptr);
  EXPECT_EQ(FontSlot(0, *engine_), 2);
}

TEST_F(FontTest, NoFontsBuildNothing) {
  Start();
  EXPECT_TRUE(engine_->FFontSurfaces.empty());
  EXPECT_TRUE(engine_->FFontWidths.empty());
  EXPECT_TRUE(engine_->FFontPositions.empty());
  EXPECT_TRUE(engine_->FFontHeights.empty());
  const int surfaces = ddraw::LiveSurfaces();
  engine_->BuildFonts();
  EXPECT_EQ(ddraw::LiveSurfaces(), surfaces);
  RegisterFont(0, MakeFont(kFonts[0]));
  engine_->BuildFonts();
  EXPECT_EQ(ddraw::LiveSurfaces(), surfaces + 1) << "one strip per slot";
}

TEST_F(FontTest, EmptyingTheRegistryForgetsEverything) {
  RegisterFont(7, MakeFont(kFonts[0]));
  EmptyFontRegistry();
  EXPECT_TRUE(FontList.empty());
  EXPECT_TRUE(FontIds.empty());
  EXPECT_TRUE(FontSet.none());
}

TEST_F(FontTest, FailuresWhileBuildingAStripNameTheirOperation) {
  struct Case {
    const char* hook;
    const char* operation;
  };
  // GetDC is where copying the bitmap into the surface first touches the surface.
  const Case cases[] = {
      {"CreateSurface", "CreateSurface"}, {"GetDC", "DrawBitmap"}, {"SetColorKey", "SetColorKey"}};
  Start();
  RegisterFont(0, MakeFont(kFonts[0]));
  for (const Case& c : cases) {
    ddraw::FailNext(c.hook, DDERR_GENERIC);
    std::string message = "no error";
    try {
      engine_->BuildFonts();
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, std::string(c.operation) + ": " + DDErrorString(DDERR_GENERIC)) << c.hook;
    EXPECT_EQ(LogLines().back(), message) << c.hook;
  }
}

}  // namespace
}  // namespace engine_test
