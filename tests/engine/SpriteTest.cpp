// Sprites: frame geometry, clipped drawing, frames out of range, the mask and its edge cells,
// the pixel formats a sprite takes, rotation of loaded sprites and of copies.
#include <cstring>
#include <stdexcept>

#include "tests/engine/SpriteFixture.h"

namespace engine_test {
namespace {

// Frame width is the strip width divided by the frame count, rounded down: 96 / 2 = 48 and 100 / 3
// = 33, which leaves column 99 over. The step count is 360 divided by the last constructor
// argument, so 10 gives 36 and 5 gives 72.
TEST_F(SpriteTest, FrameGeometry) {
  WriteStrip("two.bmp", 96, 32, pf24bit, ColumnColour);
  WriteStrip("three.bmp", 100, 32, pf24bit, ColumnColour);
  TVornSprite two("two.bmp", engine_, 2, false, 10);
  TVornSprite three("three.bmp", engine_, 3, true, 5);
  EXPECT_EQ(two.FFrameWidth, 48);
  EXPECT_EQ(two.FHeight, 32);
  // One mask serves the whole sprite: it has the size of a single frame plus eight cells, not one
  // mask per frame.
  EXPECT_EQ(two.FMaskSize, 48 * 32 + 8);
  EXPECT_EQ(two.FColorKey, 0u);
  EXPECT_EQ(two.FPeriod, 250);
  EXPECT_EQ(two.FRotationStepCount, 36);
  EXPECT_EQ(three.FFrameWidth, 33);
  EXPECT_EQ(three.FRotationStepCount, 72);
  ClearBack();
  two.Draw(0, 0, 2);
  EXPECT_EQ(Back(0, 5), 0x00300500u | 200u) << "frame 2 starts at strip column 48";
  EXPECT_EQ(Back(47, 5), 0x005F0500u | 200u);
  ClearBack();
  // Frame 4 would start at 3 * 33 = 99 (0x63), the strip's last column, so one column is drawn and
  // the next panel pixel keeps the cleared colour.
  three.Draw(0, 0, 4);  // column 99 belongs to no frame, and frame 4 is past the strip's frames
  EXPECT_EQ(Back(0, 5), 0x00630500u | 200u) << "frame 4 reaches only strip column 99";
  EXPECT_EQ(Back(1, 5), 0x00123456u);
}

TEST_F(SpriteTest, DrawingClipsToThePanel) {
  WriteStrip("two.bmp", 96, 32, pf32bit, ColumnColour);
  TVornSprite sprite("two.bmp", engine_, 2, false, 10);
  ClearBack();
  // Frame column 10 (0x0A) lands on panel column 0, and the last column, 47 (0x2F), on panel
  // column 37.
  sprite.Draw(-10, 3, 1);
  EXPECT_EQ(Back(0, 3), 0x000A0000u | 200u) << "frame column 10, row 0 at panel (0, 3)";
  EXPECT_EQ(Back(37, 3), 0x002F0000u | 200u);
  EXPECT_EQ(Back(38, 3), 0x00123456u);
  ClearBack();
  // Only a 10 x 10 corner fits here, so the panel's last pixel shows frame column 9, row 9.
  sprite.Draw(790, 590, 1);
  EXPECT_EQ(Back(799, 599), 0x00090900u | 200u);
  struct Case {
    int x, y, frame;
  };
  // The first four places touch the panel's edges from outside: at x = -48 the frame's last column
  // falls on -1. Frame 3 would start at column 96, just past this strip, so unlike frame 4 of the
  // 100-wide strip it has nothing to show.
  const Case nothing[] = {{800, 0, 1}, {-48, 0, 1}, {0, 600, 1}, {0, -32, 1}, {0, 0, 0}, {0, 0, 3}};
  for (const Case& c : nothing) {
    ClearBack();
    sprite.Draw(c.x, c.y, c.frame);
    for (int x : {0, 1, 47, 799}) {
      for (int y : {0, 5, 599}) {
        EXPECT_EQ(Back(x, y), 0x00123456u) << c.x << "," << c.y << " frame " << c.frame;
      }
    }
  }
}

TEST_F(SpriteTest, KeyedPixelsLeaveTheBackBuffer) {
  WriteStrip("ring.bmp", 20, 20, pf24bit, [](int x, int y) {
    return (x - 10) * (x - 10) + (y - 10) * (y - 10) < 25 ? RGB(255, 0, 0) : RGB(0, 0, 255);
  });
  TVornSprite sprite("ring.bmp", engine_, 1, false, 10);
  EXPECT_EQ(sprite.FColorKey, RGB(0, 0, 255));
  ClearBack();
  sprite.Draw(100, 100, 1);
  // RGB() keeps red in the low byte while the back buffer holds 0x00RRGGBB, hence the swapped
  // constant. This is the disc's centre; (100, 100) is the corner pixel that supplied the key.
  EXPECT_EQ(Back(110, 110), 0x00FF0000u);
  EXPECT_EQ(Back(100, 100), 0x00123456u);
}

// Mask coordinates count from 1, so cell (x, y) stands for frame pixel (x - 1, y - 1), and row or
// column 0 reads as 0.
TEST_F(SpriteTest, MaskAndItsEdgeCells) {
  WriteStrip("two.bmp", 96, 32, pf24bit, ColumnColour);
  TVornSprite sprite("two.bmp", engine_, 2, false, 10);
  EXPECT_EQ(sprite.MaskAt(1, 1), 0) << "pixel (0, 0) gives the key";
  EXPECT_EQ(sprite.MaskAt(2, 1), 1);
  EXPECT_EQ(sprite.MaskAt(48, 32), 1);
  EXPECT_EQ(sprite.MaskAt(0, 5), 0);
  EXPECT_EQ(sprite.MaskAt(5, 0), 0);
  EXPECT_EQ(sprite.MaskAt(49, 1), 0) << "a spare cell";
  EXPECT_EQ(sprite.MaskAt(49, 9), 0) << "the last spare cell";
  EXPECT_EQ(sprite.MaskAt(49, 10), 0) << "outside";
  // The linear index: a row past the height names the next column's cells.
  sprite.SetMaskAt(3, 1, 0);
  // Cells run down the columns, 32 to each: (2, 33) and (3, 1) both come to 1 * 32 + 33 = 2 * 32 +
  // 1 = 65.
  EXPECT_EQ(sprite.MaskAt(2, 33), 0);
  EXPECT_EQ(sprite.MaskAt(3, 1), 0);
  sprite.SetMaskAt(2, 33, 1);
  EXPECT_EQ(sprite.MaskAt(3, 1), 1);
  sprite.SetMaskAt(0, 1, 1);  // ignored
  sprite.SetMaskAt(49, 10, 1);
  EXPECT_EQ(sprite.MaskAt(49, 10), 0);
}

// All seven cases ask for a turning sprite, so the outcome depends on the bitmap's format alone.
TEST_F(SpriteTest, PixelFormatsTheRotatorsTake) {
  struct Case {
    TPixelFormat format;
    bool accepted;
  };
  const Case cases[] = {{pf8bit, true},   {pf16bit, true}, {pf24bit, true}, {pf32bit, true},
                        {pf15bit, false}, {pf1bit, false}, {pf4bit, false}};
  for (const Case& c : cases) {
    WriteStrip("f.bmp", 16, 8, c.format, ColumnColour);
    if (c.accepted) {
      EXPECT_NO_THROW(TVornSprite("f.bmp", engine_, 1, true, 5)) << static_cast<int>(c.format);
    } else {
      try {
        TVornSprite("f.bmp", engine_, 1, true, 5);
        ADD_FAILURE() << static_cast<int>(c.format);
      } catch (const std::runtime_error& e) {
        // The tail is the system's text for error code 0: the format is refused without any system
        // call having failed.
        EXPECT_STREQ(e.what(), "Unsupported Pixel Format: The request completed successfully.");
      }
    }
  }
}

// A zero frame count and a zero rotation step are refused as arguments, while a missing file
// surfaces as the file stream's own exception.
TEST_F(SpriteTest, BadArgumentsAndFilesMakeNoSprite) {
  WriteStrip("f.bmp", 16, 8, pf24bit, ColumnColour);
  EXPECT_THROW(TVornSprite("f.bmp", engine_, 0, false, 10), std::invalid_argument);
  EXPECT_THROW(TVornSprite("f.bmp", engine_, 1, true, 0), std::invalid_argument);
  EXPECT_THROW(TVornSprite("missing.bmp", engine_, 1, true, 5), EFOpenError);
}

TEST_F(SpriteTest, RotationTurnsFramesAndCopiesLeaveTheirSourceAlone) {
  // A bar to the right of the centre of a 32 x 32 frame, on a black key.
  WriteStrip("bar.bmp", 64, 32, pf24bit, [](int x, int y) {
    const int fx = x % 32;
    return fx >= 20 && fx < 28 && y >= 15 && y < 17 ? RGB(255, 255, 0) : RGB(0, 0, 0);
  });
  TVornSprite sprite("bar.bmp", engine_, 2, true, 5);
  // The copy keeps a pointer to its source. Being declared later, it is destroyed first, so that
  // pointer stays valid for the copy's whole life.
  std::unique_ptr<TVornSprite> copy = TVornSprite::CreateCopy(sprite);
  EXPECT_EQ(copy->FSource, &sprite);
  copy->Rotate(90);
  ClearBack();
  copy->Draw(0, 0, 2);
  // About the centre (16, 16), the bar pixel (22, 16) lies at offset (6, 0); a quarter turn takes
  // it to (0, 6), which is (16, 22). The mask cells below are the same pixels plus one.
  EXPECT_EQ(Back(16, 22), 0x00FFFF00u) << "the bar now points down";
  EXPECT_EQ(Back(22, 16), 0x00123456u);
  EXPECT_EQ(copy->MaskAt(17, 23), 1);
  EXPECT_EQ(copy->MaskAt(23, 17), 0);
  ClearBack();
  sprite.Draw(0, 0, 2);
  EXPECT_EQ(Back(22, 16), 0x00FFFF00u) << "the source is unchanged";
  EXPECT_EQ(sprite.MaskAt(23, 17), 1);
  // Angles are absolute, not added up: after 90, turning to 0 brings the bar back to the right.
  copy->Rotate(0);
  ClearBack();
  copy->Draw(0, 0, 1);
  EXPECT_EQ(Back(22, 16), 0x00FFFF00u);
  EXPECT_EQ(Back(16, 22), 0x00123456u);
}

TEST_F(SpriteTest, RotatingASpriteThatDoesNotTurnOnlyRebuildsTheMask) {
  WriteStrip("bar.bmp", 32, 32, pf24bit, [](int x, int y) {
    return x >= 20 && x < 28 && y >= 15 && y < 17 ? RGB(255, 255, 0) : RGB(0, 0, 0);
  });
  TVornSprite sprite("bar.bmp", engine_, 1, false, 10);
  // Pixel (0, 0) has the key colour, so its cell is naturally 0; setting it to 1 leaves a mark
  // that only a rebuild can clear.
  sprite.SetMaskAt(1, 1, 1);
  sprite.Rotate(90);
  EXPECT_EQ(sprite.MaskAt(1, 1), 0) << "rebuilt from the unrotated frame";
  ClearBack();
  sprite.Draw(0, 0, 1);
  EXPECT_EQ(Back(22, 16), 0x00FFFF00u);
}


// Rotate fills and reads pixels without a device context; the frames, the strip (its columns
// past the last frame included) and the mask must be what the canvas's own reading gives.
TEST_F(SpriteTest, RotatedFramesStripAndMaskAgreeWithTheCanvasInEveryPixelSize) {
  for (const TPixelFormat format : {pf8bit, pf16bit, pf24bit, pf32bit}) {
    // Two 16 x 12 frames and one column past them; a shaded blob on a grey key.
    WriteStrip("f.bmp", 33, 12, format, [](int x, int y) {
      const int fx = x % 16 - 8, fy = y - 6;
      if (fx * fx + fy * fy > 20 || x == 32) return RGB(96, 96, 96);
      // Red follows x and green follows y, so a swapped or shifted pixel changes colour. Inside
      // the blobs x stays below 32 and y below 12, so the products fit a byte.
      return RGB(static_cast<BYTE>(x * 7), static_cast<BYTE>(y * 20), 200);
    });
    TVornSprite sprite("f.bmp", engine_, 2, true, 5);
    // 37 is not a multiple of the 5 degree step, and 200 goes past a half turn.
    for (const int angle : {0, 37, 90, 200}) {
      sprite.Rotate(angle);
      for (int n = 0; n < 2; ++n) {
        // Frames count from 0 here but from 1 in Draw; frame n fills strip columns n * 16 to n *
        // 16 + 15.
        TBitmap& turned = sprite.RotatedFrame(n);
        for (int y = 0; y < 12; ++y) {
          for (int x = 0; x < 16; ++x) {
            const TColor colour = turned.Canvas()->Pixels(x, y);
            ASSERT_EQ(sprite.Strip().Canvas()->Pixels(n * 16 + x, y), colour)
                << static_cast<int>(format) << " " << angle;
            // The mask is compared with the first frame only, since it holds cells for just one
            // frame.
            if (n == 0) {
              ASSERT_EQ(sprite.MaskAt(x + 1, y + 1), colour != sprite.FColorKey ? 1 : 0)
                  << static_cast<int>(format) << " " << angle << " (" << x << ", " << y << ")";
            }
          }
        }
      }
      // Checked after each angle, because a row written too far would spill from the second frame
      // into column 32.
      for (int y = 0; y < 12; ++y) {
        ASSERT_EQ(sprite.Strip().Canvas()->Pixels(32, y), sprite.FColorKey)
            << "the column past the last frame keeps the key";
      }
    }
  }
}

}  // namespace
}  // namespace engine_test
