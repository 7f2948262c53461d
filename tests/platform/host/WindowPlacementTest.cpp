// A window opened larger than asked for: the scale steps down until it fits the display, and
// the scaled window is centred where the window asked to be, inside the usable area.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/WindowPlacement.h"

namespace {

TEST(WindowPlacement, TheScaleStepsDownUntilTheWindowFitsAndTheWindowStaysOnTheDisplay) {
  struct Case {
    const char* name;
    int x, y, width, height, scale;
    host::HostRect usable;
    host::WindowPlacement want;
  };
  const std::vector<Case> cases = {
      {"scale 1 stays where asked", 84, 84, 640, 480, 1, {0, 0, 1024, 768}, {84, 84, 1}},
      {"640 x 480 twice does not fit 1024 x 768", 192, 144, 640, 480, 2, {0, 0, 1024, 768},
       {192, 144, 1}},
      {"320 x 240 twice fits, centred on the place asked", 352, 264, 320, 240, 2,
       {0, 0, 1024, 768}, {192, 144, 2}},
      {"three times steps down to two", 0, 0, 400, 300, 3, {0, 0, 1024, 768}, {0, 0, 2}},
      {"kept inside a work area below a panel", 10, 10, 320, 240, 2, {0, 30, 1024, 768},
       {0, 30, 2}},
      {"no usable area known: as asked", 5, 6, 640, 480, 4, {0, 0, 0, 0}, {5, 6, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const host::WindowPlacement got =
        host::PlaceScaledWindow(c.x, c.y, c.width, c.height, c.scale, c.usable);
    EXPECT_EQ(got.scale, c.want.scale);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
  }
}

}  // namespace
