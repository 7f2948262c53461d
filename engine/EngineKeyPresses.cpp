// "Pressed since the last frame": the keyboard's buffered presses taken before each world
// update, beside the key states that ReadKeyboard takes, so a tap shorter than a frame is seen.
#include <iterator>

#include "engine/Vorn2dEngine.h"

namespace {

// The buffer InitKeyboard asks for holds 16 events; one read takes them all.
constexpr DWORD kBufferedEvents = 16;

}  // namespace

bool TVorn2dEngine::KeyPressedSinceLastFrame(int Key) const {
  if (Key < 0 || Key >= static_cast<int>(FKeysPressed.size())) return false;
  return FFocusedEdit == nullptr && FKeysPressed.test(static_cast<size_t>(Key));
}

// Only reads: a lost or unacquired keyboard is taken back by ReadKeyboard, as before, so the
// game's key states behave as they always did.
void TVorn2dEngine::TakeTransition(uint8_t Key, bool Down) {
  FFrameTransitions.push_back({Key, Down});
  if (Key == DIK_LSHIFT || Key == DIK_RSHIFT) FShiftHeld = Down;
  if (!Down) return;
  FKeysPressed.set(Key);
  FKeyPressQueue.push_back({Key, FShiftHeld});
}

std::vector<TVorn2dEngine::TKeyTransition> TVorn2dEngine::TakeFrameKeyTransitions() {
  std::vector<TKeyTransition> taken;
  taken.swap(FFrameTransitions);
  return taken;
}

void TVorn2dEngine::ReplayKeyTransitions(const std::vector<TKeyTransition>& Transitions) {
  FReplaying = true;
  FReplayPending.insert(FReplayPending.end(), Transitions.begin(), Transitions.end());
}

void TVorn2dEngine::TakeKeyPresses() {
  FKeysPressed.reset();
  FKeyPressQueue.clear();
  if (FReplaying) {
    // The recording stands in for the keyboard: its transitions, and the states they leave.
    for (const TKeyTransition& t : FReplayPending) {
      FReplayKeys.set(t.Key, t.Down);
      TakeTransition(t.Key, t.Down);
    }
    FReplayPending.clear();
    return;
  }
  if (!FKeyboard) return;
  DIDEVICEOBJECTDATA records[kBufferedEvents];
  for (;;) {
    DWORD count = kBufferedEvents;
    const HRESULT hr = FKeyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0);
    if (FAILED(hr)) return;
    for (DWORD i = 0; i < count; ++i) {
      TakeTransition(static_cast<uint8_t>(records[i].dwOfs & 0xFF),
                     (records[i].dwData & 0x80) != 0);
    }
    if (hr == DI_BUFFEROVERFLOW) {
      // Events were lost: a key that is down now went down at some time since the last frame.
      uint8_t state[256] = {};
      if (SUCCEEDED(FKeyboard->GetDeviceState(sizeof state, state))) {
        for (size_t code = 0; code < std::size(state); ++code) {
          if ((state[code] & 0x80) != 0) FKeysPressed.set(code);
        }
      }
    }
    if (count < kBufferedEvents) return;
  }
}

void TVorn2dEngine::DropInputTakenWhilePaused() {
  FKeysPressed.reset();
  FKeyPressQueue.clear();
  FMousePressPending.reset();
  FMouseReleasePending.reset();
  if (!FKeyboard) return;
  DIDEVICEOBJECTDATA records[kBufferedEvents];
  for (;;) {
    DWORD count = kBufferedEvents;
    if (FAILED(FKeyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records, &count, 0))) return;
    if (count < kBufferedEvents) return;
  }
}
