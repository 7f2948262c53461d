// Windows: records behind the handles, their geometry, styles, pixels and the host windows that
// show them. Only top-level windows have a host window and pixels (the host's picture of it);
// child windows are rectangles in their parent's client area.
#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/host/Host.h"
#include "platform/win/Cp1251.h"
#include "platform/win/WindowRecords.h"

namespace win {
namespace {

// Keeps one heap record per window and uses its address as the handle, so handles stay valid while
// the list grows. Public calls find the record through Lookup, which makes an unknown or destroyed
// handle fail instead of being followed. The rectangle in the record is the source of the
// geometry: client size and screen position are computed from it, and changes are then passed on
// to the pixels and the host window. Drawing only sets a dirty flag; FlushWindows later has the
// host show the marked windows.
std::vector<std::unique_ptr<HWND__>>& Records() {
  static std::vector<std::unique_ptr<HWND__>> records;
  return records;
}

HWND& CaptureWindow() {
  static HWND capture = nullptr;
  return capture;
}

// A new size starts black, in the host's picture as in pixels of our own.
void ResizePixels(HWND__& w) {
  // In full screen the chosen picture size replaces the client size, so a change of the rectangle
  // leaves the pixels alone until full screen ends.
  const int width = std::max(w.fullScreen ? w.fullWidth : ClientWidth(w), 0);
  const int height = std::max(w.fullScreen ? w.fullHeight : ClientHeight(w), 0);
  // An unchanged size keeps the picture and does not mark the window dirty.
  if (w.pixels.width == width && w.pixels.height == height) return;
  w.pixels.width = width;
  w.pixels.height = height;
  if (w.pixels.hostWindow != 0) {
    // The result is not kept, because Data() and Pitch() ask the host again on each use.
    host::CurrentHost().NativePicture(w.pixels.hostWindow, width, height);
  } else {
    // make_unique zeroes the array, and 0 is black in 0x00RRGGBB.
    w.pixels.own =
        std::make_unique<uint32_t[]>(static_cast<size_t>(width) * static_cast<size_t>(height));
  }
  w.dirty = true;
}

// Screen position of a window's client area.
POINT ClientOrigin(const HWND__& w) {
  // A top-level window at (100, 50) has its client area at (104, 74); a child at (10, 20) inside
  // it starts at (114, 94).
  if (w.parent == nullptr) return {w.rect.left + kFrameLeft, w.rect.top + kFrameTop};
  const POINT parentOrigin = ClientOrigin(*w.parent);
  return {parentOrigin.x + w.rect.left, parentOrigin.y + w.rect.top};
}

// Passes the client area's place and size to the host, which is not told of the frame. An empty
// client area is sent as 1 x 1.
void SyncHostGeometry(HWND__& w) {
  if (w.parent != nullptr || w.hostWindow == 0) return;
  const POINT origin = ClientOrigin(w);
  host::CurrentHost().MoveNativeWindow(w.hostWindow, origin.x, origin.y);
  host::CurrentHost().ResizeNativeWindow(w.hostWindow, std::max(ClientWidth(w), 1),
                                         std::max(ClientHeight(w), 1));
}

}  // namespace

// A top-level window 648 wide has 640 for its client area. The frame is taken off whatever the
// style says, so an outer width under 8 gives a negative result, which callers clamp where it
// matters.
int ClientWidth(const HWND__& w) {
  const int width = w.rect.right - w.rect.left;
  return w.parent ? width : width - kFrameLeft - kFrameRight;
}

int ClientHeight(const HWND__& w) {
  const int height = w.rect.bottom - w.rect.top;
  return w.parent ? height : height - kFrameTop - kFrameBottom;
}

// Compares addresses without following the given handle, so a handle of a destroyed window can be
// passed in.
HWND__* Lookup(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  for (auto& record : Records()) {
    if (record.get() == hwnd) return record.get();
  }
  return nullptr;
}

HWND FindByHostWindow(int hostWindow) {
  for (auto& record : Records()) {
    if (record->hostWindow == hostWindow && record->parent == nullptr) return record.get();
  }
  return nullptr;
}

// A copy in creation order, so a caller's loop is not upset when records are added or removed
// meanwhile.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> result;
  for (auto& record : Records()) {
    if (record->parent == nullptr) result.push_back(record.get());
  }
  return result;
}

