// Test fixtures: headless host installation and scratch working folders.
#include "tests/support/HeadlessFixture.h"

#include <cstdlib>

namespace test_support {

std::filesystem::path TestData() {
  if (const char* data = std::getenv("KORVANE_TEST_DATA")) return data;
  // Two parent_path calls climb from tests/support/HeadlessFixture.cpp to tests, so moving this
  // file to another depth breaks the lookup.
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "data";
}

void HeadlessTest::SetUp() {
  scratch_ = std::make_unique<ScratchFolder>();
  host_ = std::make_unique<HeadlessHostScope>();
}

void HeadlessTest::TearDown() {
  // Reverse of SetUp: the host goes while the scratch folder is still there as the working folder.
  host_.reset();
  scratch_.reset();
}

std::vector<int16_t> HeadlessTest::Channel(int channel, uint64_t from, size_t count) {
  const std::vector<int16_t>& all = host().CapturedAudio();
  std::vector<int16_t> out;
  for (size_t i = 0; i < count; ++i) {
    // Samples are interleaved in pairs, so frame 10 of channel 1 sits at index 21.
    const size_t at = static_cast<size_t>((from + i) * 2 + static_cast<uint64_t>(channel));
    out.push_back(at < all.size() ? all[at] : int16_t{-12345});
  }
  return out;
}

}  // namespace test_support
