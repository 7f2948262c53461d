// The DirectInput object and the keyboard device. The state is read from the host at every
// GetDeviceState, so it is always the host's current picture of the keys; the buffered data
// are in BufferedData.cpp.
#include <array>
#include <cstring>

#include "platform/dinput/DInputInternal.h"
#include "platform/dinput/KeyTable.h"
#include "platform/host/Host.h"

namespace {

// Hands out keyboard devices and answers their calls with DirectInput result codes.
// DirectInput8Create makes the root object, whose CreateDevice makes devices that each hold a
// reference to it. A device needs SetDataFormat before Acquire, and Acquire before GetDeviceState;
// format, cooperative level and buffer size are refused while it is acquired. Several calls first
// ask TakeFailure for a queued test failure. Lose puts an acquired device into a lost state, which
// a successful Acquire, an Unacquire or one GetDeviceState ends.
constexpr DWORD kKeyboardStateSize = 256;

// One optional button byte per DIK code, at the offset of its code.
const std::array<DIOBJECTDATAFORMAT, kKeyboardStateSize> kKeyboardObjects = [] {
  std::array<DIOBJECTDATAFORMAT, kKeyboardStateSize> objects{};
  for (DWORD i = 0; i < kKeyboardStateSize; ++i) {
    objects[i].dwOfs = i;
    // The instance number sits in bits 8 to 23, so code 0x1E gives 0x80000000 | 0x1E00 | 0x0C =
    // 0x80001E0C.
    objects[i].dwType = DIDFT_BUTTON | DIDFT_MAKEINSTANCE(i) | DIDFT_OPTIONAL;
  }
  return objects;
}();

bool IsKeyboardFormat(const DIDATAFORMAT& f) {
  // The object table is compared by address, not content: a copy of c_dfDIKeyboard passes, but one
  // pointing at a copied table does not. dwFlags is not looked at.
  return f.dwSize == sizeof(DIDATAFORMAT) && f.dwObjSize == sizeof(DIOBJECTDATAFORMAT) &&
         f.dwDataSize == kKeyboardStateSize && f.dwNumObjs == kKeyboardStateSize &&
         f.rgodf == kKeyboardObjects.data();
}

bool IsDevicePropDword(const DIPROPHEADER& h) {
  return h.dwSize == sizeof(DIPROPDWORD) && h.dwHeaderSize == sizeof(DIPROPHEADER) &&
         h.dwObj == 0 && h.dwHow == DIPH_DEVICE;
}

}  // namespace

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                     DIDF_RELAXIS,         kKeyboardStateSize,
                                     kKeyboardStateSize,   kKeyboardObjects.data()};

