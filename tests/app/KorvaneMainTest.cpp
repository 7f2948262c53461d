// The main form: its design values, FormCreate starting the engine, mouse presses reaching the
// engine, the close box ending the program, and a display that cannot be made.
#include "platform/ddraw/DDErrors.h"
#include "platform/ddraw/DDrawTestHooks.h"
#include "tests/app/GameFixture.h"

namespace {

// The game's small test pictures in the current folder, a fixed seed, and the form released with
// its world after each test.
class KorvaneMainTest : public app_test::GameTest {
 protected:
  // Hooks are reset before the form and world are released, so a failure armed by one test cannot
  // carry over into the next.
  void TearDown() override {
    ddraw::ResetHooks();
    app_test::GameTest::TearDown();
  }
  // Asks the host each time instead of using window_, which only StartGame sets; these tests call
  // CreateForm directly. A window must already exist, since front() on an empty list is undefined.
  int Window() { return host().WindowIds().front(); }
};

TEST_F(KorvaneMainTest, DesignValues) {
  app_->CreateForm(Form1);
  EXPECT_EQ(Form1->Left(), 91);
  EXPECT_EQ(Form1->Top(), 47);
  EXPECT_EQ(Form1->Width(), 840);
  EXPECT_EQ(Form1->Height(), 655);
  // The frame takes 840 - 832 = 8 pixels of width and 655 - 627 = 28 of height.
  EXPECT_EQ(Form1->ClientWidth(), 832);
  EXPECT_EQ(Form1->ClientHeight(), 627);
  EXPECT_EQ(Form1->Color(), clBtnFace);
  EXPECT_EQ(Form1->Font()->Name, "MS Sans Serif");
  EXPECT_EQ(Form1->Font()->Height, -16);
  TVorn2dEngine& engine = *Form1->Engine;
  EXPECT_EQ(engine.Parent(), Form1);
  EXPECT_EQ(engine.Left(), 16);
  EXPECT_EQ(engine.Top(), 8);
  EXPECT_EQ(engine.Width(), 800);
  EXPECT_EQ(engine.Height(), 600);
  EXPECT_TRUE(engine.ColouredBack);
  EXPECT_EQ(engine.BkColour, 0u);
  EXPECT_TRUE(engine.ShowFPS);
  EXPECT_TRUE(engine.Windowed);
  EXPECT_EQ(Form1->FLB->Left(), 280);
  EXPECT_EQ(Form1->FLB->Top(), 528);
  EXPECT_EQ(Form1->FLB->Width(), 47);
  EXPECT_EQ(Form1->FLB->Height(), 28);
  EXPECT_EQ(Form1->FLB->Caption(), "FLB");
  EXPECT_EQ(Form1->FLB->Font()->Name, "Times New Roman");
  EXPECT_EQ(Form1->FLB->Font()->Height, -24);
  EXPECT_EQ(Form1->FLB->Font()->Style, fsBold | fsItalic);
  // Colours hold red in the low byte: blue 0xFF, green 0x80, red 0x80, a light blue.
  EXPECT_EQ(Form1->FLB->Font()->Color, 0xFF8080u);
}

TEST_F(KorvaneMainTest, FormCreateStartsTheEngineAndTheCloseBoxEndsTheRun) {
  app_->CreateForm(Form1);
  ASSERT_NE(Form1->Engine->FDisplay, nullptr);
  EXPECT_TRUE(Form1->Engine->FRunning);
  // Run returns only once the program ends, so the click has to be scheduled first.
  host().ScheduleAt(2100000, [this] { host().ClickCloseBox(Window()); });
  app_->Run();
  EXPECT_TRUE(host().MessageBoxes().empty());
  EXPECT_EQ(Form1->Engine->FDisplay, nullptr) << "FormClose released the display";
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // caption begins with this prefix.
  EXPECT_EQ(host().Window(Window())->caption.rfind("Korvane : ", 0), 0u);
  EXPECT_NE(host().Window(Window())->caption.find(" FPS"), std::string::npos);
  // The game area is black inside the grey form.
  const auto& w = *host().Window(Window());
  // The index is y * client width + x: (400, 300) lies inside the panel, which starts at (16, 8),
  // while (5, 5) lies outside it.
  EXPECT_EQ(w.picture[300u * 832u + 400u], 0u);
  EXPECT_EQ(w.picture[5u * 832u + 5u], 0x00D4D0C8u);
}

TEST_F(KorvaneMainTest, MousePressesReachTheEngineInPanelCoordinates) {
  app_->CreateForm(Form1);
  host().MouseDownAt(Window(), host::MouseButton::Left, 16 + 30, 8 + 40);
  app_->ProcessMessages();
  EXPECT_TRUE(Form1->Engine->FLeftDown);
  EXPECT_EQ(Form1->Engine->FMouseX, 30);
  EXPECT_EQ(Form1->Engine->FMouseY, 40);
  // Released at client (0, 0), outside the panel, and the button must still count as up.
  host().MouseUpAt(Window(), host::MouseButton::Left, 0, 0);
  app_->ProcessMessages();
  EXPECT_FALSE(Form1->Engine->FLeftDown);
}

TEST_F(KorvaneMainTest, ADisplayThatCannotBeMadeLeavesTheFormOpenWithOneErrorBox) {
  // Armed before CreateForm, because creating the form already starts the engine.
  ddraw::FailNext("DirectDrawCreateEx", DDERR_GENERIC);
  app_->CreateForm(Form1);
  int framesBefore = 0;
  // Sampled between start and close, so presents made before this moment do not count as frames.
  host().ScheduleAt(1000000, [&] { framesBefore = host().Window(Window())->presentCount; });
  host().ScheduleAt(2000000, [this] { host().ClickCloseBox(Window()); });
  app_->Run();
  ASSERT_EQ(host().MessageBoxes().size(), 1u);
  EXPECT_EQ(host().MessageBoxes()[0].text.rfind("CreateWindowedDisplay: ", 0), 0u);
  EXPECT_TRUE(host().Window(Window())->visible);
  EXPECT_EQ(host().Window(Window())->presentCount, framesBefore) << "no frames drawn";
  EXPECT_EQ(host().Window(Window())->caption, "Korvane");
}

}  // namespace
