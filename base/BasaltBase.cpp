// BasaltBase: the object stream, the object table, the type registry and the fatal-error path.
#include "base/BasaltBase.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/DebugReports.h"
#include "platform/forms/Forms.h"

namespace {

constexpr int32_t kTableStep = 500;
constexpr int kBlankTypes = 100;
constexpr uint8_t kTagByte = 0xBE;  // both bytes of StringTag

// Set while the unit state exists, so objects destroyed at process exit after it do not touch it.
bool gStateAlive = false;

// Everything the objects and the unit operations share: one stream at a time, the table belonging
// to it and the type registry.
struct UnitState {
  UnitState() { gStateAlive = true; }
  ~UnitState() { gStateAlive = false; }
  std::unique_ptr<TFileStream> stream;
  std::vector<TBasaltObject*> table;  // size() is the room; not owned
  // The next slot to fill, not the number of living objects: a destroyed object leaves a null
  // behind and its slot is not used again.
  int32_t count = 0;
  // Where each object in the table stands, so registering one does not search the table.
  std::unordered_map<const TBasaltObject*, int32_t> positions;
  // Runs parallel to typeNames: the same index in both describes one type, so they must grow and
  // shrink together.
  std::vector<int32_t> typeNumbers;
  std::vector<std::string> typeNames;
  bool readingEnabled = false;
  // A stream that has run out (or refused a write) says so once; the application is ending
  // and one box is enough.
  bool transferFailureReported = false;
};

// Built on first use, so it is ready even for callers that run during static initialization.
UnitState& State() {
  static UnitState state;
  return state;
}

// Forgets the registered objects without destroying them; their Index fields keep the old values.
void ResetTable(int32_t room) {
  UnitState& s = State();
  s.table.assign(static_cast<size_t>(room), nullptr);
  if (room == 0) s.table.shrink_to_fit();
  s.count = 0;
  s.positions.clear();
}

// Destroys the previous stream, if there is one, and starts afresh with an empty table, because
// slots have meaning only within one stream. readingEnabled is left as it was.
void ReplaceStream(std::unique_ptr<TFileStream> stream) {
  UnitState& s = State();
  s.stream = std::move(stream);
  s.transferFailureReported = false;
  ResetTable(s.stream ? kTableStep : 0);
}

void ZeroFill(void* Buffer, int32_t Count) {
  if (Count > 0) std::memset(Buffer, 0, static_cast<size_t>(Count));
}

}  // namespace

// --- TBasaltObject -----------------------------------------------------------------------------

TBasaltObject::~TBasaltObject() {
  if (!gStateAlive) return;
  UnitState& s = State();
  const auto found = s.positions.find(this);
  if (found == s.positions.end()) return;
  // The slot is blanked rather than closed up, so the positions of the other objects stay right.
  s.table[static_cast<size_t>(found->second)] = nullptr;
  s.positions.erase(found);
}

void TBasaltObject::RegisterObject() {
  UnitState& s = State();
  if (s.positions.count(this) != 0) return;
  // ">=" rather than "==": after CloseStream the table has no room at all, and the entry must
  // still land inside it.
  if (s.count >= static_cast<int32_t>(s.table.size()) - 1) {
    // Growth comes one entry early, so a null always follows the last object: with room for 500,
    // the object for slot 499 first raises the room to 1000.
    s.table.resize(s.table.size() + kTableStep, nullptr);
  }
  s.table[static_cast<size_t>(s.count)] = this;
  s.positions.emplace(this, s.count);
  Index = s.count;
  ++s.count;
}

void TBasaltObject::Error(const std::string& Message) {
  FatalError("Error in an object of class " + TypeName(TypeId) + ". " + Message);
}

// The header is type, version and index, 12 bytes in all. Registering comes first because it gives
// Index the value written here.
void TBasaltObject::SaveHeader() {
  RegisterObject();
  if (!PutInteger(TypeId) || !PutInteger(FormatVersion)) return;
  PutInteger(Index);
}

