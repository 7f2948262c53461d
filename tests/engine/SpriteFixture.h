// Sprites on a started headless engine: strips written as BMP files in the scratch folder, the
// back buffer read back pixel by pixel, and a world that only holds sprites and objects.
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "engine/EngineClasses.h"
#include "engine/Tables.h"
#include "tests/engine/EngineFixture.h"

namespace engine_test {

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
  // A strip whose pixel (x, y) has colour(x, y); written in the given layout.
  static void WriteStrip(const std::string& name, int width, int height, TPixelFormat format,
                         const std::function<TColor(int, int)>& colour) {
    TBitmap bitmap;
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) bitmap.Canvas()->SetPixels(x, y, colour(x, y));
    }
    bitmap.SetPixelFormat(format);
    bitmap.SaveToFile(name);
  }
  // Back buffer pixel as 0x00RRGGBB.
  uint32_t Back(int x, int y) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    IDirectDrawSurface7* back = engine_->FDisplay->FBackBuffer.Get();
    if (back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != S_OK) return 0xDEADBEEF;
    const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    (void)back->Unlock(nullptr);
    return v & 0x00FFFFFF;
  }
  void ClearBack() { ASSERT_EQ(engine_->FDisplay->Clear(0x00123456), S_OK); }
  TPlainWorld world_;
};

// Column colours that tell columns apart: red = column, green = row, blue 200; the key is black.
inline TColor ColumnColour(int x, int y) {
  return (x == 0 && y == 0) ? 0 : RGB(static_cast<BYTE>(x), static_cast<BYTE>(y), 200);
}

}  // namespace engine_test
