// Which host CreateDefaultHost picks from the environment, and what it says when it cannot.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/host/HeadlessHost.h"
#include "platform/host/ProgramName.h"
#include "platform/host/Host.h"
#include "platform/host/SdlHost.h"
#include "tests/support/ScopedEnv.h"

namespace {

using Env = std::optional<std::string>;

enum class Outcome { Headless, Sdl, Throws };

// An Env of nullopt stands for a variable that is not set, which is a different input from an
// empty string; the table has rows for both. messagePart is searched for as a substring and must
// not be null in a Throws row.
struct Case {
  const char* name;
  Env korvaneHost, display, waylandDisplay, videoDriver;
  Outcome outcome;
  const char* messagePart;  // for Throws
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class SdlHostSelection : public ::testing::TestWithParam<Case> {};

TEST_P(SdlHostSelection, PicksTheBackendFromTheEnvironment) {
  const Case& c = GetParam();
  test_support::ScopedEnv env;
  // Each variable is set in every row, the unset ones too, so that the display settings of the
  // machine running the tests cannot decide the outcome.
  env.Set("KORVANE_HOST", c.korvaneHost);
  env.Set("DISPLAY", c.display);
  env.Set("WAYLAND_DISPLAY", c.waylandDisplay);
  env.Set("SDL_VIDEODRIVER", c.videoDriver);
  env.Set("XDG_RUNTIME_DIR", std::nullopt);  // no Wayland socket from the test machine

  switch (c.outcome) {
    case Outcome::Headless:
      // The cast gives null for a host of any other type. The host belongs to a temporary and is
      // gone after this statement, so only its type is checked.
      EXPECT_NE(dynamic_cast<host::HeadlessHost*>(host::CreateDefaultHost().get()), nullptr);
      break;
    case Outcome::Sdl:
      EXPECT_NE(dynamic_cast<host::SdlHost*>(host::CreateDefaultHost().get()), nullptr);
      break;
    case Outcome::Throws:
      try {
        host::CreateDefaultHost();
        // Reached only when a host was made after all; without this line such a row would pass
        // unnoticed.
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
      }
      break;
  }
}

const std::nullopt_t unset = std::nullopt;

// The last argument turns each row's name into the test's suffix, so names must be unique and hold
// only letters, digits and underscores. The first row sets a display as well, to show that the
// name "headless" wins over it.
INSTANTIATE_TEST_SUITE_P(
    , SdlHostSelection,
    ::testing::Values(
        Case{"HeadlessByName", "headless", ":0", unset, unset, Outcome::Headless, ""},
        Case{"HeadlessWithoutDisplay", "headless", unset, unset, unset, Outcome::Headless, ""},
        Case{"SdlByName", "sdl", unset, unset, "dummy", Outcome::Sdl, ""},
        Case{"SdlWhenDriverSet", unset, unset, unset, "dummy", Outcome::Sdl, ""},
        Case{"EmptyNameMeansUnset", "", unset, unset, "dummy", Outcome::Sdl, ""},
        Case{"NoDisplayAtAll", unset, unset, unset, unset, Outcome::Throws,
             "No display found: run "},
        // SDL finds no video device here and would fall back to drawing nowhere.
        Case{"SdlAskedWithoutDisplay", "sdl", unset, unset, unset, Outcome::Throws,
             "No display found"},
        Case{"SdlAskedButNoDriver", "sdl", unset, unset, "no-such-driver", Outcome::Throws,
             "KORVANE_HOST=headless"},
        Case{"UnknownName", "vulkan", unset, unset, "dummy", Outcome::Throws,
             "KORVANE_HOST=vulkan"}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(SdlHostSelectionCurrent, InstalledHostIsCurrentAndReplacingReturnsIt) {
  auto first = std::make_unique<host::HeadlessHost>();
  // Kept because the move below leaves first empty.
  host::Host* firstRaw = first.get();
  std::unique_ptr<host::Host> original = host::InstallHost(std::move(first));
  EXPECT_EQ(&host::CurrentHost(), firstRaw);

  // back keeps the first host alive, so the second cannot get the same address and the comparison
  // below means something.
  std::unique_ptr<host::Host> back = host::InstallHost(std::make_unique<host::HeadlessHost>());
  EXPECT_EQ(back.get(), firstRaw);
  EXPECT_NE(&host::CurrentHost(), firstRaw);

  host::InstallHost(std::move(original));
}

TEST(SdlHostSelectionCurrent, CreatesTheDefaultHostOnFirstUse) {
  test_support::ScopedEnv env;
  env.Set("KORVANE_HOST", "headless");
  // With no host installed, the next CurrentHost has to create one, and it reads KORVANE_HOST
  // then; the variable must be set before that call.
  std::unique_ptr<host::Host> original = host::InstallHost(nullptr);
  host::Host& created = host::CurrentHost();
  EXPECT_NE(dynamic_cast<host::HeadlessHost*>(&created), nullptr);
  EXPECT_EQ(&host::CurrentHost(), &created);  // once, not per call
  // Puts the earlier host back for later tests. The returned host is dropped here, so created must
  // not be used after this line.
  host::InstallHost(std::move(original));
}

}  // namespace

// The advice names the program that was started: Korvane's own words for the game, the
// program's name for any other.
TEST(SdlHostSelectionAdvice, NamesTheProgramThatRuns) {
  const std::string korvane = host::NoDisplayAdvice("korvane");
  EXPECT_NE(korvane.find("xvfb-run ./scripts/play.sh"), std::string::npos) << korvane;
  const std::string rocks = host::NoDisplayAdvice("rocks");
  EXPECT_EQ(rocks,
            "run rocks on a desktop or under a virtual X server (xvfb-run ./rocks); a program "
            "made to run without a window runs with KORVANE_HOST=headless.");
  EXPECT_EQ(rocks.find("korvane"), std::string::npos);
  EXPECT_EQ(rocks.find("play.sh"), std::string::npos);
}
