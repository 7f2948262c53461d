// The host: where pixels and input really go. The window system of platform/win sits on top of
// exactly one host, chosen once at start (SDL window or headless memory). Nothing above
// platform/ sees this interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

// Host key codes are SDL scancodes (USB HID usage numbers); the keyboard layer maps them to
// DirectInput codes through one table.
constexpr int kHostKeyCount = 512;

enum class MouseButton { Left = 1, Middle = 2, Right = 3 };

struct HostEvent {
  enum class Type {
    KeyDown,
    KeyUp,
    MouseDown,
    MouseUp,
    MouseMove,
    WindowMoved,     // x, y: new position of the window's client area on the screen
    WindowExposed,   // the host lost the shown picture and wants it again
    CloseRequested,  // the close box
    Quit,            // the whole session ends (host shutting down)
  };
  Type type = Type::Quit;
  int window = 0;  // host window id, 0 when the event belongs to no window
  int key = 0;     // host key code for key events
  MouseButton button = MouseButton::Left;
  int x = 0, y = 0;  // client coordinates for mouse events, screen position for moves
};

struct HostRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A picture handed to the host for showing: 32-bit pixels 0x00RRGGBB, rows top to bottom.
struct HostPixels {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitchPixels = 0;
};

// Copies a picture into tightly packed rows; false (and out unchanged) for an empty or
// malformed picture.
bool CopyPicture(const HostPixels& picture, std::vector<uint32_t>& out);

class Host {
 public:
  virtual ~Host() = default;
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Microseconds since the host started (virtual on the headless host).
  virtual uint64_t NowMicros() = 0;
  // Blocks until an event is pending or the clock reaches untilMicros, whichever comes first.
  virtual void WaitUntil(uint64_t untilMicros) = 0;
  virtual bool PollEvent(HostEvent& event) = 0;

  // Key states by host key code, true while the key is down.
  virtual bool KeyDown(int hostKey) const = 0;

  // Screen geometry: full screen size and the work area (screen less task bars).
  virtual HostRect ScreenRect() const = 0;
  virtual HostRect WorkArea() const = 0;

  // Native windows. x, y is the client area's screen position; width, height its size.
  // CreateNativeWindow returns the window's id (from 1), 0 when the host cannot make one.
  virtual int CreateNativeWindow(const std::string& caption, int x, int y, int width,
                                 int height) = 0;
  virtual void DestroyNativeWindow(int window) = 0;
  virtual void SetNativeCaption(int window, const std::string& caption) = 0;
  virtual void MoveNativeWindow(int window, int x, int y) = 0;
  virtual void ResizeNativeWindow(int window, int width, int height) = 0;
  virtual void ShowNativeWindow(int window, bool visible) = 0;
  // Full screen: the window's picture (fullWidth x fullHeight) fills the whole screen.
  virtual void SetNativeFullScreen(int window, bool fullScreen, int fullWidth, int fullHeight) = 0;
  virtual void PresentNativeWindow(int window, const HostPixels& picture) = 0;

  // A modal message box; caption and text are UTF-8. Returns the pressed button's id
  // (1 = OK as in the window system's IDOK).
  virtual int ShowMessageBox(int window, const std::string& caption, const std::string& text,
                             unsigned type) = 0;
};

// The process's host. Created on first use by CreateDefaultHost unless one was installed.
Host& CurrentHost();
// Installs a host (tests and tools install a HeadlessHost); returns the previous one.
std::unique_ptr<Host> InstallHost(std::unique_ptr<Host> host);
// Picks the backend: KORVANE_HOST=headless|sdl, else SDL when a display is reachable.
// Throws std::runtime_error with advice when SDL is asked for and no display exists.
std::unique_ptr<Host> CreateDefaultHost();

}  // namespace host
