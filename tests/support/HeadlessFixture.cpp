// Test fixtures: headless host installation and scratch working folders.
#include "tests/support/HeadlessFixture.h"

#include <cstdlib>

namespace test_support {

std::filesystem::path TestData() {
  if (const char* data = std::getenv("KORVANE_TEST_DATA")) return data;
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

void HeadlessTest::SetUp() {
  scratch_ = std::make_unique<ScratchFolder>();
  host_ = std::make_unique<HeadlessHostScope>();
}

void HeadlessTest::TearDown() {
  host_.reset();
  scratch_.reset();
}

}  // namespace test_support
