// The debug report files: their first lines after start, reported errors appended with CR LF to
// Start.ref and Errors.ref, a new start emptying them, and creation failures.
#include <filesystem>

#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

namespace fs = std::filesystem;

struct FileContent {
  const char* name;
  std::string bytes;
};

void ExpectFiles(const std::vector<FileContent>& files) {
  for (const auto& [name, bytes] : files) EXPECT_EQ(FileBytes(name), bytes) << name;
}

TEST_F(BaseTest, ACleanStartLeavesEachFileWithItsFirstLineOnly) {
  ExpectFiles({{"report.ref", "Started\r\n"},
               {"Errors.ref", "***\r\n"},
               {"Orders.ref", "***\r\n"},
               {"Start.ref", "***\r\n"}});
}

TEST_F(BaseTest, ErrorsGoBelowTheFirstLineOfStartAndErrorsInTheirOrder) {
  ReportError("First error");
  ReportError("Second \xC0\xE1\xE2 error");  // Windows-1251 bytes are written as they are
  // Read while the files are still held open: every line is flushed at once.
  const std::string logged = "***\r\nFirst error\r\nSecond \xC0\xE1\xE2 error\r\n";
  ExpectFiles({{"report.ref", "Started\r\n"},
               {"Errors.ref", logged},
               {"Orders.ref", "***\r\n"},
               {"Start.ref", logged}});
}

TEST_F(BaseTest, ANewStartEmptiesTheFiles) {
  ReportError("Old error");
  BasaltReportsInitialization();
  ExpectFiles({{"Errors.ref", "***\r\n"}, {"Start.ref", "***\r\n"}});
  ReportError("New error");
  ExpectFiles({{"Errors.ref", "***\r\nNew error\r\n"}, {"Start.ref", "***\r\nNew error\r\n"}});
}

TEST_F(BaseTest, AFileWhoseNameDiffersInCaseIsTheOneUsed) {
  fs::remove("Errors.ref");
  WriteFileBytes("ERRORS.REF", "old contents");
  BasaltReportsInitialization();
  ReportError("E");
  EXPECT_EQ(FileBytes("ERRORS.REF"), "***\r\nE\r\n");
  EXPECT_FALSE(fs::exists("Errors.ref"));
}

TEST_F(BaseTest, AFileThatCannotBeCreatedRaisesAnInputOutputError) {
  struct Case {
    const char* blocked;
    std::vector<const char*> madeBefore;
  };
  const Case cases[] = {{"report.ref", {}},
                        {"Orders.ref", {"report.ref", "Errors.ref"}},
                        {"Start.ref", {"report.ref", "Errors.ref", "Orders.ref"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    for (const char* name : {"report.ref", "Errors.ref", "Orders.ref", "Start.ref"}) {
      fs::remove_all(name);
    }
    fs::create_directory(c.blocked);  // a folder in the way of the file
    try {
      BasaltReportsInitialization();
      ADD_FAILURE() << "no error raised";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), std::string("Cannot create ") + c.blocked);
    }
    for (const char* name : c.madeBefore) EXPECT_TRUE(fs::is_regular_file(name)) << name;
  }
  // Start.ref never opened: reporting cannot record the line.
  EXPECT_THROW(ReportError("lost"), EInOutError);
}

}  // namespace
}  // namespace base_test
