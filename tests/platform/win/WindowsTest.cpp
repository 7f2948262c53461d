// The window system on the headless host: tick steps, frame geometry, styles, moves, the work
// area, capture and pixels handed to the host.
#include <gtest/gtest.h>

#include <map>

#include "platform/win/WinApi.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Creates windows through the Win32-style calls and compares what those calls report with what the
// headless host recorded. MakeWindow notes every handle in created_ and pairs it with the host's
// id for it, so a test can look at the same window from both sides. TearDown destroys whatever is
// still listed, which is why a test that destroys its windows itself clears created_ first.
class WindowsTest : public test_support::HeadlessTest {
 protected:
  HWND MakeWindow(int x = 91, int y = 47, int w = 840, int h = 655) {
    HWND hwnd = CreateWindowEx(0, "Test", "Korvane", WS_OVERLAPPEDWINDOW, x, y, w, h, nullptr,
                               nullptr, GetModuleHandle(nullptr), nullptr);
    created_.push_back(hwnd);
    // The newest id is last in the host's list, so it must be read before another window is made.
    hostIds_[hwnd] = host().WindowIds().back();  // the host window made for it
    return hwnd;
  }
  void TearDown() override {
    for (HWND hwnd : created_) DestroyWindow(hwnd);
    test_support::HeadlessTest::TearDown();
  }
  // Throws for a handle that MakeWindow did not create, such as a child made directly.
  int HostId(HWND hwnd) { return hostIds_.at(hwnd); }
  std::vector<HWND> created_;
  std::map<HWND, int> hostIds_;
};

TEST_F(WindowsTest, TickCountMovesInSystemTimerSteps) {
  struct Case {
    uint64_t micros;
    DWORD tick;
  };
  // The tick moves once per 15625 us (1/64 s) and drops the fraction: 46875 us is three steps,
  // 46.875 ms, so 46. One microsecond short of the first step still reads 0.
  const Case cases[] = {{0, 0},          {15624, 0},      {15625, 15},      {31250, 31},
                        {46875, 46},     {62500, 62},     {1000000, 1000},  {1015625, 1015},
                        {2000000, 2000}, {10015625, 10015}};
  uint64_t now = 0;
  for (const Case& c : cases) {
    // The host takes a difference, so the cases must ascend; a smaller time would wrap in unsigned
    // arithmetic.
    host().AdvanceMicros(c.micros - now);
    now = c.micros;
    EXPECT_EQ(GetTickCount(), c.tick) << "at " << c.micros << " us";
  }
}

TEST_F(WindowsTest, OuterRectangleIsClientPlusFrame) {
  HWND hwnd = MakeWindow();
  RECT outer, client;
  ASSERT_TRUE(GetWindowRect(hwnd, &outer));
  ASSERT_TRUE(GetClientRect(hwnd, &client));
  EXPECT_EQ(outer, (RECT{91, 47, 931, 702}));
  // The frame takes 4 pixels at the left, right and bottom and 24 at the top: 840 - 8 = 832 and
  // 655 - 28 = 627.
  EXPECT_EQ(client, (RECT{0, 0, 832, 627}));
  POINT p{10, 20};
  ASSERT_TRUE(ClientToScreen(hwnd, &p));
  EXPECT_EQ(p, (POINT{91 + 4 + 10, 47 + 24 + 20}));
  ASSERT_TRUE(ScreenToClient(hwnd, &p));
  EXPECT_EQ(p, (POINT{10, 20}));

  const auto* shown = host().Window(HostId(hwnd));
  ASSERT_NE(shown, nullptr);
  // The host places the client area, not the outer frame: 91 + 4 = 95 and 47 + 24 = 71.
  EXPECT_EQ(shown->x, 95);
  EXPECT_EQ(shown->y, 71);
  EXPECT_EQ(shown->caption, "Korvane");
}

TEST_F(WindowsTest, ChildWindowsAreRectanglesInTheirParent) {
  HWND parent = MakeWindow(100, 100, 408, 328);
  // Not added to created_, because destroying the parent must take it along.
  HWND child = CreateWindowEx(0, "Panel", "", WS_CHILD, 16, 8, 200, 100, parent, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetTopLevelWindow(child), parent);
  // A child has no buffer of its own; it shares its parent's pixels.
  EXPECT_EQ(GetWindowPixels(child), GetWindowPixels(parent));
  RECT r;
  ASSERT_TRUE(GetWindowRect(child, &r));
  EXPECT_EQ(r, (RECT{100 + 4 + 16, 100 + 24 + 8, 100 + 4 + 16 + 200, 100 + 24 + 8 + 100}));
  DestroyWindow(parent);
  created_.clear();
  EXPECT_FALSE(IsWindow(child)) << "children go with their parent";
}

