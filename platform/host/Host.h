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
    PictureLost,     // the window's picture itself was lost (its memory went): paint it anew
    CloseRequested,  // the close box
    Quit,            // the whole session ends (host shutting down)
  };
  Type type = Type::Quit;
  int window = 0;  // host window id, 0 when the event belongs to no window
  int key = 0;     // host key code for key events
  MouseButton button = MouseButton::Left;
  int x = 0, y = 0;  // client coordinates for mouse events, screen position for moves
};

class AudioDevice;
class AudioSource;

struct HostRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A picture to read: 32-bit pixels 0x00RRGGBB, rows top to bottom, pitchPixels apart.
struct HostPixels {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitchPixels = 0;
};

// A native window's picture where the host keeps it, to draw into: the same layout as
// HostPixels. Empty (pixels == nullptr) for an unknown window or an empty size.
struct HostPicture {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitchPixels = 0;
};

// Copies a picture into tightly packed rows; false (and out unchanged) for an empty or
// malformed picture.
bool CopyPicture(const HostPixels& picture, std::vector<uint32_t>& out);
// Copies a picture into one of the same size at that one's own pitch; false (and nothing
// copied) when the sizes differ or either is empty or malformed.
bool CopyPicture(const HostPixels& picture, const HostPicture& out);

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
  // The memory the host shows the window's picture from, width x height (the client size, or
  // the full-screen size). The window system draws straight into it, so a frame reaches the
  // screen with no copy of ours. A new size starts black; the same size keeps the picture.
  // The memory may move (window resized, full screen, shown, events handled), the picture
  // going with it: ask again for every use and keep no pointer across other host calls.
  virtual HostPicture NativePicture(int window, int width, int height) = 0;
  // The window's picture changed: show it as it is now.
  virtual void PresentNativeWindow(int window) = 0;
  // The window's icon (title bar, task bar): pixels of the colour `transparent` are left out.
  virtual void SetNativeIcon(int window, const HostPixels& icon, uint32_t transparent) {
    (void)window, (void)icon, (void)transparent;
  }

  // A modal message box; caption and text are UTF-8. Returns the pressed button's id
  // (1 = OK as in the window system's IDOK).
  virtual int ShowMessageBox(int window, const std::string& caption, const std::string& text,
                             unsigned type) = 0;

  // The audio output (HostAudio.h), pulling its samples from source, which must outlive it;
  // null when the host has none, and the program is silent.
  virtual std::unique_ptr<AudioDevice> OpenAudio(AudioSource& source);
};

// The process's host. Created on first use by CreateDefaultHost unless one was installed.
Host& CurrentHost();
// Installs a host (tests and tools install a HeadlessHost); returns the previous one.
std::unique_ptr<Host> InstallHost(std::unique_ptr<Host> host);
// Picks the backend: KORVANE_HOST=headless|sdl, else SDL when a display is reachable.
// Throws std::runtime_error with advice when SDL is asked for and no display exists.
std::unique_ptr<Host> CreateDefaultHost();

}  // namespace host