// Reads the fields in the order SaveHeader writes them. Reading is switched on first, since
// TakeBytes otherwise yields only zeros.
void TBasaltObject::ReadHeader() {
  State().readingEnabled = true;
  int32_t number = 0;
  if (!TakeInteger(number)) return;
  // Error can return, and then the remaining header fields are still read, which keeps the stream
  // position in step.
  if (number != TypeId) Error("Type mismatch: received " + TypeName(number));
  int32_t version = 0;
  if (!TakeInteger(version)) return;
  Version = version;
  int32_t index = 0;
  if (!TakeInteger(index)) return;
  Index = index;
  RegisterObject();
  // RegisterObject may have replaced Index with the table slot. The stored number is put back, so
  // an object saved as 7 but registered in slot 0 keeps 7.
  Index = index;
}

// All writing ends up here. A missing stream is reported on every call, a failed write only once
// per stream.
bool TBasaltObject::PutBytes(const void* Buffer, int32_t Count) {
  UnitState& s = State();
  if (!s.stream) {
    Error("Stream not found.");
    return false;
  }
  if (Count <= 0) return true;
  const int32_t written = s.stream->Write(Buffer, Count);
  if (written == Count) return true;
  if (!s.transferFailureReported) {
    s.transferFailureReported = true;
    Error("Cannot write to the stream: " + std::to_string(written < 0 ? 0 : written) + " of " +
          std::to_string(Count) + " bytes written.");
  }
  return false;
}

// Fills the whole buffer whatever happens, so callers never see uninitialized bytes. While reading
// is disabled it succeeds with zeros and does not move the stream.
bool TBasaltObject::TakeBytes(void* Buffer, int32_t Count) {
  UnitState& s = State();
  if (!s.stream) {
    ZeroFill(Buffer, Count);
    Error("Stream not found.");
    return false;
  }
  if (Count <= 0) return true;
  if (!s.readingEnabled) {
    ZeroFill(Buffer, Count);
    return true;
  }
  int32_t got = s.stream->Read(Buffer, Count);
  if (got < 0) got = 0;
  if (got == Count) return true;
  // Keeps what arrived and clears the rest: 1 byte of 4 leaves that byte and three zeros.
  ZeroFill(static_cast<uint8_t*>(Buffer) + got, Count - got);
  ReportShortRead(got, Count);
  return false;
}

void TBasaltObject::ReportShortRead(int32_t Got, int32_t Wanted) {
  UnitState& s = State();
  if (s.transferFailureReported) return;
  // This flag also makes StreamFailed true, until another stream replaces this one.
  s.transferFailureReported = true;
  Error("Read past the end of the stream: " + std::to_string(Got) + " of " +
        std::to_string(Wanted) + " bytes read.");
}

bool TBasaltObject::TakeText(std::string& Text, int32_t Length) {
  // Memory for no more than the stream still holds: a stored length must not make a short
  // file allocate a megabyte.
  const UnitState& s = State();
  // Without a stream, or with reading disabled, the full length is assumed, so that TakeBytes
  // deals with those cases.
  const int64_t left = s.stream && s.readingEnabled ? StreamBytesLeft() : Length;
  if (left >= Length) {
    Text.assign(static_cast<size_t>(Length), '\0');
    return TakeBytes(Text.data(), Length);
  }
  Text.assign(static_cast<size_t>(left), '\0');
  const auto partial = static_cast<int32_t>(left);
  // Takes the remainder, then reports the shortfall: a length of 1000 with 10 bytes left reads 10
  // and returns false.
  if (!TakeBytes(Text.data(), partial)) return false;
  ReportShortRead(partial, Length);
  return false;
}

