// The DirectDraw object and its surfaces: creation, descriptions in every display format,
// counted references, locks, device contexts and colour keys.
#include <gtest/gtest.h>

#include "tests/platform/ddraw/DDrawFixture.h"

namespace {

using ddraw_test::DDrawTest;

// Tries an unknown interface id, a driver GUID and a null result pointer. Each is refused with the
// same code, and none may leave an object alive.
TEST_F(DDrawTest, CreateExChecksItsArguments) {
  // Starts from a non-null value, so finding null afterwards proves that the failing call cleared
  // the pointer itself.
  void* raw = reinterpret_cast<void*>(1);
  const GUID other{1, 2, 3, {}};
  EXPECT_EQ(DirectDrawCreateEx(nullptr, &raw, other, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(DirectDrawCreateEx(&other, &raw, IID_IDirectDraw7, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(DirectDrawCreateEx(nullptr, nullptr, IID_IDirectDraw7, nullptr), DDERR_INVALIDPARAMS);
  EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 0);
}

// Drops references in an awkward order and watches the live counts. The surface keeps both the
// DirectDraw object and the clipper alive after the test has let go of them, and all three
// disappear once the last surface reference goes at the end of the inner block.
TEST_F(DDrawTest, ReferencesKeepObjectsAliveUntilTheLastRelease) {
  {
    auto dd = MakeDirectDraw();
    auto surface = MakeOffscreen(dd.Get(), 4, 4);
    ComPtr<IDirectDrawClipper> clipper;
    ASSERT_EQ(dd->CreateClipper(0, clipper.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 1);
    EXPECT_EQ(ddraw::LiveSurfaces(), 1);
    EXPECT_EQ(ddraw::LiveClippers(), 1);
    // The surface holds the DirectDraw object; the clipper is held by the surface.
    ASSERT_EQ(surface->SetClipper(clipper.Get()), DD_OK);
    clipper.Reset();
    dd.Reset();
    EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 1);
    EXPECT_EQ(ddraw::LiveClippers(), 1);
    // Copying the pointer adds a reference, so the surface survives the reset of the first
    // pointer.
    ComPtr<IDirectDrawSurface7> second = surface;
    surface.Reset();
    EXPECT_EQ(ddraw::LiveSurfaces(), 1);
    // One reference is left at this point, so AddRef answers 2 and Release brings it back to 1.
    EXPECT_EQ(second->AddRef(), 2u);
    EXPECT_EQ(second->Release(), 1u);
  }
  EXPECT_EQ(ddraw::LiveSurfaces(), 0);
  EXPECT_EQ(ddraw::LiveClippers(), 0);
  EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 0);
}

// Feeds CreateSurface one bad description after another. The expected codes also fix the order of
// checks: a flipping primary without the complex flag gets DDERR_INVALIDCAPS although the object
// is windowed too, so the caps are judged before the cooperative level.
TEST_F(DDrawTest, CreateSurfaceRefusesBadDescriptions) {
  auto dd = MakeDirectDraw();
  struct Case {
    const char* name;
    DWORD size, flags, caps, width, height;
    HRESULT expected;
  };
  // The flags say which fields are filled in: 7 stands for caps, height and width together, 6
  // drops the caps bit (7 - 1) and 3 drops the width bit (7 - 4).
  const Case cases[] = {
      {"wrong size", 100, 7, DDSCAPS_OFFSCREENPLAIN, 4, 4, DDERR_INVALIDPARAMS},
      {"no caps flag", 124, 6, DDSCAPS_OFFSCREENPLAIN, 4, 4, DDERR_INVALIDPARAMS},
      {"no width", 124, 3, DDSCAPS_OFFSCREENPLAIN, 4, 4, DDERR_INVALIDPARAMS},
      {"zero height", 124, 7, DDSCAPS_OFFSCREENPLAIN, 4, 0, DDERR_INVALIDPARAMS},
      {"no kind", 124, 7, DDSCAPS_3DDEVICE, 4, 4, DDERR_INVALIDCAPS},
      {"huge", 124, 7, DDSCAPS_OFFSCREENPLAIN, 100000, 4, DDERR_OUTOFMEMORY},
      {"primary with size", 124, 7, DDSCAPS_PRIMARYSURFACE, 4, 4, DDERR_INVALIDPARAMS},
      {"flip without complex", 124, 0x21, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP, 0, 0,
       DDERR_INVALIDCAPS},
      {"flip while windowed", 124, 0x21, 0x2218, 0, 0, DDERR_NOEXCLUSIVEMODE},
  };
  for (const Case& c : cases) {
    DDSURFACEDESC2 desc;
    desc.dwSize = c.size;
    desc.dwFlags = c.flags;
    desc.ddsCaps.dwCaps = c.caps;
    desc.dwWidth = c.width;
    desc.dwHeight = c.height;
    desc.dwBackBufferCount = 1;
    IDirectDrawSurface7* out = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &out, nullptr), c.expected) << c.name;
    EXPECT_EQ(out, nullptr) << c.name;
  }
  EXPECT_EQ(ddraw::LiveSurfaces(), 0);

  // Built by hand, because this object must never have had a cooperative level set. The
  // description is valid, so the missing level is the only reason to refuse.
  void* raw = nullptr;
  ASSERT_EQ(DirectDrawCreateEx(nullptr, &raw, IID_IDirectDraw7, nullptr), DD_OK);
  auto noLevel = ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(raw));
  DDSURFACEDESC2 desc = test_support::OffscreenDesc(4, 4);
  IDirectDrawSurface7* out = nullptr;
  EXPECT_EQ(noLevel->CreateSurface(&desc, &out, nullptr), DDERR_NOCOOPERATIVELEVELSET);
}

