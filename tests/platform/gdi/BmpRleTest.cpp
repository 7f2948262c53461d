// RLE8 and RLE4 files: hand-written streams, one escape after another, decode to exactly the
// bitmap the same picture stored uncompressed gives; hostile streams are clipped or cut cleanly.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gdi/BmpCodec.h"
#include "tests/platform/gdi/GdiTestUtil.h"
#include "tests/support/BmpFields.h"

namespace {

using test_support::BmpFields;
using test_support::Read;

struct RleCase {
  const char* name;
  int bitCount;                            // 8: RLE8, 4: RLE4
  std::vector<uint8_t> stream;             // the file's pixel data
  std::vector<std::vector<uint8_t>> rows;  // palette indices, bottom row first as streamed
};

void PrintTo(const RleCase& c, std::ostream* os) {
  *os << c.name;
}

BmpFields Picture(const RleCase& c) {
  BmpFields fields;
  fields.width = static_cast<int32_t>(c.rows.front().size());
  fields.height = static_cast<int32_t>(c.rows.size());
  fields.bitCount = static_cast<uint32_t>(c.bitCount);
  for (const RGBQUAD& q : gdi_test::DistinctPalette(c.bitCount)) {
    fields.palette.insert(fields.palette.end(), {q.rgbBlue, q.rgbGreen, q.rgbRed, 0});
  }
  return fields;
}

std::vector<uint8_t> RleFile(const RleCase& c) {
  BmpFields fields = Picture(c);
  fields.compression = c.bitCount == 8 ? BI_RLE8 : BI_RLE4;
  fields.pixels = c.stream;
  return fields.Build();
}

// The same picture uncompressed: rows padded to 32 bits, 4-bit pixels high nibble first.
std::vector<uint8_t> PlainFile(const RleCase& c) {
  BmpFields fields = Picture(c);
  const size_t stride = gdi::StrideFor(fields.width, c.bitCount);
  for (const std::vector<uint8_t>& row : c.rows) {
    std::vector<uint8_t> bytes(stride, 0);
    for (size_t x = 0; x < row.size(); ++x) {
      if (c.bitCount == 8) {
        bytes[x] = row[x];
      } else {
        bytes[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? row[x] << 4 : row[x]);
      }
    }
    fields.pixels.insert(fields.pixels.end(), bytes.begin(), bytes.end());
  }
  return fields.Build();
}

class BmpRleDecode : public ::testing::TestWithParam<RleCase> {};

TEST_P(BmpRleDecode, GivesTheBitmapOfTheUncompressedTwin) {
  const RleCase& c = GetParam();
  std::string error;
  auto decoded = Read(RleFile(c), &error);
  ASSERT_NE(decoded, nullptr) << error;
  auto plain = Read(PlainFile(c), &error);
  ASSERT_NE(plain, nullptr) << error;
  EXPECT_EQ(decoded->bitCount, c.bitCount);
  EXPECT_EQ(decoded->compression, BI_RGB) << "decoded, it is an ordinary bitmap";
  EXPECT_FALSE(decoded->topDown);
  EXPECT_EQ(decoded->palette, plain->palette);
  const gdi::PixelBuffer got = decoded->View(), want = plain->View();
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      EXPECT_EQ(gdi::ReadRaw(got, x, y), gdi::ReadRaw(want, x, y)) << "(" << x << ", " << y << ")";
    }
  }
  // Row padding included: nothing was written outside the picture.
  EXPECT_EQ(decoded->bits, plain->bits);
  EXPECT_EQ(gdi::WriteBmp(*decoded), gdi::WriteBmp(*plain));
}

