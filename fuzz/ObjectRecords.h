// Game-object records in the object stream, shared by the object stream fuzzer and the replay of
// its seed corpus: a reader that takes objects until the stream's end or the first object that
// reported, and, worked out from the bytes alone, what that reader must report and what saving
// the objects again must write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/BasaltBase.h"
#include "engine/EngineClasses.h"
#include "engine/GameObject.h"
#include "platform/host/HeadlessHost.h"

namespace object_records {

constexpr size_t kRecordSize = TVornGameObject::kRecordSize;

// Offsets within a record of the fields that may not come back byte for byte.
constexpr size_t kVersionAt = 4, kIndexAt = 8, kArrivedAt = 24, kFollowCameraAt = 57;
constexpr size_t kExpiryAt = 62, kSpriteAt = 74;

// The width of every read in the order the reader makes them: header, then the fields.
constexpr size_t kReadWidths[] = {4, 4, 4,                    // type, version, index
                                  4, 4, 4, 1,                 // kind, x, y, arrived
                                  4, 4, 4, 4, 4, 4, 4, 4, 1,  // speed .. frame, follow camera
                                  4, 4, 4, 4, 4, 4};          // heading .. explosion sprite

// A world with bounds and no sprites: every sprite index from a stream is out of its list, and
// nothing needs a display.
class TBareWorld : public TVornGameWorld {
 public:
  TBareWorld() : TVornGameWorld(0, nullptr, 0, 0, 15000, 3000) {}
};

struct ReadResult {
  std::vector<std::unique_ptr<TVornGameObject>> objects;  // those read without a report
  std::vector<std::string> messages;                      // the boxes of the object that failed
};

// Reads path as the object stream, one TVornGameObject after another, until its end or until an
// object shows a message box (its boxes are kept, the object is not).
inline ReadResult ReadObjects(const std::string& path, const host::HeadlessHost& host,
                              TVornGameWorld& world) {
  ReadResult result;
  OpenStreamForReading(path);
  while (ObjectStream()->Position() < ObjectStream()->Size()) {
    const size_t boxes = host.MessageBoxes().size();
    std::unique_ptr<TVornGameObject> object = TVornGameObject::CreateFromStream(1, &world);
    if (host.MessageBoxes().size() != boxes) {
      for (size_t i = boxes; i < host.MessageBoxes().size(); ++i) {
        result.messages.push_back(host.MessageBoxes()[i].text);
      }
      break;
    }
    result.objects.push_back(std::move(object));
  }
  CloseStream();
  return result;
}

// A little-endian integer at offset of a record of which only `left` bytes exist; the missing
// ones read as zero, as the stream fills them.
inline int32_t IntAt(const uint8_t* record, size_t left, size_t offset) {
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (offset + i < left) bits |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
  }
  return static_cast<int32_t>(bits);
}

inline std::string NameOfType(int32_t number) {
  switch (number) {
    case 0:
      return "";  // the registry's blank entries
    case 1:
      return "TVornGameObject";
    case 2:
      return "TVornGameWorld";
    case 3:
      return "TVornTile";
    default:
      return "UnknownType";
  }
}

// The boxes reading one object from the record at `record` (with `left` bytes to the end of the
// stream) must show: a wrong type (reading goes on), the first read past the end (later reads
// only give zeros), and a sprite index the bare world does not have.
inline std::vector<std::string> ExpectedMessages(const uint8_t* record, size_t left) {
  const std::string prefix = "Error in an object of class TVornGameObject. ";
  std::vector<std::string> messages;
  size_t offset = 0;
  for (const size_t width : kReadWidths) {
    if (left < offset + width) {
      messages.push_back(prefix +
                         "Read past the end of the stream: " + std::to_string(left - offset) +
                         " of " + std::to_string(width) + " bytes read.");
      break;
    }
    if (offset == 0 && IntAt(record, left, 0) != TVornGameObject::kTypeId) {
      messages.push_back(prefix + "Type mismatch: received " + NameOfType(IntAt(record, left, 0)));
    }
    offset += width;
  }
  const int32_t sprite = IntAt(record, left, kSpriteAt);
  if (sprite >= 0)
    messages.push_back(prefix + "Wrong sprite index read: " + std::to_string(sprite));
  return messages;
}

inline void PutInt(std::string& bytes, size_t offset, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// What SaveToStream writes for an object read without a report from a whole record, saved as
// the object numbered `position` of a new stream with the clock at `now` (where it was when the
// object was read): the current format version and that number in the header, Booleans as 0 or
// 1, -1 for the sprite (the object has none), and a remaining lifetime cut to what the clock's
// range has left. Everything else, the other relative times included, comes back as read.
inline std::string ExpectedResave(const uint8_t* record, int32_t position, int32_t now) {
  std::string bytes(reinterpret_cast<const char*>(record), kRecordSize);
  PutInt(bytes, kVersionAt, FormatVersion);
  PutInt(bytes, kIndexAt, position);
  bytes[kArrivedAt] = record[kArrivedAt] != 0 ? 1 : 0;
  bytes[kFollowCameraAt] = record[kFollowCameraAt] != 0 ? 1 : 0;
  const int32_t expiry = IntAt(record, kRecordSize, kExpiryAt);
  const int64_t longest = int64_t{INT32_MAX} - now;
  if (expiry > 0 && expiry > longest) PutInt(bytes, kExpiryAt, static_cast<int32_t>(longest));
  PutInt(bytes, kSpriteAt, -1);
  return bytes;
}

}  // namespace object_records
