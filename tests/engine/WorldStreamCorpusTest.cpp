// The world reader fuzzer's seed corpus, a table of world records from outside: each file is
// built here, compared with the committed copy, read on a started headless engine as the fuzzer
// reads it, and run for a few frames. Files named ok-* read without a box and save back to what
// reads again to the same bytes; bad-* give the boxes or the error named. Counts the stream
// cannot hold, frame counts and rotation steps out of range, and stored speeds, frames, places
// and times at the ends of the 32-bit range are among them. KORVANE_WRITE_WORLD_CORPUS=1 writes
// the files into the source tree instead (only to change the corpus).
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/DebugReports.h"
#include "engine/Vorn2dEngineUnit.h"
#include "fuzz/WorldRecords.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/StreamBytes.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;
using test_support::Bytes;
using world_records::ReadResult;

fs::path CorpusFolder() { return test_support::TestData() / "world-corpus"; }

// An object's record whose defaults make a ship at rest, drawn with sprite 0.
struct ObjectFields : test_support::ObjectRecordFields {
  ObjectFields() {
    index = 1;
    kind = 1, x = 100, y = 80;
    destX = 100, destY = 80, startX = 100, startY = 80;
    health = 50, frame = 1;
    heading = 0, expiry = 0;
    sprite = 0, explosionSprite = -1;
  }
};

std::string ObjectRecord(const ObjectFields& f) { return test_support::ObjectRecordBytes(f); }

struct SpriteEntry {
  std::string name;
  int32_t frames = 1;
  uint8_t rotatable = 0;
  int32_t step = 10;
};

// A world record: its fields, its sprite entries, the two counts (as stored, which need not be
// what follows) and the object records after them.
struct WorldFields {
  int32_t maxX = 15000, maxY = 3000, minX = 0, minY = 0, cameraX = 0, cameraY = 0;
  std::vector<SpriteEntry> sprites;
  int32_t spriteCount = -2;  // -2: as many as there are entries
  int32_t objects = 0, backObjects = 0;
  std::vector<ObjectFields> records;
};

std::string WorldRecord(const WorldFields& w) {
  Bytes b;
  b.Int(2).Int(1).Int(0);  // header
  b.Int(w.maxX).Int(w.maxY).Int(w.minX).Int(w.minY).Int(w.cameraX).Int(w.cameraY);
  b.Int(w.spriteCount == -2 ? static_cast<int32_t>(w.sprites.size()) : w.spriteCount);
  for (const SpriteEntry& s : w.sprites) b.Str(s.name).Int(s.frames).Byte(s.rotatable).Int(s.step);
  b.Int(w.objects).Int(w.backObjects);
  for (const ObjectFields& o : w.records) b.Raw(ObjectRecord(o));
  return b.str();
}

// The game's kinds of pictures: a turning two-frame ship, a still star, a turning spark and a
// still rock, in four pixel layouts.
std::vector<SpriteEntry> GameSprites() {
  return {{"ship.bmp", 2, 1, 5},
          {"star.bmp", 1, 0, 10},
          {"spark.bmp", 1, 1, 5},
          {"rock.bmp", 1, 0, 10}};
}

const std::string kWorld = "Error in an object of class TVornGameWorld. ";
const std::string kObject = "Error in an object of class TVornGameObject. ";

struct Seed {
  const char* name;
  std::function<std::string()> build;
  std::vector<std::string> messages;  // the boxes reading shows
  std::string raised;                 // the error reading ends in; empty for none
  bool savesAsRead = false;           // an ok world of the game's own values saves to its bytes
  std::function<void(const TVornGameWorld&)> afterReading = nullptr;
  std::function<void(const TVornGameWorld&)> afterFrames = nullptr;
};

