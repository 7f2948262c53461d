// Fixture for the object base and report files: a headless host, a scratch working folder, and
// both units initialised there as at program start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/BasaltBase.h"
#include "base/DebugReports.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/StreamBytes.h"

namespace base_test {

class TTestObject : public TBasaltObject {
 public:
  explicit TTestObject(int32_t Type = 1) {
    TypeId = Type;
    Version = FormatVersion;
  }
};

// The message every object error starts with.
inline std::string Prefix(const std::string& typeName) {
  return "Error in an object of class " + typeName + ". ";
}

using test_support::Bytes;
using test_support::FileBytes;
using test_support::WriteFileBytes;

class BaseTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    BasaltReportsInitialization();
    BasaltBaseInitialization();
  }
  void TearDown() override {
    BasaltBaseFinalization();
    HeadlessTest::TearDown();
  }

  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const auto& box : host().MessageBoxes()) texts.push_back(box.text);
    return texts;
  }
};

}  // namespace base_test
