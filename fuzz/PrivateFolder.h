// The fuzz targets' working folder: made fresh for the process under /tmp, entered, and removed
// at exit, so the stream, report and picture files of one run never meet another's. Corpus
// folders and the artifact prefix must then be given as absolute paths.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_support {

// Name: the folder's prefix, e.g. "korvane-world-fuzz".
inline void EnterPrivateFolder(const std::string& name) {
  static std::string folder;
  folder = "/tmp/" + name + "-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) std::abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

}  // namespace fuzz_support
