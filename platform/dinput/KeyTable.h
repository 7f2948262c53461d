// The one mapping from host key codes (USB HID usage numbers, which SDL scancodes are) to the
// DirectInput key codes the system reads, and back.
#pragma once

#include <cstdint>
#include <span>

namespace dinput {

struct KeyMapping {
  int hostKey;
  uint8_t dik;
};

// Every mapped key once; no host key and no DIK code appears twice.
std::span<const KeyMapping> KeyTable();
// 0 for a host key without a DIK code.
uint8_t DikFromHostKey(int hostKey);
// -1 for a DIK code that no host key produces.
int HostKeyFromDik(int dik);

}  // namespace dinput
