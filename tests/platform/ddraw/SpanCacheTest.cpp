// A keyed source remembers where its unkeyed runs are; every kind of write to it, and a new key,
// must be seen by the next keyed blit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ddraw/BltKernels.h"
#include "platform/ddraw/DDrawPacking.h"
#include "tests/platform/ddraw/DDrawFixture.h"

namespace {

using ddraw_test::DDrawTest;

constexpr uint32_t K = 0x00FF00FF;  // the key
constexpr uint32_t A = 0x00112233, B = 0x00445566, C = 0x00778899, D = 0x00ABCDEF;

// Pictures are four cells of kCell equal pixels: runs long enough for the run copy to be used.
constexpr int kCell = 2 * static_cast<int>(ddraw::detail::kMinAverageRun);
constexpr int kWidth = 4 * kCell;

std::vector<uint32_t> Cells(const std::vector<uint32_t>& cells) {
  std::vector<uint32_t> out;
  for (uint32_t p : cells) out.insert(out.end(), kCell, p);
  return out;
}

// What a keyed blit of the sprite's cells onto a row of D gives.
std::vector<uint32_t> Expected(const std::vector<uint32_t>& cells, uint32_t key) {
  std::vector<uint32_t> out;
  for (uint32_t p : cells) out.push_back(p == key ? D : p);
  return Cells(out);
}

class SpanCacheTest : public DDrawTest {
 protected:
  // Blits sprite keyed onto a fresh row of D and returns the row.
  std::vector<uint32_t> KeyedBlit(IDirectDraw7* dd, IDirectDrawSurface7* sprite) {
    auto dst = MakeOffscreen(dd, kWidth, 1);
    WriteAll(dst.Get(), Cells({D, D, D, D}));
    EXPECT_EQ(dst->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    return ReadAll(dst.Get());
  }
  static void SetKey(IDirectDrawSurface7* s, uint32_t key) {
    DDCOLORKEY ck{key, key};
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &ck), DD_OK);
  }
};

