// The four rotators share one loop, compiled once per pixel size. The products dx*C, dx*S (per
// column) and dy*S, dy*C (per row) are formed once each instead of per pixel: each is the same
// double operation on the same operands as in the per-pixel formula, and the sums are formed
// from them in the same order, so the pixels are bit-identical to direct evaluation.
//
// Exactness. A float table entry f with frexp exponent e is an integer multiple of 2^(e-24).
// With e between eMin and eMax over C and S, dx*C - dy*S is a multiple of 2^(eMin-24) below
// (|dx| + |dy|) * 2^eMax, so it needs no rounding while |dx| + |dy| <= 2^(29 - (eMax - eMin)).
// The stored tables have eMax <= 1 and eMin >= -11 (CosTable[90], about 2.96e-4), which gives
// |dx| + |dy| <= 2^17: every sprite. Then each computed coordinate is the exact real value, so
// evaluation in any wider precision gives the same pixels, and along a source column the
// coordinates are monotone and move by at most one per step. That lets each column skip its
// out-of-bounds ends by bisection and, when its pixels form a straight run (the quarter turns),
// step the destination address instead of evaluating the formula. Beyond the bound the
// general loop runs.
#include "rotation/BitmapRotation.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// Adding 1.5 * 2^52 pushes the fraction out of the mantissa, rounding in the default mode (to
// nearest, halves to even) exactly as std::nearbyint does, and leaves the integer in the low
// 32 bits of the representation. Valid for |x| < 2^31.
constexpr double kRoundingShift = 6755399441055744.0;

