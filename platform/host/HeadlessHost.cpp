// The headless host: virtual clock with scheduled actions, scripted input, windows as pictures
// in memory, and the composed screen.
#include "platform/host/HeadlessHost.h"

#include <algorithm>
#include <limits>

namespace host {
namespace {

// A tick is a whole number of microseconds, so 64 of them make exactly 1000000 and repeated steps
// gather no rounding error.
constexpr uint64_t kMicrosPerTick = 15625;  // the system timer's 1000/64 ms

// Guards each index into keys_, which the constructor sizes to kHostKeyCount and nothing resizes.
bool ValidKey(int hostKey) {
  return hostKey >= 0 && hostKey < kHostKeyCount;
}

}  // namespace

HeadlessHost::HeadlessHost(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      workArea_{0, 0, screenWidth, screenHeight},
      keys_(kHostKeyCount, false) {}

HeadlessHost::~HeadlessHost() = default;

// --- Clock ------------------------------------------------------------------------------------

uint64_t HeadlessHost::NowMicros() {
  return now_;
}

bool HeadlessHost::RunNextDueAction(uint64_t upTo) {
  // Actions scheduled in the past are due at once, however early the limit.
  uint64_t limit = std::max(upTo, now_);
  // The end iterator stands for "nothing due found yet". The list is unsorted, so each call scans
  // all of it.
  auto next = scheduled_.end();
  for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it) {
    if (it->at > limit) continue;
    // The earliest time wins, and equal times run in the order they were scheduled: of two actions
    // at 500, the one with the lower order goes first.
    if (next == scheduled_.end() || it->at < next->at ||
        (it->at == next->at && it->order < next->order)) {
      next = it;
    }
  }
  if (next == scheduled_.end()) return false;
  // Take it out first: the action may schedule more and reallocate the list.
  Scheduled due = std::move(*next);
  scheduled_.erase(next);
  // The clock moves before the action runs, so the action reads its own due time from NowMicros().
  // For an overdue action SetNow does nothing and the clock stays.
  SetNow(due.at);
  due.action();
  return true;
}

void HeadlessHost::RunDueActions(uint64_t upTo) {
  // The list is searched afresh each round, so an action scheduled by another one still runs here
  // if it falls due by upTo. One that reschedules itself must name a later time, or this never
  // ends.
  while (RunNextDueAction(upTo)) {
  }
}

void HeadlessHost::WaitUntil(uint64_t untilMicros) {
  const uint64_t start = now_;
  // Events are checked before each action. With actions at 100 and 200 and a wait until 300, if
  // the first queues a key the wait returns at 100 and the second stays scheduled. An event
  // already pending returns at once, before even overdue actions.
  while (events_.empty() && RunNextDueAction(untilMicros)) {
  }
  if (events_.empty()) {
    // With this limit the loop above has used up every action. The clock is left alone, as moving
    // it to the limit would mix audio for all that time.
    if (untilMicros == std::numeric_limits<uint64_t>::max()) {
      // Nothing could ever wake this wait: end the session rather than hang.
      PushEvent(HostEvent{});
    } else {
      SetNow(untilMicros);
    }
  }
  waitedMicros_ += now_ - start;
}

void HeadlessHost::AdvanceMicros(uint64_t micros) {
  // The target is fixed before any action runs. Unlike WaitUntil, pending events don't stop the
  // advance.
  const uint64_t target = now_ + micros;
  RunDueActions(target);
  SetNow(target);
}

void HeadlessHost::SetNow(uint64_t micros) {
  // Times already passed are ignored, which lets callers hand in overdue times or limits
  // unchecked.
  if (micros <= now_) return;
  // Mixing comes first, so while the source renders this stretch NowMicros() still gives the old
  // time.
  MixAudioUpTo(micros);
  now_ = micros;
}

void HeadlessHost::AdvanceTicks(int ticks) {
  // The test also keeps a negative count from turning into a huge unsigned one.
  if (ticks > 0) AdvanceMicros(static_cast<uint64_t>(ticks) * kMicrosPerTick);
}

void HeadlessHost::ScheduleAt(uint64_t atMicros, std::function<void()> action) {
  // Nothing runs here, even for a time already past. The growing order number settles ties in
  // RunNextDueAction.
  scheduled_.push_back({atMicros, scheduleOrder_++, std::move(action)});
}

// --- Input ------------------------------------------------------------------------------------

bool HeadlessHost::PollEvent(HostEvent& event) {
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

void HeadlessHost::PushEvent(const HostEvent& event) {
  events_.push_back(event);
}

bool HeadlessHost::KeyDown(int hostKey) const {
  // The state is the one set by the latest press or release, even if its event is still waiting in
  // the queue. Keys out of range read as up.
  return ValidKey(hostKey) && keys_[static_cast<size_t>(hostKey)];
}

void HeadlessHost::PressKey(int hostKey) {
  if (!ValidKey(hostKey)) return;
  // A press of a key already down queues another KeyDown; repeats are not filtered.
  keys_[static_cast<size_t>(hostKey)] = true;
  HostEvent event;
  event.type = HostEvent::Type::KeyDown;
  event.key = hostKey;
  PushEvent(event);
}

void HeadlessHost::ReleaseKey(int hostKey) {
  if (!ValidKey(hostKey)) return;
  keys_[static_cast<size_t>(hostKey)] = false;
  HostEvent event;
  event.type = HostEvent::Type::KeyUp;
  event.key = hostKey;
  PushEvent(event);
}

void HeadlessHost::MouseDownAt(int window, MouseButton button, int x, int y) {
  PushEvent({HostEvent::Type::MouseDown, window, 0, button, x, y});
}

void HeadlessHost::MouseUpAt(int window, MouseButton button, int x, int y) {
  PushEvent({HostEvent::Type::MouseUp, window, 0, button, x, y});
}

void HeadlessHost::DragWindowTo(int window, int x, int y) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  // The position is stored before the event is queued, so whoever polls it finds the window
  // already there. MoveNativeWindow, the program's own move, queues nothing.
  it->second.x = x;
  it->second.y = y;
  PushEvent({HostEvent::Type::WindowMoved, window, 0, MouseButton::Left, x, y});
}

void HeadlessHost::ClickCloseBox(int window) {
  if (windows_.count(window) == 0) return;
  // The window stays until the program answers the request with DestroyNativeWindow.
  PushEvent({HostEvent::Type::CloseRequested, window, 0, MouseButton::Left, 0, 0});
}

// --- Screen and windows -----------------------------------------------------------------------

HostRect HeadlessHost::ScreenRect() const {
  return {0, 0, screenWidth_, screenHeight_};
}

HostRect HeadlessHost::WorkArea() const {
  return workArea_;
}

void HeadlessHost::SetWorkArea(const HostRect& area) {
  // Only WorkArea() reports this; ComposeScreen still draws over the whole screen.
  workArea_ = area;
}

int HeadlessHost::CreateNativeWindow(const std::string& caption, int x, int y, int width,
                                     int height) {
  // Ids start at 1 and are not reused, so the id of a destroyed window finds nothing rather than a
  // newer window. The new window stays hidden until ShowNativeWindow.
  int id = nextWindow_++;
  WindowState& w = windows_[id];
  w.caption = caption;
  w.x = x;
  w.y = y;
  w.width = width;
  w.height = height;
  return id;
}

void HeadlessHost::DestroyNativeWindow(int window) {
  // This frees the picture too, so pointers from NativePicture end here. Events already queued for
  // the window remain.
  windows_.erase(window);
}

void HeadlessHost::SetNativeCaption(int window, const std::string& caption) {
  if (WindowState* w = Find(window)) w->caption = caption;
}

void HeadlessHost::MoveNativeWindow(int window, int x, int y) {
  if (WindowState* w = Find(window)) {
    w->x = x;
    w->y = y;
  }
}

void HeadlessHost::ResizeNativeWindow(int window, int width, int height) {
  if (WindowState* w = Find(window)) {
    // The picture keeps its old size until NativePicture is asked for another one; meanwhile
    // ComposeScreen crops it or fills the rest with black.
    w->width = width;
    w->height = height;
  }
}

void HeadlessHost::ShowNativeWindow(int window, bool visible) {
  if (WindowState* w = Find(window)) w->visible = visible;
}

void HeadlessHost::SetNativeFullScreen(int window, bool fullScreen, int fullWidth, int fullHeight) {
  if (WindowState* w = Find(window)) {
    // The windowed position and size are left untouched, so they apply again when full screen
    // ends.
    w->fullScreen = fullScreen;
    w->fullWidth = fullWidth;
    w->fullHeight = fullHeight;
  }
}

HostPicture HeadlessHost::NativePicture(int window, int width, int height) {
  WindowState* w = Find(window);
  if (w == nullptr || width <= 0 || height <= 0) return {};
  // Only a change of size clears the picture and may move its memory, so pointers must then be
  // fetched again. At the same size the earlier drawing is kept.
  if (w->pictureWidth != width || w->pictureHeight != height) {
    w->picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    w->pictureWidth = width;
    w->pictureHeight = height;
  }
  return {w->picture.data(), width, height, width};
}

void HeadlessHost::PresentNativeWindow(int window) {
  WindowState* w = Find(window);
  // Nothing is copied: later drawing shows in screenshots even before the next present. A window
  // without a picture is not counted.
  if (w != nullptr && !w->picture.empty()) ++w->presentCount;
}

void HeadlessHost::SetNativeIcon(int window, const HostPixels& icon, uint32_t transparent) {
  WindowState* w = Find(window);
  // The sizes and transparent colour change only after the pixels were copied, so a failed copy
  // leaves the earlier values.
  if (w == nullptr || !CopyPicture(icon, w->icon)) return;
  w->iconWidth = icon.width;
  w->iconHeight = icon.height;
  w->iconTransparent = transparent;
}

int HeadlessHost::ShowMessageBox(int window, const std::string& caption, const std::string& text,
                                 unsigned type) {
  // The answer comes back at once, with no event queued and no virtual time spent.
  messageBoxes_.push_back({window, caption, text, type});
  return messageBoxAnswer;
}

const HeadlessHost::WindowState* HeadlessHost::Window(int window) const {
  auto it = windows_.find(window);
  return it != windows_.end() ? &it->second : nullptr;
}

HeadlessHost::WindowState* HeadlessHost::Find(int window) {
  auto it = windows_.find(window);
  // Map entries don't move, so the pointer holds while other windows come and go, until this one
  // is destroyed.
  return it != windows_.end() ? &it->second : nullptr;
}

std::vector<int> HeadlessHost::WindowIds() const {
  std::vector<int> ids;
  // The map is sorted by id, so this is also the order of creation.
  for (const auto& entry : windows_) ids.push_back(entry.first);
  return ids;
}

bool HeadlessHost::SaveScreenshot(int window, const std::string& pngPath) const {
  const WindowState* w = Window(window);
  if (w == nullptr || w->picture.empty() || w->presentCount == 0) return false;
  return WritePng(pngPath, w->picture.data(), w->pictureWidth, w->pictureHeight, w->pictureWidth);
}

std::vector<uint32_t> HeadlessHost::ComposeScreen() const {
  // Negative sizes become 0 before the casts to size_t, giving an empty screen.
  const int sw = std::max(screenWidth_, 0), sh = std::max(screenHeight_, 0);
  std::vector<uint32_t> screen(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0);
  auto at = [&](int x, int y) -> uint32_t& {
    return screen[static_cast<size_t>(y) * static_cast<size_t>(sw) + static_cast<size_t>(x)];
  };
  // Ids grow with creation, so later windows are drawn over earlier ones.
  for (const auto& [id, w] : windows_) {
    if (!w.visible) continue;
    // What was drawn before the first present is not shown yet.
    const bool shown = w.presentCount > 0 && !w.picture.empty();
    // A size of 0 makes the px < pw test below fail everywhere, so an unpresented window comes out
    // black and its picture is not read.
    const int pw = shown ? w.pictureWidth : 0, ph = shown ? w.pictureHeight : 0;
    if (w.fullScreen) {
      for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
          // Each screen pixel takes one picture pixel, rounding down. With a picture 320 wide on a
          // screen 1024 wide, column 1023 reads 1023 * 320 / 1024 = 319, the last one, so the
          // index stays inside.
          at(x, y) = !shown ? 0u
                            : w.picture[static_cast<size_t>(y * ph / sh) * static_cast<size_t>(pw) +
                                        static_cast<size_t>(x * pw / sw)];
        }
      }
      continue;
    }
    // The client area shows the picture from its top-left corner; what it does not cover is
    // black, as is a window that has not presented yet.
    const int left = std::max(w.x, 0), top = std::max(w.y, 0);
    // Clipping to the screen keeps at() in range; a window wholly outside gives empty loops.
    const int right = std::min(w.x + w.width, sw), bottom = std::min(w.y + w.height, sh);
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        // For a window at x = -10, screen column 0 shows picture column 10.
        const int px = x - w.x, py = y - w.y;
        at(x, y) = px < pw && py < ph
                       ? w.picture[static_cast<size_t>(py) * static_cast<size_t>(pw) +
                                   static_cast<size_t>(px)]
                       : 0u;
      }
    }
  }
  return screen;
}

bool HeadlessHost::SaveScreen(const std::string& pngPath) const {
  std::vector<uint32_t> screen = ComposeScreen();
  // Empty means a screen side of 0 or less, so WritePng gets only positive sizes.
  if (screen.empty()) return false;
  return WritePng(pngPath, screen.data(), screenWidth_, screenHeight_, screenWidth_);
}

}  // namespace host
