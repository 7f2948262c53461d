// The rotators on tiny bitmaps: where single pixels land at the quarter turns and at 45
// degrees, the left-neighbour copy and column 0, angle 0 as a plain copy, the formats imposed,
// palette indices copied as they are, and angles past the tables refused.
#include <climits>
#include <set>
#include <utility>

#include "tests/rotation/RotationFixture.h"

namespace rotation_test {
namespace {

using Cells = std::set<std::pair<int, int>>;

// Every cell of the bitmap holding v.
Cells CellsHolding(TBitmap& bitmap, size_t bytes, uint32_t v) {
  Cells cells;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (Raw(bitmap, x, y, bytes) == v) cells.insert({x, y});
    }
  }
  return cells;
}

TEST_F(RotationTest, BuildScanLinesListsEveryRowFromTheTop) {
  auto bitmap = MakeBitmap(kRotators[3], 3, 4, 0);
  bscan rows{nullptr};
  BuildScanLines(bitmap.get(), rows);
  ASSERT_EQ(rows.size(), 4u);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(rows[static_cast<size_t>(r)], bitmap->ScanLine(r));
  TBitmap empty;
  BuildScanLines(&empty, rows);
  EXPECT_TRUE(rows.empty());
}

// The formula's targets for the examples, then one marked source pixel on a plain source rotated
// onto a differently filled destination: the mark stays only where no later write took the
// cell. Going up a source column at 90 or 180 degrees moves one cell right in the destination,
// so each pixel's left copy replaces the previous pixel's own write.
TEST_F(RotationTest, SinglePixelsLandWhereTheFormulaPutsThem) {
  struct Case {
    int angle, srcSize, dstSize, centre;
    std::pair<int, int> source;
    std::pair<double, double> target;
    Cells kept;
  };
  const Case cases[] = {
      // 10 right of the centre goes 10 below; (16, 26) is then taken by (26, 15)'s left copy.
      {90, 33, 33, 16, {26, 16}, {16, 26}, {{15, 26}}},
      {90, 33, 33, 16, {16, 26}, {6, 16}, {{5, 16}}},    // (6, 16): (16, 25)'s left copy
      {180, 33, 33, 16, {26, 16}, {6, 16}, {{5, 16}}},   // (6, 16): (25, 16)'s left copy
      {270, 33, 33, 16, {26, 16}, {16, 6}, {{16, 6}}},   // (15, 6): (26, 15) lands there
      {45, 40, 40, 20, {30, 20}, {27, 27}, {{27, 27}}},  // (26, 27): (29, 21)'s left copy
      {45, 40, 40, 20, {39, 39}, {20, 47}, {}},          // outside: dropped
      {0, 33, 33, 16, {0, 5}, {0, 5}, {{0, 5}}},         // column 0: no left neighbour
      {0, 33, 33, 16, {32, 32}, {32, 32}, {{32, 32}}},   // its left copy: (31, 32) itself
      {180, 1, 4, 1, {0, 0}, {2, 2}, {{2, 2}, {1, 2}}},  // alone: the left copy stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Target(c.centre, c.centre, c.angle, c.source.first, c.source.second), c.target)
        << "angle " << c.angle;
  }
  for (const Rotator& r : kRotators) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << r.name << " angle " << c.angle << " from ("
                                      << c.source.first << ", " << c.source.second << ")");
      const uint32_t mark = Value(7, r.bytes);
      auto src = MakeBitmap(r, c.srcSize, c.srcSize, Value(1, r.bytes));
      auto dst = MakeBitmap(r, c.dstSize, c.dstSize, Value(2, r.bytes));
      SetRaw(*src, c.source.first, c.source.second, r.bytes, mark);
      r.rotate(c.centre, c.centre, c.angle, src.get(), dst.get());
      EXPECT_EQ(CellsHolding(*dst, r.bytes, mark), c.kept);
    }
  }
}

