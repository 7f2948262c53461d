// Sizing and cell metrics as GDI computes them for TrueType faces, hinted glyphs cached per
// font, and the anti-aliased run rasteriser that writes through gdi::SetColor.
#include "platform/gdi/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/text/Library.h"
#include "platform/win/Cp1251.h"

namespace gdi::text {

struct Font::Face {
  explicit Face(FT_Face f) : face(f) {}
  ~Face() { FT_Done_Face(face); }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  FT_Face face;
};

namespace {

constexpr int kDefaultCellHeight = 16;
// Larger requests are held at this many pixels: the glyph cache would otherwise grow without
// bound, and no text of the system comes near it.
constexpr LONG kMaxHeight = 1000;

int RoundToInt(double value) {
  return static_cast<int>(std::lround(value));
}

// The average width GDI reports is OS/2 xAvgCharWidth. Since OS/2 version 3 that field averages
// every glyph, while the Windows faces we stand in for keep the older figure, a weighted
// average of the lowercase letters and space; metric-compatible faces reproduce it from their
// own advances.
int WeightedAverageWidth(FT_Face face) {
  static constexpr int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                       56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
  constexpr int kSpaceWeight = 166;
  const auto advance = [face](char32_t c) -> FT_Fixed {
    FT_Fixed value = 0;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &value) != 0) return -1;
    return value;
  };
  FT_Fixed sum = kSpaceWeight * advance(U' ');
  for (int i = 0; i < 26; ++i) {
    const FT_Fixed a = advance(static_cast<char32_t>(U'a' + i));
    if (a < 0) return 0;
    sum += kWeights[i] * a;
  }
  return sum > 0 ? static_cast<int>(sum / 1000) : 0;
}

// The vertical extent GDI uses for TrueType cells: the OS/2 Windows ascent and descent, or the
// face's own ascender and descender when a face has no OS/2 table.
struct DesignMetrics {
  int unitsPerEm = 0;
  int winAscent = 0;
  int winDescent = 0;
  int lineGap = 0;  // hhea line gap minus the part the Windows extent already covers
  int avgCharWidth = 0;
  int maxAdvance = 0;
  int weightClass = 0;
};

DesignMetrics ReadDesignMetrics(FT_Face face) {
  DesignMetrics m;
  m.unitsPerEm = face->units_per_EM;
  m.winAscent = face->ascender;
  m.winDescent = -face->descender;
  m.maxAdvance = face->max_advance_width;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      m.winAscent = os2->usWinAscent;
      m.winDescent = os2->usWinDescent;
    }
    m.avgCharWidth = os2->version >= 3 ? WeightedAverageWidth(face) : os2->xAvgCharWidth;
    m.weightClass = os2->usWeightClass;
  }
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (hhea != nullptr) {
    // Windows: external leading = max(0, lineGap - (winExtent - hheaExtent)).
    const int hheaExtent = hhea->Ascender - hhea->Descender;
    m.lineGap = std::max(0, hhea->Line_Gap - ((m.winAscent + m.winDescent) - hheaExtent));
    m.maxAdvance = hhea->advance_Width_Max;
  }
  return m;
}

COLORREF Blend(COLORREF base, COLORREF fg, unsigned coverage) {
  const auto mix = [coverage](unsigned b, unsigned f) {
    return static_cast<BYTE>((b * (255 - coverage) + f * coverage + 127) / 255);
  };
  return RGB(mix(GetRValue(base), GetRValue(fg)), mix(GetGValue(base), GetGValue(fg)),
             mix(GetBValue(base), GetBValue(fg)));
}

// Half-open integer box.
struct Box {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  Box Intersect(const Box& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
};

}  // namespace

