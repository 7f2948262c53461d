// The game on the headless host with small pictures of known sizes: every sprite is one opaque
// block on a black key, so what overlaps is easy to work out. Frames are stepped one timer tick
// at a time through the application's idle event, exactly as the program runs them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/KorvaneMain.h"
#include "engine/Random.h"
#include "engine/TextSurface.h"
#include "engine/Vorn2dEngineUnit.h"
#include "platform/forms/Graphics.h"
#include "platform/host/HostKeys.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/StripFiles.h"

namespace app_test {

// Frame sizes of the test pictures.
inline constexpr int kShipWidth = 40, kShipHeight = 30;
inline constexpr int kAlienSize = 30;
inline constexpr int kShotSize = 6;

class GameTest : public test_support::HeadlessTest {
 protected:
  static constexpr uint32_t kSeed = 77;

  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    WritePictures();
    Vorn2dEngineInitialization();
    SetRandomizeSeed(kSeed);
    app_ = std::make_unique<TApplication>();
  }
  void TearDown() override {
    EndGame();
    ClearRandomizeSeed();
    test_support::HeadlessTest::TearDown();
  }

  // Closes the application with its form and world, as at the end of the program.
  void EndGame() {
    ReleaseGameWorld();
    app_.reset();
    Form1 = nullptr;
  }
  // A new program run with the same seed, for tables of cases: the engine unit starts again
  // (its font registry still points at the old form's font) and a new application makes a new
  // form and game.
  void RestartGame() {
    EndGame();
    Vorn2dEngineInitialization();
    SetRandomizeSeed(kSeed);
    app_ = std::make_unique<TApplication>();
    StartGame();
  }

  // Creates the main form, which starts the engine and the game.
  void StartGame() {
    app_->CreateForm(Form1);
    ASSERT_NE(GameWorld, nullptr)
        << "FormCreate made no world: "
        << (host().MessageBoxes().empty() ? "no error box" : host().MessageBoxes().back().text);
    window_ = host().WindowIds().front();
  }
  TKorvaneWorld& World() { return *GameWorld; }
  TVorn2dEngine& Engine() { return *Form1->Engine; }
  TVornGameObject& Ship() { return *World().Objects[0]; }
  TVornGameObject& Transport() { return *World().Objects[1]; }

  // One tick of the system timer, the messages it brought, then the application's idle
  // handling (the engine's frame and the windows' update), as the message loop runs it.
  void Frame() {
    host().AdvanceTicks(1);
    app_->ProcessMessages();
    app_->HandleMessage();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void Press(int key) { host().PressKey(key); }
  void Release(int key) { host().ReleaseKey(key); }

  int CountKind(int32_t kind) const {
    int n = 0;
    for (const auto& o : GameWorld->Objects) n += o->Kind == kind;
    return n;
  }
  // The last object of a kind in the moving layer, or null.
  TVornGameObject* LastOfKind(int32_t kind) const {
    for (auto it = GameWorld->Objects.rbegin(); it != GameWorld->Objects.rend(); ++it) {
      if ((*it)->Kind == kind) return it->get();
    }
    return nullptr;
  }
  // The game area's pixel (x, y) as the window shows it (0x00RRGGBB). The panel sits at (16, 8)
  // of the client area; the windowed display puts its picture one pixel further left.
  uint32_t Shown(int x, int y) {
    const auto& w = *host().Window(window_);
    return w.picture[static_cast<size_t>(8 + y) * static_cast<size_t>(w.pictureWidth) +
                     static_cast<size_t>(15 + x)];
  }
  int Presents() { return host().Window(window_)->presentCount; }
  // A press and release of the left button at (x, y) of the game area, delivered as the form
  // receives them.
  void MouseDown(int x, int y) {
    host().MouseDownAt(window_, host::MouseButton::Left, 16 + x, 8 + y);
    app_->ProcessMessages();
  }
  void MouseUp(int x, int y) {
    host().MouseUpAt(window_, host::MouseButton::Left, 16 + x, 8 + y);
    app_->ProcessMessages();
  }
  static uint32_t Rgb(TColor c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
  void ShowForm() {
    Form1->Show();
    app_->ProcessMessages();
  }
  std::string TextOf(int index) const {
    return GameWorld->Texts[static_cast<size_t>(index)]->FText;
  }

  // One strip per sprite of the game: each frame an opaque block on the black key in the
  // top-left corner, in the sizes below; the pause button's held-down picture too.
  static void WritePictures() {
    struct Picture {
      const char* name;
      int frameWidth, height, frames;
      TColor colour;
    };
    const Picture pictures[] = {
        {"Ship.bmp", kShipWidth, kShipHeight, 2, RGB(80, 200, 255)},
        {"st1.bmp", 3, 3, 1, RGB(255, 255, 255)},
        {"st2.bmp", 3, 3, 1, RGB(255, 255, 200)},
        {"st3.bmp", 3, 3, 1, RGB(200, 200, 255)},
        {"st4.bmp", 3, 3, 1, RGB(255, 200, 200)},
        {"st5.bmp", 3, 3, 1, RGB(200, 255, 200)},
        {"Base.bmp", 20, 20, 1, RGB(160, 160, 160)},
        {"Trans.bmp", 60, 20, 1, RGB(200, 160, 80)},
        {"Rocket.bmp", kShotSize, kShotSize, 1, RGB(255, 255, 0)},
        {"Alien1.bmp", kAlienSize, kAlienSize, 2, RGB(0, 255, 0)},
        {"Alien2.bmp", kAlienSize, kAlienSize, 1, RGB(0, 160, 0)},
        {"Missile1.bmp", kShotSize, kShotSize, 1, RGB(255, 0, 255)},
        {"Bang1.bmp", 10, 10, 1, RGB(255, 128, 0)},
        {"Bang2.bmp", 10, 10, 1, RGB(255, 96, 0)},
        {"Bang3.bmp", 10, 10, 1, RGB(255, 64, 0)},
        {"Sparkle.bmp", 2, 2, 1, RGB(255, 255, 128)},
        {"Sparkle2.bmp", 2, 2, 1, RGB(128, 255, 255)},
        {"PAUSEA.BMP", 80, 40, 1, RGB(255, 0, 0)},
    };
    for (const Picture& p : pictures) {
      test_support::WriteStrip(p.name, p.frameWidth * p.frames, p.height, pf24bit,
                               [&p](int x, int y) {
                                 const bool key = x % p.frameWidth == 0 && y == 0;
                                 return key ? RGB(0, 0, 0) : p.colour;
                               });
    }
  }

  std::unique_ptr<TApplication> app_;
  int window_ = 0;
};

}  // namespace app_test
