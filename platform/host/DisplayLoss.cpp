// Xlib's handlers for a broken connection and for refused requests, set in the libX11 SDL's X11
// driver uses (loaded here first when SDL has not loaded it yet), so the host needs no link to
// Xlib of its own.
#include "platform/host/DisplayLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/SessionEnd.h"

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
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

void* xlib = nullptr;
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

// A request the server refused. Xlib's default is exit(1), which SDL's own handler ends in too.
// One refusal comes with SDL itself: a thread that queues an event wakes the waiting one with a
// message to a window over a second connection, which races with that window's destruction on
// the first; the BadWindow comes back when SDL closes that connection at the very end. It is
// ignored; any other refusal is said once a kind and ignored as well.
int OnRequestRefused(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  static bool said[256][256];
  bool& once = said[error->error_code][error->request_code];
  if (!once) {
    once = true;
    std::fprintf(stderr, "%s: the X server refused a request (error %d, request %d): ignored\n",
                 program_invocation_short_name, error->error_code, error->request_code);
  }
  return 0;
}

template <typename Function>
Function Find(const char* name) {
  return xlib != nullptr ? reinterpret_cast<Function>(dlsym(xlib, name)) : nullptr;
}

}  // namespace

void PrepareXlibHandlers() {
  if (xlib != nullptr) return;
  // Only when SDL could pick X11: a program without a display never loads Xlib.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (std::getenv("DISPLAY") == nullptr || (driver != nullptr && std::string(driver) != "x11")) {
    return;
  }
  xlib = dlopen("libX11.so.6", RTLD_LAZY);
  if (xlib == nullptr) return;
  displayStringOf = Find<DisplayStringOf>("XDisplayString");
  // SDL keeps the handlers it finds at its start and puts them back at its end, so these stay
  // in force to the last call.
  if (auto set = Find<SetErrorHandler>("XSetErrorHandler")) set(&OnRequestRefused);
  if (auto set = Find<SetIOErrorHandler>("XSetIOErrorHandler")) set(&OnConnectionLost);
}

void WatchDisplayOf(SDL_Window* window) {
  if (window == nullptr || xlib == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (display == nullptr || display == watched) return;
  // Xlib 1.7 and later: without it a broken connection still ends in exit().
  if (auto set = Find<SetIOErrorExitHandler>("XSetIOErrorExitHandler")) {
    set(display, &GoOnWithoutDisplay, nullptr);
  }
  watched = display;
}

#else

void PrepareXlibHandlers() {}
void WatchDisplayOf(SDL_Window*) {}

#endif

}  // namespace host
