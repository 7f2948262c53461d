// Rotated pictures kept per source sprite and angle: what a kept angle shows and masks must be
// exactly what rotating the frames as loaded afresh gives, in every pixel size, whether the
// angle is met for the first time, again, or after the budget dropped it; copies share them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/ddraw/DDrawPacking.h"
#include "platform/ddraw/DDrawTestHooks.h"
#include "tests/engine/SpriteFixture.h"
#include "tests/engine/SurfacePixels.h"

namespace engine_test {
namespace {

constexpr int kFrameWidth = 21, kHeight = 14;
constexpr TColor kKey = RGB(96, 96, 96);  // as written; 16 bits store it a little lighter

// Two frames of different blobs on a grey key, and one column past them.
TColor StripColour(int x, int y) {
  if (x >= 2 * kFrameWidth) return kKey;
  const int frame = x / kFrameWidth, fx = x % kFrameWidth - 10, fy = y - 7;
  if (fx * fx + fy * fy * (2 + frame) > 60) return kKey;
  return RGB(static_cast<BYTE>(40 + x * 5), static_cast<BYTE>(20 + y * 15),
             static_cast<BYTE>(200 - 60 * frame));
}

// What the sprite shows at one angle: the strip's pixels and the mask's cells.
struct TPicture {
  TPixels strip;
  std::vector<uint8_t> mask;
};

class SpriteRotationsTest : public SpriteTest {
 protected:
  void TearDown() override {
    SetRotationCacheBudget(size_t{24} << 20);
    SpriteTest::TearDown();
  }
  void WriteCraft(TPixelFormat format) {
    WriteStrip("craft.bmp", 2 * kFrameWidth + 1, kHeight, format, StripColour);
  }
  static TPicture Shown(TVornSprite& sprite) {
    TPicture picture;
    picture.strip = ReadSurface(sprite.FSurface->FDDSurface.Get());
    for (int col = 1; col <= kFrameWidth; ++col) {
      for (int row = 1; row <= kHeight; ++row) picture.mask.push_back(sprite.MaskAt(col, row));
    }
    return picture;
  }
  // Rotating afresh as the sprite does it when nothing is kept: each frame as loaded rotated
  // into a key-filled bitmap, the frames side by side in a strip, the strip uploaded into a
  // surface; the mask marks rotated frame 1's pixels that are not the key.
  TPicture Fresh(const TVornSprite& source, int angle) {
    TBitmap loaded;
    loaded.LoadFromFile("craft.bmp");
    TBitmap strip;
    strip.SetSize(loaded.Width(), kHeight);
    strip.Canvas()->Brush()->Color = source.FColorKey;
    strip.Canvas()->FillRect(Rect(0, 0, loaded.Width(), kHeight));
    TPicture picture;
    for (int n = 0; n < 2; ++n) {
      TBitmap frame, turned;
      frame.Assign(loaded);  // the file's layout and palette
      frame.SetSize(kFrameWidth, kHeight);
      frame.Canvas()->CopyRect(Rect(0, 0, kFrameWidth, kHeight), loaded.Canvas(),
                               Rect(n * kFrameWidth, 0, (n + 1) * kFrameWidth, kHeight));
      turned.Assign(frame);  // the frame's layout and palette
      turned.Canvas()->Brush()->Color = source.FColorKey;
      turned.Canvas()->FillRect(Rect(0, 0, kFrameWidth, kHeight));
      source.FRotator(kFrameWidth / 2, kHeight / 2, angle, &frame, &turned);
      strip.Canvas()->Draw(n * kFrameWidth, 0, &turned);
      if (n == 0) {
        for (int x = 0; x < kFrameWidth; ++x) {
          for (int y = 0; y < kHeight; ++y) {
            picture.mask.push_back(turned.Canvas()->Pixels(x, y) != source.FColorKey ? 1 : 0);
          }
        }
      }
    }
    std::unique_ptr<TSurface> surface;
    EXPECT_EQ(engine_->FDisplay->CreateSurface(&surface, strip.Width(), kHeight), S_OK);
    EXPECT_EQ(surface->DrawBitmap(strip.Handle(), 0, 0, strip.Width(), kHeight), S_OK);
    picture.strip = ReadSurface(surface->FDDSurface.Get());
    return picture;
  }
  static void ExpectSame(const TPicture& shown, const TPicture& fresh, const std::string& what) {
    ASSERT_EQ(shown.strip.values, fresh.strip.values) << what << ": strip";
    ASSERT_EQ(shown.mask, fresh.mask) << what << ": mask";
  }
  // Both frames drawn onto a cleared back buffer (before anything reads the surface's pixels)
  // show fresh's strip where it is not the key and the clear colour elsewhere.
  void ExpectDrawsAsFresh(TVornSprite& sprite, const TPicture& fresh, const std::string& what) {
    const uint32_t key = fresh.strip.At(2 * kFrameWidth, 0);  // the column past the frames
    for (int frame = 1; frame <= 2; ++frame) {
      ClearBack();
      sprite.Draw(3, 2, frame);
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
          const uint32_t expected = fresh.strip.At((frame - 1) * kFrameWidth + x, y);
          ASSERT_EQ(Back(3 + x, 2 + y), expected == key ? 0x00123456u : expected)
              << what << " frame " << frame << " (" << x << ", " << y << ")";
        }
      }
    }
  }
  // The mask's bit copy, which collisions read, agrees with its cells.
  static void ExpectBitsFollowCells(const TVornSprite& sprite, const std::string& what) {
    for (int row = 0; row < kHeight; ++row) {
      for (int col = 0; col < kFrameWidth; ++col) {
        const bool bit = ((sprite.MaskBits(row)[col / 64] >> (col % 64)) & 1u) != 0;
        ASSERT_EQ(bit, sprite.MaskAt(col + 1, row + 1) != 0)
            << what << " (" << col << ", " << row << ")";
      }
    }
  }
};

