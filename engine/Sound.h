// TVornSound: one sound loaded for a game, as a sprite is: its samples read once, played on as
// many voices as are needed at once (duplicates over the same samples), each with its own volume
// and pan. TVornMusic: one Ogg Vorbis file played round and round as a stream, decoded a little
// ahead of where the device plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dsound/SoundFiles.h"
#include "platform/win/ComPtr.h"
#include "sound/VornSound.h"

class TVorn2dEngine;

class TVornSound {
 public:
  // The most voices of one sound at once; a play beyond them restarts the longest playing one.
  static constexpr int32_t MaxVoices = 32;

  // Reads FileName from the current folder (its name matched without regard to case). A missing
  // file is written to Debug.txt once and plays nothing; a file that is not a usable WAV or Ogg
  // Vorbis file is the engine's error "FileName: what is wrong". Without an audio device the
  // file is still read (and refused as above) but plays nothing.
  TVornSound(TVorn2dEngine* Engine, const std::string& FileName);
  ~TVornSound();
  TVornSound(const TVornSound&) = delete;
  TVornSound& operator=(const TVornSound&) = delete;

  // Plays the sound from its start on a free voice: Volume in hundredths of a decibel (0 full,
  // -10000 silent), Pan from -10000 (left only) to 10000 (right only). The engine's volume and
  // mute apply on top.
  void Play(int32_t Volume = 0, int32_t Pan = 0, bool Loop = false);
  // Stops every voice.
  void Stop();
  bool IsPlaying() const;
  // Plays nothing: the file was missing or there is no audio device.
  bool IsSilent() const { return !FSamples; }
  int32_t VoiceCount() const { return static_cast<int32_t>(FVoices.size()); }

  std::string FileName;

 private:
  TVorn2dEngine* FEngine;
  ComPtr<IDirectSoundBuffer> FSamples;  // the first voice; the others are its duplicates
  std::vector<ComPtr<IDirectSoundBuffer>> FVoices;
  int32_t FNextRestart = 0;
};

class TVornMusic {
 public:
  // A second of samples around the play cursor, refilled every frame.
  static constexpr int32_t BufferMilliseconds = 1000;

  TVornMusic(TVorn2dEngine* Engine, const std::string& FileName, int32_t Volume);
  ~TVornMusic();
  TVornMusic(const TVornMusic&) = delete;
  TVornMusic& operator=(const TVornMusic&) = delete;

  // Decodes into the part of the buffer the device has played since the last call.
  void Update();
  // The music's own volume (hundredths of a decibel) with the engine's volume and mute.
  void ApplyVolume();
  bool IsPlaying() const;

  std::string FileName;
  int32_t Volume;

 private:
  void FillAhead(DWORD From, DWORD Bytes);

  TVorn2dEngine* FEngine;
  dsound::VorbisStream FStream;
  ComPtr<IDirectSoundBuffer> FBuffer;
  DWORD FBufferBytes = 0;
  DWORD FWritten = 0;  // the next byte to write
  std::vector<int16_t> FChunk;
};
