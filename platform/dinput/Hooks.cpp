// Hook state and live-object counts.
#include <algorithm>
#include <deque>
#include <map>
#include <vector>

#include "platform/dinput/DInputInternal.h"
#include "platform/dinput/DInputTestHooks.h"

namespace dinput {
namespace detail {
namespace {

// Keeps one process-wide record of queued failures, live devices and the DirectInput object count.
// Tests fill the failure queues through FailNext, and the DirectInput calls drain them through
// TakeFailure. Constructors and destructors keep the device list and the count current.
struct HookState {
  std::map<std::string, std::deque<HRESULT>, std::less<>> failures;
  std::vector<KeyboardDevice*> devices;
  int directInputs = 0;
};

HookState& State() {
  // Built on first use, so it is ready whichever caller comes first.
  static HookState state;
  return state;
}

}  // namespace

HRESULT TakeFailure(const char* operation) {
  auto it = State().failures.find(operation);
  // A drained queue stays in the map, so an empty one also means no failure.
  if (it == State().failures.end() || it->second.empty()) return S_OK;
  const HRESULT code = it->second.front();
  it->second.pop_front();
  return code;
}

void RegisterDevice(KeyboardDevice* device) {
  State().devices.push_back(device);
}
void UnregisterDevice(KeyboardDevice* device) {
  std::erase(State().devices, device);
}
void CountDirectInput(int delta) {
  State().directInputs += delta;
}
const std::vector<KeyboardDevice*>& LiveDevices() {
  return State().devices;
}

}  // namespace detail

void LoseKeyboard(int acquireFailures) {
  for (detail::KeyboardDevice* device : detail::State().devices) {
    // A negative count becomes 0, so the next Acquire can succeed at once.
    device->Lose(std::max(acquireFailures, 0));
  }
}

void FailNext(const std::string& operation, HRESULT code) {
  detail::State().failures[operation].push_back(code);
}

void ResetHooks() {
  detail::State().failures.clear();
}

int LiveDirectInputObjects() {
  return detail::State().directInputs;
}
int LiveInputDevices() {
  return static_cast<int>(detail::State().devices.size());
}

}  // namespace dinput
