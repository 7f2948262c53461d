// GoogleTest fixture for sprites and what is drawn like them (tiles) on a started headless
// engine: the trigonometric tables filled, a world that only holds sprites and objects, the back
// buffer cleared and read back pixel by pixel.
#pragma once

#include <cstdint>

#include "engine/EngineClasses.h"
#include "engine/Tables.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SurfacePixels.h"

namespace test_support {

// A world that holds sprites and objects; the tests drive it step by step.
class TPlainWorld : public TVornGameWorld {
 public:
  TPlainWorld() : TVornGameWorld(0, nullptr, 0, 0, 15000, 3000) {}
};

class SpriteTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FillSinCosTables();
    Start();
    world_.MinX = world_.MinY = 0;
    world_.MaxX = 15000;
    world_.MaxY = 3000;
  }
  // Back buffer pixel as 0x00RRGGBB; 0xDEADBEEF when it cannot be read.
  uint32_t Back(int x, int y) {
    SurfacePixels pixel;
    const RECT area{x, y, x + 1, y + 1};
    if (ReadSurface(engine_->FDisplay->FBackBuffer.Get(), PixelValues::Rgb, pixel, &area) !=
        DD_OK) {
      return 0xDEADBEEF;
    }
    return pixel.At(0, 0);
  }
  void ClearBack() { ASSERT_EQ(engine_->FDisplay->Clear(0x00123456), S_OK); }
  TPlainWorld world_;
};

// Column colours that tell columns apart: red = column, green = row, blue 200; the key is black.
inline TColor ColumnColour(int x, int y) {
  return (x == 0 && y == 0) ? 0 : RGB(static_cast<BYTE>(x), static_cast<BYTE>(y), 200);
}

}  // namespace test_support
