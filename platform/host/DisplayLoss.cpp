// SDL loads Xlib itself when it picks its X11 driver; the handlers are set in that same library,
// found among the loaded ones, so the host needs no link to Xlib of its own.
#include "platform/host/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/host/SessionEnd.h"

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#include <dlfcn.h>
#define KORVANE_WATCH_X11 1
#endif

namespace host {

#ifdef KORVANE_WATCH_X11
namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using SetIOErrorExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
using DisplayStringOf = char* (*)(Display*);

DisplayStringOf displayStringOf = nullptr;
Display* watched = nullptr;

// Called by Xlib when the connection broke. Whatever the display, the session is over.
int OnConnectionLost(Display* display) {
  const char* name = displayStringOf != nullptr && display != nullptr ? displayStringOf(display)
                                                                      : nullptr;
  EndForLostDisplay(name != nullptr ? name : "");
  return 0;
}

// Called by Xlib after OnConnectionLost in place of exit(): returning leaves the connection
// broken and lets the caller go on.
void GoOnWithoutDisplay(Display*, void*) {}

// A request the server refused. Xlib's default (and SDL's, which ends in it) is exit(1), but
// what SDL asks of the server can race with the window's own end: its wake-up message to a
// window just destroyed, sent from a thread of its own, is refused with BadWindow. None of
// these is worth the game; each kind is said once.
int OnRequestRefused(Display*, XErrorEvent* error) {
  static bool said[256][256];
  bool& once = said[error->error_code][error->request_code];
  if (!once) {
    once = true;
    std::fprintf(stderr, "%s: the X server refused a request (error %d, request %d): ignored\n",
                 program_invocation_short_name, error->error_code, error->request_code);
  }
  return 0;
}

}  // namespace

void WatchDisplayOf(SDL_Window* window) {
  if (window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (display == nullptr || display == watched) return;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  auto setRefusedHandler = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  auto setHandler = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  // Xlib 1.7 and later: without it a broken connection still ends in exit().
  auto setExitHandler =
      reinterpret_cast<SetIOErrorExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
  displayStringOf = reinterpret_cast<DisplayStringOf>(dlsym(xlib, "XDisplayString"));
  if (setRefusedHandler != nullptr) setRefusedHandler(&OnRequestRefused);
  if (setHandler != nullptr) setHandler(&OnConnectionLost);
  if (setExitHandler != nullptr) setExitHandler(display, &GoOnWithoutDisplay, nullptr);
  watched = display;
  dlclose(xlib);  // only drops the count NOLOAD took; SDL keeps the library loaded
}

#else

void WatchDisplayOf(SDL_Window*) {}

#endif

}  // namespace host
