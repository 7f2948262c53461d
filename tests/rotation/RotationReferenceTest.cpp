// The rotators against a direct per-pixel evaluation of the formula, over all 361 angles, on
// sizes from one pixel to a sprite frame, with destinations smaller and larger than the
// source, centres inside and outside, and centres so far off that the rotators leave their
// fast path.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "tests/rotation/RotationFixture.h"

namespace rotation_test {
namespace {

// The routine as written: per pixel, in the given order, every product formed anew.
void ReferenceRotate(int CX, int CY, int Angle, TBitmap& Src, TBitmap& Dst, size_t bytes) {
  bscan from;
  bscan to;
  BuildScanLines(&Src, from);
  BuildScanLines(&Dst, to);
  for (int x = Src.Width() - 1; x >= 0; --x) {
    for (int y = Src.Height() - 1; y >= 0; --y) {
      const auto [u, v] = Target(CX, CY, Angle, x, y);
      if (u < 0 || u >= Dst.Width() || v < 0 || v >= Dst.Height()) continue;
      const auto* pixel = static_cast<const uint8_t*>(from[static_cast<size_t>(y)]) +
                          static_cast<size_t>(x) * bytes;
      auto* cell =
          static_cast<uint8_t*>(to[static_cast<size_t>(v)]) + static_cast<size_t>(u) * bytes;
      std::memcpy(cell, pixel, bytes);
      if (u > 0) std::memcpy(cell - bytes, pixel, bytes);
    }
  }
}

// Distinct values from `first` on, row by row.
void Number(TBitmap& bitmap, size_t bytes, uint32_t first) {
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      SetRaw(bitmap, x, y, bytes,
             Value(first + static_cast<uint32_t>(y * bitmap.Width() + x), bytes));
    }
  }
}

void CopyPixels(TBitmap& from, TBitmap& to, size_t bytes) {
  const size_t rowBytes = static_cast<size_t>(from.Width()) * bytes;
  for (int y = 0; y < from.Height(); ++y) std::memcpy(to.ScanLine(y), from.ScanLine(y), rowBytes);
}

// The first differing cell, or an empty string.
std::string FirstDifference(TBitmap& a, TBitmap& b, size_t bytes) {
  const size_t rowBytes = static_cast<size_t>(a.Width()) * bytes;
  for (int y = 0; y < a.Height(); ++y) {
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), rowBytes) == 0) continue;
    for (int x = 0; x < a.Width(); ++x) {
      if (Raw(a, x, y, bytes) != Raw(b, x, y, bytes)) {
        // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "(" + string.
        std::string cell = "(";
        cell += std::to_string(x);
        cell += ", ";
        cell += std::to_string(y);
        cell += ")";
        return cell;
      }
    }
  }
  return {};
}

struct Shape {
  int srcWidth, srcHeight, dstWidth, dstHeight, cx, cy;
};

void ExpectSameAsReference(const Rotator& r, const Shape& s) {
  auto src = MakeBitmap(r, s.srcWidth, s.srcHeight, 0);
  Number(*src, r.bytes, 0);
  // The background is numbered apart from the source, so kept cells show.
  auto background = MakeBitmap(r, s.dstWidth, s.dstHeight, 0);
  Number(*background, r.bytes, 1u << 20);
  auto fast = MakeBitmap(r, s.dstWidth, s.dstHeight, 0);
  auto reference = MakeBitmap(r, s.dstWidth, s.dstHeight, 0);
  for (int angle = 0; angle <= 360; ++angle) {
    CopyPixels(*background, *fast, r.bytes);
    CopyPixels(*background, *reference, r.bytes);
    r.rotate(s.cx, s.cy, angle, src.get(), fast.get());
    ReferenceRotate(s.cx, s.cy, angle, *src, *reference, r.bytes);
    const std::string difference = FirstDifference(*fast, *reference, r.bytes);
    ASSERT_EQ(difference, "") << r.name << " " << s.srcWidth << "x" << s.srcHeight << " onto "
                              << s.dstWidth << "x" << s.dstHeight << " about (" << s.cx << ", "
                              << s.cy << ") at " << angle;
  }
}

TEST_F(RotationTest, EveryAngleMatchesTheFormulaOnSpriteSizedFrames) {
  const Shape shapes[] = {
      {150, 110, 150, 110, 75, 55},  // a sprite frame, about its middle
      {150, 110, 90, 60, 75, 55},    // destination smaller
      {150, 110, 200, 190, 75, 55},  // destination larger
  };
  for (const Shape& s : shapes) ExpectSameAsReference(kRotators[3], s);
}

TEST_F(RotationTest, EveryAngleMatchesTheFormulaForEveryPixelSize) {
  const Shape shapes[] = {
      {31, 17, 31, 17, 15, 8},  {31, 17, 12, 40, 15, 8},
      {31, 17, 45, 45, -7, 40},  // centre outside the source
      {1, 1, 1, 1, 0, 0},       {1, 1, 3, 3, 1, 1},
      {2, 300, 2, 300, 1, 150}, {2, 300, 300, 300, 150, 150},
  };
  for (const Rotator& r : kRotators) {
    for (const Shape& s : shapes) ExpectSameAsReference(r, s);
  }
}

// Centres near the ends of the int range: only angle 0 brings pixels back into the
// destination, and nothing may overflow on the way.
TEST_F(RotationTest, FarCentresMatchTheFormulaWithoutOverflow) {
  const Shape shapes[] = {
      {7, 5, 7, 5, INT_MAX, INT_MIN},
      {7, 5, 7, 5, INT_MIN, INT_MAX},
      {7, 5, 9, 9, 1 << 30, -(1 << 30)},
  };
  for (const Rotator& r : kRotators) {
    for (const Shape& s : shapes) ExpectSameAsReference(r, s);
  }
}

// The exactness argument of the rotators rests on the stored values: each entry is zero or
// has a magnitude between 2^-12 and 1.
TEST_F(RotationTest, TableEntriesStayWithinTheRangeTheExactnessArgumentNeeds) {
  for (size_t i = 0; i < static_cast<size_t>(kTrigTableSize); ++i) {
    for (const float f : {SinTable[i], CosTable[i]}) {
      if (f == 0.0f) continue;
      EXPECT_GE(std::fabs(f), std::ldexp(1.0f, -12)) << i;
      EXPECT_LE(std::fabs(f), 1.0f) << i;
    }
  }
}

}  // namespace
}  // namespace rotation_test
