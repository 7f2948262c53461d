// The pilot's geometry, which decides every turn it makes: headings in the game's convention
// (0 up, 90 right, Y growing downwards) and the shorter way round.
#include <gtest/gtest.h>

#include "tools/autopilot/Pilot.h"

namespace {

TEST(PilotTest, HeadingsFollowTheGamesCompass) {
  const struct {
    double dx, dy;
    int32_t heading;
  } cases[] = {
      {0, -10, 0}, {10, 0, 90}, {0, 10, 180}, {-10, 0, 270}, {10, -10, 45}, {-10, -10, 315},
      {-10, 10, 225},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(autopilot::HeadingTowards(100, 100, 100 + c.dx, 100 + c.dy), c.heading)
        << c.dx << ", " << c.dy;
  }
}

TEST(PilotTest, TurnsTakeTheShorterWay) {
  const struct {
    int32_t current, target, turn;
  } cases[] = {
      {90, 100, 10}, {100, 90, -10}, {350, 10, 20}, {10, 350, -20}, {0, 180, -180},
      {0, 179, 179}, {270, 90, -180}, {45, 45, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(autopilot::TurnNeeded(c.current, c.target), c.turn) << c.current << " to " << c.target;
  }
}

}  // namespace
