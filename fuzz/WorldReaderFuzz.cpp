// libFuzzer target for reading a whole world: arbitrary bytes are read as a world record, whose
// sprite records may name the small pictures written into the working folder, on a started
// headless engine; whatever was read then runs a few frames, a pause and a resume. Reading may
// only end in object errors on the fatal path or in a picture refused by name; a world read
// without either must save, read back and save again to the same bytes; every object with a
// sprite shows one of its frames.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/DebugReports.h"
#include "engine/Vorn2dEngineUnit.h"
#include "fuzz/PrivateFolder.h"
#include "fuzz/WorldRecords.h"

namespace {

constexpr const char* kInput = "world.bin";
// The report files grow by a line per fatal error; a new start empties them now and then.
constexpr int kRunsPerReportStart = 4096;
// Three hours of system timer ticks: a clock that is not at zero.
constexpr int kClockTicks = 64 * 3600 * 3;
constexpr int kFrames = 4;

bool WriteInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(kInput, "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

bool ObjectErrorsOnly(const std::vector<std::string>& messages) {
  for (const std::string& message : messages) {
    if (message.rfind("Error in an object of class ", 0) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterPrivateFolder("korvane-world-fuzz");
  host::InstallHost(std::make_unique<host::HeadlessHost>());
  BasaltReportsInitialization();
  BasaltBaseInitialization();
  Vorn2dEngineInitialization();
  world_records::WritePictures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace world_records;
  static int runs = 0;
  if (++runs % kRunsPerReportStart == 0) BasaltReportsInitialization();
  if (!WriteInput(data, size)) std::abort();
  // A fresh host, application and engine per input: the same clock, no boxes yet.
  auto owned = std::make_unique<host::HeadlessHost>();
  host::HeadlessHost& headless = *owned;
  headless.AdvanceTicks(kClockTicks);
  host::InstallHost(std::move(owned));
  TWorldForm* form = nullptr;
  std::unique_ptr<TApplication> app = StartEngine(form);
  TVorn2dEngine& engine = *form->Engine;

  ReadResult read = ReadWorld(kInput, &engine, headless);
  if (!ObjectErrorsOnly(read.messages)) std::abort();
  if (!read.world) {
    if (!ExpectedRefusal(read.raised)) std::abort();
    return 0;
  }
  if (read.messages.empty()) {
    // Read cleanly: what it saves reads back cleanly and saves to the same bytes.
    const std::string saved = SavedBytes(*read.world, "again.bin");
    ReadResult again = ReadWorld("again.bin", &engine, headless);
    if (!again.world || !again.messages.empty()) std::abort();
    if (SavedBytes(*again.world, "again2.bin") != saved) std::abort();
  }
  if (!FramesWithinSprites(*read.world)) std::abort();
  RunFrames(*app, headless, engine, *read.world, kFrames);
  if (!FramesWithinSprites(*read.world)) std::abort();
  read.world.reset();
  app.reset();
  return 0;
}
