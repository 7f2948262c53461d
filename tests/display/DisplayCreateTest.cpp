// Creating and tearing down the display: windowed and full screen, the window's frame and
// position, failing steps, and the calls that need a created display.
#include "tests/display/DisplayFixture.h"
#include "tests/support/WindowPicture.h"

namespace {

using display_test::DisplayTest;

// Checks a windowed creation from end to end: geometry fields, window style, the two buffers, the
// clipper and the tear-down. The live counts at the end are read while display is still in scope,
// so they show what DestroyObjects frees by itself and not what the destructor would.
TEST_F(DisplayTest, WindowedCreationFramesTheWindowAndPlacesTheImage) {
  // A popup window at (100, 80) with a 320 x 240 client area; its client origin is (104, 104).
  HWND hwnd = MakeWindow(100, 80, 320, 240, WS_POPUP | WS_SYSMENU);
  TDisplay display;
  // The last two arguments are the image's position in screen coordinates, not client ones; the
  // display turns them into offsets inside the window.
  ASSERT_EQ(display.CreateWindowedDisplay(hwnd, 200, 150, 114, 124), S_OK);

  EXPECT_TRUE(display.FIsWindowed);
  EXPECT_EQ(display.FWnd, hwnd);
  EXPECT_EQ(display.FWidth, 200);
  EXPECT_EQ(display.FHeight, 150);
  // The offset is the requested position less the window's corner, less 5 across and 24 down: 114
  // - 100 - 5 = 9 and 124 - 80 - 24 = 20. The left frame is 4 wide, so the image starts at screen
  // x 104 + 9 = 113, one pixel left of the 114 asked for, while y comes out at exactly 124.
  EXPECT_EQ(display.FOffsetX, 114 - 100 - 5);
  EXPECT_EQ(display.FOffsetY, 124 - 80 - 24);
  EXPECT_EQ(display.FScreenRect, (RECT{104 + 9, 104 + 20, 104 + 9 + 200, 104 + 20 + 150}));

  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  EXPECT_EQ(style & WS_POPUP, 0u);
  // WS_CAPTION is made of two bits, so the masked value is compared as a whole; a test for
  // non-zero would pass with only one of them set.
  EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX),
            WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX);
  EXPECT_NE(style & WS_SYSMENU, 0u) << "other style bits are kept";

  ASSERT_TRUE(display.FFrontBuffer);
  ASSERT_TRUE(display.FBackBuffer);
  DDSURFACEDESC2 desc;
  // DirectDraw tells the version of the structure by dwSize, so it has to be set before the call.
  desc.dwSize = kDDSurfaceDesc2Size;
  ASSERT_EQ(display.FBackBuffer->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 200u);
  EXPECT_EQ(desc.dwHeight, 150u);
  EXPECT_EQ(desc.ddsCaps.dwCaps & (DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE),
            DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);

  // The clipper is bound to the window and held by the primary alone.
  IDirectDrawClipper* clipper = nullptr;
  // GetClipper adds a reference that this test must release below; otherwise the clipper would
  // outlive the primary and the count after tear-down could not reach 0.
  ASSERT_EQ(display.FFrontBuffer->GetClipper(&clipper), DD_OK);
  HWND clipped = nullptr;
  EXPECT_EQ(clipper->GetHWnd(&clipped), DD_OK);
  EXPECT_EQ(clipped, hwnd);
  clipper->Release();
  EXPECT_EQ(ddraw::LiveClippers(), 1);

  EXPECT_EQ(display.DestroyObjects(), S_OK);
  EXPECT_FALSE(display.FDirectDraw || display.FFrontBuffer || display.FBackBuffer);
  EXPECT_EQ(ddraw::LiveClippers(), 0);
  EXPECT_EQ(ddraw::LiveSurfaces(), 0);
  EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 0);
  // Tear-down leaves the mode and geometry fields alone.
  EXPECT_TRUE(display.FIsWindowed);
  EXPECT_EQ(display.FWnd, hwnd);
  EXPECT_EQ(display.FOffsetX, 9);
}

