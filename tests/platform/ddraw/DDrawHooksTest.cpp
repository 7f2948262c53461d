// Recovery paths: lost surfaces and restoring them, a busy blitter, and named calls made to fail.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/ddraw/DDrawFixture.h"

namespace {

using ddraw_test::DDrawTest;

// Loses two written surfaces at once and checks that calls on the first report the loss. Restoring
// it alone makes it usable again, yet a blit into it still fails while its source is lost, so
// recovery has to cover both ends of a copy.
TEST_F(DDrawTest, LostSurfacesRefuseWorkUntilRestoredWithZeroedMemory) {
  auto dd = MakeDirectDraw();
  auto a = MakeOffscreen(dd.Get(), 2, 1);
  auto b = MakeOffscreen(dd.Get(), 2, 1);
  WriteAll(a.Get(), {5, 6});
  WriteAll(b.Get(), {7, 8});
  ddraw::LoseAllSurfaces();

  DDBLTFX fx;
  fx.dwSize = sizeof(DDBLTFX);
  DDSURFACEDESC2 desc;
  // Both structures carry their size, so a refusal below comes from the loss and not from a
  // malformed argument.
  desc.dwSize = kDDSurfaceDesc2Size;
  HDC dc = nullptr;
  struct Case {
    const char* name;
    std::function<HRESULT()> call;
  };
  const Case cases[] = {
      {"IsLost", [&] { return a->IsLost(); }},
      {"Blt", [&] { return a->Blt(nullptr, b.Get(), nullptr, DDBLT_WAIT, nullptr); }},
      {"Blt fill", [&] { return a->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx); }},
      {"BltFast", [&] { return a->BltFast(0, 0, b.Get(), nullptr, DDBLTFAST_WAIT); }},
      {"Lock", [&] { return a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr); }},
      {"GetDC", [&] { return a->GetDC(&dc); }},
  };
  // None of the cases restores anything, so each call meets the same lost surface.
  for (const Case& c : cases) EXPECT_EQ(c.call(), DDERR_SURFACELOST) << c.name;

  ASSERT_EQ(a->Restore(), DD_OK);
  EXPECT_EQ(a->IsLost(), DD_OK);
  // The 5 and 6 written before the loss are gone. Restore gives back memory, not content, so a
  // caller has to draw its picture again.
  EXPECT_EQ(ReadAll(a.Get()), (std::vector<uint32_t>{0, 0}));
  // The source is still lost.
  EXPECT_EQ(a->BltFast(0, 0, b.Get(), nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
  // The object reaches b, which was never restored by itself; a, already restored, does not make
  // the call fail.
  ASSERT_EQ(dd->RestoreAllSurfaces(), DD_OK);
  EXPECT_EQ(b->IsLost(), DD_OK);
  EXPECT_EQ(a->BltFast(0, 0, b.Get(), nullptr, DDBLTFAST_WAIT), DD_OK);
}

// Losing is global but restoring goes by object: both surfaces are lost together, and the one made
// by the second object stays lost after the first has restored its own.
TEST_F(DDrawTest, RestoreAllSurfacesTouchesOnlyItsOwnObject) {
  auto first = MakeDirectDraw();
  auto second = MakeDirectDraw();
  auto mine = MakeOffscreen(first.Get(), 1, 1);
  auto theirs = MakeOffscreen(second.Get(), 1, 1);
  ddraw::LoseAllSurfaces();
  ASSERT_EQ(first->RestoreAllSurfaces(), DD_OK);
  EXPECT_EQ(mine->IsLost(), DD_OK);
  EXPECT_EQ(theirs->IsLost(), DDERR_SURFACELOST);
}

TEST_F(DDrawTest, FlippingChainIsLostAndRestoredTogether) {
  HWND hwnd = MakeWindow();
  // The chain below needs the exclusive level; asking for one while windowed is refused with
  // DDERR_NOEXCLUSIVEMODE.
  auto dd = MakeDirectDraw(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  ASSERT_EQ(dd->SetDisplayMode(2, 2, 32, 0, 0), DD_OK);
  DDSURFACEDESC2 desc = test_support::FlippingChainDesc();
  ComPtr<IDirectDrawSurface7> primary;
  ASSERT_EQ(dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  DDSCAPS2 caps = test_support::BackBufferCaps();
  ComPtr<IDirectDrawSurface7> back;
  ASSERT_EQ(primary->GetAttachedSurface(&caps, back.ReleaseAndGetAddressOf()), DD_OK);
  ddraw::LoseAllSurfaces();
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  // Only the primary is restored. The back buffer comes back with it, and the flip that was
  // refused before now works.
  ASSERT_EQ(primary->Restore(), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
}

// StillDrawing(2) arms two refusals, and each refused Blt uses up one. The BltFast in between
// succeeds without touching the count, so the second Blt is still refused and the third goes
// through. DDBLT_WAIT does not turn a refusal into waiting.
TEST_F(DDrawTest, StillDrawingAnswersTheNextBlitsAndFlipsThenStops) {
  auto dd = MakeDirectDraw();
  auto a = MakeOffscreen(dd.Get(), 1, 1);
  auto b = MakeOffscreen(dd.Get(), 1, 1);
  WriteAll(b.Get(), {9});
  ddraw::StillDrawing(2);
  EXPECT_EQ(a->Blt(nullptr, b.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_WASSTILLDRAWING);
  // BltFast is not part of it.
  EXPECT_EQ(a->BltFast(0, 0, b.Get(), nullptr, DDBLTFAST_WAIT), DD_OK);
  EXPECT_EQ(a->Blt(nullptr, b.Get(), nullptr, DDBLT_WAIT, nullptr), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(a->Blt(nullptr, b.Get(), nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(ReadAll(a.Get()), std::vector<uint32_t>{9});
}

// Arms one failure by name, then makes the same call twice: the first must return the armed code,
// the second must succeed. Since each call also runs for real, the lambdas undo what a success
// leaves behind; otherwise later cases or the live counts at the end would be wrong.
TEST_F(DDrawTest, FailNextFailsExactlyTheNamedCallsOnce) {
  HWND hwnd = MakeWindow();
  auto dd = MakeDirectDraw(hwnd);
  auto a = MakeOffscreen(dd.Get(), 2, 2);
  auto b = MakeOffscreen(dd.Get(), 2, 2);
  DDSURFACEDESC2 offscreen = test_support::OffscreenDesc(2, 2);
  DDSURFACEDESC2 lockDesc;
  lockDesc.dwSize = kDDSurfaceDesc2Size;
  DDCOLORKEY key{0, 0};
  HDC dc = nullptr;
  IDirectDrawSurface7* made = nullptr;
  IDirectDrawClipper* clipper = nullptr;
  ComPtr<IDirectDrawClipper> held;
  ASSERT_EQ(dd->CreateClipper(0, held.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  struct Case {
    const char* operation;
    std::function<HRESULT()> call;
  };
  const Case cases[] = {
      {"DirectDrawCreateEx",
       [&] {
         void* raw = nullptr;
         const HRESULT hr = DirectDrawCreateEx(nullptr, &raw, IID_IDirectDraw7, nullptr);
         if (raw != nullptr) static_cast<IDirectDraw7*>(raw)->Release();
         return hr;
       }},
      {"SetCooperativeLevel", [&] { return dd->SetCooperativeLevel(hwnd, DDSCL_NORMAL); }},
      {"CreateSurface",
       [&] {
         const HRESULT hr = dd->CreateSurface(&offscreen, &made, nullptr);
         if (made != nullptr) made->Release();
         // The pointer is captured by reference and outlives the call. Clearing it keeps a later
         // call that leaves it untouched from releasing the same surface twice.
         made = nullptr;
         return hr;
       }},
      {"CreateClipper",
       [&] {
         const HRESULT hr = dd->CreateClipper(0, &clipper, nullptr);
         if (clipper != nullptr) clipper->Release();
         clipper = nullptr;
         return hr;
       }},
      {"SetHWnd", [&] { return held->SetHWnd(0, hwnd); }},
      {"SetClipper", [&] { return a->SetClipper(held.Get()); }},
      {"Blt", [&] { return a->Blt(nullptr, b.Get(), nullptr, DDBLT_WAIT, nullptr); }},
      {"BltFast", [&] { return a->BltFast(0, 0, b.Get(), nullptr, DDBLTFAST_WAIT); }},
      {"GetDC",
       [&] {
         const HRESULT hr = a->GetDC(&dc);
         // A context left open would keep the surface busy and make the later Lock case fail.
         // After a failure there is none to give back.
         if (hr == DD_OK) {
           EXPECT_EQ(a->ReleaseDC(dc), DD_OK);
         }
         return hr;
       }},
      {"SetColorKey", [&] { return a->SetColorKey(DDCKEY_SRCBLT, &key); }},
      {"Lock",
       [&] {
         const HRESULT hr = a->Lock(nullptr, &lockDesc, DDLOCK_WAIT, nullptr);
         if (hr == DD_OK) {
           EXPECT_EQ(a->Unlock(nullptr), DD_OK);
         }
         return hr;
       }},
      {"Restore", [&] { return a->Restore(); }},
  };
  constexpr HRESULT kCode = DDERR_EXCEPTION;
  for (const Case& c : cases) {
    ddraw::FailNext(c.operation, kCode);
    EXPECT_EQ(c.call(), kCode) << c.operation;
    EXPECT_EQ(c.call(), DD_OK) << c.operation << " fails only once";
  }
  // What remains is a, b and the held clipper: the failed calls made no objects, and those from
  // the successful calls were released.
  EXPECT_EQ(ddraw::LiveSurfaces(), 2);
  EXPECT_EQ(ddraw::LiveClippers(), 1);
}

// Covers the named calls that need a full-screen object, and checks that a failed call has no side
// effects.
TEST_F(DDrawTest, FailNextReachesFullScreenCalls) {
  HWND hwnd = MakeWindow();
  auto dd = MakeDirectDraw(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  ddraw::FailNext("SetDisplayMode", DDERR_INVALIDMODE);
  EXPECT_EQ(dd->SetDisplayMode(4, 4, 32, 0, 0), DDERR_INVALIDMODE);
  // A refused mode change must leave the window as it was, not half switched to full screen.
  EXPECT_FALSE(host().Window(host().WindowIds().back())->fullScreen);
  ASSERT_EQ(dd->SetDisplayMode(4, 4, 32, 0, 0), DD_OK);
  DDSURFACEDESC2 desc = test_support::FlippingChainDesc();
  ComPtr<IDirectDrawSurface7> primary;
  ASSERT_EQ(dd->CreateSurface(&desc, primary.ReleaseAndGetAddressOf(), nullptr), DD_OK);
  DDSCAPS2 caps = test_support::BackBufferCaps();
  ComPtr<IDirectDrawSurface7> back;
  ddraw::FailNext("GetAttachedSurface", DDERR_GENERIC);
  EXPECT_EQ(primary->GetAttachedSurface(&caps, back.ReleaseAndGetAddressOf()), DDERR_GENERIC);
  EXPECT_FALSE(back);
  ddraw::FailNext("Flip", DDERR_GENERIC);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_GENERIC);
  // The armed Flip failure was spent by the call above, so this refusal comes from StillDrawing
  // alone. It counts flips as well as Blt calls.
  ddraw::StillDrawing(1);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_WASSTILLDRAWING);
  EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
}

}  // namespace
