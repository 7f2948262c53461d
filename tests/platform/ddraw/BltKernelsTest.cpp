// The fast pixel paths against the general ones on the same input: noise, a round sprite, a
// fully opaque one, and rectangles at the edges of both buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/ddraw/BltKernels.h"

namespace {

using ddraw::detail::KeyRange;

// The top byte is zero because it takes no part in the comparison. The packed-run test cuts this
// value to the pixel size, so at 16 bits the key becomes 0x00FF.
constexpr uint32_t kKey = 0x00FF00FF;

// Pixel memory together with the view the kernels work on. The view points into the vector's own
// storage, so a returned Buffer stays valid (moving a vector keeps its storage), but a plain copy
// would have a view of the original's pixels.
struct Buffer {
  // The memory starts as zeros, row padding included, which lets tests compare whole buffers. It
  // is set up before the constructor body takes its address. The stride is in bytes, as StrideFor
  // gives it for the width and pixel size.
  Buffer(int w, int h, int bits = 32) : memory(gdi::StrideFor(w, bits) * static_cast<size_t>(h)) {
    view.bits = memory.data();
    view.width = w;
    view.height = h;
    view.stride = static_cast<ptrdiff_t>(gdi::StrideFor(w, bits));
    view.bitCount = bits;
  }
  std::vector<uint8_t> memory;
  gdi::PixelBuffer view;
};

// OpaqueRows: every other row has no keyed pixel, the rest are noise. ShortRuns: runs of 0, 1,
// 2, ... pixels between single keyed ones, so every short-copy size occurs.
enum class Shape { Noise, Round, Opaque, AllKeyed, OpaqueRows, ShortRuns };

// The top byte is random too: keys compare the colour bits only.
Buffer MakeSprite(int w, int h, Shape shape, uint32_t seed) {
  Buffer b(w, h);
  // A fixed seed gives the same sprite on each run, so a failing case can be repeated.
  std::mt19937 random(seed);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t top = random() & 0xFF000000u;
      uint32_t colour = random() & 0x00FFFFFFu;
      // A random colour that happens to equal the key becomes 0x00FF00FE, so that the shape alone
      // decides which pixels are keyed.
      if (colour == kKey) colour ^= 1;
      // Offsets of the pixel's centre from the sprite's centre, as fractions of its size, between
      // -0.5 and 0.5. Round keys whatever lies more than 0.5 from the centre (squared, 0.25): an
      // ellipse touching all four sides. In a 64 x 64 sprite pixel (0, 0) gives about 0.48 and is
      // keyed.
      const double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
      bool keyed = false;
      switch (shape) {
        case Shape::Noise:
          keyed = (random() % 3) == 0;
          break;
        case Shape::Round:
          keyed = dx * dx + dy * dy > 0.25;
          break;
        case Shape::Opaque:
          keyed = false;
          break;
        case Shape::AllKeyed:
          keyed = true;
          break;
        case Shape::OpaqueRows:
          keyed = (y % 2) == 1 && (random() % 3) == 0;
          break;
        case Shape::ShortRuns: {
          // Keyed at triangular numbers: the runs between grow by one pixel each.
          const int n = x + 3 * y;
          // Finds the first k whose triangular number reaches n. For n = 5 that is k = 3 with 6,
          // so the pixel is opaque; for n = 6 it is an exact hit and keyed. Row 0 is keyed at x =
          // 0, 1, 3, 6, 10; each row down shifts the pattern three pixels left, so row 1 is keyed
          // at 0, 3, 7.
          int k = 0;
          while (k * (k + 1) / 2 < n) ++k;
          keyed = k * (k + 1) / 2 == n;
          break;
        }
      }
      gdi::WriteRaw(b.view, x, y, top | (keyed ? kKey : colour));
    }
  }
  return b;
}

