// Hook state and live-object counts.
#include <deque>
#include <map>

#include "platform/dsound/DSoundInternal.h"
#include "platform/dsound/DSoundTestHooks.h"

namespace dsound {
namespace detail {
namespace {

// Keeps one process-wide queue of result codes per operation name and the counts of live objects.
// FailNext appends a code and TakeQueuedFailure hands it to the next call of that name, while
// constructors and destructors move the counts.
struct HookState {
  // std::less<> lets find take a const char* without building a string.
  std::map<std::string, std::deque<HRESULT>, std::less<>> failures;
  int directSounds = 0;
  int buffers = 0;
};

HookState& State() {
  static HookState state;
  return state;
}

}  // namespace

HRESULT TakeQueuedFailure(const char* operation) {
  auto it = State().failures.find(operation);
  // A drained queue stays in the map, so an empty one also means no failure.
  if (it == State().failures.end() || it->second.empty()) return S_OK;
  const HRESULT code = it->second.front();
  it->second.pop_front();
  return code;
}

void CountDirectSound(int delta) { State().directSounds += delta; }
void CountBuffer(int delta) { State().buffers += delta; }

}  // namespace detail

void FailNext(const std::string& operation, HRESULT code) {
  detail::State().failures[operation].push_back(code);
}

// The counts are kept, since they follow objects that may still be alive.
void ResetHooks() { detail::State().failures.clear(); }

int LiveDirectSoundObjects() { return detail::State().directSounds; }
int LiveSoundBuffers() { return detail::State().buffers; }

}  // namespace dsound
