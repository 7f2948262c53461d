// The message queue: host events become window messages, WM_PAINT is made for invalidated
// windows when nothing else waits, and waiting blocks in the host instead of spinning.
#include <algorithm>
#include <cstdint>
#include <deque>

#include "platform/host/Host.h"
#include "platform/host/SessionEnd.h"
#include "platform/win/KeyEvents.h"
#include "platform/win/WindowRecords.h"

namespace win {
namespace {

// Feeds the program's message loop: PeekMessage and the two waits first pump host events, which
// are turned into queued messages or into flags on window records. PeekMessage then looks in a
// fixed order: queued messages, a due WM_PAINT, and last the quit flag. Paint and quit are kept as
// state instead of queue entries, so they wait behind posted messages and do not pile up when
// asked for twice. The waits use the same three sources to decide whether to block.
struct QueueState {
  std::deque<MSG> messages;
  bool quitPosted = false;
  int quitCode = 0;
};

QueueState& Queue() {
  static QueueState state;
  return state;
}

UINT MouseMessage(host::MouseButton button, bool down) {
  switch (button) {
    case host::MouseButton::Left:
      return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case host::MouseButton::Right:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case host::MouseButton::Middle:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
  }
  return WM_NULL;
}

// The time is taken when the message is queued, so it tells when the event was pumped, not when
// the program reads it.
void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  Queue().messages.push_back(msg);
}

// A signal or a lost display: every shown window is closed as by its close box, and the quit
// that follows ends the message loop even if a window refused to close.
void TakeSessionEnd() {
  if (!host::TakeEndRequest()) return;
  for (HWND hwnd : TopLevelWindows()) {
    // The handles come fresh from the records, so Lookup finds each one here.
    if (Lookup(hwnd)->visible) Post(hwnd, WM_CLOSE, 0, 0);
  }
  // Quit is a flag that PeekMessage reads after the queue, so the WM_CLOSE messages posted above
  // are handed out first.
  PostQuitMessage(0);
}

// Turns every pending host event into a message.
void PumpHostEvents() {
  TakeSessionEnd();
  host::Host& h = host::CurrentHost();
  host::HostEvent event;
  while (h.PollEvent(event)) {
    HWND hwnd = FindByHostWindow(event.window);
    switch (event.type) {
      case host::HostEvent::Type::KeyDown:
      case host::HostEvent::Type::KeyUp: {
        const bool down = event.type == host::HostEvent::Type::KeyDown;
        // The observer hears of the key even when no window matches the event.
        NotifyKeyEvent(event.key, down);
        Post(hwnd, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(event.key), 0);
        break;
      }
      case host::HostEvent::Type::MouseDown:
      case host::HostEvent::Type::MouseUp: {
        // While a window holds the capture, the mouse belongs to it.
        HWND target = GetCapture() ? GetCapture() : hwnd;
        // With no capture and no matching window the click is dropped; a key event would still be
        // posted, with a null window.
        if (target == nullptr) break;
        Post(target, MouseMessage(event.button, event.type == host::HostEvent::Type::MouseDown),
             0, MAKELPARAM(event.x, event.y));
        break;
      }
      case host::HostEvent::Type::MouseMove: {
        HWND target = GetCapture() ? GetCapture() : hwnd;
        if (target != nullptr) Post(target, WM_MOUSEMOVE, 0, MAKELPARAM(event.x, event.y));
        break;
      }
      case host::HostEvent::Type::WindowMoved:
        if (hwnd == nullptr) break;
        // The record is moved before WM_MOVE is queued, so a handler that asks for the rectangle
        // gets the new place.
        UpdateFromHostMove(hwnd, event.x, event.y);
        Post(hwnd, WM_MOVE, 0, MAKELPARAM(event.x, event.y));
        break;
      case host::HostEvent::Type::WindowExposed:
        // The pixels are still good, so showing them again is enough and no WM_PAINT is made.
        if (hwnd != nullptr) MarkWindowDirty(hwnd);
        break;
      case host::HostEvent::Type::PictureLost:
        if (hwnd != nullptr) {
          // Here the content itself is gone: the program must draw again, and the result must then
          // be shown.
          InvalidateRect(hwnd, nullptr, TRUE);
          MarkWindowDirty(hwnd);
        }
        break;
      case host::HostEvent::Type::CloseRequested:
        if (hwnd != nullptr) Post(hwnd, WM_CLOSE, 0, 0);
        break;
      case host::HostEvent::Type::Quit:
        PostQuitMessage(0);
        break;
    }
  }
}

// A null hwnd accepts messages of any window, and 0, 0 accepts any message. Otherwise both ends
// count: WM_MOUSEMOVE to WM_MBUTTONUP (0x0200 to 0x0208) takes both of those.
bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (hwnd != nullptr && msg.hwnd != hwnd) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return msg.message >= filterMin && msg.message <= filterMax;
}

