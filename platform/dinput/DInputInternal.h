// The objects behind the DirectInput interfaces, and the hook state they consult.
#pragma once

#include <deque>
#include <vector>

#include "platform/dinput/DInput.h"

namespace dinput::detail {

// S_OK, or the failure queued for this operation by FailNext (consumed).
HRESULT TakeFailure(const char* operation);

class KeyboardDevice;
void RegisterDevice(KeyboardDevice* device);
void UnregisterDevice(KeyboardDevice* device);
void CountDirectInput(int delta);
// The live keyboard devices, in creation order.
const std::vector<KeyboardDevice*>& LiveDevices();
// Has the window system tell the devices of every key event (done once, by the first device).
void ObserveKeyEvents();

class DirectInputObject final : public IDirectInput8A {
 public:
  DirectInputObject() { CountDirectInput(1); }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** out, void* outer) override;

 private:
  ~DirectInputObject() override { CountDirectInput(-1); }
  ULONG refs_ = 1;
};

class KeyboardDevice final : public IDirectInputDevice8A {
 public:
  explicit KeyboardDevice(DirectInputObject* parent);
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;
  HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override;
  HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
  HRESULT GetProperty(REFGUID property, DIPROPHEADER* header) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT GetDeviceState(DWORD size, void* data) override;
  HRESULT GetDeviceData(DWORD objectSize, DIDEVICEOBJECTDATA* records, DWORD* inOut,
                        DWORD flags) override;

  void Lose(int acquireFailures);
  // One key event for the buffer: kept while acquired and buffered, else dropped.
  void Record(BYTE dik, bool down, DWORD tick, DWORD sequence);

 private:
  ~KeyboardDevice() override;

  ULONG refs_ = 1;
  DirectInputObject* parent_;  // holds a reference
  bool formatSet_ = false;
  bool acquired_ = false;
  bool lost_ = false;           // the next state read reports the loss
  int acquireFailures_ = 0;     // Acquire calls still to answer DIERR_INPUTLOST
  DWORD bufferSize_ = 0;
  std::deque<DIDEVICEOBJECTDATA> buffer_;  // oldest first, at most bufferSize_
  bool overflowed_ = false;                // an event found the buffer full since the last read
};

}  // namespace dinput::detail
