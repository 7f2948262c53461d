// libFuzzer target for reading game objects: arbitrary bytes are read as a stream of
// TVornGameObject records into a world without sprites, on a headless host so the fatal path
// only reports and shows its box; reading stops at the first object that reported. The boxes
// must be the ones the bytes call for, and the objects read cleanly must save back to their
// bytes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/BasaltBase.h"
#include "base/DebugReports.h"
#include "fuzz/ObjectRecords.h"
#include "fuzz/PrivateFolder.h"
#include "platform/host/HeadlessHost.h"
#include "platform/win/WinApi.h"

namespace {

constexpr const char* kInput = "input.bin";
constexpr const char* kAgain = "again.bin";
// The report files grow by a line per fatal error; a new start empties them now and then.
constexpr int kRunsPerReportStart = 4096;
// Three hours of system timer ticks: a clock that is not at zero, so the stored relative times
// are really turned into absolute ones and back.
constexpr int kClockTicks = 64 * 3600 * 3;

bool WriteInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(kInput, "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

std::string FileBytes(const char* name) {
  std::ifstream file(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterPrivateFolder("korvane-object-fuzz");
  host::InstallHost(std::make_unique<host::HeadlessHost>());
  BasaltReportsInitialization();
  BasaltBaseInitialization();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace object_records;
  static int runs = 0;
  if (++runs % kRunsPerReportStart == 0) BasaltReportsInitialization();
  if (!WriteInput(data, size)) std::abort();
  // A fresh host per input: its record of message boxes starts empty, its clock at the same
  // point.
  auto owned = std::make_unique<host::HeadlessHost>();
  host::HeadlessHost& headless = *owned;
  headless.AdvanceTicks(kClockTicks);
  host::InstallHost(std::move(owned));

  TBareWorld world;
  const ReadResult read = ReadObjects(kInput, headless, world);
  const size_t clean = read.objects.size();
  for (size_t i = 0; i < clean; ++i) {
    if (!ExpectedMessages(data + i * kRecordSize, size - i * kRecordSize).empty()) std::abort();
  }
  if (read.messages.empty()) {
    if (size != clean * kRecordSize) std::abort();  // stopped short of the end without a word
  } else {
    // Every failure is an object error on the fatal path, exactly the ones the bytes call for.
    for (const std::string& message : read.messages) {
      if (message.rfind("Error in an object of class ", 0) != 0) std::abort();
    }
    const size_t at = clean * kRecordSize;
    if (at >= size || read.messages != ExpectedMessages(data + at, size - at)) std::abort();
  }

  const auto now = static_cast<int32_t>(GetTickCount());
  std::string expected;
  for (size_t i = 0; i < clean; ++i) {
    const TVornGameObject& object = *read.objects[i];
    const uint8_t* record = data + i * kRecordSize;
    if (object.Version != IntAt(record, kRecordSize, kVersionAt) ||
        object.Index != IntAt(record, kRecordSize, kIndexAt) || object.Sprite != nullptr ||
        object.World != &world) {
      std::abort();
    }
    expected += ExpectedResave(record, static_cast<int32_t>(i), now);
  }
  const size_t boxes = headless.MessageBoxes().size();
  OpenStream(kAgain);
  for (const auto& object : read.objects) object->SaveToStream();
  CloseStream();
  if (headless.MessageBoxes().size() != boxes || FileBytes(kAgain) != expected) std::abort();
  return 0;
}
