// The stream fuzzer's seed corpus: each file is built here, compared with the committed copy and
// replayed through the fuzzer's record reader. Files named ok-* read to their end and write back
// to the same bytes; bad-* stop at the fatal error given. KORVANE_WRITE_STREAM_CORPUS=1 writes
// the files into the source tree instead (only to change the corpus).
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "tests/base/BaseFixture.h"
#include "tests/base/StreamRecords.h"

namespace base_test {
namespace {

namespace fs = std::filesystem;
using stream_records::Field;
using stream_records::Record;

fs::path CorpusFolder() { return test_support::TestData() / "stream-corpus"; }

// The three helpers each fill the one value their kind uses and leave the others at zero, false or
// empty. A caller may pass another kind byte to store the same sort of value under a different
// number.
Field Int(int32_t v, uint8_t kind = 0) {
  return {kind, v, false, ""};
}
Field Bool(bool v, uint8_t kind = 1) {
  return {kind, 0, v, ""};
}
Field Text(std::string v, uint8_t kind = 2) {
  return {kind, 0, false, std::move(v)};
}

// Goes through a real file, built.bin in the test's scratch folder, so it needs the fixture
// running. The name is reused by each call, so the bytes are taken back at once.
std::string RecordsBytes(const std::vector<Record>& records) {
  stream_records::WriteRecords("built.bin", records);
  return FileBytes("built.bin");
}

// A record's fixed start: header and field count.
Bytes Head(int32_t type, int32_t fields) {
  Bytes b;
  // The count is written as given, whatever follows it. bad-missing-fields states 5 fields but
  // supplies one, so the read of the next kind byte gets 0 of 1 bytes.
  b.Int(type).Int(1).Int(0).Int(fields);
  return b;
}

// An empty error, not the ok- in the name, makes the test expect a clean read and a write back.
struct Seed {
  const char* name;
  std::function<std::string()> build;
  std::string error;  // the first fatal message; empty for ok-*
};

// The expected texts are spelled out in full, so they also pin limits: the length one above
// MaxStringLength must print as 1048576.
std::vector<Seed> Seeds() {
  const std::string world = Prefix("TVornGameWorld"), object = Prefix("TVornGameObject");
  return {
      {"ok-empty.bin", [] { return RecordsBytes({}); }, ""},
      {"ok-one-of-each.bin",
       [] {
         // An empty string is a valid field, whereas a length of -1 is fatal.
         return RecordsBytes({{1, 1, 0, {Int(7), Bool(true), Text("abc"), Int(-1), Text("")}}});
       },
       ""},
      {"ok-three-types.bin",
       [] {
         // Types run 1, 2, 3 and back to 1 because the reader expects them in turn; a second
         // record of type 1 is a mismatch. The kinds 4, 5 and 255 leave remainders 1, 2 and 0 when
         // divided by 3, matching the helpers' defaults.
         return RecordsBytes({{1, 1, 0, {Int(INT32_MIN), Bool(false, 4)}},
                              {2, 1, 1, {Text("world", 5), Int(INT32_MAX, 255)}},
                              {3, 1, 0, {}},
                              {1, 1, 2, {Bool(true)}}});
       },
       ""},
      {"ok-cp1251-and-binary.bin",
       [] {
         // The explicit length 4 keeps the leading zero byte from ending the string. The two 0xBE
         // bytes repeat the string tag inside the text, so only the stored length can mark its
         // end.
         return RecordsBytes({{1,
                               1,
                               0,
                               {Text("\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0"),
                                Text(std::string("\0\xBE\xBE\xFF", 4))}}});
       },
       ""},
      {"ok-long-string.bin",
       [] {
         // The 7 and 3 show that header numbers other than Head's 1 and 0 survive the round trip.
         return RecordsBytes({{1, 7, 3, {Text(std::string(3000, 'L'))}}});
       },
       ""},
      {"bad-type-mismatch.bin", [] { return Head(3, 0).str(); },
       object + "Type mismatch: received TVornTile"},
      {"bad-unknown-type.bin", [] { return Head(7, 0).str(); },
       object + "Type mismatch: received UnknownType"},
      {"bad-second-record-type.bin", [] { return Head(1, 0).Raw(Head(1, 0).str()).str(); },
       world + "Type mismatch: received TVornGameObject"},
      {"bad-string-tag.bin",
       [] { return Head(1, 1).Byte(2).Byte(0xBE).Byte(0).Int(3).Raw("abc").str(); },
       object + "String expected."},
      {"bad-length-negative.bin",
       [] { return Head(1, 1).Byte(2).Byte(0xBE).Byte(0xBE).Int(-1).str(); },
       object + "Wrong string length read: -1"},
      {"bad-length-too-long.bin",
       [] { return Head(1, 1).Byte(2).Byte(0xBE).Byte(0xBE).Int(MaxStringLength + 1).str(); },
       object + "Wrong string length read: 1048576"},
      {"bad-truncated-header.bin", [] { return Bytes().Int(1).Byte(1).str(); },
       object + "Read past the end of the stream: 1 of 4 bytes read."},
      {"bad-truncated-string.bin",
       [] { return Head(1, 1).Byte(2).Byte(0xBE).Byte(0xBE).Int(10).Raw("abc").str(); },
       object + "Read past the end of the stream: 3 of 10 bytes read."},
      {"bad-missing-fields.bin", [] { return Head(1, 5).Byte(0).Int(1).str(); },
       object + "Read past the end of the stream: 0 of 1 bytes read."},
  };
}

TEST_F(BaseTest, TheStreamCorpusReadsAsNamedAndMatchesItsBuilders) {
  const fs::path folder = CorpusFolder();
  // Only the variable's presence counts: setting it to 0 writes too.
  const bool writing = std::getenv("KORVANE_WRITE_STREAM_CORPUS") != nullptr;
  std::set<std::string> names;
  for (const Seed& seed : Seeds()) {
    SCOPED_TRACE(seed.name);
    names.insert(seed.name);
    const std::string built = seed.build();
    const std::string path = (folder / seed.name).string();
    if (writing) WriteFileBytes(path, built);
    // A missing file ends the whole test here, while a differing one is reported and the loop goes
    // on.
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    const std::string committed = FileBytes(path);
    EXPECT_EQ(committed, built) << "the committed file differs from its builder";

    // Boxes pile up on one host across seeds, so each seed is judged by the increase: one for a
    // fatal error, none otherwise.
    const size_t boxes = host().MessageBoxes().size();
    const stream_records::ReadResult result = stream_records::ReadRecords(path, host());
    EXPECT_EQ(result.fatal, !seed.error.empty());
    EXPECT_EQ(result.message, seed.error);
    EXPECT_EQ(host().MessageBoxes().size(), boxes + (seed.error.empty() ? 0 : 1));
    if (seed.error.empty()) {
      EXPECT_EQ(RecordsBytes(result.records), committed);
    }
  }
  // The reverse check catches files left behind by a renamed or dropped seed, which writing mode
  // does not delete.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_TRUE(names.count(entry.path().filename().string()))
        << entry.path() << " has no builder here";
  }
}

}  // namespace
}  // namespace base_test
