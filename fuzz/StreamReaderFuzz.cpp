// libFuzzer target for the object stream's reads: arbitrary bytes are read as a sequence of
// generic object records (header, field count, typed fields chosen by the data), on a headless
// host so the fatal path only reports and shows its box; reading stops at the first fatal error.
// A stream read to its clean end must write back to as many bytes and read back to the same
// records.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/BasaltBase.h"
#include "base/DebugReports.h"
#include "fuzz/PrivateFolder.h"
#include "platform/forms/Forms.h"
#include "platform/host/HeadlessHost.h"
#include "tests/base/StreamRecords.h"

namespace {

constexpr const char* kInput = "input.bin";
constexpr const char* kAgain = "again.bin";
// The report files grow by a line per fatal error; a new start empties them now and then.
constexpr int kRunsPerReportStart = 4096;

bool WriteInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(kInput, "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

// The form framework's pieces FatalError calls, as the framework does them, with no application
// object (so no quit request): the full framework needs the text rasteriser, which this clang
// cannot build.
TApplication* Application = nullptr;
void ShowMessage(const std::string& Msg) {
  MessageBox(nullptr, Msg.c_str(), "", MB_OK);
}
void TApplication::Terminate() {
  PostQuitMessage(0);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::EnterPrivateFolder("korvane-stream-fuzz");
  host::InstallHost(std::make_unique<host::HeadlessHost>());
  BasaltReportsInitialization();
  BasaltBaseInitialization();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int runs = 0;
  if (++runs % kRunsPerReportStart == 0) BasaltReportsInitialization();
  if (!WriteInput(data, size)) std::abort();
  // A fresh host per input: its record of message boxes starts empty.
  auto owned = std::make_unique<host::HeadlessHost>();
  host::HeadlessHost& headless = *owned;
  host::InstallHost(std::move(owned));

  const stream_records::ReadResult first = stream_records::ReadRecords(kInput, headless);
  if (first.fatal) {
    // Every failure is an object error on the fatal path. Reading stops after the operation
    // that failed; a check that lets reading go on (type, tag) can be followed by one more
    // report from the same operation, never by more.
    const auto& boxes = headless.MessageBoxes();
    if (boxes.empty() || boxes.size() > 2 || boxes[0].text != first.message) std::abort();
    for (const auto& box : boxes) {
      if (box.text.rfind("Error in an object of class ", 0) != 0) std::abort();
    }
    return 0;
  }
  if (!headless.MessageBoxes().empty()) std::abort();
  for (const auto& record : first.records) {
    for (const auto& field : record.fields) {
      if (field.text.size() > static_cast<size_t>(MaxStringLength)) std::abort();
    }
  }
  stream_records::WriteRecords(kAgain, first.records);
  std::FILE* again = std::fopen(kAgain, "rb");
  if (again == nullptr || std::fseek(again, 0, SEEK_END) != 0) std::abort();
  const long written = std::ftell(again);
  std::fclose(again);
  if (written != static_cast<long>(size)) std::abort();
  const stream_records::ReadResult second = stream_records::ReadRecords(kAgain, headless);
  if (second.fatal || second.records != first.records) std::abort();
  return 0;
}
