// The program entry: the application object, the main form, the message loop.
#include <cstdio>
#include <exception>

#include "app/KorvaneMain.h"

int main() {
  try {
    TApplication application;
    return RunKorvane();
  } catch (const std::exception& e) {
    // Failures outside the message loop (no display to open a window on, a log that cannot be
    // written) end the program with their reason.
    std::fprintf(stderr, "korvane: %s\n", e.what());
    return 1;
  }
}