std::vector<Seed> Seeds() {
  return {
      {"ok-empty-world.bin",
       [] { return WorldRecord({}); },
       {},
       "",
       true,
       [](const TVornGameWorld& w) {
         EXPECT_EQ(w.SpriteCount(), 0);
         EXPECT_EQ(w.ObjectCount() + w.BackCount(), 0);
       }},
      {"ok-ship-stars-and-every-layout.bin",
       [] {
         WorldFields w;
         w.cameraX = 40;
         w.cameraY = 20;
         w.sprites = GameSprites();
         ObjectFields ship;
         ship.heading = 90;
         ship.followCamera = 1;
         ship.arrived = 0;
         ship.destX = 400;
         ship.frame = 2;
         ObjectFields spark;
         spark.index = 2;
         spark.kind = -1;
         spark.sprite = 2;
         spark.expiry = 30;
         ObjectFields star;
         star.index = 3;
         star.kind = 0;
         star.sprite = 1;
         star.x = star.destX = star.startX = 60;
         ObjectFields rock = star;
         rock.index = 4;
         rock.sprite = 3;
         rock.explosionSprite = 1;
         w.objects = 2;
         w.backObjects = 2;
         w.records = {ship, spark, star, rock};
         return WorldRecord(w);
       },
       {},
       "",
       true,
       [](const TVornGameWorld& w) {
         ASSERT_EQ(w.SpriteCount(), 4);
         ASSERT_EQ(w.ObjectCount(), 2);
         ASSERT_EQ(w.BackCount(), 2);
         EXPECT_EQ(w.Objects[0]->Sprite->FSource, w.Sprites[0].get()) << "a turning copy";
         EXPECT_EQ(w.Objects[0]->Frame, 2);
         EXPECT_EQ(w.BackObjects[1]->Sprite, w.Sprites[3].get());
       },
       [](const TVornGameWorld& w) {
         ASSERT_EQ(w.ObjectCount(), 1) << "the spark's lifetime ended";
         EXPECT_EQ(w.BackCount(), 2) << "and it left no explosion";
         EXPECT_GT(w.Objects[0]->X, 100) << "the ship flew on";
       }},
      {"bad-object-count-past-the-end.bin",
       [] {
         WorldFields w;
         w.objects = INT32_MAX;
         return WorldRecord(w);
       },
       {kWorld + "Wrong object count read: 2147483647, more than the 0 bytes left can hold"},
       "",
       false,
       [](const TVornGameWorld& w) { EXPECT_EQ(w.ObjectCount(), 0); }},
      {"bad-background-count-past-the-objects.bin",
       [] {
         WorldFields w;
         w.sprites = {{"star.bmp"}};
         w.objects = 1;
         w.backObjects = 2;
         w.records = {ObjectFields{}};
         return WorldRecord(w);
       },
       {kWorld + "Wrong background object count read: 2, more than the 0 bytes left can hold"},
       "",
       false,
       [](const TVornGameWorld& w) {
         EXPECT_EQ(w.SpriteCount(), 1);
         EXPECT_EQ(w.ObjectCount() + w.BackCount(), 0) << "reading ended at the count";
       }},
      {"bad-sprite-count-past-the-end.bin",
       [] {
         WorldFields w;
         w.spriteCount = 1000000;
         w.sprites = {{"star.bmp"}};
         return WorldRecord(w);
       },
       {kWorld + "Wrong sprite count read: 1000000, more than the 31 bytes left can hold"},
       "",
       false,
       [](const TVornGameWorld& w) { EXPECT_EQ(w.SpriteCount(), 0); }},
      {"bad-negative-count.bin",
       [] {
         WorldFields w;
         w.objects = -1;
         return WorldRecord(w);
       },
       {kWorld + "Wrong object count read: -1"},
       "",
       false,
       nullptr},
      {"bad-frame-count-past-the-width.bin",
       [] {
         WorldFields w;
         w.sprites = {{"ship.bmp", INT32_MAX, 1, 5}};
         return WorldRecord(w);
       },
       {},
       "TVornSprite ship.bmp: frame count 2147483647 is more than the bitmap's width 40"},
      {"bad-million-frames.bin",
       [] {
         WorldFields w;
         w.sprites = {{"strip.bmp", 1000000, 0, 10}};
         return WorldRecord(w);
       },
       {},
       "TVornSprite strip.bmp: frame count 1000000 is more than the bitmap's width 150"},
      {"bad-rotation-step.bin",
       [] {
         WorldFields w;
         w.sprites = {{"star.bmp", 1, 1, 361}};
         return WorldRecord(w);
       },
       {},
       "TVornSprite star.bmp: rotation step 361 is more than 360 degrees"},
      {"bad-missing-picture.bin",
       [] {
         WorldFields w;
         w.sprites = {{"none.bmp"}};
         return WorldRecord(w);
       },
       {},
       "Cannot open file none.bmp"},
      {"bad-sprite-index.bin",
       [] {
         WorldFields w;
         w.sprites = {{"star.bmp"}};
         ObjectFields o;
         o.sprite = 3;
         w.objects = 1;
         w.records = {o};
         return WorldRecord(w);
       },
       {kObject + "Wrong sprite index read: 3"},
       "",
       false,
       [](const TVornGameWorld& w) {
         ASSERT_EQ(w.ObjectCount(), 1);
         EXPECT_EQ(w.Objects[0]->Sprite, nullptr);
       }},
      {"bad-sprite-entry-cut.bin",
       [] {
         return Bytes().Raw(WorldRecord({}).substr(0, 36)).Int(1).Str("ship.bmp").Int(2).str();
       },
       {kWorld + "Read past the end of the stream: 0 of 1 bytes read."},
       "",
       false,
       [](const TVornGameWorld& w) { EXPECT_EQ(w.SpriteCount(), 0) << "no sprite from zeros"; }},
      {"ok-speed-past-the-range.bin",
       [] {
         WorldFields w;
         w.sprites = {{"star.bmp"}};
         ObjectFields o;
         o.sprite = 0;
         o.arrived = 0;
         o.speed = 1375731712;
         o.destX = 5000;
         o.destY = 2000;
         w.objects = 1;
         w.records = {o};
         return WorldRecord(w);
       },
       {},
       "",
       true,
       nullptr,
       [](const TVornGameWorld& w) {
         ASSERT_EQ(w.ObjectCount(), 1);
         EXPECT_EQ(w.Objects[0]->X, 5000) << "a step past the range ends at the destination";
         EXPECT_EQ(w.Objects[0]->Y, 2000);
         EXPECT_TRUE(w.Objects[0]->Arrived);
       }},
      {"ok-frames-out-of-range.bin",
       [] {
         WorldFields w;
         w.sprites = {{"ship.bmp", 2, 0, 10}, {"star.bmp"}};
         const int32_t frames[] = {-5, INT32_MIN, INT32_MAX, 0, 3, 77};
         const int32_t sprites[] = {0, 0, 0, 0, 1, -1};
         for (size_t i = 0; i < 6; ++i) {
           ObjectFields o;
           o.index = static_cast<int32_t>(i) + 1;
           o.frame = frames[i];
           o.sprite = sprites[i];
           o.frameTime = -2000000000;  // long ago: many periods to count on at the first frame
           w.records.push_back(o);
         }
         w.objects = 6;
         return WorldRecord(w);
       },
       {},
       "",
       false,
       [](const TVornGameWorld& w) {
         ASSERT_EQ(w.ObjectCount(), 6);
         const int32_t read[] = {1, 2, 1, 2, 1, 77};
         for (size_t i = 0; i < 6; ++i) {
           EXPECT_EQ(w.Objects[i]->Frame, read[i]) << "counted round the sprite's frames: " << i;
         }
       },
       [](const TVornGameWorld& w) {
         EXPECT_EQ(w.Objects[5]->Frame, 77) << "no sprite, nothing to count round";
       }},
      {"ok-places-and-times-at-the-ends.bin",
       [] {
         WorldFields w;
         w.minX = w.minY = INT32_MIN;
         w.maxX = w.maxY = INT32_MAX;
         w.cameraX = INT32_MAX;
         w.cameraY = INT32_MIN;
         w.sprites = {{"ship.bmp", 2, 1, 5}};
         // A ship a step from the far corner, so fast that the step leaves the range; a rock at
         // the opposite corner, with hit points, lifetime and fire time at the ends.
         ObjectFields ship;
         ship.x = ship.startX = INT32_MAX - 1000;
         ship.y = ship.startY = INT32_MIN + 1000;
         ship.destX = INT32_MAX;
         ship.destY = INT32_MIN;
         ship.arrived = 0;
         ship.followCamera = 1;
         ship.speed = INT32_MAX;
         ship.heading = INT32_MAX;
         ObjectFields rock;
         rock.index = 2;
         rock.x = rock.destX = rock.startX = INT32_MIN;
         rock.y = rock.destY = rock.startY = INT32_MAX;
         rock.heading = INT32_MIN;
         rock.expiry = INT32_MAX;
         rock.fireTime = INT32_MAX;
         rock.health = INT32_MIN;
         w.objects = 2;
         w.records = {ship, rock};
         return WorldRecord(w);
       },
       {},
       "",
       false,
       nullptr,
       [](const TVornGameWorld& w) {
         ASSERT_EQ(w.ObjectCount(), 2);
         EXPECT_EQ(w.Objects[0]->X, INT32_MAX);
         EXPECT_EQ(w.Objects[0]->Y, INT32_MIN);
         EXPECT_TRUE(w.Objects[0]->Arrived);
         EXPECT_EQ(w.Objects[1]->ExpiryTime, INT32_MAX) << "a pause cannot move it past the end";
         // The camera follows the ship into the far corner, as far as the bounds let it.
         EXPECT_EQ(w.CameraX, INT32_MAX - world_records::TWorldForm::kPanelWidth);
         EXPECT_EQ(w.CameraY, INT32_MIN);
       }},
  };
}

class WorldStreamCorpusTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    BasaltReportsInitialization();
    BasaltBaseInitialization();
    Vorn2dEngineInitialization();
    world_records::WritePictures();
    host().AdvanceTicks(64 * 60);  // a minute: the relative times have a clock to move by
    app_ = world_records::StartEngine(form_);
  }
  void TearDown() override {
    app_.reset();
    BasaltBaseFinalization();
    HeadlessTest::TearDown();
  }
  std::unique_ptr<TApplication> app_;
  world_records::TWorldForm* form_ = nullptr;
};

TEST_F(WorldStreamCorpusTest, TheCorpusReadsAsNamedRunsAndMatchesItsBuilders) {
  const fs::path folder = CorpusFolder();
  const bool writing = std::getenv("KORVANE_WRITE_WORLD_CORPUS") != nullptr;
  if (writing) fs::create_directories(folder);
  std::set<std::string> names;
  for (const Seed& seed : Seeds()) {
    SCOPED_TRACE(seed.name);
    names.insert(seed.name);
    const std::string built = seed.build();
    const std::string path = (folder / seed.name).string();
    if (writing) test_support::WriteFileBytes(path, built);
    ASSERT_TRUE(fs::is_regular_file(path)) << path;
    const std::string committed = test_support::FileBytes(path);
    EXPECT_EQ(committed, built) << "the committed file differs from its builder";

    ReadResult read = world_records::ReadWorld(path, form_->Engine, host());
    EXPECT_EQ(read.messages, seed.messages);
    EXPECT_EQ(read.raised, seed.raised);
    if (!seed.raised.empty()) {
      EXPECT_TRUE(world_records::ExpectedRefusal(read.raised)) << "the fuzzer takes it";
      EXPECT_EQ(read.world, nullptr);
      continue;
    }
    ASSERT_NE(read.world, nullptr);
    if (seed.afterReading) seed.afterReading(*read.world);
    EXPECT_TRUE(world_records::FramesWithinSprites(*read.world));
    if (seed.name[0] == 'o') {
      const std::string saved = world_records::SavedBytes(*read.world, "again.bin");
      if (seed.savesAsRead) {
        EXPECT_EQ(saved, committed) << "saved back byte for byte";
      }
      ReadResult again = world_records::ReadWorld("again.bin", form_->Engine, host());
      EXPECT_TRUE(again.messages.empty());
      ASSERT_NE(again.world, nullptr);
      EXPECT_EQ(world_records::SavedBytes(*again.world, "again2.bin"), saved);
    }
    EXPECT_NO_THROW(world_records::RunFrames(*app_, host(), *form_->Engine, *read.world, 4));
    EXPECT_TRUE(world_records::FramesWithinSprites(*read.world));
    if (seed.afterFrames) seed.afterFrames(*read.world);
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_TRUE(names.count(entry.path().filename().string()))
        << entry.path() << " has no builder here";
  }
}

}  // namespace
}  // namespace engine_test
