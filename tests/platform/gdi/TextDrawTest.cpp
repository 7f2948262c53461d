// The rasteriser on pixel buffers of the test's own: the opaque cell, anti-aliased blending,
// transparent mode, clipping, every layout, and the missing-glyph box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/platform/gdi/TextTestSupport.h"

namespace {

using text_test::Bytes;
using text_test::Canvas;
using text_test::Length;
using text_test::MakeFont;

constexpr COLORREF kSentinel = RGB(1, 2, 3);

bool Between(int value, int a, int b) {
  return value >= std::min(a, b) && value <= std::max(a, b);
}

bool OnBlendLine(COLORREF c, COLORREF fg, COLORREF bg) {
  return Between(GetRValue(c), GetRValue(fg), GetRValue(bg)) &&
         Between(GetGValue(c), GetGValue(fg), GetGValue(bg)) &&
         Between(GetBValue(c), GetBValue(fg), GetBValue(bg));
}

TEST(TextDrawTest, OpaqueFillsExactlyTheCellAndInksInside) {
  const auto font = MakeFont("Arial", -16);
  ASSERT_NE(font, nullptr);
  const std::string text = "HOLM";
  const SIZE extent = font->Extent(Bytes(text), Length(text));
  const COLORREF fg = RGB(250, 240, 10), bg = RGB(0, 20, 128);
  Canvas canvas(extent.cx + 20, extent.cy + 10);
  canvas.Fill(kSentinel);
  const int x0 = 7, y0 = 4;
  font->Draw(canvas.buffer(), nullptr, x0, y0, Bytes(text), Length(text), fg, bg, true);

  int full = 0, partial = 0, background = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const COLORREF c = canvas.At(x, y);
      const bool inCell = x >= x0 && x < x0 + extent.cx && y >= y0 && y < y0 + extent.cy;
      if (!inCell) {
        EXPECT_EQ(c, kSentinel) << x << "," << y;
        continue;
      }
      ASSERT_TRUE(OnBlendLine(c, fg, bg)) << x << "," << y;
      full += c == fg ? 1 : 0;
      background += c == bg ? 1 : 0;
      partial += (c != fg && c != bg) ? 1 : 0;
    }
  }
  EXPECT_GT(full, 0);
  EXPECT_GT(partial, 0);  // anti-aliased edges
  EXPECT_GT(background, full);
}

// colour = bg + (fg - bg) * coverage / 255 in every channel: channels moving in opposite
// directions between fg and bg always add up to the same total.
TEST(TextDrawTest, EdgePixelsBlendEveryChannelByTheSameCoverage) {
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const std::string text = "Korvane \xCA\xEE\xF0\xE2\xE0\xED";
  const COLORREF fg = RGB(200, 100, 0), bg = RGB(0, 100, 200);
  // Exactly the cell: overhang beyond it would blend over the canvas instead of bg.
  Canvas canvas(font->Extent(Bytes(text), Length(text)).cx, font->Height());
  font->Draw(canvas.buffer(), nullptr, 0, 0, Bytes(text), Length(text), fg, bg, true);
  int partial = 0;
  for (const COLORREF c : canvas.Pixels()) {
    EXPECT_EQ(GetGValue(c), 100);
    EXPECT_LE(std::abs(GetRValue(c) + GetBValue(c) - 200), 1);
    partial += (c != fg && c != bg) ? 1 : 0;
  }
  EXPECT_GT(partial, 20);
}

// Transparent text blends towards fg over whatever lies underneath, by the coverage the
// opaque white-on-black rendering shows.
TEST(TextDrawTest, TransparentBlendsOverExistingPixels) {
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const std::string text = "Wave \xDE\xE6";
  const int width = font->Extent(Bytes(text), Length(text)).cx + 12, height = font->Height() + 4;
  Canvas coverage(width, height);
  font->Draw(coverage.buffer(), nullptr, 6, 2, Bytes(text), Length(text), RGB(255, 255, 255),
             RGB(0, 0, 0), true);
  Canvas canvas(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      gdi::SetColor(canvas.buffer(), x, y,
                    RGB(static_cast<BYTE>(x * 3), static_cast<BYTE>(y * 9), 77));
    }
  }
  const COLORREF fg = RGB(255, 0, 128);
  font->Draw(canvas.buffer(), nullptr, 6, 2, Bytes(text), Length(text), fg, RGB(9, 9, 9), false);

  int changed = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cov = GetRValue(coverage.At(x, y));
      const COLORREF under = RGB(static_cast<BYTE>(x * 3), static_cast<BYTE>(y * 9), 77);
      const auto expect = [cov](int b, int f) { return b + (f - b) * cov / 255; };
      const COLORREF c = canvas.At(x, y);
      EXPECT_LE(std::abs(GetRValue(c) - expect(GetRValue(under), 255)), 1) << x << "," << y;
      EXPECT_LE(std::abs(GetGValue(c) - expect(GetGValue(under), 0)), 1) << x << "," << y;
      EXPECT_LE(std::abs(GetBValue(c) - expect(GetBValue(under), 128)), 1) << x << "," << y;
      changed += c != under ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 50);
}

