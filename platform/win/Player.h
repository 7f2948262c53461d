// Whether a person sits at the host: a real window (on a desktop or a browser page) has one;
// the headless host, which tests and the autopilot drive with scripted input, has none.
#pragma once

namespace win {

bool HostHasPlayer();

}  // namespace win
