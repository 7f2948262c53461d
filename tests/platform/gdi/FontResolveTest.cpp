// Windows face names resolve to metric-compatible free faces with Cyrillic, in the requested
// weight and slant; unknown names fall back to a sans-serif that still has Cyrillic.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/platform/gdi/TextTestSupport.h"

namespace {

using text_test::MakeFont;

struct Resolution {
  const char* face;
  LONG weight;
  bool italic;
  const char* family;
  const char* style;
};

void PrintTo(const Resolution& r, std::ostream* os) {
  *os << r.face << " weight " << r.weight << (r.italic ? " italic" : "");
}

class FontResolveTest : public ::testing::TestWithParam<Resolution> {};

TEST_P(FontResolveTest, ResolvesToMetricCompatibleFace) {
  const Resolution& r = GetParam();
  const auto font = MakeFont(r.face, -16, r.weight, r.italic);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->FamilyName(), r.family);
  EXPECT_EQ(font->StyleName(), r.style);
  EXPECT_EQ(font->Bold(), r.weight >= 600);
  EXPECT_EQ(font->Italic(), r.italic);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsNames, FontResolveTest,
    ::testing::Values(
        Resolution{"Times New Roman", FW_NORMAL, false, "Liberation Serif", "Regular"},
        Resolution{"Times New Roman", FW_BOLD, true, "Liberation Serif", "Bold Italic"},
        Resolution{"times new roman", 600, false, "Liberation Serif", "Bold"},
        Resolution{"MS Sans Serif", FW_NORMAL, false, "Liberation Sans", "Regular"},
        Resolution{"MS Sans Serif", FW_BOLD, false, "Liberation Sans", "Bold"},
        Resolution{"Microsoft Sans Serif", 599, true, "Liberation Sans", "Italic"},
        Resolution{"Arial", FW_NORMAL, false, "Liberation Sans", "Regular"},
        Resolution{"Tahoma", FW_BOLD, false, "Liberation Sans", "Bold"},
        Resolution{"Courier New", FW_NORMAL, false, "Liberation Mono", "Regular"}));

// Whatever the name, the face must draw Russian text rather than boxes.
TEST(FontFallbackTest, UnknownAndEmptyNamesGetACyrillicFace) {
  for (const char* face : {"No Such Face At All", "", "Wingdings"}) {
    SCOPED_TRACE(face);
    const auto font = MakeFont(face, -16);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->FamilyName().empty());
    // A letter drawn as the missing-glyph box looks exactly like the box.
    const auto box = text_test::Picture(*font, 0x98);
    for (int code = 0xC0; code <= 0xFF; ++code) {
      const auto letter = text_test::Picture(*font, static_cast<unsigned char>(code));
      EXPECT_GT(text_test::Inked(letter), 0) << code;
      EXPECT_NE(letter, box) << code;
    }
  }
}

// Where the face has no bold or italic of its own, both are made from the regular outlines.
// Needs a family with only a regular face: Noto Mono, which scripts/install-deps.sh installs.
TEST(FontSynthesisTest, MissingBoldAndItalicAreSynthesised) {
  const auto regular = MakeFont("Noto Mono", -32);
  const auto styled = MakeFont("Noto Mono", -32, FW_BOLD, true);
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(styled, nullptr);
  ASSERT_EQ(regular->FamilyName(), "Noto Mono") << "fonts-noto-mono is not installed";
  ASSERT_EQ(styled->StyleName(), "Regular") << "this Noto Mono has a styled face of its own";
  EXPECT_TRUE(styled->Bold());
  EXPECT_TRUE(styled->Italic());
  EXPECT_EQ(styled->Metrics().tmWeight, FW_BOLD);

  // Heavier strokes, and a vertical stem that leans right going up.
  EXPECT_GT(text_test::Inked(text_test::Picture(*styled, 0xC8)),
            text_test::Inked(text_test::Picture(*regular, 0xC8)));
  const auto stemLean = [](const gdi::text::Font& font) {
    const int width = 5 * font.Height();
    const auto picture = text_test::Picture(font, '|');
    std::vector<int> rows;
    for (int y = 0; y < static_cast<int>(picture.size()) / width; ++y) {
      for (int x = 0; x < width; ++x) {
        if (picture[static_cast<size_t>(y * width + x)] != 0) {
          rows.push_back(x);  // leftmost inked column of each inked row
          break;
        }
      }
    }
    return rows.empty() ? 0 : rows.front() - rows.back();
  };
  EXPECT_EQ(stemLean(*regular), 0);
  EXPECT_GE(stemLean(*styled), 3);
}

}  // namespace