// The reverse of ClientOrigin: a client area at (104, 74) puts the outer corner at (100, 50). The
// host already has the new place, so nothing is sent back to it.
void UpdateFromHostMove(HWND hwnd, int clientX, int clientY) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr || w->parent != nullptr) return;
  // The size must be read before left and top are overwritten.
  const int width = w->rect.right - w->rect.left;
  const int height = w->rect.bottom - w->rect.top;
  w->rect.left = clientX - kFrameLeft;
  w->rect.top = clientY - kFrameTop;
  w->rect.right = w->rect.left + width;
  w->rect.bottom = w->rect.top + height;
}

}  // namespace win

using win::Lookup;

HWND CreateWindowEx(DWORD exStyle, const char* /*className*/, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, void* /*menu*/,
                    HINSTANCE /*instance*/, void* /*param*/) {
  if (parent != nullptr && Lookup(parent) == nullptr) return nullptr;
  auto record = std::make_unique<HWND__>();
  record->style = style;
  record->exStyle = exStyle;
  record->caption = windowName ? windowName : "";
  record->parent = parent;
  record->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  record->visible = (style & WS_VISIBLE) != 0;
  // Taken before the record is moved into the list; the move passes on ownership but leaves the
  // address as it is.
  HWND hwnd = record.get();
  if (parent == nullptr) {
    const POINT origin = win::ClientOrigin(*record);
    record->hostWindow = host::CurrentHost().CreateNativeWindow(
        win::Cp1251ToUtf8(record->caption), origin.x, origin.y,
        std::max(win::ClientWidth(*record), 1), std::max(win::ClientHeight(*record), 1));
    // Must be set before ResizePixels, which picks the host's picture or an array of our own by
    // it.
    record->pixels.hostWindow = record->hostWindow;
    win::ResizePixels(*record);
    if (record->visible) host::CurrentHost().ShowNativeWindow(record->hostWindow, true);
    // The first WM_PAINT is due from the start; for a hidden window it waits until the window is
    // shown.
    record->needsPaint = true;
  }
  // From here on Lookup knows the handle.
  win::Records().push_back(std::move(record));
  return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr) return FALSE;
  // Children first, so no record keeps a dangling parent.
  std::vector<HWND> children;
  // The children are collected first because destroying one erases from this same list, which
  // would break the loop. Their own children go the same way by recursion.
  for (auto& record : win::Records()) {
    if (record->parent == hwnd) children.push_back(record.get());
  }
  for (HWND child : children) DestroyWindow(child);
  if (win::CaptureWindow() == hwnd) win::CaptureWindow() = nullptr;
  if (w->hostWindow != 0) host::CurrentHost().DestroyNativeWindow(w->hostWindow);
  win::ForgetMessagesFor(hwnd);
  auto& records = win::Records();
  // This frees the record, so neither w nor hwnd may be followed afterwards.
  records.erase(std::remove_if(records.begin(), records.end(),
                               [hwnd](const auto& r) { return r.get() == hwnd; }),
                records.end());
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Lookup(hwnd) != nullptr ? TRUE : FALSE; }

// Returns whether the window was visible before, not whether the call worked. Any command but
// SW_HIDE shows it, and the WS_VISIBLE style bit is kept in step.
BOOL ShowWindow(HWND hwnd, int command) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr) return FALSE;
  const BOOL wasVisible = w->visible ? TRUE : FALSE;
  w->visible = command != SW_HIDE;
  if (w->visible) {
    w->style |= WS_VISIBLE;
  } else {
    w->style &= ~WS_VISIBLE;
  }
  // A window that owns the screen stays on it while hidden from the desktop.
  if (w->hostWindow != 0 && !w->fullScreen) {
    host::CurrentHost().ShowNativeWindow(w->hostWindow, w->visible);
    if (w->visible) {
      // Shown again, the window gets both a new WM_PAINT and a showing of the pixels it already
      // has.
      w->needsPaint = true;
      w->dirty = true;
    }
  }
  return wasVisible;
}

// A window counts as visible only if its whole chain of parents is.
BOOL IsWindowVisible(HWND hwnd) {
  for (HWND__* w = Lookup(hwnd); w != nullptr; w = w->parent) {
    if (!w->visible) return FALSE;
  }
  // An unknown handle skips the loop as well, so it has to be told apart from a chain that is
  // visible throughout.
  return Lookup(hwnd) != nullptr ? TRUE : FALSE;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr) return FALSE;
  w->caption = text ? text : "";
  if (w->hostWindow != 0) {
    host::CurrentHost().SetNativeCaption(w->hostWindow, win::Cp1251ToUtf8(w->caption));
  }
  return TRUE;
}

