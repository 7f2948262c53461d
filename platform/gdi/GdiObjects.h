// The GDI objects behind the handles, and the registry that tells a live handle from a stale
// one. Used by the GDI implementation and by the platform parts that hand out device contexts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace gdi {

namespace text {
class Font;  // a resolved, sized font (platform/gdi/text)
}

class GdiObject {
 public:
  explicit GdiObject(DWORD type);
  virtual ~GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  DWORD Type() const { return type_; }

  // Freed objects keep their memory for a while, so a stale handle does not come back to life
  // as the next object made at the same address.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size);

 private:
  DWORD type_;
};

// True when the pointer names a live object (of the given type, when type is not 0).
bool IsLive(const GdiObject* object, DWORD type = 0);
template <class T>
T* LiveAs(GdiObject* object, DWORD type) {
  return IsLive(object, type) ? static_cast<T*>(object) : nullptr;
}

// A device-independent bitmap. Rows are stored bottom-up unless topDown, exactly as in the
// file it came from, so writing it back keeps the layout.
class BitmapObject : public GdiObject {
 public:
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  int width = 0;
  int height = 0;
  int bitCount = 32;
  bool topDown = false;
  DWORD compression = BI_RGB;  // BI_RGB or BI_BITFIELDS
  uint32_t redMask = 0, greenMask = 0, blueMask = 0;  // as stored (zero for BI_RGB)
  std::vector<RGBQUAD> palette;
  std::vector<uint8_t> bits;  // StrideFor(width, bitCount) * height bytes
  int selectedInto = 0;       // number of device contexts holding it

  size_t Stride() const { return StrideFor(width, bitCount); }
  // A view of the pixels with rows numbered from the top.
  PixelBuffer View();
};

class FontObject : public GdiObject {
 public:
  FontObject() : GdiObject(OBJ_FONT) {}
  LOGFONTA logFont;
  std::shared_ptr<const text::Font> font;  // resolved on creation; null if nothing matched
};

class BrushObject : public GdiObject {
 public:
  BrushObject() : GdiObject(OBJ_BRUSH) {}
  COLORREF color = 0;
};

class DeviceContext : public GdiObject {
 public:
  enum class Kind { Screen, Window, Memory, Pixels };
  explicit DeviceContext(Kind k) : GdiObject(k == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind(k) {}
  ~DeviceContext() override;

  Kind kind;
  HWND window = nullptr;          // Window kind
  HBITMAP bitmap = nullptr;       // Memory kind: the selected bitmap (a 1 x 1 one by default)
  std::unique_ptr<BitmapObject> defaultBitmap;
  PixelBuffer external;           // Pixels kind
  HFONT font = nullptr;           // null: the default font
  HBRUSH brush = nullptr;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;

  // The pixels this context draws into (an empty buffer when it has none).
  PixelBuffer Target();
};

// The default font of a device context: a bold sans-serif of cell height 16.
std::shared_ptr<const text::Font> DefaultFont();
// The font a context writes with.
std::shared_ptr<const text::Font> FontOf(DeviceContext& dc);

}  // namespace gdi
