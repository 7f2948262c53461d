// Converting bitmaps between layouts: colours follow the one set of rules, palette pictures
// survive a trip through 24 bits, palettes are chosen sensibly, row order is kept.
#include <gtest/gtest.h>

#include "platform/gdi/Convert.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

using gdi::ConvertBitmap;

// Reads each pixel through the bitmap's current palette or masks, row by row from y = 0. Pixel (x,
// y) lands at index y * width + x whatever the layout, so lists taken before and after a
// conversion can be compared element by element.
std::vector<COLORREF> Colours(gdi::BitmapObject& bitmap) {
  std::vector<COLORREF> colours;
  const gdi::PixelBuffer view = bitmap.View();
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) colours.push_back(gdi::GetColor(view, x, y));
  }
  return colours;
}

TEST(Convert, PalettePictureSurvivesATripThrough24Bits) {
  // All 200 pixels use different entries, in a scattered order; bottom-up.
  auto bitmap = gdi_test::MakeDib(gdi_test::kPal8, 20, 10);
  const gdi::PixelBuffer view = bitmap->View();
  for (int y = 0; y < 10; ++y) {
    // 7 and 200 share no factor, so multiplying by 7 modulo 200 visits each index from 0 to 199
    // once: pixel (1, 0) gets 7, and pixel (9, 1), number 29, gets 203 % 200 = 3.
    for (int x = 0; x < 20; ++x)
      gdi::WriteRaw(view, x, y, static_cast<uint32_t>((x + 20 * y) * 7 % 200));
  }
  const std::vector<COLORREF> before = Colours(*bitmap);
  HBITMAP handle = bitmap.get();

  ASSERT_TRUE(ConvertBitmap(*bitmap, 24, 0, 0, 0));
  EXPECT_EQ(bitmap->bitCount, 24);
  EXPECT_TRUE(bitmap->palette.empty());
  EXPECT_EQ(Colours(*bitmap), before);
  ASSERT_TRUE(ConvertBitmap(*bitmap, 8, 0, 0, 0));
  EXPECT_EQ(bitmap->bitCount, 8);
  EXPECT_EQ(bitmap->palette.size(), 200u);  // exactly the colours in use
  EXPECT_EQ(Colours(*bitmap), before);
  EXPECT_FALSE(bitmap->topDown);
  EXPECT_EQ(bitmap.get(), handle);
  // The buffer must shrink with the depth: 20 pixels take 20 bytes a row at 8 bits, so 200 bytes
  // remain where the 24-bit stage needed 600.
  EXPECT_EQ(bitmap->bits.size(), bitmap->Stride() * 10);
}

