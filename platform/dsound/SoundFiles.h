// Sound files for buffers: the host's readers of WAV and Ogg Vorbis files (SDL's WAV reader and
// conversion, stb_vorbis), as the sound layer above uses them.
#pragma once

#include "platform/host/SoundFiles.h"

namespace dsound {

using host::DecodedSound;
using host::DecodeSound;
using host::VorbisStream;

}  // namespace dsound