// A window that starts left of or above the work area is pushed to its edge, each direction on its
// own, and keeps its size. The offsets must come from the position after the move, or the image
// would miss the screen position asked for.
TEST_F(DisplayTest, WindowOutsideTheWorkAreaIsMovedInsideAndOffsetsFollow) {
  struct Case {
    const char* name;
    int x, y;
    int movedX, movedY;
  };
  const Case cases[] = {
      {"left and above", 10, 5, 50, 30},
      {"left only", 10, 100, 50, 100},
      {"above only", 200, 10, 200, 30},
      {"inside", 200, 100, 200, 100},
  };
  host().SetWorkArea(host::HostRect{50, 30, 1024, 768});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND hwnd = MakeWindow(c.x, c.y, 160, 120);
    TDisplay display;
    ASSERT_EQ(display.CreateWindowedDisplay(hwnd, 64, 48, 300, 200), S_OK);
    RECT window{};
    ASSERT_TRUE(GetWindowRect(hwnd, &window));
    EXPECT_EQ(window.left, c.movedX);
    EXPECT_EQ(window.top, c.movedY);
    EXPECT_EQ(window.right - window.left, 160 + kFrameLeft + kFrameRight) << "size kept";
    EXPECT_EQ(window.bottom - window.top, 120 + kFrameTop + kFrameBottom) << "size kept";
    // In the first case the window goes from x 10 to 50, so the offset is 300 - 50 - 5 = 245;
    // worked out from the old position it would be 285. Likewise y gives 200 - 30 - 24 = 146.
    EXPECT_EQ(display.FOffsetX, 300 - c.movedX - 5);
    EXPECT_EQ(display.FOffsetY, 200 - c.movedY - 24);
    // The screen rectangle is taken after the move.
    const LONG left = c.movedX + kFrameLeft + display.FOffsetX;
    const LONG top = c.movedY + kFrameTop + display.FOffsetY;
    // The moved position cancels out: left is 50 + 4 + 245 = 299 in the first case and 299 in the
    // others too, and top is 200 throughout. The image stays where it was asked for, wherever the
    // window ends up.
    EXPECT_EQ(display.FScreenRect, (RECT{left, top, left + 64, top + 48}));
  }
}

// One display may be created repeatedly, also in the other mode. Counts after a successful second
// creation cannot show when the old objects went, so a third creation is made to fail at its first
// step: zero live objects then means that the old set was released before the new one was asked
// for.
TEST_F(DisplayTest, SecondCreationReleasesTheFirstDirectDrawObjectFirst) {
  HWND hwnd = MakeWindow(20, 20, 160, 120);
  for (const bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "windowed again" : "full screen after windowed");
    TDisplay display;
    ASSERT_EQ(display.CreateWindowedDisplay(hwnd, 32, 16, 40, 60), S_OK);
    ASSERT_EQ(ddraw::LiveDirectDrawObjects(), 1);
    const HRESULT again = windowed ? display.CreateWindowedDisplay(hwnd, 32, 16, 40, 60)
                                   : display.CreateFullScreenDisplay(hwnd, 64, 48, 32);
    ASSERT_EQ(again, S_OK);
    EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 1);
    // One primary and one back buffer; a higher count would mean that surfaces of the first
    // creation are still held.
    EXPECT_EQ(ddraw::LiveSurfaces(), 2);

    // With the next DirectDraw object refused, nothing of the earlier set is left.
    ddraw::FailNext("DirectDrawCreateEx", DDERR_GENERIC);
    const HRESULT refused = windowed ? display.CreateWindowedDisplay(hwnd, 32, 16, 40, 60)
                                     : display.CreateFullScreenDisplay(hwnd, 64, 48, 32);
    EXPECT_EQ(refused, E_FAIL);
    EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 0);
    EXPECT_EQ(ddraw::LiveSurfaces(), 0);
    EXPECT_EQ(ddraw::LiveClippers(), 0);
  }
}

