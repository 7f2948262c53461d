// A headless host installed for one scope and a scratch working folder, without GoogleTest, so
// that test fixtures, benchmarks and tools set themselves up the same way.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/host/HeadlessHost.h"

namespace test_support {

// Creates a unique empty folder under the temp folder, named from the prefix, and makes it the
// working folder; goes back and removes it (with all it holds) on destruction.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "korvane-test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Installs a fresh HeadlessHost and puts the previous host back on destruction.
class HeadlessHostScope {
 public:
  HeadlessHostScope();
  ~HeadlessHostScope();
  HeadlessHostScope(const HeadlessHostScope&) = delete;
  HeadlessHostScope& operator=(const HeadlessHostScope&) = delete;

  host::HeadlessHost& host() const { return *host_; }

 private:
  host::HeadlessHost* host_ = nullptr;  // owned by the host slot while installed
  std::unique_ptr<host::Host> previous_;
};

}  // namespace test_support