// Fills the raw bytes, so top bytes are noise as well. Equal seeds give equal buffers: each path
// draws on its own copy of one background, and a stray write shows up in the comparison.
Buffer MakeBackground(int w, int h, uint32_t seed) {
  Buffer b(w, h);
  std::mt19937 random(seed);
  for (auto& byte : b.memory) byte = static_cast<uint8_t>(random());
  return b;
}

TEST(BltKernelsTest, KeyedCopyFastPathMatchesGeneralPath) {
  struct Case {
    const char* name;
    Shape shape;
    int sw, sh;
    RECT src;
    int x, y;
  };
  // Each rectangle fits the 80 x 70 target exactly or with room to spare: 11 columns at x = 69 end
  // at column 80, 30 rows at y = 40 end at row 70. A new case must fit as well, in the sprite and
  // in the target.
  const Case cases[] = {
      {"noise", Shape::Noise, 37, 9, {0, 0, 37, 9}, 3, 2},
      {"round", Shape::Round, 64, 64, {0, 0, 64, 64}, 5, 1},
      {"opaque", Shape::Opaque, 33, 7, {0, 0, 33, 7}, 0, 0},
      {"all keyed", Shape::AllKeyed, 12, 3, {0, 0, 12, 3}, 1, 1},
      {"left edge part", Shape::Noise, 40, 10, {13, 0, 40, 10}, 0, 4},
      {"right and bottom edges", Shape::Round, 30, 30, {0, 0, 11, 30}, 69, 40},
      {"one column", Shape::Noise, 9, 9, {4, 2, 5, 9}, 79, 0},
      {"odd widths", Shape::Noise, 7, 5, {1, 1, 6, 4}, 2, 66},
      // Eight pixels and more go eight at a time, then four, then one by one.
      {"a spark at the far corner", Shape::Noise, 9, 9, {0, 0, 9, 9}, 71, 61},
      {"eight", Shape::Round, 8, 4, {0, 0, 8, 4}, 72, 0},
      {"seventeen, short runs", Shape::ShortRuns, 17, 6, {0, 0, 17, 6}, 63, 64},
  };
  for (const Case& c : cases) {
    const Buffer sprite = MakeSprite(c.sw, c.sh, c.shape, 11);
    Buffer general = MakeBackground(80, 70, 5);
    Buffer fast = MakeBackground(80, 70, 5);
    const Buffer before = MakeBackground(80, 70, 5);
    const KeyRange key{kKey, kKey};
    // The general path is the reference. It and the fast path start from identical backgrounds, so
    // equal memory means the same pixels were written and the same ones left alone.
    ddraw::detail::CopyRectGeneral(general.view, c.x, c.y, sprite.view, c.src, &key);
    ddraw::detail::CopyKeyed32Fast(fast.view, c.x, c.y, sprite.view, c.src, kKey);
    EXPECT_EQ(fast.memory, general.memory) << c.name;
    // Something was drawn unless every pixel is keyed.
    EXPECT_EQ(general.memory == before.memory, c.shape == Shape::AllKeyed) << c.name;
    // The dispatcher takes the fast path for this case and must agree too.
    Buffer dispatched = MakeBackground(80, 70, 5);
    ddraw::detail::CopyRect(dispatched.view, c.x, c.y, sprite.view, c.src, &key);
    EXPECT_EQ(dispatched.memory, general.memory) << c.name;
  }
}

TEST(BltKernelsTest, UnkeyedCopyMatchesGeneralPathInEveryFormat) {
  for (int bits : {16, 24, 32}) {
    Buffer src(13, 6, bits);
    std::mt19937 random(3);
    for (auto& byte : src.memory) byte = static_cast<uint8_t>(random());
    Buffer general(20, 9, bits), fast(20, 9, bits);
    // Eleven columns and five rows placed at (9, 4) end exactly at the right and bottom edges of
    // the 20 x 9 target. With no key given, each source pixel is copied.
    const RECT part{2, 1, 13, 6};
    ddraw::detail::CopyRectGeneral(general.view, 9, 4, src.view, part, nullptr);
    ddraw::detail::CopyRect(fast.view, 9, 4, src.view, part, nullptr);
    EXPECT_EQ(fast.memory, general.memory) << bits;
  }
}