// A hidden window keeps its needsPaint flag and is reported once it is visible.
HWND WindowNeedingPaint() {
  for (HWND hwnd : TopLevelWindows()) {
    HWND__* w = Lookup(hwnd);
    if (w->needsPaint && w->visible) return hwnd;
  }
  return nullptr;
}

bool AnythingPending() {
  return !Queue().messages.empty() || Queue().quitPosted || WindowNeedingPaint() != nullptr;
}

}  // namespace

// A handle is the record's address, which a later window may get again; a message left behind
// could then reach the wrong window.
void ForgetMessagesFor(HWND hwnd) {
  auto& messages = Queue().messages;
  messages.erase(std::remove_if(messages.begin(), messages.end(),
                                [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                 messages.end());
}

}  // namespace win

DWORD GetTickCount() {
  // Whole steps are counted first, then scaled: 50,000 µs is 3 steps, and 3 * 1000 / 64 gives 46.
  // Dividing 1000 by 64 first would give 45 and drift further with time.
  const uint64_t steps = host::CurrentHost().NowMicros() / kTickMicros;
  return static_cast<DWORD>(steps * 1000 / 64);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMessage) {
  if (msg == nullptr) return FALSE;
  win::PumpHostEvents();
  auto& queue = win::Queue();
  for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
    if (!win::Matches(*it, hwnd, filterMin, filterMax)) continue;
    *msg = *it;
    // Erasing invalidates the iterator, so the message is copied out before and the loop is left
    // right after.
    if (removeMessage & PM_REMOVE) queue.messages.erase(it);
    return TRUE;
  }
  if (HWND painted = win::WindowNeedingPaint();
      painted != nullptr && (hwnd == nullptr || hwnd == painted) &&
      (filterMin == 0 || (WM_PAINT >= filterMin && WM_PAINT <= filterMax))) {
    *msg = MSG{};
    msg->hwnd = painted;
    msg->message = WM_PAINT;
    msg->time = GetTickCount();
    // Merely peeking leaves the paint due, so it is reported again next time.
    if (removeMessage & PM_REMOVE) win::Lookup(painted)->needsPaint = false;
    return TRUE;
  }
  // Quit goes to callers that name no window, whatever their message range.
  if (queue.quitPosted && hwnd == nullptr) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(queue.quitCode);
    if (removeMessage & PM_REMOVE) queue.quitPosted = false;
    return TRUE;
  }
  return FALSE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted and queued as it is; a handle without a record is refused.
  if (hwnd != nullptr && win::Lookup(hwnd) == nullptr) return FALSE;
  win::Post(hwnd, message, wParam, lParam);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  win::Queue().quitPosted = true;
  win::Queue().quitCode = exitCode;
}

void WaitMessageOrTick(DWORD lastTick) {
  host::Host& h = host::CurrentHost();
  win::PumpHostEvents();
  if (win::AnythingPending() || GetTickCount() != lastTick) return;
  // The start of the next timer step: at 20,000 µs one step is complete, so the wait ends at
  // 31,250 µs.
  const uint64_t nextStep = (h.NowMicros() / kTickMicros + 1) * kTickMicros;
  h.WaitUntil(nextStep);
  win::PumpHostEvents();
}

int ExitStatusAfterSession(int status) { return host::SessionExitStatus(status); }

BOOL WaitMessage() {
  host::Host& h = host::CurrentHost();
  win::PumpHostEvents();
  // A wake-up need not bring a message, since an exposed window only gets marked dirty; hence the
  // loop.
  while (!win::AnythingPending()) {
    h.WaitUntil(UINT64_MAX);
    win::PumpHostEvents();
  }
  return TRUE;
}
