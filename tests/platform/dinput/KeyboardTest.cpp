// The keyboard as the engine sets it up and reads it: creation, key states from the host,
// refusals, and a lost device.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "platform/dinput/KeyTable.h"
#include "tests/platform/dinput/DInputFixture.h"

namespace {

using dinput_test::BufferSizeProperty;
using dinput_test::DInputTest;
using State = std::array<BYTE, 256>;

// Presses keys on the headless host, reads them back through the DirectInput keyboard as 256 bytes
// and turns those into a list of codes that are down. ReadState also serves reads that must be
// refused, with the expected error passed in. A device needs its data format, then Acquire, then
// reads, and refuses settings while it is acquired. The later tests use LoseKeyboard and FailNext
// to make chosen calls fail, and check the answer as well as the state left behind.
State ReadState(IDirectInputDevice8A* keyboard, HRESULT expected = DI_OK) {
  State state;
  state.fill(0x55);  // a failed read must not be mistaken for "all keys up"
  EXPECT_EQ(keyboard->GetDeviceState(256, state.data()), expected);
  return state;
}

// Any nonzero byte counts as down, so a wrong value or a leftover 0x55 shows up as an extra code.
// The codes come out ascending, and expected lists must be written that way.
std::vector<int> DownCodes(const State& state) {
  std::vector<int> codes;
  for (int i = 0; i < 256; ++i) {
    if (state[static_cast<size_t>(i)] != 0) codes.push_back(i);
  }
  return codes;
}

// The inner block ends the life of both smart pointers, so the counts after it show whether the
// last releases destroyed the objects.
TEST_F(DInputTest, EngineSetUpSucceedsAndObjectsAreCountedUntilReleased) {
  {
    auto di = MakeDirectInput();
    ASSERT_TRUE(di);
    auto keyboard = MakeReadyKeyboard(di.get());
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(dinput::LiveDirectInputObjects(), 1);
    EXPECT_EQ(dinput::LiveInputDevices(), 1);
    // The record starts at 0, so the 16 found afterwards must have been written by GetProperty.
    DIPROPDWORD read = BufferSizeProperty(0);
    ASSERT_EQ(keyboard->GetProperty(DIPROP_BUFFERSIZE, &read.diph), DI_OK);
    EXPECT_EQ(read.dwData, 16u);
    // The device keeps its DirectInput object alive.
    di.reset();
    EXPECT_EQ(dinput::LiveDirectInputObjects(), 1);
    // The device must still answer reads after the caller has dropped its own DirectInput
    // reference.
    EXPECT_EQ(DownCodes(ReadState(keyboard.get())), std::vector<int>{});
  }
  EXPECT_EQ(dinput::LiveDirectInputObjects(), 0);
  EXPECT_EQ(dinput::LiveInputDevices(), 0);
}

TEST_F(DInputTest, KeysDownOnTheHostReadAs0x80AtTheirCode) {
  auto di = MakeDirectInput();
  auto keyboard = MakeReadyKeyboard(di.get());
  struct Case {
    std::vector<SDL_Scancode> pressed;
    std::vector<int> codes;
  };
  // The codes follow their number, not the order of pressing: Left, Right, Up gives 200, 203, 205.
  // The last row presses host keys that have no DIK code and expects no byte to be set.
  const Case cases[] = {
      {{SDL_SCANCODE_ESCAPE}, {1}},
      {{SDL_SCANCODE_SPACE, SDL_SCANCODE_UP}, {57, 200}},
      {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP}, {200, 203, 205}},
      {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LCTRL, SDL_SCANCODE_Q}, {16, 29, 42}},
      {{SDL_SCANCODE_RSHIFT, SDL_SCANCODE_DELETE, SDL_SCANCODE_HOME, SDL_SCANCODE_END},
       {54, 199, 207, 211}},
      {{SDL_SCANCODE_RETURN, SDL_SCANCODE_TAB, SDL_SCANCODE_BACKSPACE}, {14, 15, 28}},
      {{SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_NONUSHASH}, {}},
  };
  for (const Case& c : cases) {
    for (SDL_Scancode key : c.pressed) host().PressKey(key);
    const State state = ReadState(keyboard.get());
    EXPECT_EQ(DownCodes(state), c.codes) << "first key " << c.pressed.front();
    // DownCodes accepts any nonzero byte, so the exact value 0x80 is checked separately.
    for (int code : c.codes) EXPECT_EQ(state[static_cast<size_t>(code)], 0x80) << code;
    for (SDL_Scancode key : c.pressed) host().ReleaseKey(key);
    // Releasing must clear the bytes again, which also gives the next case an empty board to start
    // from.
    EXPECT_EQ(DownCodes(ReadState(keyboard.get())), std::vector<int>{});
  }
}

