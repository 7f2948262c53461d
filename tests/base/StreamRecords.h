// A generic record format over the object stream's primitives, shared by the stream fuzzer and
// the replay of its seed corpus: records until the end of the stream, each a header (the
// expected type cycling 1, 2, 3 by record number), a field count, then per field a kind byte
// (kind % 3: 0 integer, 1 Boolean, 2 string) and its value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/BasaltBase.h"
#include "platform/host/HeadlessHost.h"

namespace stream_records {

struct Field {
  uint8_t kind = 0;
  int32_t integer = 0;
  bool boolean = false;
  std::string text;
  bool operator==(const Field&) const = default;
};

struct Record {
  int32_t type = 0;
  int32_t version = 0;
  int32_t index = 0;
  std::vector<Field> fields;
  bool operator==(const Record&) const = default;
};

struct ReadResult {
  std::vector<Record> records;
  bool fatal = false;   // stopped at the first fatal error
  std::string message;  // that error's message box text
};

constexpr int kPoolSize = 4;  // records reuse objects, so the table sees repeats

inline int32_t ExpectedType(size_t record) {
  return static_cast<int32_t>(record % 3) + 1;
}

class TRecordObject : public TBasaltObject {};

// Reads path as the object stream; stops at its clean end or after the first fatal error,
// which the headless host shows as a message box.
inline ReadResult ReadRecords(const std::string& path, const host::HeadlessHost& host) {
  ReadResult result;
  const size_t boxesBefore = host.MessageBoxes().size();
  auto failed = [&] {
    if (host.MessageBoxes().size() == boxesBefore) return false;
    result.fatal = true;
    result.message = host.MessageBoxes()[boxesBefore].text;
    return true;
  };
  OpenStreamForReading(path);
  TRecordObject pool[kPoolSize];
  while (ObjectStream()->Position() < ObjectStream()->Size()) {
    const size_t number = result.records.size();
    TRecordObject& object = pool[number % kPoolSize];
    object.TypeId = ExpectedType(number);
    object.ReadHeader();
    if (failed()) break;
    Record record{ExpectedType(number), object.Version, object.Index, {}};
    int32_t count = 0;
    object.ReadInteger(count);
    // Every field takes at least its kind byte, so the end of the stream bounds the loop.
    for (int32_t i = 0; i < count && !failed(); ++i) {
      Field field;
      object.ReadBuf(&field.kind, 1);
      if (failed()) break;
      switch (field.kind % 3) {
        case 0:
          object.ReadInteger(field.integer);
          break;
        case 1:
          object.ReadBoolean(field.boolean);
          break;
        default:
          object.ReadString(field.text);
          break;
      }
      if (failed()) break;
      record.fields.push_back(std::move(field));
    }
    result.records.push_back(std::move(record));
    if (failed()) break;
  }
  CloseStream();
  return result;
}

// Writes records in the same format, headers as given (not renumbered).
inline void WriteRecords(const std::string& path, const std::vector<Record>& records) {
  OpenStream(path);
  TRecordObject object;
  for (const Record& record : records) {
    object.TypeId = record.type;
    object.WriteInteger(record.type);
    object.WriteInteger(record.version);
    object.WriteInteger(record.index);
    object.WriteInteger(static_cast<int32_t>(record.fields.size()));
    for (const Field& field : record.fields) {
      object.WriteBuf(&field.kind, 1);
      switch (field.kind % 3) {
        case 0:
          object.WriteInteger(field.integer);
          break;
        case 1:
          object.WriteBoolean(field.boolean);
          break;
        default:
          object.WriteString(field.text);
          break;
      }
    }
  }
  CloseStream();
}

}  // namespace stream_records
