// The fatal-error path: the message goes to the report files, into a modal OK box, and the
// application is asked to end while the caller runs on; a report that cannot be written leaves
// before the box.
#include <filesystem>

#include "platform/forms/Forms.h"
#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

TEST_F(BaseTest, AnObjectErrorIsReportedShownAndEndsTheApplication) {
  TApplication app;
  app.Title = "Korvane";
  app.ProcessMessages();
  ASSERT_FALSE(app.Terminated()) << "no quit request before the error";

  TTestObject object(2);
  object.Error("Something broke");
  const std::string message = Prefix("TVornGameWorld") + "Something broke";

  ASSERT_EQ(host().MessageBoxes().size(), 1u);
  const auto& box = host().MessageBoxes()[0];
  EXPECT_EQ(box.text, message);
  EXPECT_EQ(box.caption, "Korvane");
  EXPECT_EQ(box.type, static_cast<unsigned>(MB_OK));
  EXPECT_EQ(FileBytes("Start.ref"), "***\r\n" + message + "\r\n");
  EXPECT_EQ(FileBytes("Errors.ref"), "***\r\n" + message + "\r\n");
  EXPECT_FALSE(app.Terminated()) << "the loop ends when control returns to it";
  app.ProcessMessages();
  EXPECT_TRUE(app.Terminated());
}

TEST_F(BaseTest, AStreamFailureTakesTheSameFatalPath) {
  TApplication app;
  TTestObject object(1);
  object.SaveHeader();  // no stream
  const std::string message = Prefix("TVornGameObject") + "Stream not found.";
  EXPECT_EQ(Boxes(), std::vector<std::string>{message});
  EXPECT_EQ(FileBytes("Start.ref"), "***\r\n" + message + "\r\n");
  app.ProcessMessages();
  EXPECT_TRUE(app.Terminated());
}

TEST_F(BaseTest, AReportThatCannotBeWrittenLeavesBeforeTheBox) {
  TApplication app;
  std::filesystem::remove("Start.ref");
  std::filesystem::create_directory("Start.ref");
  EXPECT_THROW(BasaltReportsInitialization(), EInOutError);
  EXPECT_THROW(FatalError("lost"), EInOutError);
  EXPECT_TRUE(host().MessageBoxes().empty());
  app.ProcessMessages();
  EXPECT_FALSE(app.Terminated());
}

}  // namespace
}  // namespace base_test