BOOL SetWindowIcon(HWND hwnd, const uint32_t* pixels, int width, int height, uint32_t transparent) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr || w->hostWindow == 0 || pixels == nullptr || width <= 0 || height <= 0) {
    return FALSE;
  }
  host::CurrentHost().SetNativeIcon(w->hostWindow, host::HostPixels{pixels, width, height, width},
                                    transparent);
  return TRUE;
}

// 0 stands for an unknown handle or index as well as for a style of 0.
LONG GetWindowLong(HWND hwnd, int index) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(w->style);
  if (index == GWL_EXSTYLE) return static_cast<LONG>(w->exStyle);
  return 0;
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr) return 0;
  LONG previous = 0;
  if (index == GWL_STYLE) {
    previous = static_cast<LONG>(w->style);
    w->style = static_cast<DWORD>(value);
    // Setting WS_VISIBLE makes the record visible, while clearing it leaves visibility as it was;
    // ShowWindow is the call that hides.
    w->visible = (w->style & WS_VISIBLE) != 0 ? true : w->visible;
  } else if (index == GWL_EXSTYLE) {
    previous = static_cast<LONG>(w->exStyle);
    w->exStyle = static_cast<DWORD>(value);
  }
  return previous;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr) return 0;
  if (index == GWLP_USERDATA) return w->userData;
  // Only the user data needs the full pointer width; the styles go through the LONG version.
  return GetWindowLong(hwnd, index);
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr) return 0;
  if (index == GWLP_USERDATA) {
    const LONG_PTR previous = w->userData;
    w->userData = value;
    return previous;
  }
  return SetWindowLong(hwnd, index, static_cast<LONG>(value));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  if (w->parent == nullptr) {
    *rect = w->rect;
  } else {
    // A child's rectangle is stored relative to its parent and must be moved to the screen: one of
    // 30 x 40 whose client area starts at (114, 94) gives 114, 94, 144, 134.
    const POINT origin = win::ClientOrigin(*w);
    *rect = {origin.x, origin.y, origin.x + win::ClientWidth(*w), origin.y + win::ClientHeight(*w)};
  }
  return TRUE;
}

// The origin is 0, 0 by definition, and a window smaller than its frame reports an empty area, not
// a negative one.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr || rect == nullptr) return FALSE;
  *rect = {0, 0, std::max(win::ClientWidth(*w), 0), std::max(win::ClientHeight(*w), 0)};
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND /*insertAfter*/, int x, int y, int cx, int cy, UINT flags) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr) return FALSE;
  // Width and height are settled before left and top change, since the old size is computed from
  // the old rectangle.
  const int width = (flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : std::max(cx, 0);
  const int height = (flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : std::max(cy, 0);
  if (!(flags & SWP_NOMOVE)) {
    w->rect.left = x;
    w->rect.top = y;
  }
  // Needed for a pure move too, or the window would change size when its corner moves.
  w->rect.right = w->rect.left + width;
  w->rect.bottom = w->rect.top + height;
  // Children have no pixels or host window, and their screen position is worked out from the
  // parent when asked for, so the record is enough for them.
  if (w->parent == nullptr) {
    win::ResizePixels(*w);
    win::SyncHostGeometry(*w);
  }
  return TRUE;
}

// For the client area at (104, 74), the client point (5, 5) becomes (109, 79); ScreenToClient
// undoes this.
BOOL ClientToScreen(HWND hwnd, POINT* point) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr || point == nullptr) return FALSE;
  const POINT origin = win::ClientOrigin(*w);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  HWND__* w = Lookup(hwnd);
  if (w == nullptr || point == nullptr) return FALSE;
  const POINT origin = win::ClientOrigin(*w);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

HWND GetParent(HWND hwnd) {
  HWND__* w = Lookup(hwnd);
  return w ? w->parent : nullptr;
}

// Climbs to the record without a parent; an unknown handle gives null, which callers pass on to
// Lookup.
HWND GetTopLevelWindow(HWND hwnd) {
  HWND__* w = Lookup(hwnd);
  while (w != nullptr && w->parent != nullptr) w = w->parent;
  return w;
}

BOOL SystemParametersInfo(UINT action, UINT /*param*/, void* out, UINT /*winIni*/) {
  if (action != SPI_GETWORKAREA || out == nullptr) return FALSE;
  const host::HostRect area = host::CurrentHost().WorkArea();
  *static_cast<RECT*>(out) = {area.left, area.top, area.right, area.bottom};
  return TRUE;
}

