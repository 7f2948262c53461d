// Storage and filling of the sine and cosine tables. They are filled when the program loads as
// well, so code that reads them before (or without) the engine unit's initialisation moves and
// turns as it should instead of reading zeros; the initialisation fills them again, unchanged.
#include "rotation/TrigTables.h"

#include <cmath>

namespace {

std::array<float, kTrigTableSize> Table(double (*function)(double)) {
  std::array<float, kTrigTableSize> table{};
  for (int i = 0; i < kTrigTableSize; ++i) {
    table[static_cast<size_t>(i)] = static_cast<float>(function(i * 0.01745));
  }
  return table;
}

double Sine(double radians) {
  return std::sin(radians);
}
double Cosine(double radians) {
  return std::cos(radians);
}

}  // namespace

std::array<float, kTrigTableSize> SinTable = Table(Sine);
std::array<float, kTrigTableSize> CosTable = Table(Cosine);

void FillSinCosTables() {
  SinTable = Table(Sine);
  CosTable = Table(Cosine);
}