TEST(BltKernelsTest, FillFastPathsMatchGeneralPath) {
  struct Case {
    int bits;
    RECT rect;
    uint32_t raw;
  };
  // The raw values are already in the layout of their buffer, 0xF81F being a whole 16-bit pixel.
  // The third case fills the single pixel in the far corner.
  const Case cases[] = {{32, {0, 0, 37, 11}, 0x00123456},   {32, {3, 2, 36, 9}, 0xFFABCDEF},
                        {32, {36, 10, 37, 11}, 0x00000001}, {16, {1, 1, 30, 10}, 0xF81F},
                        {24, {2, 0, 37, 11}, 0x00A1B2C3},   {8, {4, 3, 30, 11}, 0x0000005A}};
  for (const Case& c : cases) {
    Buffer general(37, 11, c.bits), fast(37, 11, c.bits);
    std::mt19937 random(9);
    for (auto& byte : general.memory) byte = static_cast<uint8_t>(random());
    // Both vectors have the same size, so the bytes go into the storage that fast.view already
    // points at.
    fast.memory = general.memory;
    ddraw::detail::FillGeneral(general.view, c.rect, c.raw);
    ddraw::detail::Fill(fast.view, c.rect, c.raw);
    EXPECT_EQ(fast.memory, general.memory) << c.bits;
    // Equal buffers would also result if neither path wrote anything, so the first filled pixel is
    // read back. The value is cut to what the layout can hold; at 32 bits the top byte counts too,
    // as in 0xFFABCDEF.
    EXPECT_EQ(gdi::ReadRaw(fast.view, c.rect.left, c.rect.top),
              c.bits == 16 ? (c.raw & 0xFFFF) : (c.bits == 24 ? (c.raw & 0xFFFFFF) : c.raw));
  }
}

// The vector widths this processor can run: 16 always, 32 with AVX2.
std::vector<int> VectorWidths() {
  std::vector<int> widths;
  uint8_t d[1] = {0};
  const uint8_t s[1] = {1};
  for (int w : {16, 32}) {
    // A copy of one byte serves as the probe: the return value tells whether that width can run
    // here. Tests loop over the result and then insist that each call succeeds.
    if (ddraw::detail::CopyBytesWithVectors(w, d, s, 1)) widths.push_back(w);
  }
  return widths;
}

TEST(BltKernelsTest, RunCopyMatchesMemcpyForEveryLengthAndAlignment) {
  const std::vector<int> widths = VectorWidths();
  ASSERT_FALSE(widths.empty());
  EXPECT_EQ(widths.front(), 16);
  std::mt19937 random(2);
  // The largest reads and writes stay inside the buffers: 4 + 300 of 400 source bytes, and at most
  // 39 + 300 of 420 target bytes. The rest is there to show writes past the end.
  std::vector<uint8_t> source(400);
  for (auto& byte : source) byte = static_cast<uint8_t>(random());
  std::vector<uint8_t> background(420);
  for (auto& byte : background) byte = static_cast<uint8_t>(random());
  for (int w : widths) {
    for (size_t n = 0; n <= 300; ++n) {
      // Short copies try 40 successive target offsets, which covers each alignment to 32 bytes.
      // From 70 bytes up the step of 7 leaves six offsets, 0 to 35, to keep the number of copies
      // down.
      for (size_t to = 0; to < 40; to += (n < 70 ? 1 : 7)) {
        for (size_t from = 0; from < 5; ++from) {
          std::vector<uint8_t> expected = background;
          std::vector<uint8_t> got = background;
          std::memcpy(expected.data() + to, source.data() + from, n);
          ASSERT_TRUE(
              ddraw::detail::CopyBytesWithVectors(w, got.data() + to, source.data() + from, n));
          // Whole buffers compared: no byte outside [to, to + n) may change either.
          ASSERT_EQ(got, expected)
              << "width " << w << " n " << n << " to " << to << " from " << from;
        }
      }
    }
  }
}

