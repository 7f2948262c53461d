// The host-to-DIK table against SDL's own scancode names and the codes the game and the edit
// box read.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>
#include <span>

#include "platform/dinput/KeyTable.h"

namespace {

// Checks the table that pairs SDL scancodes with DIK codes from three sides. Known pairs are
// looked up in both directions, the table itself is walked for repeated rows and for gaps, and
// codes without a row must give the answers that mean "no key". The expected codes are literal
// numbers, so a wrong row in the table can't also change what the test expects.
struct Key {
  SDL_Scancode host;
  int dik;
  const char* name;
};

// The codes as the game and the edit box use them, written as plain numbers.
const Key kKeysTheSystemReads[] = {
    {SDL_SCANCODE_ESCAPE, 1, "Escape"},       {SDL_SCANCODE_SPACE, 57, "Space"},
    {SDL_SCANCODE_UP, 200, "Up"},             {SDL_SCANCODE_LEFT, 203, "Left"},
    {SDL_SCANCODE_RIGHT, 205, "Right"},       {SDL_SCANCODE_RETURN, 28, "Return"},
    {SDL_SCANCODE_TAB, 15, "Tab"},            {SDL_SCANCODE_LSHIFT, 42, "Left Shift"},
    {SDL_SCANCODE_RSHIFT, 54, "Right Shift"}, {SDL_SCANCODE_LCTRL, 29, "Left Ctrl"},
    {SDL_SCANCODE_BACKSPACE, 14, "Backspace"}, {SDL_SCANCODE_DELETE, 211, "Delete"},
    {SDL_SCANCODE_HOME, 199, "Home"},         {SDL_SCANCODE_END, 207, "End"},
    {SDL_SCANCODE_Q, 16, "Q"},                {SDL_SCANCODE_W, 17, "W"},
    {SDL_SCANCODE_E, 18, "E"},                {SDL_SCANCODE_R, 19, "R"},
    {SDL_SCANCODE_T, 20, "T"},                {SDL_SCANCODE_Y, 21, "Y"},
    {SDL_SCANCODE_U, 22, "U"},                {SDL_SCANCODE_I, 23, "I"},
    {SDL_SCANCODE_O, 24, "O"},                {SDL_SCANCODE_P, 25, "P"},
    {SDL_SCANCODE_LEFTBRACKET, 26, "["},      {SDL_SCANCODE_RIGHTBRACKET, 27, "]"},
    {SDL_SCANCODE_A, 30, "A"},                {SDL_SCANCODE_S, 31, "S"},
    {SDL_SCANCODE_D, 32, "D"},                {SDL_SCANCODE_F, 33, "F"},
    {SDL_SCANCODE_G, 34, "G"},                {SDL_SCANCODE_H, 35, "H"},
    {SDL_SCANCODE_J, 36, "J"},                {SDL_SCANCODE_K, 37, "K"},
    {SDL_SCANCODE_L, 38, "L"},                {SDL_SCANCODE_SEMICOLON, 39, ";"},
    {SDL_SCANCODE_APOSTROPHE, 40, "'"},       {SDL_SCANCODE_Z, 44, "Z"},
    {SDL_SCANCODE_X, 45, "X"},                {SDL_SCANCODE_C, 46, "C"},
    {SDL_SCANCODE_V, 47, "V"},                {SDL_SCANCODE_B, 48, "B"},
    {SDL_SCANCODE_N, 49, "N"},                {SDL_SCANCODE_M, 50, "M"},
    {SDL_SCANCODE_COMMA, 51, ","},            {SDL_SCANCODE_PERIOD, 52, "."},
    {SDL_SCANCODE_SLASH, 53, "/"},            {SDL_SCANCODE_1, 2, "1"},
    {SDL_SCANCODE_2, 3, "2"},                 {SDL_SCANCODE_3, 4, "3"},
    {SDL_SCANCODE_4, 5, "4"},                 {SDL_SCANCODE_5, 6, "5"},
    {SDL_SCANCODE_6, 7, "6"},                 {SDL_SCANCODE_7, 8, "7"},
    {SDL_SCANCODE_8, 9, "8"},                 {SDL_SCANCODE_9, 10, "9"},
    {SDL_SCANCODE_0, 11, "0"},                {SDL_SCANCODE_MINUS, 12, "-"},
    {SDL_SCANCODE_EQUALS, 13, "="},           {SDL_SCANCODE_BACKSLASH, 43, "\\"},
};

// Further keys of a full board, by their scan codes.
const Key kOtherKeys[] = {
    {SDL_SCANCODE_GRAVE, 41, "`"},          {SDL_SCANCODE_CAPSLOCK, 58, "Caps Lock"},
    {SDL_SCANCODE_F1, 59, "F1"},            {SDL_SCANCODE_F10, 68, "F10"},
    {SDL_SCANCODE_F11, 87, "F11"},          {SDL_SCANCODE_F12, 88, "F12"},
    {SDL_SCANCODE_LALT, 56, "Left Alt"},    {SDL_SCANCODE_RALT, 184, "Right Alt"},
    {SDL_SCANCODE_RCTRL, 157, "Right Ctrl"}, {SDL_SCANCODE_DOWN, 208, "Down"},
    {SDL_SCANCODE_INSERT, 210, "Insert"},   {SDL_SCANCODE_PAGEUP, 201, "Page Up"},
    {SDL_SCANCODE_PAGEDOWN, 209, "Page Down"}, {SDL_SCANCODE_KP_7, 71, "Keypad 7"},
    {SDL_SCANCODE_KP_0, 82, "Keypad 0"},    {SDL_SCANCODE_KP_3, 81, "Keypad 3"},
    {SDL_SCANCODE_KP_PERIOD, 83, "Keypad ."}, {SDL_SCANCODE_KP_ENTER, 156, "Keypad Enter"},
    {SDL_SCANCODE_KP_DIVIDE, 181, "Keypad /"}, {SDL_SCANCODE_KP_MULTIPLY, 55, "Keypad *"},
    {SDL_SCANCODE_KP_MINUS, 74, "Keypad -"}, {SDL_SCANCODE_KP_PLUS, 78, "Keypad +"},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69, "Num Lock"},
};

