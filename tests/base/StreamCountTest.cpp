// Counts of the entries that follow in a stream, checked against the bytes left; telling that a
// stream has failed; the object table keeping its numbers for many objects.
#include <climits>
#include <memory>
#include <vector>

#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

// Opens small hand-made files as the object stream and checks the counts, the failure state and
// the object numbers that come back. The stream and its object table are shared by the objects
// that use them, so a test opens the stream before the calls it checks, and opening again clears a
// failure left by earlier calls. A refused count shows up as a message box and a zero result. The
// last test writes headers instead and compares the file's bytes once the stream is closed.
TEST_F(BaseTest, ACountTheBytesLeftCannotHoldIsReportedAndReadAsNone) {
  struct Case {
    const char* name;
    int32_t stored;
    int64_t entryBytes;
    // Taken off the bytes left before the count is judged, and never below zero: 30 less 4 leaves
    // 26, too few for 3 entries of 10, and 30 less 100 leaves 0.
    int64_t reserved;
    size_t following;   // bytes after the count
    std::string error;  // empty: the count is taken
  };
  // The limit is count times entry size: 3 entries of 10 just fit in 30 bytes, 4 need 40. Entries
  // of no size need nothing, so 1000 of them pass with no bytes left. INT32_MAX times 82 does not
  // fit in 32 bits, so the product must not wrap into a small number.
  const Case cases[] = {
      {"none", 0, 82, 0, 0, ""},
      {"exactly what is left", 3, 10, 0, 30, ""},
      {"entries of no size", 1000, 0, 0, 0, ""},
      {"past what is left", 4, 10, 0, 30,
       "Wrong object count read: 4, more than the 30 bytes left can hold"},
      {"what is left less the reserve", 3, 10, 4, 30,
       "Wrong object count read: 3, more than the 26 bytes left can hold"},
      {"the largest count in a short stream", INT32_MAX, 82, 0, 40,
       "Wrong object count read: 2147483647, more than the 40 bytes left can hold"},
      {"a reserve past the end", 1, 1, 100, 30,
       "Wrong object count read: 1, more than the 0 bytes left can hold"},
      {"below zero", -1, 82, 0, 0, "Wrong object count read: -1"},
      {"the lowest", INT32_MIN, 1, 0, 0, "Wrong object count read: -2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes("in.bin", Bytes().Int(c.stored).Raw(std::string(c.following, 'x')).str());
    OpenStreamForReading("in.bin");
    TTestObject object(2);
    // Boxes pile up over the cases, so each case looks at the growth from here.
    const size_t boxes = host().MessageBoxes().size();
    // Neither zero nor any stored count, so a result left unset would show.
    int32_t count = -7;
    const bool taken = object.ReadCount(count, c.entryBytes, "object", c.reserved);
    EXPECT_EQ(taken, c.error.empty());
    EXPECT_EQ(count, c.error.empty() ? c.stored : 0);
    if (c.error.empty()) {
      EXPECT_EQ(host().MessageBoxes().size(), boxes);
    } else {
      ASSERT_EQ(host().MessageBoxes().size(), boxes + 1);
      EXPECT_EQ(host().MessageBoxes().back().text, Prefix("TVornGameWorld") + c.error);
    }
    EXPECT_EQ(StreamBytesLeft(), static_cast<int64_t>(c.following)) << "only the count is read";
  }
}

TEST_F(BaseTest, ACountCutShortIsAFailureOfTheStream) {
  // The explicit length keeps the zero byte, giving two of the four bytes a count needs.
  WriteFileBytes("in.bin", std::string("\x05\x00", 2));
  OpenStreamForReading("in.bin");
  TTestObject object(2);
  int32_t count = -7;
  EXPECT_FALSE(object.ReadCount(count, 1, "sprite"));
  EXPECT_EQ(count, 0);
  // The short read is the single report; no second box complains about the count itself.
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{Prefix("TVornGameWorld") +
                                     "Read past the end of the stream: 2 of 4 bytes read."});
  EXPECT_TRUE(StreamFailed());
}

TEST_F(BaseTest, AStreamHasFailedWithoutAStreamAndOnceItRanOut) {
  EXPECT_TRUE(StreamFailed()) << "no stream";
  EXPECT_EQ(StreamBytesLeft(), 0);
  WriteFileBytes("in.bin", "abcdef");
  OpenStreamForReading("in.bin");
  EXPECT_FALSE(StreamFailed());
  EXPECT_EQ(StreamBytesLeft(), 6);
  TTestObject object(1);
  // Six bytes hold one integer and a half: the first read leaves 2, the second wants 4, uses up
  // those 2 and fails the stream.
  int32_t v = 0;
  object.ReadInteger(v);
  EXPECT_FALSE(StreamFailed());
  EXPECT_EQ(StreamBytesLeft(), 2);
  object.ReadInteger(v);
  EXPECT_TRUE(StreamFailed()) << "read past the end";
  EXPECT_EQ(StreamBytesLeft(), 0);
  OpenStreamForReading("in.bin");
  EXPECT_FALSE(StreamFailed()) << "a new stream starts sound";
  // Opened afresh so that the failure below can come from the refused write alone.
  OpenStreamForReading("in.bin");
  object.WriteInteger(1);
  EXPECT_TRUE(StreamFailed()) << "a refused write";
  CloseStream();
  EXPECT_TRUE(StreamFailed());
}

// Many objects, as a large world holds: each keeps the number it got first, whatever its Index
// says meanwhile, and a freed place is not found again.
TEST_F(BaseTest, ManyObjectsKeepTheirFirstNumbers) {
  constexpr int kObjects = 20000;
  OpenStream("out.bin");
  std::vector<std::unique_ptr<TTestObject>> objects;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(std::make_unique<TTestObject>());
    objects.back()->RegisterObject();
  }
  EXPECT_EQ(ObjectTableCount(), kObjects);
  for (int i = kObjects - 1; i >= 0; --i) {
    TTestObject& object = *objects[static_cast<size_t>(i)];
    const int32_t index = i % 2 == 1 ? -1 : i;  // odd ones as a header read may leave them
    object.Index = index;
    object.RegisterObject();
    ASSERT_EQ(object.Index, index) << "already there: Index is left alone";
  }
  EXPECT_EQ(ObjectTableCount(), kObjects);
  // The new object may get the freed memory of this one, yet it must not inherit number 5.
  objects[5].reset();
  auto later = std::make_unique<TTestObject>();
  later->RegisterObject();
  EXPECT_EQ(later->Index, kObjects) << "a new object gets the next number";
  later->SaveHeader();
  objects[6]->SaveHeader();
  CloseStream();
  const std::string bytes = FileBytes("out.bin");
  EXPECT_EQ(bytes, Bytes().Int(1).Int(1).Int(kObjects).Int(1).Int(1).Int(6).str())
      << "each header carries the number the object got first";
}

}  // namespace
}  // namespace base_test
