/*
 * Stores a key log as lines of text and parses it back strictly. Loading takes the header, the
 * seed and then the frames in order, and the first line that does not fit throws with its number,
 * so a caller gets a complete log or none.
 */
#include "tools/autopilot/KeyLog.h"

#include <fstream>
#include <stdexcept>

namespace autopilot {
namespace {

constexpr const char* kHeader = "korvane-keys 1";
// 1 + 2 + 4 + 8 + 16 = 31, the highest key state a log may hold.
constexpr unsigned kAllKeys = KeyUp | KeyLeft | KeyRight | KeySpace | KeyEscape;

[[noreturn]] void Bad(const std::string& FileName, size_t Line, const std::string& Why) {
  throw std::runtime_error(FileName + ":" + std::to_string(Line) + ": " + Why);
}

}  // namespace

void SaveKeyLog(const KeyLog& Log, const std::string& FileName) {
  std::ofstream out(FileName, std::ios::trunc);
  out << kHeader << '\n' << "seed " << Log.seed << '\n';
  for (const KeyState keys : Log.frames) out << static_cast<unsigned>(keys) << '\n';
  // Flushed before the check so that an error in writing buffered text shows in the stream's
  // state; the destructor would not report it.
  out.flush();
  if (!out) throw std::runtime_error("cannot write the key log " + FileName);
}

KeyLog LoadKeyLog(const std::string& FileName) {
  std::ifstream in(FileName);
  if (!in) throw std::runtime_error("cannot open the key log " + FileName);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) Bad(FileName, 1, "not a Korvane key log");
  KeyLog log;
  if (!std::getline(in, line) || line.rfind("seed ", 0) != 0) Bad(FileName, 2, "no seed line");
  try {
    size_t used = 0;
    const unsigned long seed = std::stoul(line.substr(5), &used);
    // Trailing characters leave used short of the text after "seed ". Bad throws a runtime_error,
    // which the logic_error handler below does not catch.
    if (used != line.size() - 5 || seed > UINT32_MAX) Bad(FileName, 2, "bad seed");
    log.seed = static_cast<uint32_t>(seed);
  } catch (const std::logic_error&) {
    Bad(FileName, 2, "bad seed");
  }
  size_t number = 2;
  while (std::getline(in, line)) {
    ++number;
    // At most two digits pass, so stoul cannot throw below.
    if (line.empty() || line.size() > 2 || line.find_first_not_of("0123456789") != line.npos) {
      Bad(FileName, number, "bad key state \"" + line + "\"");
    }
    const unsigned keys = static_cast<unsigned>(std::stoul(line));
    if ((keys & ~kAllKeys) != 0) Bad(FileName, number, "unknown key bits in " + line);
    log.frames.push_back(static_cast<KeyState>(keys));
  }
  return log;
}

}  // namespace autopilot
