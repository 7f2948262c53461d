// Storage and filling of the sine and cosine tables.
#include "rotation/TrigTables.h"

#include <cmath>

std::array<float, kTrigTableSize> SinTable{};
std::array<float, kTrigTableSize> CosTable{};

void FillSinCosTables() {
  for (int i = 0; i < kTrigTableSize; ++i) {
    const double radians = i * 0.01745;
    SinTable[static_cast<size_t>(i)] = static_cast<float>(std::sin(radians));
    CosTable[static_cast<size_t>(i)] = static_cast<float>(std::cos(radians));
  }
}
