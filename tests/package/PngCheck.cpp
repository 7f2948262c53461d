// png_check FILE WIDTH HEIGHT [X,Y,RRGGBB]...: a PNG file of that size with those pixels, or the
// differences on standard error and status 1.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/PngRead.h"

// The exit status is 2 for a bad command line or pixel argument, 1 for a file that can't be read
// or differs, and 0 for a match.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT [X,Y,RRGGBB]...\n");
    return 2;
  }
  test_support::PngPicture png;
  if (!test_support::ReadPng(argv[1], png)) {
    std::fprintf(stderr, "%s: no PNG file\n", argv[1]);
    return 1;
  }
  int failures = 0;
  if (png.width != std::atoi(argv[2]) || png.height != std::atoi(argv[3])) {
    std::fprintf(stderr, "%s: %d x %d, not %s x %s\n", argv[1], png.width, png.height, argv[2],
                 argv[3]);
    return 1;
  }
  for (int i = 4; i < argc; ++i) {
    int x = 0, y = 0;
    unsigned want = 0;
    // The bounds are checked before the pixel is looked up. The colour is hexadecimal without a
    // prefix: "3,2,ff0000" in a picture 10 wide means index 2 * 10 + 3 = 23.
    if (std::sscanf(argv[i], "%d,%d,%x", &x, &y, &want) != 3 || x < 0 || y < 0 || x >= png.width ||
        y >= png.height) {
      std::fprintf(stderr, "%s: not a pixel of the picture\n", argv[i]);
      return 2;
    }
    const unsigned got = png.pixels[static_cast<size_t>(y) * static_cast<size_t>(png.width) +
                                    static_cast<size_t>(x)];
    if (got != want) {
      std::fprintf(stderr, "%s: pixel %d,%d is %06x, not %06x\n", argv[1], x, y, got, want);
      // Counting instead of returning lets one run report each wrong pixel.
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
