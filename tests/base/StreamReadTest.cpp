// Reading the object stream back: opening an existing file for reading with a round trip of
// typed values, the checks on headers and strings, reads past the end, and streams that cannot
// be opened.
#include <climits>

#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

// Builds a file, by hand or through the stream's own writes, opens it for reading and checks the
// values, the header fields and the message boxes that result. Bad data is reported in a box and
// reading returns to the caller with its output set, whereas a stream that cannot be opened
// throws. Boxes add up over a test while the stream and its object table start anew with each
// opening, so the looping tests either count boxes from a starting size or expect a running total.
const std::string kMarker = "xyz";  // bytes after a field show where its reading stopped

TEST_F(BaseTest, AStreamOpenedForReadingGivesBackEveryTypedValueAndIndex) {
  // Both extremes check the sign and range; the last value has four different bytes, so a wrong
  // byte order would show.
  const int32_t integers[] = {0, 1, -1, INT32_MIN, INT32_MAX, 0x12345678};
  // The third text holds a zero byte, which must not end it, and the last is longer than a 16-bit
  // length could tell.
  const std::string texts[] = {"", "abc", std::string("a\0b\xFF", 4), "\xCF\xF0\xE8\xE2\xE5\xF2",
                               std::string(70000, 'q')};
  {
    // These writers end with the block, so the readers below are new objects that carry over no
    // numbers.
    TTestObject world(2), ship(1), tile(3);
    OpenStream("round.bin");
    world.SaveHeader();
    for (int32_t v : integers) world.WriteInteger(v);
    ship.SaveHeader();
    for (const std::string& s : texts) ship.WriteString(s);
    tile.SaveHeader();
    tile.WriteBoolean(true);
    tile.WriteBoolean(false);
    // A second header for the same object repeats index 0, which the read side meets at the end.
    world.SaveHeader();
    CloseStream();
  }
  ASSERT_TRUE(Boxes().empty());

  OpenStreamForReading("round.bin");
  EXPECT_TRUE(ReadingEnabled());
  EXPECT_EQ(ObjectTableCount(), 0);
  EXPECT_EQ(ObjectTableRoom(), 500);
  TTestObject world(2), ship(1), tile(3);
  // Cleared so that a Version of 1 after ReadHeader must have come from the file.
  world.Version = ship.Version = tile.Version = 0;
  // The reads below follow the writes step by step, since an integer or Boolean is stored as bare
  // bytes with nothing to tell one from the other.
  world.ReadHeader();
  EXPECT_EQ(world.Version, 1);
  EXPECT_EQ(world.Index, 0);
  for (int32_t expected : integers) {
    int32_t v = 0;
    world.ReadInteger(v);
    EXPECT_EQ(v, expected);
  }
  ship.ReadHeader();
  EXPECT_EQ(ship.Index, 1);
  for (const std::string& expected : texts) {
    std::string s;
    ship.ReadString(s);
    EXPECT_EQ(s, expected);
  }
  tile.ReadHeader();
  EXPECT_EQ(tile.Index, 2);
  bool first = false, second = true;
  tile.ReadBoolean(first);
  tile.ReadBoolean(second);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  world.ReadHeader();
  EXPECT_EQ(world.Index, 0);
  EXPECT_EQ(ObjectTableCount(), 3) << "an object read twice is entered once";
  // Nothing is left over, so the reads took exactly as many bytes as were written.
  EXPECT_EQ(ObjectStream()->Position(), ObjectStream()->Size());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BaseTest, AHeaderKeepsTheIndexReadEvenWhenItsTablePlaceDiffers) {
  WriteFileBytes("in.bin", Bytes().Int(1).Int(1).Int(41).str());
  OpenStreamForReading("in.bin");
  TTestObject object(1);
  object.ReadHeader();
  EXPECT_EQ(object.Index, 41);
  EXPECT_EQ(ObjectTableCount(), 1);
  // The next number follows from the table's count, not from the highest Index read, so it is 1
  // and not 42.
  TTestObject other(1);
  other.RegisterObject();
  EXPECT_EQ(other.Index, 1) << "the read object took table place 0";
}

