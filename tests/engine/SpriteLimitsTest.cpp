// Sprites at the edges of what they take: frame counts and rotation steps out of range, the
// memory budget a sprite must fit in, and frames and places far outside the strip and the panel.
#include <climits>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/engine/SpriteFixture.h"
#include "tests/support/BmpFields.h"

namespace engine_test {
namespace {

// An 8-bit RLE file of width x height whose stream ends at once: a picture of any size from a
// few bytes, all in palette colour 0 (black).
void WriteEmptyRle8(const std::string& name, int32_t width, int32_t height) {
  test_support::BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.bitCount = 8;
  fields.compression = BI_RLE8;
  fields.palette = {0, 0, 0, 0, 255, 255, 255, 0};
  fields.colorsUsed = 2;
  fields.pixels = {0, 1};  // end of bitmap
  const std::vector<uint8_t> file = fields.Build();
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// What constructing the sprite raises: the invalid_argument's text, "no error", or "other".
std::string Refusal(const std::string& file, TVorn2dEngine* engine, int32_t frames, bool rotatable,
                    int32_t step) {
  try {
    TVornSprite sprite(file, engine, frames, rotatable, step);
  } catch (const std::invalid_argument& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "no error";
}

TEST_F(SpriteTest, FrameCountsAndRotationStepsOutOfRangeMakeNoSprite) {
  WriteStrip("strip.bmp", 150, 10, pf24bit, ColumnColour);
  const std::string prefix = "TVornSprite strip.bmp: ";
  struct Case {
    int32_t frames, step;
    std::string refusal;
  };
  const Case cases[] = {
      {150, 10, "no error"},
      {1, 360, "no error"},
      {151, 10, prefix + "frame count 151 is more than the bitmap's width 150"},
      {1000000, 10, prefix + "frame count 1000000 is more than the bitmap's width 150"},
      {INT32_MAX, 5, prefix + "frame count 2147483647 is more than the bitmap's width 150"},
      {1, 361, prefix + "rotation step 361 is more than 360 degrees"},
      {2, INT32_MAX, prefix + "rotation step 2147483647 is more than 360 degrees"},
      {0, 10, prefix + "frame count 0 and rotation step 10 must both be at least 1"},
      {INT32_MIN, 10,
       prefix + "frame count -2147483648 and rotation step 10 must both be at least 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames, step " + std::to_string(c.step));
    EXPECT_EQ(Refusal("strip.bmp", engine_, c.frames, true, c.step), c.refusal);
  }
  TVornSprite narrowest("strip.bmp", engine_, 150, false, 10);
  EXPECT_EQ(narrowest.FFrameWidth, 1);
  EXPECT_EQ(narrowest.FRotationStepCount, 36);
}

TEST_F(SpriteTest, ASpriteThatWouldPassItsMemoryBudgetIsRefusedNamingItsFile) {
  WriteEmptyRle8("huge.bmp", 8192, 8192);  // 64 MiB of pixels from a tiny file
  WriteEmptyRle8("large.bmp", 2048, 2048);
  WriteEmptyRle8("line.bmp", 16384, 1);
  struct Case {
    const char* file;
    int32_t frames;
    bool rotatable;
    std::string refusal;
  };
  const Case cases[] = {
      {"huge.bmp", 1, false,
       "TVornSprite huge.bmp: 8192 x 8192 pixels in 1 frame need 585 MiB, more than the 64 MiB "
       "a sprite may take"},
      {"large.bmp", 1, false, "no error"},
      {"large.bmp", 2, true,
       "TVornSprite large.bmp: 2048 x 2048 pixels in 2 frames need 67 MiB, more than the 64 MiB "
       "a sprite may take"},
      // Each frame's own bitmap counts, however narrow: frames of one pixel.
      {"line.bmp", 8192, false, "no error"},
      {"line.bmp", 16384, false,
       "TVornSprite line.bmp: 16384 x 1 pixels in 16384 frames need 65 MiB, more than the 64 "
       "MiB a sprite may take"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " in " + std::to_string(c.frames));
    EXPECT_EQ(Refusal(c.file, engine_, c.frames, c.rotatable, 10), c.refusal);
  }
  TVornSprite large("large.bmp", engine_, 1, false, 10);
  EXPECT_EQ(large.FWidth, 2048);
  EXPECT_EQ(large.MaskAt(1, 1), 0) << "all key colour";
}

TEST_F(SpriteTest, TheBudgetCountsFramesStripMaskAndTheRotatedCopies) {
  // 300 x 110 in 2 frames, the largest strip of the game: frames 2 x (150 x 110 x 4 + 4096),
  // strip 300 x 110 x 4, both twice when rotatable, and a mask of 150 x 110 + 8 cells with
  // 110 rows of three 64-bit words.
  EXPECT_EQ(SpriteWorkingBytes(300, 110, 2, true),
            (2 * (150 * 110 * 4 + 4096) + 300 * 110 * 4) * 2 + 150 * 110 + 8 + 110 * 3 * 8);
  EXPECT_LT(SpriteWorkingBytes(300, 110, 2, true), kSpriteMemoryBudget / 100)
      << "the game's pictures pass easily";
  EXPECT_EQ(SpriteWorkingBytes(0, 10, 1, false), 0);
}

// Any frame number at any place: the frame's columns are the strip's or nothing, and nothing
// outside the panel is drawn, with no arithmetic leaving the 32-bit range on the way.
TEST_F(SpriteTest, AnyFrameAtAnyPlaceDrawsOnlyWhatLiesInTheStripAndThePanel) {
  WriteStrip("two.bmp", 96, 32, pf32bit, ColumnColour);
  TVornSprite sprite("two.bmp", engine_, 2, false, 10);
  struct Case {
    int32_t x, y, frame;
  };
  const Case nothing[] = {{0, 0, INT32_MIN},
                          {0, 0, -1},
                          {0, 0, INT32_MAX},
                          {0, 0, 3},
                          {INT32_MAX, 0, 1},
                          {INT32_MIN, 0, 1},
                          {0, INT32_MAX, 1},
                          {0, INT32_MIN, 1},
                          {INT32_MIN, INT32_MIN, INT32_MIN},
                          {INT32_MAX, INT32_MAX, INT32_MAX}};
  for (const Case& c : nothing) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " frame " +
                 std::to_string(c.frame));
    ClearBack();
    EXPECT_NO_THROW(sprite.Draw(c.x, c.y, c.frame));
    for (int x : {0, 1, 47, 48, 95, 799}) {
      for (int y : {0, 5, 31, 599}) EXPECT_EQ(Back(x, y), 0x00123456u);
    }
  }
  ClearBack();
  sprite.Draw(-47, 0, 2);
  EXPECT_EQ(Back(0, 5), 0x005F0500u | 200u) << "the last column of frame 2";
  EXPECT_EQ(Back(1, 5), 0x00123456u);
}

}  // namespace
}  // namespace engine_test
