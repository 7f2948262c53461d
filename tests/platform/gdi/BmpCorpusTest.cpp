// Replays the fuzzing seed corpus through the reader: files named ok-* must load and survive a
// write and a read unchanged, files named bad-* must be refused with a reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/gdi/BmpCodec.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;

using test_support::TestData;

TEST(BmpCorpus, EveryFileIsReadOrRefusedAsNamed) {
  const fs::path folder = TestData() / "bmp-corpus";
  // The throwing form of directory_iterator is used below, so a missing folder has to stop the
  // test here with its path printed, before the loop is reached.
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  int good = 0, bad = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    // Binary mode matters where text mode translates line endings, which would change pixel bytes.
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    std::string error;
    auto bitmap = gdi::ReadBmp(bytes.data(), bytes.size(), &error);
    if (name.starts_with("ok-")) {
      ++good;
      // An ok-* file that fails to load ends the whole test, because the lines below dereference
      // the bitmap; a wrongly accepted bad-* file is recorded and the loop goes on.
      ASSERT_NE(bitmap, nullptr) << error;
      const std::vector<uint8_t> written = gdi::WriteBmp(*bitmap);
      auto again = gdi::ReadBmp(written.data(), written.size(), &error);
      ASSERT_NE(again, nullptr) << error;
      EXPECT_EQ(again->bitCount, bitmap->bitCount);
      EXPECT_EQ(again->topDown, bitmap->topDown);
      EXPECT_EQ(again->palette, bitmap->palette);
      EXPECT_EQ(again->bits, bitmap->bits);
    } else if (name.starts_with("bad-")) {
      ++bad;
      EXPECT_EQ(bitmap, nullptr);
      EXPECT_FALSE(error.empty());
    } else {
      ADD_FAILURE() << "corpus files are named ok-* or bad-*";
    }
  }
  // Without minimum counts an empty folder would pass, since the loop would check nothing.
  EXPECT_GE(good, 5);
  EXPECT_GE(bad, 5);
}

}  // namespace
