// The SDL host's audio devices once open. A device the system takes away (its sound server
// restarted, a headset unplugged) falls silent; the host reports the loss and opens the default
// device again as soon as one opens, so the sound comes back without restarting the program.
#pragma once

#include <cstdint>

namespace host {

class AudioDevice;

// For each SDL_AUDIODEVICEREMOVED of an output: the open device of that id, if any, is closed
// and waits to be opened again.
void AudioDeviceRemoved(uint32_t sdlDeviceId);
// Opens again the devices that went away: at the first call after the loss, then at most once a
// second while none opens. Cheap when none is away; the host calls it as it reads its events.
void KeepAudioDevicesOpen();
// SDL's id of an SDL host device (0 while it is away, or for another kind of device).
uint32_t SdlAudioDeviceId(const AudioDevice& device);

}  // namespace host
