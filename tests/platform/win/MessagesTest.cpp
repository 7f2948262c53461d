// The message queue: host events become messages, capture redirects the mouse, WM_PAINT waits
// for an empty queue, and waiting moves only as far as the next tick.
#include <gtest/gtest.h>

#include "platform/win/WinApi.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Feeds events to one visible window through the host, which knows it as hostId_, and reads the
// resulting messages with PeekMessage, where the same window is hwnd_. SetUp empties the queue
// after creating the window, so the first message a test sees is one it caused itself. Time is the
// host's own clock, which lets the waiting test check exact microseconds.
class MessagesTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    hwnd_ = CreateWindowEx(0, "Test", "T", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 208, 128,
                           nullptr, nullptr, nullptr, nullptr);
    // The newest window's id is last in the list, so it is read before anything else creates a
    // window.
    hostId_ = host().WindowIds().back();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void TearDown() override {
    DestroyWindow(hwnd_);
    test_support::HeadlessTest::TearDown();
  }
  HWND hwnd_ = nullptr;
  int hostId_ = 0;
};

TEST_F(MessagesTest, MouseEventsArriveInClientCoordinates) {
  host().MouseDownAt(hostId_, host::MouseButton::Right, 12, 34);
  host().MouseUpAt(hostId_, host::MouseButton::Middle, -3, 7);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, hwnd_);
  EXPECT_EQ(msg.message, WM_RBUTTONDOWN);
  EXPECT_EQ(GET_X_LPARAM(msg.lParam), 12);
  EXPECT_EQ(GET_Y_LPARAM(msg.lParam), 34);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_MBUTTONUP);
  // The coordinates are packed as signed 16-bit halves of lParam; read as unsigned, -3 would come
  // back as 65533.
  EXPECT_EQ(GET_X_LPARAM(msg.lParam), -3) << "negative coordinates survive packing";
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, CaptureTakesTheMouseFromOtherWindows) {
  HWND other = CreateWindowEx(0, "Test", "O", WS_VISIBLE, 500, 500, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
  const int otherId = host().WindowIds().back();
  SetCapture(hwnd_);
  EXPECT_EQ(GetCapture(), hwnd_);
  host().MouseUpAt(otherId, host::MouseButton::Left, 1, 1);
  MSG msg;
  // Passes over paints of the new visible window and stops with msg holding the first message of
  // another kind.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_PAINT) {
  }
  EXPECT_EQ(msg.message, WM_LBUTTONUP);
  EXPECT_EQ(msg.hwnd, hwnd_);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(other);
}

TEST_F(MessagesTest, DraggingMovesTheWindowAndClosingAsks) {
  // The host places the client area, while GetWindowRect reports the outer frame, 4 pixels further
  // left and 24 higher: (300, 200) gives (296, 176).
  host().DragWindowTo(hostId_, 300, 200);
  host().ClickCloseBox(hostId_);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_MOVE);
  RECT r;
  GetWindowRect(hwnd_, &r);
  EXPECT_EQ(r.left, 300 - 4);
  EXPECT_EQ(r.top, 200 - 24);
  EXPECT_EQ(r.right - r.left, 208);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_CLOSE);
  EXPECT_TRUE(IsWindow(hwnd_)) << "closing is the program's decision";
}

TEST_F(MessagesTest, PaintComesOnlyWhenNothingElseWaits) {
  InvalidateRect(hwnd_, nullptr, TRUE);
  // Posted after the invalidation, yet it must come out first.
  PostMessage(hwnd_, WM_CLOSE, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_CLOSE);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  // Taking the WM_PAINT is enough to end it here; on Windows itself it would keep coming until
  // BeginPaint or ValidateRect cleared the region.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "one paint per invalidation";
  PostQuitMessage(3);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

// An exposed window still has its picture and is only shown again; a lost picture must be
// painted anew first.
TEST_F(MessagesTest, ExposedPicturesAreShownAgainAndLostOnesPaintedAnew) {
  struct Case {
    host::HostEvent::Type event;
    bool paints;
  };
  const Case cases[] = {{host::HostEvent::Type::WindowExposed, false},
                        {host::HostEvent::Type::PictureLost, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    FlushWindows();
    // Counted after the flush, so that drawing left over from before is not mistaken for an answer
    // to the event.
    const int presents = host().Window(hostId_)->presentCount;
    host().PushEvent({c.event, hostId_, 0, host::MouseButton::Left, 0, 0});
    bool painted = false;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      painted |= msg.message == WM_PAINT && msg.hwnd == hwnd_;
    }
    EXPECT_EQ(painted, c.paints);
    FlushWindows();
    // Both cases end in exactly one more present, whether or not a paint came before it.
    EXPECT_EQ(host().Window(hostId_)->presentCount, presents + 1);
  }
}

TEST_F(MessagesTest, WaitingForTheTickMovesTheClockToTheNextStepOnly) {
  host().AdvanceMicros(20000);  // tick 15, next step at 31250 us
  const DWORD tick = GetTickCount();
  ASSERT_EQ(tick, 15u);
  // Steps are 15625 us apart: 20000 lies in the step begun at 15625, and the wait stops at 2 *
  // 15625 = 31250, which reads as tick 31.
  WaitMessageOrTick(tick);
  EXPECT_EQ(host().NowMicros(), 31250u);
  EXPECT_EQ(GetTickCount(), 31u);

  // A pending message ends the wait at once.
  PostMessage(hwnd_, WM_CLOSE, 0, 0);
  // Without the pending message the clock would have gone on to 46875.
  WaitMessageOrTick(GetTickCount());
  EXPECT_EQ(host().NowMicros(), 31250u);

  // Input scheduled before the next step ends the wait when it comes.
  MSG msg;
  // Removes the WM_CLOSE, which would otherwise end the next wait at once as well.
  PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
  // 40000 falls between the steps at 31250 and 46875, so only the click can stop the clock there.
  host().ScheduleAt(40000, [this] { host().MouseDownAt(hostId_, host::MouseButton::Left, 1, 1); });
  WaitMessageOrTick(GetTickCount());
  EXPECT_EQ(host().NowMicros(), 40000u);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
}

}  // namespace
