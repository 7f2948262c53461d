// DirectInput 8 keyboard: the DirectInput object, the system keyboard device, its 256-byte
// immediate state indexed by DIK codes and its buffered data (one record per press or release,
// kept while the device is acquired, as many as DIPROP_BUFFERSIZE says). Keys come from the host.
#pragma once

#include <cstdint>

#include "platform/win/Guid.h"
#include "platform/win/WinApi.h"

// --- Results ---------------------------------------------------------------------------------
constexpr HRESULT DI_OK = S_OK;
constexpr HRESULT DI_NOEFFECT = S_FALSE;      // already acquired / not acquired
constexpr HRESULT DI_BUFFEROVERFLOW = S_FALSE;  // buffered data: events were lost
constexpr HRESULT DIERR_NOTACQUIRED = MakeHResult(0x8007000Cu);
constexpr HRESULT DIERR_NOTINITIALIZED = MakeHResult(0x80070015u);
constexpr HRESULT DIERR_INPUTLOST = MakeHResult(0x8007001Eu);
constexpr HRESULT DIERR_ACQUIRED = MakeHResult(0x800700AAu);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = MakeHResult(0x8007047Eu);
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = MakeHResult(0x80070481u);
constexpr HRESULT DIERR_DEVICENOTREG = MakeHResult(0x80040154u);
constexpr HRESULT DIERR_NOTBUFFERED = MakeHResult(0x80040207u);
constexpr HRESULT DIERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DIERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DIERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DIERR_OUTOFMEMORY = E_OUTOFMEMORY;

constexpr DWORD DIRECTINPUT_VERSION = 0x0800;

// --- Identifiers -----------------------------------------------------------------------------
inline constexpr GUID IID_IDirectInput8A = {
    0xbf798030, 0x483a, 0x4da2, {0xaa, 0x99, 0x5d, 0x64, 0xed, 0x36, 0x97, 0x00}};
