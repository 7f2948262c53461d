// Looks at a real X window from outside, as a user would: finds it by the start of its title,
// checks its size, pixels and inked rectangles, waits for a caption text, optionally saves a
// PNG of it, then presses its close box (WM_DELETE_WINDOW).
//
// usage: XWindowCheck TITLE_PREFIX WIDTH HEIGHT [--pixel x,y,RRGGBB]... [--ink l,t,r,b]...
//                     [--picture FILE,SCALE,X,Y [--outside RRGGBB]] [--caption TEXT]
//                     [--move x,y] [--png FILE] [--keep 1]
//                     [--count l,t,r,b,RRGGBB,MIN,MAX]...
//                     [--compare FILE,MIN,MAX [--mask l,t,r,b]...]
// With --keep 1 the window is left open (for a look at a later moment of a running program).
// With --move the window is moved (as a user dragging it would) after a first look, and the
// pixels are checked again at the new place. --picture: the window shows the PNG file with every
// pixel SCALE times larger, its top-left corner at (X, Y); --outside: every other pixel of the
// window is that colour. --count: the pixels of that colour in the rectangle (right and bottom
// exclusive) number MIN to MAX. --compare: the pixels that differ from the PNG file (the window's
// size), outside every --mask rectangle, number MIN to MAX.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Finds another program's window on the X display, compares what it shows with the command line's
// expectations, and then closes it or leaves it open. The main function reads the options, polls
// until a matching window is viewable, waits for the caption, and checks the size and pixels, a
// second time if a move was asked for. Mismatches add to a failure count and the run goes on,
// while a window that is missing or cannot be read ends it at once. The exit status is 0 when all
// checks pass, 1 when one fails and 2 for bad arguments.
Window FindByTitle(Display* display, Window root, const char* title) {
  Window rootReturn, parent;
  Window* children = nullptr;
  unsigned count = 0;
  // A failed query, as when the window has just vanished, counts as no match.
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name != nullptr) {
      if (std::strncmp(name, title, std::strlen(title)) == 0) found = children[i];
      XFree(name);
    }
    // Searches depth first, because a window manager may wrap a program's window in a frame window
    // of its own, leaving the titled one below the root's direct children.
    if (found == 0) found = FindByTitle(display, children[i], title);
  }
  // Xlib allocates the child list, and it is freed only after the recursion has finished with it.
  if (children) XFree(children);
  return found;
}

// A PNG file's pixels as 0xRRGGBB, rows top to bottom.
bool LoadPng(const char* path, std::vector<unsigned long>& pixels, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // Makes libpng convert any file to 8-bit RGB. It must be set before PNG_IMAGE_SIZE, which works
  // out the buffer size from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.clear();
  // Three bytes make one pixel: 12, 34, 56 in hex become 0x123456. Row stride 0 above means rows
  // without padding, so the bytes can be read straight through.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    pixels.push_back(static_cast<unsigned long>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
  return true;
}

// One channel of a pixel, by its mask in the image's visual, as eight bits: a 16-bit display's
// five or six bits repeat into the low ones (its white reads 0xFF, not 0xF8), a deep-colour
// display's ten keep their top eight.
unsigned long Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  int bits = 0;
  while (((mask >> (shift + bits)) & 1) != 0) ++bits;
  unsigned long value = (pixel & mask) >> shift;
  if (bits >= 8) return value >> (bits - 8);
  unsigned long wide = 0;
  for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
  return wide >> (((8 + bits - 1) / bits) * bits - 8);
}

// A pixel of a true-colour window image as 0xRRGGBB, by the visual's colour masks.
unsigned long RgbAt(XImage* image, int x, int y) {
  const unsigned long p = XGetPixel(image, x, y);
  return Channel(p, image->red_mask) << 16 | Channel(p, image->green_mask) << 8 |
         Channel(p, image->blue_mask);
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
      const unsigned long p = RgbAt(image, x, y);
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
// Errors arrive apart from the request that caused them, so they are only counted here, and look()
// tests the count after an XSync. The count is not reset between looks.
int CountError(Display*, XErrorEvent* event) {
  std::fprintf(stderr, "X error %d on request %d\n", event->error_code, event->request_code);
  ++xErrors;
  return 0;
}

}  // namespace

