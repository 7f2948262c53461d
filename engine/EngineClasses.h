// The classes the engine panel works with besides the world: the tile map it draws under the
// world, and the overlay controls on it that are drawn each frame and take mouse presses and
// keys.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/GameWorld.h"
#include "engine/Map.h"
#include "engine/StaticControls.h"
#include "engine/TextControls.h"
#include "platform/forms/Controls.h"

class TVorn2dEngine;