TEST(KeyTableTest, MapsHostKeysToTheirScanCodesBothWays) {
  // The two arrays differ in length, so they are viewed as spans to share one loop. A pair added
  // to either is tested with no further change.
  for (std::span<const Key> keys : {std::span<const Key>(kKeysTheSystemReads), std::span<const Key>(kOtherKeys)}) {
    for (const Key& key : keys) {
      // The two numberings overlap, so a mix-up would give a valid but wrong key: SDL's Up is 82
      // and must give DIK 200, while DIK 82 is Keypad 0.
      EXPECT_EQ(dinput::DikFromHostKey(key.host), key.dik) << key.name;
      EXPECT_EQ(dinput::HostKeyFromDik(key.dik), static_cast<int>(key.host)) << key.name;
    }
  }
}

TEST(KeyTableTest, CoversEveryLetterDigitFunctionAndKeypadKeyOnce) {
  std::set<int> hosts;
  std::set<int> diks;
  for (const dinput::KeyMapping& m : dinput::KeyTable()) {
    // insert().second is false when the value is already in the set, so a repeated row is
    // reported. Both columns must be free of repeats, or a lookup in one direction could not be
    // undone by the other.
    EXPECT_TRUE(hosts.insert(m.hostKey).second) << "host key twice: " << m.hostKey;
    EXPECT_TRUE(diks.insert(m.dik).second) << "DIK code twice: " << int{m.dik};
    // Zero is what DikFromHostKey answers for an unmapped key, so a row holding it would look like
    // no row.
    EXPECT_NE(m.dik, 0) << m.hostKey;
  }
  // Each pair is a first and last scancode, both included, and relies on SDL numbering the keys
  // between them without a break. The digits run from 1 to 9 and then 0, which is why that range
  // ends at 0. The last range holds the eight modifiers, left and right.
  const std::pair<SDL_Scancode, SDL_Scancode> ranges[] = {
      {SDL_SCANCODE_A, SDL_SCANCODE_Z},    {SDL_SCANCODE_1, SDL_SCANCODE_0},
      {SDL_SCANCODE_F1, SDL_SCANCODE_F12}, {SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_PERIOD},
      {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RGUI},
  };
  for (const auto& [first, last] : ranges) {
    for (int host = first; host <= last; ++host) {
      EXPECT_TRUE(hosts.contains(host)) << "host key " << host;
    }
  }
}

TEST(KeyTableTest, UnmappedCodesAnswerNothing) {
  // The values cover a negative number, SDL's unknown key 0, a key with no row, and numbers up to
  // and far past the end of SDL's 512 scancodes. A lookup that indexes an array must therefore
  // check its range first.
  for (int host : {-1, 0, static_cast<int>(SDL_SCANCODE_NONUSHASH), 255, 511, 100000}) {
    EXPECT_EQ(dinput::DikFromHostKey(host), 0) << host;
  }
  // This direction answers -1 where the other answers 0. The value 0x59 is 89, one past F12's 88
  // and inside the byte range; 256 is the first value outside it.
  for (int dik : {-5, 0, 0x59, 0xFF, 256}) EXPECT_EQ(dinput::HostKeyFromDik(dik), -1) << dik;
}

}  // namespace