// Characters follow one another by their advances; drawing a run equals drawing each
// character at the pen position (these glyphs do not overlap).
TEST(TextDrawTest, RunEqualsCharactersAtTheirAdvances) {
  const auto font = MakeFont("Arial", -16);
  ASSERT_NE(font, nullptr);
  const std::string text = "Hello, \xCC\xE8\xF0";
  const int width = font->Extent(Bytes(text), Length(text)).cx + 4;
  Canvas run(width, font->Height()), single(width, font->Height());
  font->Draw(run.buffer(), nullptr, 2, 0, Bytes(text), Length(text), RGB(255, 255, 255), 0, false);
  int pen = 2;
  for (const unsigned char c : text) {
    font->Draw(single.buffer(), nullptr, pen, 0, &c, 1, RGB(255, 255, 255), 0, false);
    pen += font->Advance(c);
  }
  EXPECT_EQ(run.Pixels(), single.Pixels());
  EXPECT_GT(run.CountNot(0), 0);
}

// Italic glyphs reach past their cells; the overhang is drawn over what lies outside, and the
// next cell's background does not wipe out the previous glyph.
TEST(TextDrawTest, ItalicOverhangSurvivesOpaqueBackground) {
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const std::string text = "ff";
  const int x0 = 10, advance = font->Advance('f');
  // The canvas starts as the background colour, so the first f's pixels in the second cell
  // read the same whether they were blended over the canvas or over the run's background.
  const COLORREF fg = RGB(255, 255, 255), bg = RGB(0, 0, 0);
  Canvas canvas(2 * advance + 40, font->Height());
  font->Draw(canvas.buffer(), nullptr, x0, 0, Bytes(text), Length(text), fg, bg, true);
  Canvas alone(2 * advance + 40, font->Height());
  font->Draw(alone.buffer(), nullptr, x0, 0, Bytes(text), 1, fg, bg, true);

  int overhang = 0, considered = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = x0 + 2 * advance; x < canvas.width(); ++x) {
      overhang += canvas.At(x, y) != bg ? 1 : 0;
    }
    // The first f's pixels inside the second cell are still there.
    for (int x = x0 + advance; x < x0 + 2 * advance; ++x) {
      if (alone.At(x, y) != bg) {
        ++considered;
        EXPECT_GE(GetRValue(canvas.At(x, y)), GetRValue(alone.At(x, y))) << x << "," << y;
      }
    }
  }
  EXPECT_GT(overhang, 0);
  EXPECT_GT(considered, 0);
}

struct ClipCase {
  int x, y;
  bool useClip;
  RECT clip;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << "at " << c.x << "," << c.y;
  if (c.useClip) {
    *os << " clip " << c.clip.left << "," << c.clip.top << "," << c.clip.right << ","
        << c.clip.bottom;
  }
}

class TextClipTest : public ::testing::TestWithParam<ClipCase> {};

// A clipped drawing is the unclipped one seen through the target's bounds and the clip rect.
TEST_P(TextClipTest, ShowsTheUnclippedPictureInsideTheClip) {
  const ClipCase& c = GetParam();
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const std::string text = "Clip \xC6\xE9";
  const int margin = 40;
  const int width = 60, height = 20;
  Canvas big(width + 2 * margin, height + 2 * margin), small(width, height);
  big.Fill(kSentinel);
  small.Fill(kSentinel);
  const COLORREF fg = RGB(255, 200, 0), bg = RGB(0, 0, 90);
  font->Draw(big.buffer(), nullptr, c.x + margin, c.y + margin, Bytes(text), Length(text), fg, bg,
             true);
  font->Draw(small.buffer(), c.useClip ? &c.clip : nullptr, c.x, c.y, Bytes(text), Length(text), fg,
             bg, true);
  int drawn = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool visible = !c.useClip || (x >= c.clip.left && x < c.clip.right && y >= c.clip.top &&
                                          y < c.clip.bottom);
      const COLORREF expected = visible ? big.At(x + margin, y + margin) : kSentinel;
      ASSERT_EQ(small.At(x, y), expected) << x << "," << y;
      drawn += small.At(x, y) != kSentinel ? 1 : 0;
    }
  }
  EXPECT_GT(drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Clipping, TextClipTest,
                         ::testing::Values(ClipCase{-13, -9, false, {}}, ClipCase{35, 6, false, {}},
                                           ClipCase{-30, 10, false, {}},
                                           ClipCase{2, -3, true, {5, 3, 41, 15}},
                                           ClipCase{-8, 0, true, {-20, -20, 30, 100}}));