// One injected failure and what the display must hold afterwards: the three flags say whether
// FDirectDraw, FFrontBuffer and FBackBuffer are set once the creation has failed.
struct FailingStep {
  const char* name;
  const char* operation;
  int callsBefore;  // calls of that operation that succeed first
  bool directDraw, front, back;
};

// The rows follow the order of the creation steps, so the flags only change from false to true on
// the way down. A failed creation does not clean up at once; the objects made so far stay in the
// display until it is destroyed.
TEST_F(DisplayTest, FailingStepOfWindowedCreationReturnsFailKeepingWhatWasMade) {
  const FailingStep steps[] = {
      {"DirectDraw", "DirectDrawCreateEx", 0, false, false, false},
      {"cooperative level", "SetCooperativeLevel", 0, true, false, false},
      {"primary", "CreateSurface", 0, true, false, false},
      {"back buffer", "CreateSurface", 1, true, true, false},
      {"clipper", "CreateClipper", 0, true, true, true},
      {"clipper window", "SetHWnd", 0, true, true, true},
      {"clipper on primary", "SetClipper", 0, true, true, true},
  };
  for (const FailingStep& step : steps) {
    SCOPED_TRACE(step.name);
    HWND hwnd = MakeWindow(20, 20, 160, 120);
    {
      // The inner block ends the display's life before the live counts are read, so they cover the
      // release of a half-made set by the destructor.
      TDisplay display;
      // An S_OK queued as a failure lets one call through. For the back buffer row the primary's
      // CreateSurface uses up the S_OK and the second CreateSurface gets the error.
      for (int i = 0; i < step.callsBefore; ++i) ddraw::FailNext(step.operation, S_OK);
      ddraw::FailNext(step.operation, DDERR_OUTOFMEMORY);
      // The injected code differs from E_FAIL, so this also shows that the creation replaces
      // DirectDraw's own error with E_FAIL.
      EXPECT_EQ(display.CreateWindowedDisplay(hwnd, 32, 16, 40, 60), E_FAIL);
      EXPECT_EQ(static_cast<bool>(display.FDirectDraw), step.directDraw);
      EXPECT_EQ(static_cast<bool>(display.FFrontBuffer), step.front);
      EXPECT_EQ(static_cast<bool>(display.FBackBuffer), step.back);
      // The mode and the window are recorded only on success: even in the clipper rows, where all
      // three objects exist, both fields keep their initial values.
      EXPECT_FALSE(display.FIsWindowed);
      EXPECT_EQ(display.FWnd, nullptr);
      // No clipper is left over: the failing primary drops it when it goes.
    }
    EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 0);
    EXPECT_EQ(ddraw::LiveSurfaces(), 0);
    EXPECT_EQ(ddraw::LiveClippers(), 0);
    // An answer that was queued but not used would otherwise hit a call in the next row.
    ddraw::ResetHooks();
  }
}

TEST_F(DisplayTest, FailingStepOfFullScreenCreationReturnsFail) {
  // Full screen makes a single CreateSurface call; the back buffer comes with the flipping primary
  // and is fetched by GetAttachedSurface. So the last row leaves the primary set and the back
  // buffer empty. No row needs calls to succeed first, and the loop does not read callsBefore.
  const FailingStep steps[] = {
      {"DirectDraw", "DirectDrawCreateEx", 0, false, false, false},
      {"cooperative level", "SetCooperativeLevel", 0, true, false, false},
      {"display mode", "SetDisplayMode", 0, true, false, false},
      {"flipping primary", "CreateSurface", 0, true, false, false},
      {"back buffer", "GetAttachedSurface", 0, true, true, false},
  };
  for (const FailingStep& step : steps) {
    SCOPED_TRACE(step.name);
    HWND hwnd = MakeWindow(20, 20, 160, 120);
    TDisplay display;
    ddraw::FailNext(step.operation, DDERR_GENERIC);
    EXPECT_EQ(display.CreateFullScreenDisplay(hwnd, 64, 48, 16), E_FAIL);
    EXPECT_EQ(static_cast<bool>(display.FDirectDraw), step.directDraw);
    EXPECT_EQ(static_cast<bool>(display.FFrontBuffer), step.front);
    EXPECT_EQ(static_cast<bool>(display.FBackBuffer), step.back);
    ddraw::ResetHooks();
  }
}

