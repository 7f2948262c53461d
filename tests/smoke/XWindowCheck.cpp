// Looks at a real X window from outside, as a user would: finds it by its title, checks its
// size and a background pixel, counts pixels of a text colour in a rectangle, optionally saves
// a PNG of it, then presses its close box (WM_DELETE_WINDOW).
//
// usage: XWindowCheck TITLE WIDTH HEIGHT BG_X BG_Y BG_RGB TEXT_RECT(l,t,r,b) [PNG]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

Window FindByTitle(Display* display, Window root, const char* title) {
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name != nullptr) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
    if (found == 0) found = FindByTitle(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

bool SavePng(const char* path, XImage* image, int width, int height) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>((p >> 16) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>((p >> 8) & 0xFF);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

// X errors are reported as check failures instead of ending the program.
int xErrors = 0;
int CountError(Display*, XErrorEvent* event) {
  std::fprintf(stderr, "X error %d on request %d\n", event->error_code, event->request_code);
  ++xErrors;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 11) {
    std::fprintf(stderr, "usage: %s TITLE W H BG_X BG_Y BG_RGB L T R B [PNG]\n", argv[0]);
    return 2;
  }
  const char* title = argv[1];
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  const int bgX = std::atoi(argv[4]), bgY = std::atoi(argv[5]);
  const unsigned long bg = std::strtoul(argv[6], nullptr, 16);
  const int l = std::atoi(argv[7]), t = std::atoi(argv[8]), r = std::atoi(argv[9]),
            b = std::atoi(argv[10]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  XSetErrorHandler(CountError);
  Window window = 0;
  XWindowAttributes attributes{};
  // The program needs a moment to start and paint.
  for (int attempt = 0; attempt < 100; ++attempt) {
    window = FindByTitle(display, DefaultRootWindow(display), title);
    if (window && XGetWindowAttributes(display, window, &attributes) &&
        attributes.map_state == IsViewable) {
      break;
    }
    window = 0;
    usleep(100000);
  }
  if (!window) {
    std::fprintf(stderr, "no viewable window titled \"%s\"\n", title);
    return 1;
  }
  usleep(500000);
  // Look again: the window must still be there after its first paint.
  window = FindByTitle(display, DefaultRootWindow(display), title);
  if (!window || !XGetWindowAttributes(display, window, &attributes)) {
    std::fprintf(stderr, "the window went away\n");
    return 1;
  }
  int failures = 0;
  if (attributes.width != width || attributes.height != height) {
    std::fprintf(stderr, "window is %dx%d, expected %dx%d\n", attributes.width, attributes.height,
                 width, height);
    ++failures;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image || xErrors > 0) {
    std::fprintf(stderr, "cannot read the window's pixels\n");
    return 1;
  }
  const unsigned long background = XGetPixel(image, bgX, bgY) & 0xFFFFFF;
  if (background != bg) {
    std::fprintf(stderr, "pixel (%d, %d) is %06lx, expected %06lx\n", bgX, bgY, background, bg);
    ++failures;
  }
  int textPixels = 0;
  for (int y = t; y < b && y < attributes.height; ++y) {
    for (int x = l; x < r && x < attributes.width; ++x) {
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != (XGetPixel(image, l, t) & 0xFFFFFF)) ++textPixels;
    }
  }
  if (textPixels < 50) {
    std::fprintf(stderr, "only %d text pixels in the text rectangle\n", textPixels);
    ++failures;
  }
  if (argc > 11 && !SavePng(argv[11], image, attributes.width, attributes.height)) {
    std::fprintf(stderr, "cannot write %s\n", argv[11]);
    ++failures;
  }
  XDestroyImage(image);

  // The close box: what a window manager sends when the user clicks it.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", True);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  std::printf("window \"%s\" %dx%d, %d text pixels\n", title, attributes.width, attributes.height,
              textPixels);
  return failures == 0 ? 0 : 1;
}
