// Key transitions in the order the window system takes them from the host, for readers that
// must see every press and release, not only the keys' state when they look (the keyboard
// device's buffered data): a key pressed and released between two looks is not lost.
#pragma once

namespace win {

// Called once per host key event, with the host key code and whether the key went down.
using KeyEventObserver = void (*)(int hostKey, bool down);
// Installs the one observer (null: none); returns the one installed before.
KeyEventObserver SetKeyEventObserver(KeyEventObserver observer);
// The message queue tells the observer of each key event as it takes it from the host.
void NotifyKeyEvent(int hostKey, bool down);

}  // namespace win