// Copies the title before Xlib's string is freed; a window without a title gives an empty string.
std::string TitleOf(Display* display, Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TITLE_PREFIX W H [--pixel x,y,RRGGBB] [--ink l,t,r,b] "
                 "[--caption TEXT] [--png FILE]\n", argv[0]);
    return 2;
  }
  const char* title = argv[1];
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  struct PixelCheck {
    int x, y;
    unsigned long rgb;
  };
  struct InkCheck {
    int l, t, r, b;
  };
  struct PictureCheck {
    std::vector<unsigned long> pixels;
    int width = 0, height = 0, scale = 1, x = 0, y = 0;
    bool outside = false;
    unsigned long outsideRgb = 0;
  };
  struct CountCheck {
    int l, t, r, b;
    unsigned long rgb;
    int min, max;
  };
  struct CompareCheck {
    std::vector<unsigned long> pixels;
    int width = 0, height = 0, min = 0, max = -1;
    std::vector<InkCheck> masks;
  };
  std::vector<CountCheck> counts;
  CompareCheck compare;
  std::vector<PixelCheck> pixels;
  std::vector<InkCheck> inks;
  PictureCheck picture;
  std::string caption, png;
  bool move = false, keep = false;
  int moveX = 0, moveY = 0;
  for (int i = 4; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--pixel") {
      PixelCheck c{};
      if (std::sscanf(argv[i + 1], "%d,%d,%lx", &c.x, &c.y, &c.rgb) != 3) return 2;
      pixels.push_back(c);
    } else if (option == "--ink") {
      InkCheck c{};
      if (std::sscanf(argv[i + 1], "%d,%d,%d,%d", &c.l, &c.t, &c.r, &c.b) != 4) return 2;
      inks.push_back(c);
    } else if (option == "--picture") {
      char file[4096] = {};
      if (std::sscanf(argv[i + 1], "%4095[^,],%d,%d,%d", file, &picture.scale, &picture.x,
                      &picture.y) != 4 ||
          picture.scale < 1 || !LoadPng(file, picture.pixels, picture.width, picture.height)) {
        std::fprintf(stderr, "cannot read the picture %s\n", argv[i + 1]);
        return 2;
      }
    } else if (option == "--count") {
      CountCheck c{};
      if (std::sscanf(argv[i + 1], "%d,%d,%d,%d,%lx,%d,%d", &c.l, &c.t, &c.r, &c.b, &c.rgb, &c.min,
                      &c.max) != 7) {
        return 2;
      }
      counts.push_back(c);
    } else if (option == "--compare") {
      char file[4096] = {};
      if (std::sscanf(argv[i + 1], "%4095[^,],%d,%d", file, &compare.min, &compare.max) != 3 ||
          !LoadPng(file, compare.pixels, compare.width, compare.height)) {
        std::fprintf(stderr, "cannot read the picture %s\n", argv[i + 1]);
        return 2;
      }
    } else if (option == "--mask") {
      InkCheck c{};
      if (std::sscanf(argv[i + 1], "%d,%d,%d,%d", &c.l, &c.t, &c.r, &c.b) != 4) return 2;
      compare.masks.push_back(c);
    } else if (option == "--outside") {
      if (std::sscanf(argv[i + 1], "%lx", &picture.outsideRgb) != 1) return 2;
      picture.outside = true;
    } else if (option == "--move") {
      if (std::sscanf(argv[i + 1], "%d,%d", &moveX, &moveY) != 2) return 2;
      move = true;
    } else if (option == "--caption") {
      caption = argv[i + 1];
    } else if (option == "--png") {
      png = argv[i + 1];
    } else if (option == "--keep") {
      keep = std::strcmp(argv[i + 1], "1") == 0;
    } else {
      return 2;
    }
  }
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
    std::fprintf(stderr, "no viewable window titled \"%s...\"\n", title);
    return 1;
  }
  int failures = 0;
  // A caption the program writes while it runs (the frame rate, about once a second).
  std::string shownTitle = TitleOf(display, window);
  for (int attempt = 0; !caption.empty() && attempt < 50; ++attempt) {
    if (shownTitle.find(caption) != std::string::npos) break;
    usleep(100000);
    shownTitle = TitleOf(display, window);
  }
  if (!caption.empty() && shownTitle.find(caption) == std::string::npos) {
    std::fprintf(stderr, "caption \"%s\" never showed \"%s\"\n", shownTitle.c_str(),
                 caption.c_str());
    ++failures;
  }
  usleep(500000);
  if (!XGetWindowAttributes(display, window, &attributes)) {
    std::fprintf(stderr, "the window went away\n");
    return 1;
  }
  if (attributes.width != width || attributes.height != height) {
    std::fprintf(stderr, "window is %dx%d, expected %dx%d\n", attributes.width, attributes.height,
                 width, height);
    ++failures;
  }
  // Looks at the window's pixels; counts what does not match.
  auto look = [&](const char* when) -> bool {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (!image || xErrors > 0) {
      std::fprintf(stderr, "cannot read the window's pixels %s\n", when);
      return false;
    }
    if (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor) {
      // A palette visual: pixels are colour-map entries, not colours.
      std::fprintf(stderr, "cannot read the pixels of a display without true colour (%d bits)\n",
                   image->depth);
      XDestroyImage(image);
      return false;
    }
    for (const PixelCheck& c : pixels) {
      const unsigned long shown = RgbAt(image, c.x, c.y);
      if (shown != c.rgb) {
        std::fprintf(stderr, "pixel (%d, %d) is %06lx %s, expected %06lx\n", c.x, c.y, shown,
                     when, c.rgb);
        ++failures;
      }
    }
    for (const CountCheck& c : counts) {
      int n = 0;
      for (int y = std::max(c.t, 0); y < c.b && y < attributes.height; ++y) {
        for (int x = std::max(c.l, 0); x < c.r && x < attributes.width; ++x) {
          n += RgbAt(image, x, y) == c.rgb;
        }
      }
      if (n < c.min || n > c.max) {
        std::fprintf(stderr, "%d pixels of %06lx in (%d, %d, %d, %d) %s, expected %d to %d\n", n,
                     c.rgb, c.l, c.t, c.r, c.b, when, c.min, c.max);
        ++failures;
      }
    }
    if (!compare.pixels.empty()) {
      int differ = 0;
      for (int y = 0; y < attributes.height && y < compare.height; ++y) {
        for (int x = 0; x < attributes.width && x < compare.width; ++x) {
          bool masked = false;
          for (const InkCheck& m : compare.masks) {
            masked = masked || (x >= m.l && x < m.r && y >= m.t && y < m.b);
          }
          if (masked) continue;
          differ += RgbAt(image, x, y) !=
                    compare.pixels[static_cast<size_t>(y) * static_cast<size_t>(compare.width) +
                                   static_cast<size_t>(x)];
        }
      }
      if (differ < compare.min || differ > compare.max) {
        std::fprintf(stderr, "%d pixels differ from the picture %s, expected %d to %d\n", differ,
                     when, compare.min, compare.max);
        ++failures;
      }
    }
    for (const InkCheck& c : inks) {
      int inked = 0;
      const unsigned long paper = RgbAt(image, c.l, c.t);
      for (int y = c.t; y < c.b && y < attributes.height; ++y) {
        for (int x = c.l; x < c.r && x < attributes.width; ++x) {
          if (RgbAt(image, x, y) != paper) ++inked;
        }
      }
      if (inked < 50) {
        std::fprintf(stderr, "only %d inked pixels in (%d, %d, %d, %d) %s\n", inked, c.l, c.t,
                     c.r, c.b, when);
        ++failures;
      }
    }
    if (!picture.pixels.empty()) {
      int wrong = 0;
      for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
          const int px = x - picture.x, py = y - picture.y;
          const bool inside = px >= 0 && py >= 0 && px < picture.width * picture.scale &&
                              py < picture.height * picture.scale;
          if (!inside && !picture.outside) continue;
          const unsigned long expected =
              inside ? picture.pixels[static_cast<size_t>(py / picture.scale) *
                                          static_cast<size_t>(picture.width) +
                                      static_cast<size_t>(px / picture.scale)]
                     : picture.outsideRgb;
          const unsigned long shown = RgbAt(image, x, y);
          if (shown != expected && wrong++ < 5) {
            std::fprintf(stderr, "pixel (%d, %d) is %06lx %s, expected %06lx (%s)\n", x, y, shown,
                         when, expected, inside ? "picture" : "outside");
          }
        }
      }
      if (wrong > 0) {
        std::fprintf(stderr, "%d pixels differ from the %dx picture at (%d, %d) %s\n", wrong,
                     picture.scale, picture.x, picture.y, when);
        ++failures;
      }
    }
    if (!png.empty() && !SavePng(png.c_str(), image, attributes.width, attributes.height)) {
      std::fprintf(stderr, "cannot write %s\n", png.c_str());
      ++failures;
    }
    XDestroyImage(image);
    return true;
  };
  if (!look("at first")) return 1;
  if (move) {
    XMoveWindow(display, window, moveX, moveY);
    XSync(display, False);
    usleep(1000000);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    if (x != moveX || y != moveY) {
      std::fprintf(stderr, "the window is at (%d, %d), not moved to (%d, %d)\n", x, y, moveX,
                   moveY);
      ++failures;
    }
    if (!look("after the move")) return 1;
  }

  if (keep) {
    XCloseDisplay(display);
    std::printf("window \"%s\" %dx%d left open\n", shownTitle.c_str(), attributes.width,
                attributes.height);
    return failures == 0 ? 0 : 1;
  }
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
  std::printf("window \"%s\" %dx%d\n", shownTitle.c_str(), attributes.width, attributes.height);
  return failures == 0 ? 0 : 1;
}
