// The one pseudo-random generator of the engine and the game: seeded from the clock at start,
// or with a fixed seed by tests and the demo, so a run with the same seed and input repeats.
#pragma once

#include <cstdint>

// Seeds the generator from the clock.
void Randomize();
void RandSeed(uint32_t Seed);
uint32_t RandSeedValue();
// A uniform integer 0 .. N - 1; 0 when N is below 1.
int32_t Random(int32_t N);
// A uniform real in [0, 1).
double RandomReal();
