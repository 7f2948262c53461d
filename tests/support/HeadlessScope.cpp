// A headless host for a scope, and scratch working folders.
#include "tests/support/HeadlessScope.h"

#include <stdlib.h>

#include <stdexcept>

namespace test_support {

// Each class saves the current state in its constructor and restores it in its destructor, so
// nested scopes must end in reverse order.
ScratchFolder::ScratchFolder(const std::string& prefix)
    : previous_(std::filesystem::current_path()) {
  // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
  // real name afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a scratch folder from " + pattern);
  }
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Leaves the folder before removing it; error codes keep the destructor from throwing.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

HeadlessHostScope::HeadlessHostScope() {
  auto fresh = std::make_unique<host::HeadlessHost>();
  host_ = fresh.get();
  previous_ = host::InstallHost(std::move(fresh));
}

HeadlessHostScope::~HeadlessHostScope() {
  host::InstallHost(std::move(previous_));
}

}  // namespace test_support