// Every angle 0..360, first met (rendered), then met again by another copy in another order
// (kept), then once more with a budget that keeps one picture only (dropped and rendered again).
TEST_F(SpriteRotationsTest, KeptAnglesShowExactlyAFreshRotationInEveryPixelSize) {
  for (const TPixelFormat format : {pf8bit, pf16bit, pf24bit, pf32bit}) {
    const std::string name = "format " + std::to_string(static_cast<int>(format));
    WriteCraft(format);
    TVornSprite source("craft.bmp", engine_, 2, true, 5);
    auto first = TVornSprite::CreateCopy(source);
    auto second = TVornSprite::CreateCopy(source);
    std::vector<TPicture> fresh;
    for (int angle = 0; angle <= 360; ++angle) fresh.push_back(Fresh(source, angle));
    const size_t wholeStrip = fresh[0].strip.values.size() * 4;
    for (int angle = 0; angle <= 360; ++angle) {
      first->Rotate(angle);
      // Kept, the picture holds its opaque runs only, and draws from them what the fresh
      // rotation shows; reading it back gives the whole picture again.
      ASSERT_LT(ddraw::SurfacePixelBytes(first->FSurface->FDDSurface.Get()), wholeStrip) << name;
      ExpectDrawsAsFresh(*first, fresh[static_cast<size_t>(angle)],
                         name + " drawn " + std::to_string(angle));
      ExpectSame(Shown(*first), fresh[static_cast<size_t>(angle)],
                 name + " first " + std::to_string(angle));
    }
    EXPECT_EQ(source.Frames().PictureCount(), 361u) << name;
    for (int angle = 360; angle >= 0; angle -= 7) {
      second->Rotate(angle);
      ExpectSame(Shown(*second), fresh[static_cast<size_t>(angle)],
                 name + " kept " + std::to_string(angle));
      ExpectBitsFollowCells(*second, name);
    }
    SetRotationCacheBudget(1);
    for (int angle = 0; angle <= 360; angle += 11) {
      second->Rotate(angle);
      ExpectDrawsAsFresh(*second, fresh[static_cast<size_t>(angle)],
                         name + " drawn again " + std::to_string(angle));
      ExpectSame(Shown(*second), fresh[static_cast<size_t>(angle)],
                 name + " dropped " + std::to_string(angle));
    }
    EXPECT_EQ(source.Frames().PictureCount(), 1u) << "only the last picture stays";
    SetRotationCacheBudget(size_t{24} << 20);
  }
}

