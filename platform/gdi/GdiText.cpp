// Fonts and text on device contexts: creating fonts, the text and background colours and mode,
// TextOut, extents and metrics. Resolution and drawing live in text/Font.
#include <cstring>
#include <memory>
#include <utility>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/text/Font.h"
#include "platform/gdi/text/Library.h"

namespace gdi {

// Resolved once, on the first call, and shared from then on; a null result is kept too, so a
// failed lookup is not tried again. The request repeats the values of StockFont(), whose logFont
// MissingFontDescription reports for the default font, so the two must change together.
std::shared_ptr<const text::Font> DefaultFont() {
  static const std::shared_ptr<const text::Font> font = [] {
    LOGFONTA logFont;
    logFont.lfHeight = 16;
    logFont.lfWeight = FW_BOLD;
    std::strncpy(logFont.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    return text::Font::Create(logFont);
  }();
  return font;
}

// Falls back to the default font for a null handle, a stale one and a font object that resolved to
// nothing. The result is null only when the default font is missing as well, which is why callers
// still test it.
std::shared_ptr<const text::Font> FontOf(DeviceContext& dc) {
  if (auto* object = LiveAs<FontObject>(dc.font, OBJ_FONT); object != nullptr && object->font) {
    return object->font;
  }
  return DefaultFont();
}

}  // namespace gdi

using gdi::DeviceContext;

namespace {

// Plain char may be signed, which would turn Windows-1251 letters negative; read this way, byte
// 0xC0 is 192.
const unsigned char* Bytes(const char* text) {
  return reinterpret_cast<const unsigned char*>(text);
}

// A text argument GDI accepts: a non-negative length, and memory behind any non-zero one.
bool ValidText(const char* text, int length) {
  return length >= 0 && (length == 0 || text != nullptr);
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONTA* font) {
  if (font == nullptr) return nullptr;
  auto object = std::make_unique<gdi::FontObject>();
  object->logFont = *font;
  // The caller's array may be filled to its last byte, so the name is cut to 31 characters and a
  // terminator.
  object->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  // Kept even when nothing resolves: the context then writes with the default font.
  object->font = gdi::text::Font::Create(object->logFont);
  return object.release();
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* faceName) {
  LOGFONTA font;
  font.lfHeight = height;
  font.lfWidth = width;
  font.lfEscapement = escapement;
  font.lfOrientation = orientation;
  font.lfWeight = weight;
  // The casts keep the low eight bits: 1 stays 1, but 256 would become 0 and read as off.
  font.lfItalic = static_cast<BYTE>(italic);
  font.lfUnderline = static_cast<BYTE>(underline);
  font.lfStrikeOut = static_cast<BYTE>(strikeOut);
  font.lfCharSet = static_cast<BYTE>(charSet);
  font.lfOutPrecision = static_cast<BYTE>(outPrecision);
  font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  font.lfQuality = static_cast<BYTE>(quality);
  font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // The array starts zeroed and at most 31 bytes are copied, so the name stays terminated; a null
  // faceName leaves it empty.
  if (faceName != nullptr) std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&font);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr) return gdi::CLR_INVALID;
  // Hands back the previous colour so the caller can restore it. The top byte is dropped:
  // 0xFF123456 is stored as 0x00123456.
  return std::exchange(context->textColor, color & 0x00FFFFFF);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr) return gdi::CLR_INVALID;
  return std::exchange(context->bkColor, color & 0x00FFFFFF);
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = gdi::LiveDC(dc);
  // 0 is neither mode (they are 1 and 2), so it can only mean failure.
  if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(context->bkMode, mode);
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr || !ValidText(text, length)) return FALSE;
  const std::shared_ptr<const gdi::text::Font> font = gdi::FontOf(*context);
  if (!font) return FALSE;
  // Target() is asked again for each call, since a window's pixel view must not be kept between
  // drawing calls.
  font->Draw(context->Target(), nullptr, x, y, Bytes(text), length, context->textColor,
             context->bkColor, context->bkMode == OPAQUE);
  gdi::NoteDrawn(*context);
  return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr || size == nullptr || !ValidText(text, length)) return FALSE;
  const std::shared_ptr<const gdi::text::Font> font = gdi::FontOf(*context);
  if (!font) return FALSE;
  *size = font->Extent(Bytes(text), length);
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRICA* metrics) {
  DeviceContext* context = gdi::LiveDC(dc);
  if (context == nullptr || metrics == nullptr) return FALSE;
  const std::shared_ptr<const gdi::text::Font> font = gdi::FontOf(*context);
  if (!font) return FALSE;
  *metrics = font->Metrics();
  return TRUE;
}

std::string MissingFontDescription(HFONT font) {
  const gdi::FontObject* object =
      font != nullptr ? gdi::LiveAs<gdi::FontObject>(font, OBJ_FONT) : nullptr;
  // A stale handle is judged like null, by the default font. A live font that did not resolve is
  // reported even though TextOut would draw with the default one.
  if (object != nullptr ? object->font != nullptr : gdi::DefaultFont() != nullptr) return {};
  const LOGFONTA& wanted = object != nullptr ? object->logFont : gdi::StockFont()->logFont;
  return gdi::text::Library::DescribeMissing(
      wanted.lfFaceName, wanted.lfWeight > (FW_NORMAL + FW_BOLD) / 2, wanted.lfItalic != 0);
}
