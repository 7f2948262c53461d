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

// Whole steps as long as at most a quarter of the area is border; past that, fitted.
TEST(ScalingTest, FitPlacementTakesWholeStepsUnlessTheyLeaveMoreThanAQuarterBare) {
  const struct {
    int areaWidth, areaHeight;
    host::Placement expected;
  } cases[] = {
      // 2x of 832 x 627 on 1920 x 1080: 1664 x 1254 does not fit, 1x leaves 75 % bare.
      {1920, 1080, {243, 0, 1433, 1080}},
      // 1280 x 1024: 1x leaves 60 % bare; fitted to the width.
      {1280, 1024, {0, 30, 1280, 964}},
      // 1700 x 1300: 2x (1664 x 1254) leaves 5.6 % bare: whole steps.
      {1700, 1300, {18, 23, 1664, 1254}},
      // The picture's own size: 1x.
      {832, 627, {0, 0, 832, 627}},
      // Smaller than the picture: 1x, cut off, as before.
      {600, 500, {-116, -64, 832, 627}},
  };
  for (const auto& c : cases) {
    const host::Placement p = host::FitPlacement(832, 627, c.areaWidth, c.areaHeight);
    EXPECT_EQ(p.x, c.expected.x) << c.areaWidth << " x " << c.areaHeight;
    EXPECT_EQ(p.y, c.expected.y) << c.areaWidth << " x " << c.areaHeight;
    EXPECT_EQ(p.width, c.expected.width) << c.areaWidth << " x " << c.areaHeight;
    EXPECT_EQ(p.height, c.expected.height) << c.areaWidth << " x " << c.areaHeight;
  }
}

// Two pixels, black and white, shown 5 wide (a step of 2, then 1.25 more): each keeps a sharp
// core, and only the one output pixel over their edge is a blend.
TEST(ScalingTest, ScaledPastWholeStepsOnlyTheEdgePixelIsBlended) {
  const std::vector<uint32_t> in = {0x000000, 0xFFFFFF};
  std::vector<uint32_t> out(7 * 1, 0xDEAD);
  ASSERT_TRUE(
      host::DrawScaled({in.data(), 2, 1, 2}, {out.data(), 7, 1, 7}, {1, 0, 5, 1}, 0x123456));
  EXPECT_EQ(out[0], 0x123456u) << "border";
  EXPECT_EQ(out[1], 0x000000u);
  EXPECT_EQ(out[2], 0x000000u);
  EXPECT_NE(out[3], 0x000000u) << "the edge pixel is a blend";
  EXPECT_NE(out[3], 0xFFFFFFu) << "the edge pixel is a blend";
  EXPECT_EQ(out[3] & 0xFF, (out[3] >> 8) & 0xFF) << "grey";
  EXPECT_EQ(out[4], 0xFFFFFFu);
  EXPECT_EQ(out[5], 0xFFFFFFu);
  EXPECT_EQ(out[6], 0x123456u) << "border";
}

// A picture scaled by about 1.72 across and down (as 832 x 627 to 1433 x 1080): never blurred
// beyond one pixel at each edge between two picture pixels.
TEST(ScalingTest, ScaledPastWholeStepsNeverBlursBeyondOnePixel) {
  constexpr int w = 83, h = 62, tw = 143, th = 108;
  std::vector<uint32_t> in(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      in[static_cast<size_t>(y * w + x)] = (x % 2 ? 0xFF0000u : 0u) | (y % 2 ? 0xFFu : 0u);
  }
  std::vector<uint32_t> out(static_cast<size_t>(tw * th));
  ASSERT_TRUE(host::DrawScaled({in.data(), w, h, w}, {out.data(), tw, th, tw}, {0, 0, tw, th}, 0));
  // Neighbouring picture pixels differ fully (red by column, blue by row), so a blend shows as
  // a channel neither 0 nor 255: at most one output column per edge between two picture
  // columns, and one row per edge between two rows.
  int blendedColumns = 0, blendedRows = 0;
  for (int x = 0; x < tw; ++x) {
    const uint32_t red = (out[static_cast<size_t>(x)] >> 16) & 0xFF;
    blendedColumns += red != 0 && red != 0xFF;
  }
  for (int y = 0; y < th; ++y) {
    const uint32_t blue = out[static_cast<size_t>(y * tw)] & 0xFF;
    blendedRows += blue != 0 && blue != 0xFF;
  }
  EXPECT_GT(blendedColumns, 0);
  EXPECT_LE(blendedColumns, w - 1);
  EXPECT_GT(blendedRows, 0);
  EXPECT_LE(blendedRows, h - 1);
  // A whole-step placement is drawn exactly as DrawWholeSteps draws it.
  std::vector<uint32_t> a(static_cast<size_t>(w * 2 * h * 2)), b(a.size());
  ASSERT_TRUE(host::DrawScaled({in.data(), w, h, w}, {a.data(), w * 2, h * 2, w * 2},
                               {0, 0, w * 2, h * 2}, 0));
  ASSERT_TRUE(host::DrawWholeSteps({in.data(), w, h, w}, {b.data(), w * 2, h * 2, w * 2},
                                   {0, 0, w * 2, h * 2}, 0));
  EXPECT_EQ(a, b);
  EXPECT_FALSE(
      host::DrawScaled({in.data(), w, h, w}, {out.data(), tw, th, tw}, {0, 0, w - 1, h}, 0))
      << "smaller than the picture";
}

}  // namespace