TEST_F(DInputTest, EveryMappedHostKeyLightsExactlyItsOwnCode) {
  auto di = MakeDirectInput();
  auto keyboard = MakeReadyKeyboard(di.get());
  // The loop walks the table itself, so a new row is covered without a change here. One key is
  // held at a time, and a second byte set by mistake would lengthen the list and fail the
  // comparison.
  for (const dinput::KeyMapping& m : dinput::KeyTable()) {
    host().PressKey(m.hostKey);
    EXPECT_EQ(DownCodes(ReadState(keyboard.get())), std::vector<int>{m.dik}) << m.hostKey;
    host().ReleaseKey(m.hostKey);
  }
}

TEST_F(DInputTest, StateNeedsAnAcquiredDeviceWithTheKeyboardFormat) {
  auto di = MakeDirectInput();
  auto keyboard = MakeKeyboard(di.get());
  // Space stays down for the whole test, so it can appear as soon as a read is allowed.
  host().PressKey(SDL_SCANCODE_SPACE);
  ReadState(keyboard.get(), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM);  // no data format yet
  // The refused Acquire must not leave the device half acquired.
  ReadState(keyboard.get(), DIERR_NOTACQUIRED);

  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  ReadState(keyboard.get(), DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  // DI_NOEFFECT is a success code, so a check with FAILED would not tell it from DI_OK; the tests
  // compare the exact value.
  EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
  // Space went down before Acquire and is still seen: the state shows what the host holds now, not
  // what changed since the device was acquired.
  EXPECT_EQ(DownCodes(ReadState(keyboard.get())), std::vector<int>{57});
  State small{};
  // One byte less than the 256 of the keyboard format is enough for a refusal. The array itself is
  // full size, so just the length argument is wrong.
  EXPECT_EQ(keyboard->GetDeviceState(255, small.data()), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);

  ASSERT_EQ(keyboard->Unacquire(), DI_OK);
  EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
  ReadState(keyboard.get(), DIERR_NOTACQUIRED);
}

TEST_F(DInputTest, SettingsAreRefusedWhileAcquired) {
  auto di = MakeDirectInput();
  auto keyboard = MakeReadyKeyboard(di.get());
  const DIPROPDWORD prop = BufferSizeProperty(32);
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  EXPECT_EQ(keyboard->SetCooperativeLevel(Window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
            DIERR_ACQUIRED);
  EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), DIERR_ACQUIRED);
  ASSERT_EQ(keyboard->Unacquire(), DI_OK);
  // The same record that was refused above is now accepted, so the refusal came from the acquired
  // state and not from the values.
  EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), DI_OK);
}

TEST_F(DInputTest, CreationRefusesWrongArguments) {
  HINSTANCE instance = GetModuleHandle(nullptr);
  struct Case {
    const char* name;
    HINSTANCE instance;
    DWORD version;
    const GUID* iid;
    void* outer;
    HRESULT expected;
  };
  // Its address serves as a non-null pointer, both for the outer argument and as the starting
  // value of out.
  int outer = 0;
  const GUID other = {1, 2, 3, {4}};
  // Each row spoils one argument of an otherwise valid call. The version must be exactly 0x0800:
  // 0x0700 and 0x0801 are refused with different codes.
  const Case cases[] = {
      {"no instance", nullptr, 0x0800, &IID_IDirectInput8A, nullptr, DIERR_INVALIDPARAM},
      {"old version", instance, 0x0700, &IID_IDirectInput8A, nullptr,
       DIERR_OLDDIRECTINPUTVERSION},
      {"newer version", instance, 0x0801, &IID_IDirectInput8A, nullptr,
       DIERR_BETADIRECTINPUTVERSION},
      {"other interface", instance, 0x0800, &other, nullptr, DIERR_NOINTERFACE},
      {"aggregation", instance, 0x0800, &IID_IDirectInput8A, &outer, DIERR_INVALIDPARAM},
  };
  for (const Case& c : cases) {
    // out starts non-null, so finding null afterwards proves that the failed call cleared it.
    void* out = &outer;
    EXPECT_EQ(DirectInput8Create(c.instance, c.version, *c.iid, &out, c.outer), c.expected)
        << c.name;
    EXPECT_EQ(out, nullptr) << c.name;
  }
  // Tested apart from the table, because the loop passes a valid place for the result each time.
  EXPECT_EQ(DirectInput8Create(instance, 0x0800, IID_IDirectInput8A, nullptr, nullptr),
            DIERR_INVALIDPARAM);
  EXPECT_EQ(dinput::LiveDirectInputObjects(), 0);

  auto di = MakeDirectInput();
  IDirectInputDevice8A* device = nullptr;
  // The same unknown GUID gives "not registered" here, where it names a device, and "no interface"
  // above, where it names an interface.
  EXPECT_EQ(di->CreateDevice(other, &device, nullptr), DIERR_DEVICENOTREG);
  EXPECT_EQ(di->CreateDevice(GUID_SysKeyboard, &device, &outer), DIERR_INVALIDPARAM);
  EXPECT_EQ(di->CreateDevice(GUID_SysKeyboard, nullptr, nullptr), DIERR_INVALIDPARAM);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(dinput::LiveInputDevices(), 0);
}

