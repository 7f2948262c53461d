// A 32-bit linear congruential generator: small, fast and reproducible from one seed word.
#include "engine/Random.h"

#include <chrono>
#include <optional>

namespace {

uint32_t seed = 0;
std::optional<uint32_t> fixedSeed;

uint32_t Next() {
  seed = seed * 134775813u + 1u;
  return seed;
}

}  // namespace

void Randomize() {
  if (fixedSeed) {
    RandSeed(*fixedSeed);
    return;
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  RandSeed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

void SetRandomizeSeed(uint32_t Seed) { fixedSeed = Seed; }

void ClearRandomizeSeed() { fixedSeed.reset(); }

void RandSeed(uint32_t Seed) { seed = Seed; }

uint32_t RandSeedValue() { return seed; }

int32_t Random(int32_t N) {
  if (N < 1) return 0;
  // The high bits of the product scale the full 32-bit value onto 0 .. N - 1 evenly.
  return static_cast<int32_t>((static_cast<uint64_t>(Next()) * static_cast<uint32_t>(N)) >> 32);
}

double RandomReal() { return static_cast<double>(Next()) / 4294967296.0; }
