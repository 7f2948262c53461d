// How a session ends when its program did not choose to: a signal asking it to (SIGTERM,
// SIGINT, SIGHUP), or the loss of the display its windows are on. Either is only recorded
// here; the window system closes every window in the usual way when it sees the request, so the
// program writes what it writes on any end, and the program's entry then asks for the exit
// status the end calls for.
#pragma once

#include <string>

namespace host {

// From now on SIGTERM, SIGINT and SIGHUP ask the session to end. A second one while the first
// is being handled ends the process at once by that signal's default action. Idempotent.
void CatchEndSignals();

// The display named `display` is gone: says so in one line on standard error (the first time
// only) and asks the session to end. Should the orderly end block (a call still waiting for the
// dead display), the process exits with status 1 a second later all the same.
void EndForLostDisplay(const std::string& display);

// True once for each request to end (a signal or a lost display), for the window system.
bool TakeEndRequest();
// Whether a request waits to be taken: a host's wait returns early for it.
bool EndPending();
// Whether the display was lost; after that, nothing may talk to it.
bool DisplayLost();
// The signal that asked the session to end, 0 if none did.
int EndSignal();

// The exit status of a program that would return `status`: for a signal, the host is shut
// down and the signal raised again with its default action, so the process ends as that
// signal's usual end (this does not return); after a lost display, 1 when `status` was 0;
// otherwise `status`.
int SessionExitStatus(int status);

// Forgets a request and a lost display (for tests of the window system).
void ResetSessionEnd();

}  // namespace host
