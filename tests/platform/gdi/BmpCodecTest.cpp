// BMP files: every layout survives a write and a read; files made by hand decode to the right
// pixels; broken and hostile files are refused with a reason.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/gdi/BmpCodec.h"
#include "tests/platform/gdi/GdiTestUtil.h"
#include "tests/support/BmpFields.h"

namespace {

using gdi::ReadBmp;
using gdi::WriteBmp;
using gdi_test::Layout;
using test_support::BmpFields;
using test_support::Read;

// --- Round trips -----------------------------------------------------------------------------

struct RoundTripCase {
  Layout layout;
  // Kept apart from the layout because the file expresses it separately, as a negative height.
  bool topDown;
};

class BmpRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BmpRoundTrip, KeepsLayoutAndPixels) {
  const auto& [layout, topDown] = GetParam();
  // Width 5 makes every layout pad its rows.
  auto original = gdi_test::MakeDib(layout, 5, 3, topDown);
  ASSERT_NE(original, nullptr);
  gdi_test::FillPattern(original->View(), 7);

  std::string error;
  const std::vector<uint8_t> file = WriteBmp(*original);
  // Read gives an owned bitmap, or null with the reason in error, which the assertion then prints.
  auto copy = Read(file, &error);
  ASSERT_NE(copy, nullptr) << error;
  EXPECT_EQ(copy->width, 5);
  EXPECT_EQ(copy->height, 3);
  EXPECT_EQ(copy->bitCount, layout.bitCount);
  EXPECT_EQ(copy->topDown, topDown);
  EXPECT_EQ(copy->compression, layout.compression);
  EXPECT_EQ(copy->redMask, original->redMask);
  EXPECT_EQ(copy->greenMask, original->greenMask);
  EXPECT_EQ(copy->blueMask, original->blueMask);
  EXPECT_EQ(copy->palette, original->palette);
  // The buffers are compared whole, so the row order in memory must survive too, not just the
  // picture seen through a view.
  EXPECT_EQ(copy->bits, original->bits);
  // Written again, the file is the same bytes.
  EXPECT_EQ(WriteBmp(*copy), file);
}

