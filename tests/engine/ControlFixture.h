// Overlay controls on a started headless engine: pictures made in code, the back buffer and
// surfaces read back as 0x00RRGGBB, presses as the form delivers them, the world's control pass,
// and the game's glyph font 0.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Tables.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/SurfacePixels.h"
#include "tests/support/StripFiles.h"

namespace engine_test {

// The message of the exception that action raises, or "no error".
inline std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

class ControlTest : public EngineTest {
 protected:
  // Back buffer fill before a control pass: no control colour used here.
  static constexpr uint32_t kScene = 0x00123456;

  void SetUp() override {
    EngineTest::SetUp();
    EmptyFontRegistry();
  }
  void TearDown() override {
    world_.reset();
    EmptyFontRegistry();
    EngineTest::TearDown();
  }
  // Starts the engine and attaches a world whose update draws the controls.
  void StartWithWorld() {
    Start();
    world_ = std::make_unique<TVornGameWorld>(GetTickCount(), engine_, 0, 0, 15000, 3000);
    engine_->SetWorld(world_.get());
  }
  // A control of class T on the engine panel at (left, top).
  template <class T>
  T* Place(int left, int top, int width, int height) {
    T* control = CreateComponent<T>(form_);
    control->SetParent(engine_);
    control->SetBounds(left, top, width, height);
    return control;
  }
  // The design values of the game's pictures, with a picture of the given colours.
  static void Design(TVornStatic* control, int width, int height,
                     const std::function<TColor(int, int)>& colour) {
    TBitmap bitmap;
    test_support::MakePicture(bitmap, width, height, pf24bit, colour);  // as the form keeps it
    control->Picture()->Assign(bitmap);
    control->SetAutoSize(true);
    control->Transparent = true;
    control->TransColor = clBlack;
    control->IsVisible = true;
  }
  // The world's control pass over a cleared back buffer (world time only moves on).
  void DrawPass() {
    ASSERT_EQ(engine_->FDisplay->Clear(kScene), S_OK);
    ASSERT_TRUE(world_->UpdateFrame(world_->LastTime + 1));
  }
  TPixels Back() { return ReadSurface(engine_->FDisplay->FBackBuffer.Get()); }
  void Press(TMouseButton button, int panelX, int panelY) {
    SetCapture(form_->Handle());
    engine_->MouseDown(form_, button, 0, engine_->Left() + panelX, engine_->Top() + panelY);
  }
  void Release(TMouseButton button) {
    ReleaseCapture();
    engine_->MouseUp(form_, button, 0, 0, 0);
  }
  // The 0x00RRGGBB pixel a TColor (0x00BBGGRR) gives on the 32-bit back buffer.
  static uint32_t Rgb(TColor colour) { return TVorn2dEngine::SwapRedBlue(colour); }
  // Colour of glyph k in the test strip: never black (the strip's key), unique per glyph.
  static TColor GlyphColour(int k) { return static_cast<TColor>(0x400080 | (k << 8)); }
  // Replaces the strip of font slot 0 (registered and built by the engine's start) with a small
  // one made here: glyph k is widths[k] pixels wide (default 3) and height - 1 rows high; its
  // columns x % 3 == 1 are key-coloured, so whatever lies under the glyph shows through them;
  // its top row, which a glyph is never drawn from, is white.
  void InstallTestStrip(const std::map<int, int32_t>& widths, int32_t height) {
    TFontPos w(kGlyphCount, 3), pos(kGlyphCount, 0);
    for (const auto& [k, width] : widths) w[static_cast<size_t>(k)] = width;
    int32_t x = 1;
    for (size_t k = 0; k < w.size(); ++k) {
      pos[k] = x;
      x += w[k] + kGlyphGap;
    }
    TBitmap strip;
    strip.SetSize(x, height);
    strip.Canvas()->Brush()->Color = clBlack;
    strip.Canvas()->FillRect(Rect(0, 0, x, height));
    for (size_t k = 0; k < w.size(); ++k) {
      for (int32_t gy = 0; gy < height; ++gy) {
        for (int32_t gx = 0; gx < w[k]; ++gx) {
          const TColor c = gy == 0 ? clWhite : gx % 3 == 1 ? clBlack : GlyphColour(int(k));
          strip.Canvas()->SetPixels(pos[k] + gx, gy, c);
        }
      }
    }
    std::unique_ptr<TSurface> surface;
    ASSERT_EQ(engine_->FDisplay->CreateSurface(&surface, x, height), S_OK);
    ASSERT_EQ(surface->DrawBitmap(strip.Handle(), 0, 0, x, height), S_OK);
    ASSERT_EQ(surface->SetColorKey(clBlack), S_OK);
    ASSERT_FALSE(engine_->FFontSurfaces.empty());
    engine_->FFontSurfaces[0] = std::move(surface);
    engine_->FFontWidths[0] = w;
    engine_->FFontPositions[0] = pos;
    engine_->FFontHeights[0] = height;
  }
  // The game's glyph font 0: Times New Roman, height -24, bold italic, light blue.
  void RegisterGameFont() {
    gameFont_.Name = "Times New Roman";
    gameFont_.Height = -24;
    gameFont_.Style = fsBold | fsItalic;
    gameFont_.Color = 0xFF8080;
    RegisterFont(0, &gameFont_);
  }

  std::unique_ptr<TVornGameWorld> world_;
  TFont gameFont_;
};

}  // namespace engine_test
