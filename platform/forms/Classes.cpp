// Component ownership and file streams.
#include "platform/forms/Classes.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/win/FileNames.h"

// Implements a tree of components that own their children, and streams over C files. A component
// keeps its children in insertion order and destroys them in reverse. TStream builds exact-count
// transfers and Size on the virtual Read, Write and Seek, which TFileStream supplies with stdio
// calls. Opening reports failure by exception, while Read and Write return the byte count and Seek
// returns -1.
TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {}

TComponent::~TComponent() {
  // Later components may refer to earlier ones (a control to its parent), so the newest goes
  // first.
  while (!FComponents.empty()) {
    // Taken out of the list before it is destroyed, so code run by its destructor no longer finds
    // it among the owner's components.
    std::unique_ptr<TComponent> last = std::move(FComponents.back());
    FComponents.pop_back();
    last.reset();
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) return nullptr;
  return FComponents[static_cast<size_t>(Index)].get();
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> Component) {
  if (Component) FComponents.push_back(std::move(Component));
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent* Component) {
  auto it = std::find_if(FComponents.begin(), FComponents.end(),
                         [Component](const auto& c) { return c.get() == Component; });
  if (it == FComponents.end()) return nullptr;
  // The slot is emptied first, so erase destroys only a null pointer. The component's Owner()
  // still names this one afterwards.
  std::unique_ptr<TComponent> result = std::move(*it);
  FComponents.erase(it);
  return result;
}

std::string FormatFloat2(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

void TStream::ReadBuffer(void* Buffer, int32_t Count) {
  // A zero count succeeds without calling Read, so the buffer may then be null.
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, int32_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError("Stream write error");
}

int64_t TStream::Size() {
  const int64_t position = Seek(0, soFromCurrent);
  const int64_t size = Seek(0, soFromEnd);
  // Puts the position back, so asking for the size does not disturb the next read or write.
  Seek(position, soFromBeginning);
  return size;
}

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode)
    : FFileName(FileName) {
  const std::string path = win::ResolveFileName(FileName);
  // Compared whole, before masking: 0xFF00 & 3 is 0, which would look like fmOpenRead.
  if (Mode == fmCreate) {
    FFile = std::fopen(path.c_str(), "w+b");
    if (FFile == nullptr) throw EFCreateError("Cannot create file " + FileName);
    FCanRead = FCanWrite = true;
    return;
  }
  // Keeps the two access bits and drops share flags: fmOpenReadWrite | fmShareDenyNone is 0x0042,
  // giving 2.
  const uint16_t access = Mode & 0x0003;
  // Neither mode creates a missing file. Write-only access also opens with "r+b", which keeps the
  // contents; FCanRead is what then refuses reads.
  FFile = std::fopen(path.c_str(), access == fmOpenRead ? "rb" : "r+b");
  if (FFile == nullptr) throw EFOpenError("Cannot open file " + FileName);
  FCanRead = access != fmOpenWrite;
  FCanWrite = access != fmOpenRead;
}

TFileStream::~TFileStream() {
  if (FFile != nullptr) std::fclose(FFile);
}

int32_t TFileStream::Read(void* Buffer, int32_t Count) {
  if (!FCanRead || Count <= 0 || Buffer == nullptr) return 0;
  // A write followed by a read needs a positioning call in between.
  std::fseek(FFile, 0, SEEK_CUR);
  return static_cast<int32_t>(std::fread(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int32_t TFileStream::Write(const void* Buffer, int32_t Count) {
  if (!FCanWrite || Count <= 0 || Buffer == nullptr) return 0;
  // The same positioning rule applies to a write that follows a read.
  std::fseek(FFile, 0, SEEK_CUR);
  return static_cast<int32_t>(std::fwrite(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Seek(int64_t Offset, int Origin) {
  // An origin other than current or end counts from the beginning.
  const int whence = Origin == soFromCurrent ? SEEK_CUR : Origin == soFromEnd ? SEEK_END : SEEK_SET;
  if (fseeko(FFile, static_cast<off_t>(Offset), whence) != 0) return -1;
  return static_cast<int64_t>(ftello(FFile));
}
