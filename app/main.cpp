// The program entry: the application object, the main form, the message loop.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <exception>

#include "app/KorvaneMain.h"
#include "platform/win/WinApi.h"

int main() {
  const char* chosen = std::getenv("KORVANE_HOST");
  if (chosen != nullptr && std::string(chosen) == "headless") {
    // The headless host has no window and no keyboard: the game would run unseen, with nobody
    // to steer, and never end.
    std::fprintf(stderr,
                 "korvane: the headless host has no player. Play the game on a desktop or under a "
                 "virtual X server (xvfb-run ./scripts/play.sh), or watch the autopilot play it "
                 "without a display (korvane_autopilot --dir <pictures>).\n");
    return 2;
  }
  try {
    int status = 0;
    {
      TApplication application;
      status = RunKorvane();
    }
    // A signal or a lost display ended the game: it still ended in order, with its own status.
    return ExitStatusAfterSession(status);
  } catch (const std::exception& e) {
    // Failures outside the message loop (no display to open a window on, a log that cannot be
    // written) end the program with their reason.
    std::fprintf(stderr, "korvane: %s\n", e.what());
    return 1;
  }
}
