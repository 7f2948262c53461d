// Shared helpers of the DirectDraw tests: a DirectDraw object on the headless host, surfaces,
// and raw pixel access through Lock.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawTestHooks.h"
#include "tests/support/HeadlessFixture.h"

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

  static DDSURFACEDESC2 OffscreenDesc(int width, int height) {
    DDSURFACEDESC2 desc;
    desc.dwSize = kDDSurfaceDesc2Size;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    return desc;
  }

  ComPtr<IDirectDrawSurface7> MakeOffscreen(IDirectDraw7* dd, int width, int height) {
    DDSURFACEDESC2 desc = OffscreenDesc(width, height);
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

  // Raw pixels of a surface, row by row; the surface is width x height of bytes-per-pixel size.
  static std::vector<uint32_t> ReadAll(IDirectDrawSurface7* surface) {
    DDSURFACEDESC2 desc;
    desc.dwSize = kDDSurfaceDesc2Size;
    std::vector<uint32_t> out;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return out;
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
      const uint8_t* row =
          static_cast<uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
      for (DWORD x = 0; x < desc.dwWidth; ++x) {
        uint32_t v = 0;
        for (int b = 0; b < bytes; ++b) v |= static_cast<uint32_t>(row[x * bytes + b]) << (8 * b);
        out.push_back(v);
      }
    }
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
    return out;
  }

  static void WriteAll(IDirectDrawSurface7* surface, const std::vector<uint32_t>& values) {
    DDSURFACEDESC2 desc;
    desc.dwSize = kDDSurfaceDesc2Size;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    ASSERT_EQ(values.size(), static_cast<size_t>(desc.dwWidth) * desc.dwHeight);
    size_t i = 0;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
      uint8_t* row =
          static_cast<uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
      for (DWORD x = 0; x < desc.dwWidth; ++x, ++i) {
        for (int b = 0; b < bytes; ++b)
          row[x * bytes + b] = static_cast<uint8_t>(values[i] >> (8 * b));
      }
    }
    ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
  }

 private:
  std::vector<HWND> windows_;
};

}  // namespace ddraw_test
