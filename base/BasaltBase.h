// BasaltBase: TBasaltObject, the base of the persistent engine classes, with the one
// process-wide binary object stream they write to and read from, the table of the objects that
// went through it, the registry of type numbers and names, and the fatal-error path.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/Classes.h"

constexpr int32_t FormatVersion = 1;
constexpr int16_t StringTag = -16706;  // 0xBEBE, stored as the bytes BE BE
constexpr int32_t MaxStringLength = 0xFFFFF;

// Records are little-endian: 4-byte integers, 1-byte Booleans, no padding. A record starts with
// a 12-byte header (type number, format version, Index); a string is the tag, a 4-byte length and
// the bytes as held in memory. Every failed check ends in Error and FatalError; the operation
// then goes on or stops as each method says, and the application is asked to end.
class TBasaltObject {
 public:
  TBasaltObject() = default;
  TBasaltObject(const TBasaltObject&) = default;
  TBasaltObject& operator=(const TBasaltObject&) = default;
  // Leaves the object table's slot empty (its place keeps its number), so an object made later
  // at the same address is not taken for this one.
  virtual ~TBasaltObject();

  int32_t TypeId = 0;
  int32_t Version = 0;
  int32_t Index = 0;  // the object's number within the current stream

  // Enters the object in the object table; an object already there keeps its Index.
  void RegisterObject();
  // FatalError with "Error in an object of class " + TypeName(TypeId) + ". " + Message.
  void Error(const std::string& Message);

  // Registers the object and writes TypeId, FormatVersion and Index.
  void SaveHeader();
  // Enables reading, reads the type number (a mismatch with TypeId is reported and reading goes
  // on), Version and Index, and registers the object keeping the Index read. Stops at a failed
  // read.
  void ReadHeader();

  // Writes Count raw bytes. Without a stream: "Stream not found.". A write the stream does not
  // take whole is reported once per stream.
  void WriteBuf(const void* Buffer, int32_t Count);
  // Reads Count raw bytes. Without a stream: "Stream not found." and zeros. Before reading is
  // enabled: zeros, and the stream does not move. Past the end of the stream: the unread rest is
  // zeroed and the first such read of a stream is reported ("Read past the end of the stream:
  // ...").
  void ReadBuf(void* Buffer, int32_t Count);

  // A string longer than MaxStringLength is reported and nothing of it is written.
  void WriteString(const std::string& S);
  // A missing tag is reported and reading goes on; a length out of range is reported and nothing
  // more is read for the string. S is empty after any failure.
  void ReadString(std::string& S);
  // Reads the number of entries that follow, each taking at least EntryBytes of the stream,
  // after Reserved bytes that other entries need. A count below 0, or one the bytes left cannot
  // hold, is reported ("Wrong <What> count read: ...") and read as 0. False after any failure:
  // nothing more should be read then.
  bool ReadCount(int32_t& Count, int64_t EntryBytes, const std::string& What, int64_t Reserved = 0);

  // Typed fields: 4-byte little-endian integers, 1-byte Booleans (0 or 1 written; any non-zero
  // byte reads as true). A failed read yields 0 / false.
  void WriteInteger(int32_t Value);
  void ReadInteger(int32_t& Value);
  void WriteBoolean(bool Value);
  void ReadBoolean(bool& Value);

 private:
  bool PutBytes(const void* Buffer, int32_t Count);  // false when nothing more should follow
  bool TakeBytes(void* Buffer, int32_t Count);
  bool PutInteger(int32_t Value);
  bool TakeInteger(int32_t& Value);
  bool TakeText(std::string& Text, int32_t Length);
  void ReportShortRead(int32_t Got, int32_t Wanted);
};

// Creates FileName (an existing file is emptied), opened for reading and writing, as the object
// stream, and empties the object table (room 500). A stream already open is closed first. On
// failure EFCreateError "Cannot create file <name>" leaves the unit with no stream.
void OpenStream(const std::string& FileName);
// Opens an existing FileName, read-only, as the object stream, empties the object table like
// OpenStream, and enables reading: raw reads take bytes from the file even before the first
// header (reading stays enabled afterwards, as after any ReadHeader). On failure EFOpenError
// "Cannot open file <name>" leaves the unit with no stream.
void OpenStreamForReading(const std::string& FileName);
// Releases the object table (empty, no room) and the stream.
void CloseStream();
// Closes the object stream when it goes out of scope, however the work on the stream ends.
struct TStreamCloser {
  TStreamCloser() = default;
  TStreamCloser(const TStreamCloser&) = delete;
  TStreamCloser& operator=(const TStreamCloser&) = delete;
  ~TStreamCloser() { CloseStream(); }
};

// Appends the pair to the type registry; duplicates are not checked.
void RegisterType(int32_t Number, const std::string& Name);
// The name of the first registry entry with Number, else "UnknownType".
std::string TypeName(int32_t Number);

// Reports Message to the report files (an EInOutError from there leaves at once), shows it in a
// modal message box with an OK button and asks the application to terminate; the caller goes on
// running until the message loop ends. Without an application object there is no loop to end,
// and only the report and the box happen.
void FatalError(const std::string& Message);

// How many fatal errors the process has met (those a TStreamErrorTrap caught not counted): a
// program that ends after one reports failure in its exit status.
int FatalErrorCount();

// For a game's own reading of a file it may find damaged: while a trap exists, FatalError keeps
// the first message in it instead of reporting, showing it and ending the program, so the
// reader can say what went wrong and carry on. Traps nest; the innermost one catches.
class TStreamErrorTrap {
 public:
  TStreamErrorTrap();
  ~TStreamErrorTrap();
  TStreamErrorTrap(const TStreamErrorTrap&) = delete;
  TStreamErrorTrap& operator=(const TStreamErrorTrap&) = delete;

  bool Failed() const { return !FMessage.empty(); }
  const std::string& Message() const { return FMessage; }
  void Catch(const std::string& Message);

 private:
  TStreamErrorTrap* FOuter;
  std::string FMessage;
};

// False at program start; set by the first ReadHeader or by OpenStreamForReading, never cleared.
bool ReadingEnabled();
// True when there is no stream, or the open one has run out or refused a write: reading more
// from it gives only zeros.
bool StreamFailed();
// The bytes between the stream's position and its end; 0 without a stream.
int64_t StreamBytesLeft();
// The open object stream, or null.
TFileStream* ObjectStream();
// The object table: entries in use, and room (grows by 500 when one free entry is left).
int32_t ObjectTableCount();
int32_t ObjectTableRoom();

// The unit's initialisation: program-start state (no stream, reading disabled, table room 500,
// the registry with 100 blank entries then types 1 "TVornGameObject", 2 "TVornGameWorld",
// 3 "TVornTile"). Run after BasaltReportsInitialization.
void BasaltBaseInitialization();
// The unit's finalisation: releases the table, the registry and any open stream.
void BasaltBaseFinalization();
