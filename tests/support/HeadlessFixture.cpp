// Test fixtures: headless host installation and scratch working folders.
#include "tests/support/HeadlessFixture.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace test_support {

ScratchFolder::ScratchFolder() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a scratch folder from " + pattern);
  }
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void HeadlessTest::SetUp() {
  scratch_ = std::make_unique<ScratchFolder>();
  auto fresh = std::make_unique<host::HeadlessHost>();
  host_ = fresh.get();
  previous_ = host::InstallHost(std::move(fresh));
}

void HeadlessTest::TearDown() {
  host::InstallHost(std::move(previous_));
  host_ = nullptr;
  scratch_.reset();
}

}  // namespace test_support
