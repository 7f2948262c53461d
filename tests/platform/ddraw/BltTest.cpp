// Blits: BltFast with and without a source key, fills, stretching Blt, the windowed primary
// through its clipper, and the flipping chain in full screen.
#include <gtest/gtest.h>

#include "tests/platform/ddraw/DDrawFixture.h"

namespace {

using ddraw_test::DDrawTest;

// The key's pad byte is zero. The width test sets that byte to 0xAB in some keyed pixels, and they
// must still match. The four picture colours differ from one another in every channel, so a
// misplaced pixel or a swapped channel shows up in a comparison.
constexpr uint32_t K = 0x00FF00FF;  // key colour
constexpr uint32_t A = 0x00112233, B = 0x00445566, C = 0x00778899, D = 0x00AABBCC;

TEST_F(DDrawTest, BltFastCopiesAndSkipsKeyedPixels) {
  auto dd = MakeDirectDraw();
  auto sprite = MakeOffscreen(dd.Get(), 3, 2);
  auto back = MakeOffscreen(dd.Get(), 4, 3);
  // clang-format off
  WriteAll(sprite.Get(), {A, K, B,
                          K, C, D});
  // clang-format on
  WriteAll(back.Get(), std::vector<uint32_t>(12, 1));
  // Low and high are the same value, so this key matches one colour and needs no
  // DDCKEY_COLORSPACE.
  DDCOLORKEY key{K, K};
  ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);

