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

// A game object's record (82 bytes), field by field in stream order; the defaults make a valid
// record of a moving object without a sprite.
struct ObjectRecordFields {
  int32_t type = 1, version = 1, index = 0;
  int32_t kind = 3, x = 100, y = 200;
  uint8_t arrived = 1;
  int32_t speed = 30, destX = 150, destY = 250, startX = 90, startY = 190;
  int32_t health = 40, maxHealth = 50, frame = 2;
  uint8_t followCamera = 0;
  int32_t heading = 90, expiry = 500, frameTime = -40, fireTime = -1000;
  int32_t sprite = -1, explosionSprite = 4;
};

inline std::string ObjectRecordBytes(const ObjectRecordFields& f) {
  Bytes b;
  b.Int(f.type).Int(f.version).Int(f.index).Int(f.kind).Int(f.x).Int(f.y).Byte(f.arrived);
  b.Int(f.speed).Int(f.destX).Int(f.destY).Int(f.startX).Int(f.startY);
  b.Int(f.health).Int(f.maxHealth).Int(f.frame).Byte(f.followCamera);
  b.Int(f.heading).Int(f.expiry).Int(f.frameTime).Int(f.fireTime);
  b.Int(f.sprite).Int(f.explosionSprite);
  return b.str();
}

}  // namespace test_support
