// The SDL2 host: each native window is an SDL window showing the last presented picture in its
// window surface; SDL events become host events. SDL has one event queue per process, so run one
// SdlHost at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/host/Host.h"

struct SDL_Window;
union SDL_Event;

namespace host {

class SdlHost : public Host {
 public:
  // Initialises SDL video; throws std::runtime_error with SDL's reason when that fails.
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
  void PresentNativeWindow(int window, const HostPixels& picture) override;
  int ShowMessageBox(int window, const std::string& caption, const std::string& text,
                     unsigned type) override;

  // The SDL window behind a host window (nullptr if none), for tests and diagnostics.
  SDL_Window* NativeHandle(int window) const;
  // The SDL video driver in use ("x11", "wayland", "offscreen", "dummy", ...).
  std::string VideoDriver() const;

 private:
  struct NativeWindow {
    SDL_Window* sdl = nullptr;
    int width = 0, height = 0;  // client size asked for, restored after full screen
    int x = 0, y = 0;           // client position asked for, restored after full screen
    bool fullScreen = false;
    int fullWidth = 0, fullHeight = 0;
    std::vector<uint32_t> picture;  // kept to redraw on expose, 0x00RRGGBB top-down
    int pictureWidth = 0, pictureHeight = 0;
  };
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  };

  NativeWindow* Find(int window);
  // Covers the whole display with the window (or gives it its own place back).
  void ApplyFullScreen(NativeWindow& w);
  int IdOfSdlWindow(uint32_t sdlWindowId) const;
  // Where the picture lands in the window surface: 1:1 at the origin, or scaled to fit the
  // full-screen window keeping its aspect ratio.
  static Placement PicturePlacement(const NativeWindow& w, int surfaceWidth, int surfaceHeight);
  void Redraw(NativeWindow& w);
  void ToPictureCoordinates(int window, int& x, int& y);
  // Updates key state and redraws on expose; false for events the host does not report.
  bool Translate(const SDL_Event& sdlEvent, HostEvent& event);

  std::chrono::steady_clock::time_point start_;
  std::deque<HostEvent> pending_;  // translated while waiting, handed out by PollEvent
  std::vector<bool> keys_;
  std::map<int, NativeWindow> windows_;
  int nextWindow_ = 1;
};

}  // namespace host
