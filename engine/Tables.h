// Engine tables: the sine and cosine tables by whole degree, and the swap from a TColor to a
// 32-bit fill value. The tables are stored with the rotators below the engine, which read them
// too (rotation/TrigTables.h); the engine unit's initialisation fills them.
#pragma once

#include <cstdint>

#include "rotation/TrigTables.h"

// 0x00BBGGRR to 0x00RRGGBB; the top byte is dropped.
uint32_t SwapRB(uint32_t Color);
