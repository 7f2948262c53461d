// Small helpers for the font and text tests: fonts by name, and pixel buffers of any layout
// owned by the test.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/text/Font.h"

namespace text_test {

inline LOGFONTA LogFont(const char* face, LONG height, LONG weight = FW_NORMAL,
                        bool italic = false) {
  LOGFONTA font;
  font.lfHeight = height;
  font.lfWeight = weight;
  font.lfItalic = italic ? 1 : 0;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

inline std::shared_ptr<const gdi::text::Font> MakeFont(const char* face, LONG height,
                                                       LONG weight = FW_NORMAL,
                                                       bool italic = false) {
  return gdi::text::Font::Create(LogFont(face, height, weight, italic));
}

// The game's own font: Times New Roman, height -24, bold italic.
inline std::shared_ptr<const gdi::text::Font> GameFont() {
  return MakeFont("Times New Roman", -24, FW_BOLD, true);
}

inline const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}
inline int Length(const std::string& s) {
  return static_cast<int>(s.size());
}

// A top-down pixel buffer with its own memory (and palette for 8 bits).
class Canvas {
 public:
  Canvas(int width, int height, int bitCount = 32, std::vector<RGBQUAD> palette = {})
      : palette_(std::move(palette)) {
    const size_t stride = gdi::StrideFor(width, bitCount);
    memory_.assign(stride * static_cast<size_t>(height), 0);
    buffer_.bits = memory_.data();
    buffer_.width = width;
    buffer_.height = height;
    buffer_.stride = static_cast<ptrdiff_t>(stride);
    buffer_.bitCount = bitCount;
    if (bitCount == 16) {
      buffer_.redMask = gdi::kRed565;
      buffer_.greenMask = gdi::kGreen565;
      buffer_.blueMask = gdi::kBlue565;
    }
    buffer_.palette = palette_.data();
    buffer_.paletteSize = static_cast<int>(palette_.size());
  }

  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  const gdi::PixelBuffer& buffer() const { return buffer_; }
  int width() const { return buffer_.width; }
  int height() const { return buffer_.height; }
  COLORREF At(int x, int y) const { return gdi::GetColor(buffer_, x, y); }
  void Fill(COLORREF color) {
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) gdi::SetColor(buffer_, x, y, color);
    }
  }
  int CountNot(COLORREF color) const {
    int count = 0;
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) count += At(x, y) != color ? 1 : 0;
    }
    return count;
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) out.push_back(At(x, y));
    }
    return out;
  }

 private:
  std::vector<uint8_t> memory_;
  std::vector<RGBQUAD> palette_;
  gdi::PixelBuffer buffer_;
};

// One character drawn white on black in transparent mode, on a canvas of the same size for
// every character of the font, with room around it for overhang.
inline std::vector<COLORREF> Picture(const gdi::text::Font& font, unsigned char code) {
  const int margin = font.Height();
  Canvas canvas(5 * margin, 3 * margin);
  font.Draw(canvas.buffer(), nullptr, margin, margin, &code, 1, RGB(255, 255, 255), 0, false);
  return canvas.Pixels();
}

inline int Inked(const std::vector<COLORREF>& picture) {
  int count = 0;
  for (COLORREF c : picture) count += c != 0 ? 1 : 0;
  return count;
}

}  // namespace text_test
