// Planted: into another part's inside.
#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawInternal.h"