TEST_F(WindowsTest, StylesRoundTripAndMovesKeepTheSize) {
  HWND hwnd = MakeWindow();
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  EXPECT_NE(static_cast<DWORD>(style) & WS_CAPTION, 0u);
  // Worked out in DWORD because WS_POPUP is the top bit, the sign bit of a LONG.
  style = static_cast<LONG>((static_cast<DWORD>(style) & ~WS_CAPTION) | WS_POPUP);
  SetWindowLong(hwnd, GWL_STYLE, style);
  EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE), style);

  // SWP_NOSIZE must make the call ignore the 1 x 1 size.
  ASSERT_TRUE(SetWindowPos(hwnd, nullptr, -30, -5, 1, 1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  RECT r;
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r, (RECT{-30, -5, -30 + 840, -5 + 655}));
  // -30 + 4: the left frame still counts after the caption bits are gone.
  EXPECT_EQ(host().Window(HostId(hwnd))->x, -26);
}

TEST_F(WindowsTest, DesktopGeometryComesFromTheHost) {
  // Differs from the 1024 x 768 screen, so a mix-up of work area and screen size would show.
  host().SetWorkArea({0, 30, 1024, 740});
  RECT area;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
  EXPECT_EQ(area, (RECT{0, 30, 1024, 740}));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA, 0, nullptr, 0));
}

TEST_F(WindowsTest, CallsOnUnknownWindowsFailCleanly) {
  HWND hwnd = MakeWindow();
  DestroyWindow(hwnd);
  created_.clear();
  RECT r;
  POINT p;
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(GetWindowRect(hwnd, &r));
  EXPECT_FALSE(ClientToScreen(hwnd, &p));
  EXPECT_FALSE(SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE));
  EXPECT_EQ(GetWindowLong(hwnd, GWL_STYLE), 0);
  EXPECT_EQ(GetWindowPixels(hwnd), nullptr);
  EXPECT_EQ(SetCapture(hwnd), nullptr);
  // SetCapture returns the previous holder, null here in any case, so only this line shows that
  // the dead window did not take the capture.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowsTest, DirtyPixelsReachTheHostOnFlush) {
  HWND hwnd = MakeWindow(0, 0, 8 + 4, 28 + 3);  // client 4 x 3
  ShowWindow(hwnd, SW_SHOW);
  WindowPixels* pixels = GetWindowPixels(hwnd);
  ASSERT_NE(pixels, nullptr);
  ASSERT_EQ(pixels->width, 4);
  ASSERT_EQ(pixels->height, 3);
  // Row 1, column 1 of a picture 4 wide is index 1 * 4 + 1 = 5 in the host's copy.
  pixels->Row(1)[1] = 0x00123456;
  MarkWindowDirty(hwnd);
  FlushWindows();
  const auto* shown = host().Window(HostId(hwnd));
  ASSERT_EQ(shown->pictureWidth, 4);
  EXPECT_EQ(shown->picture[5], 0x00123456u);
  const int presents = shown->presentCount;
  FlushWindows();
  EXPECT_EQ(shown->presentCount, presents) << "nothing changed, nothing presented";
}

TEST_F(WindowsTest, MessageBoxesDecodeWindows1251) {
  HWND hwnd = MakeWindow();
  // "Привет" in Windows-1251.
  EXPECT_EQ(MessageBox(hwnd, "\xCF\xF0\xE8\xE2\xE5\xF2", "Korvane", MB_OK | MB_ICONSTOP), IDOK);
  // Stops the test before the indexing below if no box was recorded.
  ASSERT_EQ(host().MessageBoxes().size(), 1u);
  EXPECT_EQ(host().MessageBoxes()[0].text, "Привет");
  EXPECT_EQ(host().MessageBoxes()[0].caption, "Korvane");
  EXPECT_EQ(host().MessageBoxes()[0].type, MB_OK | MB_ICONSTOP);
}

}  // namespace
