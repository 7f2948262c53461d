// Fixture for the object base and report files: a headless host, a scratch working folder, and
// both units initialised there as at program start.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/BasaltBase.h"
#include "base/DebugReports.h"
#include "tests/support/HeadlessFixture.h"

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

inline std::string FileBytes(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& name, const std::string& bytes) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Stream bytes built by hand: little-endian integers, raw bytes, stored strings.
class Bytes {
 public:
  Bytes& Int(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) data_ += static_cast<char>((bits >> shift) & 0xFF);
    return *this;
  }
  Bytes& Byte(uint8_t value) {
    data_ += static_cast<char>(value);
    return *this;
  }
  Bytes& Raw(const std::string& bytes) {
    data_ += bytes;
    return *this;
  }
  Bytes& Str(const std::string& text) {
    return Byte(0xBE).Byte(0xBE).Int(static_cast<int32_t>(text.size())).Raw(text);
  }
  const std::string& str() const { return data_; }

 private:
  std::string data_;
};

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
