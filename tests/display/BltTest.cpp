// Drawing into the back buffer: clearing, clipped blits and colour-keyed blits.
#include <limits>
#include <optional>

#include "tests/display/DisplayFixture.h"

namespace {

using display_test::DisplayTest;

// The back buffer is larger than the surface, by 8 columns and 2 rows, so an unclipped blit still
// leaves background around it to check.
constexpr int kBackWidth = 40;
constexpr int kBackHeight = 6;
constexpr int kSurfaceWidth = 32;
constexpr int kSurfaceHeight = 4;
constexpr uint32_t kBackground = 0x00ABCDEF;

// Every surface pixel is distinct and unlike the background: 0x0001yyxx.
uint32_t SurfaceValue(int x, int y) {
  // Row goes in bits 8 to 15 and column in bits 0 to 7, so values stay distinct while both are
  // below 256: pixel (10, 3) is 0x0001030A.
  return 0x00010000u | static_cast<uint32_t>(y << 8) | static_cast<uint32_t>(x);
}

// Gives each test a 40 x 6 back buffer filled with the background and a 32 x 4 surface whose
// pixels tell where they came from.
class DisplayBltTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    hwnd_ = MakeWindow(20, 20, 160, 120);
    // The last two arguments are a screen position: window corner 20 plus frame 4 or 24 plus 16,
    // so the image sits at client (16, 16).
    ASSERT_EQ(display_.CreateWindowedDisplay(hwnd_, kBackWidth, kBackHeight, 40, 60), S_OK);
    ASSERT_EQ(display_.CreateSurface(&surface_, kSurfaceWidth, kSurfaceHeight), S_OK);
    std::vector<uint32_t> values;
    for (int y = 0; y < kSurfaceHeight; ++y) {
      for (int x = 0; x < kSurfaceWidth; ++x) values.push_back(SurfaceValue(x, y));
    }
    // Values are taken row by row, so the loops above must keep y outside and x inside.
    WriteAll(surface_->FDDSurface.Get(), values);
    ASSERT_EQ(display_.Clear(kBackground), DD_OK);
  }

  // Row by row: pixel (x, y) is at index y * kBackWidth + x.
  std::vector<uint32_t> Back() { return ReadAll(display_.FBackBuffer.Get()); }

  HWND hwnd_ = nullptr;
  // Declared before surface_, so the surface is destroyed first. The window is already gone by
  // then, as TearDown destroys it.
  TDisplay display_;
  std::unique_ptr<TSurface> surface_;
};

TEST_F(DisplayBltTest, ClearFillsTheWholeBackBufferWithTheRawValue) {
  EXPECT_EQ(Back(), std::vector<uint32_t>(kBackWidth * kBackHeight, kBackground));
  // The value goes in unchanged: no TColor conversion.
  ASSERT_EQ(display_.Clear(0x000000FF), DD_OK);
  // Read as a TColor, 0xFF would be red and arrive as 0x00FF0000.
  EXPECT_EQ(Back(), std::vector<uint32_t>(kBackWidth * kBackHeight, 0x000000FFu));

  // The blit's own result is handed back.
  ddraw::FailNext("Blt", DDERR_SURFACEBUSY);
  // The failure is planted on Blt, so this also requires Clear to go through Blt and not BltFast.
  EXPECT_EQ(display_.Clear(0), DDERR_SURFACEBUSY);
}

constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();

