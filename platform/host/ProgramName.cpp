// The program's name from the C library, and the advice that names it.
#include "platform/host/ProgramName.h"

#include <cerrno>

namespace host {

std::string ProgramName() {
#if defined(__EMSCRIPTEN__)
  return "korvane";  // the browser build is the game itself
#elif defined(__GLIBC__)
  const char* name = program_invocation_short_name;
  if (name != nullptr && name[0] != '\0') return name;
#endif
  return "program";
}

std::string NoDisplayAdvice(const std::string& Program) {
  if (Program == "korvane") {
    return "run the program on a desktop or under a virtual X server (xvfb-run "
           "./scripts/play.sh); programs made for it run without a display with "
           "KORVANE_HOST=headless (korvane_autopilot plays the game that way).";
  }
  return "run " + Program + " on a desktop or under a virtual X server (xvfb-run ./" + Program +
         "); a program made to run without a window runs with KORVANE_HOST=headless.";
}

}  // namespace host
