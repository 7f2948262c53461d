// Whole-step placement of a picture in a larger area, points mapped back, and the scaled blit
// with its border and clipping.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host/Scaling.h"

namespace {

using host::Placement;

TEST(ScalingTest, TheLargestWholeStepThatFitsIsCentred) {
  struct Case {
    const char* name;
    int areaWidth, areaHeight;
    Placement expected;
  };
  // The game's form picture, 832 x 627.
  const Case cases[] = {
      {"its own size", 832, 627, {0, 0, 832, 627}},
      {"twice its size", 1664, 1254, {0, 0, 1664, 1254}},
      {"a pixel short of twice", 1663, 1254, {415, 313, 832, 627}},
      {"wide enough for three, high enough for two", 2600, 1300, {468, 23, 1664, 1254}},
      {"a 1920 x 1440 screen", 1920, 1440, {128, 93, 1664, 1254}},
      {"three times, odd border", 2497, 1882, {0, 0, 2496, 1881}},
      {"smaller than the picture", 800, 600, {-16, -14, 832, 627}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Placement p = host::WholeStepPlacement(832, 627, c.areaWidth, c.areaHeight);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

TEST(ScalingTest, PointsMapBackToThePictureFlooringOutside) {
  struct Case {
    Placement placement;
    int x, y;    // in the area
    int px, py;  // in the picture
  };
  const Case cases[] = {
      {{0, 0, 1664, 1254}, 1504, 72, 752, 36},  // the pause button's middle at 2x
      {{0, 0, 1664, 1254}, 1505, 73, 752, 36},  // the other pixel of the same step
      {{0, 0, 1664, 1254}, 1663, 1253, 831, 626},    {{128, 93, 1664, 1254}, 128, 93, 0, 0},
      {{128, 93, 1664, 1254}, 127, 92, -1, -1},  // on the border: left of and above it
      {{128, 93, 1664, 1254}, 1792, 1347, 832, 627}, {{-16, -14, 832, 627}, 0, 0, 16, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    int x = c.x, y = c.y;
    host::ToPicture(c.placement, 832, 627, x, y);
    EXPECT_EQ(x, c.px);
    EXPECT_EQ(y, c.py);
  }
}

// A 2 x 2 picture (rows 3 apart) at 3x in an 8 x 7 target (rows 9 apart), placed one pixel
// left of the target's edge: clipped there, the border around the rest, the pitch's slack
// untouched.
TEST(ScalingTest, WholeStepsCopyEveryPixelAsASquareAndBorderTheRest) {
  constexpr uint32_t a = 0xA, b = 0xB, c = 0xC, d = 0xD, o = 0x141414, s = 0x5;
  const std::vector<uint32_t> picture = {a, b, 0xEE, c, d, 0xEE};
  std::vector<uint32_t> target(9 * 7, s);
  ASSERT_TRUE(host::DrawWholeSteps(host::HostPixels{picture.data(), 2, 2, 3},
                                   host::HostPicture{target.data(), 8, 7, 9}, {-1, 1, 6, 6}, o));
  const std::vector<uint32_t> expected = {
      o, o, o, o, o, o, o, o, s,  //
      a, a, b, b, b, o, o, o, s,  //
      a, a, b, b, b, o, o, o, s,  //
      a, a, b, b, b, o, o, o, s,  //
      c, c, d, d, d, o, o, o, s,  //
      c, c, d, d, d, o, o, o, s,  //
      c, c, d, d, d, o, o, o, s,  //
  };
  EXPECT_EQ(target, expected);
}

TEST(ScalingTest, OnlyWholeStepsOfTheWholePictureAreDrawn) {
  const std::vector<uint32_t> picture(4 * 2, 0xA);
  const host::HostPixels in{picture.data(), 4, 2, 4};
  struct Case {
    const char* name;
    Placement placement;
  };
  const Case cases[] = {
      {"one and a half", {0, 0, 6, 3}},
      {"wider than high", {0, 0, 8, 2}},
      {"smaller", {0, 0, 2, 1}},
      {"empty", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> target(8 * 4, 7);
    EXPECT_FALSE(
        host::DrawWholeSteps(in, host::HostPicture{target.data(), 8, 4, 8}, c.placement, 0));
    EXPECT_EQ(target, std::vector<uint32_t>(8 * 4, 7)) << "nothing drawn";
  }
}

}  // namespace
