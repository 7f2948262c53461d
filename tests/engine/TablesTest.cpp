// The engine tables as the unit's initialisation stores them, and the TColor swap.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Tables.h"
#include "engine/Vorn2dEngineUnit.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class TablesTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    // Cleared first, so what is checked is what this initialisation wrote.
    SinTable.fill(0.0f);
    CosTable.fill(0.0f);
    Vorn2dEngineInitialization();
  }
};

TEST_F(TablesTest, TellingValuesAsStored) {
  struct Row {
    int degree;
    double sine;
    double cosine;
  };
  const Row rows[] = {
      {0, 0, 1},
      {45, 0.70700198, 0.70721155},
      {90, 0.99999994, 0.00029632679},
      {180, 0.00059265358, -0.99999982},
      {270, -0.99999958, -0.00088898028},
      {360, -0.0011853069, 0.99999928},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.degree);
    const auto i = static_cast<size_t>(row.degree);
    const double radians = row.degree * 0.01745;
    EXPECT_EQ(SinTable[i], static_cast<float>(std::sin(radians)));
    EXPECT_EQ(CosTable[i], static_cast<float>(std::cos(radians)));
    EXPECT_NEAR(SinTable[i], row.sine, 1e-8);
    EXPECT_NEAR(CosTable[i], row.cosine, 1e-8);
  }
}

// The factor 0.01745 instead of pi/180 leaves the quarter turns slightly off, and movement
// along headings shows it.
TEST_F(TablesTest, TheFactorsDriftIsKept) {
  EXPECT_NE(CosTable[90], 0.0f);
  EXPECT_EQ(std::nearbyint(3000.0 * CosTable[90]), 1.0) << "3000 pixels at heading 90: 1 up";
  EXPECT_EQ(SinTable[0], 0.0f);
  EXPECT_LT(SinTable[360], 0.0f);
  EXPECT_NE(SinTable[360], SinTable[0]);
}

TEST_F(TablesTest, SwapRBTurnsTColorIntoAFillValueAndDropsTheTopByte) {
  const struct {
    uint32_t color;
    uint32_t swapped;
  } cases[] = {
      {0x000000FF, 0x00FF0000}, {0x0000FF00, 0x0000FF00}, {0x00FF0000, 0x000000FF},
      {0x80123456, 0x00563412}, {0xFFFFFFFF, 0x00FFFFFF}, {0x00000000, 0x00000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SwapRB(c.color), c.swapped) << std::hex << c.color;
  }
}

}  // namespace
