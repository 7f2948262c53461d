// StretchBlt and BitBlt: the nearest-neighbour rule, clipping, mirroring, overlapping copies,
// colour keys across layouts, and every fast path against the general one.
#include <gtest/gtest.h>

#include "platform/gdi/GdiInternal.h"
#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

using gdi::BlitPath;
using gdi_test::Layout;

// Numbers 1 to 12 give distinct colours without leaving the byte range: 1 is (25, 191, 77) and 12
// is (245, 92, 77). From 13 on red would pass 255 and wrap in the cast. The fixed blue keeps every
// shade different from black.
COLORREF Shade(int i) {
  return RGB(static_cast<BYTE>(20 * i + 5), static_cast<BYTE>(200 - 9 * i), 77);
}

// A 32-bit bitmap whose pixel (x, y) has Shade(1 + x + width * y).
gdi::OwnedBitmap Numbered(int width, int height) {
  auto bitmap = gdi_test::MakeDib(gdi_test::k32, width, height);
  for (int y = 0; y < height; ++y) {
    // Counting runs along the rows from 1, so in a bitmap 3 wide the pixel (1, 1) gets 1 + 1 + 3 =
    // 5. Zero stays free to mean that no shade was found.
    for (int x = 0; x < width; ++x) gdi::SetColor(bitmap->View(), x, y, Shade(1 + x + width * y));
  }
  return bitmap;
}

// Which Shade() number each pixel has (0 for any other colour).
std::vector<int> Numbers(gdi::BitmapObject& bitmap) {
  std::vector<int> numbers;
  const gdi::PixelBuffer view = bitmap.View();
  // Pixels are collected row by row from the top, so an expected list reads like the picture, with
  // (x, y) at index y * width + x.
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      int n = 0;
      // The search stops at 12, which bounds the bitmaps usable with Numbered: a pixel with a
      // higher number would be reported as 0. The shades differ, so at most one i matches and no
      // early exit is needed.
      for (int i = 1; i <= 12; ++i) {
        if (gdi::GetColor(view, x, y) == Shade(i)) n = i;
      }
      numbers.push_back(n);
    }
  }
  return numbers;
}

