// libFuzzer target for the BMP reader: any input is read or refused without a crash, a leak or
// undefined behaviour, and whatever is accepted is written and read back to the same pixels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/gdi/BmpCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto bitmap = gdi::ReadBmp(data, size, &error);
  if (bitmap == nullptr) {
    if (error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  const std::vector<uint8_t> file = gdi::WriteBmp(*bitmap);
  auto again = gdi::ReadBmp(file.data(), file.size(), &error);
  if (again == nullptr || again->bits != bitmap->bits || again->palette != bitmap->palette ||
      again->bitCount != bitmap->bitCount || again->topDown != bitmap->topDown ||
      again->width != bitmap->width || again->height != bitmap->height) {
    std::abort();
  }
  return 0;
}