// Least significant byte first on any host: 78 56 34 12 becomes 0x12345678. Value is set even on
// failure, with the missing bytes as zero.
bool TBasaltObject::TakeInteger(int32_t& Value) {
  uint8_t bytes[4];
  const bool ok = TakeBytes(bytes, 4);
  Value = static_cast<int32_t>(
      static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
      static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return ok;
}

void TBasaltObject::WriteBuf(const void* Buffer, int32_t Count) {
  PutBytes(Buffer, Count);
}

void TBasaltObject::ReadBuf(void* Buffer, int32_t Count) {
  TakeBytes(Buffer, Count);
}

// Shifts an unsigned copy so that negative values keep their bit pattern: -2 is stored as FE FF FF
// FF.
bool TBasaltObject::PutInteger(int32_t Value) {
  const auto bits = static_cast<uint32_t>(Value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
  return PutBytes(bytes, 4);
}

void TBasaltObject::WriteInteger(int32_t Value) {
  PutInteger(Value);
}

void TBasaltObject::ReadInteger(int32_t& Value) {
  TakeInteger(Value);
}

void TBasaltObject::WriteBoolean(bool Value) {
  const uint8_t byte = Value ? 1 : 0;
  PutBytes(&byte, 1);
}

void TBasaltObject::ReadBoolean(bool& Value) {
  // Read as a byte: a stored 2..255 must not land in a bool's storage.
  uint8_t byte = 0;
  TakeBytes(&byte, 1);
  Value = byte != 0;
}

void TBasaltObject::WriteString(const std::string& S) {
  // Checked before the tag goes out, so a refused string leaves nothing in the stream.
  if (S.size() > static_cast<size_t>(MaxStringLength)) {
    Error("String too long: " + std::to_string(S.size()) + " symbols.");
    return;
  }
  const uint8_t tag[2] = {kTagByte, kTagByte};
  if (!PutBytes(tag, 2)) return;
  const auto length = static_cast<int32_t>(S.size());
  if (!PutInteger(length)) return;
  // "ab" takes 8 bytes in all: the two tag bytes, 02 00 00 00 and the letters. An empty string
  // ends after its length.
  PutBytes(S.data(), length);
}

void TBasaltObject::ReadString(std::string& S) {
  S.clear();
  uint8_t tag[2];
  if (!TakeBytes(tag, 2)) return;
  if (tag[0] != kTagByte || tag[1] != kTagByte) Error("String expected.");
  int32_t length = 0;
  if (!TakeInteger(length)) return;
  // Must precede TakeText, which turns the length into a size_t; a negative one would become
  // enormous.
  if (length < 0 || length > MaxStringLength) {
    Error("Wrong string length read: " + std::to_string(length));
    return;
  }
  std::string text;
  // S changes only after a complete read; on any failure it stays empty.
  if (TakeText(text, length)) S = std::move(text);
}

// Accepts a count only if the stream can still hold that many entries of EntryBytes each, with
// Reserved bytes kept for what follows. With 100 bytes left, 20 reserved and 8 per entry, 10
// passes and 11 is refused. Count is 0 on failure, so a loop over it does nothing.
bool TBasaltObject::ReadCount(int32_t& Count, int64_t EntryBytes, const std::string& What,
                              int64_t Reserved) {
  Count = 0;
  int32_t count = 0;
  if (!TakeInteger(count)) return false;
  const int64_t room = StreamBytesLeft() - std::max<int64_t>(Reserved, 0);
  if (count < 0) {
    Error("Wrong " + What + " count read: " + std::to_string(count));
    return false;
  }
  // Multiplied in 64 bits, since a large count times the entry size could overflow 32.
  if (static_cast<int64_t>(count) * std::max<int64_t>(EntryBytes, 0) > room) {
    Error("Wrong " + What + " count read: " + std::to_string(count) + ", more than the " +
          std::to_string(std::max<int64_t>(room, 0)) + " bytes left can hold");
    return false;
  }
  Count = count;
  return true;
}

// --- Unit operations ---------------------------------------------------------------------------

void OpenStream(const std::string& FileName) {
  // Lets go of the old file before opening the new one, which may have the same name.
  ReplaceStream(nullptr);
  ReplaceStream(std::make_unique<TFileStream>(FileName, fmCreate));
}

void OpenStreamForReading(const std::string& FileName) {
  ReplaceStream(nullptr);
  ReplaceStream(std::make_unique<TFileStream>(FileName, fmOpenRead));
  // Nothing here switches this off when the stream closes; BasaltBaseInitialization does.
  State().readingEnabled = true;
}

void CloseStream() {
  ReplaceStream(nullptr);
}

void RegisterType(int32_t Number, const std::string& Name) {
  UnitState& s = State();
  s.typeNumbers.push_back(Number);
  s.typeNames.push_back(Name);
}

std::string TypeName(int32_t Number) {
  const UnitState& s = State();
  for (size_t i = 0; i < s.typeNumbers.size(); ++i) {
    // The first match wins, so registering a number again does not change its name.
    if (s.typeNumbers[i] == Number) return s.typeNames[i];
  }
  return "UnknownType";
}

namespace {
// Top of a stack of traps linked through FOuter. Each destructor restores the outer one, so traps
// must end in the reverse order of their creation.
TStreamErrorTrap* gInnermostTrap = nullptr;
int gFatalErrors = 0;
}  // namespace

TStreamErrorTrap::TStreamErrorTrap() : FOuter(gInnermostTrap) { gInnermostTrap = this; }
TStreamErrorTrap::~TStreamErrorTrap() { gInnermostTrap = FOuter; }

void TStreamErrorTrap::Catch(const std::string& Message) {
  // Keeps the first message, as later ones often follow from it. An empty one gets a text, because
  // an empty FMessage means that nothing was caught.
  if (FMessage.empty()) FMessage = Message.empty() ? std::string("error") : Message;
}

int FatalErrorCount() { return gFatalErrors; }

// Returns to its caller in either case, so code after a call must cope with going on. A trapped
// error is neither counted nor shown.
void FatalError(const std::string& Message) {
  if (gInnermostTrap != nullptr) {
    gInnermostTrap->Catch(Message);
    return;
  }
  ++gFatalErrors;
  ReportError(Message);
  ShowMessage(Message);
  if (Application != nullptr) Application->Terminate();
}

bool ReadingEnabled() {
  return State().readingEnabled;
}

bool StreamFailed() {
  const UnitState& s = State();
  // Having no stream counts as failure. Among errors, only short reads and failed writes do, not a
  // wrong type or count.
  return !s.stream || s.transferFailureReported;
}

int64_t StreamBytesLeft() {
  const UnitState& s = State();
  if (!s.stream) return 0;
  const int64_t position = s.stream->Position();
  // A negative position gives 0, and so does one beyond the end.
  return position < 0 ? 0 : std::max<int64_t>(s.stream->Size() - position, 0);
}

TFileStream* ObjectStream() {
  return State().stream.get();
}

int32_t ObjectTableCount() {
  return State().count;
}

int32_t ObjectTableRoom() {
  return static_cast<int32_t>(State().table.size());
}

void BasaltBaseInitialization() {
  // Clearing first lets this be called repeatedly without piling up type entries.
  BasaltBaseFinalization();
  UnitState& s = State();
  ResetTable(kTableStep);
  s.readingEnabled = false;
  // These take registry places 0 to 99, so the named types start at 100, and TypeName(0) gives an
  // empty name instead of "UnknownType".
  for (int i = 0; i < kBlankTypes; ++i) RegisterType(0, "");
  RegisterType(1, "TVornGameObject");
  RegisterType(2, "TVornGameWorld");
  RegisterType(3, "TVornTile");
}

void BasaltBaseFinalization() {
  UnitState& s = State();
  // Also empties the object table and gives up its room.
  ReplaceStream(nullptr);
  s.typeNumbers.clear();
  s.typeNames.clear();
  s.typeNumbers.shrink_to_fit();
  s.typeNames.shrink_to_fit();
}