std::string CaseName(const ::testing::TestParamInfo<RleCase>& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

// Every code the format has. Rows not reached, and pixels skipped, are index 0.
INSTANTIATE_TEST_SUITE_P(
    EveryEscape, BmpRleDecode,
    ::testing::Values(
        RleCase{"rle8 encoded runs and ends of line",
                8,
                {0x05, 0x11, 0x00, 0x00,              // a run filling the row
                 0x02, 0x22, 0x03, 0x33, 0x00, 0x00,  // two runs
                 0x01, 0x44, 0x04, 0x55, 0x00, 0x00,  //
                 0x05, 0x66, 0x00, 0x01},             // end of bitmap
                {{0x11, 0x11, 0x11, 0x11, 0x11},
                 {0x22, 0x22, 0x33, 0x33, 0x33},
                 {0x44, 0x55, 0x55, 0x55, 0x55},
                 {0x66, 0x66, 0x66, 0x66, 0x66}}},
        RleCase{"rle8 absolute runs of odd and even length",
                8,
                {0x00, 0x03, 0x01, 0x02, 0x03, 0x00,              // 3 pixels and a pad byte
                 0x02, 0x09, 0x00, 0x00,                          //
                 0x00, 0x04, 0x04, 0x05, 0x06, 0x07,              // 4 pixels, no pad
                 0x01, 0x08, 0x00, 0x00,                          //
                 0x00, 0x05, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x00,  // 5 filling the row, a pad
                 0x00, 0x00,                                      //
                 0x00, 0x03, 0x21, 0x22, 0x23, 0x00,              // 3 more, then the end of bitmap
                 0x00, 0x01},
                {{0x01, 0x02, 0x03, 0x09, 0x09},
                 {0x04, 0x05, 0x06, 0x07, 0x08},
                 {0x0A, 0x0B, 0x0C, 0x0D, 0x0E},
                 {0x21, 0x22, 0x23, 0x00, 0x00}}},
        RleCase{"rle8 deltas within a row and across rows",
                8,
                {0x01, 0x07, 0x00, 0x02, 0x02, 0x00, 0x02, 0x08, 0x00, 0x00,  // 2 right
                 0x01, 0x09, 0x00, 0x02, 0x01, 0x02,  // 1 right, 2 up: a row skipped
                 0x01, 0x0A, 0x00, 0x00, 0x00, 0x01},
                {{0x07, 0x00, 0x00, 0x08, 0x08},
                 {0x09, 0x00, 0x00, 0x00, 0x00},
                 {0x00, 0x00, 0x00, 0x00, 0x00},
                 {0x00, 0x00, 0x0A, 0x00, 0x00}}},
        RleCase{"rle8 early end of line and of bitmap",
                8,
                {0x02, 0x05, 0x00, 0x00,   // the rest of the row is index 0
                 0x00, 0x00,               // an empty row
                 0x03, 0x06, 0x00, 0x01},  // the rest of the picture is index 0
                {{0x05, 0x05, 0x00, 0x00, 0x00},
                 {0x00, 0x00, 0x00, 0x00, 0x00},
                 {0x06, 0x06, 0x06, 0x00, 0x00},
                 {0x00, 0x00, 0x00, 0x00, 0x00}}},
        RleCase{"rle4 encoded runs alternate the nibbles",
                4,
                {0x03, 0x12, 0x04, 0x34, 0x00, 0x00,   // the second run starts on an odd pixel
                 0x07, 0x5A, 0x00, 0x00,               // an odd count filling the row
                 0x01, 0xF0, 0x02, 0xCE, 0x00, 0x01},  // one pixel takes the high nibble only
                {{1, 2, 1, 3, 4, 3, 4}, {5, 10, 5, 10, 5, 10, 5}, {15, 12, 14, 0, 0, 0, 0}}},
        RleCase{"rle4 absolute runs of odd and even length",
                4,
                {0x00, 0x03, 0x12, 0x30,              // 3 pixels in 2 bytes, no pad
                 0x00, 0x04, 0x45, 0x67, 0x00, 0x00,  // 4 in 2, from an odd pixel
                 0x00, 0x05, 0x89, 0xAB, 0xC0, 0x00,  // 5 in 3 bytes and a pad byte
                 0x02, 0xDE, 0x00, 0x00,              //
                 0x01, 0x10,                          //
                 0x00, 0x06, 0x23, 0x45, 0x67, 0x00,  // 6 in 3 and a pad, from pixel 1
                 0x00, 0x01},
                {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {1, 2, 3, 4, 5, 6, 7}}},
        RleCase{"rle4 delta and early ends",
                4,
                {0x02, 0x11, 0x00, 0x02, 0x03, 0x01,  // 3 right and 1 up, mid-byte
                 0x01, 0x20, 0x00, 0x00,              // the rest of that row is index 0
                 0x00, 0x02, 0x01, 0x00,              // 1 right
                 0x02, 0x33, 0x00, 0x01},
                {{1, 1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 2, 0}, {0, 3, 3, 0, 0, 0, 0}}}),
    CaseName);

// Streams no encoder writes: runs and deltas past the row or the picture are clipped (never
// wrapped into the next row nor written into the row padding), and a stream that stops early,
// even in the middle of a code, keeps what it decoded. Width 3 leaves padding in every row.
INSTANTIATE_TEST_SUITE_P(
    Hostile, BmpRleDecode,
    ::testing::Values(
        RleCase{"rle8 run past the row",
                8,
                {0x0A, 0x07, 0x00, 0x00, 0x02, 0x08, 0x00, 0x01},
                {{7, 7, 7}, {8, 8, 0}}},
        RleCase{"rle8 runs beyond the row end are dropped up to the end of line",
                8,
                {0x02, 0x07, 0xFF, 0x05, 0xFF, 0x06, 0x00, 0x00, 0x01, 0x08},
                {{7, 7, 5}, {8, 0, 0}}},
        RleCase{
            "rle8 absolute run past the row",
            8,
            {0x00, 0x05, 0x01, 0x02, 0x03, 0x04, 0x05, 0x00, 0x00, 0x00, 0x01, 0x09, 0x00, 0x01},
            {{1, 2, 3}, {9, 0, 0}}},
        RleCase{"rle4 run past an odd width",
                4,
                {0x08, 0x12, 0x00, 0x00, 0x03, 0x34, 0x00, 0x01},
                {{1, 2, 1}, {3, 4, 3}}},
        RleCase{"rle4 absolute run past the row",
                4,
                {0x00, 0x07, 0x12, 0x34, 0x56, 0x70, 0x00, 0x00, 0x01, 0x90, 0x00, 0x01},
                {{1, 2, 3}, {9, 0, 0}}},
        RleCase{"rle8 delta past the row end",
                8,
                {0x01, 0x05, 0x00, 0x02, 0xFF, 0x00, 0x02, 0x06, 0x00, 0x00, 0x01, 0x07},
                {{5, 0, 0}, {7, 0, 0}}},
        RleCase{"rle8 delta past the top ends the picture",
                8,
                {0x01, 0x05, 0x00, 0x02, 0x00, 0xFF, 0x03, 0x06, 0x00, 0x00, 0x03, 0x06},
                {{5, 0, 0}, {0, 0, 0}}},
        RleCase{
            "rle8 more lines than the picture",
            8,
            {0x01, 0x01, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x01, 0x04},
            {{1, 0, 0}, {2, 0, 0}}},
        RleCase{"rle8 no end of bitmap",
                8,
                {0x03, 0x01, 0x00, 0x00, 0x01, 0x02},
                {{1, 1, 1}, {2, 0, 0}}},
        RleCase{"rle8 cut in a code", 8, {0x03, 0x01, 0x00}, {{1, 1, 1}, {0, 0, 0}}},
        RleCase{"rle8 cut in a delta", 8, {0x01, 0x04, 0x00, 0x02, 0x01}, {{4, 0, 0}, {0, 0, 0}}},
        RleCase{"rle8 cut in an absolute run", 8, {0x00, 0x04, 0x01, 0x02}, {{1, 2, 0}, {0, 0, 0}}},
        RleCase{"rle8 cut before the pad byte",
                8,
                {0x00, 0x03, 0x01, 0x02, 0x03},
                {{1, 2, 3}, {0, 0, 0}}},
        RleCase{"rle4 cut in an absolute run", 4, {0x00, 0x05, 0x12}, {{1, 2, 0}, {0, 0, 0}}},
        RleCase{"rle4 empty stream", 4, {}, {{0, 0, 0}, {0, 0, 0}}}),
    CaseName);

}  // namespace