inline int32_t NearestSmall(double x) {
  const auto bits = std::bit_cast<uint64_t>(x + kRoundingShift);
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

// Below this, centre plus rotated offset stays far inside int32 and NearestSmall applies.
constexpr double kFastReach = 1 << 30;

template <size_t P>
struct Pixel {
  uint8_t bytes[P];
};

// Converting to the format a bitmap already has would copy every pixel, and for palettes could
// renumber the indices of repeated colours; an unchanged format is left alone.
void ImposeFormat(TBitmap* Bitmap, TPixelFormat Format) {
  if (Bitmap->PixelFormat() != Format) Bitmap->SetPixelFormat(Format);
}

struct RowTerms {
  double dyS;
  double dyC;
};

template <size_t P, bool Fast>
void RotateRows(int CX, int CY, double C, double S, int SrcWidth, const bscan& SrcRows,
                const std::vector<RowTerms>& Rows, int DstWidth, int DstHeight,
                const bscan& DstRows) {
  const auto srcHeight = static_cast<int>(SrcRows.size());
  for (int x = SrcWidth - 1; x >= 0; --x) {
    const auto dx = static_cast<double>(int64_t{x} - CX);
    const double dxC = dx * C;
    const double dxS = dx * S;
    const size_t fromOffset = static_cast<size_t>(x) * P;
    for (int y = srcHeight - 1; y >= 0; --y) {
      const RowTerms& row = Rows[static_cast<size_t>(y)];
      int u = 0;
      int v = 0;
      if constexpr (Fast) {
        u = CX + NearestSmall(dxC - row.dyS);
        v = CY + NearestSmall(dxS + row.dyC);
        if (static_cast<unsigned>(u) >= static_cast<unsigned>(DstWidth) ||
            static_cast<unsigned>(v) >= static_cast<unsigned>(DstHeight)) {
          continue;
        }
      } else {
        // Far centres or odd table values: compare in double before converting, so nothing
        // outside int range is ever cast.
        const double ud = CX + std::nearbyint(dxC - row.dyS);
        const double vd = CY + std::nearbyint(dxS + row.dyC);
        if (!(ud >= 0 && ud < DstWidth && vd >= 0 && vd < DstHeight)) continue;
        u = static_cast<int>(ud);
        v = static_cast<int>(vd);
      }
      // Loaded once before storing: Src and Dst may be the same bitmap.
      Pixel<P> pixel;
      std::memcpy(&pixel, static_cast<const uint8_t*>(SrcRows[static_cast<size_t>(y)]) + fromOffset,
                  P);
      uint8_t* to =
          static_cast<uint8_t*>(DstRows[static_cast<size_t>(v)]) + static_cast<size_t>(u) * P;
      std::memcpy(to, &pixel, P);
      if (u > 0) std::memcpy(to - P, &pixel, P);
    }
  }
}

// First n in [0, count) with Pred(n), Pred being false and then true along n; count if never.
template <typename Pred>
int FirstTrue(int count, Pred pred) {
  int lo = 0;
  int hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (pred(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

// The rows [first, last) where Lo <= F(y) < Hi, F being monotone over [0, count).
template <typename F>
std::pair<int, int> RowsWithin(F f, int count, int Lo, int Hi) {
  if (f(0) <= f(count - 1)) {
    return {FirstTrue(count, [&](int y) { return f(y) >= Lo; }),
            FirstTrue(count, [&](int y) { return f(y) >= Hi; })};
  }
  return {FirstTrue(count, [&](int y) { return f(y) < Hi; }),
          FirstTrue(count, [&](int y) { return f(y) < Lo; })};
}

// True when no product or sum of the formula is rounded (see the top of the file) and the
// table values are at most 1, so a source step moves a coordinate by at most one.
bool SumsExact(double C, double S, int64_t Reach) {
  if (!(std::fabs(C) <= 1 && std::fabs(S) <= 1)) return false;
  int eMin = INT_MAX;
  int eMax = INT_MIN;
  for (const double f : {C, S}) {
    if (f == 0) continue;
    int e = 0;
    std::frexp(f, &e);
    eMin = std::min(eMin, e);
    eMax = std::max(eMax, e);
  }
  if (eMin == INT_MAX) return true;
  const int bits = 29 - (eMax - eMin);
  return bits >= 0 && Reach <= (int64_t{1} << bits);
}

template <size_t P>
void RotateExactColumns(int CX, int CY, double C, double S, int SrcWidth, const bscan& SrcRows,
                        const std::vector<RowTerms>& Rows, int DstWidth, int DstHeight,
                        const bscan& DstRows) {
  const auto srcHeight = static_cast<int>(SrcRows.size());
  for (int x = SrcWidth - 1; x >= 0; --x) {
    const auto dx = static_cast<double>(int64_t{x} - CX);
    const double dxC = dx * C;
    const double dxS = dx * S;
    auto U = [&](int y) { return CX + NearestSmall(dxC - Rows[static_cast<size_t>(y)].dyS); };
    auto V = [&](int y) { return CY + NearestSmall(dxS + Rows[static_cast<size_t>(y)].dyC); };
    const auto [uFirst, uEnd] = RowsWithin(U, srcHeight, 0, DstWidth);
    const auto [vFirst, vEnd] = RowsWithin(V, srcHeight, 0, DstHeight);
    const int first = std::max(uFirst, vFirst);
    const int last = std::min(uEnd, vEnd) - 1;
    if (first > last) continue;

    const size_t fromOffset = static_cast<size_t>(x) * P;
    auto copy = [&](int y, int u, int v) {
      Pixel<P> pixel;
      std::memcpy(&pixel, static_cast<const uint8_t*>(SrcRows[static_cast<size_t>(y)]) + fromOffset,
                  P);
      uint8_t* to =
          static_cast<uint8_t*>(DstRows[static_cast<size_t>(v)]) + static_cast<size_t>(u) * P;
      std::memcpy(to, &pixel, P);
      if (u > 0) std::memcpy(to - P, &pixel, P);
    };
    // Monotone steps of at most one: equal ends mean constant, ends apart by the number of
    // steps mean one per step.
    const int uTop = U(last), uBottom = U(first);
    const int vTop = V(last), vBottom = V(first);
    const int steps = last - first;
    if (vTop == vBottom && std::abs(uBottom - uTop) == steps) {
      // Along one destination row: only the address moves.
      const ptrdiff_t step =
          uBottom >= uTop ? static_cast<ptrdiff_t>(P) : -static_cast<ptrdiff_t>(P);
      uint8_t* to =
          static_cast<uint8_t*>(DstRows[static_cast<size_t>(vTop)]) + static_cast<size_t>(uTop) * P;
      int u = uTop;
      for (int y = last; y >= first; --y, to += step, u += step > 0 ? 1 : -1) {
        Pixel<P> pixel;
        std::memcpy(&pixel,
                    static_cast<const uint8_t*>(SrcRows[static_cast<size_t>(y)]) + fromOffset, P);
        std::memcpy(to, &pixel, P);
        if (u > 0) std::memcpy(to - P, &pixel, P);
      }
    } else if (uTop == uBottom && std::abs(vBottom - vTop) == steps) {
      const int dv = vBottom >= vTop ? 1 : -1;
      for (int y = last, v = vTop; y >= first; --y, v += dv) copy(y, uTop, v);
    } else {
      for (int y = last; y >= first; --y) copy(y, U(y), V(y));
    }
  }
}

template <size_t P>
void Rotate(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst, TPixelFormat Format) {
  if (Src == nullptr || Dst == nullptr || Angle < 0 || Angle >= kTrigTableSize) return;
  ImposeFormat(Dst, Format);
  ImposeFormat(Src, Format);
  bscan dstRows;
  bscan srcRows;
  BuildScanLines(Dst, dstRows);
  BuildScanLines(Src, srcRows);
  const int srcWidth = Src->Width();
  const int dstWidth = Dst->Width();
  const int dstHeight = Dst->Height();
  if (srcRows.empty() || srcWidth <= 0 || dstRows.empty() || dstWidth <= 0) return;

  const double C = CosTable[static_cast<size_t>(Angle)];
  const double S = SinTable[static_cast<size_t>(Angle)];
  std::vector<RowTerms> rows(srcRows.size());
  for (size_t y = 0; y < rows.size(); ++y) {
    const auto dy = static_cast<double>(static_cast<int64_t>(y) - CY);
    rows[y] = {dy * S, dy * C};
  }

  // Largest |dx| and |dy|; the rotated offsets stay within (|dx| + |dy|) * max(|C|, |S|).
  const int64_t cx = CX;
  const int64_t cy = CY;
  const int64_t reachX = std::max(std::abs(cx), std::abs(srcWidth - 1 - cx));
  const int64_t reachY =
      std::max(std::abs(cy), std::abs(static_cast<int64_t>(srcRows.size()) - 1 - cy));
  const double reach = static_cast<double>(reachX + reachY) * std::max(std::fabs(C), std::fabs(S)) +
                       1 + static_cast<double>(std::max(std::abs(cx), std::abs(cy)));
  if (!(reach < kFastReach)) {  // NaN included
    RotateRows<P, false>(CX, CY, C, S, srcWidth, srcRows, rows, dstWidth, dstHeight, dstRows);
  } else if (SumsExact(C, S, reachX + reachY)) {
    RotateExactColumns<P>(CX, CY, C, S, srcWidth, srcRows, rows, dstWidth, dstHeight, dstRows);
  } else {
    RotateRows<P, true>(CX, CY, C, S, srcWidth, srcRows, rows, dstWidth, dstHeight, dstRows);
  }
}

}  // namespace

void BuildScanLines(TBitmap* Bitmap, bscan& Rows) {
  if (Bitmap == nullptr) {
    Rows.clear();
    return;
  }
  const int height = std::max(Bitmap->Height(), 0);
  Rows.assign(static_cast<size_t>(height), nullptr);
  if (height == 0) return;
  // Each ScanLine call looks the bitmap up; a bitmap's rows are one block at a fixed distance,
  // so the first, second and last rows give the rest. Anything else is asked row by row.
  auto* first = static_cast<uint8_t*>(Bitmap->ScanLine(0));
  const auto at = [](void* row) { return reinterpret_cast<uintptr_t>(row); };
  const uintptr_t last = at(Bitmap->ScanLine(height - 1));
  const uintptr_t second = height > 1 ? at(Bitmap->ScanLine(1)) : at(first);
  const auto stride = static_cast<ptrdiff_t>(second - at(first));
  if (first != nullptr && last != 0 &&
      at(first) + static_cast<uintptr_t>(stride) * static_cast<uintptr_t>(height - 1) == last) {
    for (int r = 0; r < height; ++r) Rows[static_cast<size_t>(r)] = first + stride * r;
    return;
  }
  for (int r = height - 1; r >= 0; --r) Rows[static_cast<size_t>(r)] = Bitmap->ScanLine(r);
}

void RotateBitmap8(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst) {
  Rotate<1>(CX, CY, Angle, Src, Dst, pf8bit);
}

void RotateBitmap16(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst) {
  Rotate<2>(CX, CY, Angle, Src, Dst, pf16bit);
}

void RotateBitmap24(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst) {
  Rotate<3>(CX, CY, Angle, Src, Dst, pf24bit);
}

void RotateBitmap32(int CX, int CY, int Angle, TBitmap* Src, TBitmap* Dst) {
  Rotate<4>(CX, CY, Angle, Src, Dst, pf32bit);
}