  // The 3 x 2 sprite at (1, 1) covers columns 1 to 3 and rows 1 to 2, ending exactly at the
  // destination's corner. The two keyed pixels must leave the 1s below them standing.
  ASSERT_EQ(back->BltFast(1, 1, sprite.Get(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
            DD_OK);
  // clang-format off
  EXPECT_EQ(ReadAll(back.Get()), (std::vector<uint32_t>{1, 1, 1, 1,
                                                        1, A, 1, B,
                                                        1, 1, C, D}));
  // clang-format on
  RECT part{1, 0, 3, 2};
  // Draws over the result of the first blit. The sprite still has its key, but this flag ignores
  // it, so source columns 1 and 2 arrive whole and K itself lands at (0, 0).
  ASSERT_EQ(back->BltFast(0, 0, sprite.Get(), &part, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT), DD_OK);
  // clang-format off
  EXPECT_EQ(ReadAll(back.Get()), (std::vector<uint32_t>{K, B, 1, 1,
                                                        C, D, 1, B,
                                                        1, 1, C, D}));
  // clang-format on
}

TEST_F(DDrawTest, BltFastKeyRangeSkipsEveryValueInside) {
  auto dd = MakeDirectDraw();
  auto sprite = MakeOffscreen(dd.Get(), 4, 1);
  auto back = MakeOffscreen(dd.Get(), 4, 1);
  WriteAll(sprite.Get(), {0x10, 0x20, 0x30, 0x40});
  // Both ends of the range belong to the key: 0x20 and 0x30 are skipped, while 0x10 and 0x40 are
  // copied.
  DDCOLORKEY key{0x20, 0x30};
  ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &key), DD_OK);
  ASSERT_EQ(back->BltFast(0, 0, sprite.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  // The destination was not filled beforehand, so the zeros also rely on a new surface reading as
  // zero.
  EXPECT_EQ(ReadAll(back.Get()), (std::vector<uint32_t>{0x10, 0, 0, 0x40}));
}

// Narrow sprites take a shorter way than wide ones: on both sides of the change, and for parts
// of a sprite, a keyed blit leaves exactly the pixels a pixel-by-pixel copy would, the pad byte
// ignored when the key is compared.
TEST_F(DDrawTest, KeyedBltFastOfAnyWidthMatchesAPixelByPixelCopy) {
  auto dd = MakeDirectDraw();
  uint32_t seed = 12345;
  // A linear congruential generator that wraps modulo 2^32. The fixed seed repeats the same
  // pictures on every run, and since the state carries on through the loop, each width continues
  // the sequence instead of restarting it.
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int width : {1, 3, 4, 7, 8, 9, 15, 16, 17, 24, 40}) {
    const int height = 5, backWidth = 48, backHeight = 8;
    auto sprite = MakeOffscreen(dd.Get(), width, height);
    auto back = MakeOffscreen(dd.Get(), backWidth, backHeight);
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
    // Keyed pixels in runs and alone, some with another pad byte, which is still the key.
    for (uint32_t& p : pixels) {
      // Drops the low byte, because the low bits of such a generator repeat after very short
      // periods. What remains fits in 24 bits.
      const uint32_t r = next() >> 8;
      // Multiples of 3 become keyed pixels: r = 9 gives K, r = 6 gives K with pad byte 0xAB.
      // Others keep their value with pad byte 1, so r = 7 gives 0x01000007. K is itself a multiple
      // of 3, so the second branch cannot produce a key by chance.
      p = r % 3 == 0 ? (K | (r % 2 == 0 ? 0xAB000000u : 0u)) : (r & 0x00FFFFFFu) | 0x01000000u;
    }
    WriteAll(sprite.Get(), pixels);
    DDCOLORKEY key{K, K};
    ASSERT_EQ(sprite->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The second part starts inside the rows and leaves out the first and last one: for width 7 it
    // takes columns 2 to 6 of rows 1 to 3. Even the widest sprite ends at column 45 of 48, leaving
    // a margin of 7s that would reveal an overrun.
    for (const RECT part : {RECT{0, 0, width, height}, RECT{width / 3, 1, width, height - 1}}) {
      std::vector<uint32_t> expected(static_cast<size_t>(backWidth * backHeight), 7);
      WriteAll(back.Get(), expected);
      const int x = 5, y = 2;
      for (int sy = part.top; sy < part.bottom; ++sy) {
        for (int sx = part.left; sx < part.right; ++sx) {
          const uint32_t p = pixels[static_cast<size_t>(sy * width + sx)];
          if ((p & 0x00FFFFFFu) == K) continue;
          // The pixel is expected with its pad byte intact; the mask serves only the key
          // comparison. The part's first pixel goes to (5, 2), which is index 2 * 48 + 5 = 101.
          expected[static_cast<size_t>((y + sy - part.top) * backWidth + x + sx - part.left)] = p;
        }
      }
      RECT from = part;
      ASSERT_EQ(back->BltFast(x, y, sprite.Get(), &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
                DD_OK);
      EXPECT_EQ(ReadAll(back.Get()), expected) << "width " << width << ", from column "
                                               << part.left;
    }
  }
}

TEST_F(DDrawTest, BltFastRefusesRectanglesOutsideEitherSurface) {
  auto dd = MakeDirectDraw();
  auto sprite = MakeOffscreen(dd.Get(), 3, 2);
  auto back = MakeOffscreen(dd.Get(), 4, 3);
  auto plain = MakeOffscreen(dd.Get(), 1, 1);
  WriteAll(back.Get(), std::vector<uint32_t>(12, 7));
  struct Case {
    const char* name;
    DWORD x, y;
    RECT src;
    HRESULT expected;
  };
  // The destination is 4 x 3 and the sprite 3 x 2, so (1, 1) just fits, while x = 2 would end at
  // column 5 and y = 2 at row 4. The x of -1 arrives as 0xFFFFFFFF; adding the width of 1 in 32
  // bits wraps to 0, so a check of the right edge alone would let it through.
  const Case cases[] = {
      {"fits exactly at the corner", 1, 1, {0, 0, 3, 2}, DD_OK},
      {"past the right edge", 2, 0, {0, 0, 3, 2}, DDERR_INVALIDRECT},
      {"past the bottom edge", 0, 2, {0, 0, 3, 2}, DDERR_INVALIDRECT},
      {"negative x as DWORD", static_cast<DWORD>(-1), 0, {0, 0, 1, 1}, DDERR_INVALIDRECT},
      {"source past its right", 0, 0, {1, 0, 4, 1}, DDERR_INVALIDRECT},
      {"source left of 0", 0, 0, {-1, 0, 1, 1}, DDERR_INVALIDRECT},
      {"empty source", 0, 0, {1, 1, 1, 2}, DDERR_INVALIDRECT},
  };
  for (const Case& c : cases) {
    RECT src = c.src;
    EXPECT_EQ(back->BltFast(c.x, c.y, sprite.Get(), &src, DDBLTFAST_WAIT), c.expected) << c.name;
  }
  EXPECT_EQ(back->BltFast(0, 0, nullptr, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDPARAMS);
  // The 1 x 1 source fits, so the missing key is the only reason for this refusal.
  EXPECT_EQ(back->BltFast(0, 0, plain.Get(), nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
}

TEST_F(DDrawTest, ColourFillCoversTheRectangleOrTheWholeSurface) {
  struct Case {
    int bits;
    uint32_t r, g, b;
  };
  const Case formats[] = {{32, 0, 0, 0}, {24, 0, 0, 0}, {16, 0xF800, 0x07E0, 0x001F}};
  for (const Case& f : formats) {
    // Must come before the DirectDraw object and its surface are made, so that they are created
    // under this format.
    ASSERT_TRUE(ddraw::SetDefaultDisplayFormat(f.bits, f.r, f.g, f.b));
    auto dd = MakeDirectDraw();
    auto back = MakeOffscreen(dd.Get(), 3, 2);
    DDBLTFX fx;
    fx.dwSize = sizeof(DDBLTFX);
    // Both fill values fit in 16 bits, so the same raw numbers can be expected back at every
    // depth.
    fx.dwFillColor = 0x1234;
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    fx.dwFillColor = 0x0F0E;
    // Right and bottom are exclusive: this covers columns 1 and 2 of row 1, the last two of the
    // six pixels.
    RECT part{1, 1, 3, 2};
    ASSERT_EQ(back->Blt(&part, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(ReadAll(back.Get()),
              (std::vector<uint32_t>{0x1234, 0x1234, 0x1234, 0x1234, 0x0F0E, 0x0F0E}))
        << f.bits;
    // Reaches column 4 on a surface 3 wide. The fill is refused, not clipped.
    RECT outside{2, 0, 4, 1};
    EXPECT_EQ(back->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
    // Repeats the fill that succeeded above with only the structure size changed, so the size must
    // be what is rejected.
    fx.dwSize = 0;
    EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDPARAMS);
  }
}

TEST_F(DDrawTest, BltStretchesByNearestPixel) {
  auto dd = MakeDirectDraw();
  auto src = MakeOffscreen(dd.Get(), 2, 2);
  auto dst = MakeOffscreen(dd.Get(), 4, 3);
  WriteAll(src.Get(), {A, B, C, D});
  // A 4 x 2 target for a 2 x 2 source: columns double, rows map one to one, and row 0 stays
  // untouched.
  RECT to{0, 1, 4, 3};
  ASSERT_EQ(dst->Blt(&to, src.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // clang-format off
  EXPECT_EQ(ReadAll(dst.Get()), (std::vector<uint32_t>{0, 0, 0, 0,
                                                       A, A, B, B,
                                                       C, C, D, D}));
  // clang-format on
}

TEST_F(DDrawTest, WindowedPrimaryBlitLandsClippedInTheClientArea) {
  HWND hwnd = MakeWindow();
  auto dd = MakeDirectDraw(hwnd);
  DDSURFACEDESC2 desc = test_support::WindowedPrimaryDesc();
  ComPtr<IDirectDrawSurface7> primary;
  ASSERT_EQ(dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  // A plain pointer is enough, since the call is expected to fail and hand over no surface to
  // release.
  IDirectDrawSurface7* second = nullptr;
  EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
  auto back = MakeOffscreen(dd.Get(), 2, 2);
  WriteAll(back.Get(), {A, B, C, D});

  // Rectangles on the primary are in screen coordinates, so the client origin (54, 64) is added
  // here and must be taken off again by the blit.
  RECT screen{54 + 10, 64 + 5, 54 + 12, 64 + 7};  // client (10, 5)
  EXPECT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr),
            DDERR_NOCLIPPERATTACHED);
  ComPtr<IDirectDrawClipper> clipper;
  ASSERT_EQ(dd->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, hwnd), DD_OK);
  ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);

  ASSERT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  // Fetched once and read again after the second blit, so the test relies on later blits writing
  // into this same buffer.
  const WindowPixels* pixels = GetWindowPixels(hwnd);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(pixels->width, 200);
  auto at = [&](int x, int y) { return pixels->Row(y)[x]; };
  EXPECT_EQ(at(10, 5), A);
  EXPECT_EQ(at(11, 5), B);
  EXPECT_EQ(at(10, 6), C);
  EXPECT_EQ(at(11, 6), D);
  EXPECT_EQ(at(12, 5), 0u);

  // Doubled and hanging over the client's top-left corner: only the inside part lands.
  RECT over{54 - 2, 64 - 2, 54 + 2, 64 + 2};
  // The 4 x 4 target turns each source pixel into a 2 x 2 block. The first two columns and rows
  // fall outside the client, which leaves only D's block, at client (0, 0) to (1, 1).
  ASSERT_EQ(primary->Blt(&over, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(at(0, 0), D);
  EXPECT_EQ(at(1, 1), D);
  EXPECT_EQ(at(2, 0), 0u);

  // Screen presented to the host after the flush.
  FlushWindows();
  EXPECT_EQ(primary->BltFast(0, 0, back.Get(), nullptr, DDBLTFAST_WAIT), DDERR_UNSUPPORTED);
  HDC dc = nullptr;
  EXPECT_EQ(primary->GetDC(&dc), DDERR_CANTCREATEDC);
}

TEST_F(DDrawTest, WindowedPrimaryConvertsFromSixteenBitFormats) {
  struct Case {
    uint32_t r, g, b;
    uint32_t raw;
  };
  // The second raw value tells the layouts apart: 0x03E0 fills the whole green field in 5-5-5 but
  // only about half of the range in 5-6-5.
  const Case cases[] = {{0xF800, 0x07E0, 0x001F, 0xF800},   // red in 5-6-5
                        {0x7C00, 0x03E0, 0x001F, 0x03E0}};  // green in 5-5-5
  // A full 5-bit field must widen to 0xFF; a bare shift would give 0xF8.
  const uint32_t expected[] = {0x00FF0000, 0x0000FF00};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(ddraw::SetDefaultDisplayFormat(16, c.r, c.g, c.b));
    HWND hwnd = MakeWindow();
    auto dd = MakeDirectDraw(hwnd);
    DDSURFACEDESC2 desc = test_support::WindowedPrimaryDesc();
    ComPtr<IDirectDrawSurface7> primary;
    ASSERT_EQ(dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    ComPtr<IDirectDrawClipper> clipper;
    ASSERT_EQ(dd->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    ASSERT_EQ(clipper->SetHWnd(0, hwnd), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper.Get()), DD_OK);
    auto back = MakeOffscreen(dd.Get(), 1, 1);
    WriteAll(back.Get(), {c.raw});
    RECT screen{54, 64, 55, 65};
    ASSERT_EQ(primary->Blt(&screen, back.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(GetWindowPixels(hwnd)->Data()[0], expected[i]);
    DDBLTFX fx;
    fx.dwSize = sizeof(DDBLTFX);
    // The fill colour is a raw value in the display format too, so it must go through the same
    // conversion as a blitted pixel.
    fx.dwFillColor = c.raw;
    RECT second{55, 64, 56, 65};
    ASSERT_EQ(primary->Blt(&second, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(GetWindowPixels(hwnd)->Data()[1], expected[i]);
  }
}

TEST_F(DDrawTest, FullScreenFlipSwapsBuffersAndShowsTheFront) {
  HWND hwnd = MakeWindow();
  auto dd = MakeDirectDraw(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  EXPECT_EQ(dd->SetDisplayMode(4, 2, 8, 0, 0), DDERR_INVALIDMODE);
  ASSERT_EQ(dd->SetDisplayMode(4, 2, 16, 0, 0), DD_OK);
  DDSURFACEDESC2 desc = test_support::FlippingChainDesc();
  ComPtr<IDirectDrawSurface7> primary;
  ASSERT_EQ(dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  DDSCAPS2 caps = test_support::BackBufferCaps();
  ComPtr<IDirectDrawSurface7> back;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, back.ReleaseAndGetAddressOf()), DD_OK);
  IDirectDrawSurface7* none = nullptr;
  // The back buffer is the end of this chain, and only the primary can start a flip.
  EXPECT_EQ(back->GetAttachedSurface(&caps, &none), DDERR_NOTFOUND);
  EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);

  DDSURFACEDESC2 got;
  // The caller states the structure size before the call, as DirectDraw requires.
  got.dwSize = kDDSurfaceDesc2Size;
  ASSERT_EQ(back->GetSurfaceDesc(&got), DD_OK);
  EXPECT_EQ(got.dwWidth, 4u);
  EXPECT_EQ(got.ddpfPixelFormat.dwRBitMask, 0xF800u);
  EXPECT_TRUE(got.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER);

  const auto* shown = host().Window(host().WindowIds().back());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->fullScreen);

  // Raw 5-6-5 values for red, green, blue and white, then a black second row.
  WriteAll(back.Get(), {0xF800, 0x07E0, 0x001F, 0xFFFF, 0, 0, 0, 0});
  ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // The back buffer now holds the front's earlier zeros, which shows that the flip exchanged the
  // pixels; a copy would have left the colours here.
  EXPECT_EQ(ReadAll(back.Get()), std::vector<uint32_t>(8, 0));
  EXPECT_EQ(ReadAll(primary.Get())[3], 0xFFFFu);
  // Taken after the mode change and the flip: the window's pixels have the mode's 4 x 2 size, not
  // that of the 200 x 100 client area, and are already converted to 32 bits.
  const WindowPixels* pixels = GetWindowPixels(hwnd);
  ASSERT_EQ(pixels->width, 4);
  ASSERT_EQ(pixels->height, 2);
  EXPECT_EQ(pixels->Data()[0], 0x00FF0000u);
  EXPECT_EQ(pixels->Data()[1], 0x0000FF00u);
  EXPECT_EQ(pixels->Data()[2], 0x000000FFu);
  EXPECT_EQ(pixels->Data()[3], 0x00FFFFFFu);

  // Back to the normal level: the window leaves full screen.
  ASSERT_EQ(dd->SetCooperativeLevel(hwnd, DDSCL_NORMAL), DD_OK);
  EXPECT_FALSE(host().Window(host().WindowIds().back())->fullScreen);
}

}  // namespace
