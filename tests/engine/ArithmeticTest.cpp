// The one rounding and tick arithmetic of the engine, the tile maps and the game: halves go to
// the even neighbour, the 32-bit range holds its ends, and tick differences wrap with the timer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/WorldArithmetic.h"

namespace {

using world_arithmetic::Round;
using world_arithmetic::TickDifference;
using world_arithmetic::TickSum;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(ArithmeticTest, RoundsToTheNearestIntegerHalvesToEven) {
  struct Row {
    double value;
    int32_t rounded;
  };
  const Row rows[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999, 2},
      {2.5001, 3},
      {-2.5001, -3},
      {1000.49, 1000},
      {-7.0, -7},
      {2147483646.5, 2147483646},
      {2147483646.6, kMax},         // inside the range, rounding onto its top
      {-2147483647.5, kMin},        // and halfway onto its bottom, the even end
      {-2147483647.4, kMin + 1},
      {2147483647.4, kMax},   // rounds to the top of the range
      {-2147483648.6, kMin},  // and to the bottom
      {1e300, kMax},          // beyond the range: held at its ends
      {-1e300, kMin},
      {INFINITY, kMax},
      {-INFINITY, kMin},
      {std::nan(""), 0},  // no number at all
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Round(row.value), row.rounded) << row.value;
  }
}

TEST(ArithmeticTest, TickDifferencesAndSumsWrapWithTheTimer) {
  struct Row {
    uint32_t now;
    uint32_t then;
    int32_t elapsed;
  };
  const Row rows[] = {
      {1000, 250, 750},
      {250, 1000, -750},
      {5, 0xFFFFFFFBu, 10},  // the timer wrapped between the two
      {0, 1, -1},
      {0x80000000u, 0, kMin},  // half the range away reads as behind
      {0x7FFFFFFFu, 0, kMax},
      {3, static_cast<uint32_t>(-2), 5},  // a stamp kept signed
      {0xFFFFFFFFu, 0xFFFFFFFFu, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TickDifference(row.now, row.then), row.elapsed) << row.now << " - " << row.then;
    // The difference added back to the earlier stamp gives the later one.
    EXPECT_EQ(static_cast<uint32_t>(TickSum(row.then, static_cast<uint32_t>(row.elapsed))),
              row.now);
  }
  EXPECT_EQ(TickSum(0xFFFFFFFFu, 2), 1);
  EXPECT_EQ(TickSum(static_cast<uint32_t>(kMax), 1), kMin);
  // Stamps stored as signed fields: FrameTime 1 tick before a wrapped clock of 2.
  const int32_t frameTime = -1;
  EXPECT_EQ(TickDifference(2u, frameTime), 3);
}

}  // namespace
