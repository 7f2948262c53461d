// Measures what the message loop costs while an idle handler keeps asking to be called again
// (as the engine's frame loop does): runs for two seconds of real time on the chosen host and
// prints the calls made, the wall time and the CPU time used.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "platform/forms/Forms.h"

namespace {

class TProbeForm : public TForm {
 public:
  explicit TProbeForm(TComponent* AOwner) : TForm(AOwner) {
    SetBounds(91, 47, 840, 655);
    SetCaption("Korvane idle probe");
  }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
  TApplication application;
  Application->Initialize();
  TProbeForm* form = nullptr;
  Application->CreateForm(form);
  // Counted from the first idle call, after the window is shown and painted.
  long calls = 0;
  DWORD start = 0;
  double cpuStart = 0;
  auto wallStart = std::chrono::steady_clock::now();
  Application->OnIdle = [&](TObject*, bool& Done) {
    if (calls++ == 0) {
      start = GetTickCount();
      cpuStart = CpuSeconds();
      wallStart = std::chrono::steady_clock::now();
    }
    Done = false;
    if (GetTickCount() - start >= 2000) Application->Terminate();
  };
  Application->Run();
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("idle calls: %ld, wall: %.3f s, cpu: %.3f s (%.1f%% of wall)\n", calls, wall, cpu,
              100.0 * cpu / wall);
  return 0;
}
