// The DirectSound object and its buffers as a caller sees them: descriptions refused with their
// codes, locks with the wrap-around region, positions, controls, faults and counted objects.
#include <set>

#include "platform/host/HostAudio.h"
#include "tests/platform/dsound/DSoundFixture.h"

namespace {

// Checks which calls on DirectSound objects and buffers are accepted, which are refused and with
// what code, and what the calls leave in their out parameters. Tests on the DSoundTest fixture get
// a started object with its cooperative level already set. The DSoundObject tests build their own
// under a HeadlessHostScope, because they look at the time before that level is set or at the
// counts of live objects. Fault hooks set with FailNext act on one call, so a repeat of the same
// call shows the normal answer.
TEST_F(DSoundTest, DescriptionsTheMixerCannotTakeAreRefusedWithTheirCodes) {
  struct Case {
    const char* name;
    WAVEFORMATEX format;
    DWORD bytes;
    DWORD flags;
    HRESULT expected;
  };
  // Each of these three formats is sound but for the one field changed after it. A 16-bit stereo
  // frame takes 4 bytes, so an alignment of 2 contradicts it, and 22050 mono frames of 2 bytes
  // make 44100 bytes a second, not 1.
  WAVEFORMATEX notPcm = Format(22050, 1, 16);
  notPcm.wFormatTag = 3;
  WAVEFORMATEX badAlign = Format(22050, 2, 16);
  badAlign.nBlockAlign = 2;
  WAVEFORMATEX badRate = Format(22050, 1, 16);
  badRate.nAvgBytesPerSec = 1;
  // Sizes are chosen so that one thing is wrong at a time: 99 bytes are 33 whole 24-bit frames and
  // 102 are 17 frames of three channels, so only the format can be refused there. For 16-bit
  // stereo the same 102 bytes are 25.5 frames, which is the fault under test.
  const Case cases[] = {
      {"not PCM", notPcm, 100, 0, DSERR_BADFORMAT},
      {"24-bit", Format(22050, 1, 24), 99, 0, DSERR_BADFORMAT},
      {"three channels", Format(22050, 3, 16), 102, 0, DSERR_BADFORMAT},
      {"no channels", Format(22050, 0, 16), 100, 0, DSERR_BADFORMAT},
      {"below 8000 Hz", Format(7999, 1, 16), 100, 0, DSERR_BADFORMAT},
      {"above 48000 Hz", Format(48001, 1, 16), 100, 0, DSERR_BADFORMAT},
      {"block align", badAlign, 100, 0, DSERR_INVALIDPARAM},
      {"bytes a second", badRate, 100, 0, DSERR_INVALIDPARAM},
      {"too small", Format(22050, 1, 16), 2, 0, DSERR_INVALIDPARAM},
      {"part of a frame", Format(22050, 2, 16), 102, 0, DSERR_INVALIDPARAM},
      {"too large", Format(22050, 1, 16), DSBSIZE_MAX + 1, 0, DSERR_INVALIDPARAM},
      {"primary buffer", Format(22050, 1, 16), 100, DSBCAPS_PRIMARYBUFFER, DSERR_UNSUPPORTED},
      {"8-bit mono", Format(8000, 1, 8), 4, 0, DS_OK},
      {"16-bit stereo", Format(48000, 2, 16), 8, DSBCAPS_STATIC, DS_OK},
  };
  for (const Case& c : cases) {
    ComPtr<IDirectSoundBuffer> buffer;
    EXPECT_EQ(Create(c.format, c.bytes, c.flags, buffer), c.expected) << c.name;
    // A refusal must leave the pointer null, and a success must fill it.
    EXPECT_EQ(static_cast<bool>(buffer), c.expected == DS_OK) << c.name;
  }
  DSBUFFERDESC wrongSize;
  wrongSize.dwSize = 20;
  IDirectSoundBuffer* out = nullptr;
  EXPECT_EQ(ds_->CreateSoundBuffer(&wrongSize, &out, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(ds_->CreateSoundBuffer(nullptr, &out, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(out, nullptr);
}

TEST_F(DSoundTest, ALockPastTheEndWrapsIntoASecondRegionFromTheStart) {
  ComPtr<IDirectSoundBuffer> buffer;
  ASSERT_EQ(Create(Format(22050, 1, 16), 1000, 0, buffer), DS_OK);
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  // 900 + 300 runs 200 bytes past the end of 1000, so the first region is bytes 900 to 999 and the
  // second is the first 200 bytes of the buffer. The second pointer is therefore the base, 900
  // below the first.
  ASSERT_EQ(buffer->Lock(900, 300, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 100u);
  EXPECT_EQ(n2, 200u);
  EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 900);
  ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  // The lock was given back by the line before, so there is nothing left to unlock.
  EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DSERR_INVALIDCALL);
  // Without room for the second region the lock is refused.
  EXPECT_EQ(buffer->Lock(900, 300, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
  // An offset must lie inside the buffer, so 1000 is the first one refused, and a length may not
  // exceed the whole buffer.
  EXPECT_EQ(buffer->Lock(1000, 10, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  EXPECT_EQ(buffer->Lock(0, 1001, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
  // With this flag the length of 0 is ignored and all 1000 bytes are locked from offset 500, which
  // wraps into two halves.
  ASSERT_EQ(buffer->Lock(500, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(n1, 500u);
  EXPECT_EQ(n2, 500u);
  ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  // A lock from the write cursor of a playing buffer starts ahead of the play cursor.
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  host().AdvanceMicros(1000);
  DWORD play = 0, write = 0;
  ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
  // The part frame is dropped: 22 whole frames of 2 bytes put the play cursor at byte 44.
  EXPECT_EQ(play, 2 * 22u);  // 22.05 frames a millisecond
  EXPECT_GT(write, play);
  // The offset of 0 is ignored in favour of the write cursor. The clock stands still since the
  // position was read, so write still names that cursor.
  ASSERT_EQ(buffer->Lock(0, 10, &p1, &n1, &p2, &n2, DSBLOCK_FROMWRITECURSOR), DS_OK);
  void* base = nullptr;
  DWORD all = 0;
  ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  // A lock from 0 over the full length does not wrap, so it needs no second region, and it yields
  // the base address. p1 is compared only as an address after its unlock.
  ASSERT_EQ(buffer->Lock(0, 1000, &base, &all, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(base), static_cast<long>(write));
  ASSERT_EQ(buffer->Unlock(base, all, nullptr, 0), DS_OK);
}

TEST_F(DSoundTest, ControlsNeedTheirCapabilityAndStayInRange) {
  // Created with no capability flags, so even values within range are refused.
  ComPtr<IDirectSoundBuffer> plain;
  ASSERT_EQ(Create(Format(22050, 1, 16), 100, 0, plain), DS_OK);
  EXPECT_EQ(plain->SetVolume(-100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetPan(100), DSERR_CONTROLUNAVAIL);
  EXPECT_EQ(plain->SetFrequency(11025), DSERR_CONTROLUNAVAIL);
  // Fifty samples make 100 bytes, and Buffer16 asks for every control by default, so the refusals
  // below come from the values alone.
  ComPtr<IDirectSoundBuffer> full = Buffer16(std::vector<int16_t>(50));
  // Volume only attenuates: 0 is the loudest, and anything above it is out of range.
  EXPECT_EQ(full->SetVolume(1), DSERR_INVALIDPARAM);
  EXPECT_EQ(full->SetVolume(DSBVOLUME_MIN - 1), DSERR_INVALIDPARAM);
  EXPECT_EQ(full->SetPan(DSBPAN_RIGHT + 1), DSERR_INVALIDPARAM);
  // The last byte is 99, so position 100 is already past the end.
  EXPECT_EQ(full->SetCurrentPosition(100), DSERR_INVALIDPARAM);
  EXPECT_EQ(full->Play(0, 0, 2), DSERR_INVALIDPARAM);
  EXPECT_EQ(full->Play(1, 0, 0), DSERR_INVALIDPARAM);
  LONG pan = 1;
  ASSERT_EQ(full->SetPan(-2500), DS_OK);
  ASSERT_EQ(full->GetPan(&pan), DS_OK);
  EXPECT_EQ(pan, -2500);
}

TEST(DSoundObject, BuffersPlayOnlyAfterTheCooperativeLevelIsSet) {
  test_support::HeadlessHostScope scope;
  ComPtr<IDirectSound8> ds;
  ASSERT_EQ(DirectSoundCreate8(nullptr, ds.ReleaseAndGetAddressOf(), nullptr), DS_OK);
  WAVEFORMATEX format = DSoundTest::Format(8000, 1, 8);
  DSBUFFERDESC desc;
  desc.dwSize = sizeof desc;
  desc.dwBufferBytes = 16;
  desc.lpwfxFormat = &format;
  ComPtr<IDirectSoundBuffer> buffer;
  ASSERT_EQ(ds->CreateSoundBuffer(&desc, buffer.ReleaseAndGetAddressOf(), nullptr), DS_OK);
  // Creating the buffer works without a cooperative level; playing it does not. The same buffer
  // plays further down once the level is set, with no need to create it again.
  EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_PRIOLEVELNEEDED);
  EXPECT_EQ(ds->SetCooperativeLevel(nullptr, 0), DSERR_INVALIDPARAM);
  ASSERT_EQ(ds->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
  EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
}

TEST(DSoundObject, FaultsAndMissingDevicesAnswerWithCodesAndHandOutNothing) {
  test_support::HeadlessHostScope scope;
  // Starts as a non-null address, so the null check after the failed call proves that the call
  // cleared it.
  IDirectSound8* ds = reinterpret_cast<IDirectSound8*>(&scope);
  dsound::FailNext("DirectSoundCreate8", DSERR_ALLOCATED);
  EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DSERR_ALLOCATED);
  EXPECT_EQ(ds, nullptr);
  // A null GUID asks for the default device; this one names a device that does not exist.
  const GUID other{1, 2, 3, {}};
  EXPECT_EQ(DirectSoundCreate8(&other, &ds, nullptr), DSERR_NODRIVER);
  int outer = 0;
  EXPECT_EQ(DirectSoundCreate8(nullptr, &ds, &outer), DSERR_NOAGGREGATION);
  ASSERT_EQ(DirectSoundCreate8(nullptr, &ds, nullptr), DS_OK);
  // The headless host has one device: a second object finds none.
  IDirectSound8* second = nullptr;
  EXPECT_EQ(DirectSoundCreate8(nullptr, &second, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(dsound::LiveDirectSoundObjects(), 1);

  WAVEFORMATEX format = DSoundTest::Format(8000, 1, 8);
  DSBUFFERDESC desc;
  desc.dwSize = sizeof desc;
  desc.dwBufferBytes = 16;
  desc.lpwfxFormat = &format;
  IDirectSoundBuffer* buffer = nullptr;
  dsound::FailNext("CreateSoundBuffer", DSERR_OUTOFMEMORY);
  EXPECT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DSERR_OUTOFMEMORY);
  EXPECT_EQ(buffer, nullptr);
  // The same description now succeeds, since the injected failure was used up by the call before.
  ASSERT_EQ(ds->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
  IDirectSoundBuffer* copy = nullptr;
  dsound::FailNext("DuplicateSoundBuffer", DSERR_OUTOFMEMORY);
  EXPECT_EQ(ds->DuplicateSoundBuffer(buffer, &copy), DSERR_OUTOFMEMORY);
  EXPECT_EQ(copy, nullptr);
  // The failed duplicate must not be counted: only the one real buffer is alive.
  EXPECT_EQ(dsound::LiveSoundBuffers(), 1);
  // Buffers keep the mixer: the object may go first.
  EXPECT_EQ(ds->Release(), 0u);
  // The object is gone at once although a buffer is still alive, so buffers hold no reference to
  // the object itself.
  EXPECT_EQ(dsound::LiveDirectSoundObjects(), 0);
  EXPECT_EQ(buffer->Release(), 0u);
  EXPECT_EQ(dsound::LiveSoundBuffers(), 0);
  // There is no fixture TearDown here to clear the hooks for the tests that follow.
  dsound::ResetHooks();
}

TEST(DSoundErrors, EveryCodeHasASentenceOfItsOwn) {
  const HRESULT codes[] = {DS_OK, DSERR_GENERIC, DSERR_INVALIDPARAM, DSERR_OUTOFMEMORY,
                           DSERR_UNSUPPORTED, DSERR_NOINTERFACE, DSERR_NOAGGREGATION,
                           DSERR_ALLOCATED, DSERR_CONTROLUNAVAIL, DSERR_INVALIDCALL,
                           DSERR_PRIOLEVELNEEDED, DSERR_BADFORMAT, DSERR_NODRIVER,
                           DSERR_ALREADYINITIALIZED, DSERR_BUFFERLOST, DSERR_OTHERAPPHASPRIO,
                           DSERR_UNINITIALIZED, DSERR_BUFFERTOOSMALL};
  // A set drops repeats, so its size equals the number of codes only if no two codes share a text.
  std::set<std::string> sentences;
  for (HRESULT code : codes) {
    const std::string text = DSErrorString(code);
    EXPECT_NE(text, "Unrecognized Error") << std::hex << code;
    EXPECT_EQ(text.back(), '.') << text;
    sentences.insert(text);
  }
  EXPECT_EQ(sentences.size(), std::size(codes));
  EXPECT_STREQ(DSErrorString(MakeDSHResult(999)), "Unrecognized Error");
  EXPECT_EQ(DSERR_NODRIVER, MakeHResult(0x88780078u));
  EXPECT_EQ(DSERR_BUFFERTOOSMALL, MakeHResult(0x887810B4u));
}

}  // namespace
