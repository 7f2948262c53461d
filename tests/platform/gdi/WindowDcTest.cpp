// Window device contexts draw into the window's client pixels (32-bit 0x00RRGGBB, top-down);
// a child window's context draws into its own rectangle of them.
#include <gtest/gtest.h>

#include "tests/platform/gdi/GdiTestUtil.h"

namespace {

TEST(WindowDc, DrawsIntoTheClientPixels) {
  HWND window =
      CreateWindowEx(0, "Form", "Test", WS_OVERLAPPEDWINDOW, 10, 10, 40 + kFrameLeft + kFrameRight,
                     30 + kFrameTop + kFrameBottom, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  const WindowPixels* pixels = GetWindowPixels(window);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(pixels->width, 40);

  EXPECT_EQ(SetPixel(dc, 3, 2, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(pixels->Row(2)[3], 0x00FF0000u);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const RECT rect{38, 28, 50, 50};
  EXPECT_EQ(FillRect(dc, &rect, blue), 1);
  EXPECT_EQ(pixels->Row(29)[39], 0x000000FFu);
  EXPECT_EQ(GetPixel(dc, 39, 29), RGB(0, 0, 255));

  // A memory bitmap copied onto the window, as the display does in windowed mode.
  auto bitmap = gdi_test::MakeDib(gdi_test::k565, 2, 1);
  auto memory = gdi_test::MemoryDC(bitmap.get());
  SetPixel(memory.get(), 1, 0, RGB(0, 255, 0));
  EXPECT_TRUE(BitBlt(dc, 0, 0, 2, 1, memory.get(), 0, 0, SRCCOPY));
  EXPECT_EQ(pixels->Data()[1], 0x0000FF00u);

  HWND child = CreateWindowEx(0, "Panel", "", WS_CHILD | WS_VISIBLE, 5, 6, 10, 4, window, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  HDC childDc = GetDC(child);
  ASSERT_NE(childDc, nullptr);
  EXPECT_EQ(SetPixel(childDc, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(pixels->Row(6)[5], 0x00010203u);
  EXPECT_EQ(SetPixel(childDc, 10, 0, RGB(1, 2, 3)), gdi::CLR_INVALID);  // outside the child
  EXPECT_EQ(ReleaseDC(window, childDc), 0);                             // not that window's context
  EXPECT_EQ(ReleaseDC(child, childDc), 1);

  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_TRUE(DeleteObject(blue));
  DestroyWindow(window);
}

TEST(WindowDc, UnknownWindowHasNoContext) {
  HWND window = CreateWindowEx(0, "Form", "Gone", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);
  EXPECT_EQ(GetDC(window), nullptr);
}

}  // namespace