TEST_F(BaseTest, BytesAreReadFromTheFileBeforeAnyHeaderOnceOpenedForReading) {
  // Opening for reading allows reads at once; a stream from OpenStream gives zeros until a header
  // has been read.
  WriteFileBytes("in.bin", Bytes().Int(-5).Byte(2).str());
  OpenStreamForReading("in.bin");
  TTestObject object(1);
  int32_t value = 0;
  bool flag = false;
  object.ReadInteger(value);
  object.ReadBoolean(flag);
  EXPECT_EQ(value, -5);
  EXPECT_TRUE(flag) << "any non-zero byte is true";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BaseTest, AHeaderOfAnotherTypeIsReportedByNameAndReadingGoesOn) {
  // The object expects type 1. Type 3 has a registered name, 7 has none and falls back to
  // UnknownType, and 0 has an empty name, so its message ends after the space.
  const std::pair<int32_t, std::string> cases[] = {{3, "TVornTile"}, {7, "UnknownType"}, {0, ""}};
  for (const auto& [stored, name] : cases) {
    SCOPED_TRACE(stored);
    WriteFileBytes("in.bin", Bytes().Int(stored).Int(1).Int(6).Raw(kMarker).str());
    OpenStreamForReading("in.bin");
    TTestObject object(1);
    object.ReadHeader();
    EXPECT_EQ(host().MessageBoxes().back().text,
              Prefix("TVornGameObject") + "Type mismatch: received " + name);
    EXPECT_EQ(object.Version, 1);
    EXPECT_EQ(object.Index, 6);
    char rest[3];
    // Getting the marker here shows that all 12 header bytes were taken in spite of the mismatch.
    object.ReadBuf(rest, 3);
    EXPECT_EQ(std::string(rest, 3), kMarker);
  }
  EXPECT_EQ(Boxes().size(), 3u);
}

TEST_F(BaseTest, StoredStringLengthsOutsideTheLimitAreReportedAndNothingMoreIsRead) {
  struct Case {
    int32_t length;
    std::string error;  // empty: the string is read
  };
  // Both ends of the range are taken, 0 and MaxStringLength, and the nearest value beyond each is
  // refused.
  const Case cases[] = {{0, ""},
                        {3, ""},
                        {MaxStringLength, ""},
                        {-1, "Wrong string length read: -1"},
                        {MaxStringLength + 1, "Wrong string length read: 1048576"},
                        {INT32_MIN, "Wrong string length read: -2147483648"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // A refused length gets no body, so the marker comes right after the length. This also keeps
    // negative lengths out of the conversion to size_t.
    const std::string body = c.error.empty() ? std::string(static_cast<size_t>(c.length), 'b') : "";
    WriteFileBytes("in.bin",
                   Bytes().Byte(0xBE).Byte(0xBE).Int(c.length).Raw(body).Raw(kMarker).str());
    OpenStreamForReading("in.bin");
    TTestObject object(2);
    const size_t boxes = host().MessageBoxes().size();
    std::string s = "old";
    object.ReadString(s);
    if (c.error.empty()) {
      EXPECT_EQ(s, body);
      EXPECT_EQ(host().MessageBoxes().size(), boxes);
    } else {
      // The old text must go even though no characters were read.
      EXPECT_EQ(s, "");
      ASSERT_EQ(host().MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(host().MessageBoxes().back().text, Prefix("TVornGameWorld") + c.error);
    }
    char rest[3];
    // After a taken string the marker follows its body; after a refused one it follows the length,
    // so reading must have stopped right there.
    object.ReadBuf(rest, 3);
    EXPECT_EQ(std::string(rest, 3), kMarker);
  }
}

TEST_F(BaseTest, AMissingStringTagIsReportedAndTheStringStillRead) {
  // Just the second tag byte is wrong, which is enough for a report, but the length and text after
  // it are still used.
  WriteFileBytes("in.bin", Bytes().Byte(0xBE).Byte(0x00).Int(3).Raw("abc").str());
  OpenStreamForReading("in.bin");
  TTestObject object(3);
  std::string s;
  object.ReadString(s);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(Boxes(), std::vector<std::string>{Prefix("TVornTile") + "String expected."});
}

TEST_F(BaseTest, AReadPastTheEndZeroesTheRestAndIsReportedOncePerStream) {
  WriteFileBytes("in.bin", "\x01\x02");
  const std::string message =
      Prefix("TVornGameWorld") + "Read past the end of the stream: 2 of 4 bytes read.";
  // The second opening shows that the one report is counted per stream: the total is 1 box after
  // the first round and 2 after the second.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    OpenStreamForReading("in.bin");
    TTestObject object(2);
    uint8_t buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    object.ReadBuf(buffer, 4);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{1, 2, 0, 0}));
    // Filled again so that the zeros must come from the second read, not from the first.
    std::fill(buffer, buffer + 4, uint8_t{0xAA});
    object.ReadBuf(buffer, 4);  // the end again: zeros, no second box
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(Boxes(), std::vector<std::string>(static_cast<size_t>(opening), message));
  }
}

