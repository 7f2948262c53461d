// Planted: an example taking the engine and the headless host, and reaching past them.
#include "engine/Vorn2dApp.h"
#include "platform/host/HeadlessHost.h"
#include "app/KorvaneMain.h"
#include "platform/host/SdlHost.h"
