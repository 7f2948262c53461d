// Shared helpers of the DirectDraw tests: a DirectDraw object on the headless host, surfaces,
// and raw pixel access through Lock (tests/support's read-back).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawTestHooks.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SurfaceChecks.h"
#include "tests/support/SurfaceDescs.h"

namespace ddraw_test {

class DDrawTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    ddraw::ResetHooks();
  }
  void TearDown() override {
    ddraw::ResetHooks();
    for (HWND hwnd : windows_) DestroyWindow(hwnd);
    test_support::HeadlessTest::TearDown();
  }

  ComPtr<IDirectDraw7> MakeDirectDraw(HWND hwnd = nullptr, DWORD level = DDSCL_NORMAL) {
    void* raw = nullptr;
    EXPECT_EQ(DirectDrawCreateEx(nullptr, &raw, IID_IDirectDraw7, nullptr), DD_OK);
    auto dd = ComPtr<IDirectDraw7>::Adopt(static_cast<IDirectDraw7*>(raw));
    if (dd) {
      EXPECT_EQ(dd->SetCooperativeLevel(hwnd, level), DD_OK);
    }
    return dd;
  }

  ComPtr<IDirectDrawSurface7> MakeOffscreen(IDirectDraw7* dd, int width, int height) {
    DDSURFACEDESC2 desc = test_support::OffscreenDesc(width, height);
    ComPtr<IDirectDrawSurface7> surface;
    EXPECT_EQ(dd->CreateSurface(&desc, surface.ReleaseAndGetAddressOf(), nullptr), DD_OK);
    return surface;
  }

  // Client area 200 x 100 at screen (54, 64).
  HWND MakeWindow() {
    HWND hwnd = CreateWindowEx(0, "Test", "DDraw", WS_OVERLAPPEDWINDOW, 50, 40, 208, 128, nullptr,
                               nullptr, GetModuleHandle(nullptr), nullptr);
    windows_.push_back(hwnd);
    return hwnd;
  }

  // Raw pixels of a surface, row by row, at its own pixel size.
  static std::vector<uint32_t> ReadAll(IDirectDrawSurface7* surface) {
    return test_support::ReadRawPixels(surface);
  }
  static void WriteAll(IDirectDrawSurface7* surface, const std::vector<uint32_t>& values) {
    test_support::WriteRawPixels(surface, values);
  }

 private:
  std::vector<HWND> windows_;
};

}  // namespace ddraw_test
