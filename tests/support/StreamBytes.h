// Object stream bytes built by hand, and whole files read and written as bytes, for the tests
// of the object base and of the engine's records read from streams. Without GoogleTest.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace test_support {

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

}  // namespace test_support