std::vector<RoundTripCase> AllRoundTrips() {
  std::vector<RoundTripCase> cases;
  for (const Layout& l : gdi_test::kAllLayouts) {
    // Both row orders for each layout, so a layout added to the shared table is covered without a
    // change here.
    cases.push_back({l, false});
    cases.push_back({l, true});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllLayouts, BmpRoundTrip, ::testing::ValuesIn(AllRoundTrips()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& param) {
                           // The row order is part of the name because each layout occurs twice
                           // and GoogleTest wants unique names. It also accepts just letters,
                           // digits and underscores, which binds the names in the layout table.
                           return std::string(param.param.layout.name) +
                                  (param.param.topDown ? "_topDown" : "_bottomUp");
                         });

// --- Files made by hand ----------------------------------------------------------------------

TEST(BmpRead, BottomUpRowsComeLastInTheFile) {
  BmpFields fields;  // 2 x 2, 24 bits: rows padded to 8 bytes, stored bottom row first
  fields.pixels = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0, 0,   // bottom: red, green
                   0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0, 0};  // top: blue, white
  auto bitmap = Read(fields.Build());
  ASSERT_NE(bitmap, nullptr);
  const gdi::PixelBuffer view = bitmap->View();
  // The view counts rows from the top whatever the file order, so the second row of the file is y
  // = 0 and the first, with red and green, is y = 1.
  EXPECT_EQ(gdi::GetColor(view, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(gdi::GetColor(view, 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(gdi::GetColor(view, 0, 1), RGB(255, 0, 0));
  EXPECT_EQ(gdi::GetColor(view, 1, 1), RGB(0, 255, 0));

  fields.height = -2;  // the same bytes top-down: the first row is the top one
  bitmap = Read(fields.Build());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_TRUE(bitmap->topDown);
  EXPECT_EQ(gdi::GetColor(bitmap->View(), 0, 0), RGB(255, 0, 0));
}

TEST(BmpRead, PaletteBitFieldsAndHeaderVersions) {
  struct Case {
    const char* name;
    BmpFields fields;
    // Expected colours of pixels (0, 0) and (1, 0); one row of two pixels is enough to show the
    // order of bits or bytes.
    COLORREF topLeft, topRight;
  };
  BmpFields pal4;  // 4 bits, 2 entries, one row: indices 1 then 0 in the high and low nibble
  pal4.bitCount = 4;
  pal4.height = 1;
  pal4.colorsUsed = 2;
  // Entries are blue, green, red and a spare byte, so entry 1 is RGB(0xCC, 0xBB, 0xAA).
  pal4.palette = {0x10, 0x20, 0x30, 0, 0xAA, 0xBB, 0xCC, 0};
  // The high nibble is the left pixel: 0x10 gives index 1, then index 0. The other three bytes
  // fill the row to a multiple of 4.
  pal4.pixels = {0x10, 0, 0, 0};
  BmpFields core8 = pal4;  // core header: 3-byte entries, always the full table
  core8.headerSize = 12;
  core8.bitCount = 8;
  // The count of 2 inherited from pal4 has no field in a core header, so the table must be there
  // in full, 256 entries of 3 bytes.
  core8.palette.assign(256 * 3, 0);
  // Red is the third byte of an entry, so entry 7 has it at 3 * 7 + 2 = 23.
  core8.palette[3 * 7 + 2] = 0xFF;  // entry 7 is red
  core8.pixels = {7, 0, 0, 0};
  BmpFields f565;
  f565.bitCount = 16;
  f565.height = 1;
  f565.compression = BI_BITFIELDS;
  f565.masks = {0xF800, 0x07E0, 0x001F};
  // Pixels are stored low byte first: 1F 00 is 0x001F, all blue bits, and 00 F8 is 0xF800, all red
  // bits.
  f565.pixels = {0x1F, 0x00, 0x00, 0xF8};  // blue, red
  BmpFields v5 = f565;                     // masks inside a V5 header, 32 bits blue-green-red
  v5.headerSize = 124;
  v5.bitCount = 32;
  // Red is in the lowest byte here, so the bytes 11 22 33 of the first pixel are red, green and
  // blue in that order. A reader that ignored the masks and assumed the usual order would swap red
  // and blue.
  v5.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
  v5.pixels = {0x11, 0x22, 0x33, 0, 0xFF, 0, 0, 0};
  BmpFields v4 = v5;
  v4.headerSize = 108;

  const Case cases[] = {
      {"pal4", pal4, RGB(0xCC, 0xBB, 0xAA), RGB(0x30, 0x20, 0x10)},
      {"core8", core8, RGB(0xFF, 0, 0), RGB(0, 0, 0)},
      {"fields565", f565, RGB(0, 0, 255), RGB(255, 0, 0)},
      {"v5", v5, RGB(0x11, 0x22, 0x33), RGB(0xFF, 0, 0)},
      {"v4", v4, RGB(0x11, 0x22, 0x33), RGB(0xFF, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto bitmap = Read(c.fields.Build(), &error);
    ASSERT_NE(bitmap, nullptr) << error;
    EXPECT_EQ(gdi::GetColor(bitmap->View(), 0, 0), c.topLeft);
    EXPECT_EQ(gdi::GetColor(bitmap->View(), 1, 0), c.topRight);
    // Whatever header it came with, it is written back in the same layout and pixels.
    auto again = Read(WriteBmp(*bitmap));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bitCount, bitmap->bitCount);
    EXPECT_EQ(again->compression, bitmap->compression);
    EXPECT_EQ(again->redMask, bitmap->redMask);
    // The rewritten file need not use the header version it came from; what counts is that the
    // palette, masks and pixels read from it are the same.
    EXPECT_EQ(again->palette, bitmap->palette);
    EXPECT_EQ(again->bits, bitmap->bits);
  }
}

// --- Refusals --------------------------------------------------------------------------------

TEST(BmpRead, RefusesBrokenAndHostileFiles) {
  BmpFields good;  // 2 x 2, 8 bits, full palette
  good.bitCount = 8;
  good.palette.assign(256 * 4, 0x40);
  good.pixels.assign(8, 1);
  // The starting file must load, otherwise the cases below could be refused for a fault they all
  // share and not for their own.
  ASSERT_NE(Read(good.Build()), nullptr);

  struct Case {
    const char* name;
    // Edits the fields before the file is built, so the file is consistent apart from the one
    // wrong value. The other function, damage, works on the finished bytes, for cuts and a bad
    // signature. Either may be null.
    std::function<void(BmpFields&)> change;
    std::function<void(std::vector<uint8_t>&)> damage;
    // A part of the message that must appear, so a file refused for a different reason fails the
    // test.
    const char* reason;
  };
  const Case cases[] = {
      {"empty", nullptr, [](auto& f) { f.clear(); }, "too small"},
      {"ten bytes", nullptr, [](auto& f) { f.resize(10); }, "too small"},
      {"signature", nullptr, [](auto& f) { f[0] = 'P'; }, "signature"},
      {"header cut", nullptr, [](auto& f) { f.resize(30); }, "header truncated"},
      {"header size", [](BmpFields& s) { s.headerSize = 64; }, nullptr, "header size"},
      {"zero width", [](BmpFields& s) { s.width = 0; }, nullptr, "width"},
      {"negative width", [](BmpFields& s) { s.width = -2; }, nullptr, "width"},
      {"zero height", [](BmpFields& s) { s.height = 0; }, nullptr, "height"},
      {"planes", [](BmpFields& s) { s.planes = 2; }, nullptr, "planes"},
      {"bit count 7", [](BmpFields& s) { s.bitCount = 7; }, nullptr, "bits per pixel"},
      {"bit count 0", [](BmpFields& s) { s.bitCount = 0; }, nullptr, "bits per pixel"},
      {"rle8 top-down",
       [](BmpFields& s) {
         s.compression = BI_RLE8;
         // A negative height asks for rows from the top, which the BMP format does not allow
         // together with run lengths.
         s.height = -2;
       },
       nullptr, "cannot be top-down"},
      {"rle4 top-down",
       [](BmpFields& s) {
         s.compression = BI_RLE4;
         s.bitCount = 4;
         s.height = -2;
       },
       nullptr, "cannot be top-down"},
      {"rle8 on 4 bits",
       [](BmpFields& s) {
         s.compression = BI_RLE8;
         s.bitCount = 4;
       },
       nullptr, "RLE8 needs 8 bits"},
      {"rle4 on 8 bits", [](BmpFields& s) { s.compression = BI_RLE4; }, nullptr,
       "RLE4 needs 4 bits"},
      {"rle offset past the end",
       [](BmpFields& s) {
         s.compression = BI_RLE8;
         // The largest 32 bit offset: adding even a small size to it in 32 bits would wrap to a
         // low number that looks as if it were inside the file.
         s.offsetOverride = 0xFFFFFFFF;
       },
       nullptr, "pixel data"},
      // Embedded pictures come with a bit count of 0; the message names what is inside.
      {"jpeg",
       [](BmpFields& s) {
         s.compression = BI_JPEG;
         s.bitCount = 0;
       },
       nullptr, "JPEG"},
      {"png",
       [](BmpFields& s) {
         s.compression = BI_PNG;
         s.bitCount = 0;
       },
       nullptr, "PNG"},
      {"compression 6", [](BmpFields& s) { s.compression = 6; }, nullptr, "compression 6"},
      {"fields on 8 bits", [](BmpFields& s) { s.compression = BI_BITFIELDS; }, nullptr, "16 or 32"},
      {"palette over 2^bits", [](BmpFields& s) { s.colorsUsed = 257; }, nullptr, "more entries"},
      {"palette past the end",
       [](BmpFields& s) {
         s.pixels.clear();
         // The header still calls for 256 entries of 4 bytes, 1024 in all, and with the pixels
         // gone the file ends after 100 of them.
         s.palette.resize(100);
       },
       nullptr, "palette extends"},
      {"offset inside headers", [](BmpFields& s) { s.offsetOverride = 20; }, nullptr, "inside"},
      {"offset past the end", [](BmpFields& s) { s.offsetOverride = 0xFFFFFFFF; }, nullptr,
       "pixel data"},
      {"pixels cut", nullptr, [](auto& f) { f.pop_back(); }, "pixel data"},
      {"huge",
       [](BmpFields& s) {
         // At 8 bits a pixel this picture has about 2^65 bits, more than 64 bit arithmetic holds,
         // so the size has to be refused before it is multiplied out.
         s.width = INT32_MAX;
         s.height = INT32_MAX;
       },
       nullptr, "too large"},
      {"height INT_MIN", [](BmpFields& s) { s.height = INT32_MIN; }, nullptr, "too large"},
      {"65 Mi pixels",
       [](BmpFields& s) {
         s.width = 65 * 1024;
         // 66560 * 1025 is 68,224,000 pixels. The negative height means the limit must apply to
         // the number of rows, as a signed product would be below any limit. The file holds just 8
         // pixel bytes, so the size must be judged before the data is missed.
         s.height = -1025;
       },
       nullptr, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy, so no fault carries over to the next one.
    BmpFields fields = good;
    if (c.change) c.change(fields);
    std::vector<uint8_t> file = fields.Build();
    if (c.damage) c.damage(file);
    std::string error;
    // An empty file is passed as a null pointer with size 0, so the size must be checked before
    // any byte is read.
    EXPECT_EQ(ReadBmp(file.empty() ? nullptr : file.data(), file.size(), &error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(BmpRead, RefusesUnusableMasks) {
  struct Case {
    const char* name;
    uint32_t bitCount;
    std::vector<uint32_t> masks;
  };
  // Each set has one fault. 0xF800 and 0x0FE0 share the bit 0x0800. 0x00FF00FF overlaps neither
  // neighbour but is two separate runs of bits, so it gives no single channel. 0x1F0000 lies
  // wholly above the 16 bits of a pixel.
  const Case cases[] = {
      {"zero", 16, {0xF800, 0, 0x001F}},
      {"overlapping", 16, {0xF800, 0x0FE0, 0x001F}},
      {"split", 32, {0x00FF00FF, 0x0000FF00, 0x10000000}},
      {"outside 16 bits", 16, {0x1F0000, 0x07E0, 0x001F}},
      {"masks cut off", 16, {0xF800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpFields fields;
    fields.bitCount = c.bitCount;
    fields.compression = BI_BITFIELDS;
    fields.masks = c.masks;
    std::vector<uint8_t> file = fields.Build();
    // Ends the file right after the masks given: 14 bytes of file header, 40 of info header and 4
    // for the single mask, 58 in all. Otherwise bytes that follow could be taken for the two
    // absent masks.
    if (c.masks.size() < 3) file.resize(14 + 40 + 4 * c.masks.size());
    std::string error;
    EXPECT_EQ(Read(file, &error), nullptr);
    EXPECT_NE(error.find("mask"), std::string::npos) << error;
  }
}

}  // namespace
