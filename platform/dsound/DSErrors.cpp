// Description sentences of the DirectSound result codes, as the engine's error messages show them.
#include "platform/dsound/DSErrors.h"

// Maps a result code to a fixed sentence through one switch, keeping no state. The pointer is to a
// string literal, so it stays valid for the whole run and must not be freed or written to. Case
// values must differ: a new code equal to one listed here won't compile.
const char* DSErrorString(HRESULT result) {
  switch (result) {
    case DS_OK:
      return "The request completed successfully.";
    // An alias of E_FAIL, so that general code gets this DirectSound wording whatever call it came
    // from.
    case DSERR_GENERIC:
      return "An undetermined error occurred inside DirectSound.";
    case DSERR_INVALIDPARAM:
      return "One or more of the arguments passed to the method are not valid.";
    case DSERR_OUTOFMEMORY:
      return "DirectSound does not have enough memory to perform the operation.";
    case DSERR_UNSUPPORTED:
      return "The operation is not supported.";
    case DSERR_NOINTERFACE:
      return "The requested interface is not supported by this object.";
    case DSERR_NOAGGREGATION:
      return "This object cannot be part of an aggregate.";
    // Built by MakeDSHResult from decimal 10: 0x88780000 | 0x0A = 0x8878000A.
    case DSERR_ALLOCATED:
      return "The audio device is in use by another program.";
    case DSERR_CONTROLUNAVAIL:
      return "The buffer was not created with the control (volume, pan or frequency) asked for.";
    case DSERR_INVALIDCALL:
      return "The call is not valid in the object's present state.";
    case DSERR_PRIOLEVELNEEDED:
      return "The call needs a cooperative level that has not been set.";
    case DSERR_BADFORMAT:
      return "The wave format is not supported.";
    case DSERR_NODRIVER:
      return "There is no audio device to play on.";
    case DSERR_ALREADYINITIALIZED:
      return "The object is already initialized.";
    case DSERR_BUFFERLOST:
      return "The buffer memory was lost and must be restored.";
    case DSERR_OTHERAPPHASPRIO:
      return "Another program has a higher priority on the device.";
    case DSERR_UNINITIALIZED:
      return "The object has not been initialized.";
    case DSERR_BUFFERTOOSMALL:
      return "The buffer is too small for the request.";
    // Success codes other than DS_OK, such as S_FALSE, land here too; the result is never null.
    default:
      return "Unrecognized Error";
  }
}