// Each case names the rectangle that should change. The whole back buffer is compared, so a stray
// pixel outside it fails as well as a wrong one inside.
TEST_F(DisplayBltTest, BlitsAreClippedToTheBackBufferAndTheSurface) {
  struct Case {
    const char* name;
    int x, y;
    // No value stands for a null source pointer, which means the whole surface.
    std::optional<RECT> srcRect;
    RECT drawn;      // back buffer rectangle that receives surface pixels
    POINT srcStart;  // surface pixel that lands on drawn's top-left corner
  };
  // Right and bottom are exclusive. At x = -10 surface columns 10 to 31 land on 0 to 21, so drawn
  // ends at 22. A source starting at -4 and placed at 5 loses 4 columns, so drawing starts at 9
  // and its 8 real columns end at 17. From kMin the cut is 2^31 columns, more than an int holds,
  // and still has to give 5.
  const Case cases[] = {
      {"whole surface inside", 3, 1, std::nullopt, {3, 1, 35, 5}, {0, 0}},
      {"left edge at -10", -10, 0, std::nullopt, {0, 0, 22, 4}, {10, 0}},
      {"negative y", 2, -3, std::nullopt, {2, 0, 34, 1}, {0, 3}},
      {"right and bottom edges", 20, 4, std::nullopt, {20, 4, 40, 6}, {0, 0}},
      {"part of the surface", 10, 2, RECT{3, 1, 7, 3}, {10, 2, 14, 4}, {3, 1}},
      {"source past the right edge", 0, 0, RECT{24, 0, 40, 4}, {0, 0, 8, 4}, {24, 0}},
      {"source past the bottom edge", 0, 0, RECT{0, 2, 4, 9}, {0, 0, 4, 2}, {0, 2}},
      // The cut-off part of the source moves the destination on.
      {"source left of the surface", 5, 0, RECT{-4, 0, 8, 4}, {9, 0, 17, 4}, {0, 0}},
      {"source above the surface", 0, 1, RECT{0, -2, 4, 2}, {0, 3, 4, 5}, {0, 0}},
      // A source reaching far beyond the surface, from a place it drags onto the back buffer.
      {"source from the start of the range", kMin + 5, 0, RECT{kMin, 0, 8, 4}, {5, 0, 13, 4},
       {0, 0}},
      {"source to the end of the range", 1, 2, RECT{0, 0, kMax, kMax}, {1, 2, 33, 6}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pixels of the previous case would otherwise remain and fail this one.
    ASSERT_EQ(display_.Clear(kBackground), DD_OK);
    const RECT* src = c.srcRect ? &*c.srcRect : nullptr;
    ASSERT_EQ(display_.Blt(c.x, c.y, surface_.get(), src), S_OK);
    std::vector<uint32_t> expected;
    for (int y = 0; y < kBackHeight; ++y) {
      for (int x = 0; x < kBackWidth; ++x) {
        const bool inside =
            x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
        // Steps from drawn's corner are added to srcStart: for the left edge case, back pixel (0,
        // 0) expects surface pixel (10, 0).
        expected.push_back(
            inside ? SurfaceValue(c.srcStart.x + x - c.drawn.left, c.srcStart.y + y - c.drawn.top)
                   : kBackground);
      }
    }
    EXPECT_EQ(Back(), expected);
  }
}

TEST_F(DisplayBltTest, BlitsThatClipToNothingDrawNothingAndSucceed) {
  struct Case {
    const char* name;
    int x, y;
    std::optional<RECT> srcRect;
  };
  // The first four touch an edge without crossing it: at x = -32 the 32 columns end just before
  // column 0.
  const Case cases[] = {
      {"right of the back buffer", kBackWidth, 0, std::nullopt},
      {"below the back buffer", 0, kBackHeight, std::nullopt},
      {"left of the back buffer", -kSurfaceWidth, 0, std::nullopt},
      {"above the back buffer", 0, -kSurfaceHeight, std::nullopt},
      {"far away", -100000, 100000, std::nullopt},
      {"source right of the surface", 0, 0, RECT{kSurfaceWidth, 0, kSurfaceWidth + 4, 2}},
      {"empty source", 0, 0, RECT{5, 1, 5, 3}},
      {"inverted source", 0, 0, RECT{6, 1, 2, 3}},
      // At the ends of the coordinate range, where a place plus a width leaves it.
      {"at the end of the range", kMax, kMax, std::nullopt},
      {"at the start of the range", kMin, kMin, std::nullopt},
      {"wide source at the end of the range", kMax - 2, 0, RECT{kMin, 0, kMax, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT* src = c.srcRect ? &*c.srcRect : nullptr;
    EXPECT_EQ(display_.Blt(c.x, c.y, surface_.get(), src), S_OK);
    // There is no clear between cases, so one that draws also makes the later ones fail.
    EXPECT_EQ(Back(), std::vector<uint32_t>(kBackWidth * kBackHeight, kBackground));
  }
}

TEST_F(DisplayBltTest, ClippingUsesTheSurfaceSizeFields) {
  // The whole surface is FWidth x FHeight, whatever size DirectDraw gave it.
  surface_->FWidth = 8;
  // With FWidth at 8, a null source covers columns 0 to 7 although the surface has 32.
  ASSERT_EQ(display_.Blt(0, 0, surface_.get(), nullptr), S_OK);
  const std::vector<uint32_t> back = Back();
  EXPECT_EQ(back[7], SurfaceValue(7, 0));
  EXPECT_EQ(back[8], kBackground);
}

TEST_F(DisplayBltTest, ColourKeyedSurfaceLeavesTheBackBufferWhereTheKeyIs) {
  // A 4 x 2 surface with red (0x00FF0000 raw) in two places.
  std::unique_ptr<TSurface> sprite;
  ASSERT_EQ(display_.CreateSurface(&sprite, 4, 2), S_OK);
  const uint32_t red = 0x00FF0000;
  // Red lies at (1, 0) and (0, 1); blitted to (1, 1) these become the gaps at (2, 1) and (1, 2).
  WriteAll(sprite->FDDSurface.Get(), {0x00000011, red, 0x00000033, 0x00000044,  //
                                      red, 0x00000066, 0x00000077, 0x00000088});
  // The key is given as a TColor and has to match the raw value 0x00FF0000, so the byte order is
  // converted here, unlike in Clear.
  ASSERT_EQ(sprite->SetColorKey(clRed), DD_OK);
  ASSERT_TRUE(sprite->IsColorKeyed());
  ASSERT_EQ(display_.Blt(1, 1, sprite.get(), nullptr), S_OK);

  const std::vector<uint32_t> back = Back();
  auto at = [&](int x, int y) { return back[static_cast<size_t>(y * kBackWidth + x)]; };
  EXPECT_EQ(at(1, 1), 0x00000011u);
  EXPECT_EQ(at(2, 1), kBackground);
  EXPECT_EQ(at(3, 1), 0x00000033u);
  EXPECT_EQ(at(4, 1), 0x00000044u);
  EXPECT_EQ(at(1, 2), kBackground);
  EXPECT_EQ(at(2, 2), 0x00000066u);
  EXPECT_EQ(at(4, 2), 0x00000088u);
  EXPECT_EQ(at(0, 1), kBackground);
}

TEST_F(DisplayBltTest, KeyFromTheTopLeftPixelWithNoColour) {
  std::unique_ptr<TSurface> sprite;
  ASSERT_EQ(display_.CreateSurface(&sprite, 3, 1), S_OK);
  WriteAll(sprite->FDDSurface.Get(), {0x00123456, 0x00000002, 0x00123456});
  // This value asks for the top-left pixel as key. The third pixel has the same value, so it must
  // drop out too.
  ASSERT_EQ(sprite->SetColorKey(0xFFFFFFFF), DD_OK);
  DDCOLORKEY key;
  ASSERT_EQ(sprite->FDDSurface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(key.dwColorSpaceLowValue, 0x00123456u);
  EXPECT_EQ(key.dwColorSpaceHighValue, 0x00123456u);

  ASSERT_EQ(display_.Blt(0, 0, sprite.get(), nullptr), S_OK);
  const std::vector<uint32_t> back = Back();
  EXPECT_EQ(back[0], kBackground);
  EXPECT_EQ(back[1], 0x00000002u);
  EXPECT_EQ(back[2], kBackground);
}

TEST_F(DisplayBltTest, BlitResultsComeFromTheFastBlit) {
  ddraw::FailNext("BltFast", DDERR_SURFACEBUSY);
  EXPECT_EQ(display_.Blt(0, 0, surface_.get(), nullptr), DDERR_SURFACEBUSY);
  // A wrapper whose surface is gone reaches BltFast with none.
  TSurface empty;
  // Without a size the blit would clip to nothing and succeed before reaching BltFast.
  empty.FWidth = 4;
  empty.FHeight = 4;
  EXPECT_EQ(display_.Blt(0, 0, &empty, nullptr), DDERR_INVALIDPARAMS);
  // BltFast passes its flags through: keyed without a key is DirectDraw's refusal.
  EXPECT_EQ(display_.BltFast(0, 0, surface_->FDDSurface.Get(), nullptr,
                             DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
            DDERR_NOCOLORKEY);
}

}  // namespace
