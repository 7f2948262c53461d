// Test fixtures: each test gets a fresh headless host and runs in its own empty working folder,
// where the system writes its logs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "tests/support/HeadlessScope.h"

namespace test_support {

// The tests' data folder (tests/data): KORVANE_TEST_DATA when the runner sets it, else found
// from this support library's place in the tree.
std::filesystem::path TestData();

// Installs a HeadlessHost for the test and restores the previous host afterwards.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  host::HeadlessHost& host() { return host_->host(); }
  const std::filesystem::path& scratch() const { return scratch_->path(); }

  // The host's captured mix (once CaptureAudio is on): channel 0 (left) or 1 (right) of frames
  // [from, from + count); frames not yet mixed read as -12345, which no test writes.
  std::vector<int16_t> Channel(int channel, uint64_t from, size_t count);
  // The frame of the mix that plays at the host's present time.
  uint64_t NowFrame() { return host::HeadlessHost::AudioFrameAt(host().NowMicros()); }

 private:
  std::unique_ptr<HeadlessHostScope> host_;
  std::unique_ptr<ScratchFolder> scratch_;
};

}  // namespace test_support
