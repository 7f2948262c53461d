// The live-object registry behind every handle, stock objects, and the pixels each kind of
// device context draws into.
#include "platform/gdi/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_set>

#include "platform/gdi/GdiInternal.h"

namespace gdi {
namespace {

// Handles are plain pointers; this set tells a live one from a stale one without touching the
// memory it points at.
struct Registry {
  std::unordered_set<const GdiObject*> live;
  std::unordered_set<const GdiObject*> stock;
};

Registry& TheRegistry() {
  // Constructed before any object registers, so it outlives the stock objects below.
  static Registry registry;
  return registry;
}

}  // namespace

namespace {

// The most recently freed objects' memory, oldest first.
class Quarantine {
 public:
  void Hold(void* memory) {
    held_.push_back(memory);
    if (held_.size() > kHeld) {
      ::operator delete(held_.front());
      held_.pop_front();
    }
  }

 private:
  static constexpr size_t kHeld = 4096;
  std::deque<void*> held_;
};

// Never destroyed: objects may still be freed while static objects are torn down at exit.
Quarantine& TheQuarantine() {
  static Quarantine* quarantine = new Quarantine;
  return *quarantine;
}

}  // namespace

void* GdiObject::operator new(std::size_t size) { return ::operator new(size); }

void GdiObject::operator delete(void* memory, std::size_t) { TheQuarantine().Hold(memory); }

GdiObject::GdiObject(DWORD type) : type_(type) {
  TheRegistry().live.insert(this);
}

GdiObject::~GdiObject() {
  Registry& r = TheRegistry();
  r.live.erase(this);
  r.stock.erase(this);
}

bool IsLive(const GdiObject* object, DWORD type) {
  if (object == nullptr) return false;
  const Registry& r = TheRegistry();
  if (r.live.find(object) == r.live.end()) return false;
  return type == 0 || object->Type() == type;
}

void MarkStock(const GdiObject* object) {
  TheRegistry().stock.insert(object);
}

bool IsStock(const GdiObject* object) {
  const Registry& r = TheRegistry();
  return r.stock.find(object) != r.stock.end();
}

FontObject* StockFont() {
  static FontObject* const font = [] {
    TheRegistry();
    static FontObject object;
    object.logFont.lfHeight = 16;
    object.logFont.lfWeight = FW_BOLD;
    std::strncpy(object.logFont.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    MarkStock(&object);
    return &object;
  }();
  return font;
}

BrushObject* StockBrush() {
  static BrushObject* const brush = [] {
    TheRegistry();
    static BrushObject object;
    object.color = RGB(255, 255, 255);
    MarkStock(&object);
    return &object;
  }();
  return brush;
}

bool IsSelectedInAnyDC(const GdiObject* object) {
  for (const GdiObject* o : TheRegistry().live) {
    if (o->Type() != OBJ_DC && o->Type() != OBJ_MEMDC) continue;
    const auto* dc = static_cast<const DeviceContext*>(o);
    if (dc->font == object || dc->brush == object || dc->bitmap == object) return true;
  }
  return false;
}

PixelBuffer BitmapObject::View() {
  PixelBuffer view;
  if (bits.empty() || width <= 0 || height <= 0) return view;
  const auto stride = static_cast<ptrdiff_t>(Stride());
  view.width = width;
  view.height = height;
  view.bitCount = bitCount;
  if (topDown) {
    view.bits = bits.data();
    view.stride = stride;
  } else {
    view.bits = bits.data() + stride * (height - 1);
    view.stride = -stride;
  }
  if (compression == BI_BITFIELDS) {
    view.redMask = redMask;
    view.greenMask = greenMask;
    view.blueMask = blueMask;
  } else if (bitCount == 16) {
    view.redMask = kRed555;
    view.greenMask = kGreen555;
    view.blueMask = kBlue555;
  }
  if (bitCount <= 8) {
    view.palette = palette.data();
    view.paletteSize = static_cast<int>(palette.size());
  }
  return view;
}

DeviceContext::~DeviceContext() {
  // The default bitmap goes with the context; a bitmap of the caller's becomes free to delete.
  if (bitmap != nullptr && IsLive(bitmap, OBJ_BITMAP) && bitmap->selectedInto > 0) {
    --bitmap->selectedInto;
  }
}

PixelBuffer DeviceContext::Target() {
  switch (kind) {
    case Kind::Memory:
      return IsLive(bitmap, OBJ_BITMAP) ? bitmap->View() : PixelBuffer{};
    case Kind::Pixels:
      return external;
    case Kind::Screen:
      // The screen is only measured against (text extents, metrics); it has no pixels.
      return PixelBuffer{};
    case Kind::Window:
      break;
  }
  const HWND top = GetTopLevelWindow(window);
  const WindowPixels* pixels = GetWindowPixels(top);
  if (pixels == nullptr || pixels->width <= 0 || pixels->height <= 0) return PixelBuffer{};
  // Where the host keeps them now: the view lives only as long as this drawing call.
  uint32_t* const data = pixels->Data();
  if (data == nullptr) return PixelBuffer{};
  PixelBuffer view;
  view.bits = reinterpret_cast<uint8_t*>(data);
  view.width = pixels->width;
  view.height = pixels->height;
  view.stride = static_cast<ptrdiff_t>(pixels->Pitch()) * 4;
  view.bitCount = 32;
  if (top == window) return view;

  // A child window draws into its own client rectangle of the top-level window's pixels.
  POINT child{0, 0}, origin{0, 0};
  RECT client;
  if (!ClientToScreen(window, &child) || !ClientToScreen(top, &origin) ||
      !GetClientRect(window, &client)) {
    return PixelBuffer{};
  }
  const int left = child.x - origin.x, upper = child.y - origin.y;
  const int right = std::min(left + (client.right - client.left), view.width);
  const int bottom = std::min(upper + (client.bottom - client.top), view.height);
  if (left < 0 || upper < 0 || right <= left || bottom <= upper) return PixelBuffer{};
  view.bits += view.stride * upper + 4 * static_cast<ptrdiff_t>(left);
  view.width = right - left;
  view.height = bottom - upper;
  return view;
}

}  // namespace gdi
