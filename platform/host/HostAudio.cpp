// A host without audio output.
#include "platform/host/HostAudio.h"

#include "platform/host/Host.h"

namespace host {

std::unique_ptr<AudioDevice> Host::OpenAudio(AudioSource&) {
  return nullptr;
}

}  // namespace host
