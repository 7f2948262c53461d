// The engine unit's initialisation, run once at program start before the main form exists.
#pragma once

void Vorn2dEngineInitialization();
