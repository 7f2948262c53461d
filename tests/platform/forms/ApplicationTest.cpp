// The application loop on the headless host: the idle handler once per tick without spinning,
// exceptions reaching the error box while the loop goes on, and closing ending the run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/forms/Forms.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Runs TApplication on the headless host's virtual clock. Each test sets its handlers, schedules
// input and a click on the close box at chosen microseconds, and then calls Run, which returns
// once a close is accepted. The outcome is read afterwards from the host: its clock, its waited
// time and the message boxes it recorded. The close must be scheduled before Run, since nothing
// else here ends the loop.
class TTestForm : public TForm {
 public:
  explicit TTestForm(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(10, 10, 208, 128);
    SetCaption("Test");
  }
};

class ApplicationTest : public test_support::HeadlessTest {
 protected:
  int HostWindow() { return host().WindowIds().front(); }
  void CloseAt(uint64_t micros) {
    // The window is looked up when the click is due, not when it is scheduled. It must exist by
    // then, as front() needs a non-empty list.
    host().ScheduleAt(micros, [this] { host().ClickCloseBox(HostWindow()); });
  }
};

TEST_F(ApplicationTest, IdleRunsOncePerTickAndTheLoopSleepsBetween) {
  TApplication app;
  TTestForm* form = nullptr;
  app.CreateForm(form);
  std::vector<DWORD> ticks;
  app.OnIdle = [&](TObject*, bool& Done) {
    ticks.push_back(GetTickCount());
    // False asks for another idle call on the next tick; true makes the loop wait for a message,
    // as the next test shows.
    Done = false;
  };
  CloseAt(1000000);
  app.Run();
  // 64 calls in 1,000,000 microseconds make a tick of about 15.6 ms. The upper bound leaves room
  // for calls at both ends.
  ASSERT_GE(ticks.size(), 64u);
  EXPECT_LE(ticks.size(), 66u) << "one call per tick over one second";
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NE(ticks[i], ticks[i - 1]) << "call " << i;
  // All the virtual second was spent waiting, none burned by calls on an unchanged tick.
  EXPECT_GE(host().WaitedMicros(), 990000u);
}

TEST_F(ApplicationTest, IdleThatIsDoneWaitsForInput) {
  TApplication app;
  TTestForm* form = nullptr;
  app.CreateForm(form);
  int calls = 0;
  app.OnIdle = [&](TObject*, bool& Done) {
    ++calls;
    Done = true;
  };
  // A single press halfway through wakes the waiting loop, so the calls stay few over two seconds.
  host().ScheduleAt(500000, [this] { host().MouseDownAt(HostWindow(), host::MouseButton::Left, 1, 1); });
  CloseAt(2000000);
  app.Run();
  EXPECT_LE(calls, 4) << "idle again only after each message";
  EXPECT_EQ(host().NowMicros(), 2000000u);
}

TEST_F(ApplicationTest, ExceptionInIdleShowsTheErrorBoxAndTheLoopGoesOn) {
  TApplication app;
  app.Title = "Korvane";
  TTestForm* form = nullptr;
  app.CreateForm(form);
  int calls = 0;
  app.OnIdle = [&](TObject*, bool& Done) {
    ++calls;
    // Just the third call throws. At about 15.6 ms a tick, half a second has room for some 32
    // calls, so more than 20 proves that idling resumed.
    if (calls == 3) throw std::runtime_error("ProcessNextFrame: The surface is lost");
    Done = false;
  };
  CloseAt(500000);
  app.Run();
  ASSERT_EQ(host().MessageBoxes().size(), 1u);
  // The thrown text has no full stop; the box adds one.
  EXPECT_EQ(host().MessageBoxes()[0].text, "ProcessNextFrame: The surface is lost.");
  EXPECT_EQ(host().MessageBoxes()[0].caption, "Korvane");
  EXPECT_EQ(host().MessageBoxes()[0].type, MB_OK | MB_ICONSTOP);
  EXPECT_GT(calls, 20) << "the loop went on after the error";
}

class TFailingForm : public TTestForm {
 public:
  explicit TFailingForm(TComponent* AOwner) : TTestForm(AOwner) {
    OnCreate = [this](TObject*) {
      // Counted before the throw, so a value of 1 shows that the handler ran once and was not
      // tried again.
      ++StepsDone;
      throw std::runtime_error("CreateWindowedDisplay: Generic failure.");
    };
  }
  int StepsDone = 0;
};

TEST_F(ApplicationTest, ExceptionInOnCreateIsShownOnceAndTheFormStillOpens) {
  TApplication app;
  TFailingForm* form = nullptr;
  app.CreateForm(form);
  // The pointer must be set even though OnCreate threw.
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->StepsDone, 1);
  ASSERT_EQ(host().MessageBoxes().size(), 1u);
  EXPECT_EQ(host().MessageBoxes()[0].text, "CreateWindowedDisplay: Generic failure.")
      << "a message ending in a full stop keeps it";
  CloseAt(100000);
  app.Run();
  EXPECT_TRUE(host().Window(HostWindow())->visible);
  EXPECT_EQ(host().MessageBoxes().size(), 1u);
}

TEST_F(ApplicationTest, ExceptionInAMouseHandlerIsShownAndTheLoopGoesOn) {
  TApplication app;
  TTestForm* form = nullptr;
  app.CreateForm(form);
  form->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {
    throw std::runtime_error("boom");
  };
  host().ScheduleAt(100000, [this] { host().MouseDownAt(HostWindow(), host::MouseButton::Left, 5, 5); });
  CloseAt(300000);
  app.Run();
  ASSERT_EQ(host().MessageBoxes().size(), 1u);
  EXPECT_EQ(host().MessageBoxes()[0].text, "boom.");
  // The run lasted until the close at 300000, not just until the exception at 100000.
  EXPECT_EQ(host().NowMicros(), 300000u);
}

TEST_F(ApplicationTest, CloseActionDecidesWhetherTheRunEnds) {
  TApplication app;
  TTestForm* form = nullptr;
  app.CreateForm(form);
  int closes = 0;
  form->OnClose = [&](TObject* Sender, TCloseAction& Action) {
    EXPECT_EQ(Sender, form);
    EXPECT_EQ(Action, caHide);
    ++closes;
    // Refusing the first close keeps the loop running, so Run ends at 200000 and not at 100000.
    // The second close leaves Action at caHide, which lets the run end.
    if (closes == 1) Action = caNone;  // the first close is refused
  };
  CloseAt(100000);
  CloseAt(200000);
  app.Run();
  EXPECT_EQ(closes, 2);
  EXPECT_EQ(host().NowMicros(), 200000u);
  EXPECT_TRUE(host().MessageBoxes().empty());
}

}  // namespace
