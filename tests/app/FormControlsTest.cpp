// The game's on-screen controls: the three life icons, the pause button and the title, placed
// on the engine panel with their design values and drawn by the engine over the game picture.
#include <string>

#include "platform/host/HostKeys.h"
#include "tests/app/GameFixture.h"

namespace app_test {
namespace {

using W = TKorvaneWorld;

class FormControlsTest : public GameTest {
 protected:
  // The letters of "Korvane" in FLB's colour inside the title's box, and that colour nowhere
  // else.
  void ExpectTitleInLabelsFont() {
    ShowForm();
    Frame();
    const uint32_t blue = Rgb(Form1->FLB->Font()->Color);
    int inTitle = 0, elsewhere = 0;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const bool title = x >= 224 && x < 224 + 329 && y >= 8 && y < 8 + 65;
        (title ? inTitle : elsewhere) += Shown(x, y) == blue;
      }
    }
    EXPECT_GT(inTitle, 100) << "the letters of \"Korvane\"";
    EXPECT_EQ(elsewhere, 0);
  }
};

TEST_F(FormControlsTest, DesignValues) {
  StartGame();
  const struct {
    TVornStatic* control;
    int left, top, width, height;
  } cases[] = {
      {Form1->VornStatic1, 1, 1, 21, 34},    {Form1->VornStatic2, 24, 1, 21, 34},
      {Form1->VornStatic3, 48, 1, 21, 34},   {Form1->VornButton1, 696, 8, 80, 40},
      {Form1->VornText1, 224, 8, 329, 65},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->Name);
    EXPECT_EQ(c.control->Parent(), Form1->Engine);
    EXPECT_EQ(c.control->Left(), c.left);
    EXPECT_EQ(c.control->Top(), c.top);
    EXPECT_EQ(c.control->Width(), c.width);
    EXPECT_EQ(c.control->Height(), c.height);
    EXPECT_TRUE(c.control->IsVisible);
    EXPECT_TRUE(c.control->Transparent);
    EXPECT_EQ(c.control->TransColor, clBlack);
  }
  for (TVornStatic* icon : {Form1->VornStatic1, Form1->VornStatic2, Form1->VornStatic3}) {
    EXPECT_EQ(icon->Picture()->Width(), 21);
    EXPECT_EQ(icon->Picture()->Height(), 34);
    EXPECT_EQ(icon->Picture()->Bitmap()->PixelFormat(), pf24bit);
  }
  EXPECT_EQ(Form1->VornButton1->Picture()->Width(), 80);
  EXPECT_EQ(Form1->VornButton1->Picture()->Height(), 40);
  EXPECT_EQ(Form1->VornButton1->Picture()->Bitmap()->PixelFormat(), pf24bit);
  EXPECT_TRUE(Form1->VornButton1->HasAlternate);
  EXPECT_EQ(Form1->VornButton1->Alternate, "PAUSEA.BMP");
  EXPECT_EQ(Form1->VornText1->Font, 0);
  EXPECT_EQ(Form1->VornText1->Text, "Korvane");
  EXPECT_EQ(Form1->VornText1->Background, 12615935u);
}

// The window's icon is the menu entry's picture (drawn at 64 x 64), its black background left
// out.
TEST_F(FormControlsTest, TheWindowHasTheGamesIcon) {
  StartGame();
  const auto& w = *host().Window(window_);
  ASSERT_EQ(w.iconWidth, 64);
  ASSERT_EQ(w.iconHeight, 64);
  EXPECT_EQ(w.iconTransparent, 0u);
  int drawn = 0;
  for (const uint32_t pixel : w.icon) drawn += pixel != w.iconTransparent;
  EXPECT_GT(drawn, 64 * 64 / 4) << "the picture covers a good part of its square";
  EXPECT_LT(drawn, 64 * 64) << "with a transparent background";
}