// Checks that a surface reports the display's depth and masks. Rows are padded to a multiple of
// four bytes: three pixels take 9 bytes at 24 bits and become 12, 6 bytes at 16 bits become 8, and
// 12 bytes at 32 bits stay as they are.
TEST_F(DDrawTest, SurfacesTakeTheDisplayFormat) {
  struct Case {
    int bits;
    uint32_t r, g, b;
    LONG pitchOf3;
  };
  const Case cases[] = {{32, 0xFF0000, 0xFF00, 0xFF, 12},
                        {24, 0xFF0000, 0xFF00, 0xFF, 12},
                        {16, 0xF800, 0x07E0, 0x001F, 8},
                        {16, 0x7C00, 0x03E0, 0x001F, 8}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ddraw::SetDefaultDisplayFormat(c.bits, c.r, c.g, c.b));
    auto dd = MakeDirectDraw();
    auto surface = MakeOffscreen(dd.Get(), 3, 2);
    DDSURFACEDESC2 desc;
    desc.dwSize = kDDSurfaceDesc2Size;
    ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwSize, kDDSurfaceDesc2Size);
    EXPECT_EQ(desc.dwWidth, 3u);
    EXPECT_EQ(desc.dwHeight, 2u);
    EXPECT_EQ(desc.lPitch, c.pitchOf3) << c.bits;
    EXPECT_EQ(desc.ddpfPixelFormat.dwFlags, DDPF_RGB);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(c.bits));
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, c.r);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, c.g);
    EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, c.b);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN);
  }
  EXPECT_FALSE(ddraw::SetDefaultDisplayFormat(8));
  // Red and green share the same mask here, and overlapping channels are refused.
  EXPECT_FALSE(ddraw::SetDefaultDisplayFormat(16, 0xF800, 0xF800, 0x1F));
}