// Every layout gets the 32-bit picture, converted the way SetColor converts it.
struct LayoutCase {
  const char* name;
  int bitCount;
  std::vector<RGBQUAD> palette;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutTest, MatchesTheTrueColourPictureConverted) {
  const LayoutCase& c = GetParam();
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const std::string text = "Ag \xC0\xFF";
  const int width = font->Extent(Bytes(text), Length(text)).cx + 8, height = font->Height();
  const COLORREF fg = RGB(255, 255, 255), bg = RGB(0, 0, 0);
  Canvas reference(width, height), canvas(width, height, c.bitCount, c.palette);
  font->Draw(reference.buffer(), nullptr, 3, 0, Bytes(text), Length(text), fg, bg, true);
  font->Draw(canvas.buffer(), nullptr, 3, 0, Bytes(text), Length(text), fg, bg, true);
  const gdi::PixelBuffer& format = canvas.buffer();
  int inked = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF expected =
          gdi::RawToColor(format, gdi::ColorToRaw(format, reference.At(x, y)));
      ASSERT_EQ(canvas.At(x, y), expected) << x << "," << y;
      inked += canvas.At(x, y) == fg ? 1 : 0;
    }
  }
  EXPECT_GT(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TextLayoutTest,
    ::testing::Values(LayoutCase{"rgb565", 16, {}}, LayoutCase{"rgb24", 24, {}},
                      LayoutCase{"palette8",
                                 8,
                                 {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0},
                                  RGBQUAD{128, 128, 128, 0}, RGBQUAD{0, 0, 255, 0}}}),
    [](const auto& param) { return std::string(param.param.name); });

// 0x98 has no character: it draws the face's missing-glyph box, a hollow rectangle.
TEST(TextDrawTest, UnassignedCodeDrawsTheMissingGlyphBox) {
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const int margin = font->Height();
  const int width = 5 * margin;
  const auto box = text_test::Picture(*font, 0x98);
  int left = width, right = -1, top = 3 * margin, bottom = -1;
  for (int i = 0; i < static_cast<int>(box.size()); ++i) {
    if (box[static_cast<size_t>(i)] == 0) continue;
    left = std::min(left, i % width);
    right = std::max(right, i % width);
    top = std::min(top, i / width);
    bottom = std::max(bottom, i / width);
  }
  ASSERT_GT(right - left, 3);
  ASSERT_GT(bottom - top, 3);
  const auto at = [&](int x, int y) { return box[static_cast<size_t>(y * width + x)]; };
  for (int x = left; x <= right; ++x) {
    EXPECT_NE(at(x, top), 0u);
    EXPECT_NE(at(x, bottom), 0u);
  }
  for (int y = top; y <= bottom; ++y) {
    EXPECT_NE(at(left, y), 0u);
    EXPECT_NE(at(right, y), 0u);
  }
  EXPECT_EQ(at((left + right) / 2, (top + bottom) / 2), 0u);
  EXPECT_GT(font->Advance(0x98), 0);
}

// The game's texts are Russian: every Cyrillic letter of the game font has its own glyph.
TEST(TextDrawTest, EveryCyrillicLetterOfTheGameFontHasAGlyph) {
  const auto font = text_test::GameFont();
  ASSERT_NE(font, nullptr);
  const auto box = text_test::Picture(*font, 0x98);
  for (int code = 0xC0; code <= 0xFF; ++code) {
    const auto c = static_cast<unsigned char>(code);
    const auto letter = text_test::Picture(*font, c);
    EXPECT_GT(font->Advance(c), 0) << code;
    EXPECT_GT(text_test::Inked(letter), 0) << code;
    EXPECT_NE(letter, box) << code;
  }
}

}  // namespace
