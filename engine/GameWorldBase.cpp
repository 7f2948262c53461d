// What every world keeps for its objects: the sprite list and the moving layer.
#include "engine/EngineClasses.h"

// Objects go before the sprites they share.
TVornGameWorld::~TVornGameWorld() {
  Objects.clear();
  Sprites.clear();
}

int32_t TVornGameWorld::IndexOfSprite(const TVornSprite* Sprite) const {
  for (size_t i = 0; i < Sprites.size(); ++i) {
    if (Sprites[i].get() == Sprite) return static_cast<int32_t>(i);
  }
  return -1;
}