// While a part of the surface is locked, a second lock, a blit that reads from it and a device
// context are all refused as busy. Unlock ends that, and a second Unlock has nothing left to
// release.
TEST_F(DDrawTest, LockGivesTheRectanglesMemoryAndBlocksOtherUse) {
  auto dd = MakeDirectDraw();
  auto surface = MakeOffscreen(dd.Get(), 3, 2);
  auto other = MakeOffscreen(dd.Get(), 3, 2);
  WriteAll(surface.Get(), {1, 2, 3, 4, 5, 6});
  RECT part{1, 1, 3, 2};
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  ASSERT_EQ(surface->Lock(&part, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_TRUE(desc.dwFlags & DDSD_LPSURFACE);
  // The pointer is to the rectangle's top left corner, not the surface's: row 1, column 1 of a
  // surface three wide is index 1 * 3 + 1 = 4, which holds 5.
  EXPECT_EQ(*static_cast<uint32_t*>(desc.lpSurface), 5u);
  DDSURFACEDESC2 again;
  again.dwSize = kDDSurfaceDesc2Size;
  EXPECT_EQ(surface->Lock(nullptr, &again, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  EXPECT_EQ(other->BltFast(0, 0, surface.Get(), nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
  HDC dc = nullptr;
  EXPECT_EQ(surface->GetDC(&dc), DDERR_SURFACEBUSY);
  ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  // The right edge 4 lies beyond the width of 3. The rectangle is refused rather than clipped, and
  // the surface is already unlocked, so busy cannot be the answer.
  RECT outside{2, 0, 4, 1};
  EXPECT_EQ(surface->Lock(&outside, &again, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST_F(DDrawTest, DeviceContextWritesPixelsInTheSurfaceFormat) {
  struct Case {
    int bits;
    uint32_t r, g, b;
    COLORREF colour;
    uint32_t raw;
  };
  // A COLORREF keeps red in its low byte, while these surfaces keep blue there, so the colour has
  // to be converted and not copied. In the last row, green 255 shrinks to five bits, 31, and
  // shifted left by 5 gives 0x03E0.
  const Case cases[] = {{32, 0, 0, 0, RGB(255, 0, 0), 0x00FF0000},
                        {24, 0, 0, 0, RGB(0, 0, 255), 0x0000FF},
                        {16, 0xF800, 0x07E0, 0x001F, RGB(255, 255, 255), 0xFFFF},
                        {16, 0xF800, 0x07E0, 0x001F, RGB(0, 0, 255), 0x001F},
                        {16, 0x7C00, 0x03E0, 0x001F, RGB(0, 255, 0), 0x03E0}};
  for (const Case& c : cases) {
    ASSERT_TRUE(ddraw::SetDefaultDisplayFormat(c.bits, c.r, c.g, c.b));
    auto dd = MakeDirectDraw();
    auto surface = MakeOffscreen(dd.Get(), 2, 1);
    HDC dc = nullptr;
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    ASSERT_NE(dc, nullptr);
    SetPixel(dc, 1, 0, c.colour);
    HDC second = nullptr;
    EXPECT_EQ(surface->GetDC(&second), DDERR_SURFACEBUSY);
    // A wrong handle is refused without ending the loan: the real context can still be released on
    // the next line.
    EXPECT_EQ(surface->ReleaseDC(nullptr), DDERR_INVALIDPARAMS);
    ASSERT_EQ(surface->ReleaseDC(dc), DD_OK);
    // Reading locks the surface, so it has to wait until the context is released. Pixel 0 was
    // never drawn and stays 0.
    EXPECT_EQ(ReadAll(surface.Get()), (std::vector<uint32_t>{0, c.raw})) << c.bits;
  }
}

// Takes a source key through its whole life: absent, a single colour, a range, and removed again.
TEST_F(DDrawTest, ColourKeysAreStoredAndReported) {
  auto dd = MakeDirectDraw();
  auto surface = MakeOffscreen(dd.Get(), 2, 2);
  DDCOLORKEY key{};
  EXPECT_EQ(surface->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
  DDCOLORKEY set{0x00FF00FF, 0x00FFFFFF};
  ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &set), DD_OK);
  ASSERT_EQ(surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  // Without DDCKEY_COLORSPACE only the low value counts.
  EXPECT_EQ(key.dwColorSpaceLowValue, 0x00FF00FFu);
  EXPECT_EQ(key.dwColorSpaceHighValue, 0x00FF00FFu);
  // The same pair is now stored as a range, so the high value comes back as given.
  ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &set), DD_OK);
  ASSERT_EQ(surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(key.dwColorSpaceHighValue, 0x00FFFFFFu);
  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_TRUE(desc.dwFlags & DDSD_CKSRCBLT);
  EXPECT_EQ(desc.ddckCKSrcBlt.dwColorSpaceLowValue, 0x00FF00FFu);
  EXPECT_EQ(surface->SetColorKey(2 /* destination key */, &set), DDERR_UNSUPPORTED);
  // A null key removes the stored one, and the surface answers as it did before any was set.
  ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(surface->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
}

}  // namespace
