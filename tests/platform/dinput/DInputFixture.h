// Shared helpers of the DirectInput tests: the keyboard created as the engine creates it, on
// the headless host.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/dinput/DInput.h"
#include "platform/dinput/DInputTestHooks.h"
#include "tests/support/HeadlessFixture.h"

namespace dinput_test {

// Drops the reference the creating call handed out.
struct Releaser {
  template <class T>
  void operator()(T* p) const {
    // unique_ptr calls its deleter just for a non-null pointer, so p needs no check here.
    p->Release();
  }
};
using DirectInputPtr = std::unique_ptr<IDirectInput8A, Releaser>;
using DevicePtr = std::unique_ptr<IDirectInputDevice8A, Releaser>;

inline DIPROPDWORD BufferSizeProperty(DWORD events) {
  DIPROPDWORD prop;
  // dwSize covers the whole record, dwHeaderSize the header alone. SetProperty refuses the record
  // if either size, the object or the how field is changed.
  prop.diph.dwSize = sizeof(DIPROPDWORD);
  prop.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  prop.diph.dwObj = 0;
  prop.diph.dwHow = DIPH_DEVICE;
  prop.dwData = events;
  return prop;
}

class DInputTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    test_support::HeadlessTest::SetUp();
    // Failures queued by an earlier test would otherwise be answered to this test's calls.
    dinput::ResetHooks();
  }
  void TearDown() override {
    dinput::ResetHooks();
    // The window is destroyed before the base class takes the host down.
    if (window_ != nullptr) DestroyWindow(window_);
    test_support::HeadlessTest::TearDown();
  }

  HWND Window() {
    // Made on first use and then reused, so repeated calls within a test give the same handle.
    if (window_ == nullptr) {
      window_ = CreateWindowEx(0, "Test", "DInput", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                               nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
    }
    return window_;
  }

  DirectInputPtr MakeDirectInput() {
    void* raw = nullptr;
    // EXPECT rather than ASSERT, since ASSERT can't return from a function with a result. After a
    // failure the caller still gets the pointer, possibly null.
    EXPECT_EQ(DirectInput8Create(GetModuleHandle(nullptr), DIRECTINPUT_VERSION,
                                 IID_IDirectInput8A, &raw, nullptr),
              DI_OK);
    return DirectInputPtr(static_cast<IDirectInput8A*>(raw));
  }

  static DevicePtr MakeKeyboard(IDirectInput8A* di) {
    IDirectInputDevice8A* raw = nullptr;
    EXPECT_EQ(di->CreateDevice(GUID_SysKeyboard, &raw, nullptr), DI_OK);
    return DevicePtr(raw);
  }

  // Data format, background non-exclusive level, 16-event buffer, acquired.
  DevicePtr MakeReadyKeyboard(IDirectInput8A* di) {
    DevicePtr keyboard = MakeKeyboard(di);
    // The order matters: Acquire is refused without a data format, and the settings are refused
    // once the device is acquired.
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(keyboard->SetCooperativeLevel(Window(), DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DI_OK);
    const DIPROPDWORD prop = BufferSizeProperty(16);
    EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    return keyboard;
  }

 private:
  HWND window_ = nullptr;
};

}  // namespace dinput_test
