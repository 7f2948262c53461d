// The one pseudo-random generator of the engine and the game: seeded from the clock at start,
// or with a fixed seed by tests and the demo, so a run with the same seed and input repeats.
#pragma once

#include <cstdint>

// Seeds the generator from the clock, or with the seed fixed by SetRandomizeSeed.
void Randomize();
// Makes every later Randomize use Seed instead of the clock, so a program that seeds itself at
// start (the game does) can be replayed; ClearRandomizeSeed goes back to the clock.
void SetRandomizeSeed(uint32_t Seed);
void ClearRandomizeSeed();
void RandSeed(uint32_t Seed);
uint32_t RandSeedValue();
// A uniform integer 0 .. N - 1; 0 when N is below 1.
int32_t Random(int32_t N);
// A uniform real in [0, 1).
double RandomReal();
