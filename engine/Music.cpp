// The music stream: a looping buffer of one second, written ahead of its play cursor from the
// Ogg Vorbis decoder, which starts the file again at its end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/Sound.h"
#include "engine/Vorn2dEngine.h"
#include "platform/win/FileNames.h"

// Plays a music file as an endless stream through one looping sound buffer. The constructor reads
// the whole file into memory, hands it to the decoder, fills the entire buffer and only then
// starts it. From then on Update has to be called regularly: it finds how far playback has come
// and lets FillAhead decode over the part already heard, with FWritten marking where the next
// write begins. A missing file or closed sound device leaves FBuffer null, and Update and
// ApplyVolume then do nothing.
TVornMusic::TVornMusic(TVorn2dEngine* Engine, const std::string& AFileName, int32_t AVolume)
    : FileName(AFileName), Volume(AVolume), FEngine(Engine) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      std::fopen(win::ResolveFileName(FileName).c_str(), "rb"), &std::fclose);
  if (!file) {
    FEngine->ReportMissingSound(FileName);
    return;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::string problem;
  if (!FStream.Open(std::move(bytes), problem)) TVorn2dEngine::RaiseUsageError(FileName, problem);
  // Tested only after the decoder has opened the data, so an unusable file is reported even
  // without sound output.
  if (!FEngine->FSound || !FEngine->FSound->IsOpen()) return;
  const DWORD frameBytes = static_cast<DWORD>(FStream.Channels() * 2);
  // The frame size is multiplied in after the division, so the buffer holds whole frames.
  FBufferBytes = static_cast<DWORD>(FStream.Rate()) * BufferMilliseconds / 1000 * frameBytes;
  HRESULT hr = FEngine->FSound->CreateStreamBuffer(FStream.Rate(), FStream.Channels(),
                                                   FBufferBytes, FBuffer);
  if (hr != DS_OK) TVorn2dEngine::RaiseDSError(hr, "CreateSoundBuffer");
  FillAhead(0, FBufferBytes);
  FWritten = 0;
  ApplyVolume();
  hr = FBuffer->Play(0, 0, DSBPLAY_LOOPING);
  if (hr != DS_OK) TVorn2dEngine::RaiseDSError(hr, "Play");
}

TVornMusic::~TVornMusic() {
  if (FBuffer) (void)FBuffer->Stop();
}

void TVornMusic::FillAhead(DWORD From, DWORD Bytes) {
  void* part1 = nullptr;
  void* part2 = nullptr;
  DWORD bytes1 = 0, bytes2 = 0;
  // Lock gives two parts when the range runs over the buffer's end. If it fails, FWritten stays
  // and a later Update tries the same place again.
  if (Bytes == 0 || FBuffer->Lock(From, Bytes, &part1, &bytes1, &part2, &bytes2, 0) != DS_OK) {
    return;
  }
  const auto fill = [&](void* at, DWORD size) {
    auto* out = static_cast<uint8_t*>(at);
    const int channels = FStream.Channels();
    const int frames = static_cast<int>(size / static_cast<DWORD>(channels * 2));
    FChunk.resize(static_cast<size_t>(frames * channels));
    int done = 0;
    bool rewound = false;
    while (done < frames) {
      const int got = FStream.Read(FChunk.data() + done * channels, frames - done);
      if (got > 0) {
        done += got;
        rewound = false;
        continue;
      }
      // A second empty read straight after a rewind means no samples will come; without this stop
      // the loop would never end.
      if (rewound) break;  // a file without samples: silence
      FStream.Rewind();
      rewound = true;
    }
    std::fill(FChunk.begin() + done * channels, FChunk.end(), int16_t{0});
    std::memcpy(out, FChunk.data(), FChunk.size() * 2);
  };
  fill(part1, bytes1);
  if (part2 != nullptr) fill(part2, bytes2);
  (void)FBuffer->Unlock(part1, bytes1, part2, bytes2);
  FWritten = (From + Bytes) % FBufferBytes;
}

void TVornMusic::Update() {
  if (!FBuffer) return;
  DWORD play = 0;
  if (FBuffer->GetCurrentPosition(&play, nullptr) != DS_OK) return;
  // What lies between the end of the last fill and the play cursor has been played: it is
  // written again. Past the play cursor the mixer may already be reading.
  const DWORD played = (play + FBufferBytes - FWritten) % FBufferBytes;
  // With a buffer of 176400 bytes, FWritten at 160000 and the play cursor at 10000, 26400 bytes
  // have been played. That is over an eighth, 22050, so they are refilled across the end and
  // FWritten becomes 10000. A gap of a full buffer or more between calls cannot be told from a
  // short one.
  if (played < FBufferBytes / 8) return;
  FillAhead(FWritten, played);
}

void TVornMusic::ApplyVolume() {
  if (!FBuffer) return;
  // Muting turns the volume down but lets the buffer run on, so the music keeps advancing in
  // silence.
  const int32_t volume = FEngine->SoundMuted()
                             ? DSBVOLUME_MIN
                             : std::clamp(Volume + FEngine->SoundAttenuation(), DSBVOLUME_MIN,
                                          DSBVOLUME_MAX);
  (void)FBuffer->SetVolume(volume);
}

bool TVornMusic::IsPlaying() const {
  if (!FBuffer) return false;
  DWORD status = 0;
  return FBuffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) != 0;
}