TEST_F(SpanCacheTest, EveryWriteToTheSourceIsSeenByTheNextKeyedBlit) {
  struct Case {
    const char* name;
    std::function<void(IDirectDraw7*, IDirectDrawSurface7*)> write;
    std::vector<uint32_t> after;  // the sprite's pixels after the write
    uint32_t key;                 // the key after the write
  };
  const Case cases[] = {
      {"lock",
       [](IDirectDraw7*, IDirectDrawSurface7* s) {
         WriteAll(s, Cells({A, K, C, K}));
       },
       {A, K, C, K},
       K},
      {"device context",
       [](IDirectDraw7*, IDirectDrawSurface7* s) {
         HDC dc = nullptr;
         ASSERT_EQ(s->GetDC(&dc), DD_OK);
         for (int x = 0; x < kCell; ++x) SetPixel(dc, x, 0, RGB(0x77, 0x88, 0x99));
         ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
       },
       {C, A, K, B},
       K},
      {"colour fill",
       [](IDirectDraw7*, IDirectDrawSurface7* s) {
         DDBLTFX fx;
         fx.dwSize = sizeof(DDBLTFX);
         fx.dwFillColor = C;
         RECT r{2 * kCell, 0, 3 * kCell, 1};
         ASSERT_EQ(s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
       },
       {K, A, C, B},
       K},
      {"blit into it",
       [this](IDirectDraw7* dd, IDirectDrawSurface7* s) {
         auto patch = MakeOffscreen(dd, 2 * kCell, 1);
         std::vector<uint32_t> two = Cells({K, C, 0, 0});
         two.resize(2 * kCell);
         WriteAll(patch.Get(), two);
         ASSERT_EQ(s->BltFast(0, 0, patch.Get(), nullptr, DDBLTFAST_WAIT), DD_OK);
       },
       {K, C, K, B},
       K},
      {"stretch into it",
       [this](IDirectDraw7* dd, IDirectDrawSurface7* s) {
         auto patch = MakeOffscreen(dd, 1, 1);
         WriteAll(patch.Get(), {C});
         ASSERT_EQ(s->Blt(nullptr, patch.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
       },
       {C, C, C, C},
       K},
      {"new key", [](IDirectDraw7*, IDirectDrawSurface7* s) { SetKey(s, A); }, {K, A, K, B}, A},
      {"lost and restored",
       [](IDirectDraw7*, IDirectDrawSurface7* s) {
         ddraw::LoseAllSurfaces();
         ASSERT_EQ(s->Restore(), DD_OK);
       },
       {0, 0, 0, 0},
       0},
  };
  // Each write also to a sprite that kept only its unkeyed runs: the write must give it its
  // whole picture back first.
  for (const bool packed : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (packed ? ", packed" : ""));
      auto dd = MakeDirectDraw();
      auto sprite = MakeOffscreen(dd.Get(), kWidth, 1);
      // The restore case keys 0 from the start: restoring zeroes the pixels and keeps the key.
      const uint32_t firstKey = c.key == 0 ? 0 : K;
      const std::vector<uint32_t> first =
          c.key == 0 ? std::vector<uint32_t>{0, A, 0, B} : std::vector<uint32_t>{K, A, K, B};
      WriteAll(sprite.Get(), Cells(first));
      SetKey(sprite.Get(), firstKey);
      ASSERT_EQ(KeyedBlit(dd.Get(), sprite.Get()), Expected(first, firstKey));
      if (packed) {
        ASSERT_TRUE(ddraw::KeepOnlyUnkeyedRuns(sprite.Get()));
        ASSERT_LT(ddraw::SurfacePixelBytes(sprite.Get()), size_t{kWidth} * 4);
        ASSERT_EQ(KeyedBlit(dd.Get(), sprite.Get()), Expected(first, firstKey));
      }
      c.write(dd.Get(), sprite.Get());
      // Blit before reading the sprite back: the read locks it, which would hide a stale table.
      EXPECT_EQ(KeyedBlit(dd.Get(), sprite.Get()), Expected(c.after, c.key));
      EXPECT_EQ(ReadAll(sprite.Get()), Cells(c.after));
    }
}

// Only a keyed, idle off-screen surface whose keyed pixels all hold one value keeps its runs
// alone; an unkeyed blit from a packed one draws the whole picture.
TEST_F(SpanCacheTest, OnlyAKeyedIdleSurfaceKeepsItsRunsAlone) {
  auto dd = MakeDirectDraw();
  auto sprite = MakeOffscreen(dd.Get(), kWidth, 1);
  WriteAll(sprite.Get(), Cells({K, A, K, B}));
  EXPECT_FALSE(ddraw::KeepOnlyUnkeyedRuns(sprite.Get())) << "no key";
  SetKey(sprite.Get(), K);
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  ASSERT_EQ(sprite->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_FALSE(ddraw::KeepOnlyUnkeyedRuns(sprite.Get())) << "locked";
  ASSERT_EQ(sprite->Unlock(nullptr), DD_OK);
  DDCOLORKEY range{0x00FF0000, 0x00FFFFFF};
  ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &range), DD_OK);
  std::vector<uint32_t> twoKeys = Cells({K, A, K, B});
  twoKeys[0] = 0x00FFFFFF;
  WriteAll(sprite.Get(), twoKeys);
  EXPECT_FALSE(ddraw::KeepOnlyUnkeyedRuns(sprite.Get())) << "keyed pixels of two values";
  WriteAll(sprite.Get(), Cells({K, A, K, B}));
  SetKey(sprite.Get(), K);
  EXPECT_FALSE(ddraw::KeepOnlyUnkeyedRuns(nullptr));
  ASSERT_TRUE(ddraw::KeepOnlyUnkeyedRuns(sprite.Get()));
  EXPECT_EQ(KeyedBlit(dd.Get(), sprite.Get()), Expected({K, A, K, B}, K));
  auto dst = MakeOffscreen(dd.Get(), kWidth, 1);
  ASSERT_EQ(dst->BltFast(0, 0, sprite.Get(), nullptr, DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(ReadAll(dst.Get()), Cells({K, A, K, B}));
}

TEST_F(SpanCacheTest, FlipHandsTheBackBufferTheFrontsPixels) {
  HWND hwnd = MakeWindow();
  auto dd = MakeDirectDraw(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  ASSERT_EQ(dd->SetDisplayMode(kWidth, 1, 32, 0, 0), DD_OK);
  DDSURFACEDESC2 desc = test_support::FlippingChainDesc();
  ComPtr<IDirectDrawSurface7> primary;
  ASSERT_EQ(dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  DDSCAPS2 caps = test_support::BackBufferCaps();
  ComPtr<IDirectDrawSurface7> back;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, back.ReleaseAndGetAddressOf()), DD_OK);
  WriteAll(primary.Get(), Cells({A, K, C, K}));
  WriteAll(back.Get(), Cells({K, A, K, B}));
  SetKey(back.Get(), K);
  ASSERT_EQ(KeyedBlit(dd.Get(), back.Get()), Cells({D, A, D, B}));
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(KeyedBlit(dd.Get(), back.Get()), Cells({A, D, C, D}));
}

TEST_F(SpanCacheTest, RepeatedBlitsOfAnUnchangedSpriteAgreeAndHonourPartialSources) {
  auto dd = MakeDirectDraw();
  auto sprite = MakeOffscreen(dd.Get(), kWidth, 1);
  WriteAll(sprite.Get(), Cells({A, K, B, C}));
  SetKey(sprite.Get(), K);
  const std::vector<uint32_t> once = KeyedBlit(dd.Get(), sprite.Get());
  EXPECT_EQ(once, Cells({A, D, B, C}));
  EXPECT_EQ(KeyedBlit(dd.Get(), sprite.Get()), once);
  auto dst = MakeOffscreen(dd.Get(), kWidth, 1);
  WriteAll(dst.Get(), Cells({D, D, D, D}));
  // Cells K and B and half of A and C: clipped on both sides.
  RECT part{kCell / 2, 0, 3 * kCell + kCell / 2, 1};
  ASSERT_EQ(dst->BltFast(0, 0, sprite.Get(), &part, DDBLTFAST_SRCCOLORKEY), DD_OK);
  std::vector<uint32_t> expected(kWidth, D);
  for (int i = 0; i < kCell / 2; ++i) expected[static_cast<size_t>(i)] = A;
  for (int i = kCell + kCell / 2; i < 2 * kCell + kCell / 2; ++i) {
    expected[static_cast<size_t>(i)] = B;
  }
  for (int i = 2 * kCell + kCell / 2; i < 3 * kCell; ++i) expected[static_cast<size_t>(i)] = C;
  EXPECT_EQ(ReadAll(dst.Get()), expected);
}

// A fully opaque sprite copies whole rows; a key written into it later must be honoured, and so
// must a source clipped at odd columns onto an odd destination column.
TEST_F(SpanCacheTest, OpaqueSpriteCopiesWholeRowsUntilAKeyIsWrittenIntoIt) {
  constexpr int kRows = 3;
  constexpr int kDstWidth = kWidth + 9;
  auto dd = MakeDirectDraw();
  auto sprite = MakeOffscreen(dd.Get(), kWidth, kRows);
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kRows);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00010203u * static_cast<uint32_t>(i + 1);
  WriteAll(sprite.Get(), pixels);
  SetKey(sprite.Get(), K);
  const RECT part{5, 1, kWidth - 7, kRows};
  const DWORD x = 3;
  // The destination expected after a keyed blit of part at (x, 0) over D.
  auto expect = [&](const std::vector<uint32_t>& from) {
    std::vector<uint32_t> out(static_cast<size_t>(kDstWidth) * kRows, D);
    for (int sy = part.top; sy < part.bottom; ++sy) {
      for (int sx = part.left; sx < part.right; ++sx) {
        const uint32_t p = from[static_cast<size_t>(sy * kWidth + sx)];
        if (p == K) continue;
        out[static_cast<size_t>((sy - part.top) * kDstWidth + static_cast<int>(x) + sx -
                                part.left)] = p;
      }
    }
    return out;
  };
  auto blit = [&] {
    auto dst = MakeOffscreen(dd.Get(), kDstWidth, kRows);
    WriteAll(dst.Get(), std::vector<uint32_t>(static_cast<size_t>(kDstWidth) * kRows, D));
    RECT from = part;
    EXPECT_EQ(dst->BltFast(x, 0, sprite.Get(), &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
              DD_OK);
    return ReadAll(dst.Get());
  };
  EXPECT_EQ(blit(), expect(pixels));
  // Keyed pixels: one inside the part, one at its left edge, a short run at its right edge.
  pixels[static_cast<size_t>(1 * kWidth + 20)] = K;
  pixels[static_cast<size_t>(2 * kWidth + 5)] = K;
  for (int c = kWidth - 10; c < kWidth - 7; ++c) pixels[static_cast<size_t>(2 * kWidth + c)] = K;
  WriteAll(sprite.Get(), pixels);
  const std::vector<uint32_t> keyed = expect(pixels);
  EXPECT_EQ(blit(), keyed);
  EXPECT_EQ(keyed[static_cast<size_t>(kDstWidth + static_cast<int>(x))], D);
}

}  // namespace
