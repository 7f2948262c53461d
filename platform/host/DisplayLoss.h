// Learning that the X display went away. Xlib's answer to a broken connection is to call exit(),
// after which the program's static destructors would talk to the dead connection and wait on it
// for ever. Instead, the loss is recorded (host::EndForLostDisplay) and Xlib returns to its
// caller with the connection marked broken, so every later Xlib call on it returns at once.
// A request the server refuses (Xlib's default there is exit() too) is said once and ignored.
#pragma once

struct SDL_Window;

namespace host {

// Before SDL's video starts: loads Xlib when SDL could use it and sets its handlers for a broken
// connection and for refused requests (SDL chains to them and restores them at its end).
void PrepareXlibHandlers();

// Takes Xlib's I/O errors for the display of `window`, when SDL shows it through X11 (does
// nothing for other video drivers or in the browser). Call it for each window made; the display
// is watched once.
void WatchDisplayOf(SDL_Window* window);

}  // namespace host
