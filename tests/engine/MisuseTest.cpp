// Calls made out of order or with what they cannot use: each is told as an engine error naming
// the call and the rule it broke (logged in Debug.txt, shown by the error box, which writes it
// to standard error), never a crash or a system text that does not apply; and the orders that
// became free (a control placed after the start, a unit never initialised) just work.
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Vorn2dEngineUnit.h"
#include "platform/ddraw/DDErrors.h"
#include "tests/engine/ControlFixture.h"
#include "tests/support/StripFiles.h"

namespace engine_test {
namespace {

class MisuseTest : public ControlTest {
 protected:
  // A 16 x 16 strip of one frame, black around a white square.
  static void WriteSquare(const std::string& name) {
    test_support::WriteStrip(name, 16, 16, pf32bit, [](int x, int y) {
      return x >= 4 && x < 12 && y >= 4 && y < 12 ? clWhite : clBlack;
    });
  }
  // A new application with the game's form on it, its engine not started.
  void NewScene(const std::string& title) {
    scene_ = std::make_unique<test_support::EngineOnForm>(test_support::EngineFormOptions{},
                                                          title);
    app_ = &scene_->App();
    form_ = &scene_->Form();
    engine_ = &scene_->Engine();
  }
  // A new application, form and engine, none started, no fonts, no world.
  void FreshForm() {
    world_.reset();
    EmptyFontRegistry();
    scene_.reset();
    NewScene("Korvane");
    window_ = host().WindowIds().back();
  }
  // A world of the engine, not attached.
  TVornGameWorld* World() {
    world_ = std::make_unique<TVornGameWorld>(0, engine_, 0, 0, 800, 600);
    return world_.get();
  }
  TVornText* PlaceText(int32_t font) {
    auto* text = Place<TVornText>(10, 10, 200, 40);
    text->Font = font;
    text->Text = "Hello";
    text->Transparent = true;
    text->IsVisible = true;
    return text;
  }
};

TEST_F(MisuseTest, EachMisuseNamesTheCallAndTheRule) {
  struct Case {
    const char* name;
    bool started;  // the misuse comes after the engine's start
    std::function<void()> misuse;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"SetWorld before Start", false, [&] { engine_->SetWorld(World()); },
       "SetWorld: the engine has not started; call Start(Form) first, then SetWorld, since "
       "Start clears the world"},
      {"AddSprite before Start", false,
       [&] {
         WriteSquare("square.bmp");
         World()->AddSprite("square.bmp", 1, false, 10);
       },
       "AddSprite: square.bmp: the engine has no display; call TVorn2dEngine::Start(Form) "
       "before loading sprites"},
      {"AddText before Start", false, [&] { World()->AddText("Hello", clWhite, 10, 10); },
       "AddText: \"Hello\": the engine has no display; call TVorn2dEngine::Start(Form) before "
       "adding texts"},
      {"SaveScreenshot before Start", false, [&] { engine_->SaveScreenshot("shot.png"); },
       "SaveScreenshot: the engine has no display to take the frame from; call Start(Form) "
       "first, and not after ReleaseDisplay"},
      {"SaveScreenshot after ReleaseDisplay", true,
       [&] {
         engine_->ReleaseDisplay();
         engine_->SaveScreenshot("shot.png");
       },
       "SaveScreenshot: the engine has no display to take the frame from; call Start(Form) "
       "first, and not after ReleaseDisplay"},
      {"SaveScreenshot into a folder that is not there", true,
       [&] { engine_->SaveScreenshot("no-such-folder/shot.png"); },
       "SaveScreenshot: cannot write no-such-folder/shot.png"},
      {"Start without a form", false, [&] { engine_->Start(nullptr); },
       "Start: needs the form the engine panel is placed on"},
      {"a glyph font's label drawn before Start", false,
       [&] {
         RegisterGameFont();
         PlaceText(0)->UpdateText();
       },
       "Unknown Font: font 0 has no glyph strip yet; TVorn2dEngine::Start builds the strips of "
       "the fonts registered before it"},
      // A label on the panel at the start, with a font the program registers only after it.
      {"RegisterFont after Start, the label there before it", false,
       [&] {
         PlaceText(0);
         Start();
       },
       "Unknown Font: no glyph font 0 is registered; call RegisterFont(0, Font) before "
       "TVorn2dEngine::Start"},
      {"RegisterFont after Start, the label placed after it", true,
       [&] {
         RegisterGameFont();
         PlaceText(0);
         Frame();
       },
       "Unknown Font: font 0 was registered after TVorn2dEngine::Start, which builds the glyph "
       "strips; call RegisterFont before Start"},
      {"AddObj with a sprite index the world does not have", true,
       [&] {
         WriteSquare("square.bmp");
         TVornGameWorld* world = World();
         world->AddSprite("square.bmp", 1, false, 10);
         world->AddObj(true, 1, 0, 0, 0, 3, 0, -1, 0);
       },
       "AddObj: sprite index 3 is not in the world's sprite list (the world's sprites are 0 to "
       "0); load the sprite with AddSprite first"},
      {"AddObj in a world without sprites", true,
       [&] { World()->AddObj(true, 1, 0, 0, 0, 0, 0, -1, 0); },
       "AddObj: sprite index 0 is not in the world's sprite list (the world has no sprites); "
       "load the sprite with AddSprite first"},
      {"a label with a font number nobody registered", false,
       [&] {
         RegisterGameFont();
         PlaceText(7);
         Start();
       },
       "Unknown Font: no glyph font 7 is registered; call RegisterFont(7, Font) before "
       "TVorn2dEngine::Start"},
      {"a label with a font number outside the glyph fonts", false,
       [&] {
         RegisterGameFont();
         PlaceText(300);
         Start();
       },
       "Unknown Font: font 300 is not one of the glyph fonts 0 to 255; give the label or edit "
       "box the number of a registered font"},
      {"a button without a picture", false,
       [&] {
         auto* button = Place<TVornButton>(20, 30, 40, 20);
         button->Name = "PauseButton";
         Start();
       },
       "DrawBitmap: the button PauseButton at (20, 30) has no picture; give it one "
       "(Picture()->LoadFromFile or Picture()->Bitmap()) before TVorn2dEngine::Start builds it"},
      {"a button whose Alternate picture is missing", false,
       [&] {
         auto* button = Place<TVornButton>(20, 30, 40, 20);
         Design(button, 40, 20, [](int, int) { return clWhite; });
         button->HasAlternate = true;
         button->Alternate = "PRESSED.BMP";
         Start();
       },
       "CreateSurface: the Alternate picture \"PRESSED.BMP\" of the button at (20, 30) cannot be "
       "loaded (" +
           std::string(DDErrorString(DDERR_GENERIC)) +
           "); put the file in the current folder or set HasAlternate false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshForm();
    if (c.started) Start();
    testing::internal::CaptureStderr();
    std::string raised = "no error";
    try {
      c.misuse();
    } catch (const std::runtime_error& e) {
      raised = e.what();
      // Where the form framework meets it: the error box, echoed to standard error.
      app_->HandleException(nullptr);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(raised, c.message);
    EXPECT_EQ(LogLines().back(), c.message);
    EXPECT_EQ(err, "Korvane: " + c.message + ".\n");
    ASSERT_FALSE(host().MessageBoxes().empty());
    EXPECT_EQ(host().MessageBoxes().back().text, c.message + ".");
  }
}

// A picture and a label placed on the panel after the start get their surfaces before the next
// frame and are drawn in it, with no error.
TEST_F(MisuseTest, OverlayControlsPlacedAfterStartAreBuiltForTheNextFrame) {
  RegisterGameFont();
  StartWithWorld();
  auto* icon = Place<TVornStatic>(40, 30, 21, 34);
  Design(icon, 21, 34, [](int x, int y) { return x == 0 && y == 0 ? clBlack : clYellow; });
  auto* label = PlaceText(0);
  EXPECT_EQ(icon->FSurface, nullptr);
  Frame();
  EXPECT_EQ(icon->FEngine, engine_);
  ASSERT_NE(icon->FSurface, nullptr);
  EXPECT_EQ(label->FEngine, engine_);
  EXPECT_FALSE(icon->Visible()) << "hidden from the form: only the engine draws it now";
  // The panel is at client (16, 8) and the frame lands one pixel left of it.
  EXPECT_EQ(ShownPixel(15 + 40 + 10, 8 + 30 + 10), Rgb(clYellow));
  EXPECT_EQ(LogLines().size(), 2u) << "nothing but the log's opening lines";
}

// One that cannot be built is told once, in the frame that tries, and is not drawn after.
TEST_F(MisuseTest, AControlPlacedAfterStartThatCannotBeBuiltIsToldOnce) {
  StartWithWorld();
  auto* empty = Place<TVornStatic>(40, 30, 0, 0);
  empty->IsVisible = true;
  EXPECT_EQ(ErrorOf([&] { Frame(); }).rfind("CreateSurface: ", 0), 0u);
  EXPECT_FALSE(empty->IsVisible);
  EXPECT_EQ(ErrorOf([&] { Frame(); }), "no error");
}

// A program that never ran the engine unit's initialisation gets it on first use: the log is
// started, the tables are filled, and a font registered before the first engine is kept.
TEST_F(MisuseTest, TheUnitIsInitialisedOnFirstUse) {
  scene_.reset();
  app_ = nullptr;
  std::filesystem::remove("Debug.txt");
  Vorn2dEngineUnitForget();
  SinTable.fill(0.0f);
  CosTable.fill(0.0f);
  RegisterGameFont();
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Start Logging", "*************"}));
  EXPECT_EQ(SinTable[90], static_cast<float>(std::sin(90 * 0.01745)));
  EXPECT_EQ(CosTable[180], static_cast<float>(std::cos(180 * 0.01745)));
  NewScene("");
  EXPECT_EQ(FontList, (std::vector<TFont*>{&gameFont_})) << "the engine's first use kept it";
  Start();
  EXPECT_EQ(FontSlot(0, *engine_), 0);
  // An engine error of a program that never started its log starts it first.
  Vorn2dEngineUnitForget();
  EXPECT_EQ(ErrorOf([&] { TVorn2dEngine::RaiseDDError(E_FAIL, "Blt"); }),
            std::string("Blt: ") + DDErrorString(E_FAIL));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Start Logging", "*************",
                                                  std::string("Blt: ") + DDErrorString(E_FAIL)}));
}

}  // namespace
}  // namespace engine_test
