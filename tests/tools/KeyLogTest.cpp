// The autopilot's key logs: a recorded run reads back exactly, and a damaged file is refused
// with the line it fails on instead of replaying something else.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/HeadlessFixture.h"
#include "tools/autopilot/KeyLog.h"

namespace {

using autopilot::KeyLog;

class KeyLogTest : public test_support::HeadlessTest {
 protected:
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // LoadError opens the file.
  static void Write(const std::string& text) { std::ofstream("keys.txt") << text; }
  static std::string LoadError() {
    try {
      (void)autopilot::LoadKeyLog("keys.txt");
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    // Reached when the log was accepted, so a damaged case that loads fails its comparison.
    return "no error";
  }
};

TEST_F(KeyLogTest, ARecordedRunReadsBackFrameForFrame) {
  KeyLog log;
  // Above the signed 32-bit maximum of 2147483647, so the seed must stay unsigned both ways.
  log.seed = 4000000000u;
  // Idle frames at both ends must survive, as they keep later keys in their frames. The others
  // cover combined bits (1 | 8 = 9) and a two-digit state, 16.
  log.frames = {0, autopilot::KeyUp | autopilot::KeySpace, autopilot::KeyLeft,
                autopilot::KeyRight | autopilot::KeyUp, autopilot::KeyEscape, 0};
  autopilot::SaveKeyLog(log, "keys.txt");
  const KeyLog back = autopilot::LoadKeyLog("keys.txt");
  EXPECT_EQ(back.seed, log.seed);
  EXPECT_EQ(back.frames, log.frames);
}

TEST_F(KeyLogTest, DamagedLogsAreRefusedWithTheirLine) {
  // Seed 99999999999 is all digits but exceeds 32 bits, and 32 is the first value past the five
  // key bits, whose sum is 31.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "keys.txt:1: not a Korvane key log"},
      {"korvane-keys 2\nseed 1\n", "keys.txt:1: not a Korvane key log"},
      {"korvane-keys 1\n0\n", "keys.txt:2: no seed line"},
      {"korvane-keys 1\nseed x\n", "keys.txt:2: bad seed"},
      {"korvane-keys 1\nseed 99999999999\n", "keys.txt:2: bad seed"},
      {"korvane-keys 1\nseed 3\n1\n-1\n", "keys.txt:4: bad key state \"-1\""},
      {"korvane-keys 1\nseed 3\n1\n\n", "keys.txt:4: bad key state \"\""},
      {"korvane-keys 1\nseed 3\n32\n", "keys.txt:3: unknown key bits in 32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    EXPECT_EQ(LoadError(), c.error);
  }
  // With the file gone the open itself fails, so this message carries no line number.
  std::remove("keys.txt");
  EXPECT_EQ(LoadError(), "cannot open the key log keys.txt");
}

}  // namespace
