// Test fixtures: each test gets a fresh headless host and runs in its own empty working folder,
// where the system writes its logs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/host/HeadlessHost.h"

namespace test_support {

// Creates a unique empty folder under the temp folder and makes it the working folder; goes
// back and removes it (with all it holds) on destruction.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Installs a HeadlessHost for the test and restores the previous host afterwards.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  host::HeadlessHost& host() { return *host_; }
  const std::filesystem::path& scratch() const { return scratch_->path(); }

 private:
  host::HeadlessHost* host_ = nullptr;  // owned by the host slot while installed
  std::unique_ptr<host::Host> previous_;
  std::unique_ptr<ScratchFolder> scratch_;
};

}  // namespace test_support