// An 8-bit rotation copies palette indices: they must mean the frame's colours in the rotated
// frame too, so an 8-bit strip shows what its 24-bit twin shows at every angle.
TEST_F(SpriteRotationsTest, AnEightBitStripTurnsAsItsTwentyFourBitTwinDoes) {
  // Few enough colours for a palette: one per 4 x 4 block.
  const auto blocks = [](int x, int y) {
    const TColor c = StripColour(x, y);
    return c == kKey ? c : RGB(static_cast<BYTE>(x / 4 * 20), static_cast<BYTE>(y / 4 * 60), 200);
  };
  WriteStrip("craft8.bmp", 2 * kFrameWidth + 1, kHeight, pf8bit, blocks);
  WriteStrip("craft24.bmp", 2 * kFrameWidth + 1, kHeight, pf24bit, blocks);
  TVornSprite eight("craft8.bmp", engine_, 2, true, 5);
  TVornSprite twentyFour("craft24.bmp", engine_, 2, true, 5);
  auto a = TVornSprite::CreateCopy(eight);
  auto b = TVornSprite::CreateCopy(twentyFour);
  for (const int angle : {0, 5, 45, 90, 181, 270, 333}) {
    a->Rotate(angle);
    b->Rotate(angle);
    ExpectSame(Shown(*a), Shown(*b), "angle " + std::to_string(angle));
  }
}

// A copy shows nothing before its first rotation, whatever its key colour.
TEST_F(SpriteRotationsTest, AFreshCopyDrawsNothing) {
  WriteCraft(pf32bit);
  TVornSprite source("craft.bmp", engine_, 2, true, 5);
  auto copy = TVornSprite::CreateCopy(source);
  ClearBack();
  copy->Draw(0, 0, 1);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) ASSERT_EQ(Back(x, y), 0x00123456u) << x << ", " << y;
  }
}

// An object of the world turned back and forth across angles kept and not kept (a budget of
// three pictures) draws and collides as a fresh rotation at its heading does.
TEST_F(SpriteRotationsTest, AnObjectTurnedBackAndForthDrawsAndCollidesAsAFreshRotation) {
  WriteCraft(pf16bit);
  world_.Engine = engine_;
  world_.AddSprite("craft.bmp", 2, true, 5);
  world_.AddSprite("craft.bmp", 1, false, 10);
  world_.AddObj(true, 1, 100, 100, 0, 0, 10, -1, 0);
  world_.AddObj(true, 2, 100, 100, 0, 1, 10, -1, 0);  // a still probe: the whole strip as one frame
  TVornGameObject& craft = *world_.Objects[0];
  TVornGameObject& probe = *world_.Objects[1];
  // Kept pictures keep only their opaque runs, so their sizes differ from angle to angle: the
  // budget holds the three largest of the headings flown.
  const std::vector<int> headings{30, 200, 30, 31, 200, 90, 31, 300, 30, 0, 359, 200};
  std::vector<size_t> sizes;
  for (const int heading : {0, 30, 31, 90, 200, 300, 359}) {
    ForgetRotatedPictures();
    world_.SetHeading(0, heading, true);
    sizes.push_back(RotationCacheBytes());
  }
  std::sort(sizes.rbegin(), sizes.rend());
  const size_t budget = sizes[0] + sizes[1] + sizes[2];
  ForgetRotatedPictures();
  SetRotationCacheBudget(budget);
  for (const int heading : headings) {
    const std::string what = "heading " + std::to_string(heading);
    world_.SetHeading(0, heading, true);
    const TPicture fresh = Fresh(*world_.Sprites[0], heading);
    ExpectSame(Shown(*craft.Sprite), fresh, what);
    ClearBack();
    craft.Sprite->Draw(0, 0, 2);
    const uint32_t key = fresh.strip.At(2 * kFrameWidth, 0);  // the column past the frames
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const uint32_t expected = fresh.strip.At(kFrameWidth + x, y);
        ASSERT_EQ(Back(x, y), expected == key ? 0x00123456u : expected)
            << what << " (" << x << ", " << y << ")";
      }
    }
    // Collision with the probe at every offset is the overlap of the fresh mask and the
    // probe's mask as loaded, over the cells inside both frames.
    for (int dx = -kFrameWidth; dx <= kFrameWidth; dx += 3) {
      for (int dy = -kHeight; dy <= kHeight; dy += 2) {
        probe.X = craft.X + dx;
        probe.Y = craft.Y + dy;
        bool overlap = false;
        for (int i = 1; i <= kFrameWidth && !overlap; ++i) {
          for (int j = 1; j <= kHeight && !overlap; ++j) {
            const bool inProbe = i - dx >= 1 && i - dx <= probe.Sprite->FFrameWidth &&
                                 j - dy >= 1 && j - dy <= kHeight;
            overlap = inProbe && fresh.mask[static_cast<size_t>((i - 1) * kHeight + j - 1)] != 0 &&
                      probe.Sprite->MaskAt(i - dx, j - dy) != 0;
          }
        }
        ASSERT_EQ(craft.Collides(&probe), overlap) << what << " offset " << dx << ", " << dy;
      }
    }
  }
  EXPECT_LE(RotationCacheBytes(), budget);
  EXPECT_LT(world_.Sprites[0]->Frames().PictureCount(), 7u) << "some headings were dropped";
}

