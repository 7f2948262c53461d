// The engine's error routine and its log, Debug.txt in the current folder.
#include <cstdio>
#include <stdexcept>

#include "engine/Vorn2dEngine.h"
#include "engine/Vorn2dEngineUnit.h"
#include "platform/ddraw/DDErrors.h"
#include "platform/dsound/DSErrors.h"
#include "platform/win/FileNames.h"

namespace {

// Turns a failure into one line, "operation: text", appends it to the log and throws the same
// line; the DirectDraw and DirectSound routines only look up the text first. A missing sound is
// logged without raising, and StartLog empties the log that the others append to.
constexpr const char* kLogName = "Debug.txt";

// Binary modes keep the C library from translating the explicit CR LF endings.
void WriteLines(const char* mode, std::initializer_list<std::string> lines) {
  std::FILE* file = std::fopen(win::ResolveFileName(kLogName).c_str(), mode);
  if (file == nullptr) throw EInOutError(std::string("Cannot open ") + kLogName);
  bool ok = true;
  for (const std::string& line : lines) {
    ok = ok && std::fputs(line.c_str(), file) >= 0 && std::fputs("\r\n", file) >= 0;
  }
  // fclose comes first so that the file is closed even after a failed write, and its own failure
  // counts too.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) throw EInOutError(std::string("Cannot write ") + kLogName);
}

}  // namespace

void TVorn2dEngine::RaiseDDError(HRESULT Error, const std::string& Operation) {
  RaiseUsageError(Operation, DDErrorString(Error));
}

void TVorn2dEngine::RaiseUsageError(const std::string& Call, const std::string& Rule) {
  // The log is started before its first line, also in a program that never started it.
  Vorn2dEngineUnitOnFirstUse();
  const std::string line = Call + ": " + Rule;
  // If this write fails, its EInOutError reaches the caller instead of the runtime_error below.
  WriteLines("ab", {line});
  throw std::runtime_error(line);
}

void TVorn2dEngine::RaiseDSError(HRESULT Error, const std::string& Operation) {
  RaiseUsageError(Operation, DSErrorString(Error));
}

void TVorn2dEngine::ReportMissingSound(const std::string& FileName) {
  // A repeated name fails to insert, so it is logged once.
  if (!FMissingSounds.insert(FileName).second) return;
  Vorn2dEngineUnitOnFirstUse();
  WriteLines("ab", {FileName + ": sound file not found, playing nothing"});
}

void TVorn2dEngine::StartLog() { WriteLines("wb", {"Start Logging", "*************"}); }
