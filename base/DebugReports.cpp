// BasaltReports: the debug report files. Every write is flushed at once so the files are complete
// even when the program ends abruptly.
#include "base/DebugReports.h"

#include <array>
#include <cstdio>

#include "platform/forms/SysUtils.h"
#include "platform/win/FileNames.h"

namespace {

struct ReportFile {
  const char* name;
  const char* firstLine;
};

// Creation order matters: a failure part-way leaves the earlier files made.
constexpr std::array<ReportFile, 4> kFiles = {{{"report.ref", "Started"},
                                               {"Errors.ref", "***"},
                                               {"Orders.ref", "***"},
                                               {"Start.ref", "***"}}};
constexpr size_t kErrors = 1;
constexpr size_t kStart = 3;

// The open files, closed only by a new initialisation or at process exit.
struct OpenFiles {
  std::array<std::FILE*, kFiles.size()> files{};
  ~OpenFiles() { CloseAll(); }
  void CloseAll() {
    for (std::FILE*& file : files) {
      if (file != nullptr) std::fclose(file);
      file = nullptr;
    }
  }
};

OpenFiles& Files() {
  static OpenFiles files;
  return files;
}

void WriteLine(size_t which, const std::string& text) {
  std::FILE* file = Files().files[which];
  const std::string line = text + "\r\n";
  if (file == nullptr || std::fwrite(line.data(), 1, line.size(), file) != line.size() ||
      std::fflush(file) != 0) {
    throw EInOutError(std::string("Cannot write ") + kFiles[which].name);
  }
}

}  // namespace

void BasaltReportsInitialization() {
  OpenFiles& open = Files();
  open.CloseAll();
  for (size_t i = 0; i < kFiles.size(); ++i) {
    open.files[i] = std::fopen(win::ResolveFileName(kFiles[i].name).c_str(), "wb");
    if (open.files[i] == nullptr) throw EInOutError(std::string("Cannot create ") + kFiles[i].name);
    WriteLine(i, kFiles[i].firstLine);
  }
}

void ReportError(const std::string& Text) {
  WriteLine(kStart, Text);
  WriteLine(kErrors, Text);
}
