// Forms: outer and client geometry, painting of the background and labels, mouse events in
// client coordinates with the mouse captured while a button is held, child order.
#include <gtest/gtest.h>

#include "platform/forms/Forms.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// Shows a form with a hidden panel and a visible label on the headless host, then checks its
// geometry, pixels, mouse events and child lists. The fixture shows the form and processes its
// messages before a test begins, so the window exists and is painted. A test then drags or presses
// on the host, calls ProcessMessages to have the events delivered, and reads what the form's
// handlers stored in Downs and Ups.
class TSampleForm : public TForm {
 public:
  explicit TSampleForm(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(91, 47, 840, 655);
    SetCaption("Korvane");
    SetColor(clBtnFace);
    // The form is passed as owner, which decides lifetime; SetParent separately decides where the
    // control is shown and whose child list it joins.
    Panel = CreateComponent<TPanel>(this);
    Panel->SetParent(this);
    Panel->SetBounds(16, 8, 800, 600);
    Panel->SetVisible(false);
    Label = CreateComponent<TLabel>(this);
    Label->ParentFont = false;
    Label->SetParent(this);
    Label->Font()->Name = "Times New Roman";
    // A negative height is that of the characters without the internal leading, so the full cell
    // is taller: 27 for -24.
    Label->Font()->Height = -24;
    Label->Font()->Style = fsBold | fsItalic;
    Label->Font()->Color = 0xFF8080;
    Label->SetLeft(280);
    Label->SetTop(528);
    Label->SetCaption("\xCA\xEE\xF0\xE2\xE0\xED");  // Cyrillic
    OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
      // The capture is noted inside the handler, because it may have changed by the time the test
      // looks.
      Downs.push_back({Button, X, Y, GetCapture() == Handle()});
    };
    OnMouseUp = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
      Ups.push_back({Button, X, Y, GetCapture() == Handle()});
    };
  }
  struct Press {
    TMouseButton button;
    int x, y;
    bool captured;
  };
  TPanel* Panel;
  TLabel* Label;
  std::vector<Press> Downs, Ups;
};

class FormTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    app_ = std::make_unique<TApplication>();
    app_->CreateForm(form_);
    form_->Show();
    app_->ProcessMessages();
    window_ = host().WindowIds().front();
  }
  void TearDown() override {
    // The application goes first, while the host its windows belong to is still there.
    app_.reset();
    test_support::HeadlessTest::TearDown();
  }
  uint32_t Shown(int x, int y) {
    const auto* w = host().Window(window_);
    // Pixels are stored row by row, so (2, 2) in a picture 832 wide is entry 2 * 832 + 2 = 1666.
    // The index is not checked; x and y must lie inside the picture.
    return w->picture[static_cast<size_t>(y) * static_cast<size_t>(w->pictureWidth) + static_cast<size_t>(x)];
  }
  std::unique_ptr<TApplication> app_;
  TSampleForm* form_ = nullptr;
  int window_ = 0;
};

TEST_F(FormTest, GeometryIsTheOuterRectangleWithTheClientInside) {
  EXPECT_EQ(form_->Left(), 91);
  EXPECT_EQ(form_->Top(), 47);
  EXPECT_EQ(form_->Width(), 840);
  EXPECT_EQ(form_->Height(), 655);
  // The frame takes 840 - 832 = 8 pixels in width and 655 - 627 = 28 in height.
  EXPECT_EQ(form_->ClientWidth(), 832);
  EXPECT_EQ(form_->ClientHeight(), 627);
  const auto* w = host().Window(window_);
  EXPECT_EQ(w->width, 832);
  EXPECT_EQ(w->height, 627);
  EXPECT_EQ(w->caption, "Korvane");
  host().DragWindowTo(window_, 200, 124);
  app_->ProcessMessages();
  // The drag position is that of the client corner, which lies 4 pixels right of and 24 below the
  // outer one: 200 - 4 = 196 and 124 - 24 = 100.
  EXPECT_EQ(form_->Left(), 196);
  EXPECT_EQ(form_->Top(), 100);
}