std::shared_ptr<const Font> Font::Create(const LOGFONTA& logFont) {
  std::shared_ptr<Library> library = Library::Instance();
  if (!library) return nullptr;

  const bool wantBold = logFont.lfWeight >= 600;
  const bool wantItalic = logFont.lfItalic != 0;
  const std::string family(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
  const std::optional<FaceFile> file = library->Resolve(family, wantBold, wantItalic);
  if (!file) return nullptr;

  FT_Face ftFace = nullptr;
  if (FT_New_Face(library->FreeType(), file->path.c_str(), file->index, &ftFace) != 0) {
    return nullptr;
  }
  auto face = std::make_unique<Face>(ftFace);
  const DesignMetrics design = ReadDesignMetrics(ftFace);
  const int winExtent = design.winAscent + design.winDescent;
  if (design.unitsPerEm <= 0 || winExtent <= 0) return nullptr;

  // Negative heights ask for the em, positive ones for the cell (ascent + descent). The em is
  // a whole number of pixels, as the hinted outlines need.
  const LONG requested = logFont.lfHeight == 0
                             ? kDefaultCellHeight
                             : std::clamp(logFont.lfHeight, -kMaxHeight, kMaxHeight);
  const double cellHeight = std::abs(static_cast<double>(requested));
  const int ppem = std::max(
      1, requested < 0 ? -requested : RoundToInt(cellHeight * design.unitsPerEm / winExtent));
  if (FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(ppem)) != 0) return nullptr;

  std::shared_ptr<Font> font(new Font(std::move(library), std::move(face)));
  const double scale = static_cast<double>(ppem) / design.unitsPerEm;
  // GDI rounds the cell and the descent and gives the ascent the rest (Times New Roman at
  // -24: cell round(26.58) = 27, descent round(5.19) = 5, ascent 22 although 21.39 by itself).
  const int height = requested > 0 ? requested : RoundToInt(winExtent * scale);
  font->descent_ = RoundToInt(design.winDescent * scale);
  font->ascent_ = height - font->descent_;
  font->internalLeading_ = height - ppem;
  font->externalLeading_ = RoundToInt(design.lineGap * scale);
  font->maxCharWidth_ = RoundToInt(design.maxAdvance * scale);

  const bool faceBold =
      (ftFace->style_flags & FT_STYLE_FLAG_BOLD) != 0 || design.weightClass >= 600;
  const bool faceItalic = (ftFace->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  font->emboldenGlyphs_ = wantBold && !faceBold;
  font->obliqueGlyphs_ = wantItalic && !faceItalic;
  font->bold_ = wantBold || faceBold;
  font->italic_ = wantItalic || faceItalic;
  font->weight_ = font->emboldenGlyphs_    ? FW_BOLD
                  : design.weightClass > 0 ? design.weightClass
                                           : (faceBold ? FW_BOLD : FW_NORMAL);
  font->familyName_ = ftFace->family_name != nullptr ? ftFace->family_name : "";
  font->styleName_ = ftFace->style_name != nullptr ? ftFace->style_name : "";
  font->aveCharWidth_ =
      design.avgCharWidth > 0 ? RoundToInt(design.avgCharWidth * scale) : font->Advance('x');
  return font;
}

Font::Font(std::shared_ptr<Library> library, std::unique_ptr<Face> face)
    : library_(std::move(library)), face_(std::move(face)) {}

Font::~Font() = default;

TEXTMETRICA Font::Metrics() const {
  TEXTMETRICA m;
  m.tmHeight = Height();
  m.tmAscent = ascent_;
  m.tmDescent = descent_;
  m.tmInternalLeading = internalLeading_;
  m.tmExternalLeading = externalLeading_;
  m.tmAveCharWidth = aveCharWidth_;
  m.tmMaxCharWidth = maxCharWidth_;
  m.tmWeight = weight_;
  m.tmOverhang = 0;
  m.tmItalic = italic_ ? 1 : 0;
  m.tmCharSet = RUSSIAN_CHARSET;
  return m;
}

const Font::Glyph& Font::GlyphOf(unsigned char code) const {
  std::optional<Glyph>& cached = glyphs_[code];
  if (cached) return *cached;
  cached = Glyph();
  Glyph& glyph = *cached;

  FT_Face face = face_->face;
  // 0x98 decodes to 0, which no face maps: glyph 0 is the missing-glyph box.
  const char32_t codePoint = win::Cp1251ToUnicode(code);
  const FT_UInt index = codePoint == 0 ? 0 : FT_Get_Char_Index(face, codePoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return glyph;
  FT_GlyphSlot slot = face->glyph;
  if (obliqueGlyphs_) FT_GlyphSlot_Oblique(slot);
  if (emboldenGlyphs_) FT_GlyphSlot_Embolden(slot);
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;

  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.coverage.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
  for (int row = 0; row < glyph.height; ++row) {
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    uint8_t* dst = glyph.coverage.data() + static_cast<size_t>(row) * glyph.width;
    for (int col = 0; col < glyph.width; ++col) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        dst[col] = ((src[col >> 3] >> (7 - (col & 7))) & 1) ? 255 : 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const unsigned grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1u : 255u;
        dst[col] = static_cast<uint8_t>(src[col] * 255u / grays);
      }
    }
  }
  return glyph;
}

