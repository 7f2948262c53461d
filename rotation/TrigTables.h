// The sine and cosine tables by whole degree, indexed 0 to 360. They belong to the engine unit,
// which fills them at start (engine/Tables.h re-exports them), but are stored here, below the
// engine, so the bitmap rotators can read them without depending on the engine.
#pragma once

#include <array>

inline constexpr int kTrigTableSize = 361;

// Filled when the program loads and by FillSinCosTables; read-only after that.
extern std::array<float, kTrigTableSize> SinTable;
extern std::array<float, kTrigTableSize> CosTable;

// SinTable[i] = sin(i * 0.01745), CosTable[i] = cos(i * 0.01745): evaluated in double, stored
// as float. The factor is the system's own, not pi/180; its drift makes CosTable[90] non-zero,
// which movement along headings depends on.
void FillSinCosTables();
