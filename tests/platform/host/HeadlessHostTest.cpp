// The headless host's clock, scheduled actions, waiting, scripted input and message boxes.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/HeadlessHost.h"

namespace {

using host::HeadlessHost;
using host::HostEvent;
using host::MouseButton;
using Type = HostEvent::Type;

// The largest deadline stands for a wait without a time limit.
constexpr uint64_t kForever = std::numeric_limits<uint64_t>::max();

// Returns the queued events oldest first and leaves the queue empty. The wait tests rely on that,
// because a pending event makes WaitUntil return at once.
std::vector<HostEvent> Drain(HeadlessHost& h) {
  std::vector<HostEvent> events;
  HostEvent e;
  while (h.PollEvent(e)) events.push_back(e);
  return events;
}

TEST(HeadlessHostClock, AdvancesFromZeroInMicrosAndTimerTicks) {
  HeadlessHost h;
  EXPECT_EQ(h.NowMicros(), 0u);
  h.AdvanceMicros(250);
  EXPECT_EQ(h.NowMicros(), 250u);
  // 64 ticks are 1,000,000 microseconds, so one tick is 15,625. From 250 the clock goes to
  // 1,000,250, and one more tick makes 1,015,875.
  h.AdvanceTicks(64);  // one second of system timer ticks
  EXPECT_EQ(h.NowMicros(), 1'000'250u);
  h.AdvanceTicks(1);
  EXPECT_EQ(h.NowMicros(), 1'015'875u);
  EXPECT_EQ(h.WaitedMicros(), 0u);  // advancing is not waiting
}

TEST(HeadlessHostClock, ScheduledActionsRunInTimeOrderAtTheirTimes) {
  HeadlessHost h;
  std::vector<std::pair<std::string, uint64_t>> ran;
  // Stores the clock reading with each name, so the test sees both the order of the actions and
  // the time each one saw.
  auto record = [&](const std::string& name) { ran.emplace_back(name, h.NowMicros()); };
  h.ScheduleAt(300, [&] { record("c"); });
  h.ScheduleAt(100, [&] { record("a"); });
  h.ScheduleAt(300, [&] { record("d"); });  // same time: scheduling order
  // Actions added while another runs join the same advance. At clock 200 the one for 50 is overdue
  // and runs first, still reading 200; the one for 250 follows, before those at 300.
  h.ScheduleAt(200, [&] {
    record("b");
    h.ScheduleAt(250, [&] { record("b-later"); });
    h.ScheduleAt(50, [&] { record("b-past"); });  // already passed: runs at once
  });
  // Lies past the first advance, which ends at 1000, so it stays scheduled. The second advance
  // ends at exactly 5000 and runs it, so the end time is included.
  h.ScheduleAt(5000, [&] { record("beyond"); });

  h.AdvanceMicros(1000);

  const std::vector<std::pair<std::string, uint64_t>> expected = {
      {"a", 100}, {"b", 200}, {"b-past", 200}, {"b-later", 250}, {"c", 300}, {"d", 300}};
  EXPECT_EQ(ran, expected);
  // The clock goes on to the requested time although the last action ran at 300.
  EXPECT_EQ(h.NowMicros(), 1000u);

  h.AdvanceMicros(4000);
  ASSERT_EQ(ran.size(), expected.size() + 1);
  EXPECT_EQ(ran.back(), (std::pair<std::string, uint64_t>("beyond", 5000)));
}

TEST(HeadlessHostClock, ActionScheduledForNowRunsOnTheNextAdvanceNotAtOnce) {
  HeadlessHost h;
  h.AdvanceMicros(100);
  int runs = 0;
  // Time 40 has already passed at clock 100, yet ScheduleAt only stores the action. Even an
  // advance of zero is enough to run it.
  h.ScheduleAt(40, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  h.AdvanceMicros(0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(h.NowMicros(), 100u);  // the clock never goes back
}

TEST(HeadlessHostWait, ReachesTheDeadlineWhenNothingHappens) {
  HeadlessHost h;
  int runs = 0;
  h.ScheduleAt(400, [&] { ++runs; });  // an action that queues no event does not wake the wait
  h.WaitUntil(1000);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(h.NowMicros(), 1000u);
  EXPECT_EQ(h.WaitedMicros(), 1000u);
  HostEvent e;
  EXPECT_FALSE(h.PollEvent(e));
}

// A wait runs due actions one after another and ends at the first that leaves an event queued,
// here at 500. The action for 600 stays scheduled for a later wait.
TEST(HeadlessHostWait, StopsAtTheActionThatQueuesAnEvent) {
  HeadlessHost h;
  bool laterRan = false;
  h.ScheduleAt(500, [&] { h.PressKey(30); });
  h.ScheduleAt(600, [&] { laterRan = true; });
  h.WaitUntil(2000);
  EXPECT_EQ(h.NowMicros(), 500u);
  EXPECT_EQ(h.WaitedMicros(), 500u);
  EXPECT_FALSE(laterRan);

  // With the event still pending the next wait returns at once.
  h.WaitUntil(2000);
  EXPECT_EQ(h.NowMicros(), 500u);

  // Taking the event out of the queue is what lets the next wait move the clock again.
  ASSERT_EQ(Drain(h).size(), 1u);
  h.WaitUntil(2000);
  EXPECT_TRUE(laterRan);
  EXPECT_EQ(h.NowMicros(), 2000u);
  // Waited time adds up over the calls: 500, then 0 with the event pending, then 1500.
  EXPECT_EQ(h.WaitedMicros(), 2000u);
}

TEST(HeadlessHostWait, UnboundedWaitRunsTheScheduleThenEndsTheSession) {
  HeadlessHost h;
  h.ScheduleAt(3000, [&] { h.PressKey(44); });
  h.WaitUntil(kForever);
  EXPECT_EQ(h.NowMicros(), 3000u);
  std::vector<HostEvent> events = Drain(h);
  // Exactly one event: the first unbounded wait was woken by the key, so no Quit has been queued
  // yet.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::KeyDown);

  // Nothing left to wake it: a Quit instead of a hang, and the clock stays.
  h.WaitUntil(kForever);
  EXPECT_EQ(h.NowMicros(), 3000u);
  events = Drain(h);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, Type::Quit);
}

TEST(HeadlessHostInput, KeysChangeStateAndQueueEvents) {
  HeadlessHost h;
  h.PressKey(4);
  h.PressKey(511);
  // Key state changes on the press itself, before any event is polled.
  EXPECT_TRUE(h.KeyDown(4));
  EXPECT_TRUE(h.KeyDown(511));
  EXPECT_FALSE(h.KeyDown(5));
  h.ReleaseKey(4);
  EXPECT_FALSE(h.KeyDown(4));

  std::vector<HostEvent> events = Drain(h);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Type::KeyDown);
  EXPECT_EQ(events[0].key, 4);
  EXPECT_EQ(events[1].type, Type::KeyDown);
  EXPECT_EQ(events[1].key, 511);
  EXPECT_EQ(events[2].type, Type::KeyUp);
  EXPECT_EQ(events[2].key, 4);
}

TEST(HeadlessHostInput, OutOfRangeKeysAreIgnored) {
  HeadlessHost h;
  // Valid keys run from 0 to kHostKeyCount - 1, so the count itself is the first one refused at
  // the upper end.
  for (int key : {-1, host::kHostKeyCount, 100000}) {
    h.PressKey(key);
    EXPECT_FALSE(h.KeyDown(key)) << key;
    h.ReleaseKey(key);
  }
  // Neither the presses nor the releases of these keys may queue an event.
  EXPECT_TRUE(Drain(h).empty());
}

TEST(HeadlessHostInput, MouseDragAndCloseEventsCarryWindowAndPosition) {
  HeadlessHost h;
  int w = h.CreateNativeWindow("main", 10, 20, 100, 80);
  h.MouseDownAt(w, MouseButton::Right, 5, 6);
  h.MouseUpAt(w, MouseButton::Middle, 7, 8);
  h.DragWindowTo(w, 300, 200);
  h.ClickCloseBox(w);
  // PushEvent queues a ready-made event as it is, behind those from the calls above.
  h.PushEvent({Type::WindowExposed, w, 0, MouseButton::Left, 0, 0});
  // w is the only window on this host, so w + 1 names none.
  h.DragWindowTo(w + 1, 1, 1);  // no such window: nothing happens
  h.ClickCloseBox(w + 1);

  struct Expected {
    Type type;
    MouseButton button;
    int x, y;
  };
  const Expected expected[] = {{Type::MouseDown, MouseButton::Right, 5, 6},
                               {Type::MouseUp, MouseButton::Middle, 7, 8},
                               {Type::WindowMoved, MouseButton::Left, 300, 200},
                               {Type::CloseRequested, MouseButton::Left, 0, 0},
                               {Type::WindowExposed, MouseButton::Left, 0, 0}};
  std::vector<HostEvent> events = Drain(h);
  // Stops the test on a wrong count, because the loop indexes expected by the position in events.
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, expected[i].type);
    EXPECT_EQ(events[i].window, w);
    EXPECT_EQ(events[i].x, expected[i].x);
    EXPECT_EQ(events[i].y, expected[i].y);
    // Only mouse events are checked for their button; Left in the other rows is filler.
    if (expected[i].type == Type::MouseDown || expected[i].type == Type::MouseUp) {
      EXPECT_EQ(events[i].button, expected[i].button);
    }
  }
  EXPECT_EQ(h.Window(w)->x, 300);  // the drag moved the window itself
  EXPECT_EQ(h.Window(w)->y, 200);
}

// Each call returns at once with the value messageBoxAnswer holds at that moment: 1 by default, 7
// after the test sets it.
TEST(HeadlessHostMessageBox, RecordsEachBoxAndAnswersAsTold) {
  HeadlessHost h;
  EXPECT_EQ(h.ShowMessageBox(1, "Error", "Surface lost", 0x10), 1);
  h.messageBoxAnswer = 7;
  EXPECT_EQ(h.ShowMessageBox(0, "Вопрос", "Выйти?", 0x24), 7);

  // Boxes are kept in call order, with window, caption, text and type just as they were passed,
  // including the non-ASCII strings.
  const auto& boxes = h.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].window, 1);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].text, "Surface lost");
  EXPECT_EQ(boxes[0].type, 0x10u);
  EXPECT_EQ(boxes[1].window, 0);
  EXPECT_EQ(boxes[1].caption, "Вопрос");
  EXPECT_EQ(boxes[1].text, "Выйти?");
  EXPECT_EQ(boxes[1].type, 0x24u);
}

}  // namespace