TEST(BltKernelsTest, SpanCopyMatchesGeneralPath) {
  struct Case {
    const char* name;
    Shape shape;
    int sw, sh;
    RECT src;
    int x, y;
  };
  const Case cases[] = {
      {"noise", Shape::Noise, 37, 9, {0, 0, 37, 9}, 3, 2},
      {"round", Shape::Round, 64, 64, {0, 0, 64, 64}, 5, 1},
      {"opaque", Shape::Opaque, 33, 7, {0, 0, 33, 7}, 0, 0},
      {"opaque, odd x", Shape::Opaque, 64, 9, {0, 0, 64, 9}, 13, 3},
      {"opaque clipped at odd offsets", Shape::Opaque, 75, 20, {3, 1, 72, 19}, 7, 2},
      {"opaque, one pixel", Shape::Opaque, 5, 5, {2, 2, 3, 3}, 79, 69},
      {"opaque rows", Shape::OpaqueRows, 61, 12, {0, 0, 61, 12}, 1, 1},
      {"opaque rows clipped", Shape::OpaqueRows, 61, 12, {5, 3, 50, 11}, 11, 0},
      {"short runs", Shape::ShortRuns, 77, 21, {0, 0, 77, 21}, 1, 5},
      {"short runs clipped", Shape::ShortRuns, 77, 21, {9, 2, 60, 20}, 19, 40},
      {"all keyed", Shape::AllKeyed, 12, 3, {0, 0, 12, 3}, 1, 1},
      {"right half at the left edge", Shape::Round, 40, 10, {20, 0, 40, 10}, 0, 4},
      {"left part", Shape::Noise, 40, 10, {0, 2, 13, 9}, 60, 4},
      {"middle rows and columns", Shape::Round, 30, 30, {7, 5, 23, 29}, 64, 40},
      {"one column", Shape::Noise, 9, 9, {4, 2, 5, 9}, 79, 0},
  };
  const std::vector<int> widths = VectorWidths();
  for (const Case& c : cases) {
    const Buffer sprite = MakeSprite(c.sw, c.sh, c.shape, 11);
    const KeyRange key{kKey, kKey};
    ddraw::detail::SpanTable table;
    // The table describes the whole sprite, while the copies below receive a source rectangle.
    // Clipping runs at its sides is therefore the copy's work, and one table serves any part of
    // the sprite.
    ddraw::detail::BuildSpans(sprite.view, key, table);
    EXPECT_EQ(table.spans.empty(), c.shape == Shape::AllKeyed) << c.name;
    // One keyed pixel is enough to clear this flag, so sprites with alternate opaque rows must not
    // have it set.
    EXPECT_EQ(table.allOpaque, c.shape == Shape::Opaque) << c.name;
    Buffer general = MakeBackground(80, 70, 5);
    const Buffer before = MakeBackground(80, 70, 5);
    ddraw::detail::CopyRectGeneral(general.view, c.x, c.y, sprite.view, c.src, &key);
    // Guards against a case that proves nothing: unless the sprite is all keyed, the reference
    // copy must have changed the background.
    EXPECT_EQ(general.memory == before.memory, c.shape == Shape::AllKeyed) << c.name;
    Buffer dispatched = MakeBackground(80, 70, 5);
    ddraw::detail::CopySpans(dispatched.view, c.x, c.y, sprite.view, c.src, table);
    EXPECT_EQ(dispatched.memory, general.memory) << c.name;
    for (int w : widths) {
      Buffer spans = MakeBackground(80, 70, 5);
      ASSERT_TRUE(
          ddraw::detail::CopySpansWithVectors(w, spans.view, c.x, c.y, sprite.view, c.src, table));
      EXPECT_EQ(spans.memory, general.memory) << c.name << ", width " << w;
    }
  }
}

