// Windows-1251 decoding through iconv, built into a table once.
#include "platform/win/Cp1251.h"

#include <iconv.h>

#include <array>
#include <cstring>

namespace win {
namespace {

// Converts text between Windows-1251 bytes and UTF-8 through one 256-entry table of code points.
// Decoding indexes the table by byte and encodes the result as UTF-8; encoding parses UTF-8 and
// searches the table's upper half for the code point. The table is filled on first use and only
// read afterwards. A 0 in the upper half marks a byte without a character.
std::array<char32_t, 256> BuildTable() {
  std::array<char32_t, 256> table{};
  for (int i = 0; i < 128; ++i) table[i] = static_cast<char32_t>(i);
  iconv_t cd = iconv_open("UTF-32LE", "CP1251");
  // Without the converter the upper half stays 0: such bytes then decode to U+FFFD, and non-ASCII
  // text encodes as '?'.
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  for (int i = 128; i < 256; ++i) {
    char in = static_cast<char>(i);
    char32_t out = 0;
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(&out);
    size_t outLeft = sizeof(out);
    // Puts the converter back in its initial state, so a byte that failed cannot affect the next
    // one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) out = 0;
    table[i] = out;
  }
  iconv_close(cd);
  return table;
}

// Picks the shortest form that holds the code point. U+0416 takes two bytes: 0xC0 | 0x10 is 0xD0,
// and 0x80 | 0x16 is 0x96.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1251ToUnicode(unsigned char code) {
  static const std::array<char32_t, 256> table = BuildTable();
  return table[code];
}

std::string Cp1251ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    const char32_t cp = Cp1251ToUnicode(static_cast<unsigned char>(c));
    AppendUtf8(out, cp == 0 ? U'\uFFFD' : cp);
  }
  return out;
}

std::string Utf8ToCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length; 0 means a stray continuation byte or a
    // value that cannot start a sequence.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu
                                                                              : lead & 0x07u;
    // The whole sequence must fit in the text before the loop below reads its continuation bytes.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    // Only the lead byte is dropped, so reading resumes at the very next byte: 0xD0 followed by
    // 'A' gives "?A".
    if (!valid) {
      out.push_back('?');
      ++i;
      continue;
    }
    i += static_cast<size_t>(length);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    // The code page's upper half is a table; the byte whose code point matches is the answer.
    char found = '?';
    // U+0416 is found at 0xC6. Empty slots hold 0 and cannot match, as code points below 0x80 were
    // handled above.
    for (int code = 0x80; code <= 0xFF; ++code) {
      if (Cp1251ToUnicode(static_cast<unsigned char>(code)) == cp) {
        found = static_cast<char>(code);
        break;
      }
    }
    out.push_back(found);
  }
  return out;
}

}  // namespace win