// At angle 0 every pixel lands on itself and its left copy is overwritten by the left
// neighbour. The destination is wider, with rows of whole words, so a stray write left of
// column 0 would show at the end of a neighbouring row.
TEST_F(RotationTest, AngleZeroCopiesPixelForPixel) {
  constexpr int kWidth = 3, kHeight = 3, kDstWidth = 4;
  for (const Rotator& r : kRotators) {
    SCOPED_TRACE(r.name);
    auto src = MakeBitmap(r, kWidth, kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        SetRaw(*src, x, y, r.bytes, Value(static_cast<uint32_t>(y * kWidth + x), r.bytes));
      }
    }
    for (const auto& [cx, cy] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{-5, 9}}) {
      const uint32_t background = Value(50, r.bytes);
      auto dst = MakeBitmap(r, kDstWidth, kHeight, background);
      r.rotate(cx, cy, 0, src.get(), dst.get());
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kDstWidth; ++x) {
          const uint32_t expected = x < kWidth ? Raw(*src, x, y, r.bytes) : background;
          EXPECT_EQ(Raw(*dst, x, y, r.bytes), expected) << "(" << x << ", " << y << ")";
        }
      }
    }
  }
}

TEST_F(RotationTest, BothBitmapsTakeTheRotatorsFormatWithTheirColours) {
  const TColor colours[] = {clBlack, clWhite, clBlue, clLime};
  for (const Rotator& r : kRotators) {
    SCOPED_TRACE(r.name);
    TBitmap src;
    TBitmap dst;
    src.SetSize(2, 2);
    dst.SetSize(2, 2);
    for (int i = 0; i < 4; ++i) src.Canvas()->SetPixels(i % 2, i / 2, colours[i]);
    r.rotate(1, 1, 0, &src, &dst);
    EXPECT_EQ(src.PixelFormat(), r.format);
    EXPECT_EQ(dst.PixelFormat(), r.format);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(src.Canvas()->Pixels(i % 2, i / 2), colours[i]);
      // Palette indices mean colours of the destination's own palette.
      if (r.format == pf8bit) {
        EXPECT_EQ(Raw(dst, i % 2, i / 2, 1), Raw(src, i % 2, i / 2, 1));
      } else {
        EXPECT_EQ(dst.Canvas()->Pixels(i % 2, i / 2), colours[i]);
      }
    }
  }
}

// Indices are copied, not colours: the destination shows its own palette's entries for them.
TEST_F(RotationTest, EightBitRotationCopiesPaletteIndicesUnchanged) {
  auto src = MakePaletteBitmap(3, 3, Grey);
  auto red = [](int i) { return RGBQUAD{0, 0, static_cast<BYTE>(255 - i), 0}; };
  auto dst = MakePaletteBitmap(3, 3, red);
  const uint32_t indices[3][3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) SetRaw(*src, x, y, 1, indices[y][x]);
  }
  RotateBitmap8(1, 1, 90, src.get(), dst.get());
  // At 90 degrees (x, y) lands on (2 - y, x), and the left copy of (x, y - 1), visited later,
  // takes the cell left of it: destination row x holds source column x as rows 1, 0, 0.
  for (int x = 0; x < 3; ++x) {
    const uint32_t expected[3] = {indices[1][x], indices[0][x], indices[0][x]};
    for (int u = 0; u < 3; ++u) {
      EXPECT_EQ(Raw(*dst, u, x, 1), expected[u]) << "(" << u << ", " << x << ")";
      EXPECT_EQ(dst->Canvas()->Pixels(u, x), static_cast<TColor>(255 - expected[u]));
    }
  }
}

TEST_F(RotationTest, AnglesPastTheTablesAndMissingBitmapsChangeNothing) {
  for (const Rotator& r : kRotators) {
    for (const int angle : {-1, 361, INT_MIN, INT_MAX}) {
      SCOPED_TRACE(testing::Message() << r.name << " angle " << angle);
      TBitmap src;
      TBitmap dst;
      src.SetSize(4, 4);
      dst.SetSize(4, 4);
      src.Canvas()->SetPixels(1, 1, clRed);
      r.rotate(2, 2, angle, &src, &dst);
      EXPECT_EQ(src.PixelFormat(), pfDevice);
      EXPECT_EQ(dst.PixelFormat(), pfDevice);
      EXPECT_EQ(CellsHolding(dst, 4, Raw(src, 1, 1, 4)), Cells{});
    }
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    r.rotate(1, 1, 90, nullptr, &bitmap);
    r.rotate(1, 1, 90, &bitmap, nullptr);
    EXPECT_EQ(bitmap.PixelFormat(), pfDevice) << r.name;
  }
}

}  // namespace
}  // namespace rotation_test
