// Names for the host's key codes, the USB HID keyboard usages that the hosts report (SDL's
// scancodes have the same numbers), so that programs and tests can press keys on the headless
// host without a header of the window library.
#pragma once

namespace host {

// Plain integer constants that serve as the key argument of the host's KeyDown and of the headless
// PressKey and ReleaseKey. The values are fixed by the USB standard, so they must not be
// renumbered, and all lie below kHostKeyCount. Letters run without gaps from A, so kKeyA + 3 is
// kKeyD.
constexpr int kKeyA = 4;
constexpr int kKeyB = 5;
constexpr int kKeyC = 6;
constexpr int kKeyD = 7;
constexpr int kKeyE = 8;
constexpr int kKeyF = 9;
constexpr int kKeyG = 10;
constexpr int kKeyH = 11;
constexpr int kKeyI = 12;
constexpr int kKeyJ = 13;
constexpr int kKeyK = 14;
constexpr int kKeyL = 15;
constexpr int kKeyM = 16;
constexpr int kKeyN = 17;
constexpr int kKeyO = 18;
constexpr int kKeyP = 19;
constexpr int kKeyQ = 20;
constexpr int kKeyR = 21;
constexpr int kKeyS = 22;
constexpr int kKeyT = 23;
constexpr int kKeyU = 24;
constexpr int kKeyV = 25;
constexpr int kKeyW = 26;
constexpr int kKeyX = 27;
constexpr int kKeyY = 28;
constexpr int kKeyZ = 29;
// Digits follow the keyboard row, not their value: 1 to 9 are 30 to 38 and 0 comes last at 39. A
// digit n from 1 to 9 is kKey1 + n - 1; 0 needs its own case.
constexpr int kKey1 = 30;
constexpr int kKey2 = 31;
constexpr int kKey3 = 32;
constexpr int kKey4 = 33;
constexpr int kKey5 = 34;
constexpr int kKey6 = 35;
constexpr int kKey7 = 36;
constexpr int kKey8 = 37;
constexpr int kKey9 = 38;
constexpr int kKey0 = 39;
constexpr int kKeyReturn = 40;
constexpr int kKeyEscape = 41;
constexpr int kKeyBackspace = 42;
constexpr int kKeyTab = 43;
constexpr int kKeySpace = 44;
constexpr int kKeyMinus = 45;
constexpr int kKeyEquals = 46;
constexpr int kKeyLeftBracket = 47;
constexpr int kKeyRightBracket = 48;
constexpr int kKeyBackslash = 49;
// Numbering skips 50 here, so the punctuation keys are not one unbroken range.
constexpr int kKeySemicolon = 51;
constexpr int kKeyApostrophe = 52;
constexpr int kKeyGrave = 53;
constexpr int kKeyComma = 54;
constexpr int kKeyPeriod = 55;
constexpr int kKeySlash = 56;
constexpr int kKeyCapsLock = 57;
// F1 to F12 are consecutive: F7 is 58 + 6 = 64.
constexpr int kKeyF1 = 58;
constexpr int kKeyF2 = 59;
constexpr int kKeyF3 = 60;
constexpr int kKeyF4 = 61;
constexpr int kKeyF5 = 62;
constexpr int kKeyF6 = 63;
constexpr int kKeyF7 = 64;
constexpr int kKeyF8 = 65;
constexpr int kKeyF9 = 66;
constexpr int kKeyF10 = 67;
constexpr int kKeyF11 = 68;
constexpr int kKeyF12 = 69;
constexpr int kKeyInsert = 73;
constexpr int kKeyHome = 74;
constexpr int kKeyPageUp = 75;
constexpr int kKeyDelete = 76;
constexpr int kKeyEnd = 77;
constexpr int kKeyPageDown = 78;
constexpr int kKeyRight = 79;
constexpr int kKeyLeft = 80;
constexpr int kKeyDown = 81;
constexpr int kKeyUp = 82;
// Separate from kKeyReturn, so code that accepts either Enter key has to test both.
constexpr int kKeyKeypadEnter = 88;
// Each right-hand modifier is its left-hand twin plus 4, as 225 and 229 for Shift. The two sides
// have separate states.
constexpr int kKeyLeftCtrl = 224;
constexpr int kKeyLeftShift = 225;
constexpr int kKeyLeftAlt = 226;
constexpr int kKeyRightCtrl = 228;
constexpr int kKeyRightShift = 229;
constexpr int kKeyRightAlt = 230;

}  // namespace host
