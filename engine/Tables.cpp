// The colour swap of the engine tables; the tables themselves are in rotation/TrigTables.cpp.
#include "engine/Tables.h"

uint32_t SwapRB(uint32_t Color) {
  return ((Color & 0xFFu) << 16) | (Color & 0xFF00u) | ((Color >> 16) & 0xFFu);
}
