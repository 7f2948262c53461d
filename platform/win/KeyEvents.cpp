// The one observer of key events taken from the host.
#include "platform/win/KeyEvents.h"

namespace win {
namespace {

KeyEventObserver gObserver = nullptr;

}  // namespace

KeyEventObserver SetKeyEventObserver(KeyEventObserver observer) {
  const KeyEventObserver previous = gObserver;
  gObserver = observer;
  return previous;
}

void NotifyKeyEvent(int hostKey, bool down) {
  if (gObserver != nullptr) gObserver(hostKey, down);
}

}  // namespace win
