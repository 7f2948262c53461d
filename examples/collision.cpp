// collision: two discs fly at each other on a slant. Their frames' rectangles meet first; the
// engine's Collides compares the sprites' pixel masks, so it reports the hit only when the
// discs themselves touch. Both moments are printed; the discs stop at the hit.
#include <cstdio>

#include "Pictures.h"
#include "engine/Vorn2dApp.h"

namespace {

class TCollisionWorld : public TVornGameWorld {
 public:
  explicit TCollisionWorld(TVorn2dEngine* AEngine)
      : TVornGameWorld(GetTickCount(), AEngine, 0, 0, 640, 480) {
    AddSprite("red.bmp", 1, false, 10);
    AddSprite("blue.bmp", 1, false, 10);
    AddObj(true, 1, 150, 150, 30, 0, 1, -1, 0);
    AddObj(true, 2, 400, 400, 30, 1, 1, -1, 0);
    // Each heads for the other's start, so they meet half way.
    SetDestination(0, 400, 400);
    SetDestination(1, 150, 150);
  }

  bool UpdateFrame(uint32_t Now) override {
    const bool drawn = TVornGameWorld::UpdateFrame(Now);
    ++FFrame;
    TVornGameObject& a = *Objects[0];
    TVornGameObject& b = *Objects[1];
    const int size = a.Sprite->FFrameWidth;
    const bool boxes = a.X < b.X + size && b.X < a.X + size && a.Y < b.Y + size && b.Y < a.Y + size;
    if (boxes && FBoxesFrame == 0) {
      FBoxesFrame = FFrame;
      std::printf("frame %d: the rectangles meet at (%d, %d) and (%d, %d)\n", FFrame, a.X, a.Y, b.X,
                  b.Y);
    }
    if (FHitFrame == 0 && a.Collides(&b)) {
      FHitFrame = FFrame;
      std::printf("frame %d: hit, the masks overlap at (%d, %d) and (%d, %d)\n", FFrame, a.X, a.Y,
                  b.X, b.Y);
      a.Stop();
      b.Stop();
      AddText("Hit!", clYellow, 300, 60);
    }
    return drawn;
  }

 private:
  int FFrame = 0;
  int FBoxesFrame = 0;
  int FHitFrame = 0;
};

}  // namespace

int main(int argc, char** argv) {
  examples::WriteDisc("red.bmp", 48, clRed);
  examples::WriteDisc("blue.bmp", 48, clBlue);
  TVorn2dApp app(argc, argv, "Collision", 640, 480);
  return app.Run([](TVorn2dApp& a) { a.MakeWorld<TCollisionWorld>(); });
}
