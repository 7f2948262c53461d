// The engine unit's start: the debug log is created anew, then the sine and cosine tables are
// filled, before any form exists.
#include "engine/Vorn2dEngineUnit.h"

#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"

void Vorn2dEngineInitialization() {
  TVorn2dEngine::StartLog();
  FillSinCosTables();
}
