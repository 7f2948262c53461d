// The written pictures as the game meets them: loaded as sprites with the game's frame counts
// and rotation settings on a headless engine in each display format, turned, and drawn. Exactly
// the pixels the sprite's mask calls transparent must let the background through.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "assets/BmpFile.h"
#include "assets/Catalogue.h"
#include "engine/Tables.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SurfacePixels.h"

namespace {

// "(x, y)" for failure messages, formatted without string concatenation, which g++ 12 at -O3
// misreads as an overlapping copy (-Wrestrict).
std::string CellName(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", x, y);
  return text;
}


struct DisplayFormat {
  const char* name;
  int bits;
  uint32_t red, green, blue;
};
void PrintTo(const DisplayFormat& format, std::ostream* out) {
  *out << format.name;
}

class PicturesInEngine : public test_support::EngineTest,
                         public ::testing::WithParamInterface<DisplayFormat> {
 protected:
  void SetUp() override {
    test_support::EngineTest::SetUp();
    FillSinCosTables();
    const DisplayFormat& f = GetParam();
    ASSERT_TRUE(ddraw::SetDefaultDisplayFormat(f.bits, f.red, f.green, f.blue));
    std::string error;
    ASSERT_TRUE(assets::WriteStrips(assets::GamePictures(), scratch(), &error)) << error;
    Start();
  }

  // Back-buffer pixels of a width x height area at (8, 8), as raw display values.
  std::vector<uint32_t> Area(int width, int height) {
    test_support::SurfacePixels pixels;
    const RECT area{8, 8, 8 + width, 8 + height};
    (void)test_support::ReadSurface(engine_->FDisplay->FBackBuffer.Get(),
                                    test_support::PixelValues::Raw, pixels, &area);
    return pixels.values;
  }

  // Draws frame 1 over two different backgrounds: a pixel that shows the background both
  // times is transparent, one that shows the same colour both times is drawn. Counts the
  // pixels where that disagrees with the sprite's mask.
  int Disagreements(TVornSprite& sprite, std::string* first) {
    std::vector<uint32_t> shown[2];
    const uint32_t backgrounds[2] = {0x1234, 0x4321};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(engine_->FDisplay->Clear(backgrounds[i]), S_OK);
      sprite.Draw(8, 8, 1);
      shown[i] = Area(sprite.FFrameWidth, sprite.FHeight);
    }
    int wrong = 0;
    for (int y = 0; y < sprite.FHeight; ++y) {
      for (int x = 0; x < sprite.FFrameWidth; ++x) {
        const size_t i = static_cast<size_t>(y * sprite.FFrameWidth + x);
        const bool through = shown[0][i] == backgrounds[0] && shown[1][i] == backgrounds[1];
        const bool drawn = shown[0][i] == shown[1][i];
        const bool opaque = sprite.MaskAt(x + 1, y + 1) == 1;
        if ((opaque ? drawn : through) == false) {
          if (wrong++ == 0) *first = CellName(x, y);
        }
      }
    }
    return wrong;
  }
};

struct SpriteRow {
  const char* name;
  int frames;
  bool rotatable;
};
// The game's sprite table.
const SpriteRow kSprites[] = {
    {"Ship.bmp", 2, true},     {"st1.bmp", 1, false},      {"st2.bmp", 1, false},
    {"st3.bmp", 1, false},     {"st4.bmp", 1, false},      {"st5.bmp", 1, false},
    {"Base.bmp", 1, false},    {"Trans.bmp", 1, true},     {"Rocket.bmp", 1, true},
    {"Alien1.bmp", 2, true},   {"Alien2.bmp", 1, false},   {"Missile1.bmp", 1, true},
    {"Bang1.bmp", 1, false},   {"Bang2.bmp", 1, false},    {"Bang3.bmp", 1, false},
    {"Sparkle.bmp", 1, false}, {"Sparkle2.bmp", 1, false},
};

TEST_P(PicturesInEngine, BackgroundShowsThroughExactlyWhereTheMaskIsClear) {
  for (const SpriteRow& row : kSprites) {
    SCOPED_TRACE(row.name);
    TVornSprite sprite(row.name, engine_, row.frames, row.rotatable, row.rotatable ? 5 : 10);
    std::string first;
    EXPECT_EQ(Disagreements(sprite, &first), 0) << "as loaded, first at " << first;
    if (!row.rotatable) continue;
    // Each object turns its own copy.
    auto copy = TVornSprite::CreateCopy(sprite);
    int opaqueAtZero = 0;
    for (int angle : {0, 35, 90, 215, 355}) {
      copy->Rotate(angle);
      EXPECT_EQ(Disagreements(*copy, &first), 0) << "at " << angle << ", first at " << first;
      // Nothing is cut off by the frame's edges: the turned picture keeps about its area.
      int opaque = 0;
      for (int x = 1; x <= copy->FFrameWidth; ++x) {
        for (int y = 1; y <= copy->FHeight; ++y) opaque += copy->MaskAt(x, y);
      }
      if (angle == 0) opaqueAtZero = opaque;
      EXPECT_NEAR(opaque, opaqueAtZero, opaqueAtZero / 10 + 2) << "at " << angle;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    DisplayFormats, PicturesInEngine,
    ::testing::Values(DisplayFormat{"Bits32", 32, 0, 0, 0}, DisplayFormat{"Bits24", 24, 0, 0, 0},
                      DisplayFormat{"Bits16Rgb565", 16, 0xF800, 0x07E0, 0x001F},
                      DisplayFormat{"Bits15Rgb555", 16, 0x7C00, 0x03E0, 0x001F}),
    [](const ::testing::TestParamInfo<DisplayFormat>& param) {
      return std::string(param.param.name);
    });

}  // namespace
