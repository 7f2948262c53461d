// The SDL2 host: windows, their pictures in the window surface (or beside it, scaled), event
// translation with the host's own keys, and message boxes.
#include "platform/host/SdlHost.h"
#include "platform/host/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/host/DisplayLoss.h"
#include "platform/host/HostKeys.h"
#include "platform/host/Screenshots.h"
#include "platform/host/SdlAudio.h"
#include "platform/host/SdlGamepad.h"
#include "platform/host/SessionEnd.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace host {

// The named host keys are SDL's scancodes.
static_assert(kKeyA == SDL_SCANCODE_A);
static_assert(kKeyB == SDL_SCANCODE_B);
static_assert(kKeyC == SDL_SCANCODE_C);
static_assert(kKeyD == SDL_SCANCODE_D);
static_assert(kKeyE == SDL_SCANCODE_E);
static_assert(kKeyF == SDL_SCANCODE_F);
static_assert(kKeyG == SDL_SCANCODE_G);
static_assert(kKeyH == SDL_SCANCODE_H);
static_assert(kKeyI == SDL_SCANCODE_I);
static_assert(kKeyJ == SDL_SCANCODE_J);
static_assert(kKeyK == SDL_SCANCODE_K);
static_assert(kKeyL == SDL_SCANCODE_L);
static_assert(kKeyM == SDL_SCANCODE_M);
static_assert(kKeyN == SDL_SCANCODE_N);
static_assert(kKeyO == SDL_SCANCODE_O);
static_assert(kKeyP == SDL_SCANCODE_P);
static_assert(kKeyQ == SDL_SCANCODE_Q);
static_assert(kKeyR == SDL_SCANCODE_R);
static_assert(kKeyS == SDL_SCANCODE_S);
static_assert(kKeyT == SDL_SCANCODE_T);
static_assert(kKeyU == SDL_SCANCODE_U);
static_assert(kKeyV == SDL_SCANCODE_V);
static_assert(kKeyW == SDL_SCANCODE_W);
static_assert(kKeyX == SDL_SCANCODE_X);
static_assert(kKeyY == SDL_SCANCODE_Y);
static_assert(kKeyZ == SDL_SCANCODE_Z);
static_assert(kKey1 == SDL_SCANCODE_1);
static_assert(kKey2 == SDL_SCANCODE_2);
static_assert(kKey3 == SDL_SCANCODE_3);
static_assert(kKey4 == SDL_SCANCODE_4);
static_assert(kKey5 == SDL_SCANCODE_5);
static_assert(kKey6 == SDL_SCANCODE_6);
static_assert(kKey7 == SDL_SCANCODE_7);
static_assert(kKey8 == SDL_SCANCODE_8);
static_assert(kKey9 == SDL_SCANCODE_9);
static_assert(kKey0 == SDL_SCANCODE_0);
static_assert(kKeyReturn == SDL_SCANCODE_RETURN);
static_assert(kKeyEscape == SDL_SCANCODE_ESCAPE);
static_assert(kKeyBackspace == SDL_SCANCODE_BACKSPACE);
static_assert(kKeyTab == SDL_SCANCODE_TAB);
static_assert(kKeySpace == SDL_SCANCODE_SPACE);
static_assert(kKeyMinus == SDL_SCANCODE_MINUS);
static_assert(kKeyEquals == SDL_SCANCODE_EQUALS);
static_assert(kKeyLeftBracket == SDL_SCANCODE_LEFTBRACKET);
static_assert(kKeyRightBracket == SDL_SCANCODE_RIGHTBRACKET);
static_assert(kKeyBackslash == SDL_SCANCODE_BACKSLASH);
static_assert(kKeySemicolon == SDL_SCANCODE_SEMICOLON);
static_assert(kKeyApostrophe == SDL_SCANCODE_APOSTROPHE);
static_assert(kKeyGrave == SDL_SCANCODE_GRAVE);
static_assert(kKeyComma == SDL_SCANCODE_COMMA);
static_assert(kKeyPeriod == SDL_SCANCODE_PERIOD);
static_assert(kKeySlash == SDL_SCANCODE_SLASH);
static_assert(kKeyCapsLock == SDL_SCANCODE_CAPSLOCK);
static_assert(kKeyF1 == SDL_SCANCODE_F1);
static_assert(kKeyF2 == SDL_SCANCODE_F2);
static_assert(kKeyF3 == SDL_SCANCODE_F3);
static_assert(kKeyF4 == SDL_SCANCODE_F4);
static_assert(kKeyF5 == SDL_SCANCODE_F5);
static_assert(kKeyF6 == SDL_SCANCODE_F6);
static_assert(kKeyF7 == SDL_SCANCODE_F7);
static_assert(kKeyF8 == SDL_SCANCODE_F8);
static_assert(kKeyF9 == SDL_SCANCODE_F9);
static_assert(kKeyF10 == SDL_SCANCODE_F10);
static_assert(kKeyF11 == SDL_SCANCODE_F11);
static_assert(kKeyF12 == SDL_SCANCODE_F12);
static_assert(kKeyInsert == SDL_SCANCODE_INSERT);
static_assert(kKeyHome == SDL_SCANCODE_HOME);
static_assert(kKeyPageUp == SDL_SCANCODE_PAGEUP);
static_assert(kKeyDelete == SDL_SCANCODE_DELETE);
static_assert(kKeyEnd == SDL_SCANCODE_END);
static_assert(kKeyPageDown == SDL_SCANCODE_PAGEDOWN);
static_assert(kKeyRight == SDL_SCANCODE_RIGHT);
static_assert(kKeyLeft == SDL_SCANCODE_LEFT);
static_assert(kKeyDown == SDL_SCANCODE_DOWN);
static_assert(kKeyUp == SDL_SCANCODE_UP);
static_assert(kKeyKeypadEnter == SDL_SCANCODE_KP_ENTER);
static_assert(kKeyLeftCtrl == SDL_SCANCODE_LCTRL);
static_assert(kKeyLeftShift == SDL_SCANCODE_LSHIFT);
static_assert(kKeyLeftAlt == SDL_SCANCODE_LALT);
static_assert(kKeyRightCtrl == SDL_SCANCODE_RCTRL);
static_assert(kKeyRightShift == SDL_SCANCODE_RSHIFT);
static_assert(kKeyRightAlt == SDL_SCANCODE_RALT);
namespace {

// SDL counts initialisations per subsystem; shut the rest of SDL down only with the last user.
void ReleaseSdlVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

HostRect ToHostRect(const SDL_Rect& r) {
  return {r.x, r.y, r.x + r.w, r.y + r.h};
}

// KORVANE_SCALE=N: windows open N times their size. Anything but a whole number from 1 to 8
// is said once and taken as 1.
int StartScale() {
  const char* value = std::getenv("KORVANE_SCALE");
  if (value == nullptr || value[0] == '\0') return 1;
  char* end = nullptr;
  const long scale = std::strtol(value, &end, 10);
  if (*end != '\0' || scale < 1 || scale > 8) {
    std::fprintf(stderr, "KORVANE_SCALE=%s is not a whole number from 1 to 8: using 1\n", value);
    return 1;
  }
  return static_cast<int>(scale);
}

// The bounds of the display the window is on (the first one when SDL cannot tell).
bool DisplayBoundsOf(SDL_Window* window, SDL_Rect& bounds) {
  const int display = SDL_GetWindowDisplayIndex(window);
  return SDL_GetDisplayBounds(display >= 0 ? display : 0, &bounds) == 0;
}

bool XrgbTarget(const SDL_Surface* surface) {
  return surface->pixels != nullptr && !SDL_MUSTLOCK(surface) &&
         surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 4 == 0;
}

Uint32 MessageBoxFlags(unsigned type) {
  switch (type & 0xF0u) {
    case 0x10u:  // MB_ICONHAND
      return SDL_MESSAGEBOX_ERROR;
    case 0x30u:  // MB_ICONEXCLAMATION
      return SDL_MESSAGEBOX_WARNING;
    default:  // MB_ICONASTERISK and no icon
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

}  // namespace

SdlHost::SdlHost()
    : start_(std::chrono::steady_clock::now()),
      keys_(kHostKeyCount, false),
      takenKeys_(kHostKeyCount, false),
      startScale_(StartScale()) {
  // The window system decides what closing the last window means; SDL must not end the session.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Window pictures are finished in memory and only copied out: the window system's own
  // framebuffer does that. Left to itself SDL would put an OpenGL texture behind the window
  // surface, which on a machine without a GPU (a virtual X server) is a software rasteriser
  // costing far more than the game.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL would turn SIGINT and SIGTERM into a quit event, which no wait on a dead display sees;
  // the session's own handlers end it in order (SIGHUP too).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchEndSignals();
  PrepareXlibHandlers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string reason = SDL_GetError();
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    throw std::runtime_error("SDL_Init failed: " + reason);
  }
  SDL_AddEventWatch(&SdlHost::WatchResizes, this);
  gamepads_ = std::make_unique<SdlGamepads>();
}

SdlHost::~SdlHost() {
  gamepads_.reset();
  if (DisplayLost()) {
    // Closing windows or video would wait on the dead connection: the process ends with them.
    windows_.clear();
    return;
  }
  SDL_DelEventWatch(&SdlHost::WatchResizes, this);
  for (auto& [id, w] : windows_) {
    ReleaseRenderer(w);
    SDL_DestroyWindow(w.sdl);
  }
  windows_.clear();
  ReleaseSdlVideo();
}

uint64_t SdlHost::NowMicros() {
  auto elapsed = std::chrono::steady_clock::now() - start_;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

void SdlHost::WaitUntil(uint64_t untilMicros) {
  // SDL counts the timeout in whole milliseconds from a millisecond tick, so it may wake a
  // little early: loop until our own clock has really passed the deadline. A request to end
  // the session cuts the wait short; a signal may not wake SDL, so no wait is longer than
  // kLongestWaitMs.
  constexpr uint64_t kLongestWaitMs = 100;
  while (pending_.empty() && !EndPending()) {
    uint64_t now = NowMicros();
    if (now >= untilMicros) return;
    uint64_t remainingMs = (untilMicros - now + 999) / 1000;
    int timeoutMs = static_cast<int>(std::min(remainingMs, kLongestWaitMs));
    if (DisplayLost()) {
      SDL_Delay(static_cast<Uint32>(timeoutMs));
      continue;
    }
    SDL_Event sdlEvent;
#ifdef __EMSCRIPTEN__
    // Without a way to wait for an event, SDL's wait looks again every millisecond, and in the
    // browser each look unwinds the program to the page and back (Asyncify). One sleep to the
    // deadline instead: key and mouse events queue meanwhile and are taken on waking, which is
    // when the frame that reads them is due anyway.
    emscripten_sleep(static_cast<unsigned>(timeoutMs));
    yieldedSincePresent_ = true;
    SDL_PumpEvents();
    if (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      HostEvent event;
      if (Translate(sdlEvent, event)) pending_.push_back(event);
    }
#else
    if (SDL_WaitEventTimeout(&sdlEvent, timeoutMs) != 0 && !DisplayLost()) {
      HostEvent event;
      if (Translate(sdlEvent, event)) pending_.push_back(event);
    }
#endif
  }
}

bool SdlHost::PollEvent(HostEvent& event) {
  KeepAudioDevicesOpen();
  for (;;) {
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      return true;
    }
    if (DisplayLost()) return false;
    // Not SDL_PollEvent: it ends a "poll cycle" at a sentinel and then answers "no event"
    // while events pushed since are queued.
    SDL_Event sdlEvent;
    if (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
      SDL_PumpEvents();
      if (DisplayLost()) return false;  // lost while reading: what came with it is moot
      if (SDL_PeepEvents(&sdlEvent, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
        return false;
      }
    }
    if (Translate(sdlEvent, event)) return true;
  }
}

bool SdlHost::KeyDown(int hostKey) const {
  return hostKey >= 0 && hostKey < kHostKeyCount &&
         (keys_[static_cast<size_t>(hostKey)] || gamepads_->Holds(hostKey));
}

HostRect SdlHost::ScreenRect() const {
  SDL_Rect r{};
  if (SDL_GetDisplayBounds(0, &r) != 0) return {};
  return ToHostRect(r);
}

HostRect SdlHost::WorkArea() const {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(0, &r) != 0) return ScreenRect();
  return ToHostRect(r);
}

// Resizable: a larger window shows the picture scaled, never smaller than 1:1. In the browser
// the page scales the canvas itself, so there the window keeps the picture's size.
int SdlHost::CreateNativeWindow(const std::string& caption, int x, int y, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
#ifdef __EMSCRIPTEN__
  constexpr Uint32 kGrows = 0;
#else
  constexpr Uint32 kGrows = SDL_WINDOW_RESIZABLE;
#endif
  const WindowPlacement placed = Place(x, y, width, height);
  SDL_Window* sdl =
      SDL_CreateWindow(caption.c_str(), placed.x, placed.y, width * placed.scale,
                       height * placed.scale, SDL_WINDOW_HIDDEN | kGrows);
  if (sdl == nullptr) return 0;
  WatchDisplayOf(sdl);
  SDL_SetWindowMinimumSize(sdl, width, height);
  int id = nextWindow_++;
  NativeWindow& w = windows_[id];
  w.sdl = sdl;
  w.width = width;
  w.height = height;
  w.x = x;
  w.y = y;
  w.backX = placed.x;
  w.backY = placed.y;
  w.scale = placed.scale;
  w.backWidth = width * placed.scale;
  w.backHeight = height * placed.scale;
  return id;
}

// Never larger than the display allows: the scale steps down, and says so once per size.
WindowPlacement SdlHost::Place(int x, int y, int width, int height) {
  const WindowPlacement placed = PlaceScaledWindow(x, y, width, height, startScale_, WorkArea());
  if (placed.scale < startScale_ && (width != toldWidth_ || height != toldHeight_)) {
    toldWidth_ = width;
    toldHeight_ = height;
    std::fprintf(stderr,
                 "KORVANE_SCALE=%d: a %d x %d window does not fit the display; opening it at "
                 "scale %d\n",
                 startScale_, width * startScale_, height * startScale_, placed.scale);
  }
  return placed;
}

void SdlHost::DestroyNativeWindow(int window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  if (!DisplayLost()) {
    ReleaseRenderer(it->second);
    SDL_DestroyWindow(it->second.sdl);
  }
  windows_.erase(it);
}

void SdlHost::SetNativeCaption(int window, const std::string& caption) {
  if (NativeWindow* w = Find(window)) SDL_SetWindowTitle(w->sdl, caption.c_str());
}

// While full screen, the window's own place is only remembered for when it comes back.
void SdlHost::MoveNativeWindow(int window, int x, int y) {
  if (NativeWindow* w = Find(window)) {
    const WindowPlacement placed = Place(x, y, w->width, w->height);
    w->x = x;
    w->y = y;
    w->backX = placed.x;
    w->backY = placed.y;
    if (!CoversDisplay(*w)) SDL_SetWindowPosition(w->sdl, w->backX, w->backY);
  }
}

// The SDL window gets the start scale's multiple of the size asked for.
void SdlHost::ResizeNativeWindow(int window, int width, int height) {
  if (NativeWindow* w = Find(window)) {
    w->width = std::max(width, 1);
    w->height = std::max(height, 1);
    const WindowPlacement placed = Place(w->x, w->y, w->width, w->height);
    w->scale = placed.scale;
    w->backX = placed.x;
    w->backY = placed.y;
    w->backWidth = w->width * w->scale;
    w->backHeight = w->height * w->scale;
    if (!CoversDisplay(*w)) {
      if (w->scale > 1) SDL_SetWindowPosition(w->sdl, w->backX, w->backY);
      TakeOutOfSurface(*w);
      SDL_SetWindowMinimumSize(w->sdl, w->width, w->height);
      SDL_SetWindowSize(w->sdl, w->backWidth, w->backHeight);
    }
  }
}

void SdlHost::ShowNativeWindow(int window, bool visible) {
  NativeWindow* w = Find(window);
  if (w == nullptr) return;
  if (visible) {
    SDL_ShowWindow(w->sdl);
    // A window switched to full screen while hidden gets the switch now that it is mapped.
    if (CoversDisplay(*w)) ApplyFullScreen(*w);
    Redraw(*w);
  } else {
    SDL_HideWindow(w->sdl);
  }
}

void SdlHost::SetNativeFullScreen(int window, bool fullScreen, int fullWidth, int fullHeight) {
  NativeWindow* w = Find(window);
  if (w == nullptr) return;
  // A full-screen picture is scaled, never held by the surface.
  TakeOutOfSurface(*w);
  w->fullScreen = fullScreen;
  w->playerFullScreen = false;  // the window system's own full screen takes over
  w->fullWidth = fullWidth;
  w->fullHeight = fullHeight;
  // A hidden window gets the switch when it is shown (see ShowNativeWindow).
  if ((SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0) ApplyFullScreen(*w);
  Redraw(*w);
}

void SdlHost::ApplyFullScreen(NativeWindow& w) {
  TakeOutOfSurface(w);
  if (CoversDisplay(w)) {
    // The display mode stays: a borderless window covers the display and the picture is
    // scaled into it. This needs no window manager to honour a full-screen request.
    SDL_Rect bounds;
    if (DisplayBoundsOf(w.sdl, bounds)) {
      SDL_SetWindowBordered(w.sdl, SDL_FALSE);
      SDL_SetWindowPosition(w.sdl, bounds.x, bounds.y);
      SDL_SetWindowSize(w.sdl, bounds.w, bounds.h);
    }
  } else {
    SDL_SetWindowBordered(w.sdl, SDL_TRUE);
    // Not every video driver gives the windowed place back by itself.
    SDL_SetWindowSize(w.sdl, w.backWidth, w.backHeight);
    SDL_SetWindowPosition(w.sdl, w.backX, w.backY);
  }
}

void SdlHost::SetPlayerFullScreen(int window, bool fullScreen) {
  NativeWindow* w = Find(window);
  if (w == nullptr || w->fullScreen || w->playerFullScreen == fullScreen) return;
  TakeOutOfSurface(*w);
  if (fullScreen) {
    // The place the player gave the window, which the window system may not know of.
    SDL_GetWindowPosition(w->sdl, &w->backX, &w->backY);
    SDL_GetWindowSize(w->sdl, &w->backWidth, &w->backHeight);
  }
  w->playerFullScreen = fullScreen;
  if ((SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_SHOWN) != 0) ApplyFullScreen(*w);
  Redraw(*w);
}

bool SdlHost::PlayerFullScreen(int window) const {
  auto it = windows_.find(window);
  return it != windows_.end() && it->second.playerFullScreen;
}

HostPicture SdlHost::NativePicture(int window, int width, int height) {
  auto it = windows_.find(window);
  if (it == windows_.end() || width <= 0 || height <= 0) return {};
  NativeWindow* w = &it->second;
  if (DisplayLost()) {
    // Drawing goes on into memory of the host's own until the windows close; the window
    // surface may be gone with the connection.
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height);
    w->inSurface = false;
    if (w->picture.size() != size) w->picture.assign(size, 0);
    w->pictureWidth = width;
    w->pictureHeight = height;
    return {w->picture.data(), width, height, width};
  }
  if (w->pictureWidth != width || w->pictureHeight != height) {
    w->inSurface = false;
    w->picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    w->pictureWidth = width;
    w->pictureHeight = height;
  }
  return Picture(*w);
}

void SdlHost::PresentNativeWindow(int window) {
  if (NativeWindow* w = Find(window)) Redraw(*w);
}

void SdlHost::SetNativeIcon(int window, const HostPixels& icon, uint32_t transparent) {
  NativeWindow* w = Find(window);
  std::vector<uint32_t> argb;
  if (w == nullptr || !CopyPicture(icon, argb)) return;
  for (uint32_t& pixel : argb) pixel = pixel == transparent ? 0 : (pixel | 0xFF000000u);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      argb.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(w->sdl, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
}

int SdlHost::ShowMessageBox(int window, const std::string& caption, const std::string& text,
                            unsigned type) {
#ifdef __EMSCRIPTEN__
  // In a page SDL's box is the browser's alert, which stops the page until dismissed; the page
  // shows standard error under the canvas and in its console instead.
  (void)window;
  (void)type;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return 1;
#endif
  NativeWindow* w = Find(window);
  if (DisplayLost() || SDL_ShowSimpleMessageBox(MessageBoxFlags(type), caption.c_str(), text.c_str(),
                               w != nullptr ? w->sdl : nullptr) != 0) {
    // No way to show a box (no display server for it): the message must not be lost.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
  return 1;  // IDOK: the only button a simple box has
}

SDL_Window* SdlHost::NativeHandle(int window) const {
  auto it = windows_.find(window);
  return it != windows_.end() ? it->second.sdl : nullptr;
}

std::string SdlHost::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

SdlHost::NativeWindow* SdlHost::Find(int window) {
  // Without a display no window may be touched; see NativePicture for drawing.
  if (DisplayLost()) return nullptr;
  auto it = windows_.find(window);
  return it != windows_.end() ? &it->second : nullptr;
}

int SdlHost::IdOfSdlWindow(uint32_t sdlWindowId) const {
  for (const auto& [id, w] : windows_) {
    if (SDL_GetWindowID(w.sdl) == sdlWindowId) return id;
  }
  return 0;
}

Placement SdlHost::PicturePlacement(const NativeWindow& w, int surfaceWidth, int surfaceHeight) {
  if (w.fullScreen) {
    return AspectFitPlacement(w.pictureWidth, w.pictureHeight, surfaceWidth, surfaceHeight);
  }
  // Filling the screen (Alt+Enter's, or maximised), a picture whole steps would leave too
  // bare is fitted; a window the player sized keeps whole steps.
  const bool fillsScreen = w.playerFullScreen ||
                           (w.sdl != nullptr && (SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_MAXIMIZED) != 0);
  if (fillsScreen) return FitPlacement(w.pictureWidth, w.pictureHeight, surfaceWidth, surfaceHeight);
  return WholeStepPlacement(w.pictureWidth, w.pictureHeight, surfaceWidth, surfaceHeight);
}

bool SdlHost::FitsPicture(const NativeWindow& w, const SDL_Surface* surface) {
  // XRGB only: the window system leaves the top byte 0, which an ARGB surface could take for
  // transparent.
  return surface != nullptr && surface->pixels != nullptr && !SDL_MUSTLOCK(surface) &&
         surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 4 == 0 &&
         surface->w == w.pictureWidth && surface->h == w.pictureHeight;
}

HostPicture SdlHost::Picture(NativeWindow& w) {
  if (w.pictureWidth <= 0 || w.pictureHeight <= 0) return {};
  if (!w.inSurface) MoveIntoSurface(w);
  if (w.inSurface) {
    // Fetched every time: SDL replaces the surface after a resize.
    SDL_Surface* surface = SDL_GetWindowSurface(w.sdl);
    if (FitsPicture(w, surface)) {
      return {static_cast<uint32_t*>(surface->pixels), w.pictureWidth, w.pictureHeight,
              surface->pitch / 4};
    }
    // Replaced without the resize being seen: what was drawn there is gone.
    LosePicture(w);
  }
  return {w.picture.data(), w.pictureWidth, w.pictureHeight, w.pictureWidth};
}

bool SdlHost::MoveIntoSurface(NativeWindow& w) {
#ifdef __EMSCRIPTEN__
  // The page's canvas holds RGBA bytes, never our pixels: the picture stays beside it.
  return false;
#endif
  // A full-screen picture is scaled; a hidden window's surface would be made for nothing; a
  // window drawn through a renderer has none.
  if (w.Surfaceless() || w.fullScreen || (SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_SHOWN) == 0) {
    return false;
  }
  int width = 0, height = 0;
  SDL_GetWindowSize(w.sdl, &width, &height);
  if (width != w.pictureWidth || height != w.pictureHeight) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(w.sdl);
  if (!FitsPicture(w, surface)) return false;
  const HostPicture into{static_cast<uint32_t*>(surface->pixels), w.pictureWidth, w.pictureHeight,
                         surface->pitch / 4};
  if (!CopyPicture(HostPixels{w.picture.data(), w.pictureWidth, w.pictureHeight, w.pictureWidth},
                   into)) {
    return false;
  }
  std::vector<uint32_t>().swap(w.picture);
  w.inSurface = true;
  return true;
}

void SdlHost::TakeOutOfSurface(NativeWindow& w) {
  if (!w.inSurface) return;
  w.inSurface = false;
  SDL_Surface* surface = SDL_GetWindowSurface(w.sdl);
  if (!FitsPicture(w, surface) ||
      !CopyPicture(HostPixels{static_cast<const uint32_t*>(surface->pixels), w.pictureWidth,
                              w.pictureHeight, surface->pitch / 4},
                   w.picture)) {
    LosePicture(w);
  }
}

void SdlHost::LosePicture(NativeWindow& w) {
  w.inSurface = false;
  w.picture.assign(static_cast<size_t>(w.pictureWidth) * static_cast<size_t>(w.pictureHeight), 0);
  HostEvent event;
  event.type = HostEvent::Type::PictureLost;
  event.window = IdOfSdlWindow(SDL_GetWindowID(w.sdl));
  pending_.push_back(event);
}

int SdlHost::WatchResizes(void* host, SDL_Event* event) {
  // Only window events queued by SDL's own resize handling (on this thread) are looked at.
  if (event->type != SDL_WINDOWEVENT || event->window.event != SDL_WINDOWEVENT_SIZE_CHANGED) {
    return 0;
  }
  auto& self = *static_cast<SdlHost*>(host);
  NativeWindow* w = self.Find(self.IdOfSdlWindow(event->window.windowID));
  // Changes of ours took the picture out beforehand; this one came from outside (the window
  // manager), and an invalidated surface may no longer be read.
  if (w != nullptr && w->inSurface) self.LosePicture(*w);
  return 0;
}

void SdlHost::Redraw(NativeWindow& w) {
  const HostPicture picture = Picture(w);
  if (picture.pixels == nullptr) return;
#ifdef __EMSCRIPTEN__
  // Straight onto the canvas, in its byte order, the rows that changed only: SDL's window
  // surface would take a conversion into its own layout, a copy of the whole picture into the
  // page's image and a pass setting the alpha, and then hand the browser its turn once more on
  // top of the waits.
  canvas_.Show(picture.pixels, picture.width, picture.height, picture.pitchPixels);
  // A program that draws frames back to back never waits: the page gets its turn here then.
  if (!yieldedSincePresent_) emscripten_sleep(0);
  yieldedSincePresent_ = false;
  return;
#endif
  if (w.inSurface) {
    SDL_UpdateWindowSurface(w.sdl);
    return;
  }
  SDL_Surface* target = w.Surfaceless() ? nullptr : SDL_GetWindowSurface(w.sdl);
  if (target == nullptr) {
    PresentThroughRenderer(w);
    return;
  }
  const Placement p = PicturePlacement(w, target->w, target->h);
  if (!w.fullScreen && XrgbTarget(target) &&
      DrawScaled(HostPixels{w.picture.data(), w.pictureWidth, w.pictureHeight, w.pictureWidth},
                 HostPicture{static_cast<uint32_t*>(target->pixels), target->w, target->h,
                             target->pitch / 4},
                 p, kBorder)) {
    SDL_UpdateWindowSurface(w.sdl);
    return;
  }
  // A surface of another layout: SDL converts (and scales) on the way.
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(w.picture.data(), w.pictureWidth, w.pictureHeight, 32,
                                         w.pictureWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (source == nullptr) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  // Bands where the picture does not reach: above, below, left and right of it.
  const int right = std::min(p.x + p.width, target->w);
  const int bottom = std::min(p.y + p.height, target->h);
  const SDL_Rect bands[] = {{0, 0, target->w, p.y},
                            {0, bottom, target->w, target->h - bottom},
                            {0, p.y, p.x, bottom - p.y},
                            {right, p.y, target->w - right, bottom - p.y}};
  const uint32_t band = w.fullScreen ? 0 : kBorder;
  const Uint32 bandColour = SDL_MapRGB(target->format, static_cast<Uint8>(band >> 16),
                                       static_cast<Uint8>(band >> 8), static_cast<Uint8>(band));
  for (const SDL_Rect& r : bands) {
    if (r.w > 0 && r.h > 0) SDL_FillRect(target, &r, bandColour);
  }
  SDL_Rect dest{p.x, p.y, p.width, p.height};
  if (p.width != w.pictureWidth || p.height != w.pictureHeight) {
    SDL_BlitScaled(source, nullptr, target, &dest);  // nearest neighbour
  } else {
    SDL_BlitSurface(source, nullptr, target, &dest);
  }
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(w.sdl);
}

void SdlHost::ToPictureCoordinates(int window, int& x, int& y) {
  NativeWindow* w = Find(window);
  if (w == nullptr || w->pictureWidth <= 0 || w->pictureHeight <= 0) return;
  int surfaceWidth = 0, surfaceHeight = 0;
  SDL_GetWindowSize(w->sdl, &surfaceWidth, &surfaceHeight);
  ToPicture(PicturePlacement(*w, surfaceWidth, surfaceHeight), w->pictureWidth, w->pictureHeight, x,
            y);
}

bool SdlHost::TakeHostKey(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const int window = IdOfSdlWindow(key.windowID);
  if (code == SDL_SCANCODE_F12) {
    NativeWindow* w = Find(window);
    const HostPicture picture = w != nullptr ? Picture(*w) : HostPicture{};
    if (picture.pixels == nullptr) return true;
    const std::string path = SaveScreenshotHere(
        HostPixels{picture.pixels, picture.width, picture.height, picture.pitchPixels});
    if (path.empty()) {
      std::fprintf(stderr, "screenshot: cannot write a PNG file in the screenshot folder\n");
    } else {
      std::fprintf(stderr, "screenshot: %s\n", path.c_str());
    }
    return true;
  }
  if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
      (key.keysym.mod & KMOD_ALT) != 0) {
    SetPlayerFullScreen(window, !PlayerFullScreen(window));
    return true;
  }
  return false;
}

void SdlHost::KeyChanged(int window, int key, bool wasDown) {
  const bool down = KeyDown(key);
  if (down == wasDown) return;
  HostEvent event;
  event.type = down ? HostEvent::Type::KeyDown : HostEvent::Type::KeyUp;
  event.window = window;
  event.key = key;
  pending_.push_back(event);
}

bool SdlHost::Translate(const SDL_Event& sdlEvent, HostEvent& event) {
  event = HostEvent{};
  switch (sdlEvent.type) {
    case SDL_QUIT:
      event.type = HostEvent::Type::Quit;
      return true;
    case SDL_AUDIODEVICEREMOVED:
      // Opened again at once where the default device is there already (another output took
      // over), else at later readings of the events.
      if (sdlEvent.adevice.iscapture == 0) {
        AudioDeviceRemoved(sdlEvent.adevice.which);
        KeepAudioDevicesOpen();
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is not a new press: neither the state nor the events change.
      if (sdlEvent.key.repeat != 0) return false;
      int key = static_cast<int>(sdlEvent.key.keysym.scancode);
      if (key < 0 || key >= kHostKeyCount) return false;
      bool down = sdlEvent.type == SDL_KEYDOWN;
      const size_t k = static_cast<size_t>(key);
      // The host's own keys, and their releases, never reach the window system.
      if (down && TakeHostKey(sdlEvent.key)) {
        takenKeys_[k] = true;
        return false;
      }
      if (!down && takenKeys_[k]) {
        takenKeys_[k] = false;
        return false;
      }
      const bool wasDown = KeyDown(key);
      keys_[k] = down;
      KeyChanged(IdOfSdlWindow(sdlEvent.key.windowID), key, wasDown);
      return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      switch (sdlEvent.button.button) {
        case SDL_BUTTON_LEFT:
          event.button = MouseButton::Left;
          break;
        case SDL_BUTTON_MIDDLE:
          event.button = MouseButton::Middle;
          break;
        case SDL_BUTTON_RIGHT:
          event.button = MouseButton::Right;
          break;
        default:
          return false;
      }
      event.window = IdOfSdlWindow(sdlEvent.button.windowID);
      if (event.window == 0) return false;
      event.type = sdlEvent.type == SDL_MOUSEBUTTONDOWN ? HostEvent::Type::MouseDown
                                                        : HostEvent::Type::MouseUp;
      event.x = sdlEvent.button.x;
      event.y = sdlEvent.button.y;
      ToPictureCoordinates(event.window, event.x, event.y);
      return true;
    }
    case SDL_MOUSEMOTION:
      event.window = IdOfSdlWindow(sdlEvent.motion.windowID);
      if (event.window == 0) return false;
      event.type = HostEvent::Type::MouseMove;
      event.x = sdlEvent.motion.x;
      event.y = sdlEvent.motion.y;
      ToPictureCoordinates(event.window, event.x, event.y);
      return true;
    case SDL_WINDOWEVENT: {
      event.window = IdOfSdlWindow(sdlEvent.window.windowID);
      if (event.window == 0) return false;
      switch (sdlEvent.window.event) {
        case SDL_WINDOWEVENT_MOVED:
          event.type = HostEvent::Type::WindowMoved;
          event.x = sdlEvent.window.data1;
          event.y = sdlEvent.window.data2;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          if (NativeWindow* w = Find(event.window)) Redraw(*w);
          event.type = HostEvent::Type::WindowExposed;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Full-screen switches finish asynchronously on some drivers: refit the picture.
          if (NativeWindow* w = Find(event.window)) Redraw(*w);
          return false;
        case SDL_WINDOWEVENT_CLOSE:
          event.type = HostEvent::Type::CloseRequested;
          return true;
        default:
          return false;
      }
    }
    default:
      if (SdlGamepads::IsPadEvent(sdlEvent)) {
        // Pads hold keys of the window with the keyboard focus, as the keyboard would.
        const int window = IdOfSdlWindow(SDL_GetWindowID(SDL_GetKeyboardFocus()));
        for (const auto& [key, down] : gamepads_->Handle(sdlEvent)) {
          KeyChanged(window, key, keys_[static_cast<size_t>(key)] || !down);
        }
      }
      return false;
  }
}

}  // namespace host
