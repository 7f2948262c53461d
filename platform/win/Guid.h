// Interface and object identifiers shared by the COM-style parts (DirectDraw, DirectInput).
#pragma once

#include <cstdint>

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
  friend bool operator==(const GUID&, const GUID&) = default;
};
using REFIID = const GUID&;
using REFGUID = const GUID&;
