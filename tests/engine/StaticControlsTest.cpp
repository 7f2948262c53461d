// Overlay pictures and buttons: the picture copied into a surface at engine start and keyed on
// its top-left colour, drawn at its place less its last column and row, hidden controls, the
// button's held-down picture stretched from its file, presses, and the failures' names.
#include "platform/ddraw/DDErrors.h"
#include "tests/engine/ControlFixture.h"

namespace engine_test {
namespace {

constexpr TColor kMagenta = clFuchsia;

// A picture with a magenta top-left pixel, more magenta on a diagonal pattern, and otherwise a
// colour that tells x and y apart.
TColor IconColour(int x, int y) {
  if ((x + y) % 5 == 0) return kMagenta;
  return static_cast<TColor>(0x800000 | (y * 6) << 8 | (x * 11));
}

// A solid picture whose top-left pixel is black (so keyed away) and the rest colour.
std::function<TColor(int, int)> Solid(TColor colour) {
  return [colour](int x, int y) { return x == 0 && y == 0 ? clBlack : colour; };
}

// The held-down picture on file: 4 x 3 distinct colours, magenta at (2, 1).
TColor AltColour(int x, int y) {
  if (x == 2 && y == 1) return kMagenta;
  return static_cast<TColor>(0x20A000 | (y * 40) << 16 | (x * 50 + 10));
}
void WriteAlternate(const std::string& name) {
  test_support::WriteStrip(name, 4, 3, pf24bit, AltColour);
}

class StaticControlsTest : public ControlTest {
 protected:
  // The pixel the back buffer should hold at panel (left + x, top + y) after drawing picture
  // colour c (keyed on key when keyed).
  static uint32_t Expected(TColor c, bool keyed, TColor key) {
    return keyed && c == key ? kScene : Rgb(c);
  }
  // A button at (left, top) of the given picture size counting its presses and their senders.
  TVornButton* PlaceButton(int left, int top, int width, int height) {
    auto* button = Place<TVornButton>(left, top, 10, 10);
    Design(button, width, height, [](int x, int y) { return IconColour(x, y); });
    button->OnPressed = [this, button](TObject* Sender) {
      senders_.push_back(Sender);
      pressedWhenCalled_ = button->FPressed;
    };
    return button;
  }
  std::vector<TObject*> senders_;
  bool pressedWhenCalled_ = true;
};

// The life icon's case: a 21 x 34 picture placed at (1, 1) with a form size of 10 x 10.
TEST_F(StaticControlsTest, PictureIsCopiedIntoASurfaceAndKeyedOnItsTopLeftColour) {
  for (const bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "Transparent" : "opaque");
    TearDown();
    SetUp();
    auto* icon = Place<TVornStatic>(1, 1, 10, 10);
    Design(icon, 21, 34, IconColour);
    icon->Transparent = transparent;
    icon->TransColor = 0x00FF00;  // a form value, replaced only when Transparent
    icon->SetVisible(true);
    StartWithWorld();

    EXPECT_FALSE(icon->Visible()) << "only the engine draws it from now on";
    EXPECT_EQ(icon->FEngine, engine_);
    EXPECT_EQ(icon->Width(), 21);
    EXPECT_EQ(icon->Height(), 34);
    EXPECT_EQ(icon->FBounds, Rect(0, 0, 20, 33));
    EXPECT_EQ(icon->TransColor, transparent ? kMagenta : TColor{0x00FF00});
    ASSERT_NE(icon->FSurface, nullptr);
    EXPECT_EQ(icon->FSurface->IsColorKeyed(), transparent);
    const TPixels copy = ReadSurface(icon->FSurface->FDDSurface.Get());
    ASSERT_EQ(copy.width, 21);
    ASSERT_EQ(copy.height, 34);
    for (int y = 0; y < 34; ++y) {
      for (int x = 0; x < 21; ++x) ASSERT_EQ(copy.At(x, y), Rgb(IconColour(x, y))) << x << "," << y;
    }

    DrawPass();
    const TPixels back = Back();
    for (int y = 0; y <= 35; ++y) {
      for (int x = 0; x <= 22; ++x) {
        // Drawn: (1..20, 1..33); the picture's last column and row are not.
        const bool inside = x >= 1 && x <= 20 && y >= 1 && y <= 33;
        const uint32_t want =
            inside ? Expected(IconColour(x - 1, y - 1), transparent, kMagenta) : kScene;
        ASSERT_EQ(back.At(x, y), want) << x << "," << y;
      }
    }
  }
}

// Through the engine's own frame: the control reaches the window at the panel's place.
TEST_F(StaticControlsTest, TheFrameLoopPresentsTheControls) {
  auto* icon = Place<TVornStatic>(24, 1, 21, 34);
  Design(icon, 21, 34, Solid(0x3060C0));
  StartWithWorld();
  Frame();
  // The panel lies at client (16, 8); the display's picture starts one pixel left of it.
  constexpr int kX = 15, kY = 8;
  EXPECT_EQ(ShownPixel(kX + 24 + 5, kY + 1 + 5), Rgb(0x3060C0));
  EXPECT_EQ(ShownPixel(kX + 24 + 19, kY + 1 + 32), Rgb(0x3060C0));
  EXPECT_EQ(ShownPixel(kX + 24 + 20, kY + 1 + 32), 0u) << "the last column stays the black fill";
  EXPECT_EQ(ShownPixel(kX + 24, kY + 1), 0u) << "the black top-left colour is keyed";
}

TEST_F(StaticControlsTest, HiddenControlsAreNeitherDrawnNorHitAndComeBack) {
  auto* icon = Place<TVornStatic>(1, 1, 21, 34);
  Design(icon, 21, 34, Solid(0x3060C0));
  auto* button = PlaceButton(100, 50, 8, 6);
  StartWithWorld();
  icon->IsVisible = false;
  button->IsVisible = false;
  DrawPass();
  EXPECT_EQ(Back().At(5, 5), kScene);
  EXPECT_EQ(Back().At(103, 53), kScene);
  Press(mbLeft, 103, 53);
  EXPECT_TRUE(senders_.empty());
  EXPECT_FALSE(button->FPressed);
  Release(mbLeft);

  icon->IsVisible = true;
  button->IsVisible = true;
  DrawPass();
  EXPECT_EQ(Back().At(5, 5), Rgb(0x3060C0)) << "drawn again from the surface built at start";
  EXPECT_EQ(Back().At(103, 53), Rgb(IconColour(3, 3)));
  Press(mbLeft, 103, 53);
  EXPECT_EQ(senders_.size(), 1u);
}

TEST_F(StaticControlsTest, LaterControlsInPanelOrderCoverEarlierOnes) {
  auto* first = Place<TVornStatic>(10, 10, 1, 1);
  Design(first, 20, 20, Solid(0x0000C0));
  auto* second = Place<TVornStatic>(15, 15, 1, 1);
  Design(second, 20, 20, Solid(0x00C000));
  StartWithWorld();
  DrawPass();
  const TPixels back = Back();
  EXPECT_EQ(back.At(12, 12), Rgb(0x0000C0));
  EXPECT_EQ(back.At(20, 20), Rgb(0x00C000));
  EXPECT_EQ(back.At(15, 15), Rgb(0x0000C0)) << "the second's keyed corner shows the first";
  EXPECT_EQ(back.At(28, 12), Rgb(0x0000C0)) << "the first's last drawn column is 10 + 18";
  EXPECT_EQ(back.At(29, 12), kScene);
}

// The hit rectangle includes the last column and row although they are not drawn.
TEST_F(StaticControlsTest, APressHitsTheButtonUpToItsLastColumnAndRow) {
  auto* button = PlaceButton(1, 1, 21, 34);
  StartWithWorld();
  EXPECT_EQ(button->FBounds, Rect(0, 0, 20, 33));
  struct Case {
    int x, y;
    bool hits;
  };
  for (const Case c : {Case{1, 1, true}, Case{1 + 20, 1 + 33, true}, Case{1 + 21, 1, false},
                       Case{1, 1 + 34, false}, Case{0, 1, false}}) {
    senders_.clear();
    Press(mbLeft, c.x, c.y);
    EXPECT_EQ(senders_.size(), c.hits ? 1u : 0u) << c.x << "," << c.y;
    EXPECT_EQ(button->FPressed, c.hits) << c.x << "," << c.y;
    Release(mbLeft);
    EXPECT_FALSE(button->FPressed);
  }
}

// The pause button's case scaled down: an 8 x 6 button whose held-down picture is a 4 x 3 file.
TEST_F(StaticControlsTest, APressedButtonShowsItsAlternateStretchedAndKeyed) {
  WriteAlternate("PAUSEA.BMP");
  auto* button = PlaceButton(40, 30, 8, 6);
  button->HasAlternate = true;
  button->Alternate = "PAUSEA.BMP";
  StartWithWorld();
  ASSERT_NE(button->FAltSurface, nullptr);
  EXPECT_EQ(button->FAltSurface->FWidth, 8);
  EXPECT_EQ(button->FAltSurface->FHeight, 6);

  auto expectPicture = [&](bool alternate) {
    const TPixels back = Back();
    for (int y = 0; y <= 6; ++y) {
      for (int x = 0; x <= 8; ++x) {
        uint32_t want = kScene;
        if (x < 7 && y < 5) {
          want = alternate ? Expected(AltColour(x / 2, y / 2), true, kMagenta)
                           : Expected(IconColour(x, y), true, kMagenta);
        }
        ASSERT_EQ(back.At(40 + x, 30 + y), want) << (alternate ? "alt " : "main ") << x << "," << y;
      }
    }
  };
  DrawPass();
  expectPicture(false);

  Press(mbLeft, 43, 32);
  ASSERT_EQ(senders_.size(), 1u);
  EXPECT_EQ(senders_[0], engine_) << "the engine panel is the sender";
  EXPECT_FALSE(pressedWhenCalled_) << "the handler runs before the button counts as pressed";
  EXPECT_TRUE(button->FPressed);
  DrawPass();
  expectPicture(true);

  // A release anywhere lets it go; so does a left press elsewhere.
  Release(mbLeft);
  DrawPass();
  expectPicture(false);
  Press(mbLeft, 43, 32);
  Press(mbLeft, 300, 300);
  EXPECT_EQ(senders_.size(), 1u + 1u);
  EXPECT_FALSE(button->FPressed);
  DrawPass();
  expectPicture(false);
}

TEST_F(StaticControlsTest, ButtonVariantsThatShowTheirMainPictureOrAnUnkeyedAlternate) {
  struct Case {
    const char* name;
    bool hasAlternate, withHandler, transparent;
    bool pressed;  // after the press
    bool altShown;
  };
  const Case cases[] = {
      {"without an alternate", false, true, true, true, false},
      {"without a handler", true, false, true, false, false},
      {"opaque", true, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WriteAlternate("PAUSEA.BMP");
    auto* button = PlaceButton(40, 30, 8, 6);
    button->HasAlternate = c.hasAlternate;
    button->Alternate = "PAUSEA.BMP";
    button->Transparent = c.transparent;
    if (!c.withHandler) button->OnPressed = nullptr;
    StartWithWorld();
    EXPECT_EQ(button->FAltSurface != nullptr, c.hasAlternate) << "loaded only when wanted";
    if (c.hasAlternate) {
      EXPECT_EQ(button->FAltSurface->IsColorKeyed(), c.transparent);
    }
    Press(mbLeft, 41, 31);
    EXPECT_EQ(button->FPressed, c.pressed);
    DrawPass();
    // (4, 2) shows the alternate's magenta (2, 1) pixel, (0, 0) the picture's magenta corner.
    const TPixels back = Back();
    if (c.altShown) {
      EXPECT_EQ(back.At(40 + 4, 30 + 2), Rgb(kMagenta)) << "not keyed when opaque";
      EXPECT_EQ(back.At(40, 30), Rgb(AltColour(0, 0)));
    } else {
      EXPECT_EQ(back.At(40 + 4, 30 + 2), Expected(IconColour(4, 2), c.transparent, kMagenta));
      EXPECT_EQ(back.At(40 + 1, 30), Rgb(IconColour(1, 0)));
    }
  }
}

TEST_F(StaticControlsTest, FailuresNameTheirOperationAndAreLogged) {
  auto message = [](const char* operation, HRESULT hr) {
    return std::string(operation) + ": " + DDErrorString(hr);
  };
  StartWithWorld();
  struct Case {
    const char* hook;
    const char* operation;
  };
  for (const Case c : {Case{"CreateSurface", "CreateSurface"}, Case{"GetDC", "DrawBitmap"},
                       Case{"SetColorKey", "SetColorKey"}}) {
    auto* icon = Place<TVornStatic>(1, 1, 21, 34);
    Design(icon, 21, 34, IconColour);
    ddraw::FailNext(c.hook, DDERR_GENERIC);
    EXPECT_EQ(ErrorOf([&] { icon->CreateSurfaces(engine_); }), message(c.operation, DDERR_GENERIC));
    EXPECT_EQ(LogLines().back(), message(c.operation, DDERR_GENERIC));
    ddraw::ResetHooks();
    icon->IsVisible = false;  // half built: kept out of the control pass below
  }

  // A picture control without a picture has nothing to copy: the message names the control.
  auto* empty = Place<TVornStatic>(1, 1, 21, 34);
  empty->Transparent = true;
  EXPECT_EQ(ErrorOf([&] { empty->CreateSurfaces(engine_); }),
            "DrawBitmap: the picture at (1, 1) has no picture; give it one "
            "(Picture()->LoadFromFile or Picture()->Bitmap()) before TVorn2dEngine::Start builds "
            "it");

  // A failing blit inside the world's control pass.
  auto* icon = Place<TVornStatic>(1, 1, 21, 34);
  Design(icon, 21, 34, IconColour);
  icon->CreateSurfaces(engine_);
  empty->IsVisible = false;
  ddraw::FailNext("BltFast", DDERR_GENERIC);
  EXPECT_EQ(ErrorOf([&] { world_->UpdateFrame(world_->LastTime + 1); }),
            message("Blt", DDERR_GENERIC));
}

// A missing held-down picture stops the engine's start at that button: the controls before it
// have their surfaces, the ones after it none.
TEST_F(StaticControlsTest, AMissingAlternateStopsTheStartAtThatButton) {
  auto* before = Place<TVornStatic>(1, 1, 21, 34);
  Design(before, 21, 34, IconColour);
  auto* button = PlaceButton(696, 8, 80, 40);
  button->HasAlternate = true;
  button->Alternate = "PAUSEA.BMP";
  auto* after = Place<TVornStatic>(24, 1, 21, 34);
  Design(after, 21, 34, IconColour);
  const std::string error = ErrorOf([&] { Start(); });
  EXPECT_EQ(error, std::string("CreateSurface: the Alternate picture \"PAUSEA.BMP\" of the "
                               "button at (696, 8) cannot be loaded (") +
                       DDErrorString(E_FAIL) +
                       "); put the file in the current folder or set HasAlternate false");
  EXPECT_EQ(LogLines().back(), error);
  EXPECT_NE(before->FSurface, nullptr);
  EXPECT_NE(button->FSurface, nullptr);
  EXPECT_EQ(button->FAltSurface, nullptr);
  EXPECT_EQ(after->FEngine, nullptr);
  EXPECT_EQ(after->FSurface, nullptr);
}

// Drawing before the surfaces exist, or building them without a display, is an engine error
// rather than a crash.
TEST_F(StaticControlsTest, ControlsWithoutSurfacesOrDisplayFailCleanly) {
  auto* icon = Place<TVornStatic>(1, 1, 21, 34);
  Design(icon, 21, 34, IconColour);
  EXPECT_EQ(ErrorOf([&] { icon->Draw(); }), std::string("Blt: ") + DDErrorString(E_POINTER));
  EXPECT_EQ(ErrorOf([&] { icon->CreateSurfaces(engine_); }),
            std::string("CreateSurface: ") + DDErrorString(E_POINTER));
  auto* button = Place<TVornButton>(1, 1, 21, 34);
  EXPECT_EQ(ErrorOf([&] { button->Draw(); }), std::string("Blt: ") + DDErrorString(E_POINTER));
}

}  // namespace
}  // namespace engine_test
