// 0x00RRGGBB to RGBA bytes, each row compared with what it replaces in the same pass.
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

// From pixel x on, one by one; whether any byte of out changed.
bool ConvertRowTail(const uint32_t* row, int x, int width, uint8_t* out) {
  uint32_t changed = 0;
  for (; x < width; ++x, out += 4) {
    const uint32_t word = CanvasWord(row[x]);
    uint32_t old;
    std::memcpy(&old, out, 4);
    changed |= word ^ old;
    std::memcpy(out, &word, 4);
  }
  return changed != 0;
}

#ifdef __wasm__
// Four pixels a step with WebAssembly's 128-bit vectors (every browser that runs this build has
// them): the old bytes are read where the new ones go, so the comparison costs no extra pass.
__attribute__((target("simd128"))) bool ConvertRow(const uint32_t* row, int width, uint8_t* out) {
  const v128_t alpha = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
  v128_t changed = wasm_i32x4_splat(0);
  int x = 0;
  for (; x + 4 <= width; x += 4, out += 16) {
    const v128_t v = wasm_v128_load(row + x);
    const v128_t word = wasm_v128_or(
        wasm_i8x16_shuffle(v, v, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15), alpha);
    changed = wasm_v128_or(changed, wasm_v128_xor(word, wasm_v128_load(out)));
    wasm_v128_store(out, word);
  }
  const bool tailChanged = ConvertRowTail(row, x, width, out);
  return wasm_v128_any_true(changed) || tailChanged;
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