TEST_F(DInputTest, DeviceSettingsRefuseWrongArguments) {
  auto di = MakeDirectInput();
  auto keyboard = MakeKeyboard(di.get());

  // A copy of the accepted format with one field changed, so the refusal can be due to that size
  // alone.
  DIDATAFORMAT otherFormat = c_dfDIKeyboard;
  otherFormat.dwDataSize = 16;
  EXPECT_EQ(keyboard->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->SetDataFormat(&otherFormat), DIERR_INVALIDPARAM);
  // An unchanged copy at another address is accepted, so the format is judged by its contents and
  // not by its pointer.
  const DIDATAFORMAT copy = c_dfDIKeyboard;
  EXPECT_EQ(keyboard->SetDataFormat(&copy), DI_OK);

  // The address of this variable is passed as a handle that belongs to no window.
  static int notAWindow;
  struct Level {
    HWND hwnd;
    DWORD flags;
    HRESULT expected;
  };
  // The flags must name one of exclusive and non-exclusive and one of foreground and background;
  // neither or both is invalid, as is the extra bit 0x100. Exclusive with background is well
  // formed but unsupported. A null window passes with non-exclusive background and fails with
  // non-exclusive foreground.
  const Level levels[] = {
      {Window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
      {Window(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
      {Window(), DISCL_EXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
      {nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
      {nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
      {Window(), DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
      {Window(), DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {Window(), DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
      {Window(), DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {Window(), DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
      {Window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | 0x100, DIERR_INVALIDPARAM},
      {reinterpret_cast<HWND>(&notAWindow), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND,
       DIERR_INVALIDPARAM},
  };
  for (const Level& l : levels) {
    EXPECT_EQ(keyboard->SetCooperativeLevel(l.hwnd, l.flags), l.expected) << l.flags;
  }

  struct Prop {
    const char* name;
    std::function<void(DIPROPDWORD&)> spoil;
    HRESULT expected;
  };
  // The header takes 16 bytes and the whole record 20, so the first two rows give each size field
  // the other one's value. Each row starts from a valid record and changes one field.
  const Prop props[] = {
      {"header size", [](DIPROPDWORD& p) { p.diph.dwHeaderSize = 20; }, DIERR_INVALIDPARAM},
      {"size", [](DIPROPDWORD& p) { p.diph.dwSize = 16; }, DIERR_INVALIDPARAM},
      {"object", [](DIPROPDWORD& p) { p.diph.dwObj = 4; }, DIERR_INVALIDPARAM},
      {"how", [](DIPROPDWORD& p) { p.diph.dwHow = 1; }, DIERR_INVALIDPARAM},
  };
  for (const Prop& p : props) {
    DIPROPDWORD prop = BufferSizeProperty(8);
    p.spoil(prop);
    EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), p.expected) << p.name;
  }
  const DIPROPDWORD good = BufferSizeProperty(8);
  // The record is valid here, so it is the property identifier that is refused.
  EXPECT_EQ(keyboard->SetProperty(GUID{2, 0, 0, {}}, &good.diph), DIERR_UNSUPPORTED);
  EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, nullptr), DIERR_INVALIDPARAM);
  // Starting at 99 shows that the 0 read back was written by the call. Had one of the refused
  // records been stored, the answer would be 8.
  DIPROPDWORD read = BufferSizeProperty(99);
  ASSERT_EQ(keyboard->GetProperty(DIPROP_BUFFERSIZE, &read.diph), DI_OK);
  EXPECT_EQ(read.dwData, 0u);  // none of the spoilt records took effect
}

// The engine's read: on a failed read, acquire again while the answer is "input lost".
int EngineRead(IDirectInputDevice8A* keyboard, State& state) {
  state.fill(0);
  int acquires = 0;
  if (FAILED(keyboard->GetDeviceState(256, state.data()))) {
    // Cleared again, so that nothing a failed read may have written counts as a key.
    state.fill(0);
    HRESULT hr;
    do {
      hr = keyboard->Acquire();
      // The limit keeps a device that stays lost from hanging the test. An answer other than
      // "input lost" ends the loop too, whether success or another error.
      ++acquires;
    } while (hr == DIERR_INPUTLOST && acquires < 100);
  }
  return acquires;
}

TEST_F(DInputTest, LostKeyboardGivesOneFrameOfNoKeysThenIsAcquiredAgain) {
  for (int failures : {0, 1, 3}) {
    auto di = MakeDirectInput();
    auto keyboard = MakeReadyKeyboard(di.get());
    host().PressKey(SDL_SCANCODE_SPACE);
    dinput::LoseKeyboard(failures);
    State state;
    // With 3 failures, three Acquire calls answer "input lost" and the fourth succeeds, giving 4.
    // EngineRead doesn't read again after that, so this frame has no keys although Space is held.
    EXPECT_EQ(EngineRead(keyboard.get(), state), failures + 1) << failures;
    EXPECT_EQ(DownCodes(state), std::vector<int>{}) << failures;
    // A result of 0 means the first read worked, and Space is back without a new press.
    EXPECT_EQ(EngineRead(keyboard.get(), state), 0) << failures;
    EXPECT_EQ(DownCodes(state), std::vector<int>{57}) << failures;
    host().ReleaseKey(SDL_SCANCODE_SPACE);
  }
}

TEST_F(DInputTest, LostKeyboardAnswersInputLostOnceThenNotAcquired) {
  auto di = MakeDirectInput();
  auto keyboard = MakeReadyKeyboard(di.get());
  // The argument counts failing Acquire calls, not reads. With 2, the first read reports the loss,
  // later reads say "not acquired", two Acquire calls fail and the third succeeds.
  dinput::LoseKeyboard(2);
  ReadState(keyboard.get(), DIERR_INPUTLOST);
  ReadState(keyboard.get(), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Acquire(), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  ReadState(keyboard.get(), DI_OK);
}

TEST_F(DInputTest, NamedFailuresReturnTheirCodeAndChangeNothing) {
  const HRESULT code = E_FAIL;
  {
    // A queued failure hits the next call of that name and is then used up, which is why
    // MakeDirectInput succeeds right after this block.
    dinput::FailNext("DirectInput8Create", code);
    void* out = nullptr;
    EXPECT_EQ(DirectInput8Create(GetModuleHandle(nullptr), 0x0800, IID_IDirectInput8A, &out,
                                 nullptr),
              code);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(dinput::LiveDirectInputObjects(), 0);
  }
  auto di = MakeDirectInput();
  {
    dinput::FailNext("CreateDevice", code);
    IDirectInputDevice8A* device = nullptr;
    EXPECT_EQ(di->CreateDevice(GUID_SysKeyboard, &device, nullptr), code);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(dinput::LiveInputDevices(), 0);
  }
  auto keyboard = MakeKeyboard(di.get());
  dinput::FailNext("SetDataFormat", code);
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), code);
  EXPECT_EQ(keyboard->Acquire(), DIERR_INVALIDPARAM);  // the format did not take
  ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);

  dinput::FailNext("SetCooperativeLevel", code);
  EXPECT_EQ(keyboard->SetCooperativeLevel(Window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), code);

  dinput::FailNext("SetProperty", code);
  DIPROPDWORD prop = BufferSizeProperty(16);
  EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), code);
  // Overwritten so that the 0 below must come from the device, showing that the refused 16 was not
  // stored.
  prop.dwData = 99;
  ASSERT_EQ(keyboard->GetProperty(DIPROP_BUFFERSIZE, &prop.diph), DI_OK);
  EXPECT_EQ(prop.dwData, 0u);

  // Queued: two failures, then success.
  dinput::FailNext("Acquire", code);
  // Failures for one name are answered in the order they were queued: E_FAIL first, then "input
  // lost", and after those the call does its normal work.
  dinput::FailNext("Acquire", DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), code);
  ReadState(keyboard.get(), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Acquire(), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);

  dinput::FailNext("Acquire", code);
  dinput::FailNext("SetDataFormat", code);
  // Both failures are still waiting here. If the reset left either in place, SetDataFormat or
  // Acquire below would return E_FAIL.
  dinput::ResetHooks();
  // The device is acquired at this point, and SetDataFormat would be refused for that reason
  // alone.
  ASSERT_EQ(keyboard->Unacquire(), DI_OK);
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
}

}  // namespace
