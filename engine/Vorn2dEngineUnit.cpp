// The engine unit's start: the debug log is created anew, the sine and cosine tables are filled
// and the glyph-font registry is emptied, before any form exists.
#include "engine/Vorn2dEngineUnit.h"

#include "engine/Fonts.h"
#include "engine/Tables.h"
#include "engine/Vorn2dEngine.h"

namespace {

bool gInitialized = false;

}  // namespace

void Vorn2dEngineInitialization() {
  gInitialized = true;
  TVorn2dEngine::StartLog();
  FillSinCosTables();
  EmptyFontRegistry();
}

void Vorn2dEngineUnitOnFirstUse() {
  if (!gInitialized) Vorn2dEngineInitialization();
}

void Vorn2dEngineUnitForget() {
  gInitialized = false;
}
