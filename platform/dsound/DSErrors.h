// DirectSound result codes and their description sentences.
//
// The DSERR_ codes use DirectSound's facility (0x878) with the numbers DirectSound assigns as
// far as we know them; the others are the system's general codes. Nothing compares them with
// literals, only with these names.
#pragma once

#include "platform/win/WinTypes.h"

constexpr HRESULT MakeDSHResult(uint32_t code) {
  return MakeHResult(0x88780000u | code);
}

constexpr HRESULT DS_OK = S_OK;

constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DSERR_NOINTERFACE = E_NOINTERFACE;
constexpr HRESULT DSERR_NOAGGREGATION = MakeHResult(0x80040110u);
constexpr HRESULT DSERR_ALLOCATED = MakeDSHResult(10);
constexpr HRESULT DSERR_CONTROLUNAVAIL = MakeDSHResult(30);
constexpr HRESULT DSERR_INVALIDCALL = MakeDSHResult(50);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = MakeDSHResult(70);
constexpr HRESULT DSERR_BADFORMAT = MakeDSHResult(100);
constexpr HRESULT DSERR_NODRIVER = MakeDSHResult(120);
constexpr HRESULT DSERR_ALREADYINITIALIZED = MakeDSHResult(130);
constexpr HRESULT DSERR_BUFFERLOST = MakeDSHResult(150);
constexpr HRESULT DSERR_OTHERAPPHASPRIO = MakeDSHResult(160);
constexpr HRESULT DSERR_UNINITIALIZED = MakeDSHResult(170);
constexpr HRESULT DSERR_BUFFERTOOSMALL = MakeDSHResult(0x10B4);

// One sentence per code above; "The request completed successfully." for DS_OK and
// "Unrecognized Error" for anything else.
const char* DSErrorString(HRESULT result);
