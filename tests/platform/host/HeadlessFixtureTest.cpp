// The shared fixtures: the installed headless host and the scratch working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

TEST(HeadlessFixture, ScratchFolderIsEmptyCurrentAndRemovedWithItsFiles) {
  const fs::path before = fs::current_path();
  fs::path scratch;
  {
    test_support::ScratchFolder folder;
    // Copied out because the folder object is gone when the checks after the block run.
    scratch = folder.path();
    EXPECT_EQ(fs::current_path(), scratch);
    EXPECT_TRUE(fs::is_empty(scratch));
    // The relative name lands in the scratch folder because that is the current one. The temporary
    // stream closes at the end of the statement, so no file is open at removal.
    std::ofstream("debug.log") << "written by the system";
    fs::create_directory("sub");
    // A file in a subfolder means that removal has to be recursive.
    std::ofstream("sub/inner.txt") << "x";
  }
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_FALSE(fs::exists(scratch));
}

// Both are alive at once, and the inner one is made while the outer is the current folder.
TEST(HeadlessFixture, TwoScratchFoldersAreDistinct) {
  test_support::ScratchFolder outer;
  test_support::ScratchFolder inner;
  EXPECT_NE(outer.path(), inner.path());
}

// Drives the fixture's SetUp and TearDown by hand to see what it installs and restores.
class FixtureProbe : public test_support::HeadlessTest {
 public:
  // The test base class leaves TestBody pure virtual, so the probe needs one to be created
  // directly.
  void TestBody() override {}
  using HeadlessTest::host;
  using HeadlessTest::scratch;
  using HeadlessTest::SetUp;
  using HeadlessTest::TearDown;
};

TEST(HeadlessFixture, InstallsAFreshHeadlessHostAndRestoresThePreviousOne) {
  auto outerOwned = std::make_unique<host::HeadlessHost>(320, 200);
  // Kept only to compare addresses, since ownership moves to InstallHost on the next line.
  host::HeadlessHost* outer = outerOwned.get();
  std::unique_ptr<host::Host> original = host::InstallHost(std::move(outerOwned));
  const fs::path before = fs::current_path();

  {
    FixtureProbe probe;
    probe.SetUp();
    EXPECT_EQ(&host::CurrentHost(), &probe.host());
    EXPECT_NE(&host::CurrentHost(), outer);
    EXPECT_EQ(probe.host().NowMicros(), 0u);
    // The outer host is 320 wide, so 1024 shows that the fixture made its own.
    EXPECT_EQ(probe.host().ScreenRect().right, 1024);
    EXPECT_EQ(fs::current_path(), probe.scratch());
    probe.TearDown();
  }
  EXPECT_EQ(&host::CurrentHost(), outer);
  EXPECT_EQ(fs::current_path(), before);

  // Puts back the host that was current before the test, for the tests that follow.
  host::InstallHost(std::move(original));
}

}  // namespace
