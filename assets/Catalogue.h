// Every picture the program writes: the game's sprite strips and the pause button's held-down
// picture, which the game reads from its folder, and the two pictures the form carries inside
// the program.
#pragma once

#include <vector>

#include "assets/Strip.h"

namespace assets {

// The 17 sprite strips in the order the game loads them, then "PAUSEA.BMP".
std::vector<Strip> GamePictures();
// "LifeIcon.bmp" (21 x 34) and "PauseButton.bmp" (80 x 40), both 24 bits per pixel.
std::vector<Strip> FormPictures();

// Radius, in whole pixels from the centre pixel (width div 2, height div 2), of the largest
// circle whose pixels every turn of a frame keeps inside the frame.
int TurnRadius(int frameWidth, int height);

}  // namespace assets
