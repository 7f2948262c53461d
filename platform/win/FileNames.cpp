// Case-insensitive file lookup for names the system spells differently from the disk.
#include "platform/win/FileNames.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

namespace win {

// Finds the on-disk spelling of a path by scanning its folder when the exact name is missing; only
// the last component is matched loosely, so the folder part must already be spelled right.
std::string ResolveFileName(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (name.empty() || fs::exists(name, ec)) return name;
  const fs::path path(name);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string wanted = path.filename().string();
  // If the folder cannot be opened, ec makes the range empty and the name comes back unchanged.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string candidate = entry.path().filename().string();
    if (strcasecmp(candidate.c_str(), wanted.c_str()) == 0) {
      return path.has_parent_path() ? (folder / candidate).string() : candidate;
    }
  }
  return name;
}

}  // namespace win
