// A signal or a lost display ends the session the usual way: every shown window gets the
// close box's WM_CLOSE, then WM_QUIT; the program's exit status says how it ended.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include <vector>

#include "platform/host/SessionEnd.h"
#include "platform/win/WinApi.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class SessionEndTest : public test_support::HeadlessTest {
 protected:
  void TearDown() override {
    host::ResetSessionEnd();
    test_support::HeadlessTest::TearDown();
  }
  static std::vector<MSG> Drain() {
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_PAINT) taken.push_back(msg);
      if (msg.message == WM_QUIT) break;
    }
    return taken;
  }
};

TEST_F(SessionEndTest, ASignalClosesEveryShownWindowThenQuits) {
  HWND shown = CreateWindowEx(0, "Test", "A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                              nullptr, nullptr, nullptr, nullptr);
  HWND hidden = CreateWindowEx(0, "Test", "B", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                               nullptr, nullptr, nullptr);
  Drain();
  host::CatchEndSignals();
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_EQ(host::EndSignal(), SIGTERM);

  const std::vector<MSG> taken = Drain();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_CLOSE));
  EXPECT_EQ(taken[0].hwnd, shown);
  EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_QUIT));
  EXPECT_TRUE(Drain().empty()) << "one request ends the session once";
  DestroyWindow(shown);
  DestroyWindow(hidden);
}

TEST_F(SessionEndTest, WithoutARequestNothingIsPosted) {
  HWND shown = CreateWindowEx(0, "Test", "A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                              nullptr, nullptr, nullptr, nullptr);
  Drain();
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(ExitStatusAfterSession(3), 3);
  DestroyWindow(shown);
}

using SessionEndDeathTest = SessionEndTest;

// Each signal the session catches ends the program by that signal once the program has ended
// in order, so whoever started it sees the usual status for it.
TEST_F(SessionEndDeathTest, TheProgramEndsByTheSignalThatAskedForTheEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    EXPECT_EXIT(
        {
          host::CatchEndSignals();
          std::raise(signal);
          std::exit(ExitStatusAfterSession(0));
        },
        testing::KilledBySignal(signal), "")
        << "signal " << signal;
  }
}

TEST_F(SessionEndDeathTest, ALostDisplayIsNamedAndGivesAFailingStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        host::EndForLostDisplay(":42");
        host::EndForLostDisplay(":42");  // said once
        std::exit(ExitStatusAfterSession(0));
      },
      testing::ExitedWithCode(1), "the display :42 is gone: ending\n$");
  EXPECT_EXIT(
      {
        host::EndForLostDisplay(":42");
        std::exit(ExitStatusAfterSession(2));
      },
      testing::ExitedWithCode(2), "") << "a failure of the program's own keeps its status";
}

// An orderly end that blocks (a call still waiting on the dead connection) cannot keep the
// process alive.
TEST_F(SessionEndDeathTest, AnEndThatBlocksAfterALostDisplayIsCutShort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        host::EndForLostDisplay(":42");
        for (;;) pause();
      },
      testing::ExitedWithCode(1), "did not end in time");
}

}  // namespace
