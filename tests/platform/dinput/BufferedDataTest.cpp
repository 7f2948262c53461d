// The keyboard's buffered data: presses and releases as the window system takes them from the
// host, with their tick and sequence, peeking, flushing, a full buffer, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/HostKeys.h"
#include "tests/platform/dinput/DInputFixture.h"

namespace {

using dinput_test::BufferSizeProperty;
using dinput_test::DevicePtr;

struct Event {
  DWORD dik;
  DWORD data;
  DWORD tick;
  friend bool operator==(const Event&, const Event&) = default;
};

class BufferedDataTest : public dinput_test::DInputTest {
 protected:
  // What the message loop does between two frames: takes every pending host event.
  static void PumpMessages() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void Tap(int hostKey) {
    host().PressKey(hostKey);
    host().ReleaseKey(hostKey);
  }
  // Up to room records; the call's result in *result.
  static std::vector<DIDEVICEOBJECTDATA> Read(IDirectInputDevice8A* keyboard, DWORD room,
                                              HRESULT* result, DWORD flags = 0) {
    std::vector<DIDEVICEOBJECTDATA> records(room);
    DWORD count = room;
    *result = keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), records.data(), &count, flags);
    records.resize(SUCCEEDED(*result) ? count : 0);
    return records;
  }
  static std::vector<Event> Events(const std::vector<DIDEVICEOBJECTDATA>& records) {
    std::vector<Event> events;
    for (const auto& r : records) events.push_back({r.dwOfs, r.dwData, r.dwTimeStamp});
    return events;
  }
  DevicePtr Keyboard(DWORD bufferSize) {
    if (!di_) di_ = MakeDirectInput();
    DevicePtr keyboard = MakeKeyboard(di_.get());
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    const DIPROPDWORD prop = BufferSizeProperty(bufferSize);
    EXPECT_EQ(keyboard->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    return keyboard;
  }

  dinput_test::DirectInputPtr di_;
};

// A key pressed and released between two reads of the state is never seen there; the buffer
// holds both events, oldest first, each with the tick it came at.
TEST_F(BufferedDataTest, ATapBetweenTwoReadsIsInTheBufferAndNotInTheState) {
  DevicePtr keyboard = Keyboard(16);
  host().AdvanceTicks(2);
  host().PressKey(host::kKeySpace);
  PumpMessages();
  host().AdvanceTicks(1);
  host().ReleaseKey(host::kKeySpace);
  host().PressKey(host::kKeyUp);
  PumpMessages();
  std::array<BYTE, 256> state{};
  ASSERT_EQ(keyboard->GetDeviceState(256, state.data()), DI_OK);
  EXPECT_EQ(state[DIK_SPACE], 0) << "the state shows only what is down now";
  EXPECT_EQ(state[DIK_UP], 0x80);
  HRESULT hr = E_FAIL;
  const auto records = Read(keyboard.get(), 16, &hr);
  EXPECT_EQ(hr, DI_OK);
  EXPECT_EQ(Events(records),
            (std::vector<Event>{{DIK_SPACE, 0x80, 31}, {DIK_SPACE, 0, 46}, {DIK_UP, 0x80, 46}}));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].dwSequence, records[0].dwSequence + 1);
  EXPECT_EQ(records[2].dwSequence, records[1].dwSequence + 1);
  EXPECT_EQ(records[0].uAppData, 0u);
  EXPECT_TRUE(Read(keyboard.get(), 16, &hr).empty()) << "a read takes what it returns";
  EXPECT_EQ(hr, DI_OK);
}

// Events wait in the host until the window system takes them, as they do for the window's own
// key messages.
TEST_F(BufferedDataTest, EventsReachTheBufferWhenTheWindowSystemTakesThem) {
  DevicePtr keyboard = Keyboard(16);
  Tap(host::kKeyA);
  HRESULT hr = E_FAIL;
  EXPECT_TRUE(Read(keyboard.get(), 16, &hr).empty());
  PumpMessages();
  EXPECT_EQ(Events(Read(keyboard.get(), 16, &hr)),
            (std::vector<Event>{{DIK_A, 0x80, 0}, {DIK_A, 0, 0}}));
}

