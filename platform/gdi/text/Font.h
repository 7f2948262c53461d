// A resolved, sized font: a face found by fontconfig (with Cyrillic), loaded with FreeType at
// the size a LOGFONTA asks for, with GDI's cell metrics, hinted integer advances and an
// anti-aliased rasteriser for Windows-1251 text. GDI does not kern, and neither does this.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PixelBuffer.h"

namespace gdi::text {

class Library;

class Font {
 public:
  // Null when no usable face exists on the system. Heights beyond 1000 pixels are held there;
  // lfWidth, escapement, underline and strike-out are not applied.
  static std::shared_ptr<const Font> Create(const LOGFONTA& logFont);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& FamilyName() const { return familyName_; }
  const std::string& StyleName() const { return styleName_; }
  bool Bold() const { return bold_; }
  bool Italic() const { return italic_; }

  // Cell metrics in pixels: Height() = Ascent() + Descent().
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int Height() const { return ascent_ + descent_; }
  int InternalLeading() const { return internalLeading_; }
  TEXTMETRICA Metrics() const;

  // Hinted advance of a Windows-1251 code, in whole pixels.
  int Advance(unsigned char code) const;
  // (sum of the advances, Height()).
  SIZE Extent(const unsigned char* text, int length) const;

  // Draws a run with the top-left of its cell at (x, y); the baseline is y + Ascent().
  // Opaque: the run's cell rectangle (width of Extent x Height) takes bg first. Coverage blends
  // from bg (inside an opaque cell) or from the pixel underneath (elsewhere) towards fg. Pixels
  // are clipped to the target and to clip when given. The unassigned code 0x98 draws the
  // missing-glyph box; codes below 32 draw whatever glyph the font maps to that code point
  // (usually the missing-glyph box, sometimes an empty glyph).
  void Draw(const PixelBuffer& target, const RECT* clip, int x, int y, const unsigned char* text,
            int length, COLORREF fg, COLORREF bg, bool opaque) const;

 private:
  struct Glyph {
    int advance = 0;
    int left = 0;  // bitmap origin relative to the pen on the baseline (right and up)
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width x height, 0..255
  };
  struct Face;

  Font(std::shared_ptr<Library> library, std::unique_ptr<Face> face);
  const Glyph& GlyphOf(unsigned char code) const;

  std::shared_ptr<Library> library_;  // declared first: outlives the face
  std::unique_ptr<Face> face_;
  std::string familyName_;
  std::string styleName_;
  bool bold_ = false;
  bool italic_ = false;
  bool emboldenGlyphs_ = false;
  bool obliqueGlyphs_ = false;
  int weight_ = FW_NORMAL;
  int ascent_ = 0;
  int descent_ = 0;
  int internalLeading_ = 0;
  int externalLeading_ = 0;
  int aveCharWidth_ = 0;
  int maxCharWidth_ = 0;
  // Rendered on first use; the system measures and draws all 224 characters of each font.
  mutable std::array<std::optional<Glyph>, 256> glyphs_;
};

}  // namespace gdi::text