TEST_F(DisplayTest, FullScreenCreationBuildsAFlippingChainInTheMode) {
  HWND hwnd = MakeWindow(20, 20, 160, 120);
  TDisplay display;
  ASSERT_EQ(display.CreateFullScreenDisplay(hwnd, 64, 48, 16), S_OK);
  EXPECT_FALSE(display.FIsWindowed);
  EXPECT_EQ(display.FWnd, hwnd);
  EXPECT_EQ(display.FWidth, 64);
  EXPECT_EQ(display.FHeight, 48);
  // The rectangle starts at the screen's origin and takes its size from the system metrics; no
  // window frame or offset enters into it.
  EXPECT_EQ(display.FScreenRect,
            (RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));

  DDSURFACEDESC2 desc;
  desc.dwSize = kDDSurfaceDesc2Size;
  ASSERT_EQ(display.FBackBuffer->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_NE(desc.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER, 0u);
  EXPECT_EQ(desc.dwWidth, 64u);
  EXPECT_EQ(desc.dwHeight, 48u);
  // In this 16-bit mode red is the top five bits, which is why the raw value 0xF800 passed to
  // Clear below means pure red.
  EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, 0xF800u);
  EXPECT_TRUE(host().Window(host().WindowIds().back())->fullScreen);

  // Presenting flips: the cleared back buffer becomes the window's full-screen picture.
  ASSERT_EQ(display.Clear(0xF800), DD_OK);
  ASSERT_EQ(display.ShowBackBuffer(), DD_OK);
  const WindowPixels* pixels = GetWindowPixels(hwnd);
  ASSERT_EQ(pixels->width, 64);
  ASSERT_EQ(pixels->height, 48);
  // The window's picture is 32-bit: the five set red bits of 0xF800 are widened to 0xFF, giving
  // 0x00FF0000, while the primary still holds the raw 16-bit value.
  EXPECT_EQ(test_support::WindowPicture(hwnd), std::vector<uint32_t>(64 * 48, 0x00FF0000));
  EXPECT_EQ(ReadAll(display.FFrontBuffer.Get())[0], 0xF800u);

  // Tear-down goes back to the normal level, which gives the screen back.
  display.DestroyObjects();
  EXPECT_FALSE(host().Window(host().WindowIds().back())->fullScreen);
}

