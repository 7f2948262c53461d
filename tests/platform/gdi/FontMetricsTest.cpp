// Cell metrics, heights and advances as GDI reports them for TrueType faces.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "tests/platform/gdi/TextTestSupport.h"

namespace {

using text_test::Bytes;
using text_test::Length;
using text_test::MakeFont;

std::string AllCharacters() {
  std::string s;
  for (int code = 32; code <= 255; ++code) s += static_cast<char>(code);
  return s;
}

// Liberation Serif shares Times New Roman's vertical metrics, so the cell is the one Windows
// gives the game's font: ascent 22, descent 5, cell 27; external leading 1 (hhea line gap),
// average width 10 (Times New Roman's xAvgCharWidth 821 at 24 pixels per em).
TEST(FontMetricsTest, GameFontHasWindowsCell) {
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const TEXTMETRICA m = font->Metrics();
  EXPECT_EQ(m.tmAscent, 22);
  EXPECT_EQ(m.tmDescent, 5);
  EXPECT_EQ(m.tmHeight, 27);
  EXPECT_EQ(m.tmInternalLeading, 3);
  EXPECT_EQ(m.tmExternalLeading, 1);
  EXPECT_EQ(m.tmAveCharWidth, 10);
  EXPECT_EQ(m.tmWeight, FW_BOLD);
  EXPECT_EQ(m.tmItalic, 1);
  EXPECT_GE(m.tmMaxCharWidth, font->Advance('W'));
}

TEST(FontMetricsTest, ExtentOfAllCharactersIsSumOfAdvances) {
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const std::string all = AllCharacters();
  int sum = 0;
  for (unsigned char code : all) sum += font->Advance(code);
  EXPECT_EQ(font->Extent(Bytes(all), Length(all)), (SIZE{sum, 27}));
  // Hinting only rounds each advance; the run stays within a pixel per character of the
  // face's design widths (about 13.5 pixels per character at this size).
  EXPECT_GT(sum, 224 * 10);
  EXPECT_LT(sum, 224 * 17);
  EXPECT_EQ(font->Extent(Bytes(all), 0), (SIZE{0, 27}));
}

// Negative heights give the em, positive ones the cell, zero a 16-pixel cell.
struct HeightCase {
  const char* face;
  LONG lfHeight;
  LONG weight;
  int height;
  int internalLeading;
};

void PrintTo(const HeightCase& c, std::ostream* os) {
  *os << c.face << " " << c.lfHeight << " weight " << c.weight;
}

class FontHeightTest : public ::testing::TestWithParam<HeightCase> {};

TEST_P(FontHeightTest, FollowsGdiHeightRules) {
  const HeightCase& c = GetParam();
  const auto font = MakeFont(c.face, c.lfHeight, c.weight);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Height(), c.height);
  EXPECT_EQ(font->Ascent() + font->Descent(), c.height);
  EXPECT_EQ(font->InternalLeading(), c.internalLeading);
  if (c.lfHeight < 0) {
    EXPECT_EQ(font->Height() - font->InternalLeading(), -c.lfHeight);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, FontHeightTest,
                         ::testing::Values(HeightCase{"Times New Roman", -24, FW_NORMAL, 27, 3},
                                           HeightCase{"Times New Roman", 24, FW_NORMAL, 24, 2},
                                           HeightCase{"Times New Roman", 27, FW_NORMAL, 27, 3},
                                           HeightCase{"Arial", -16, FW_NORMAL, 18, 2},
                                           HeightCase{"Arial", 16, FW_NORMAL, 16, 2},
                                           HeightCase{"MS Sans Serif", 0, FW_BOLD, 16, 2},
                                           HeightCase{"MS Sans Serif", 16, FW_BOLD, 16, 2}));

TEST(FontMetricsTest, PositiveHeightGivesSmallerEmThanNegative) {
  const auto cell = MakeFont("Times New Roman", 24);
  const auto em = MakeFont("Times New Roman", -24);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(em, nullptr);
  const std::string text = "Korvane";
  EXPECT_LT(cell->Extent(Bytes(text), Length(text)).cx, em->Extent(Bytes(text), Length(text)).cx);
}

// Absurd requests still give a usable font that draws without touching memory it should not.
TEST(FontMetricsTest, ExtremeHeightsStayUsable) {
  for (const LONG lfHeight : {INT32_MIN, -100000, -1, 1, 100000, INT32_MAX}) {
    SCOPED_TRACE(lfHeight);
    const auto font = MakeFont("Arial", lfHeight);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->Height(), 0);
    EXPECT_LE(font->Height(), 1200);
    EXPECT_GE(font->Ascent(), 0);
    text_test::Canvas canvas(16, 16);
    const unsigned char text[] = {'W', 0xC6};
    font->Draw(canvas.buffer(), nullptr, -3, -font->Ascent() + 8, text, 2, RGB(255, 255, 255),
               RGB(0, 0, 0), true);
  }
}

TEST(FontMetricsTest, CyrillicLettersHaveAdvancesAndBoldWidens) {
  const auto bold = text_test::GameFont();
  const auto regular = MakeFont("Times New Roman", -24, FW_NORMAL, true);
  ASSERT_NE(bold, nullptr);
  ASSERT_NE(regular, nullptr);
  int boldSum = 0, regularSum = 0;
  for (int code = 0xC0; code <= 0xFF; ++code) {
    const auto c = static_cast<unsigned char>(code);
    EXPECT_GT(bold->Advance(c), 0) << code;
    boldSum += bold->Advance(c);
    regularSum += regular->Advance(c);
  }
  EXPECT_GT(boldSum, regularSum);
  EXPECT_GT(bold->Advance(0x98), 0);
}

}  // namespace
