// The SDL2 host: each native window is an SDL window whose picture is drawn straight into its
// window surface where it can be, or scaled by whole steps into a larger window, or, on a
// display SDL has no window surface for, sent through a renderer; SDL events
// become host events, gamepads hold keys. SDL has one event queue per process, so run one
// SdlHost at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/host/WindowPlacement.h"
#include "platform/host/Scaling.h"

#ifdef __EMSCRIPTEN__
#include "platform/host/web/CanvasHost.h"
#endif

struct SDL_KeyboardEvent;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace host {

class SdlGamepads;

// Keys the host keeps for itself; the window system never sees them.
//   Alt+Enter  the window covers its display (borderless) and back; the picture scaled by
//              whole steps there
//   F12        the window's picture as a PNG file in the current folder, named on stderr
class SdlHost : public Host {
 public:
  // Initialises SDL video (and game controllers, when there are any); throws
  // std::runtime_error with SDL's reason when video fails. Windows open at KORVANE_SCALE times
  // their size (a whole number, 1 when unset).
  SdlHost();
  ~SdlHost() override;

  uint64_t NowMicros() override;
  void WaitUntil(uint64_t untilMicros) override;
  bool PollEvent(HostEvent& event) override;
  bool KeyDown(int hostKey) const override;
  HostRect ScreenRect() const override;
  HostRect WorkArea() const override;
  // Returns 0 when SDL cannot make the window.
  int CreateNativeWindow(const std::string& caption, int x, int y, int width, int height) override;
  void DestroyNativeWindow(int window) override;
  void SetNativeCaption(int window, const std::string& caption) override;
  void MoveNativeWindow(int window, int x, int y) override;
  void ResizeNativeWindow(int window, int width, int height) override;
  void ShowNativeWindow(int window, bool visible) override;
  void SetNativeFullScreen(int window, bool fullScreen, int fullWidth, int fullHeight) override;
  // The window surface itself while it can show the picture as it is (windowed, shown, the
  // same size, 32-bit XRGB); otherwise a picture of the host's own, scaled or copied into the
  // surface on each present, or sent through the window's renderer where it has no surface.
  HostPicture NativePicture(int window, int width, int height) override;
  void PresentNativeWindow(int window) override;
  void SetNativeIcon(int window, const HostPixels& icon, uint32_t transparent) override;
  int ShowMessageBox(int window, const std::string& caption, const std::string& text,
                     unsigned type) override;
  // SDL's audio device (SdlAudio.cpp); null, with one line on standard error, when none opens.
  std::unique_ptr<AudioDevice> OpenAudio(AudioSource& source) override;

  // Alt+Enter's switch: the window covers its display, borderless, showing the same picture
  // (ignored while the window system holds the window full screen itself).
  void SetPlayerFullScreen(int window, bool fullScreen);
  bool PlayerFullScreen(int window) const;
  // Whole-step colour around a picture smaller than its window.
  static constexpr uint32_t kBorder = 0x141414;

  // The SDL window behind a host window (nullptr if none), for tests and diagnostics.
  SDL_Window* NativeHandle(int window) const;
  // The SDL video driver in use ("x11", "wayland", "offscreen", "dummy", ...).
  std::string VideoDriver() const;