// A second, created display supplies a valid surface, so the errors come from the state of the
// uncreated one and not from the arguments.
TEST_F(DisplayTest, CallsBeforeCreationFail) {
  HWND hwnd = MakeWindow(20, 20, 160, 120);
  TDisplay other;
  ASSERT_EQ(other.CreateWindowedDisplay(hwnd, 8, 8, 40, 60), S_OK);
  std::unique_ptr<TSurface> surface;
  ASSERT_EQ(other.CreateSurface(&surface, 4, 4), S_OK);

  TDisplay display;
  EXPECT_EQ(display.Clear(0), E_POINTER);
  EXPECT_EQ(display.Blt(0, 0, surface.get(), nullptr), E_POINTER);
  // The null source is noticed before the lack of a back buffer, so the result is E_INVALIDARG
  // although the display is not created either.
  EXPECT_EQ(display.Blt(0, 0, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(display.BltFast(0, 0, surface->FDDSurface.Get(), nullptr, DDBLTFAST_WAIT), E_POINTER);
  EXPECT_EQ(display.ShowBackBuffer(), E_POINTER);
  ComPtr<IDirectDraw7> dd;
  display.GetDirectDraw(dd);
  EXPECT_FALSE(dd);

  // Surface makers: no DirectDraw object, and the out argument is emptied.
  std::unique_ptr<TSurface> out;
  // The out pointer is filled again before each maker is called; without that, finding it null
  // would not show that the call emptied it.
  ASSERT_EQ(other.CreateSurface(&out, 4, 4), S_OK);
  EXPECT_EQ(display.CreateSurface(&out, 4, 4), E_POINTER);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(other.CreateSurface(&out, 4, 4), S_OK);
  // This maker reports E_INVALIDARG where CreateSurface gives E_POINTER. A name that cannot be
  // loaded would give E_FAIL, so the DirectDraw object is checked before the bitmap is looked for.
  EXPECT_EQ(display.CreateSurfaceFromBitmap(&out, "Any.bmp", 0, 0), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(other.CreateSurface(&out, 4, 4), S_OK);
  EXPECT_EQ(display.CreateSurfaceFromText(&out, nullptr, "Any", clBlack, clWhite), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
}

TEST_F(DisplayTest, GetDirectDrawHandsOutACountedReference) {
  HWND hwnd = MakeWindow(20, 20, 160, 120);
  ComPtr<IDirectDraw7> dd;
  {
    TDisplay display;
    ASSERT_EQ(display.CreateWindowedDisplay(hwnd, 8, 8, 40, 60), S_OK);
    display.GetDirectDraw(dd);
    EXPECT_EQ(dd.Get(), display.FDirectDraw.Get());
  }
  // Ours outlives the display's.
  EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 1);
  // A successful call shows that the object still works after its display is gone, not just that
  // it is still counted.
  EXPECT_EQ(dd->RestoreAllSurfaces(), DD_OK);
  dd.Reset();
  EXPECT_EQ(ddraw::LiveDirectDrawObjects(), 0);
}

// The layout number is chosen from the bit count and, at 16 bits, from the colour masks as well.
// Two quite different 16-bit formats share 3, the value for masks that are neither 5-5-5 nor 5-6-5
// with red on top.
TEST_F(DisplayTest, PixelLayoutFollowsTheDisplayFormat) {
  struct Case {
    const char* name;
    int bits;
    uint32_t red, green, blue;
    uint8_t layout;
  };
  const Case cases[] = {
      {"5-5-5", 16, 0x7C00, 0x03E0, 0x001F, 1},
      {"5-6-5", 16, 0xF800, 0x07E0, 0x001F, 2},
      {"5-6-5 blue high", 16, 0x001F, 0x07E0, 0xF800, 3},
      {"4-4-4", 16, 0x0F00, 0x00F0, 0x000F, 3},
      {"24", 24, 0, 0, 0, 4},
      {"32", 32, 0, 0, 0, 5},
  };
  // Layout 0 (another bit count) cannot arise: the display has no such format.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The format has to be set before the display is made, because the display and its surfaces
    // take theirs from it.
    ASSERT_TRUE(ddraw::SetDefaultDisplayFormat(c.bits, c.red, c.green, c.blue));
    HWND hwnd = MakeWindow(20, 20, 160, 120);
    TDisplay display;
    ASSERT_EQ(display.CreateWindowedDisplay(hwnd, 8, 8, 40, 60), S_OK);
    std::unique_ptr<TSurface> surface;
    ASSERT_EQ(display.CreateSurface(&surface, 7, 3), S_OK);
    EXPECT_EQ(surface->FPixelLayout, c.layout);
    EXPECT_EQ(surface->FDesc.dwSize, kDDSurfaceDesc2Size);
    EXPECT_EQ(surface->FDesc.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(c.bits));
    EXPECT_EQ(surface->FWidth, 7);
    EXPECT_EQ(surface->FHeight, 3);
    EXPECT_FALSE(surface->IsColorKeyed());
  }
}

}  // namespace
