// Sprites on a started headless engine: strips written as BMP files in the scratch folder, the
// back buffer read back pixel by pixel, and a world that only holds sprites and objects.
#pragma once

#include <cstdint>

#include "engine/EngineClasses.h"
#include "engine/Tables.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/StripFiles.h"
#include "tests/support/SurfacePixels.h"

namespace engine_test {

using test_support::WriteStrip;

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
    test_support::SurfacePixels pixel;
    const RECT area{x, y, x + 1, y + 1};
    if (test_support::ReadSurface(engine_->FDisplay->FBackBuffer.Get(),
                                  test_support::PixelValues::Rgb, pixel, &area) != DD_OK) {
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

}  // namespace engine_test
