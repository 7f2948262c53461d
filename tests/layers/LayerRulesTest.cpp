// The layer check on a small tree with planted violations: it names each one by file and line,
// and lets through what the rule allows next to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/layers/LayerRules.h"

namespace {

TEST(LayerRules, NamesEveryPlantedViolationByFileAndLine) {
  std::vector<std::string> found;
  for (const layers::Violation& v : layers::CheckTree(KORVANE_PLANTED_TREE)) {
    found.push_back(v.file + ":" + std::to_string(v.line) + " " + v.include + ": " + v.reason);
  }
  const std::vector<std::string> expected = {
      "app/Fine.cpp:3 FT_FREETYPE_H: FreeType belongs to another layer than app",
      "display/Inside.cpp:3 platform/ddraw/DDrawInternal.h: an internal header of platform/ddraw",
      "engine/Upward.cpp:3 app/KorvaneMain.h: engine may not include app",
      "engine/Upward.cpp:4 SDL.h: SDL belongs to another layer than engine",
      "examples/Game.cpp:4 app/KorvaneMain.h: examples may not include app",
      "examples/Game.cpp:5 platform/host/SdlHost.h: an internal header of platform/host",
      "platform/ddraw/Own.cpp:3 platform/dinput/DInputInternal.h: an internal header of platform/dinput",
      "tests/map/Across.cpp:4 tests/engine/EngineFixture.h: tests/map may not include tests/engine",
  };
  EXPECT_EQ(found, expected);
}

}  // namespace