// Packed runs draw what the span copy of the picture they came from draws, and unpack to that
// picture exactly: 32-bit pixels with one pad byte in 3 bytes, others in their own size; sprites
// of every shape, clipped on every side, through every vector width.
TEST(BltKernelsTest, PackedRunsDrawAndUnpackAsThePictureTheyCameFrom) {
  struct Case {
    const char* name;
    Shape shape;
    int bits;
    bool onePad;  // 32 bits: every opaque pixel has the same top byte
    int sw, sh;
    RECT src;
    int x, y;
    // Expected size of one packed pixel. At 32 bits it is 3 when the opaque pixels share their top
    // byte, which can then be kept once, and 4 when they differ.
    int packedBytes;
  };
  const Case cases[] = {
      {"round, one pad", Shape::Round, 32, true, 64, 64, {0, 0, 64, 64}, 5, 1, 3},
      {"round, pads differ", Shape::Round, 32, false, 64, 64, {0, 0, 64, 64}, 5, 1, 4},
      {"noise clipped", Shape::Noise, 32, true, 37, 9, {3, 1, 30, 8}, 3, 2, 3},
      {"short runs", Shape::ShortRuns, 32, true, 77, 21, {0, 0, 77, 21}, 1, 5, 3},
      {"short runs clipped", Shape::ShortRuns, 32, true, 77, 21, {9, 2, 60, 20}, 19, 40, 3},
      {"opaque rows at the edge", Shape::OpaqueRows, 32, true, 61, 12, {5, 3, 61, 11}, 19, 58, 3},
      {"opaque", Shape::Opaque, 32, true, 33, 7, {0, 0, 33, 7}, 0, 0, 3},
      {"one column", Shape::Noise, 32, true, 9, 9, {4, 2, 5, 9}, 79, 0, 3},
      {"all keyed", Shape::AllKeyed, 32, true, 12, 3, {0, 0, 12, 3}, 1, 1, 3},
      {"16 bits", Shape::Round, 16, true, 45, 20, {2, 1, 44, 19}, 7, 3, 2},
      {"24 bits", Shape::ShortRuns, 24, true, 45, 20, {0, 3, 41, 20}, 30, 6, 3},
  };
  std::vector<int> widths = VectorWidths();
  for (const Case& c : cases) {
    // The sprite's shape in the case's layout; keyed pixels hold exactly the key.
    const Buffer shape = MakeSprite(c.sw, c.sh, c.shape, 11);
    Buffer sprite(c.sw, c.sh, c.bits);
    if (c.bits == 16) {
      sprite.view.redMask = 0xF800;
      sprite.view.greenMask = 0x07E0;
      sprite.view.blueMask = 0x001F;
    }
    // At 32 bits the pad byte is left out of the colour. That size needs its own branch anyway,
    // since shifting a 32-bit value by 32 is undefined.
    const uint32_t colourBits = c.bits == 32 ? 0x00FFFFFFu : (1u << c.bits) - 1u;
    const uint32_t key = kKey & colourBits;
    for (int y = 0; y < c.sh; ++y) {
      for (int x = 0; x < c.sw; ++x) {
        const uint32_t p = gdi::ReadRaw(shape.view, x, y);
        uint32_t raw = (p & 0x00FFFFFFu) == kKey ? key : p & colourBits;
        // Cutting a colour to 16 bits can turn it into the key: 0x3400FF becomes 0x00FF. Flipping
        // the lowest bit gives 0x00FE and keeps the pixel opaque, as the shape has it.
        if (raw == key && (p & 0x00FFFFFFu) != kKey) raw ^= 1;
        // Keyed pixels keep a zero top byte even where the opaque ones carry 0x5A, so the shared
        // pad byte concerns opaque pixels alone.
        if (c.bits == 32 && raw != key) raw |= c.onePad ? 0x5A000000u : (p & 0xFF000000u);
        gdi::WriteRaw(sprite.view, x, y, raw);
      }
    }
    ddraw::detail::SpanTable table;
    ddraw::detail::BuildSpans(sprite.view, KeyRange{key, key}, table);
    ddraw::detail::PackedRuns runs;
    // Packing needs the span table of the same sprite, so BuildSpans comes first.
    ASSERT_TRUE(ddraw::detail::PackRuns(sprite.view, table, runs)) << c.name;
    EXPECT_EQ(runs.pixelBytes, c.packedBytes) << c.name;
    // A lower bound, which leaves the packer free to store extra bytes. The opaque 33 x 7 sprite
    // has 231 pixels and needs at least 693 bytes.
    EXPECT_GE(runs.bytes.size(), table.opaquePixels * static_cast<size_t>(c.packedBytes)) << c.name;
    Buffer spans(80, 70, c.bits);
    std::mt19937 random(5);
    for (auto& byte : spans.memory) byte = static_cast<uint8_t>(random());
    const std::vector<uint8_t> background = spans.memory;
    ddraw::detail::CopySpans(spans.view, c.x, c.y, sprite.view, c.src, table);
    Buffer packed(80, 70, c.bits);
    packed.memory = background;
    // No sprite is passed here: the pixels must come from the packed runs. Since whole memory is
    // compared, pixels packed in 3 bytes must get their top byte 0x5A back when drawn to 32 bits.
    ddraw::detail::CopyPackedSpans(packed.view, c.x, c.y, c.src, table, runs);
    EXPECT_EQ(packed.memory, spans.memory) << c.name;
    for (int w : widths) {
      packed.memory = background;
      ASSERT_TRUE(
          ddraw::detail::CopyPackedSpansWithVectors(w, packed.view, c.x, c.y, c.src, table, runs));
      EXPECT_EQ(packed.memory, spans.memory) << c.name << ", width " << w;
    }
    Buffer unpacked(c.sw, c.sh, c.bits);
    ddraw::detail::UnpackRuns(unpacked.view, table, runs);
    // The target began as zeros, so a match means that keyed pixels were written back as the key
    // as well, not just the runs between them.
    EXPECT_EQ(unpacked.memory, sprite.memory) << c.name;
    // A keyed pixel with another pad byte is keyed all the same, but could not be given back.
    if (c.bits == 32 && !table.allOpaque) {
      // Changes the first keyed pixel and stops, with done ending both loops. An all-opaque sprite
      // has none, hence the condition above. The colour bits stay the same, so the table still
      // fits the sprite; only the exact round trip is lost, and PackRuns must return false.
      for (int y = 0, done = 0; y < c.sh && !done; ++y) {
        for (int x = 0; x < c.sw && !done; ++x) {
          if (gdi::ReadRaw(sprite.view, x, y) != key) continue;
          gdi::WriteRaw(sprite.view, x, y, key | 0x01000000u);
          done = 1;
        }
      }
      ddraw::detail::PackedRuns refused;
      EXPECT_FALSE(ddraw::detail::PackRuns(sprite.view, table, refused)) << c.name;
    }
  }
}

