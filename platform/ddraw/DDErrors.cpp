// Description sentences of the DirectDraw result codes, as the engine's error messages show them.
#include "platform/ddraw/DDErrors.h"

// Maps a result code to fixed English text with one exact-match switch, keeping no state, so it
// can be called at any time and in any order. Each return is a string literal: the pointer is
// never null, stays valid for the whole run and must not be freed or written to. A code added to
// the header needs its own case here, or it gets the fallback text.
const char* DDErrorString(HRESULT result) {
  switch (result) {
    // Matches only the value of S_OK; another success code, such as S_FALSE (1), ends in the
    // default branch.
    case DD_OK:
      return "The request completed successfully.";
    // This and the next three cases are aliases of general COM codes, so a plain E_FAIL from any
    // source gets this DirectDraw wording too.
    case DDERR_GENERIC:
      return "An undetermined error occurred inside DirectDraw.";
    case DDERR_INVALIDPARAMS:
      return "One or more of the arguments passed to the method are not valid.";
    case DDERR_OUTOFMEMORY:
      return "DirectDraw does not have enough memory to perform the operation.";
    case DDERR_UNSUPPORTED:
      return "The operation is not supported.";
    // From here on the values come from MakeDDHResult: 55 is 0x37, giving 0x88760037. Two names
    // with the same number would be duplicate cases and not compile.
    case DDERR_EXCEPTION:
      return "An exception was raised while performing the requested operation.";
    case DDERR_INVALIDCAPS:
      return "The capabilities passed to the callee are incompatible or not valid.";
    case DDERR_INVALIDMODE:
      return "DirectDraw does not support the requested display mode.";
    case DDERR_INVALIDOBJECT:
      return "DirectDraw received a pointer to an object that is not valid.";
    case DDERR_INVALIDPIXELFORMAT:
      return "The pixel format given is not valid.";
    case DDERR_INVALIDRECT:
      return "The rectangle given is not valid for this surface.";
    case DDERR_NOCOOPERATIVELEVELSET:
      return "A create function was called before the cooperative level was set.";
    case DDERR_NOCOLORKEY:
      return "The surface has no colour key of the requested kind.";
    case DDERR_NOEXCLUSIVEMODE:
      return "The operation needs the exclusive cooperative level, which is not held.";
    case DDERR_NOTFOUND:
      return "The requested item was not found.";
    case DDERR_SURFACEBUSY:
      return "The surface is locked or has a device context out and cannot be used now.";
    // 450 is 0x1C2, so this matches 0x887601C2, the value the header's static_assert pins.
    case DDERR_SURFACELOST:
      return "The surface memory was freed; the surface must be restored before it is used.";
    case DDERR_WASSTILLDRAWING:
      return "The previous blit or flip on this surface has not finished yet.";
    case DDERR_PRIMARYSURFACEALREADYEXISTS:
      return "This DirectDraw object already has a primary surface.";
    case DDERR_NOBLTHW:
      return "There is no blitter for this operation.";
    case DDERR_NOCLIPPERATTACHED:
      return "No clipper is attached to the surface.";
    case DDERR_CANTCREATEDC:
      return "No device context can be created for this surface.";
    case DDERR_NOTFLIPPABLE:
      return "The surface is not part of a flipping chain.";
    case DDERR_NOTLOCKED:
      return "The surface was not locked, so it cannot be unlocked.";
    case DDERR_WRONGMODE:
      return "The surface was created in a different display mode and cannot be restored.";
    // Takes every value not matched above, including DirectDraw-facility numbers that have no name
    // in the header, so callers need no check beforehand.
    default:
      return "Unrecognized Error";
  }
}
