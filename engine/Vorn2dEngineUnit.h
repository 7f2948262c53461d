// The engine unit's initialisation, run once at program start before the main form exists.
#pragma once

void Vorn2dEngineInitialization();
// The initialisation for a program that did not run it: done at the first engine made, font
// registered or engine error raised, and never again once the initialisation has run.
void Vorn2dEngineUnitOnFirstUse();
// Tests: as if the initialisation had never run in this program.
void Vorn2dEngineUnitForget();
