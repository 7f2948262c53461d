// The sine and cosine tables hold their values from the program's load on, so code that turns
// or moves before any initialisation (or without one) does not read zeros. No test of this
// program empties them, and ctest runs each test in a process of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "rotation/TrigTables.h"

namespace {

TEST(TrigTablesTest, FilledWhenTheProgramLoads) {
  for (int degree = 0; degree < kTrigTableSize; ++degree) {
    const auto i = static_cast<size_t>(degree);
    ASSERT_EQ(SinTable[i], static_cast<float>(std::sin(degree * 0.01745))) << degree;
    ASSERT_EQ(CosTable[i], static_cast<float>(std::cos(degree * 0.01745))) << degree;
  }
}

}  // namespace