TEST_F(FormTest, PaintsBackgroundAndVisibleLabels) {
  const auto* w = host().Window(window_);
  ASSERT_EQ(w->pictureWidth, 832);
  EXPECT_EQ(Shown(2, 2), 0x00D4D0C8u) << "clBtnFace, also under the hidden panel";
  // This point lies within the hidden panel's rectangle, so a panel painted by mistake could show
  // here.
  EXPECT_EQ(Shown(400, 300), 0x00D4D0C8u);
  int labelPixels = 0;
  for (int y = 528; y < 528 + form_->Label->Height(); ++y) {
    for (int x = 280; x < 280 + form_->Label->Width(); ++x) {
      // Form colours keep blue in the high byte and red in the low one, so 0xFF8080 becomes
      // 0x8080FF in the picture. Just exact matches count, so blended edge pixels are left out,
      // and the bound below is loose.
      if (Shown(x, y) == 0x008080FFu) ++labelPixels;  // the font colour 0xFF8080 as 0x00RRGGBB
    }
  }
  EXPECT_GT(labelPixels, 40);
  EXPECT_GT(form_->Label->Width(), 50) << "auto-sized to its Cyrillic caption";
  EXPECT_EQ(form_->Label->Height(), 27) << "cell height of Times New Roman at -24";
}

TEST_F(FormTest, MousePressesArriveInClientCoordinatesWithTheMouseCaptured) {
  host().MouseDownAt(window_, host::MouseButton::Left, 100, 200);
  host().MouseDownAt(window_, host::MouseButton::Right, 101, 201);
  host().MouseUpAt(window_, host::MouseButton::Left, 102, 202);
  // This release is outside the client area, which is 832 wide and starts at y = 0. It still
  // reaches the form, with unclipped coordinates, because the mouse is captured.
  host().MouseUpAt(window_, host::MouseButton::Right, 900, -5);
  app_->ProcessMessages();
  ASSERT_EQ(form_->Downs.size(), 2u);
  EXPECT_EQ(form_->Downs[0].button, mbLeft);
  EXPECT_EQ(form_->Downs[0].x, 100);
  EXPECT_EQ(form_->Downs[0].y, 200);
  EXPECT_TRUE(form_->Downs[0].captured);
  EXPECT_EQ(form_->Downs[1].button, mbRight);
  EXPECT_TRUE(form_->Downs[1].captured);
  ASSERT_EQ(form_->Ups.size(), 2u);
  EXPECT_TRUE(form_->Ups[0].captured) << "the right button is still held";
  EXPECT_FALSE(form_->Ups[1].captured) << "released with the last button";
  EXPECT_EQ(form_->Ups[1].x, 900);
  EXPECT_EQ(form_->Ups[1].y, -5);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FormTest, PressOnAVisibleLabelGoesToTheLabel) {
  int labelDowns = 0;
  form_->Label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
    ++labelDowns;
    EXPECT_EQ(X, 5);
    EXPECT_EQ(Y, 6);
  };
  // The label starts at (280, 528), so this press arrives at (5, 6) in its own coordinates.
  host().MouseDownAt(window_, host::MouseButton::Left, 285, 534);
  host().MouseDownAt(window_, host::MouseButton::Left, 50, 50);  // over the hidden panel
  app_->ProcessMessages();
  EXPECT_EQ(labelDowns, 1);
  // One entry means that the label's press was not passed on to the form as well, while the press
  // over the hidden panel went through to it.
  ASSERT_EQ(form_->Downs.size(), 1u);
  EXPECT_EQ(form_->Downs[0].x, 50);
}

TEST_F(FormTest, ChildrenKeepTheirOrderAndLeaveTheirParentOnDestruction) {
  ASSERT_EQ(form_->ControlCount(), 2);
  EXPECT_EQ(form_->Controls(0), form_->Panel);
  EXPECT_EQ(form_->Controls(1), form_->Label);
  auto* image = CreateComponent<TImage>(form_);
  image->SetParent(form_->Panel);
  EXPECT_EQ(form_->Panel->ControlCount(), 1);
  // RemoveComponent hands back the owning pointer, so the form no longer holds the image and
  // deleting it here happens once. The image's destruction must also take it out of the panel's
  // child list.
  delete form_->RemoveComponent(image).release();
  EXPECT_EQ(form_->Panel->ControlCount(), 0);
  // An index past the last child answers null.
  EXPECT_EQ(form_->Controls(5), nullptr);
}

}  // namespace
