// The keyboard's buffered data: every key event the window system takes from the host is
// recorded by each acquired device with a buffer, so a press shorter than the time between two
// reads is still seen.
#include <algorithm>

#include "platform/dinput/DInputInternal.h"
#include "platform/dinput/KeyTable.h"
#include "platform/win/KeyEvents.h"

namespace dinput::detail {
namespace {

// One number per event, shared by all devices, so events of different devices can be ordered.
DWORD gSequence = 0;

void RecordKeyEvent(int hostKey, bool down) {
  const BYTE dik = DikFromHostKey(hostKey);
  if (dik == 0) return;  // a key the keyboard format has no code for
  const DWORD tick = GetTickCount();
  const DWORD sequence = ++gSequence;
  for (KeyboardDevice* device : LiveDevices()) device->Record(dik, down, tick, sequence);
}

}  // namespace

void ObserveKeyEvents() {
  static const bool observing = [] {
    win::SetKeyEventObserver(RecordKeyEvent);
    return true;
  }();
  (void)observing;
}

void KeyboardDevice::Record(BYTE dik, bool down, DWORD tick, DWORD sequence) {
  if (!acquired_ || bufferSize_ == 0) return;
  // A full buffer keeps what it holds; the newer events are the ones lost.
  if (buffer_.size() >= bufferSize_) {
    overflowed_ = true;
    return;
  }
  DIDEVICEOBJECTDATA record;
  record.dwOfs = dik;
  record.dwData = down ? 0x80 : 0;
  record.dwTimeStamp = tick;
  record.dwSequence = sequence;
  buffer_.push_back(record);
}

HRESULT KeyboardDevice::GetDeviceData(DWORD objectSize, DIDEVICEOBJECTDATA* records, DWORD* inOut,
                                      DWORD flags) {
  if (lost_) {
    lost_ = false;
    return DIERR_INPUTLOST;
  }
  if (!acquired_) return DIERR_NOTACQUIRED;
  if (inOut == nullptr || objectSize != sizeof(DIDEVICEOBJECTDATA) || (flags & ~DIGDD_PEEK) != 0) {
    return DIERR_INVALIDPARAM;
  }
  if (bufferSize_ == 0) return DIERR_NOTBUFFERED;
  const size_t count = std::min<size_t>(*inOut, buffer_.size());
  if (records != nullptr) std::copy_n(buffer_.begin(), count, records);
  *inOut = static_cast<DWORD>(count);
  const HRESULT result = overflowed_ ? DI_BUFFEROVERFLOW : DI_OK;
  // A peek leaves the records and the overflow to be read again.
  if ((flags & DIGDD_PEEK) == 0) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<ptrdiff_t>(count));
    overflowed_ = false;
  }
  return result;
}

}  // namespace dinput::detail
