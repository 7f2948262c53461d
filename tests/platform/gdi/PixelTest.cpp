// Single pixels through a device context: the raw value each layout stores for a colour, the
// colour read back, and the row and bit order of the memory.
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

using gdi_test::Layout;

uint32_t RawAt(const void* bits, int bitCount) {
  const auto* p = static_cast<const uint8_t*>(bits);
  switch (bitCount) {
    case 16:
      return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 24:
      return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default:
      return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
             (static_cast<uint32_t>(p[3]) << 24);
  }
}

TEST(Pixels, StoredValuesAndColoursReadBack) {
  struct Case {
    Layout layout;
    COLORREF color;
    uint32_t raw;     // what memory holds afterwards
    COLORREF stored;  // what SetPixel answers and GetPixel reads
  };
  const Case cases[] = {
      {gdi_test::k565, RGB(255, 255, 255), 0xFFFF, RGB(255, 255, 255)},
      {gdi_test::k565, 0x00FF0000, 0x001F, 0x00FF0000},  // TColor blue
      {gdi_test::k565, RGB(255, 0, 0), 0xF800, RGB(255, 0, 0)},
      {gdi_test::k565, RGB(0, 255, 0), 0x07E0, RGB(0, 255, 0)},
      // 5 bits of 10 = 1, widened by repeating its top bits: 00001 -> 00001000 = 8.
      {gdi_test::k565, RGB(10, 20, 30), (1u << 11) | (5u << 5) | 3u, RGB(8, 20, 24)},
      {gdi_test::k555, RGB(255, 255, 255), 0x7FFF, RGB(255, 255, 255)},
      {gdi_test::k555, RGB(0, 255, 0), 0x03E0, RGB(0, 255, 0)},
      {gdi_test::k555, RGB(10, 20, 30), (1u << 10) | (2u << 5) | 3u, RGB(8, 16, 24)},
      {gdi_test::k32, 0x000000FF, 0x00FF0000, 0x000000FF},  // TColor red
      {gdi_test::k32, RGB(1, 2, 3), 0x00010203, RGB(1, 2, 3)},
      {gdi_test::k32Bgr, RGB(1, 2, 3), 0x00030201, RGB(1, 2, 3)},
      {gdi_test::k24, RGB(1, 2, 3), 0x010203, RGB(1, 2, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout.name) + " " + std::to_string(c.color));
    void* bits = nullptr;
    auto bitmap = gdi_test::MakeDib(c.layout, 1, 1, false, &bits);
    ASSERT_NE(bitmap, nullptr);
    auto dc = gdi_test::MemoryDC(bitmap.get());
    EXPECT_EQ(SetPixel(dc.get(), 0, 0, c.color), c.stored);
    EXPECT_EQ(RawAt(bits, c.layout.bitCount), c.raw);
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), c.stored);
  }
}

TEST(Pixels, PaletteLayoutsTakeTheNearestEntry) {
  for (const Layout& layout : {gdi_test::kPal1, gdi_test::kPal4, gdi_test::kPal8}) {
    SCOPED_TRACE(layout.name);
    auto bitmap = gdi_test::MakeDib(layout, 3, 1);
    auto dc = gdi_test::MemoryDC(bitmap.get());
    const RGBQUAD last = bitmap->palette.back();
    const COLORREF exact = RGB(last.rgbRed, last.rgbGreen, last.rgbBlue);
    EXPECT_EQ(SetPixel(dc.get(), 1, 0, exact), exact);
    EXPECT_EQ(gdi::ReadRaw(bitmap->View(), 1, 0), bitmap->palette.size() - 1);
    // A colour off by one in blue still lands on that entry.
    const COLORREF near = RGB(last.rgbRed, last.rgbGreen, static_cast<BYTE>(last.rgbBlue - 1));
    EXPECT_EQ(SetPixel(dc.get(), 2, 0, near), exact);
    EXPECT_EQ(GetPixel(dc.get(), 2, 0), exact);
  }
}

TEST(Pixels, MemoryOrderOfRowsAndSubBytePixels) {
  struct Case {
    Layout layout;
    bool topDown;
    int x, y;
    size_t byteIndex;
    uint8_t byteValue;  // after writing the last palette entry
  };
  // 9 x 2 bitmaps: rows are 4 bytes (1 bit), 8 bytes (4 bits) or 12 bytes (8 bits).
  const Case cases[] = {
      {gdi_test::kPal1, false, 0, 0, 4, 0x80},  // top row is the second in memory; MSB first
      {gdi_test::kPal1, true, 8, 0, 1, 0x80},   // pixel 8 is the first bit of byte 1
      {gdi_test::kPal4, true, 0, 1, 8, 0xF0},   // even pixels in the high nibble
      {gdi_test::kPal4, true, 1, 0, 0, 0x0F},  {gdi_test::kPal8, false, 2, 1, 2, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout.name) + (c.topDown ? " top-down" : " bottom-up"));
    void* bits = nullptr;
    auto bitmap = gdi_test::MakeDib(c.layout, 9, 2, c.topDown, &bits);
    auto dc = gdi_test::MemoryDC(bitmap.get());
    const RGBQUAD last = bitmap->palette.back();
    SetPixel(dc.get(), c.x, c.y, RGB(last.rgbRed, last.rgbGreen, last.rgbBlue));
    const auto* bytes = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < bitmap->bits.size(); ++i) {
      EXPECT_EQ(bytes[i], i == c.byteIndex ? c.byteValue : 0) << "byte " << i;
    }
  }
}

TEST(Pixels, OutsideTheBitmapIsInvalid) {
  auto bitmap = gdi_test::MakeDib(gdi_test::k32, 2, 2);
  auto dc = gdi_test::MemoryDC(bitmap.get());
  const std::vector<uint8_t> before = bitmap->bits;
  for (const POINT p : {POINT{-1, 0}, POINT{0, -1}, POINT{2, 0}, POINT{0, 2}}) {
    EXPECT_EQ(SetPixel(dc.get(), p.x, p.y, RGB(1, 2, 3)), gdi::CLR_INVALID);
    EXPECT_EQ(GetPixel(dc.get(), p.x, p.y), gdi::CLR_INVALID);
  }
  EXPECT_EQ(bitmap->bits, before);
}

}  // namespace