TEST(Stretch, NearestNeighbourRule) {
  struct Case {
    int from, to;
    // A destination pixel d takes the source pixel under its centre, (2 * d + 1) * from / (2 * to)
    // rounded down, plus 1 here. From 4 to 2, d = 0 gives 4 / 4 = 1, so the second pixel is
    // picked, not the first. From 2 to 3, d = 1 falls exactly on the border, 6 / 6 = 1, and takes
    // the later pixel.
    std::vector<int> picks;  // source index (1-based) of each destination pixel
  };
  const Case cases[] = {
      {4, 8, {1, 1, 2, 2, 3, 3, 4, 4}},
      {4, 2, {2, 4}},
      {3, 5, {1, 1, 2, 3, 3}},
      {5, 3, {1, 3, 5}},
      {2, 3, {1, 2, 2}},
      {3, 3, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    // The same rule across and down.
    for (const bool across : {true, false}) {
      // Both bitmaps are one pixel thick in the other direction, so the numbers read back are the
      // picks themselves, whether the line runs across or down.
      auto src = across ? Numbered(c.from, 1) : Numbered(1, c.from);
      auto dst = gdi_test::MakeDib(gdi_test::k32, across ? c.to : 1, across ? 1 : c.to);
      auto srcDc = gdi_test::MemoryDC(src.get());
      auto dstDc = gdi_test::MemoryDC(dst.get());
      ASSERT_TRUE(StretchBlt(dstDc.get(), 0, 0, dst->width, dst->height, srcDc.get(), 0, 0,
                             src->width, src->height, SRCCOPY));
      EXPECT_EQ(Numbers(*dst), c.picks);
    }
  }
}

TEST(Stretch, ClipsToBothBitmaps) {
  struct Case {
    const char* name;
    // The destination rectangle, then the source rectangle, in the order StretchBlt takes them.
    int x, y, w, h, sx, sy, sw, sh;
    std::vector<int> expected;  // 4 x 4 destination, 0 = untouched
  };
  // Clipping drops pixels without shifting or rescaling the rest. Starting at (-1, -1), the
  // destination's (0, 0) is the second pixel of the copy both ways and gets source (1, 1), number
  // 5. A source starting at (1, 1) has just 5, 6, 8 and 9 to give, and the pixels beyond stay as
  // they were. From 3 to 4, the columns sample 0, 1, 1, 2.
  const Case cases[] = {
      {"past the bottom right",
       2,
       2,
       3,
       3,
       0,
       0,
       3,
       3,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 4, 5}},
      {"source past its edge",
       0,
       0,
       3,
       3,
       1,
       1,
       3,
       3,
       {5, 6, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"before the top left",
       -1,
       -1,
       3,
       3,
       0,
       0,
       3,
       3,
       {5, 6, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"stretched 3 to 4",
       0,
       0,
       4,
       4,
       0,
       0,
       3,
       3,
       {1, 2, 2, 3, 4, 5, 5, 6, 4, 5, 5, 6, 7, 8, 8, 9}},
      {"wholly outside", 4, 0, 3, 3, 0, 0, 3, 3, std::vector<int>(16, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = Numbered(3, 3);
    auto dst = gdi_test::MakeDib(gdi_test::k32, 4, 4);
    auto srcDc = gdi_test::MemoryDC(src.get());
    auto dstDc = gdi_test::MemoryDC(dst.get());
    // Success is expected even when nothing is copied, as in the case wholly outside: an empty
    // intersection is no error.
    EXPECT_TRUE(
        StretchBlt(dstDc.get(), c.x, c.y, c.w, c.h, srcDc.get(), c.sx, c.sy, c.sw, c.sh, SRCCOPY));
    // A fresh destination holds none of the shades, so 0 marks the pixels the copy left alone.
    EXPECT_EQ(Numbers(*dst), c.expected);
  }
}

TEST(Stretch, NegativeExtentsMirror) {
  struct Case {
    const char* name;
    int x, w, sx, sw;
    std::vector<int> expected;
  };
  // A negative extent covers the pixels before its origin, so origin 3 with width -3 means columns
  // 0 to 2, and the origin itself is not touched. Mirroring one side reverses the order; mirroring
  // both cancels out.
  const Case cases[] = {
      {"destination", 3, -3, 0, 3, {3, 2, 1}},
      {"source", 0, 3, 3, -3, {3, 2, 1}},
      {"both", 3, -3, 3, -3, {1, 2, 3}},
      {"mirrored and stretched", 6, -6, 0, 3, {3, 3, 2, 2, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = Numbered(3, 1);
    // One case enlarges to six pixels; the others fill a destination of three exactly.
    auto dst = gdi_test::MakeDib(gdi_test::k32, c.expected.size() == 6 ? 6 : 3, 1);
    auto srcDc = gdi_test::MemoryDC(src.get());
    auto dstDc = gdi_test::MemoryDC(dst.get());
    EXPECT_TRUE(StretchBlt(dstDc.get(), c.x, 0, c.w, 1, srcDc.get(), c.sx, 0, c.sw, 1, SRCCOPY));
    EXPECT_EQ(Numbers(*dst), c.expected);
  }
}

TEST(Stretch, CopyWithinOneBitmapReadsTheOriginal) {
  auto bitmap = Numbered(4, 1);
  auto dc = gdi_test::MemoryDC(bitmap.get());
  // Source and destination overlap, shifted by one. A plain copy from left to right would read
  // pixels it had just written and spread the first one, giving 1, 1, 1, 1.
  EXPECT_TRUE(BitBlt(dc.get(), 1, 0, 3, 1, dc.get(), 0, 0, SRCCOPY));
  EXPECT_EQ(Numbers(*bitmap), (std::vector<int>{1, 1, 2, 3}));
}

TEST(Stretch, RefusesOtherOperationsAndDeadContexts) {
  auto src = Numbered(2, 2);
  auto dst = gdi_test::MakeDib(gdi_test::k32, 2, 2);
  auto srcDc = gdi_test::MemoryDC(src.get());
  auto dstDc = gdi_test::MemoryDC(dst.get());
  // A standard GDI operation that combines source and destination. Since it is not carried out, it
  // must be refused and not quietly treated as a copy.
  constexpr DWORD kSrcPaint = 0x00EE0086;
  EXPECT_FALSE(BitBlt(dstDc.get(), 0, 0, 2, 2, srcDc.get(), 0, 0, kSrcPaint));
  // The refused call has to leave the destination as it was created, with no shade in it.
  EXPECT_EQ(Numbers(*dst), std::vector<int>(4, 0));

  // The handle was valid once and is then deleted, so it is refused for no longer being live. It
  // is tried as the source and then as the destination, each time with a live partner.
  HDC dead = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(dead));
  EXPECT_FALSE(BitBlt(dstDc.get(), 0, 0, 2, 2, dead, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(dead, 0, 0, 2, 2, srcDc.get(), 0, 0, SRCCOPY));
}

// A colour read from one layout, written into another by a stretch, is stored exactly as that
// layout stores the colour itself: a colour key taken from the picture keeps matching.
TEST(Stretch, ColourKeysSurviveAcrossLayouts) {
  struct Case {
    Layout from, to;
  };
  const Case cases[] = {
      {gdi_test::k565, gdi_test::k32},   {gdi_test::k555, gdi_test::k32},
      {gdi_test::k565, gdi_test::k24},   {gdi_test::kPal8, gdi_test::k565},
      {gdi_test::k32, gdi_test::k565},   {gdi_test::k32, gdi_test::k555},
      {gdi_test::k24, gdi_test::kPal8},  {gdi_test::k565, gdi_test::k555},
      {gdi_test::k32Bgr, gdi_test::k32}, {gdi_test::k555, gdi_test::kPal4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from.name) + " -> " + c.to.name);
    auto src = gdi_test::MakeDib(c.from, 2, 2);
    auto dst = gdi_test::MakeDib(c.to, 5, 3);
    auto srcDc = gdi_test::MemoryDC(src.get());
    auto dstDc = gdi_test::MemoryDC(dst.get());
    SetPixel(srcDc.get(), 0, 0, RGB(255, 0, 255));
    // Narrow layouts cannot hold this colour exactly, so the source stores a nearby one. For that
    // reason the key below is read back from the source and not taken from these literals.
    SetPixel(srcDc.get(), 1, 0, RGB(13, 77, 201));
    SetPixel(srcDc.get(), 0, 1, RGB(250, 250, 2));
    SetPixel(srcDc.get(), 1, 1, RGB(0, 0, 0));
    ASSERT_TRUE(StretchBlt(dstDc.get(), 0, 0, 5, 3, srcDc.get(), 0, 0, 2, 2, SRCCOPY));
    const gdi::PixelBuffer to = dst->View();
    // With 24 bits or more each channel has a whole byte and the key comes back unchanged.
    // Narrower destinations may round it, so for them just the stored value is compared.
    const bool exactChannels = c.to.bitCount >= 24;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        // The centre rule again, from 2 to 5 across and from 2 to 3 down: x = 2 gives 5 * 2 / 10 =
        // 1, so columns 0 and 1 show the left source pixel and 2 to 4 the right one.
        const COLORREF key = GetPixel(srcDc.get(), (2 * x + 1) * 2 / 10, (2 * y + 1) * 2 / 6);
        // The pixel and the key must round the same way, since keying compares stored values; a
        // difference of one step would leave stray pixels.
        EXPECT_EQ(gdi::ReadRaw(to, x, y), gdi::ColorToRaw(to, key)) << x << "," << y;
        if (exactChannels) {
          EXPECT_EQ(GetPixel(dstDc.get(), x, y), key) << x << "," << y;
        }
      }
    }
  }
}

// The source index destination index d samples along one direction, by the rule StretchPixels
// documents, or -1 when d is outside the destination extent or samples outside the source.
int SampledIndex(int d, int start, int extent, int srcStart, int srcExtent, int srcLimit) {
  // A negative extent covers the pixels before its origin, mirrored.
  const bool flip = (extent < 0) != (srcExtent < 0);
  // The flip is decided above while the signs are still there; from here on both extents are made
  // positive. An origin of 8 with extent -8 becomes start 0 with extent 8.
  if (extent < 0) {
    start += extent;
    extent = -extent;
  }
  if (srcExtent < 0) {
    srcStart += srcExtent;
    srcExtent = -srcExtent;
  }
  const int i = d - start;
  // Also covers an extent of zero, where every i is refused, so the division below never has a
  // zero divisor.
  if (i < 0 || i >= extent) return -1;
  // The operands are not negative, so the division rounds down, and j stays within 0 to srcExtent
  // - 1. With extent 8 and srcExtent 6, d = 3 from start 0 gives 7 * 6 / 16 = 2, or 6 - 1 - 2 = 3
  // when flipped.
  int j = (2 * i + 1) * srcExtent / (2 * extent);
  if (flip) j = srcExtent - 1 - j;
  const int s = srcStart + j;
  // The source rectangle may reach beyond the bitmap, so being inside the extent is not enough.
  return s >= 0 && s < srcLimit ? s : -1;
}

// The colour-by-colour path, which every fast one is checked against, stores in each pixel the
// sampled source pixel's colour as the destination stores that colour, between every pair of
// layouts, and leaves the pixels it does not reach alone.
TEST(Stretch, GeneralPathStoresEachSampledColour) {
  struct Geometry {
    const char* name;
    int x, y, w, h, sx, sy, sw, sh;
  };
  // Chosen to reach each kind of gap. The last one reads from column 2 of a source 6 wide: d = 2
  // samples 2 + 3 = 5, the last column, while d = 3 samples 2 + 5 = 7 and must leave its pixel
  // alone.
  const Geometry geometries[] = {
      {"1:1 clipped", -1, 1, 6, 5, 0, 0, 6, 5},
      {"stretched and mirrored", 8, 0, -8, 6, 0, 0, 6, 5},
      {"shrunk past the source", 0, 0, 4, 3, 2, 1, 6, 5},
  };
  for (const Layout& from : gdi_test::kAllLayouts) {
    for (const Layout& to : gdi_test::kAllLayouts) {
      for (const Geometry& g : geometries) {
        SCOPED_TRACE(std::string(from.name) + " -> " + to.name + ", " + g.name);
        auto src = gdi_test::MakeDib(from, 6, 5);
        auto dst = gdi_test::MakeDib(to, 8, 6, true);
        gdi_test::FillPattern(src->View(), 3);
        gdi_test::FillPattern(dst->View(), 7);
        const gdi::PixelBuffer in = src->View(), out = dst->View();
        // Worked out before the stretch, because pixels not reached are expected to keep their
        // present value; reading them afterwards would compare the result with itself.
        std::vector<uint32_t> expected;
        for (int y = 0; y < out.height; ++y) {
          for (int x = 0; x < out.width; ++x) {
            const int sx = SampledIndex(x, g.x, g.w, g.sx, g.sw, in.width);
            const int sy = SampledIndex(y, g.y, g.h, g.sy, g.sh, in.height);
            expected.push_back(sx < 0 || sy < 0 ? gdi::ReadRaw(out, x, y)
                                                : gdi::ColorToRaw(out, gdi::GetColor(in, sx, sy)));
          }
        }
        // The last argument forces the general path even for pairs of layouts that have a fast
        // one, and the return value confirms which path ran.
        EXPECT_EQ(gdi::StretchPixels(out, g.x, g.y, g.w, g.h, in, g.sx, g.sy, g.sw, g.sh, true),
                  BlitPath::General);
        std::vector<uint32_t> stored;
        // Compares pixel values and not the raw buffer, so padding at the row ends plays no part
        // here.
        for (int y = 0; y < out.height; ++y) {
          for (int x = 0; x < out.width; ++x) stored.push_back(gdi::ReadRaw(out, x, y));
        }
        EXPECT_EQ(stored, expected);
      }
    }
  }
}

// Each fast path gives the bytes the colour-by-colour path gives on the same input: every row
// function, reading its source row straight (1:1 columns), column by column (shrunk or mirrored)
// and as a converted span whose pixels repeat (enlarged).
TEST(Stretch, FastPathsMatchTheGeneralPath) {
  struct Case {
    const char* name;
    Layout from, to;
    int x, y, w, h, sx, sy, sw, sh;
    // Stating the path keeps the comparison meaningful: a case that fell back to the general path
    // would otherwise be compared with itself and pass.
    BlitPath path;
  };
  // In these cases equal layouts copied 1:1 take RowCopy, except 4 bit pixels, which share bytes
  // and take RawCopy. Equal layouts that are stretched, shrunk or mirrored also take RawCopy, even
  // when just the height changes. Swizzle32 serves k32 and k32Bgr in both directions, and ToByte32
  // the narrower layouts going into either.
  const Case cases[] = {
      {"32 1:1", gdi_test::k32, gdi_test::k32, 1, 1, 4, 3, 0, 0, 4, 3, BlitPath::RowCopy},
      {"565 1:1 clipped", gdi_test::k565, gdi_test::k565, -2, 3, 6, 4, 0, 0, 6, 4,
       BlitPath::RowCopy},
      {"24 1:1 past the source", gdi_test::k24, gdi_test::k24, 0, 0, 6, 5, 3, 1, 6, 5,
       BlitPath::RowCopy},
      {"32 plain and fields 1:1", gdi_test::k32Fields, gdi_test::k32, 0, 0, 6, 5, 0, 0, 6, 5,
       BlitPath::RowCopy},
      {"8 stretched", gdi_test::kPal8, gdi_test::kPal8, 0, 0, 11, 7, 0, 0, 6, 5, BlitPath::RawCopy},
      {"4 1:1", gdi_test::kPal4, gdi_test::kPal4, 1, 0, 6, 5, 0, 0, 6, 5, BlitPath::RawCopy},
      {"1 mirrored", gdi_test::kPal1, gdi_test::kPal1, 7, 0, -7, 6, 0, 0, 6, 5, BlitPath::RawCopy},
      {"555 shrunk", gdi_test::k555, gdi_test::k555, 0, 0, 3, 2, 0, 0, 6, 5, BlitPath::RawCopy},
      {"24 stretched downwards", gdi_test::k24, gdi_test::k24, 0, 0, 6, 6, 0, 0, 6, 3,
       BlitPath::RawCopy},
      {"32 mirrored", gdi_test::k32, gdi_test::k32, 6, 0, -6, 5, 0, 0, 6, 5, BlitPath::RawCopy},
      {"32 to bgr stretched", gdi_test::k32, gdi_test::k32Bgr, 0, 0, 8, 6, 0, 0, 6, 5,
       BlitPath::Swizzle32},
      {"bgr to 32 flipped", gdi_test::k32Bgr, gdi_test::k32, 0, 5, 6, -5, 0, 0, 6, 5,
       BlitPath::Swizzle32},
      {"bgr to 32 shrunk", gdi_test::k32Bgr, gdi_test::k32, 0, 0, 4, 3, 0, 0, 6, 5,
       BlitPath::Swizzle32},
      {"565 to 32 1:1", gdi_test::k565, gdi_test::k32, 1, 0, 6, 5, 0, 0, 6, 5, BlitPath::ToByte32},
      {"555 to bgr stretched", gdi_test::k555, gdi_test::k32Bgr, 0, 0, 8, 6, 0, 0, 6, 5,
       BlitPath::ToByte32},
      {"24 to 32 clipped", gdi_test::k24, gdi_test::k32, -1, 2, 6, 5, 0, 0, 6, 5,
       BlitPath::ToByte32},
      {"24 to bgr shrunk", gdi_test::k24, gdi_test::k32Bgr, 0, 0, 4, 3, 0, 0, 6, 5,
       BlitPath::ToByte32},
      {"8 to 32 stretched", gdi_test::kPal8, gdi_test::k32, 0, 0, 8, 6, 0, 0, 5, 4,
       BlitPath::ToByte32},
      {"8 to 32 1:1", gdi_test::kPal8, gdi_test::k32, 0, 0, 6, 5, 0, 0, 6, 5, BlitPath::ToByte32},
      {"4 to 32 mirrored", gdi_test::kPal4, gdi_test::k32, 6, 0, -6, 5, 0, 0, 6, 5,
       BlitPath::ToByte32},
      {"1 to 32", gdi_test::kPal1, gdi_test::k32, 0, 0, 6, 5, 0, 0, 6, 5, BlitPath::ToByte32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto src = gdi_test::MakeDib(c.from, 6, 5);
    auto fast = gdi_test::MakeDib(c.to, 8, 6, true);
    auto reference = gdi_test::MakeDib(c.to, 8, 6, true);
    gdi_test::FillPattern(src->View(), 11);
    // Both destinations start from the same pattern, because the whole buffers are compared below,
    // including the pixels the copy does not reach.
    gdi_test::FillPattern(fast->View(), 5);
    gdi_test::FillPattern(reference->View(), 5);
    EXPECT_EQ(
        gdi::StretchPixels(fast->View(), c.x, c.y, c.w, c.h, src->View(), c.sx, c.sy, c.sw, c.sh),
        c.path);
    EXPECT_EQ(gdi::StretchPixels(reference->View(), c.x, c.y, c.w, c.h, src->View(), c.sx, c.sy,
                                 c.sw, c.sh, true),
              BlitPath::General);
    // Byte for byte over the whole buffer, so a fast path that writes past its clipped row end is
    // noticed as well as a wrong colour.
    EXPECT_EQ(fast->bits, reference->bits);
    // The copy really wrote something (the destination was a different pattern).
    auto untouched = gdi_test::MakeDib(c.to, 8, 6, true);
    gdi_test::FillPattern(untouched->View(), 5);
    EXPECT_NE(fast->bits, untouched->bits);
  }
}

}  // namespace
