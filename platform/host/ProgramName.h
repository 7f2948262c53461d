// The running program's own name, for what the host tells its user: advice when no display is
// found, and the names of screenshots. Korvane's words stay Korvane's.
#pragma once

#include <string>

namespace host {

// The program's file name without its folder ("korvane", "rocks"); "program" when unknown.
std::string ProgramName();
// What to do when no display is found, for the program called Program.
std::string NoDisplayAdvice(const std::string& Program);

}  // namespace host
