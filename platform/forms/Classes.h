// Components with owners, and binary file streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/SysUtils.h"

// A component belongs to its owner, which destroys it. Components are made with
// CreateComponent<T>(owner, ...), which hands the new component to the owner.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  std::string Name;
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;

  // Takes ownership of a component whose owner is this one.
  void InsertComponent(std::unique_ptr<TComponent> Component);
  // Gives up ownership without destroying (the caller takes it).
  std::unique_ptr<TComponent> RemoveComponent(TComponent* Component);

 private:
  TComponent* FOwner;
  std::vector<std::unique_ptr<TComponent>> FComponents;
};

template <class T, class... Args>
T* CreateComponent(TComponent* Owner, Args&&... args) {
  auto component = std::make_unique<T>(Owner, std::forward<Args>(args)...);
  T* result = component.get();
  if (Owner != nullptr) {
    Owner->InsertComponent(std::move(component));
  } else {
    component.release();  // an ownerless component is the caller's to delete
  }
  return result;
}

// Stream modes.
constexpr uint16_t fmCreate = 0xFF00;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareDenyNone = 0x0040;

constexpr int soFromBeginning = 0;
constexpr int soFromCurrent = 1;
constexpr int soFromEnd = 2;

class TStream : public TObject {
 public:
  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, int Origin) = 0;
  // Read or write exactly Count bytes, else EReadError "Stream read error" /
  // EWriteError "Stream write error".
  void ReadBuffer(void* Buffer, int32_t Count);
  void WriteBuffer(const void* Buffer, int32_t Count);
  int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t Value) { Seek(Value, soFromBeginning); }
  int64_t Size();
};

// A file opened as a stream. fmCreate creates (or empties) the file for reading and writing;
// a failure raises EFCreateError "Cannot create file <name>" or EFOpenError
// "Cannot open file <name>".
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& FileName, uint16_t Mode);
  ~TFileStream() override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, int Origin) override;
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
  std::FILE* FFile = nullptr;
  bool FCanRead = false;
  bool FCanWrite = false;
};