 private:
  struct NativeWindow {
    SDL_Window* sdl = nullptr;
    int width = 0, height = 0;  // client size asked for
    int x = 0, y = 0;           // client position asked for
    // Where the SDL window goes back to when it stops covering the display.
    int backX = 0, backY = 0, backWidth = 0, backHeight = 0;
    bool fullScreen = false;        // the window system's: a picture of fullWidth x fullHeight
    bool playerFullScreen = false;  // Alt+Enter's: the windowed picture
    int fullWidth = 0, fullHeight = 0;
    int pictureWidth = 0, pictureHeight = 0;  // as the window system asked for it
    int scale = 1;  // KORVANE_SCALE, stepped down until the window fits its display
    // The picture is in the window surface (showing it costs no copy) or, while the surface
    // cannot hold it as it is, in `picture` (0x00RRGGBB top-down, empty while in the surface).
    bool inSurface = false;
    std::vector<uint32_t> picture;
    // Where SDL has no window surface (a display of a depth it does not know), the picture goes
    // out through a renderer, as a texture of the picture's size; cannotDraw when neither works.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    bool cannotDraw = false;
    bool Surfaceless() const { return renderer != nullptr || cannotDraw; }
  };
  NativeWindow* Find(int window);
  // Where a window asked for at (x, y), width x height, opens, at what scale.
  WindowPlacement Place(int x, int y, int width, int height);
  int toldWidth_ = 0, toldHeight_ = 0;  // the last size the scale was stepped down for
  // Covers the whole display with the window (or gives it its own place back).
  void ApplyFullScreen(NativeWindow& w);
  static bool CoversDisplay(const NativeWindow& w) { return w.fullScreen || w.playerFullScreen; }
  int IdOfSdlWindow(uint32_t sdlWindowId) const;
  // Where the picture is now, moved into the window surface first when it fits there.
  HostPicture Picture(NativeWindow& w);
  // Whether the surface has the picture's size and layout, so it can be the picture.
  static bool FitsPicture(const NativeWindow& w, const SDL_Surface* surface);
  bool MoveIntoSurface(NativeWindow& w);
  // Before a change of ours that resizes the SDL window, while its surface is still valid.
  void TakeOutOfSurface(NativeWindow& w);
  // The picture's memory is gone: it starts black and the window system is asked to paint.
  void LosePicture(NativeWindow& w);
  // Called by SDL as each event is queued, right after a resize invalidated a window surface.
  static int WatchResizes(void* host, SDL_Event* event);
  // Where the picture lands in a window surface of that size: the window system's full screen
  // fits it keeping its aspect ratio (black around it); otherwise it is scaled by the largest
  // whole step that fits, centred on kBorder (1:1 at the origin when the sizes are equal).
  static Placement PicturePlacement(const NativeWindow& w, int surfaceWidth, int surfaceHeight);
  // Shows the picture: an update of the surface that holds it, one scaled copy of it into the
  // surface, or, where there is no surface, a present through the window's renderer.
  void Redraw(NativeWindow& w);
  // The picture through the window's renderer, made on first use (SdlRendererPresent.cpp); a
  // display where no renderer can be made is said once and then left alone.
  void PresentThroughRenderer(NativeWindow& w);
  // Before the window goes: its texture and renderer.
  static void ReleaseRenderer(NativeWindow& w);
  void ToPictureCoordinates(int window, int& x, int& y);
  // Alt+Enter and F12 on a key press: true when the host took the key.
  bool TakeHostKey(const SDL_KeyboardEvent& key);
  // A key held by the keyboard or a pad changed: queues the host event when the key's state
  // as the window system sees it changed.
  void KeyChanged(int window, int key, bool wasDown);
  // Updates key state and redraws on expose; false for events the host does not report.
  bool Translate(const SDL_Event& sdlEvent, HostEvent& event);

  std::chrono::steady_clock::time_point start_;
  std::deque<HostEvent> pending_;  // translated while waiting, handed out by PollEvent
  // In the browser: whether the page has had the browser back since the last present, and the
  // page's canvas showing the picture.
  bool yieldedSincePresent_ = true;
#ifdef __EMSCRIPTEN__
  PageCanvas canvas_;
#endif
  std::vector<bool> keys_;         // by the keyboard
  std::vector<bool> takenKeys_;    // pressed for the host: their release is the host's too
  std::unique_ptr<SdlGamepads> gamepads_;
  int startScale_ = 1;
  std::map<int, NativeWindow> windows_;
  int nextWindow_ = 1;
};

}  // namespace host
