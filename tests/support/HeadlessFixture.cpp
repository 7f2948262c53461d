// Test fixtures: headless host installation and scratch working folders.
#include "tests/support/HeadlessFixture.h"

namespace test_support {

void HeadlessTest::SetUp() {
  scratch_ = std::make_unique<ScratchFolder>();
  host_ = std::make_unique<HeadlessHostScope>();
}

void HeadlessTest::TearDown() {
  host_.reset();
  scratch_.reset();
}

}  // namespace test_support
