// Keyboard and mouse: keys read once per frame through the keyboard device, a lost device, the
// mouse on the panel's edges, capture, buttons pressed and edit boxes focused.

#include <array>
#include <limits>
#include <utility>

#include "platform/host/HostKeys.h"
#include "tests/engine/EngineFixture.h"

namespace engine_test {
namespace {

// Makes no surfaces and draws nothing, leaving just the engine pointer and the hit rectangle. Both
// edges of that rectangle count as inside, hence the minus one: 80 x 40 gives (0, 0, 79, 39).
class TTestButton : public TVornButton {
 public:
  explicit TTestButton(TComponent* AOwner) : TVornButton(AOwner) {}
  void CreateSurfaces(TVorn2dEngine* Engine) override {
    FEngine = Engine;
    FBounds = Rect(0, 0, Width() - 1, Height() - 1);
  }
  void Draw() override {}
};

// Its hit rectangle is fixed at (0, 0, 40, 20), smaller than the 200 x 30 given in SetUp, so a
// press meant to focus it has to land near its top left corner.
class TTestEdit : public TVornEdit {
 public:
  explicit TTestEdit(TComponent* AOwner) : TVornEdit(AOwner) {}
  void CreateSurfaces(TVorn2dEngine* Engine) override {
    FEngine = Engine;
    FBounds = Rect(0, 0, 40, 20);
  }
  void Draw() override {}
  void HandleKeys() override {
    ++Calls;
    // Copied during the call, because once ReadKeyboard returns with an edit box focused, the
    // engine's own FKeys[1] reads false.
    EscapeSeen = FEngine->FKeys[1];
  }
  int Calls = 0;
  bool EscapeSeen = false;
};

// A picture control as large as another control, filled with a pattern: made where that control
// was freed, it may get its address, and any write meant for the freed control shows in Fill.
template <size_t Size>
class TPaddedStatic : public TVornStatic {
 public:
  explicit TPaddedStatic(TComponent* AOwner) : TVornStatic(AOwner) { Fill.fill(0xAB); }
  void CreateSurfaces(TVorn2dEngine*) override {}
  void Draw() override {}
  std::array<uint8_t, Size - sizeof(TVornStatic)> Fill{};
};

class InputTest : public EngineTest {
 protected:
  // Both controls are on the panel before Start. Their bounds are relative to the panel, whose
  // corner is at client (16, 8), so the button covers client x 712 to 791 and y 16 to 55.
  void SetUp() override {
    EngineTest::SetUp();
    button_ = CreateComponent<TTestButton>(form_);
    button_->SetParent(engine_);
    button_->SetBounds(696, 8, 80, 40);
    button_->IsVisible = true;  // as the form sets it; a control made in code starts hidden
    button_->OnPressed = [this](TObject* Sender) {
      // The handler gets the engine as its sender, not the button.
      EXPECT_EQ(Sender, engine_);
      ++presses_;
    };
    edit_ = CreateComponent<TTestEdit>(form_);
    edit_->SetParent(engine_);
    edit_->SetBounds(100, 100, 200, 30);
    edit_->IsVisible = true;
    Start();
  }
  // A press as the form delivers it: client coordinates, mouse captured by the form.
  void Press(TMouseButton button, int x, int y) {
    // Has to come before MouseDown: a press without the capture sets the position to (0, 0) and
    // leaves FLeftDown false.
    SetCapture(form_->Handle());
    engine_->MouseDown(form_, button, 0, x, y);
  }
  // Passes (0, 0) wherever the press was, so a pressed button must come up without the pointer
  // being over it.
  void Release(TMouseButton button) {
    ReleaseCapture();
    engine_->MouseUp(form_, button, 0, 0, 0);
  }
  TTestButton* button_ = nullptr;
  TTestEdit* edit_ = nullptr;
  int presses_ = 0;
};

TEST_F(InputTest, KeysAreReadAtTheirKeyboardCodes) {
  host().PressKey(host::kKeySpace);
  host().PressKey(host::kKeyLeft);
  engine_->ReadKeyboard();
  EXPECT_TRUE(engine_->FKeys[57]);
  EXPECT_TRUE(engine_->FKeys[203]);
  EXPECT_FALSE(engine_->FKeys[205]);
  EXPECT_FALSE(engine_->FKeys[1]);
  host().ReleaseKey(host::kKeySpace);
  engine_->ReadKeyboard();
  EXPECT_FALSE(engine_->FKeys[57]);
  EXPECT_TRUE(engine_->FKeys[203]) << "a held key reads true in every frame";
}

TEST_F(InputTest, ALostKeyboardGivesOneFrameWithAllKeysUp) {
  host().PressKey(host::kKeyUp);
  engine_->ReadKeyboard();
  ASSERT_TRUE(engine_->FKeys[200]);
  dinput::LoseKeyboard(3);  // Acquire answers "lost" three times first
  // This one read uses up all three refusals. The key is never let go, so the read after it finds
  // the key down without a new press.
  engine_->ReadKeyboard();
  EXPECT_FALSE(engine_->FKeys[200]);
  engine_->ReadKeyboard();
  EXPECT_TRUE(engine_->FKeys[200]) << "acquired again";
}

TEST_F(InputTest, WithoutAKeyboardNoKeyIsEverDown) {
  engine_->FKeyboard.Reset();
  host().PressKey(host::kKeyEscape);
  EXPECT_EQ(engine_->ReadKeyboard(), S_OK);
  EXPECT_FALSE(engine_->FKeys[1]);
}

TEST_F(InputTest, PressesOnThePanelsEdgesCountAsInside) {
  struct Case {
    int x, y;
    int mouseX, mouseY;
  };
  // x and y are client coordinates, mouseX and mouseY panel ones. 816 - 16 = 800 is still inside,
  // 817 gives 801 and is outside; then both become 0, even the one that was in range.
  const Case cases[] = {
      {16, 8, 0, 0},         {16 + 800, 8 + 600, 800, 600}, {16 + 400, 8, 400, 0},
      {16 + 801, 300, 0, 0}, {15, 300, 0, 0},               {400, 8 + 601, 0, 0},
  };
  for (const Case& c : cases) {
    // An outside press gives (0, 0), as does one on the top left corner, so -1 shows that
    // MouseDown wrote the values.
    engine_->FMouseX = engine_->FMouseY = -1;
    Press(mbRight, c.x, c.y);
    EXPECT_EQ(engine_->FMouseX, c.mouseX) << c.x << "," << c.y;
    EXPECT_EQ(engine_->FMouseY, c.mouseY) << c.x << "," << c.y;
    Release(mbRight);
  }
}

TEST_F(InputTest, WithoutTheCaptureAPressResetsThePosition) {
  Press(mbLeft, 300, 300);
  ASSERT_TRUE(engine_->FLeftDown);
  ReleaseCapture();
  // With the capture this press would give (284, 292); without it, even the left button state set
  // by the first press is cleared.
  engine_->MouseDown(form_, mbLeft, 0, 300, 300);
  EXPECT_EQ(engine_->FMouseX, 0);
  EXPECT_EQ(engine_->FMouseY, 0);
  EXPECT_FALSE(engine_->FLeftDown);
}

TEST_F(InputTest, LeftPressOnAButtonPressesItUntilTheRelease) {
  // The button's last column (x = 79) is inside its hit rectangle, x = 80 is not.
  Press(mbLeft, 16 + 696 + 79, 8 + 8 + 39);
  EXPECT_EQ(presses_, 1);
  EXPECT_TRUE(button_->FPressed);
  Release(mbLeft);
  EXPECT_FALSE(button_->FPressed);
  EXPECT_FALSE(engine_->FLeftDown);
  Press(mbLeft, 16 + 696 + 80, 8 + 8);
  EXPECT_EQ(presses_, 1);
  EXPECT_FALSE(button_->FPressed);
  Press(mbRight, 16 + 696 + 10, 8 + 8 + 10);
  EXPECT_EQ(presses_, 1) << "only the left button presses buttons";
}

// A "Start" button that takes itself and the help beside it off the panel when pressed, with a
// second button under the same spot: the press goes on to the controls still there.
TEST_F(InputTest, AButtonMayRemoveItselfAndOthersInItsHandler) {
  auto* help = CreateComponent<TTestButton>(form_);
  help->SetParent(engine_);
  help->SetBounds(300, 300, 40, 20);
  help->IsVisible = true;
  help->OnPressed = [](TObject*) {};
  auto* below = CreateComponent<TTestButton>(form_);
  below->SetParent(engine_);
  below->SetBounds(696, 8, 80, 40);
  below->IsVisible = true;
  int belowPresses = 0;
  below->OnPressed = [&belowPresses](TObject*) { ++belowPresses; };
  int startPresses = 0;
  button_->OnPressed = [this, help, &startPresses](TObject*) {
    ++startPresses;
    form_->RemoveComponent(help).reset();
    form_->RemoveComponent(button_).reset();
    button_ = nullptr;
  };
  help->CreateSurfaces(engine_);
  below->CreateSurfaces(engine_);
  edit_->SetBounds(696, 8, 80, 40);  // under the spot too, after the buttons: the press focuses it
  Press(mbLeft, 16 + 700, 8 + 10);
  EXPECT_EQ(startPresses, 1);
  EXPECT_EQ(belowPresses, 1);
  EXPECT_TRUE(below->FPressed);
  EXPECT_EQ(engine_->ControlCount(), 2);
  EXPECT_EQ(engine_->FFocusedEdit, edit_);
  Release(mbLeft);
  EXPECT_FALSE(below->FPressed);
  Press(mbLeft, 16 + 700, 8 + 10);
  EXPECT_EQ(startPresses, 1) << "gone with its handler";
  EXPECT_EQ(belowPresses, 2);
}

// A "Start" button whose handler puts a picture in its place: the picture may be made at the
// freed button's address, and must not be taken for the button (marked pressed).
TEST_F(InputTest, AControlMadeWhereTheHandlerFreedItsButtonIsNotTakenForIt) {
  // As large as the button, so that the allocator hands it the button's freed block.
  using TSameSizeStatic = TPaddedStatic<sizeof(TTestButton)>;
  TSameSizeStatic* made = nullptr;
  const void* freed = button_;
  button_->OnPressed = [this, &made](TObject*) {
    form_->RemoveComponent(button_).reset();
    button_ = nullptr;
    made = CreateComponent<TSameSizeStatic>(form_);
    made->SetParent(engine_);
  };
  Press(mbLeft, 16 + 700, 8 + 10);
  ASSERT_NE(made, nullptr);
  if (static_cast<const void*>(made) != freed) {
    GTEST_SKIP() << "the allocator gave the picture another block (the sanitizers hold freed "
                    "blocks back): nothing to take it for";
  }
  for (const uint8_t byte : made->Fill) ASSERT_EQ(byte, 0xAB) << "the press landed here";
}

// A name typed into an edit box, then the box taken off the panel (freed) while it has the
// focus: the keys go back to the game, and nothing reads the box again.
TEST_F(InputTest, AnEditBoxTakenOffWhileFocusedGivesTheKeysBack) {
  Press(mbLeft, 16 + 110, 8 + 105);
  ASSERT_EQ(engine_->FFocusedEdit, edit_);
  host().PressKey(host::kKeySpace);
  engine_->ReadKeyboard();
  EXPECT_EQ(edit_->Calls, 1);
  EXPECT_FALSE(engine_->FKeys[57]) << "the box has the keys";
  form_->RemoveComponent(edit_).reset();
  edit_ = nullptr;
  engine_->ReadKeyboard();
  EXPECT_EQ(engine_->FFocusedEdit, nullptr);
  EXPECT_TRUE(engine_->FKeys[57]) << "the game has them again";
}

// The focused box taken off and a label made in its place, which may get the box's address: the
// label must not be taken for the box and handed the keys.
TEST_F(InputTest, AControlMadeWhereAFocusedEditBoxWasFreedDoesNotTakeTheKeys) {
  using TSameSizeStatic = TPaddedStatic<sizeof(TTestEdit)>;
  Press(mbLeft, 16 + 110, 8 + 105);
  ASSERT_EQ(engine_->FFocusedEdit, edit_);
  const void* freed = edit_;
  form_->RemoveComponent(edit_).reset();
  edit_ = nullptr;
  auto* made = CreateComponent<TSameSizeStatic>(form_);
  made->SetParent(engine_);
  if (static_cast<const void*>(made) != freed) {
    GTEST_SKIP() << "the allocator gave the label another block (the sanitizers hold freed "
                    "blocks back): nothing to take it for";
  }
  host().PressKey(host::kKeySpace);
  engine_->ReadKeyboard();
  EXPECT_EQ(engine_->FFocusedEdit, nullptr);
  EXPECT_TRUE(engine_->FKeys[57]) << "the game has the keys";
  for (const uint8_t byte : made->Fill) ASSERT_EQ(byte, 0xAB);
}

// Points at the ends of the range, as a form could pass them: off the panel, whatever the
// panel's place in the window.
TEST_F(InputTest, TheMouseAtTheEndsOfTheRangeIsOffThePanel) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  for (const auto& [x, y] : {std::pair{kMax, 10}, std::pair{kMin, 10}, std::pair{10, kMax},
                             std::pair{10, kMin}}) {
    engine_->MouseMove(form_, 0, x, y);
    EXPECT_FALSE(engine_->MouseOverPanel()) << x << ", " << y;
  }
  engine_->MouseMove(form_, 0, 16 + 10, 8 + 10);
  EXPECT_TRUE(engine_->MouseOverPanel());
}

TEST_F(InputTest, ButtonsWithoutHandlerOrHiddenAreNeverPressed) {
  button_->IsVisible = false;
  // This is (4, 2) on the button, well inside, so visibility and then the handler alone decide the
  // outcome.
  Press(mbLeft, 16 + 700, 8 + 10);
  EXPECT_FALSE(button_->FPressed);
  button_->IsVisible = true;
  button_->OnPressed = nullptr;
  Press(mbLeft, 16 + 700, 8 + 10);
  EXPECT_FALSE(button_->FPressed);
}

TEST_F(InputTest, EditBoxFocusTakesTheKeysFromTheGame) {
  Press(mbLeft, 16 + 100 + 5, 8 + 100 + 5);
  ASSERT_EQ(engine_->FFocusedEdit, edit_);
  host().PressKey(host::kKeyEscape);
  engine_->ReadKeyboard();
  EXPECT_EQ(edit_->Calls, 1);
  EXPECT_TRUE(edit_->EscapeSeen) << "the edit box sees the keys";
  EXPECT_FALSE(engine_->FKeys[1]) << "the game does not";

  // A left press outside the panel keeps the focus; a right press on the panel takes it.
  Press(mbLeft, 5, 5);
  EXPECT_EQ(engine_->FFocusedEdit, edit_);
  Press(mbRight, 16 + 105, 8 + 105);
  EXPECT_EQ(engine_->FFocusedEdit, nullptr);
  edit_->IsVisible = false;
  // The spot that focused the box before; hidden, it no longer takes the focus.
  Press(mbLeft, 16 + 105, 8 + 105);
  EXPECT_EQ(engine_->FFocusedEdit, nullptr);
}

TEST(PointInRectTest, BothEdgesIncluded) {
  // Right and bottom belong to the rectangle, unlike in the Windows PtInRect, so a width of w
  // needs a right edge of w - 1.
  const TRect r = Rect(0, 0, 20, 33);
  EXPECT_TRUE(PointInRect(20, 33, r));
  EXPECT_TRUE(PointInRect(0, 0, r));
  EXPECT_FALSE(PointInRect(21, 0, r));
  EXPECT_FALSE(PointInRect(0, -1, r));
}

}  // namespace
}  // namespace engine_test
