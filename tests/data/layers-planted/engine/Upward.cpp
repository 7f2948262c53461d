// Planted: an engine file reaching up and out.

#include "app/KorvaneMain.h"
#include <SDL.h>
#include "engine/Sprite.h"
#include <vector>
