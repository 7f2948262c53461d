// The object stream fuzzer's seed corpus: each file is built here, compared with the committed
// copy and read as game objects into a world without sprites, as the fuzzer reads it. Files
// named ok-* read to their end and save back as the fuzzer expects; bad-* stop at the boxes
// given. KORVANE_WRITE_OBJECT_CORPUS=1 writes the files into the source tree instead (only to
// change the corpus).
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/DebugReports.h"
#include "fuzz/ObjectRecords.h"
#include "platform/win/WinApi.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/StreamBytes.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;
using object_records::ReadResult;
using test_support::Bytes;

fs::path CorpusFolder() { return test_support::TestData() / "object-corpus"; }

using Fields = test_support::ObjectRecordFields;
// Default fields give one valid record without a sprite, the one the first seed checks field by
// field. The other builders change only what their case is about.
std::string Record(const Fields& f) { return test_support::ObjectRecordBytes(f); }

const std::string kPrefix = "Error in an object of class TVornGameObject. ";

// One corpus file with its expected outcome. Without messages the file must be exactly objects
// records long; with messages, the record right after those objects is the one that fails.
struct Seed {
  const char* name;
  std::function<std::string()> build;
  size_t objects;                     // read without a report
  // Compared in order and in full. One failed object can show several boxes: a record cut at 50
  // bytes ends one byte into a 4-byte value and then also reports its sprite index.
  std::vector<std::string> messages;  // the boxes of the object that failed
  // More about the objects read, with the clock they were read at.
  std::function<void(const ReadResult&, int32_t now)> check;
};

// The names here and the files in the corpus folder must match both ways, so a seed added or
// removed here needs the same change in the folder.
std::vector<Seed> Seeds() {
  return {
      {"ok-one-object.bin",
       [] { return Record({}); },
       1,
       {},
       [](const ReadResult& r, int32_t now) {
         const TVornGameObject& o = *r.objects[0];
         EXPECT_EQ(o.Kind, 3);
         EXPECT_EQ(o.X, 100);
         EXPECT_EQ(o.Y, 200);
         EXPECT_TRUE(o.Arrived);
         EXPECT_EQ(o.Speed, 30);
         EXPECT_EQ(o.DestX, 150);
         EXPECT_EQ(o.DestY, 250);
         EXPECT_EQ(o.StartX, 90);
         EXPECT_EQ(o.StartY, 190);
         EXPECT_EQ(o.Health, 40);
         EXPECT_EQ(o.MaxHealth, 50);
         EXPECT_EQ(o.Frame, 2);
         EXPECT_FALSE(o.FollowCamera);
         EXPECT_EQ(o.Heading, 90);
         EXPECT_EQ(o.ExpiryTime, now + 500) << "the rest of the lifetime from now";
         // Times are stored as signed offsets from the clock and added to it when read, so -40 in
         // the record becomes now - 40.
         EXPECT_EQ(o.FrameTime, now - 40);
         EXPECT_EQ(o.FireTime, now - 1000);
         EXPECT_EQ(o.Sprite, nullptr);
         EXPECT_EQ(o.ExplosionSprite, 4);
       }},
      {"ok-two-objects.bin",
       [] {
         Fields second;
         second.index = 1;
         second.kind = 7;
         second.arrived = 0;
         second.followCamera = 1;
         second.heading = 270;
         // Zero means no lifetime and is kept as it is; adding the clock would turn it into an
         // expiry at the moment of loading.
         second.expiry = 0;
         return Record({}) + Record(second);
       },
       2,
       {},
       [](const ReadResult& r, int32_t) {
         EXPECT_EQ(r.objects[0]->Kind, 3);
         EXPECT_EQ(r.objects[1]->Kind, 7);
         EXPECT_EQ(r.objects[1]->Index, 1);
         EXPECT_FALSE(r.objects[1]->Arrived);
         EXPECT_TRUE(r.objects[1]->FollowCamera);
         EXPECT_EQ(r.objects[1]->Heading, 270);
         EXPECT_EQ(r.objects[1]->ExpiryTime, 0) << "no lifetime stays none";
       }},
      {"ok-negative-expiry.bin",
       [] {
         Fields f;
         // Only a positive expiry counts from the clock, so -7 must come back as -7 and not as now
         // - 7.
         f.expiry = -7;
         return Record(f);
       },
       1,
       {},
       [](const ReadResult& r, int32_t) {
         EXPECT_EQ(r.objects[0]->ExpiryTime, -7) << "not moved by the clock";
       }},
      {"ok-lifetime-past-the-clock.bin",
       [] {
         Fields f;
         // The two fields overflow differently once the clock is added: the expiry stops at
         // INT32_MAX, while the frame time wraps. With a clock of 60000 the latter becomes
         // INT32_MIN + 59999.
         f.expiry = INT32_MAX;
         f.frameTime = INT32_MAX;
         return Record(f);
       },
       1,
       {},
       [](const ReadResult& r, int32_t now) {
         EXPECT_EQ(r.objects[0]->ExpiryTime, INT32_MAX) << "as late as the clock's range allows";
         EXPECT_EQ(r.objects[0]->FrameTime, INT32_MIN + now - 1) << "wrapped like the timer";
       }},
      {"bad-truncated-record.bin",
       [] { return Record({}).substr(0, 50); },
       0,
       {kPrefix + "Read past the end of the stream: 1 of 4 bytes read.",
        kPrefix + "Wrong sprite index read: 0"},
       nullptr},
      {"bad-wrong-type.bin",
       [] {
         Fields f;
         f.type = 2;
         return Record(f);
       },
       0,
       {kPrefix + "Type mismatch: received TVornGameWorld"},
       nullptr},
      {"bad-sprite-without-sprites.bin",
       [] {
         Fields f;
         // Index 0 is the lowest there could be, yet it fails because the world has no sprites.
         // The good record in front shows that objects read before a failure are kept.
         f.sprite = 0;
         return Record({}) + Record(f);
       },
       1,
       {kPrefix + "Wrong sprite index read: 0"},
       nullptr},
  };
}

class ObjectStreamCorpusTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    BasaltReportsInitialization();
    BasaltBaseInitialization();
    // Has to happen before a test takes its clock value, which the corpus test requires to be
    // above zero.
    host().AdvanceTicks(64 * 60);  // a minute: the relative times have a clock to move by
  }
  void TearDown() override {
    BasaltBaseFinalization();
    HeadlessTest::TearDown();
  }
};

TEST_F(ObjectStreamCorpusTest, TheCorpusReadsAsNamedAndMatchesItsBuilders) {
  using namespace object_records;
  const fs::path folder = CorpusFolder();
  // Only the variable's presence counts, so setting it to 0 also writes the files.
  const bool writing = std::getenv("KORVANE_WRITE_OBJECT_CORPUS") != nullptr;
  if (writing) fs::create_directories(folder);
  // Taken once for all seeds: the expected times are exact, so the clock must not move between
  // here and the reads and saves below.
  const auto now = static_cast<int32_t>(GetTickCount());
  ASSERT_GT(now, 0);
  std::set<std::string> names;
  for (const Seed& seed : Seeds()) {
    SCOPED_TRACE(seed.name);
    names.insert(seed.name);
    const std::string built = seed.build();
    const std::string path = (folder / seed.name).string();
    // Written before the comparison, so in this mode the committed bytes are the ones just built
    // and the rest of the test runs on them.
    if (writing) test_support::WriteFileBytes(path, built);
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    const std::string committed = test_support::FileBytes(path);
    EXPECT_EQ(committed, built) << "the committed file differs from its builder";
    // Points into committed, which must stay alive and unchanged until the resave below has used
    // it.
    const auto* bytes = reinterpret_cast<const uint8_t*>(committed.data());

    // A new world for each seed, declared before the read result so that the result is destroyed
    // first.
    TBareWorld world;
    const ReadResult read = ReadObjects(path, host(), world);
    // Stops the test on a wrong count, since the checks index into the objects without testing the
    // size.
    ASSERT_EQ(read.objects.size(), seed.objects);
    EXPECT_EQ(read.messages, seed.messages);
    // Offset of the first record that was not read: 0 when the first one fails, one record size
    // for the sprite seed, the file's length when all were read.
    const size_t at = seed.objects * kRecordSize;
    if (!seed.messages.empty()) {
      // Must hold before the next step, where the remaining length is an unsigned subtraction.
      ASSERT_LT(at, committed.size());
      EXPECT_EQ(ExpectedMessages(bytes + at, committed.size() - at), seed.messages)
          << "the fuzzer's expectation agrees";
    } else {
      EXPECT_EQ(at, committed.size());
    }
    if (seed.check) seed.check(read, now);

    // A bad seed has already shown its boxes, so saving is judged by the count staying the same.
    const size_t boxes = host().MessageBoxes().size();
    std::string expected;
    // SaveToStream takes no stream and writes to the one opened here; the file is read back only
    // after CloseStream. A seed with no objects must leave it empty.
    OpenStream("again.bin");
    for (size_t i = 0; i < read.objects.size(); ++i) {
      read.objects[i]->SaveToStream();
      // Worked out from the record's original bytes, its position and the clock, not from the
      // object, so an error in reading cannot hide one in saving.
      expected += ExpectedResave(bytes + i * kRecordSize, static_cast<int32_t>(i), now);
    }
    CloseStream();
    EXPECT_EQ(host().MessageBoxes().size(), boxes);
    const std::string again = test_support::FileBytes("again.bin");
    EXPECT_EQ(again, expected);
    // The exempt seed loses part of its lifetime to the clamp and cannot match. The std::string
    // makes this compare the text and not two pointers.
    if (seed.messages.empty() && seed.name != std::string("ok-lifetime-past-the-clock.bin")) {
      EXPECT_EQ(again, committed) << "saved back byte for byte";
    }
  }
  // The other direction: a file left behind by a removed or renamed seed fails here, also when
  // writing, which deletes nothing.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_TRUE(names.count(entry.path().filename().string()))
        << entry.path() << " has no builder here";
  }
}

TEST_F(ObjectStreamCorpusTest, ALifetimePastTheClockIsSavedAsWhatIsLeft) {
  const auto now = static_cast<int32_t>(GetTickCount());
  const std::string path = (CorpusFolder() / "ok-lifetime-past-the-clock.bin").string();
  object_records::TBareWorld world;
  const ReadResult read = object_records::ReadObjects(path, host(), world);
  ASSERT_EQ(read.objects.size(), 1u);
  OpenStream("again.bin");
  read.objects[0]->SaveToStream();
  CloseStream();
  const std::string again = test_support::FileBytes("again.bin");
  // Checked first because the values below are taken from fixed offsets within one record.
  ASSERT_EQ(again.size(), object_records::kRecordSize);
  const auto* bytes = reinterpret_cast<const uint8_t*>(again.data());
  // The clamp cannot be undone: the file held INT32_MAX, the object expires at INT32_MAX, and what
  // is left from now is smaller by the clock.
  EXPECT_EQ(object_records::IntAt(bytes, again.size(), object_records::kExpiryAt), INT32_MAX - now);
  // The frame time had wrapped to INT32_MIN + now - 1; taking now away wraps it again, to the
  // INT32_MAX it was read from.
  EXPECT_EQ(object_records::IntAt(bytes, again.size(), 66), INT32_MAX) << "frame time wraps back";
}

}  // namespace
}  // namespace engine_test