TEST_F(BaseTest, ReadsThatRunOutStopTheirOperationAfterOneReport) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string error;
  };
  // In the first case the type is whole and the version has 1 of its 4 bytes. In the second the
  // header, tag and length are whole, and 100 is within the string limit, so the failure comes
  // from the body, with 3 bytes there. In the third, half the tag is missing.
  const Case cases[] = {
      {"header cut in its version", Bytes().Int(1).Byte(1).str(),
       "Read past the end of the stream: 1 of 4 bytes read."},
      {"string longer than the rest",
       Bytes().Int(1).Int(1).Int(0).Byte(0xBE).Byte(0xBE).Int(100).Raw("abc").str(),
       "Read past the end of the stream: 3 of 100 bytes read."},
      {"string cut in its tag", Bytes().Int(1).Int(1).Int(0).Byte(0xBE).str(),
       "Read past the end of the stream: 1 of 2 bytes read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes("in.bin", c.bytes);
    OpenStreamForReading("in.bin");
    TTestObject object(1);
    const size_t boxes = host().MessageBoxes().size();
    object.ReadHeader();
    std::string s = "old";
    // In the first case the header has already used up the stream, so this call must clear the
    // string without adding a box.
    object.ReadString(s);
    EXPECT_EQ(s, "");
    ASSERT_EQ(host().MessageBoxes().size(), boxes + 1);
    EXPECT_EQ(host().MessageBoxes().back().text, Prefix("TVornGameObject") + c.error);
  }
}

TEST_F(BaseTest, AStreamOpenedForReadingRefusesWritesWithOneReport) {
  WriteFileBytes("in.bin", "abcd");
  OpenStreamForReading("in.bin");
  TTestObject object(1);
  object.WriteInteger(1);
  // Refused as well, but silently: the report for this stream was made by the integer's 4 bytes.
  object.WriteString("x");
  EXPECT_EQ(Boxes(), std::vector<std::string>{Prefix("TVornGameObject") +
                                              "Cannot write to the stream: 0 of 4 bytes written."});
  CloseStream();
  EXPECT_EQ(FileBytes("in.bin"), "abcd");
}

TEST_F(BaseTest, StreamsThatCannotBeOpenedLeaveNoStream) {
  // Opened first so that the failed opening has a stream to replace; afterwards there must be none
  // rather than the old one.
  OpenStream("first.bin");
  try {
    OpenStreamForReading("missing.bin");
    // Reached only if nothing was thrown; an exception of another type would leave the test and
    // fail it too.
    ADD_FAILURE() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file missing.bin");
  }
  EXPECT_EQ(ObjectStream(), nullptr);

  OpenStream("first.bin");
  try {
    OpenStream("no-such-folder/out.bin");
    ADD_FAILURE() << "no error raised";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Cannot create file no-such-folder/out.bin");
  }
  EXPECT_EQ(ObjectStream(), nullptr);
  TTestObject object(1);
  // With no stream left, the write is reported instead of landing in first.bin.
  object.SaveHeader();
  EXPECT_EQ(Boxes(), std::vector<std::string>{Prefix("TVornGameObject") + "Stream not found."});
}

TEST_F(BaseTest, OpeningAStreamEmptiesAnExistingFile) {
  // Twelve bytes, longer than the integer written next, so without emptying the file eight old
  // bytes would remain behind it.
  WriteFileBytes("out.bin", "old contents");
  OpenStream("out.bin");
  TTestObject object(1);
  object.WriteInteger(9);
  CloseStream();
  EXPECT_EQ(FileBytes("out.bin"), Bytes().Int(9).str());
}

}  // namespace
}  // namespace base_test
