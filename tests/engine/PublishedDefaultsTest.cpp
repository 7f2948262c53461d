// What the engine's components hold when made in code, before a form sets anything: every
// published property 0, False or empty, so an overlay control is neither drawn nor hit until
// the form says it is visible.
#include "tests/engine/ControlFixture.h"

namespace engine_test {
namespace {

using PublishedDefaultsTest = ControlTest;

TEST_F(PublishedDefaultsTest, EveryPublishedPropertyStartsAtZeroOrFalse) {
  auto* icon = Place<TVornStatic>(0, 0, 10, 10);
  auto* button = Place<TVornButton>(0, 0, 10, 10);
  auto* text = Place<TVornText>(0, 0, 10, 10);
  auto* edit = Place<TVornEdit>(0, 0, 10, 10);
  for (TVornStatic* control : {icon, static_cast<TVornStatic*>(button),
                               static_cast<TVornStatic*>(text), static_cast<TVornStatic*>(edit)}) {
    EXPECT_FALSE(control->IsVisible);
    EXPECT_FALSE(control->Transparent);
    EXPECT_FALSE(control->AutoSize());
    EXPECT_EQ(control->TransColor, 0u);
  }
  EXPECT_TRUE(button->Alternate.empty());
  EXPECT_FALSE(button->HasAlternate);
  EXPECT_FALSE(button->OnPressed);
  for (TVornText* label : {text, static_cast<TVornText*>(edit)}) {
    EXPECT_TRUE(label->Text.empty());
    EXPECT_EQ(label->Font, 0);
    EXPECT_EQ(label->Background, 0u);
  }
  EXPECT_FALSE(edit->CanSwitchLang);
  EXPECT_FALSE(edit->Language);

  TVorn2dEngine* engine = CreateComponent<TVorn2dEngine>(form_);
  EXPECT_FALSE(engine->ColouredBack);
  EXPECT_EQ(engine->BkColour, 0u);
  EXPECT_TRUE(engine->FName.empty());
  EXPECT_FALSE(engine->ShowFPS);
  EXPECT_FALSE(engine->Windowed);
  EXPECT_EQ(engine->Map(), nullptr);
}

// A picture control made in code and started with the engine stays off the back buffer and
// out of the mouse's reach until its IsVisible is set.
TEST_F(PublishedDefaultsTest, AControlMadeInCodeIsHiddenUntilTheFormShowsIt) {
  auto* button = Place<TVornButton>(40, 30, 10, 10);
  Design(button, 8, 6, [](int x, int y) { return x == 0 && y == 0 ? clBlack : clLime; });
  button->IsVisible = false;  // as made in code
  int presses = 0;
  button->OnPressed = [&presses](TObject*) { ++presses; };
  StartWithWorld();
  DrawPass();
  EXPECT_EQ(Back().At(43, 33), kScene);
  Press(mbLeft, 43, 33);
  Release(mbLeft);
  EXPECT_EQ(presses, 0);
  button->IsVisible = true;
  DrawPass();
  EXPECT_EQ(Back().At(43, 33), Rgb(clLime));
  Press(mbLeft, 43, 33);
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace engine_test