// Fully opaque 16- and 24-bit sprites copy whole rows of an odd number of bytes, clipped too.
TEST(BltKernelsTest, OpaqueSpanCopyMatchesGeneralPathInOtherLayouts) {
  for (int bits : {16, 24, 32}) {
    Buffer src(45, 6, bits);
    std::mt19937 random(8);
    for (auto& byte : src.memory) byte = static_cast<uint8_t>(random() | 0x80);  // none keyed
    const KeyRange key{0x01, 0x0F};
    ddraw::detail::SpanTable table;
    ddraw::detail::BuildSpans(src.view, key, table);
    EXPECT_TRUE(table.allOpaque) << bits;
    // At 24 bits these parts are 135, 123 and 3 bytes wide. Placed at (5, 2), the largest ends at
    // column 50 and row 8 of the 52 x 9 target, leaving a margin on all sides where stray writes
    // would show.
    for (const RECT& part : {RECT{0, 0, 45, 6}, RECT{3, 1, 44, 5}, RECT{7, 2, 8, 3}}) {
      Buffer general(52, 9, bits);
      for (auto& byte : general.memory) byte = static_cast<uint8_t>(random());
      const std::vector<uint8_t> background = general.memory;
      ddraw::detail::CopyRectGeneral(general.view, 5, 2, src.view, part, &key);
      for (int w : VectorWidths()) {
        Buffer spans(52, 9, bits);
        spans.memory = background;
        ASSERT_TRUE(
            ddraw::detail::CopySpansWithVectors(w, spans.view, 5, 2, src.view, part, table));
        EXPECT_EQ(spans.memory, general.memory) << bits << ", width " << w;
      }
    }
  }
}

