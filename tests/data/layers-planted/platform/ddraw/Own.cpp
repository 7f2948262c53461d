// Planted: its own inside is fine, another part's is not.
#include "platform/ddraw/DDrawInternal.h"
#include "platform/dinput/DInputInternal.h"
