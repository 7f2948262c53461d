// The browser's canvas bytes: the conversion to RGBA and the rows it reports as changed, which
// are all the page puts again. The WebAssembly vector loop is checked end to end by the browser
// tests (the canvas against the program's own picture); here the plain loop, on a picture
// whose width leaves a remainder of four.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host/web/CanvasBytes.h"

namespace {

constexpr int kWidth = 7, kHeight = 5, kPitch = 9;  // the pitch holds two pixels more per row

// A different colour in every pixel of the picture.
uint32_t PixelAt(int x, int y) {
  return 0x00102030u + static_cast<uint32_t>(y * 0x010000 + x * 0x0101);
}

// The picture; the pixels beyond the width hold junk that must never reach the bytes.
std::vector<uint32_t> Picture() {
  std::vector<uint32_t> pixels(kPitch * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kPitch; ++x) pixels[y * kPitch + x] = x < kWidth ? PixelAt(x, y) : 0xDEADBEEFu;
  }
  return pixels;
}

TEST(CanvasBytesTest, PixelsBecomeRgbaWithOpaqueAlphaInTheirRows) {
  const std::vector<uint32_t> pixels = Picture();
  std::vector<uint8_t> rgba;
  host::ToCanvasBytes(pixels.data(), kWidth, kHeight, kPitch, rgba);
  ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth * kHeight * 4));
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
      const uint32_t p = pixels[y * kPitch + x];
      const uint8_t* out = &rgba[(y * kWidth + x) * 4];
      EXPECT_EQ(out[0], (p >> 16) & 0xFF);  // red
      EXPECT_EQ(out[1], (p >> 8) & 0xFF);   // green
      EXPECT_EQ(out[2], p & 0xFF);          // blue
      EXPECT_EQ(out[3], 0xFF);
    }
  }
  // Whatever the buffer held before (another picture here), the conversion is whole.
  std::vector<uint8_t> again(rgba.size(), 0x55);
  host::ToCanvasBytes(pixels.data(), kWidth, kHeight, kPitch, again);
  EXPECT_EQ(again, rgba);
}

TEST(CanvasBytesTest, OnlyTheRowsThatChangedAreReported) {
  struct Change {
    int x, y;
    uint32_t pixel;  // written over the picture's pixel
  };
  struct Case {
    const char* name;
    std::vector<Change> changes;
    int first, end;  // the rows reported; first == end: none
  };
  const Case cases[] = {
      {"nothing changed", {}, 0, 0},
      {"one pixel in the middle row", {{3, 2, 0x00FFFFFFu}}, 2, 3},
      {"the last pixel of a row, past the vector steps", {{kWidth - 1, 1, 0}}, 1, 2},
      {"the first and the last row: the rows between come along", {{0, 0, 1}, {6, 4, 1}}, 0, 5},
      {"only the unused top byte: the canvas bytes are the same", {{2, 3, PixelAt(2, 3) | 0xFF000000u}}, 0, 0},
      {"a pixel beyond the width", {{kWidth, 2, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> pixels = Picture();
    std::vector<uint8_t> rgba;
    // The first conversion changes every row: the buffer held no picture yet.
    const host::CanvasRows all = host::UpdateCanvasBytes(pixels.data(), kWidth, kHeight, kPitch, rgba);
    EXPECT_EQ(all.first, 0);
    EXPECT_EQ(all.end, kHeight);

    for (const Change& change : c.changes) pixels[change.y * kPitch + change.x] = change.pixel;
    const host::CanvasRows rows = host::UpdateCanvasBytes(pixels.data(), kWidth, kHeight, kPitch, rgba);
    EXPECT_EQ(rows.Empty(), c.first == c.end);
    if (c.first != c.end) {
      EXPECT_EQ(rows.first, c.first);
      EXPECT_EQ(rows.end, c.end);
    }
    // The bytes are those of the changed picture, as a whole conversion makes them.
    std::vector<uint8_t> whole;
    host::ToCanvasBytes(pixels.data(), kWidth, kHeight, kPitch, whole);
    EXPECT_EQ(rgba, whole);
  }
}

TEST(CanvasBytesTest, APictureOfAnotherSizeChangesEveryRow) {
  const std::vector<uint32_t> pixels = Picture();
  std::vector<uint8_t> rgba;
  (void)host::UpdateCanvasBytes(pixels.data(), kWidth, kHeight, kPitch, rgba);
  // One row fewer: the same pixels, but the buffer is not that picture's.
  const host::CanvasRows rows =
      host::UpdateCanvasBytes(pixels.data(), kWidth, kHeight - 1, kPitch, rgba);
  EXPECT_EQ(rows.first, 0);
  EXPECT_EQ(rows.end, kHeight - 1);
  EXPECT_EQ(rgba.size(), static_cast<size_t>(kWidth * (kHeight - 1) * 4));
  // No picture at all: nothing to put.
  EXPECT_TRUE(host::UpdateCanvasBytes(nullptr, kWidth, kHeight, kPitch, rgba).Empty());
  EXPECT_TRUE(host::UpdateCanvasBytes(pixels.data(), 0, kHeight, kPitch, rgba).Empty());
}

}  // namespace
