// The object stream as written: strings with their tag and length limit, headers with their
// Index numbering, typed fields, the object table's growth, type names, and the missing stream.
#include <optional>

#include "tests/base/BaseFixture.h"

namespace base_test {
namespace {

// The bytes one object's writes leave in a fresh stream.
template <class Writes>
std::string Written(Writes writes, int32_t type = 1) {
  // Each call starts out.bin again from empty, and the file is read after the close, so the result
  // holds the writes of this one call.
  OpenStream("out.bin");
  TTestObject object(type);
  writes(object);
  CloseStream();
  return FileBytes("out.bin");
}

std::string Header(int32_t type, int32_t index) {
  return Bytes().Int(type).Int(1).Int(index).str();  // the version written is always 1
}

TEST_F(BaseTest, StringsAreStoredWithTagLengthAndTheirBytesAsTheyAre) {
  struct Case {
    const char* name;
    std::string text;
    std::string bytes;
  };
  // Lengths are given explicitly because the texts and bytes contain zeros. The frame is two tag
  // bytes and a four-byte length, low byte first, so abc takes 2 + 4 + 3 = 9 bytes and the empty
  // string still takes 6.
  const Case cases[] = {
      {"empty", "", std::string("\xBE\xBE\0\0\0\0", 6)},
      {"abc", "abc", std::string("\xBE\xBE\x03\0\0\0abc", 9)},
      {"zero and high bytes", std::string("\0\xFF\xC0", 3),
       std::string("\xBE\xBE\x03\0\0\0\0\xFF\xC0", 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Written([&](TTestObject& o) { o.WriteString(c.text); }), c.bytes);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BaseTest, TheLongestStringIsStoredAndOneByteMoreIsReportedAndNotWritten) {
  const std::string longest(MaxStringLength, 'x');
  const std::string stored = Written([&](TTestObject& o) { o.WriteString(longest); });
  EXPECT_EQ(stored, Bytes().Str(longest).str());
  // The longest length is 1048575, or 0x000FFFFF, stored low byte first as FF FF 0F 00.
  EXPECT_EQ(stored.substr(0, 6), std::string("\xBE\xBE\xFF\xFF\x0F\0", 6));
  EXPECT_TRUE(Boxes().empty());

  const std::string tooLong(MaxStringLength + 1, 'x');
  EXPECT_EQ(Written([&](TTestObject& o) {
              o.WriteString(tooLong);
              // The file holding just this integer shows that the refused string left neither tag
              // nor length behind, and that the stream still takes writes afterwards.
              o.WriteInteger(5);
            }),
            Bytes().Int(5).str());
  EXPECT_EQ(Boxes(), std::vector<std::string>{Prefix("TVornGameObject") +
                                              "String too long: 1048576 symbols."});
}

TEST_F(BaseTest, HeadersNumberObjectsInTheOrderOfTheirFirstHeaderPerStream) {
  // The type numbers differ from the order of the headers below, so a number taken from the type
  // would show.
  TTestObject world(2), ship(1), tile(3);
  OpenStream("out.bin");
  world.SaveHeader();
  ship.SaveHeader();
  world.SaveHeader();  // written twice: keeps its first number
  tile.SaveHeader();
  CloseStream();
  EXPECT_EQ(FileBytes("out.bin"), Header(2, 0) + Header(1, 1) + Header(2, 0) + Header(3, 2));
  // A new stream numbers from 0 again.
  OpenStream("again.bin");
  // In the first stream tile had number 2 and ship 1; here they get 0 and 1, so the Index still
  // held in the objects is not reused.
  tile.SaveHeader();
  ship.SaveHeader();
  CloseStream();
  EXPECT_EQ(FileBytes("again.bin"), Header(3, 0) + Header(1, 1));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BaseTest, IntegersAndBooleansAreLittleEndianWithoutPadding) {
  // The fields take 4 + 1 + 4 + 1 + 3 = 13 bytes, with no gap after a one-byte Boolean. -2 comes
  // out as FE FF FF FF.
  EXPECT_EQ(Written([](TTestObject& o) {
              o.WriteInteger(0x12345678);
              o.WriteBoolean(true);
              o.WriteInteger(-2);
              o.WriteBoolean(false);
              const char raw[3] = {'r', 'a', 'w'};
              o.WriteBuf(raw, 3);
            }),
            std::string("\x78\x56\x34\x12\x01\xFE\xFF\xFF\xFF\x00raw", 13));
}

TEST_F(BaseTest, TheObjectTableGrowsBy500WhenOneFreeEntryIsLeft) {
  OpenStream("out.bin");
  std::vector<TTestObject> objects(1001);
  struct Step {
    int registered;
    int room;
  };
  // The room grows while an object is being entered. With 499 entries in 500 places one is free,
  // so entering the 500th raises the room to 1000; the 1000th raises it to 1500 in the same way,
  // and the 1001st changes nothing.
  const Step steps[] = {{0, 500}, {499, 500}, {500, 1000}, {999, 1000}, {1000, 1500}, {1001, 1500}};
  int done = 0;
  for (const Step& step : steps) {
    // The counter carries on between steps, so a step registers just the objects it adds, from 499
    // to 500 a single one.
    for (; done < step.registered; ++done) objects[static_cast<size_t>(done)].RegisterObject();
    EXPECT_EQ(ObjectTableCount(), step.registered);
    EXPECT_EQ(ObjectTableRoom(), step.room) << "after " << step.registered;
  }
  EXPECT_EQ(objects[0].Index, 0);
  EXPECT_EQ(objects[1000].Index, 1000);
  // Registering again gives back the old number and takes no new place.
  objects[7].RegisterObject();  // already there
  EXPECT_EQ(objects[7].Index, 7);
  EXPECT_EQ(ObjectTableCount(), 1001);

  // Closing drops both the entries and their room, so the table starts again from nothing.
  CloseStream();
  EXPECT_EQ(ObjectTableCount(), 0);
  EXPECT_EQ(ObjectTableRoom(), 0);
  // With no room left at all the entry still lands inside the table.
  objects[3].RegisterObject();
  // This object was number 3 before the close. The emptied table gives it 0, and registering works
  // here with no stream open.
  EXPECT_EQ(objects[3].Index, 0);
  EXPECT_EQ(ObjectTableCount(), 1);
  EXPECT_EQ(ObjectTableRoom(), 500);
}

TEST_F(BaseTest, ADestroyedObjectIsNotMistakenForOneMadeLaterAtItsAddress) {
  OpenStream("out.bin");
  std::optional<TTestObject> slot;  // the same storage, so the same address each time
  slot.emplace(1);
  slot->RegisterObject();
  EXPECT_EQ(slot->Index, 0);
  // Destroying the object must stop its entry from matching this address; otherwise the next one
  // would be found as number 0.
  slot.reset();
  slot.emplace(1);
  slot->RegisterObject();
  EXPECT_EQ(slot->Index, 1);
  // The dead object's place still counts, so numbers already written to the stream are not given
  // out twice.
  EXPECT_EQ(ObjectTableCount(), 2);
}

TEST_F(BaseTest, TypeNamesComeFromTheFirstMatchingRegistryEntry) {
  // Number 3 already has a name, which is found first, so this later entry has no effect; 9 is new
  // and is found.
  RegisterType(3, "Shadowed");
  RegisterType(9, "TNine");
  const std::pair<int32_t, const char*> cases[] = {{1, "TVornGameObject"}, {2, "TVornGameWorld"},
                                                   {3, "TVornTile"},       {9, "TNine"},
                                                   {7, "UnknownType"},     {0, ""}};
  for (const auto& [number, name] : cases) EXPECT_EQ(TypeName(number), name) << number;
  // Left to the end because it takes away the names that the checks above depend on.
  BasaltBaseFinalization();
  EXPECT_EQ(TypeName(1), "UnknownType") << "the registry is released";
}

TEST_F(BaseTest, EveryPrimitiveWithoutAStreamReportsStreamNotFoundOnceNamingTheType) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing. The reading ones preset
    // their output to something else, to show that it is cleared even without a stream.
    void (*run)(TTestObject&);
  };
  const Case cases[] = {
      {"SaveHeader", [](TTestObject& o) { o.SaveHeader(); }},
      {"ReadHeader", [](TTestObject& o) { o.ReadHeader(); }},
      {"WriteBuf", [](TTestObject& o) { o.WriteBuf("abcd", 4); }},
      {"WriteString", [](TTestObject& o) { o.WriteString("abc"); }},
      {"ReadString",
       [](TTestObject& o) {
         std::string s = "old";
         o.ReadString(s);
         EXPECT_EQ(s, "");
       }},
      {"WriteInteger", [](TTestObject& o) { o.WriteInteger(1); }},
      {"ReadInteger",
       [](TTestObject& o) {
         int32_t v = 9;
         o.ReadInteger(v);
         EXPECT_EQ(v, 0);
       }},
      {"WriteBoolean", [](TTestObject& o) { o.WriteBoolean(true); }},
      {"ReadBoolean",
       [](TTestObject& o) {
         bool v = true;
         o.ReadBoolean(v);
         EXPECT_FALSE(v);
       }},
      {"ReadBuf",
       [](TTestObject& o) {
         uint8_t buffer[3] = {0xAA, 0xAA, 0xAA};
         o.ReadBuf(buffer, 3);
         EXPECT_EQ(buffer[0] | buffer[1] | buffer[2], 0);
       }},
  };
  const std::pair<int32_t, std::string> types[] = {
      {1, "TVornGameObject"}, {0, ""}, {42, "UnknownType"}};
  // Ten calls for each of three types give 30 boxes. Without a stream each call reports anew, yet
  // calls that handle several fields, such as SaveHeader, still add just one box.
  size_t expected = 0;
  for (const auto& [type, name] : types) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " of type " + std::to_string(type));
      TTestObject object(type);
      c.run(object);
      ++expected;
      ASSERT_EQ(host().MessageBoxes().size(), expected);
      EXPECT_EQ(host().MessageBoxes().back().text, Prefix(name) + "Stream not found.");
    }
  }
}