int Font::Advance(unsigned char code) const {
  return GlyphOf(code).advance;
}

SIZE Font::Extent(const unsigned char* text, int length) const {
  int64_t width = 0;
  for (int i = 0; text != nullptr && i < length; ++i) width += Advance(text[i]);
  return {static_cast<LONG>(std::min<int64_t>(width, INT32_MAX)), Height()};
}

void Font::Draw(const PixelBuffer& target, const RECT* clip, int x, int y,
                const unsigned char* text, int length, COLORREF fg, COLORREF bg,
                bool opaque) const {
  if (!target.Valid() || text == nullptr || length <= 0) return;
  Box bounds{0, 0, target.width, target.height};
  if (clip != nullptr)
    bounds = bounds.Intersect({clip->left, clip->top, clip->right, clip->bottom});
  if (bounds.Empty()) return;

  // Where each glyph's coverage lands, and the box of all of them; italic glyphs reach past
  // their advance cells.
  const int64_t baseline = static_cast<int64_t>(y) + ascent_;
  int64_t pen = x;
  std::vector<int64_t> origins(static_cast<size_t>(length));
  Box inked{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (int i = 0; i < length; ++i) {
    const Glyph& glyph = GlyphOf(text[i]);
    origins[static_cast<size_t>(i)] = pen;
    if (glyph.width > 0 && glyph.height > 0) {
      inked.left = std::min(inked.left, pen + glyph.left);
      inked.right = std::max(inked.right, pen + glyph.left + glyph.width);
      inked.top = std::min(inked.top, baseline - glyph.top);
      inked.bottom = std::max(inked.bottom, baseline - glyph.top + glyph.height);
    }
    pen += glyph.advance;
  }
  const Box cell{x, y, pen, static_cast<int64_t>(y) + Height()};

  if (opaque) {
    const Box fill = cell.Intersect(bounds);
    const uint32_t raw = ColorToRaw(target, bg);
    for (int64_t py = fill.top; py < fill.bottom; ++py) {
      FillRawRow(target, static_cast<int>(fill.left), static_cast<int>(py),
                 static_cast<int>(fill.right - fill.left), raw);
    }
  }
  const Box area = inked.Intersect(bounds);
  if (area.Empty()) return;

  // Coverage of the whole run first, so that overlapping glyphs add up and every pixel is
  // written once (blending twice would also compound the target format's rounding).
  const int64_t areaWidth = area.right - area.left;
  std::vector<uint16_t> coverage(static_cast<size_t>(areaWidth * (area.bottom - area.top)), 0);
  for (int i = 0; i < length; ++i) {
    const Glyph& glyph = GlyphOf(text[i]);
    const int64_t gx = origins[static_cast<size_t>(i)] + glyph.left;
    const int64_t gy = baseline - glyph.top;
    const Box visible = Box{gx, gy, gx + glyph.width, gy + glyph.height}.Intersect(area);
    for (int64_t py = visible.top; py < visible.bottom; ++py) {
      const uint8_t* src = glyph.coverage.data() + (py - gy) * glyph.width;
      uint16_t* dst = coverage.data() + (py - area.top) * areaWidth;
      for (int64_t px = visible.left; px < visible.right; ++px) {
        uint16_t& sum = dst[px - area.left];
        sum = static_cast<uint16_t>(std::min(255, sum + src[px - gx]));
      }
    }
  }

  for (int64_t py = area.top; py < area.bottom; ++py) {
    const uint16_t* row = coverage.data() + (py - area.top) * areaWidth;
    for (int64_t px = area.left; px < area.right; ++px) {
      const unsigned c = row[px - area.left];
      if (c == 0) continue;
      const int ix = static_cast<int>(px), iy = static_cast<int>(py);
      const bool onBackground =
          opaque && px >= cell.left && px < cell.right && py >= cell.top && py < cell.bottom;
      const COLORREF base = onBackground ? bg : GetColor(target, ix, iy);
      SetColor(target, ix, iy, Blend(base, fg, c));
    }
  }
}

}  // namespace gdi::text