TEST(BltKernelsTest, SpanCopyHonoursKeyRangesAndOtherLayouts) {
  for (int bits : {16, 24, 32}) {
    Buffer src(23, 7, bits);
    std::mt19937 random(4);
    for (auto& byte : src.memory) byte = static_cast<uint8_t>(random() & 0x0F);  // many keyed
    // A range with two different ends, where most tests here use a single colour. The two checks
    // at the end of the loop make sure the noise holds both opaque and keyed pixels in each
    // layout.
    const KeyRange key{0x0300, 0x0B0F};
    ddraw::detail::SpanTable table;
    ddraw::detail::BuildSpans(src.view, key, table);
    Buffer general(30, 9, bits), spans(30, 9, bits);
    for (auto& byte : general.memory) byte = static_cast<uint8_t>(random());
    spans.memory = general.memory;
    const RECT part{3, 1, 21, 7};
    ddraw::detail::CopyRectGeneral(general.view, 5, 2, src.view, part, &key);
    ddraw::detail::CopySpans(spans.view, 5, 2, src.view, part, table);
    EXPECT_EQ(spans.memory, general.memory) << bits;
    EXPECT_FALSE(table.spans.empty()) << bits;
    EXPECT_FALSE(table.allOpaque) << bits;
  }
}

// Whole rows of buffers whose stride is their row size go out as one run of memory.
TEST(BltKernelsTest, WholeRowFillAndCopyMatchGeneralPath) {
  // The first two values repeat one byte four times and the other two do not, so a fill that wrote
  // a single repeated byte would pass the former and fail the latter.
  for (uint32_t raw : {0x00000000u, 0x7F7F7F7Fu, 0x00102030u, 0xFFABCDEFu}) {
    Buffer general(40, 30), fast(40, 30);
    std::mt19937 random(raw);
    for (auto& byte : general.memory) byte = static_cast<uint8_t>(random());
    fast.memory = general.memory;
    // Full width, but rows 0 to 2 and row 29 lie outside, so a run that starts too early or goes
    // on too long is noticed.
    const RECT rows{0, 3, 40, 29};
    ddraw::detail::FillGeneral(general.view, rows, raw);
    ddraw::detail::Fill(fast.view, rows, raw);
    EXPECT_EQ(fast.memory, general.memory) << raw;
  }
  for (int bits : {16, 24, 32}) {
    // Width 8 makes every row exactly 8 pixels long, with no padding, in all three layouts.
    Buffer src(8, 12, bits);
    std::mt19937 random(6);
    for (auto& byte : src.memory) byte = static_cast<uint8_t>(random());
    Buffer general(8, 15, bits), fast(8, 15, bits);
    // Nine full rows land on rows 4 to 12 of the target's 15. The zero rows above and below must
    // stay as they are.
    const RECT rows{0, 2, 8, 11};
    ddraw::detail::CopyRectGeneral(general.view, 0, 4, src.view, rows, nullptr);
    ddraw::detail::CopyRect(fast.view, 0, 4, src.view, rows, nullptr);
    EXPECT_EQ(fast.memory, general.memory) << bits;
  }
}

}  // namespace
