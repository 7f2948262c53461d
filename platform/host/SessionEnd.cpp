// Signals and a lost display asking the session to end, kept in flags a signal handler may set.
#include "platform/host/SessionEnd.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <cerrno>
#include <unistd.h>

#include "platform/host/Host.h"

namespace host {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// How long an orderly end after a lost display may take before the process is ended anyway.
constexpr std::chrono::milliseconds kLostDisplayGrace{1000};

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t endRequested = 0;
std::atomic<bool> displayLost{false};
bool signalsCaught = false;

extern "C" void AskToEnd(int signal) {
  if (endSignal != 0) {
    // Asked again while ending: the user means it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  endSignal = signal;
  endRequested = 1;
}

}  // namespace

void CatchEndSignals() {
  if (signalsCaught) return;
  signalsCaught = true;
  struct sigaction action {};
  action.sa_handler = AskToEnd;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait in progress returns, so the request is seen at once.
  action.sa_flags = 0;
  for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
}

void EndForLostDisplay(const std::string& display) {
  if (displayLost.exchange(true)) return;
  std::fprintf(stderr, "%s: the display %s is gone: ending\n", program_invocation_short_name,
               display.empty() ? "(unnamed)" : display.c_str());
  std::fflush(stderr);
  endRequested = 1;
  // The orderly end runs on the main thread; this one only makes sure it cannot hang.
  std::thread([] {
    std::this_thread::sleep_for(kLostDisplayGrace);
    static const char kLate[] = "the program did not end in time after losing its display\n";
    (void)!write(STDERR_FILENO, kLate, sizeof kLate - 1);
    _exit(1);
  }).detach();
}

bool TakeEndRequest() {
  if (endRequested == 0) return false;
  endRequested = 0;
  return true;
}

bool EndPending() { return endRequested != 0; }

bool DisplayLost() { return displayLost.load(); }

int EndSignal() { return endSignal; }

int SessionExitStatus(int status) {
  if (const int signal = endSignal; signal != 0) {
    InstallHost(nullptr).reset();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);  // not reached: the default action of these signals ends the process
  }
  if (DisplayLost() && status == 0) return 1;
  return status;
}

void ResetSessionEnd() {
  endSignal = 0;
  endRequested = 0;
  displayLost = false;
}

}  // namespace host
