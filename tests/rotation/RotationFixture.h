// Small bitmaps for the rotator tests: raw pixels of every size, 8-bit bitmaps with a full
// palette of their own, and the four rotators in one table.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "rotation/BitmapRotation.h"
#include "tests/support/HeadlessFixture.h"

namespace rotation_test {

struct Rotator {
  const char* name;
  TBitmapRotator rotate;
  TPixelFormat format;
  size_t bytes;
};

inline const Rotator kRotators[] = {
    {"RotateBitmap8", RotateBitmap8, pf8bit, 1},
    {"RotateBitmap16", RotateBitmap16, pf16bit, 2},
    {"RotateBitmap24", RotateBitmap24, pf24bit, 3},
    {"RotateBitmap32", RotateBitmap32, pf32bit, 4},
};

// Distinct non-zero values of `bytes` bytes for k = 0 .. 2^(8 * bytes) - 2: multiplying by an
// odd number is a bijection modulo a power of two.
inline uint32_t Value(uint32_t k, size_t bytes) {
  const uint32_t v = 0x9E3779B1u * (k + 1);
  return bytes == 4 ? v : v & ((1u << (8 * bytes)) - 1);
}

inline uint32_t Raw(TBitmap& bitmap, int x, int y, size_t bytes) {
  uint32_t v = 0;
  std::memcpy(&v, static_cast<uint8_t*>(bitmap.ScanLine(y)) + static_cast<size_t>(x) * bytes,
              bytes);
  return v;
}

inline void SetRaw(TBitmap& bitmap, int x, int y, size_t bytes, uint32_t v) {
  std::memcpy(static_cast<uint8_t*>(bitmap.ScanLine(y)) + static_cast<size_t>(x) * bytes, &v,
              bytes);
}

// An 8-bit bitmap whose 256 palette entries are colour(i).
template <typename Colour>
std::unique_ptr<TBitmap> MakePaletteBitmap(int width, int height, Colour colour) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biBitCount = 8;
  info.bmiHeader.biClrUsed = 256;
  for (int i = 0; i < 256; ++i) info.bmiColors[i] = colour(i);
  void* bits = nullptr;
  HBITMAP handle = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetHandle(handle);
  return bitmap;
}

inline RGBQUAD Grey(int i) {
  return RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
}

// A bitmap already in the rotator's format (8-bit ones with a grey palette), every pixel fill.
inline std::unique_ptr<TBitmap> MakeBitmap(const Rotator& r, int width, int height, uint32_t fill) {
  std::unique_ptr<TBitmap> bitmap;
  if (r.format == pf8bit) {
    bitmap = MakePaletteBitmap(width, height, Grey);
  } else {
    bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(r.format);
    bitmap->SetSize(width, height);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetRaw(*bitmap, x, y, r.bytes, fill);
  }
  return bitmap;
}

// Where the formula sends source pixel (x, y), evaluated directly in double for this one pixel.
// Doubles, so far-off targets need no integer range.
inline std::pair<double, double> Target(int CX, int CY, int Angle, int x, int y) {
  const double C = CosTable[static_cast<size_t>(Angle)];
  const double S = SinTable[static_cast<size_t>(Angle)];
  const auto dx = static_cast<double>(int64_t{x} - CX);
  const auto dy = static_cast<double>(int64_t{y} - CY);
  return {CX + std::nearbyint(dx * C - dy * S), CY + std::nearbyint(dx * S + dy * C)};
}

class RotationTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    FillSinCosTables();
  }
};

}  // namespace rotation_test
