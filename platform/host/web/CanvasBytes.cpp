// 0x00RRGGBB to RGBA bytes, each row compared with the bytes it replaces, which are written
// only from the first that differs.
#include "platform/host/web/CanvasBytes.h"

#include <cstddef>
#include <cstring>

#ifdef __wasm__
#include <wasm_simd128.h>
#endif

namespace host {
namespace {

// Red and blue change places, alpha goes on: 0x00RRGGBB as the bytes R, G, B, 255 (memory is
// little-endian).
uint32_t CanvasWord(uint32_t p) {
  return 0xFF000000u | ((p & 0x000000FFu) << 16) | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu);
}

// From pixel x on, one by one; whether any byte of out changed. Bytes are stored only from
// the first that differs: an unchanged row is only read.
bool ConvertRowTail(const uint32_t* row, int x, int width, uint8_t* out) {
  out += static_cast<size_t>(x) * 4;
  for (; x < width; ++x, out += 4) {
    const uint32_t word = CanvasWord(row[x]);
    uint32_t old;
    std::memcpy(&old, out, 4);
    if (word != old) break;
  }
  if (x == width) return false;
  for (; x < width; ++x, out += 4) {
    const uint32_t word = CanvasWord(row[x]);
    std::memcpy(out, &word, 4);
  }
  return true;
}

#ifdef __wasm__
// Four pixels a step with WebAssembly's 128-bit vectors (every browser that runs this build has
// them): compared with the bytes there until one differs, converted and stored from there on.
__attribute__((target("simd128"))) v128_t CanvasWords(const uint32_t* pixels) {
  const v128_t v = wasm_v128_load(pixels);
  return wasm_v128_or(
      wasm_i8x16_shuffle(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15),
      wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u)));
}

__attribute__((target("simd128"))) bool ConvertRow(const uint32_t* row, int width, uint8_t* out) {
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    if (wasm_v128_any_true(wasm_v128_xor(CanvasWords(row + x), wasm_v128_load(out + x * 4)))) break;
  }
  if (x + 4 > width) return ConvertRowTail(row, x, width, out);
  for (; x + 4 <= width; x += 4) wasm_v128_store(out + x * 4, CanvasWords(row + x));
  (void)ConvertRowTail(row, x, width, out);
  return true;
}
#else
bool ConvertRow(const uint32_t* row, int width, uint8_t* out) {
  return ConvertRowTail(row, 0, width, out);
}
#endif

}  // namespace

CanvasRows UpdateCanvasBytes(const uint32_t* pixels, int width, int height, int pitchPixels,
                             std::vector<uint8_t>& rgba) {
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const size_t size = rowBytes * static_cast<size_t>(height);
  // A fresh buffer starts zeroed, which no converted pixel equals (its alpha is 255): every
  // row changes.
  if (rgba.size() != size) rgba.assign(size, 0);
  CanvasRows rows{height, 0};
  for (int y = 0; y < height; ++y) {
    const bool changed = ConvertRow(pixels + static_cast<ptrdiff_t>(y) * pitchPixels, width,
                                    rgba.data() + static_cast<size_t>(y) * rowBytes);
    if (!changed) continue;
    if (rows.first > y) rows.first = y;
    rows.end = y + 1;
  }
  return rows.Empty() ? CanvasRows{} : rows;
}

void ToCanvasBytes(const uint32_t* pixels, int width, int height, int pitchPixels,
                   std::vector<uint8_t>& rgba) {
  rgba.clear();
  (void)UpdateCanvasBytes(pixels, width, height, pitchPixels, rgba);
}

}  // namespace host
