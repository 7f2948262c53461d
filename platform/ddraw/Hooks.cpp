// Hook state, live-object counts and the display format outside exclusive mode.
#include <algorithm>
#include <deque>
#include <map>

#include "platform/ddraw/DDrawInternal.h"
#include "platform/ddraw/DDrawTestHooks.h"

namespace ddraw {
namespace detail {
namespace {

// Two kinds of state live here: what tests have asked for, which ResetHooks clears, and the record
// of live objects, which it leaves alone.
struct HookState {
  // One first-in, first-out queue per operation name. The transparent comparison lets find take a
  // const char* without building a string.
  std::map<std::string, std::deque<HRESULT>, std::less<>> failures;
  int stillDrawing = 0;
  PixelFormat defaultFormat;
  // Not owned: surfaces enter in their constructor and leave in their destructor.
  std::vector<Surface*> surfaces;
  int directDraws = 0;
  int clippers = 0;
};

// A function-local static is built on first use, so the order of static initialisation across
// files does not matter.
HookState& State() {
  static HookState state;
  return state;
}

}  // namespace

// With 16 bits, 0xF800, 0x07E0 and 0x001F pass, while 0xF800, 0x0FE0 and 0x001F fail because the
// first two share bit 0x0800.
std::optional<PixelFormat> MakeFormat(int bits, uint32_t red, uint32_t green, uint32_t blue) {
  if (bits == 24 || bits == 32) return PixelFormat{bits, 0x00FF0000, 0x0000FF00, 0x000000FF};
  if (bits != 16) return std::nullopt;
  // Three non-empty, disjoint masks inside 16 bits.
  if (red == 0 || green == 0 || blue == 0 || ((red | green | blue) & ~0xFFFFu) != 0 ||
      (red & green) != 0 || (red & blue) != 0 || (green & blue) != 0) {
    return std::nullopt;
  }
  return PixelFormat{16, red, green, blue};
}

// Sets DDPF_RGB alone, so the result passes the format check in CreateSurface when a caller hands
// it back.
DDPIXELFORMAT ToDDPixelFormat(const PixelFormat& format) {
  DDPIXELFORMAT pf;
  pf.dwSize = sizeof(DDPIXELFORMAT);
  pf.dwFlags = DDPF_RGB;
  pf.dwRGBBitCount = static_cast<DWORD>(format.bits);
  pf.dwRBitMask = format.red;
  pf.dwGBitMask = format.green;
  pf.dwBBitMask = format.blue;
  return pf;
}

// Total of codes waiting over all operations. FailNext, TakeQueuedFailure and ResetHooks must keep
// it in step with the queues.
int queuedFailures = 0;

HRESULT TakeQueuedFailure(const char* operation) {
  auto it = State().failures.find(operation);
  // A drained queue stays in the map, so finding the name is not enough.
  if (it == State().failures.end() || it->second.empty()) return S_OK;
  const HRESULT code = it->second.front();
  it->second.pop_front();
  --queuedFailures;
  return code;
}

// Blt and Flip ask only after their lost and busy checks, so calls refused there use up none of
// the count.
bool TakeStillDrawing() {
  if (State().stillDrawing <= 0) return false;
  --State().stillDrawing;
  return true;
}

PixelFormat DefaultDisplayFormat() {
  return State().defaultFormat;
}

void RegisterSurface(Surface* surface) {
  State().surfaces.push_back(surface);
}
void UnregisterSurface(Surface* surface) {
  std::erase(State().surfaces, surface);
}
void CountDirectDraw(int delta) {
  State().directDraws += delta;
}
void CountClipper(int delta) {
  State().clippers += delta;
}

bool ValidDescSize(DWORD size) {
  return size == kDDSurfaceDesc2Size || size == sizeof(DDSURFACEDESC2);
}

}  // namespace detail

void LoseAllSurfaces() {
  for (detail::Surface* surface : detail::State().surfaces) surface->MarkLost();
}

// Replaces the count instead of adding to it: StillDrawing(3) followed by StillDrawing(1) leaves
// one. Negative values become zero.
void StillDrawing(int n) {
  detail::State().stillDrawing = std::max(n, 0);
}

// The name is not checked; one that no call uses stays queued until ResetHooks.
void FailNext(const std::string& operation, HRESULT code) {
  detail::State().failures[operation].push_back(code);
  ++detail::queuedFailures;
}

// Surfaces already lost stay lost, and surfaces already made keep their format.
void ResetHooks() {
  detail::State().failures.clear();
  detail::queuedFailures = 0;
  detail::State().stillDrawing = 0;
  detail::State().defaultFormat = detail::PixelFormat{};
}

bool SetDefaultDisplayFormat(int bits, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  const auto format = detail::MakeFormat(bits, redMask, greenMask, blueMask);
  if (!format) return false;
  detail::State().defaultFormat = *format;
  return true;
}

int LiveDirectDrawObjects() {
  return detail::State().directDraws;
}
// A flipping primary and its back buffer count as two.
int LiveSurfaces() {
  return static_cast<int>(detail::State().surfaces.size());
}
int LiveClippers() {
  return detail::State().clippers;
}

}  // namespace ddraw
