// BMP files assembled field by field for the reader's tests (and for sprites the engine must
// refuse), so a test can say exactly what is in a file, down to a broken field or a
// hand-written RLE stream.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/BmpCodec.h"

namespace test_support {

inline void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct BmpFields {
  uint32_t headerSize = 40;
  int32_t width = 2;
  int32_t height = 2;
  uint32_t planes = 1;
  uint32_t bitCount = 24;
  uint32_t compression = BI_RGB;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> masks;   // in the header (52+) or after a 40-byte one
  std::vector<uint8_t> palette;  // raw table bytes
  std::vector<uint8_t> pixels;   // rows as stored, or the RLE stream
  int64_t offsetOverride = -1;

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> header;
    if (headerSize == 12) {
      Put(header, 12, 4);
      Put(header, static_cast<uint32_t>(width), 2);
      Put(header, static_cast<uint32_t>(height), 2);
      Put(header, planes, 2);
      Put(header, bitCount, 2);
    } else {
      Put(header, headerSize, 4);
      Put(header, static_cast<uint32_t>(width), 4);
      Put(header, static_cast<uint32_t>(height), 4);
      Put(header, planes, 2);
      Put(header, bitCount, 2);
      Put(header, compression, 4);
      Put(header, static_cast<uint32_t>(pixels.size()), 4);
      Put(header, 0, 8);
      Put(header, colorsUsed, 4);
      Put(header, 0, 4);
      if (headerSize > 40) {
        for (size_t i = 0; i < 3; ++i) Put(header, i < masks.size() ? masks[i] : 0, 4);
      }
      header.resize(headerSize, 0);
      if (headerSize == 40) {
        for (const uint32_t m : masks) Put(header, m, 4);
      }
    }
    const size_t offset = 14 + header.size() + palette.size();
    std::vector<uint8_t> file = {'B', 'M'};
    Put(file, static_cast<uint32_t>(offset + pixels.size()), 4);
    Put(file, 0, 4);
    Put(file, static_cast<uint32_t>(offsetOverride >= 0 ? offsetOverride : offset), 4);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), palette.begin(), palette.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
  }
};

inline std::unique_ptr<gdi::BitmapObject> Read(const std::vector<uint8_t>& file,
                                               std::string* error = nullptr) {
  return gdi::ReadBmp(file.data(), file.size(), error);
}

}  // namespace test_support
