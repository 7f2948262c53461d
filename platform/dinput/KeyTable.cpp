// Host key codes are USB HID keyboard usages; the DIK codes are PC set-1 scan codes with the
// extended (E0-prefixed) keys at 0x80 + their code.
#include "platform/dinput/KeyTable.h"

#include <array>

#include "platform/dinput/DInput.h"

namespace dinput {
namespace {

// Written by usage number so that this layer needs no SDL header; the tests check the table
// against SDL's names.
constexpr KeyMapping kTable[] = {
    // Letters: usages 4..29 are A..Z in alphabet order, scan codes follow the key rows.
    {4, DIK_A}, {5, DIK_B}, {6, DIK_C}, {7, DIK_D}, {8, DIK_E}, {9, DIK_F}, {10, DIK_G},
    {11, DIK_H}, {12, DIK_I}, {13, DIK_J}, {14, DIK_K}, {15, DIK_L}, {16, DIK_M}, {17, DIK_N},
    {18, DIK_O}, {19, DIK_P}, {20, DIK_Q}, {21, DIK_R}, {22, DIK_S}, {23, DIK_T}, {24, DIK_U},
    {25, DIK_V}, {26, DIK_W}, {27, DIK_X}, {28, DIK_Y}, {29, DIK_Z},
    // Digit row: usages 30..39 are 1..9, 0.
    {30, DIK_1}, {31, DIK_2}, {32, DIK_3}, {33, DIK_4}, {34, DIK_5}, {35, DIK_6}, {36, DIK_7},
    {37, DIK_8}, {38, DIK_9}, {39, DIK_0},
    // Return, Escape, Backspace, Tab, Space.
    {40, DIK_RETURN}, {41, DIK_ESCAPE}, {42, DIK_BACK}, {43, DIK_TAB}, {44, DIK_SPACE},
    // Punctuation of a US board. Usage 50 (the ISO key left of Return) sits where the US
    // backslash does and gives the same scan code, so it is left out to keep the table one to one.
    {45, DIK_MINUS}, {46, DIK_EQUALS}, {47, DIK_LBRACKET}, {48, DIK_RBRACKET},
    {49, DIK_BACKSLASH}, {51, DIK_SEMICOLON}, {52, DIK_APOSTROPHE}, {53, DIK_GRAVE},
    {54, DIK_COMMA}, {55, DIK_PERIOD}, {56, DIK_SLASH}, {57, DIK_CAPITAL},
    // F1..F12.
    {58, DIK_F1}, {59, DIK_F2}, {60, DIK_F3}, {61, DIK_F4}, {62, DIK_F5}, {63, DIK_F6},
    {64, DIK_F7}, {65, DIK_F8}, {66, DIK_F9}, {67, DIK_F10}, {68, DIK_F11}, {69, DIK_F12},
    // Print Screen, Scroll Lock, Pause, then the editing block and the arrows.
    {70, DIK_SYSRQ}, {71, DIK_SCROLL}, {72, DIK_PAUSE}, {73, DIK_INSERT}, {74, DIK_HOME},
    {75, DIK_PRIOR}, {76, DIK_DELETE}, {77, DIK_END}, {78, DIK_NEXT}, {79, DIK_RIGHT},
    {80, DIK_LEFT}, {81, DIK_DOWN}, {82, DIK_UP},
    // Keypad: Num Lock, / * - + Enter, 1..9, 0, decimal point.
    {83, DIK_NUMLOCK}, {84, DIK_DIVIDE}, {85, DIK_MULTIPLY}, {86, DIK_SUBTRACT}, {87, DIK_ADD},
    {88, DIK_NUMPADENTER}, {89, DIK_NUMPAD1}, {90, DIK_NUMPAD2}, {91, DIK_NUMPAD3},
    {92, DIK_NUMPAD4}, {93, DIK_NUMPAD5}, {94, DIK_NUMPAD6}, {95, DIK_NUMPAD7},
    {96, DIK_NUMPAD8}, {97, DIK_NUMPAD9}, {98, DIK_NUMPAD0}, {99, DIK_DECIMAL},
    // The ISO key beside left Shift, the menu key.
    {100, DIK_OEM_102}, {101, DIK_APPS},
    // Modifiers: usages 224..231 are left Ctrl, Shift, Alt, Win, then the right ones.
    {224, DIK_LCONTROL}, {225, DIK_LSHIFT}, {226, DIK_LMENU}, {227, DIK_LWIN},
    {228, DIK_RCONTROL}, {229, DIK_RSHIFT}, {230, DIK_RMENU}, {231, DIK_RWIN},
};

struct Lookups {
  std::array<uint8_t, 256> dikOfHost{};
  std::array<int16_t, 256> hostOfDik{};
};

constexpr Lookups MakeLookups() {
  Lookups lookups;
  for (auto& host : lookups.hostOfDik) host = -1;
  for (const KeyMapping& m : kTable) {
    lookups.dikOfHost[static_cast<size_t>(m.hostKey)] = m.dik;
    lookups.hostOfDik[m.dik] = static_cast<int16_t>(m.hostKey);
  }
  return lookups;
}

constexpr Lookups kLookups = MakeLookups();

}  // namespace

std::span<const KeyMapping> KeyTable() {
  return kTable;
}

uint8_t DikFromHostKey(int hostKey) {
  if (hostKey < 0 || hostKey >= static_cast<int>(kLookups.dikOfHost.size())) return 0;
  return kLookups.dikOfHost[static_cast<size_t>(hostKey)];
}

int HostKeyFromDik(int dik) {
  if (dik < 0 || dik >= static_cast<int>(kLookups.hostOfDik.size())) return -1;
  return kLookups.hostOfDik[static_cast<size_t>(dik)];
}

}  // namespace dinput