inline constexpr GUID GUID_SysKeyboard = {
    0x6f1d2b61, 0xd5a0, 0x11cf, {0xbf, 0xc7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// Properties are small numbers dressed as identifiers.
inline constexpr GUID DIPROP_BUFFERSIZE = {1, 0, 0, {}};

// --- Flags -----------------------------------------------------------------------------------
constexpr DWORD DISCL_EXCLUSIVE = 0x00000001;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x00000002;
constexpr DWORD DISCL_FOREGROUND = 0x00000004;
constexpr DWORD DISCL_BACKGROUND = 0x00000008;
constexpr DWORD DISCL_NOWINKEY = 0x00000010;

constexpr DWORD DIPH_DEVICE = 0;

// GetDeviceData: leave the records in the buffer.
constexpr DWORD DIGDD_PEEK = 0x00000001;

constexpr DWORD DIDF_ABSAXIS = 0x00000001;
constexpr DWORD DIDF_RELAXIS = 0x00000002;

constexpr DWORD DIDFT_BUTTON = 0x0000000C;
constexpr DWORD DIDFT_OPTIONAL = 0x80000000;
constexpr DWORD DIDFT_MAKEINSTANCE(DWORD n) { return (n & 0xFFFF) << 8; }

// --- Records ---------------------------------------------------------------------------------
struct DIOBJECTDATAFORMAT {
  const GUID* pguid = nullptr;
  DWORD dwOfs = 0;
  DWORD dwType = 0;
  DWORD dwFlags = 0;
};

struct DIDATAFORMAT {
  DWORD dwSize = 0;
  DWORD dwObjSize = 0;
  DWORD dwFlags = 0;
  DWORD dwDataSize = 0;
  DWORD dwNumObjs = 0;
  const DIOBJECTDATAFORMAT* rgodf = nullptr;
};

// The standard keyboard format: 256 bytes, one per DIK code. It is the only format accepted.
extern const DIDATAFORMAT c_dfDIKeyboard;

struct DIPROPHEADER {
  DWORD dwSize = 0;
  DWORD dwHeaderSize = 0;
  DWORD dwObj = 0;
  DWORD dwHow = 0;
};
static_assert(sizeof(DIPROPHEADER) == 16);

struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData = 0;
};
static_assert(sizeof(DIPROPDWORD) == 20);

// One buffered event. For the keyboard: dwOfs is the DIK code, the low byte of dwData is 0x80
// for a press and 0 for a release, dwTimeStamp the tick (GetTickCount) the event came at, and
// dwSequence grows by one with each event, across devices.
struct DIDEVICEOBJECTDATA {
  DWORD dwOfs = 0;
  DWORD dwData = 0;
  DWORD dwTimeStamp = 0;
  DWORD dwSequence = 0;
  uintptr_t uAppData = 0;  // action maps only; always 0 here
};

// --- Key codes (keyboard scan codes, extended keys with the high bit) ------------------------
constexpr BYTE DIK_ESCAPE = 0x01;
constexpr BYTE DIK_1 = 0x02;
constexpr BYTE DIK_2 = 0x03;
constexpr BYTE DIK_3 = 0x04;
constexpr BYTE DIK_4 = 0x05;
constexpr BYTE DIK_5 = 0x06;
constexpr BYTE DIK_6 = 0x07;
constexpr BYTE DIK_7 = 0x08;
constexpr BYTE DIK_8 = 0x09;
constexpr BYTE DIK_9 = 0x0A;
constexpr BYTE DIK_0 = 0x0B;
constexpr BYTE DIK_MINUS = 0x0C;
constexpr BYTE DIK_EQUALS = 0x0D;
constexpr BYTE DIK_BACK = 0x0E;
constexpr BYTE DIK_TAB = 0x0F;
constexpr BYTE DIK_Q = 0x10;
constexpr BYTE DIK_W = 0x11;
constexpr BYTE DIK_E = 0x12;
constexpr BYTE DIK_R = 0x13;
constexpr BYTE DIK_T = 0x14;
constexpr BYTE DIK_Y = 0x15;
constexpr BYTE DIK_U = 0x16;
constexpr BYTE DIK_I = 0x17;
constexpr BYTE DIK_O = 0x18;
constexpr BYTE DIK_P = 0x19;
constexpr BYTE DIK_LBRACKET = 0x1A;
constexpr BYTE DIK_RBRACKET = 0x1B;
constexpr BYTE DIK_RETURN = 0x1C;
constexpr BYTE DIK_LCONTROL = 0x1D;
constexpr BYTE DIK_A = 0x1E;
constexpr BYTE DIK_S = 0x1F;
constexpr BYTE DIK_D = 0x20;
constexpr BYTE DIK_F = 0x21;
constexpr BYTE DIK_G = 0x22;
constexpr BYTE DIK_H = 0x23;
constexpr BYTE DIK_J = 0x24;
constexpr BYTE DIK_K = 0x25;
constexpr BYTE DIK_L = 0x26;
constexpr BYTE DIK_SEMICOLON = 0x27;
constexpr BYTE DIK_APOSTROPHE = 0x28;
constexpr BYTE DIK_GRAVE = 0x29;
constexpr BYTE DIK_LSHIFT = 0x2A;
constexpr BYTE DIK_BACKSLASH = 0x2B;
constexpr BYTE DIK_Z = 0x2C;
constexpr BYTE DIK_X = 0x2D;
constexpr BYTE DIK_C = 0x2E;
constexpr BYTE DIK_V = 0x2F;
constexpr BYTE DIK_B = 0x30;
constexpr BYTE DIK_N = 0x31;
constexpr BYTE DIK_M = 0x32;
constexpr BYTE DIK_COMMA = 0x33;
constexpr BYTE DIK_PERIOD = 0x34;
constexpr BYTE DIK_SLASH = 0x35;
constexpr BYTE DIK_RSHIFT = 0x36;
constexpr BYTE DIK_MULTIPLY = 0x37;  // keypad *
constexpr BYTE DIK_LMENU = 0x38;     // left Alt
constexpr BYTE DIK_SPACE = 0x39;
constexpr BYTE DIK_CAPITAL = 0x3A;
constexpr BYTE DIK_F1 = 0x3B;
constexpr BYTE DIK_F2 = 0x3C;
constexpr BYTE DIK_F3 = 0x3D;
constexpr BYTE DIK_F4 = 0x3E;
constexpr BYTE DIK_F5 = 0x3F;
constexpr BYTE DIK_F6 = 0x40;
constexpr BYTE DIK_F7 = 0x41;
constexpr BYTE DIK_F8 = 0x42;
constexpr BYTE DIK_F9 = 0x43;
constexpr BYTE DIK_F10 = 0x44;
constexpr BYTE DIK_NUMLOCK = 0x45;
constexpr BYTE DIK_SCROLL = 0x46;
constexpr BYTE DIK_NUMPAD7 = 0x47;
constexpr BYTE DIK_NUMPAD8 = 0x48;
constexpr BYTE DIK_NUMPAD9 = 0x49;
constexpr BYTE DIK_SUBTRACT = 0x4A;  // keypad -
constexpr BYTE DIK_NUMPAD4 = 0x4B;
constexpr BYTE DIK_NUMPAD5 = 0x4C;
constexpr BYTE DIK_NUMPAD6 = 0x4D;
constexpr BYTE DIK_ADD = 0x4E;  // keypad +
constexpr BYTE DIK_NUMPAD1 = 0x4F;
constexpr BYTE DIK_NUMPAD2 = 0x50;
constexpr BYTE DIK_NUMPAD3 = 0x51;
constexpr BYTE DIK_NUMPAD0 = 0x52;
constexpr BYTE DIK_DECIMAL = 0x53;  // keypad .
constexpr BYTE DIK_OEM_102 = 0x56;  // the extra key beside left Shift on 102-key boards
constexpr BYTE DIK_F11 = 0x57;
constexpr BYTE DIK_F12 = 0x58;
constexpr BYTE DIK_NUMPADENTER = 0x9C;
constexpr BYTE DIK_RCONTROL = 0x9D;
constexpr BYTE DIK_DIVIDE = 0xB5;  // keypad /
constexpr BYTE DIK_SYSRQ = 0xB7;
constexpr BYTE DIK_RMENU = 0xB8;  // right Alt
constexpr BYTE DIK_PAUSE = 0xC5;
constexpr BYTE DIK_HOME = 0xC7;
constexpr BYTE DIK_UP = 0xC8;
constexpr BYTE DIK_PRIOR = 0xC9;  // Page Up
constexpr BYTE DIK_LEFT = 0xCB;
constexpr BYTE DIK_RIGHT = 0xCD;
constexpr BYTE DIK_END = 0xCF;
constexpr BYTE DIK_DOWN = 0xD0;
constexpr BYTE DIK_NEXT = 0xD1;  // Page Down
constexpr BYTE DIK_INSERT = 0xD2;
constexpr BYTE DIK_DELETE = 0xD3;
constexpr BYTE DIK_LWIN = 0xDB;
constexpr BYTE DIK_RWIN = 0xDC;
constexpr BYTE DIK_APPS = 0xDD;

// --- Interfaces ------------------------------------------------------------------------------
// Objects delete themselves when their count falls to 0; a device keeps its DirectInput object
// alive.

class IDirectInputDevice8A {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Only c_dfDIKeyboard (or a record equal to it). Not while acquired.
  [[nodiscard]] virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  // One of EXCLUSIVE/NONEXCLUSIVE and one of FOREGROUND/BACKGROUND; the keyboard cannot be
  // exclusive in the background. hwnd must be a window, or null in the background.
  // Not while acquired.
  [[nodiscard]] virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  // DIPROP_BUFFERSIZE with a DIPROPDWORD addressed to the device. Not while acquired.
  [[nodiscard]] virtual HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) = 0;
  [[nodiscard]] virtual HRESULT GetProperty(REFGUID property, DIPROPHEADER* header) = 0;
  // Needs the data format. DI_NOEFFECT when already acquired; DIERR_INPUTLOST while the device
  // cannot be had back after a loss.
  [[nodiscard]] virtual HRESULT Acquire() = 0;
  [[nodiscard]] virtual HRESULT Unacquire() = 0;
  // size must be the format's 256; data[dik] is 0x80 for a key that is down, else 0.
  [[nodiscard]] virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
  // Buffered data, oldest first: on entry *inOut is the room in records (records may be null:
  // the records are taken and dropped), on exit the number given. objectSize must be
  // sizeof(DIDEVICEOBJECTDATA); flags 0 or DIGDD_PEEK. Events reach the buffer as the window
  // system takes them from the host, while the device is acquired; acquiring starts it empty.
  // When it was full, later events were lost and the next read answers DI_BUFFEROVERFLOW (a
  // success). DIERR_NOTBUFFERED while the buffer size is 0.
  [[nodiscard]] virtual HRESULT GetDeviceData(DWORD objectSize, DIDEVICEOBJECTDATA* records,
                                              DWORD* inOut, DWORD flags) = 0;

 protected:
  virtual ~IDirectInputDevice8A() = default;
};

class IDirectInput8A {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // GUID_SysKeyboard only (other devices are not registered); outer must be null.
  [[nodiscard]] virtual HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** out,
                                             void* outer) = 0;

 protected:
  virtual ~IDirectInput8A() = default;
};

// instance: the module instance (non-null); version DIRECTINPUT_VERSION; iid IID_IDirectInput8A;
// outer null. *out receives an IDirectInput8A* stored as void*, or null on failure.
[[nodiscard]] HRESULT DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, void** out,
                                         void* outer);