TEST_F(BufferedDataTest, PeekLeavesTheRecordsAndASmallRoomTakesTheOldestFirst) {
  DevicePtr keyboard = Keyboard(16);
  Tap(host::kKeyA);
  Tap(host::kKeyB);
  PumpMessages();
  HRESULT hr = E_FAIL;
  EXPECT_EQ(Read(keyboard.get(), 16, &hr, DIGDD_PEEK).size(), 4u);
  EXPECT_EQ(Events(Read(keyboard.get(), 1, &hr)), (std::vector<Event>{{DIK_A, 0x80, 0}}));
  EXPECT_EQ(Events(Read(keyboard.get(), 2, &hr)),
            (std::vector<Event>{{DIK_A, 0, 0}, {DIK_B, 0x80, 0}}));
  // No array: the records are taken and dropped, as many as asked for.
  DWORD all = 0xFFFFFFFF;
  EXPECT_EQ(keyboard->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), nullptr, &all, 0), DI_OK);
  EXPECT_EQ(all, 1u);
  EXPECT_TRUE(Read(keyboard.get(), 16, &hr).empty());
}

// A full buffer keeps the oldest events; the read after the loss says so once.
TEST_F(BufferedDataTest, AFullBufferLosesTheNewerEventsAndTheNextReadSaysSo) {
  DevicePtr keyboard = Keyboard(3);
  Tap(host::kKeyA);
  Tap(host::kKeyB);
  PumpMessages();
  HRESULT hr = E_FAIL;
  EXPECT_EQ(Read(keyboard.get(), 1, &hr, DIGDD_PEEK).size(), 1u);
  EXPECT_EQ(hr, DI_BUFFEROVERFLOW) << "a peek reports the loss and leaves it";
  EXPECT_EQ(Events(Read(keyboard.get(), 16, &hr)),
            (std::vector<Event>{{DIK_A, 0x80, 0}, {DIK_A, 0, 0}, {DIK_B, 0x80, 0}}));
  EXPECT_EQ(hr, DI_BUFFEROVERFLOW);
  EXPECT_TRUE(SUCCEEDED(hr));
  Tap(host::kKeyC);
  PumpMessages();
  EXPECT_EQ(Read(keyboard.get(), 16, &hr).size(), 2u);
  EXPECT_EQ(hr, DI_OK);
}

// Only an acquired device records, and acquiring starts with an empty buffer.
TEST_F(BufferedDataTest, OnlyAnAcquiredDeviceRecords) {
  DevicePtr keyboard = Keyboard(16);
  Tap(host::kKeyA);
  PumpMessages();
  ASSERT_EQ(keyboard->Unacquire(), DI_OK);
  HRESULT hr = E_FAIL;
  Read(keyboard.get(), 16, &hr);
  EXPECT_EQ(hr, DIERR_NOTACQUIRED);
  Tap(host::kKeyB);
  PumpMessages();
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_TRUE(Read(keyboard.get(), 16, &hr).empty());
  EXPECT_EQ(hr, DI_OK);
  Tap(host::kKeyC);
  PumpMessages();
  EXPECT_EQ(Events(Read(keyboard.get(), 16, &hr)),
            (std::vector<Event>{{DIK_C, 0x80, 0}, {DIK_C, 0, 0}}));
}

// Two devices see the same events under the same numbers.
TEST_F(BufferedDataTest, SequenceNumbersAreSharedByDevices) {
  DevicePtr first = Keyboard(16);
  DevicePtr second = Keyboard(16);
  Tap(host::kKeyEscape);
  PumpMessages();
  HRESULT hr = E_FAIL;
  const auto a = Read(first.get(), 16, &hr);
  const auto b = Read(second.get(), 16, &hr);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].dwOfs, DIK_ESCAPE);
    EXPECT_EQ(a[i].dwSequence, b[i].dwSequence) << i;
  }
}

TEST_F(BufferedDataTest, RefusalsAndALostDevice) {
  DevicePtr unbuffered = Keyboard(0);
  Tap(host::kKeyA);
  PumpMessages();
  DIDEVICEOBJECTDATA record;
  DWORD count = 1;
  EXPECT_EQ(unbuffered->GetDeviceData(sizeof record, &record, &count, 0), DIERR_NOTBUFFERED);

  DevicePtr keyboard = Keyboard(16);
  struct Case {
    const char* name;
    DWORD size;
    DWORD* inOut;
    DWORD flags;
  };
  const Case cases[] = {
      {"record size of the old layout", 16, &count, 0},
      {"no count", sizeof record, nullptr, 0},
      {"unknown flag", sizeof record, &count, 2},
  };
  for (const Case& c : cases) {
    count = 1;
    EXPECT_EQ(keyboard->GetDeviceData(c.size, &record, c.inOut, c.flags), DIERR_INVALIDPARAM)
        << c.name;
  }
  dinput::LoseKeyboard(0);
  count = 1;
  EXPECT_EQ(keyboard->GetDeviceData(sizeof record, &record, &count, 0), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->GetDeviceData(sizeof record, &record, &count, 0), DIERR_NOTACQUIRED);
}

}  // namespace
