// The browser build reads no PNG pictures (there is no libpng there): its pictures are BMP.
#include "platform/host/Png.h"

#include <cstring>

namespace host {

bool IsPng(const uint8_t* data, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return data != nullptr && size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool ReadPng(const uint8_t*, size_t, std::vector<uint32_t>&, int&, int&, std::string* error) {
  if (error != nullptr) *error = "PNG pictures are not read in the browser build";
  return false;
}

}  // namespace host
