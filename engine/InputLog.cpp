// The recorded input's text file, written and read line by line.
#include "engine/InputLog.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Writes a recorded run as text and reads it back under strict checks. Save puts out the header,
// the seed and one line per frame; Load expects them in that order, passes mouse tokens to
// ParseMouse and stops at the first malformed line through Refuse, so a caller gets a complete log
// or an exception. Save itself does not check the tick order or the value ranges that Load insists
// on.
constexpr const char* kHeader = "vorn2d-input 1";

[[noreturn]] void Refuse(const std::string& FileName, int Line, const std::string& Why) {
  throw std::runtime_error(FileName + ":" + std::to_string(Line) + ": " + Why);
}

bool ParseMouse(const std::string& token, TVornMouseRecord& m) {
  m.Kind = token[0];
  unsigned tick = 0;
  int button = 0, x = 0, y = 0, used = 0;
  if (m.Kind == 'v') {
    if (std::sscanf(token.c_str(), "v:%d,%d@%u%n", &x, &y, &tick, &used) != 3) return false;
  } else if (m.Kind == 'd' || m.Kind == 'u') {
    if (std::sscanf(token.c_str() + 1, "%d:%d,%d@%u%n", &button, &x, &y, &tick, &used) != 4 ||
        button < 1 || button > 3) {
      return false;
    }
    // The scan began after the kind letter, so its count is one short: "d1:40,25@900" scans 11
    // characters and has 12.
    ++used;
  } else {
    return false;
  }
  // Text left over after a valid start, as in "v:3,4@50x", makes the whole token bad.
  if (static_cast<size_t>(used) != token.size()) return false;
  m.Button = button == 0 ? 1 : button;
  m.X = x, m.Y = y, m.Tick = tick;
  return true;
}

}  // namespace

void TVornInputLog::Save(const std::string& FileName) const {
  std::ofstream out(FileName, std::ios::binary);
  out << kHeader << "\n" << "seed " << Seed << "\n";
  for (const TVornInputFrame& f : Frames) {
    out << f.Tick;
    for (const TVornMouseRecord& m : f.Mouse) {
      if (m.Kind == 'v') {
        out << " v:" << m.X << "," << m.Y << "@" << m.Tick;
      } else {
        out << " " << m.Kind << m.Button << ":" << m.X << "," << m.Y << "@" << m.Tick;
      }
    }
    // The key is widened to int to print as a number; a uint8_t would go out as a character.
    for (const auto& k : f.Keys) out << " k" << int{k.Key} << (k.Down ? "+" : "-");
    out << "\n";
  }
  // Flushing first brings out errors still held back by buffering; a file that never opened fails
  // the same test.
  out.flush();
  if (!out) throw std::runtime_error("cannot write the input record " + FileName);
}

TVornInputLog TVornInputLog::Load(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open the input record " + FileName);
  TVornInputLog log;
  std::string line;
  int number = 1;
  if (!std::getline(in, line) || line != kHeader) Refuse(FileName, number, "not a Vorn2d input record");
  ++number;
  unsigned seed = 0;
  if (!std::getline(in, line) || std::sscanf(line.c_str(), "seed %u", &seed) != 1) {
    Refuse(FileName, number, "no seed line");
  }
  log.Seed = seed;
  uint32_t previous = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream tokens(line);
    TVornInputFrame frame;
    long long tick = -1;
    // Read in 64 bits so that a negative or too large tick is refused before the narrowing. The
    // first frame may have tick 0, having none before it to exceed. An empty line is refused too.
    if (!(tokens >> tick) || tick < 0 || tick > 0xFFFFFFFFLL ||
        (!log.Frames.empty() && static_cast<uint32_t>(tick) <= previous)) {
      Refuse(FileName, number, "a frame line starts with its tick, later than the one before");
    }
    frame.Tick = previous = static_cast<uint32_t>(tick);
    std::string token;
    while (tokens >> token) {
      if (token[0] == 'k') {
        int key = -1;
        char sign = 0;
        int used = 0;
        // %n is not counted in the result, so a full match gives 2; for "k57+" used becomes 4, the
        // token's length.
        if (std::sscanf(token.c_str(), "k%d%c%n", &key, &sign, &used) != 2 || key < 0 ||
            key > 255 || (sign != '+' && sign != '-') ||
            static_cast<size_t>(used) != token.size()) {
          Refuse(FileName, number, "bad key transition \"" + token + "\"");
        }
        frame.Keys.push_back({static_cast<uint8_t>(key), sign == '+'});
      } else {
        TVornMouseRecord m;
        if (!ParseMouse(token, m)) Refuse(FileName, number, "bad mouse event \"" + token + "\"");
        frame.Mouse.push_back(m);
      }
    }
    log.Frames.push_back(std::move(frame));
  }
  return log;
}
