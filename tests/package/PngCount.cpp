// png_count FILE [X0,Y0,X1,Y1,RRGGBB,MIN]...: in each rectangle (X1, Y1 excluded) of the PNG
// file, at least MIN pixels of that colour; else what was counted on standard error, status 1.
#include <cstdio>
#include <string>

#include "tests/support/PngRead.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: png_count FILE [X0,Y0,X1,Y1,RRGGBB,MIN]...\n");
    return 2;
  }
  test_support::PngPicture png;
  if (!test_support::ReadPng(argv[1], png)) {
    std::fprintf(stderr, "%s: no PNG file\n", argv[1]);
    return 1;
  }
  int failures = 0;
  for (int i = 2; i < argc; ++i) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, least = 0;
    unsigned colour = 0;
    if (std::sscanf(argv[i], "%d,%d,%d,%d,%x,%d", &x0, &y0, &x1, &y1, &colour, &least) != 6 ||
        x0 < 0 || y0 < 0 || x1 > png.width || y1 > png.height || x0 >= x1 || y0 >= y1) {
      std::fprintf(stderr, "%s: not a rectangle of the picture with a colour and a count\n",
                   argv[i]);
      return 2;
    }
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (png.pixels[static_cast<size_t>(y * png.width + x)] == colour) ++count;
      }
    }
    if (count < least) {
      std::fprintf(stderr, "%s: %d pixels of %06x in %d,%d..%d,%d, fewer than %d\n", argv[1],
                   count, colour, x0, y0, x1, y1, least);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
