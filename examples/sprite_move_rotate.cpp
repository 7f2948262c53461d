// sprite_move_rotate: a ship driven with the arrow keys. Left and Right turn it by 5 degrees a
// frame, Up flies it forward, a tap on Space turns it back to heading 0 (up) and stops it.
#include <cstdlib>

#include "Pictures.h"
#include "engine/Vorn2dApp.h"

namespace {

// A 32 x 32 arrow pointing up (heading 0), on black, which is transparent.
void WriteShip() {
  examples::WritePicture("ship.bmp", 32, 32, [](int x, int y) {
    const bool body = y >= 4 && y < 28 && std::abs(2 * x - 31) <= y - 2;
    return body ? (y < 12 ? clRed : clAqua) : clBlack;
  });
}

class TShipWorld : public TVornGameWorld {
 public:
  explicit TShipWorld(TVorn2dEngine* AEngine)
      : TVornGameWorld(GetTickCount(), AEngine, 0, 0, 640 - 32, 480 - 32) {
    AddSprite("ship.bmp", 1, true, 5);  // one frame, turned in steps of 5 degrees
    // Kind 1 at X, Y 304, 224 (the sprite's top-left corner), 30 pixels per 100 ms, sprite 0.
    AddObj(true, 1, 304, 224, 30, 0, 1, -1, 0);
    AddText("Arrows: turn and fly. Space: face up and stop.", clWhite, 8, 8);
  }

  // The game's part of each frame comes first; the inherited update then moves and draws.
  bool UpdateFrame(uint32_t Now) override {
    Engine->ReadKeyboard();
    if (Engine->FKeys[DIK_LEFT]) Turn(0, -5, false);
    if (Engine->FKeys[DIK_RIGHT]) Turn(0, 5, false);
    if (Engine->FKeys[DIK_UP]) MoveForward(0, 40);  // keeps going 40 pixels after the key
    // A tap shorter than a frame still counts.
    if (Engine->KeyPressedSinceLastFrame(DIK_SPACE)) SetHeading(0, 0, true);
    return TVornGameWorld::UpdateFrame(Now);
  }
};

}  // namespace

int main(int argc, char** argv) {
  WriteShip();
  TVorn2dApp app(argc, argv, "Sprite: move and rotate", 640, 480);
  return app.Run([](TVorn2dApp& a) { a.MakeWorld<TShipWorld>(); });
}