TEST_F(BaseTest, BeforeAnyHeaderIsReadReadsYieldZerosAndTheStreamDoesNotMove) {
  OpenStream("out.bin");
  // The type equals the first integer written, so the later ReadHeader finds the type it expects
  // and adds no box.
  TTestObject object(0x11223344);
  object.WriteInteger(0x11223344);
  object.WriteInteger(0x11223344);
  object.WriteInteger(0x11223344);
  // Back to the start, so there are 12 bytes to read and the zeros below do not come from reaching
  // the end.
  ObjectStream()->SetPosition(0);
  ASSERT_FALSE(ReadingEnabled());

  uint8_t raw[4] = {0x5A, 0x5A, 0x5A, 0x5A};
  object.ReadBuf(raw, 4);
  EXPECT_EQ(raw[0] | raw[1] | raw[2] | raw[3], 0);
  int32_t value = 7;
  object.ReadInteger(value);
  EXPECT_EQ(value, 0);
  bool flag = true;
  object.ReadBoolean(flag);
  EXPECT_FALSE(flag);
  // The reads gave zeros without taking bytes, so the whole header is still ahead.
  EXPECT_EQ(ObjectStream()->Position(), 0);
  EXPECT_TRUE(Boxes().empty());
  std::string text = "old";
  object.ReadString(text);  // the zero tag is not a tag
  EXPECT_EQ(text, "");
  EXPECT_EQ(Boxes(), std::vector<std::string>{Prefix("UnknownType") + "String expected."});

  object.ReadHeader();  // enables reading, for good
  EXPECT_TRUE(ReadingEnabled());
  EXPECT_EQ(object.Version, 0x11223344);
  EXPECT_EQ(object.Index, 0x11223344);
  // The header took all three integers: type, version and index.
  EXPECT_EQ(ObjectStream()->Position(), 12);
  EXPECT_EQ(Boxes().size(), 1u);
  CloseStream();
  // Closing the stream does not switch reading off again.
  EXPECT_TRUE(ReadingEnabled());
}

}  // namespace
}  // namespace base_test