// Each icon shows its picture at its place until a lost life hides it: the third first. The
// icon of the life just lost blinks for a moment before it goes: shown in the frame of the
// loss, dark 150 ms later, gone for good after the blink.
TEST_F(FormControlsTest, LifeIconsShowUntilTheirLifeIsLost) {
  StartGame();
  ShowForm();
  Frame();
  TBitmap& picture = *Form1->VornStatic1->Picture()->Bitmap();
  // The middle of the icon, which the picture draws (it is not the key colour).
  const uint32_t ink = Rgb(picture.Canvas()->Pixels(10, 17));
  ASSERT_NE(ink, Rgb(picture.Canvas()->Pixels(0, 0)));
  const int lefts[] = {1, 24, 48};
  for (const int left : lefts) EXPECT_EQ(Shown(left + 10, 1 + 17), ink) << left;

  for (int lost = 1; lost <= 3; ++lost) {
    Ship().Health = 0;
    Frame();
    const int going = 3 - lost;
    EXPECT_EQ(Shown(lefts[going] + 10, 1 + 17), ink) << "icon " << going + 1 << " blinks on";
    Frames(11);
    EXPECT_NE(Shown(lefts[going] + 10, 1 + 17), ink) << "icon " << going + 1 << " blinks off";
    Frames(70);
    for (int i = 0; i < 3; ++i) {
      const bool hidden = i >= 3 - lost;
      EXPECT_EQ(Shown(lefts[i] + 10, 1 + 17) == ink, !hidden) << "icon " << i + 1 << ", " << lost
                                                                << " lives lost";
    }
  }
}

// Two presses of the pause button: frames stop, then go on; the held-down picture shows only
// while the button is held, which a paused game sees only on the press that resumes it.
TEST_F(FormControlsTest, ThePauseButtonPausesAndResumes) {
  StartGame();
  ShowForm();
  Frames(3);
  const int buttonX = 696 + 40, buttonY = 8 + 20;
  const uint32_t normal = Shown(buttonX, buttonY);
  MouseDown(buttonX, buttonY);
  EXPECT_FALSE(Engine().FRunning);
  MouseUp(buttonX, buttonY);
  const int presents = Presents();
  Press(host::kKeyRight);
  const int heading = Ship().Heading;
  Frames(20);
  EXPECT_EQ(Presents(), presents) << "no frames while paused";
  EXPECT_EQ(Ship().Heading, heading) << "the keyboard is not read while paused";
  Release(host::kKeyRight);

  MouseDown(buttonX, buttonY);
  EXPECT_TRUE(Engine().FRunning);
  Frames(2);
  EXPECT_GT(Presents(), presents);
  EXPECT_EQ(Shown(buttonX, buttonY), 0x00FF0000u) << "PAUSEA.BMP while held";
  MouseUp(buttonX, buttonY);
  Frames(2);
  EXPECT_EQ(Shown(buttonX, buttonY), normal);
  EXPECT_TRUE(Engine().FRunning);
}

// The title is drawn from glyph font 0, which the form built from FLB's font (light blue).
TEST_F(FormControlsTest, TheTitleIsDrawnInTheHiddenLabelsFont) {
  StartGame();
  ExpectTitleInLabelsFont();
}

// A second form in the same process, the engine unit not started again: the first form's FLB
// font was freed with it, so its slot has no strip, and the new form's title comes from the
// font the new form registered.
TEST_F(FormControlsTest, AFormMadeAgainAfterTheFirstWasDestroyedDrawsItsTitle) {
  StartGame();
  EndGame();
  ASSERT_EQ(FontList.size(), 1u);
  EXPECT_EQ(FontList[0], nullptr) << "the freed font is forgotten";
  app_ = std::make_unique<TApplication>();
  SetRandomizeSeed(kSeed);
  StartGame();
  ASSERT_EQ(FontList.size(), 2u);
  EXPECT_EQ(FontList[1], Form1->FLB->Font());
  EXPECT_EQ(Engine().FFontSurfaces[0], nullptr) << "no strip from freed memory";
  EXPECT_EQ(FontSlot(0, Engine()), 1);
  EXPECT_TRUE(host().MessageBoxes().empty());
  ExpectTitleInLabelsFont();
}

}  // namespace
}  // namespace app_test
