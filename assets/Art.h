// The drawings of the game's pictures, each a whole strip (frames side by side) with a fully
// transparent background. Craft point up the screen, the heading the game turns them from.
#pragma once

#include <functional>

#include "assets/Raster.h"

namespace assets {

// Size of one frame of the ship and the aliens: rockets and missiles leave them at +75, +55.
constexpr int kCraftWidth = 150;
constexpr int kCraftHeight = 110;
constexpr int kTransportSize = 180;
constexpr int kShotSize = 32;  // rockets, missiles and their small explosion

// A strip of frames of width x height, frame n (0-based) drawn by draw into its own picture.
Picture SideBySide(int frames, int width, int height,
                   const std::function<void(Picture&, int)>& draw);

// A small lamp: a bright core of the given radius and a glow of its colour.
void Lamp(Picture& p, Vec at, float radius, Rgba colour, float glow = 1);

// Moving things (Craft.cpp).
Picture DrawShip();       // 2 frames: the engine flames flicker
Picture DrawTransport();  // 1 frame
Picture DrawRocket();
Picture DrawSmallAlien();  // 2 frames: its lights pulse
Picture DrawLargeAlien();  // a saucer, the same from every side since the game never turns it
Picture DrawMissile();

// Scenery and effects (Scenery.cpp).
Picture DrawStar(int kind);  // kind 1 (a faint dot) to 5 (a bright star with rays)
Picture DrawBase();
Picture DrawBang(int kind);     // 1: the transport's, 2: the ship's, 3: a rocket's or missile's
Picture DrawSparkle(int kind);  // 1: sparks of a destroyed alien, 2: sparks of an alien's shot

// The form's own pictures (Controls.cpp).
Picture DrawLifeIcon();
Picture DrawPauseButton(bool pressed);

// The program's icon for desktops, size x size pixels on a transparent background (Icon.cpp).
Picture DrawIcon(int size);

}  // namespace assets
