// DirectDraw result codes and their description sentences.
//
// DDERR_SURFACELOST and DDERR_WASSTILLDRAWING carry the values the system tests for. The other
// DDERR_ codes use DirectDraw's facility (0x8876) with the numbers DirectDraw assigns as far as
// we know them; nothing in the system compares them with literals, only with these names.
#pragma once

#include "platform/win/WinTypes.h"

constexpr HRESULT MakeDDHResult(uint32_t code) {
  return MakeHResult(0x88760000u | code);
}

constexpr HRESULT DD_OK = S_OK;

constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_EXCEPTION = MakeDDHResult(55);
constexpr HRESULT DDERR_INVALIDCAPS = MakeDDHResult(100);
constexpr HRESULT DDERR_INVALIDMODE = MakeDDHResult(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDDHResult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MakeDDHResult(145);
constexpr HRESULT DDERR_INVALIDRECT = MakeDDHResult(150);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = MakeDDHResult(212);
constexpr HRESULT DDERR_NOCOLORKEY = MakeDDHResult(215);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDDHResult(225);
constexpr HRESULT DDERR_NOTFOUND = MakeDDHResult(255);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDDHResult(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDDHResult(450);
constexpr HRESULT DDERR_WASSTILLDRAWING = MakeDDHResult(540);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = MakeDDHResult(564);
constexpr HRESULT DDERR_NOBLTHW = MakeDDHResult(575);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = MakeDDHResult(578);
constexpr HRESULT DDERR_CANTCREATEDC = MakeDDHResult(581);
constexpr HRESULT DDERR_NOTFLIPPABLE = MakeDDHResult(582);
constexpr HRESULT DDERR_NOTLOCKED = MakeDDHResult(584);
constexpr HRESULT DDERR_WRONGMODE = MakeDDHResult(587);

static_assert(DDERR_SURFACELOST == MakeHResult(0x887601C2u));
static_assert(DDERR_WASSTILLDRAWING == MakeHResult(0x8876021Cu));

// One sentence per code above; "The request completed successfully." for DD_OK and
// "Unrecognized Error" for anything else.
const char* DDErrorString(HRESULT result);
