// A started DirectSound on the test's headless host, whose mix is captured from time 0, and
// buffers made from samples written in the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win/ComPtr.h"
#include "platform/dsound/DSound.h"
#include "platform/dsound/DSoundTestHooks.h"
#include "platform/dsound/PcmFormat.h"
#include "tests/support/HeadlessFixture.h"

class DSoundTest : public test_support::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    host().CaptureAudio(true);
    ASSERT_EQ(DirectSoundCreate8(nullptr, ds_.ReleaseAndGetAddressOf(), nullptr), DS_OK);
    ASSERT_EQ(ds_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
  }
  void TearDown() override {
    ds_.Reset();
    dsound::ResetHooks();
    HeadlessTest::TearDown();
  }

 public:
  // A PCM format; public for the tests of the DirectSound object itself, which need no fixture.
  static WAVEFORMATEX Format(int rate, int channels, int bits) {
    return dsound::PcmFormat(rate, channels, bits);
  }

 protected:
  HRESULT Create(WAVEFORMATEX format, DWORD bytes, DWORD flags, ComPtr<IDirectSoundBuffer>& out) {
    DSBUFFERDESC desc;
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format;
    return ds_->CreateSoundBuffer(&desc, out.ReleaseAndGetAddressOf(), nullptr);
  }

  static void Fill(IDirectSoundBuffer* buffer, const void* bytes, DWORD size) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    ASSERT_EQ(buffer->Lock(0, size, &p1, &n1, &p2, &n2, 0), DS_OK);
    ASSERT_EQ(n1, size);
    std::memcpy(p1, bytes, size);
    ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  }

  // A 16-bit buffer holding samples (interleaved when stereo), with every control.
  ComPtr<IDirectSoundBuffer> Buffer16(const std::vector<int16_t>& samples, int rate = 48000,
                                      int channels = 1,
                                      DWORD flags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN |
                                                    DSBCAPS_CTRLFREQUENCY) {
    ComPtr<IDirectSoundBuffer> buffer;
    const auto bytes = static_cast<DWORD>(samples.size() * 2);
    EXPECT_EQ(Create(Format(rate, channels, 16), bytes, flags, buffer), DS_OK);
    if (buffer) Fill(buffer.Get(), samples.data(), bytes);
    return buffer;
  }

  ComPtr<IDirectSound8> ds_;
};