namespace dinput::detail {

// --- DirectInput object ----------------------------------------------------------------------
ULONG DirectInputObject::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT DirectInputObject::CreateDevice(REFGUID device, IDirectInputDevice8A** out,
                                        void* outer) {
  // Checked before the hook so that *out can be nulled first; every later failure then leaves the
  // caller a null pointer.
  if (out == nullptr) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (const HRESULT failure = TakeFailure("CreateDevice"); FAILED(failure)) return failure;
  if (outer != nullptr) return DIERR_INVALIDPARAM;
  if (!(device == GUID_SysKeyboard)) return DIERR_DEVICENOTREG;
  *out = new KeyboardDevice(this);
  return DI_OK;
}

// --- Keyboard device -------------------------------------------------------------------------
KeyboardDevice::KeyboardDevice(DirectInputObject* parent) : parent_(parent) {
  // This reference lets the caller release the DirectInput object while the device lives on; the
  // destructor gives it back.
  parent_->AddRef();
  RegisterDevice(this);
  ObserveKeyEvents();
}

KeyboardDevice::~KeyboardDevice() {
  UnregisterDevice(this);
  parent_->Release();
}

ULONG KeyboardDevice::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT KeyboardDevice::SetDataFormat(const DIDATAFORMAT* format) {
  if (const HRESULT failure = TakeFailure("SetDataFormat"); FAILED(failure)) return failure;
  if (format == nullptr || !IsKeyboardFormat(*format)) return DIERR_INVALIDPARAM;
  if (acquired_) return DIERR_ACQUIRED;
  formatSet_ = true;
  return DI_OK;
}

// The host has no notion of which window is active, so foreground devices read the keys as
// background ones do, and exclusive access changes nothing for other readers.
HRESULT KeyboardDevice::SetCooperativeLevel(HWND hwnd, DWORD flags) {
  if (const HRESULT failure = TakeFailure("SetCooperativeLevel"); FAILED(failure)) return failure;
  constexpr DWORD kKnown =
      DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
  const bool exclusive = (flags & DISCL_EXCLUSIVE) != 0;
  const bool background = (flags & DISCL_BACKGROUND) != 0;
  // Each equality is true when both flags of a pair are set or neither is. 0x06 (nonexclusive,
  // foreground) passes; 0x02 fails because it names neither foreground nor background.
  if ((flags & ~kKnown) != 0 || exclusive == ((flags & DISCL_NONEXCLUSIVE) != 0) ||
      background == ((flags & DISCL_FOREGROUND) != 0)) {
    return DIERR_INVALIDPARAM;
  }
  // A null window is accepted only in the background; a non-null one must be a real window in
  // either mode.
  if (hwnd == nullptr ? !background : !IsWindow(hwnd)) return DIERR_INVALIDPARAM;
  if (exclusive && background) return DIERR_UNSUPPORTED;
  // Nothing is stored: the call checks its arguments and the device's state, and later reads do
  // not depend on the level.
  if (acquired_) return DIERR_ACQUIRED;
  return DI_OK;
}

HRESULT KeyboardDevice::SetProperty(REFGUID property, const DIPROPHEADER* header) {
  if (const HRESULT failure = TakeFailure("SetProperty"); FAILED(failure)) return failure;
  if (header == nullptr) return DIERR_INVALIDPARAM;
  if (!(property == DIPROP_BUFFERSIZE)) return DIERR_UNSUPPORTED;
  if (!IsDevicePropDword(*header)) return DIERR_INVALIDPARAM;
  // Refusing a new size here means the limit cannot change under a buffer that is being filled.
  if (acquired_) return DIERR_ACQUIRED;
  // The header is the first member of a DIPROPDWORD whose size the caller vouched for.
  bufferSize_ = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
  return DI_OK;
}

HRESULT KeyboardDevice::GetProperty(REFGUID property, DIPROPHEADER* header) {
  if (header == nullptr) return DIERR_INVALIDPARAM;
  if (!(property == DIPROP_BUFFERSIZE)) return DIERR_UNSUPPORTED;
  if (!IsDevicePropDword(*header)) return DIERR_INVALIDPARAM;
  reinterpret_cast<DIPROPDWORD*>(header)->dwData = bufferSize_;
  return DI_OK;
}

HRESULT KeyboardDevice::Acquire() {
  if (const HRESULT failure = TakeFailure("Acquire"); FAILED(failure)) return failure;
  if (!formatSet_) return DIERR_INVALIDPARAM;
  // Tested before the failure count, so a redundant Acquire does not use up one of the failures
  // set by Lose. After Lose(1) the first Acquire answers DIERR_INPUTLOST and the second succeeds.
  if (acquired_) return DI_NOEFFECT;
  if (acquireFailures_ > 0) {
    --acquireFailures_;
    return DIERR_INPUTLOST;
  }
  acquired_ = true;
  lost_ = false;
  buffer_.clear();
  overflowed_ = false;
  return DI_OK;
}

HRESULT KeyboardDevice::Unacquire() {
  // Cleared before the early return, because a lost device is already unacquired; otherwise the
  // next state read would still report the loss.
  lost_ = false;
  if (!acquired_) return DI_NOEFFECT;
  acquired_ = false;
  return DI_OK;
}

HRESULT KeyboardDevice::GetDeviceState(DWORD size, void* data) {
  // Must come before the acquired_ test, since Lose clears that flag too. The loss is reported
  // once; further reads answer DIERR_NOTACQUIRED until Acquire succeeds.
  if (lost_) {
    lost_ = false;
    return DIERR_INPUTLOST;
  }
  if (!acquired_) return DIERR_NOTACQUIRED;
  if (data == nullptr || size != kKeyboardStateSize) return DIERR_INVALIDPARAM;
  auto* state = static_cast<BYTE*>(data);
  // The loop below writes only keys that are down, so released keys and codes without a mapping
  // get their 0 from here.
  std::memset(state, 0, kKeyboardStateSize);
  const host::Host& keys = host::CurrentHost();
  for (const KeyMapping& m : KeyTable()) {
    if (keys.KeyDown(m.hostKey)) state[m.dik] = 0x80;
  }
  return DI_OK;
}

// Only an acquired device has a loss to report; one that was not acquired just gets the new count,
// which replaces any earlier one instead of adding to it.
void KeyboardDevice::Lose(int acquireFailures) {
  if (acquired_) {
    acquired_ = false;
    lost_ = true;
  }
  acquireFailures_ = acquireFailures;
}

}  // namespace dinput::detail

HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, void** out,
                           void* outer) {
  if (out == nullptr) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (const HRESULT failure = dinput::detail::TakeFailure("DirectInput8Create"); FAILED(failure)) {
    return failure;
  }
  if (instance == nullptr || outer != nullptr) return DIERR_INVALIDPARAM;
  if (version < DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  if (version > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
  if (!(iid == IID_IDirectInput8A)) return DIERR_NOINTERFACE;
  *out = static_cast<IDirectInput8A*>(new dinput::detail::DirectInputObject());
  return DI_OK;
}
