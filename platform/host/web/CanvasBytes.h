// The picture in a canvas's byte order, kept between frames so that only the rows that changed
// go to the page again. Plain C++ apart from the WebAssembly vector loop, so the native tests
// run it too.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// Rows [first, end) of a picture; none when first == end.
struct CanvasRows {
  int first = 0;
  int end = 0;
  bool Empty() const { return first >= end; }
};

// 0x00RRGGBB rows as a canvas's RGBA bytes (alpha 255), tightly packed, written over rgba.
// rgba holds the bytes of the picture converted last; when it is empty or of another size,
// every row counts as changed. Returns the rows whose bytes changed, the first to the last
// (the unchanged ones between them included).
CanvasRows UpdateCanvasBytes(const uint32_t* pixels, int width, int height, int pitchPixels,
                             std::vector<uint8_t>& rgba);

// The same conversion of the whole picture into rgba, whatever it held.
void ToCanvasBytes(const uint32_t* pixels, int width, int height, int pitchPixels,
                   std::vector<uint8_t>& rgba);

}  // namespace host