TEST(Convert, PaletteTargetsKeepOwnPaletteOrFitOne) {
  struct Case {
    const char* name;
    gdi_test::Layout from;
    int colours;         // distinct colours painted
    int bitCount;        // target
    size_t paletteSize;  // expected
    bool exact;          // colours survive unchanged
  };
  // A palette source keeps its palette at its own size, even when only 40 of 256 entries are
  // painted or when 16 entries move to a depth with room for 256. The inexact cases each paint
  // more colours than the target can index: 300 against 256, 17 against 16, 3 against 2.
  const Case cases[] = {
      {"8 to 8 keeps the palette", gdi_test::kPal8, 40, 8, 256, true},
      {"4 to 8 keeps the palette", gdi_test::kPal4, 16, 8, 16, true},
      {"1 to 4 keeps the palette", gdi_test::kPal1, 2, 4, 2, true},
      {"24 few colours to 4", gdi_test::k24, 16, 4, 16, true},
      {"24 two colours to 1", gdi_test::k24, 2, 1, 2, true},
      {"24 many colours to 8", gdi_test::k24, 300, 8, 256, false},
      {"24 many colours to 4", gdi_test::k24, 17, 4, 16, false},
      {"565 many colours to 1", gdi_test::k565, 3, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bitmap = gdi_test::MakeDib(c.from, 30, 12, true);
    const gdi::PixelBuffer view = bitmap->View();
    // The 360 pixels fill the 30 by 12 picture and exceed the largest colour count, 300, so each
    // colour is painted at least once.
    for (int i = 0; i < 360; ++i) {
      const int n = i % c.colours;
      // Palette sources are painted with their own entry n, so nothing is rounded. Otherwise the
      // red step of 97 is odd and repeats only after 256 colours, where green moves on: n = 0
      // gives (0, 3, 255) and n = 256 gives (0, 103, 199).
      const COLORREF colour = c.from.bitCount <= 8 ? gdi::RawToColor(view, static_cast<uint32_t>(n))
                                                   : RGB(static_cast<BYTE>(n * 97 % 256),
                                                         static_cast<BYTE>(n / 256 * 100 + 3),
                                                         static_cast<BYTE>(255 - n % 200));
      gdi::SetColor(view, i % 30, i / 30, colour);
    }
    // Taken after painting, so rounding by a 16-bit source is already in the expected colours and
    // only the conversion is measured.
    const std::vector<COLORREF> before = Colours(*bitmap);
    ASSERT_TRUE(ConvertBitmap(*bitmap, c.bitCount, 0, 0, 0));
    EXPECT_EQ(bitmap->bitCount, c.bitCount);
    EXPECT_EQ(bitmap->palette.size(), c.paletteSize);
    EXPECT_TRUE(bitmap->topDown);
    const std::vector<COLORREF> after = Colours(*bitmap);
    if (c.exact) {
      EXPECT_EQ(after, before);
      continue;
    }
    // Otherwise every pixel takes the palette entry nearest its colour.
    const gdi::PixelBuffer to = bitmap->View();
    for (size_t i = 0; i < before.size(); ++i) {
      // Compares colours, not indices, so two entries of equal colour would not matter. The
      // assertion stops at the first mismatch instead of reporting up to 360.
      ASSERT_EQ(after[i], gdi::RawToColor(to, gdi::ColorToRaw(to, before[i]))) << i;
    }
  }
}

TEST(Convert, FixedPaletteHoldsTheCubeAndGreys) {
  auto bitmap = gdi_test::MakeDib(gdi_test::k32, 300, 1);
  // Red wraps at x = 256 but blue has then reached 128, so the pixels stay distinct. With 300
  // colours, no 256-entry palette can hold them all, which is what brings in the fixed one.
  for (int x = 0; x < 300; ++x)
    gdi::SetColor(bitmap->View(), x, 0, RGB(static_cast<BYTE>(x), 0, static_cast<BYTE>(x / 2)));
  gdi::SetColor(bitmap->View(), 0, 0, RGB(51, 102, 255));
  // Off the cube by 1, 2 and 5, this must snap to the entry that pixel 0 matches exactly. The grey
  // 31 below is not a multiple of 51, so the cube alone could not return it unchanged.
  gdi::SetColor(bitmap->View(), 1, 0, RGB(50, 100, 250));
  gdi::SetColor(bitmap->View(), 2, 0, RGB(31, 31, 31));
  ASSERT_TRUE(ConvertBitmap(*bitmap, 8, 0, 0, 0));
  ASSERT_EQ(bitmap->palette.size(), 256u);
  EXPECT_EQ(gdi::GetColor(bitmap->View(), 0, 0), RGB(51, 102, 255));
  EXPECT_EQ(gdi::GetColor(bitmap->View(), 1, 0), RGB(51, 102, 255));
  EXPECT_EQ(gdi::GetColor(bitmap->View(), 2, 0), RGB(31, 31, 31));  // one of the greys
}

TEST(Convert, PackedLayoutsFollowThePixelRules) {
  struct Case {
    gdi_test::Layout from, to;
  };
  const Case cases[] = {
      {gdi_test::k565, gdi_test::k32},   {gdi_test::k32, gdi_test::k565},
      {gdi_test::k24, gdi_test::k555},   {gdi_test::k555, gdi_test::k565},
      {gdi_test::k32, gdi_test::k32Bgr}, {gdi_test::kPal8, gdi_test::k565},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from.name) + " -> " + c.to.name);
    auto bitmap = gdi_test::MakeDib(c.from, 7, 3);
    gdi_test::FillPattern(bitmap->View(), 3);
    const std::vector<COLORREF> before = Colours(*bitmap);
    ASSERT_TRUE(ConvertBitmap(*bitmap, c.to.bitCount, c.to.red, c.to.green, c.to.blue));
    // Some pairs keep the depth and change only the channel masks, so the bit count would not show
    // that the layout changed.
    EXPECT_EQ(bitmap->compression, c.to.compression);
    // Only the layout of this second bitmap is used, never its pixels: packing a source colour
    // into it and unpacking it again gives the rounded colour the conversion should produce.
    auto reference = gdi_test::MakeDib(c.to, 7, 3);
    const gdi::PixelBuffer to = reference->View();
    const std::vector<COLORREF> after = Colours(*bitmap);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i], gdi::RawToColor(to, gdi::ColorToRaw(to, before[i]))) << i;
    }
  }
}

TEST(Convert, RefusesImpossibleLayouts) {
  auto bitmap = gdi_test::MakeDib(gdi_test::k565, 3, 3);
  gdi_test::FillPattern(bitmap->View());
  const std::vector<uint8_t> before = bitmap->bits;
  EXPECT_FALSE(ConvertBitmap(*bitmap, 7, 0, 0, 0));
  // 0xF800 and 0x0FE0 share bit 0x0800. The next call leaves green with no bits while red and blue
  // have some, unlike the all-zero masks accepted in the tests above.
  EXPECT_FALSE(ConvertBitmap(*bitmap, 16, 0xF800, 0x0FE0, 0x001F));  // overlapping
  EXPECT_FALSE(ConvertBitmap(*bitmap, 32, 0xFF0000, 0, 0xFF));
  EXPECT_EQ(bitmap->bitCount, 16);
  // The overlapping request also asked for 16 bits, so the depth alone could not reveal a
  // half-applied change; its green mask 0x0FE0 would show here.
  EXPECT_EQ(bitmap->greenMask, 0x07E0u);
  EXPECT_EQ(bitmap->bits, before);
}

}  // namespace