TEST_F(SpriteRotationsTest, CopiesShareOnePicturePerAngleAndOutliveEachOther) {
  WriteCraft(pf32bit);
  auto source = std::make_unique<TVornSprite>("craft.bmp", engine_, 2, true, 5);
  auto a = TVornSprite::CreateCopy(*source);
  auto b = TVornSprite::CreateCopy(*source);
  a->Rotate(40);
  b->Rotate(40);
  EXPECT_EQ(a->FSurface->FDDSurface.Get(), b->FSurface->FDDSurface.Get());
  EXPECT_EQ(source->Frames().PictureCount(), 1u);
  b->Rotate(41);
  EXPECT_NE(a->FSurface->FDDSurface.Get(), b->FSurface->FDDSurface.Get());
  const TPicture fresh = Fresh(*source, 40);
  a.reset();
  source.reset();
  // b draws on from what it shares with the others; turning back renders nothing new.
  b->Rotate(40);
  ExpectSame(Shown(*b), fresh, "after the others are gone");
  ClearBack();
  b->Draw(0, 0, 1);
  EXPECT_EQ(Back(10, 7), fresh.strip.At(10, 7));
  EXPECT_EQ(b->Frames().PictureCount(), 2u);
}

// Pictures share one budget across sprites; the least recently used go first.
TEST_F(SpriteRotationsTest, TheBudgetDropsTheLeastRecentlyUsedAngles) {
  WriteCraft(pf32bit);
  TVornSprite source("craft.bmp", engine_, 2, true, 5);
  auto copy = TVornSprite::CreateCopy(source);
  // What each angle's picture takes (only its opaque runs, so the sizes differ).
  std::map<int, size_t> bytes;
  for (const int angle : {0, 10, 20, 30}) {
    const size_t before = RotationCacheBytes();
    copy->Rotate(angle);
    bytes[angle] = RotationCacheBytes() - before;
    ASSERT_GT(bytes[angle], size_t{0});
  }
  ForgetRotatedPictures();
  ASSERT_EQ(RotationCacheBytes(), size_t{0});
  SetRotationCacheBudget(bytes[0] + bytes[20] + bytes[30]);
  copy->Rotate(0);
  copy->Rotate(10);
  copy->Rotate(20);
  copy->Rotate(0);   // 0 is now the most recent
  copy->Rotate(30);  // one too many: 10, the least recent, goes
  EXPECT_EQ(RotationCacheBytes(), bytes[0] + bytes[20] + bytes[30]);
  std::vector<bool> kept;
  for (const int angle : {0, 10, 20, 30}) kept.push_back(source.Frames().Find(angle) != nullptr);
  EXPECT_EQ(kept, (std::vector<bool>{true, false, true, true}));
}

// Restored surfaces come back without their pixels: kept pictures are rendered again.
TEST_F(SpriteRotationsTest, AfterSurfacesAreLostAKeptAngleIsRenderedAgain) {
  WriteCraft(pf24bit);
  TVornSprite source("craft.bmp", engine_, 2, true, 5);
  auto copy = TVornSprite::CreateCopy(source);
  copy->Rotate(60);
  copy->Rotate(61);
  ddraw::LoseAllSurfaces();
  ASSERT_EQ(engine_->RestoreSurfaces(), S_OK);
  copy->Rotate(60);
  ExpectSame(Shown(*copy), Fresh(source, 60), "after the loss");
}

}  // namespace
}  // namespace engine_test