int GetSystemMetrics(int index) {
  const host::HostRect screen = host::CurrentHost().ScreenRect();
  if (index == SM_CXSCREEN) return screen.right - screen.left;
  if (index == SM_CYSCREEN) return screen.bottom - screen.top;
  return 0;
}

HWND SetCapture(HWND hwnd) {
  const HWND previous = GetCapture();
  // Null or an unknown handle ends the capture.
  win::CaptureWindow() = Lookup(hwnd) ? hwnd : nullptr;
  return previous;
}

BOOL ReleaseCapture() {
  win::CaptureWindow() = nullptr;
  return TRUE;
}

HWND GetCapture() {
  HWND capture = win::CaptureWindow();
  return Lookup(capture) ? capture : nullptr;
}

// The area is not tracked: the whole top-level window becomes due for painting, and for a child
// the WM_PAINT goes to its top-level window.
BOOL InvalidateRect(HWND hwnd, const RECT* /*rect*/, BOOL /*erase*/) {
  HWND top = GetTopLevelWindow(hwnd);
  HWND__* w = Lookup(top);
  if (w == nullptr) return FALSE;
  w->needsPaint = true;
  return TRUE;
}

// Chooses by hostWindow just as ResizePixels does, so the pixels come from the place that was
// sized.
uint32_t* WindowPixels::Data() const {
  if (hostWindow == 0) return own.get();
  return host::CurrentHost().NativePicture(hostWindow, width, height).pixels;
}

int WindowPixels::Pitch() const {
  // Rows of our own array follow each other without a gap.
  if (hostWindow == 0) return width;
  return host::CurrentHost().NativePicture(hostWindow, width, height).pitchPixels;
}

// Points into the record, so it must not be used after the window is destroyed.
WindowPixels* GetWindowPixels(HWND hwnd) {
  HWND__* w = Lookup(GetTopLevelWindow(hwnd));
  return w ? &w->pixels : nullptr;
}

// Several marks before the next FlushWindows lead to one showing.
void MarkWindowDirty(HWND hwnd) {
  HWND__* w = Lookup(GetTopLevelWindow(hwnd));
  if (w != nullptr) w->dirty = true;
}

void FlushWindows() {
  for (auto& record : win::Records()) {
    HWND__& w = *record;
    if (w.parent != nullptr || !w.dirty || w.hostWindow == 0) continue;
    // Cleared even when the window is hidden or empty and gets skipped below; ShowWindow and
    // ResizePixels set it again when there is something to show.
    w.dirty = false;
    if ((!w.visible && !w.fullScreen) || w.pixels.width <= 0 || w.pixels.height <= 0) continue;
    host::CurrentHost().PresentNativeWindow(w.hostWindow);
  }
}

BOOL SetWindowFullScreen(HWND hwnd, BOOL fullScreen, int width, int height) {
  HWND__* w = Lookup(GetTopLevelWindow(hwnd));
  if (w == nullptr || w->hostWindow == 0) return FALSE;
  // A size is required for entering full screen only; leaving goes back to the client size.
  if (fullScreen && (width <= 0 || height <= 0)) return FALSE;
  // The mode and size must be stored before ResizePixels, which reads them.
  w->fullScreen = fullScreen != 0;
  w->fullWidth = width;
  w->fullHeight = height;
  win::ResizePixels(*w);
  host::CurrentHost().SetNativeFullScreen(w->hostWindow, w->fullScreen, width, height);
  // Full screen shows even a hidden window; leaving it brings back the visibility kept in the
  // record.
  host::CurrentHost().ShowNativeWindow(w->hostWindow, w->fullScreen || w->visible);
  // ResizePixels marks the window only if the size changed, so it is marked here in any case.
  w->dirty = true;
  return TRUE;
}

int MessageBox(HWND hwnd, const char* text, const char* caption, UINT type) {
  HWND__* w = Lookup(GetTopLevelWindow(hwnd));
  // Without a known window the box gets 0 as its owner, and null texts are shown as empty ones.
  return host::CurrentHost().ShowMessageBox(w ? w->hostWindow : 0,
                                            win::Cp1251ToUtf8(caption ? caption : ""),
                                            win::Cp1251ToUtf8(text ? text : ""), type);
}

HINSTANCE GetModuleHandle(const char* /*moduleName*/) {
  // One module: the program itself. The handle only has to be stable and non-null.
  static char moduleTag;
  return reinterpret_cast<HINSTANCE>(&moduleTag);
}
